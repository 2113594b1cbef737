/*
 * Edits one promotion of prod7, or writes a promotion for each item of the sale held in vendanfce.
 * EditarPromocao and PromocaoEmMassa set the public fields before the window is shown, because
 * FormActivate reads them once to choose the layout and fill the inputs. Saving normalises the
 * typed values, then goes to salvaUma or salvaEmMassa by operacao, and the window closes only when
 * that returns true. The product panel and the edited row come from the shared data sets tblprod,
 * tblprod7 and qrporomocoes, so the caller must leave them on the right row.
 */
#include "products/upromocao.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/QtModelDate.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "pos/Acesso.h"
#include "pos/ReinicioVenda.h"
#include "products/FiltroTeclas.h"
#include "products/JanelaProdutos.h"
#include "products/ProductTables.h"
#include "products/upromocoes.h"
#include "core/ui/kit/Fields.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>

#include <exception>

namespace {

// Without an AM/PM marker hh is the 24-hour clock, and two digits a part fit the 99:99:99 mask:
// five past nine is 09:05:00.
const QString kFormatoHora = QStringLiteral("hh:mm:ss");

// A moment of a promotion row: the engines give a timestamp or its text.
QDateTime momento(DataSet& dados, const char* campo)
{
    const Field& f = dados.FieldByName(QLatin1String(campo));
    const QVariant v = f.Value();
    QDateTime m = v.toDateTime();
    // A null column stays an invalid moment, which FormActivate replaces with its default; only a
    // value that is present but that Qt can't convert goes through the model date.
    if (!m.isValid() && !v.isNull())
        m = FromModelDate(f.AsDateTime());
    return m;
}

// Joins a date field and its time field into one moment. Both saves read dti and dtf through it,
// so single and mass promotions parse the period alike.
QDateTime lido(const QLineEdit* data, const QLineEdit* hora)
{
    return QDateTime(TextoParaData(data->text()), TextoParaHora(hora->text()));
}

} // namespace

// Builds both layouts, the tabs for one product and the radio group for the mass promotion; the
// choice waits for FormActivate, since operacao is set only after construction.
Tfrmpromocao::Tfrmpromocao(QWidget* parent) : QDialog(parent, kJanelaProduto)
{
    lboperacao = MontaJanela(*this, "frmpromocao", QStringLiteral("Edição de promoção"),
                             QStringLiteral("Promoção individual"), QSize(700, 470));
    lboperacao->setObjectName(QStringLiteral("lboperacao"));
    edtdescricao = ui::captionedField(this, "edtdescricao", QStringLiteral("Produto"), {16, 44, 668, 46},
                                      {.access = ui::Access::Shown}, 8);
    edtmarca = ui::captionedField(this, "edtmarca", QStringLiteral("Marca/Fábrica"), {16, 96, 250, 46},
                                  {.access = ui::Access::Shown}, 8);
    edtbarra = ui::captionedField(this, "edtbarra", QStringLiteral("Cód.Barras:"), {276, 96, 180, 46},
                                  {.access = ui::Access::Shown}, 8);
    edtun =
        ui::captionedField(this, "edtun", QStringLiteral("UN"), {466, 96, 60, 46}, {.access = ui::Access::Shown}, 8);
    edtvenda = ui::captionedField(this, "edtvenda", QStringLiteral("Preço atual R$"), {536, 96, 148, 46},
                                  {.access = ui::Access::Shown}, 8);
    edtvenda->setAlignment(Qt::AlignRight);

    edtdti = ui::captionedField(this, "edtdti", QStringLiteral("Início"), {16, 156, 120, 46}, {}, 8);
    edthi = ui::captionedField(this, "edthi", QString(), {142, 156, 80, 46}, {}, 8);
    edtdtf = ui::captionedField(this, "edtdtf", QStringLiteral("Fim"), {250, 156, 120, 46}, {}, 8);
    edthf = ui::captionedField(this, "edthf", QString(), {376, 156, 80, 46}, {}, 8);
    // In a Qt mask 9 stands for a required digit and the separators are fixed, so text() on an
    // empty date field gives "//" and not an empty string.
    for (QLineEdit* d : {edtdti, edtdtf})
        d->setInputMask(QStringLiteral("99/99/9999"));
    for (QLineEdit* h : {edthi, edthf})
        h->setInputMask(QStringLiteral("99:99:99"));

    paginas = new QTabWidget(this);
    paginas->setObjectName(QStringLiteral("paginas"));
    paginas->setGeometry(16, 216, 668, 150);
    // Keeps the tab bar out of the keyboard's path, so that leaving a field leads to the next
    // field.
    paginas->setFocusPolicy(Qt::NoFocus);
    auto* porValor = new QWidget;
    porValor->setObjectName(QStringLiteral("tsvalor"));
    paginas->addTab(porValor, QStringLiteral("Por valor"));
    edtpreco =
        ui::captionedField(porValor, "edtpreco", QStringLiteral("Preço promocional R$"), {12, 12, 180, 46}, {}, 8);
    auto* porAtacado = new QWidget;
    porAtacado->setObjectName(QStringLiteral("tsatacado"));
    paginas->addTab(porAtacado, QStringLiteral("Por atacado"));
    edtvaloratacado =
        ui::captionedField(porAtacado, "edtvaloratacado", QStringLiteral("Pague R$"), {12, 12, 180, 46}, {}, 8);
    edtqtde = ui::captionedField(porAtacado, "edtqtde", QStringLiteral("A partir de"), {206, 12, 100, 46}, {}, 8);
    auto* unidades = new QLabel(QStringLiteral("Unidades"), porAtacado);
    unidades->setGeometry(314, 36, 100, 20);
    for (QLineEdit* e : {edtpreco, edtvaloratacado, edtqtde})
        e->setAlignment(Qt::AlignRight);

    // Shares the tabs' place at y 216, since only one of the two is visible. The item order
    // matters: index 0 and 1 are the tipo values that salvaEmMassa writes.
    rgtipo = new RadioGroup(QStringLiteral("Tipo de promoção"),
                            {QStringLiteral("Preço fixo"), QStringLiteral("Atacado")}, this, 2);
    rgtipo->setObjectName(QStringLiteral("rgtipo"));
    rgtipo->setGeometry(16, 216, 668, 60);
    rgtipo->setFocusPolicy(Qt::NoFocus);
    rgtipo->hide();

    btsalvar = CriaBotao(this, "btsalvar", QStringLiteral("&Salvar"), {16, 410, 180, 42});
    btcancelar = CriaBotao(this, "btcancelar", QStringLiteral("ESC - Cancelar"), {504, 410, 180, 42});

    EditKeys::Options teclas;
    teclas.arrows = true;
    for (QLineEdit* e : {edtdti, edthi, edtdtf, edthf, edtpreco, edtvaloratacado, edtqtde})
        EditKeys::install(e, btcancelar, teclas);
    FiltroTeclas::valor(edtpreco);
    FiltroTeclas::valor(edtvaloratacado);
    FiltroTeclas::algarismos(edtqtde);
    // Only these three need the form's own filter, which normalises them when the focus leaves;
    // dates and times are held by their masks.
    for (QLineEdit* e : {edtpreco, edtvaloratacado, edtqtde})
        e->installEventFilter(this);
    // Qt skips hidden widgets in this chain, so from edthf the focus goes to edtpreco on the first
    // tab and to edtvaloratacado on the second.
    setTabOrder(edtdti, edthi);
    setTabOrder(edthi, edtdtf);
    setTabOrder(edtdtf, edthf);
    setTabOrder(edthf, edtpreco);
    setTabOrder(edtpreco, edtvaloratacado);
    setTabOrder(edtvaloratacado, edtqtde);

    connect(btsalvar, &QPushButton::clicked, this, [this] { btsalvarClick(); });
    connect(btcancelar, &QPushButton::clicked, this, &QDialog::reject);
}

// The fields are filled before the base handler runs, and ativado_ keeps a second show from
// overwriting what the operator has typed.
void Tfrmpromocao::showEvent(QShowEvent* event)
{
    ModalDialogs::centreOnMainWindow(*this);
    if (!ativado_)
        FormActivate();
    QDialog::showEvent(event);
    edtdti->setFocus();
}

void Tfrmpromocao::FormActivate()
{
    ativado_ = true;
    const bool massa = operacao == 1;
    // The mass promotion has no row to edit, so it takes the defaults of a new one whatever the
    // caller left in novo.
    if (massa)
        novo = true;
    lboperacao->setText(massa ? QStringLiteral("Promoção em massa") : QStringLiteral("Promoção individual"));
    paginas->setVisible(!massa);
    rgtipo->setVisible(massa);
    for (QLineEdit* e : {edtdescricao, edtmarca, edtbarra, edtun, edtvenda})
        e->setVisible(!massa);
    // The product panel's captions are picked by position: its fields stand at y 44 and 96, the
    // period's row at 156, and 140 divides them. A label later placed above that line would vanish
    // in the mass promotion too.
    for (QLabel* l : findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly))
        if (l != lboperacao && l->geometry().top() < 140)
            l->setVisible(!massa);

    DataSet& prod = tblprod();
    const bool temProduto = prod.Active() && !prod.IsEmpty();
    if (!massa && temProduto) {
        edtdescricao->setText(TextoCampo(prod, "descricao"));
        edtmarca->setText(TextoCampo(prod, "marca"));
        edtbarra->setText(TextoCampo(prod, "barra"));
        edtun->setText(TextoCampo(prod, "un"));
        edtvenda->setText(Dinheiro(prod.FieldByName(QStringLiteral("venda")).AsFloat()));
    }

    const QDateTime agora = Clock::now();
    QDateTime inicio = agora;
    // The proposed period is one day, from 14:30:00 today to 14:30:00 tomorrow for instance. An
    // edited row with a null start or end falls back to the same values.
    QDateTime fim = agora.addDays(1);
    if (novo) {
        rgtipo->setItemIndex(0);
        paginas->setCurrentIndex(0);
        // A new promotion starts from the product's current price in both tabs. The mass save
        // takes its prices from the sale's items, so there the field is zero and locked.
        const QString preco =
            massa || !temProduto ? Dinheiro(0) : Dinheiro(prod.FieldByName(QStringLiteral("venda")).AsFloat());
        edtpreco->setText(preco);
        edtpreco->setReadOnly(massa);
        edtvaloratacado->setText(preco);
        edtqtde->setText(QStringLiteral("1"));
    } else {
        // The values come from the current row of the chosen data set; numero isn't used to find
        // it, so the row must be current before the editor opens.
        DataSet& fonte = origem == 1 ? qrporomocoes() : tblprod7();
        if (fonte.Active() && !fonte.IsEmpty()) {
            const int tipo = fonte.FieldByName(QStringLiteral("tipo")).AsInteger();
            rgtipo->setItemIndex(tipo == 1 ? 1 : 0);
            paginas->setCurrentIndex(tipo == 1 ? 1 : 0);
            const QDateTime dti = momento(fonte, "dti");
            const QDateTime dtf = momento(fonte, "dtf");
            inicio = dti.isValid() ? dti : agora;
            fim = dtf.isValid() ? dtf : agora.addDays(1);
            const QString preco = Dinheiro(fonte.FieldByName(QStringLiteral("preco")).AsFloat());
            edtpreco->setText(preco);
            edtvaloratacado->setText(preco);
            // The column is a float but the field takes whole digits: 6.0 shows as 6, and the 0
            // that salvaUma stores for a fixed price shows as 1.
            const int qtde = static_cast<int>(fonte.FieldByName(QStringLiteral("qtde_venda")).AsFloat());
            edtqtde->setText(QString::number(qtde > 0 ? qtde : 1));
        }
    }
    edtdti->setText(FormataDataCurta(inicio.date()));
    edthi->setText(inicio.time().toString(kFormatoHora));
    edtdtf->setText(FormataDataCurta(fim.date()));
    edthf->setText(fim.time().toString(kFormatoHora));

    // The keys are settled when the window opens, so the save doesn't depend on where tblprod and
    // tblprod7 stand by then. -1 marks that there was no current row.
    if (codigo == 0)
        codigo = temProduto ? prod.FieldByName(QStringLiteral("codigo")).AsInteger() : -1;
    if (numero == 0) {
        DataSet& p = tblprod7();
        numero = p.Active() && !p.IsEmpty() ? p.FieldByName(QStringLiteral("numero")).AsInteger() : -1;
    }
}

// Runs at each focus change and again before saving, so it must leave a formatted value as it is.
// An empty, zero or unreadable quantity becomes 1.
void Tfrmpromocao::formataCampos()
{
    edtpreco->setText(FormataTextoValor(edtpreco->text()).trimmed());
    edtvaloratacado->setText(FormataTextoValor(edtvaloratacado->text()).trimmed());
    const int qtde = edtqtde->text().trimmed().toInt();
    edtqtde->setText(QString::number(qtde > 0 ? qtde : 1));
}

bool Tfrmpromocao::btsalvarClick()
{
    if (!ativado_)
        FormActivate();
    // Alt+S can press the button without the focus leaving the field being typed in, so the last
    // value is normalised here as well.
    formataCampos();
    const bool salvo = operacao == 1 ? salvaEmMassa() : salvaUma();
    if (salvo) {
        LiberaMemoria();
        accept();
    }
    return salvo;
}

bool Tfrmpromocao::salvaUma()
{
    const int tipo = paginas->currentIndex() == 1 ? 1 : 0;
    const double preco = TextoParaValor(tipo == 1 ? edtvaloratacado->text() : edtpreco->text());
    const double qtde = tipo == 1 ? edtqtde->text().toDouble() : 0.0;
    const QDateTime inicio = lido(edtdti, edthi);
    const QDateTime fim = lido(edtdtf, edthf);
    Database& banco = dm().dbdados;
    try {
        Transaction tx(banco);
        // Only the insert names the product. The update finds its row by numero and leaves codigo
        // alone, so an edit can't move a promotion to another product.
        if (novo)
            banco.Exec(QStringLiteral("insert into prod7(codigo,tipo,dti,dtf,preco,qtde_venda) values(?,?,?,?,?,?)"),
                       {codigo, tipo, inicio, fim, preco, qtde});
        else
            banco.Exec(QStringLiteral("update prod7 set tipo=?,dti=?,dtf=?,preco=?,qtde_venda=? where numero=?"),
                       {tipo, inicio, fim, preco, qtde, numero});
        tx.commit();
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
        return false;
    }
    return true;
}

// Confirmation and right are both asked before the first write, so a refusal leaves prod7 and the
// sale as they were.
bool Tfrmpromocao::salvaEmMassa()
{
    if (!MostraAlerta(QStringLiteral("A lista de produtos selecionada será promovida !"), 1))
        return false;
    // The catalogue's prices change: the products right, as for any product edit.
    if (!AcessoOuRecusa(100))
        return false;
    const int tipo = rgtipo->itemIndex() == 1 ? 1 : 0;
    const QDateTime inicio = lido(edtdti, edthi);
    const QDateTime fim = lido(edtdtf, edthf);
    // The loop reads these columns by index, 0 to 3 in this order, so a change here must be
    // matched there.
    const RowSet itens = dm().dblocal.Select(
        QStringLiteral("select codigo,valor_unitario,desconto_percentual,qtde from vendanfce order by item_na_venda"));
    Database& banco = dm().dbdados;
    try {
        // One transaction per item: the items done stay promoted when a later one fails.
        for (const Row& i : itens.rows) {
            const qint64 produto = i.value(0).toLongLong();
            Transaction tx(banco);
            // Replaces the product's earlier promotions within the item's transaction. For a
            // product on two lines the later one wins: 10.00 and then 9.00 leave a single row at
            // 9.00.
            banco.Exec(QStringLiteral("delete from prod7 where codigo=?"), {produto});
            banco.Exec(
                QStringLiteral("insert into prod7(codigo,tipo,dti,dtf,preco,desconto_percentual,qtde_venda) "
                               "values(?,?,?,?,?,?,?)"),
                {produto, tipo, inicio, fim, i.value(1).toDouble(), i.value(2).toDouble(), i.value(3).toDouble()});
            tx.commit();
        }
    } catch (const std::exception& e) {
        Aviso(QString::fromUtf8(e.what()));
        return false;
    }
    // Reached only once the last item is committed. After a failure the sale is left alone, and
    // saving again replaces the rows already written instead of doubling them.
    ReiniciarVenda();
    return true;
}

bool Tfrmpromocao::eventFilter(QObject* watched, QEvent* event)
{
    // The event is only observed and still passed on, because the field needs it to end its own
    // editing.
    if (event->type() == QEvent::FocusOut)
        formataCampos();
    return QDialog::eventFilter(watched, event);
}

// The fields must be set between construction and exec. codigo stays 0, which makes FormActivate
// take the product tblprod stands on.
void EditarPromocao(bool novo, int numero, int origem)
{
    Tfrmpromocao form(ModalDialogs::mainWindow());
    form.novo = novo;
    form.operacao = 0;
    form.origem = origem;
    form.numero = numero;
    ModalDialogs::exec(form, {form.windowTitle()});
}

void PromocaoEmMassa()
{
    Tfrmpromocao form(ModalDialogs::mainWindow());
    form.novo = true;
    form.operacao = 1;
    ModalDialogs::exec(form, {form.windowTitle()});
}
