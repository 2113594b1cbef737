/*
 * Ties a sale to a tab, a table and a waiter and returns them in `comanda`. The tab and table
 * fields fill each other: a number finds its open tab in `pre` and sets the table, and a table
 * typed with no number finds its first open tab and sets the number. Both go through textChanged,
 * so one handler can run inside the other. The waiter counts only once `achou_garcom` is true. The
 * caller fills `comanda.liquido` before showing the form; btlancarClick then writes the whole
 * record and accepts, while reject empties the codes and values.
 */
#include "tabs/ui/uidentificacomanda.h"

#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/EditKeys.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "core/ui/TecladoNumerico.h"
#include "platform/report/Barcodes.h"
#include "platform/sound/Sound.h"
#include "pos/ubuscafunc.h"
#include "core/CodigoInterno.h"
#include "tabs/ui/ComponentesComanda.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"
#include "tabs/ui/CoresMesa.h"
#include "tabs/ui/umesas.h"

#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpressionValidator>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The text becomes a number first, so leading zeros do not matter: "0012" and "12" give the same
// barcode. An empty text counts as 0 and still yields a code.
QString tabBarcode(const QString& numero) { return CodigoInterno(PrefixoCodigoInterno::Comanda, numero.toLongLong()); }

} // namespace

Tfrmidentificacomanda::Tfrmidentificacomanda(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmidentificacomanda"));
    setWindowTitle(QStringLiteral("Identificação de comanda"));
    QLabel* titulo = TituloComanda(this, QStringLiteral("Identificar/Lançar comanda"));
    // The order matters: criaBotoes connects signals and filters to the fields and the grid, and
    // montaCampos places widgets that must already exist.
    criaCampos();
    criaPainelEncontrada();
    criaPainelMesa();
    criaComandasDaMesa();
    criaBotoes();
    MontaTelaDeIdentificacao(*this, titulo, montaCampos(), {pncomanda, pnmesa, DBGridcomadas}, teclado, btlancar,
                             btcancelar);
    resize(900, 620);
}

Tfrmidentificacomanda::~Tfrmidentificacomanda() = default;

// The tab, table, barcode, value and waiter.
void Tfrmidentificacomanda::criaCampos()
{
    edtcomanda = ui::textField(this, "edtcomanda", {.access = ui::Access::Typed, .width = 120, .points = 12});
    SoAlgarismos(edtcomanda, 7);
    edtmesa = ui::textField(this, "edtmesa", {.access = ui::Access::Typed, .width = 120, .points = 12});
    SoAlgarismos(edtmesa, 9);
    btmesa = ui::button(this, "btmesa", QStringLiteral("..."), ui::Focus::Kept, 34);
    edtbarra = ui::textField(this, "edtbarra", {.access = ui::Access::Shown, .width = 180, .points = 12});
    imgbarra = new QLabel(this);
    imgbarra->setObjectName(QStringLiteral("imgbarra"));
    imgbarra->setFixedHeight(70);
    edtvalor_lancar = ui::textField(this, "edtvalor_lancar", {.access = ui::Access::Shown, .width = 140, .points = 12});
    edtvalor_lancar->setAlignment(Qt::AlignRight);
    edtgarcom = ui::textField(this, "edtgarcom", {.access = ui::Access::Typed, .width = 120, .points = 12});
    SoAlgarismos(edtgarcom, 9);
    btgarcom = ui::button(this, "btgarcom", QStringLiteral("..."), ui::Focus::Kept, 34);
    edtnomegarcom = ui::textField(this, "edtnomegarcom", {.access = ui::Access::Shown, .width = 300, .points = 12});
    for (QPushButton* b : {btmesa, btgarcom})
        b->setFixedWidth(40);
}

// "COMANDA ENCONTRADA": the day, time, table and consumption of the tab found.
void Tfrmidentificacomanda::criaPainelEncontrada()
{
    pncomanda = new QFrame(this);
    pncomanda->setObjectName(QStringLiteral("pncomanda"));
    pncomanda->setFrameShape(QFrame::Box);
    edtdata = ui::textField(pncomanda, "edtdata", {.access = ui::Access::Shown, .width = 110, .points = 12});
    edthora = ui::textField(pncomanda, "edthora", {.access = ui::Access::Shown, .width = 90, .points = 12});
    edtlocal = ui::textField(pncomanda, "edtlocal", {.access = ui::Access::Shown, .width = 90, .points = 12});
    edtconsumo = ui::textField(pncomanda, "edtconsumo", {.access = ui::Access::Shown, .width = 120, .points = 12});
    edtconsumo->setAlignment(Qt::AlignRight);
    {
        auto* l = new QGridLayout(pncomanda);
        QLabel* cab = ui::label(pncomanda, "lbencontrada", QStringLiteral("COMANDA ENCONTRADA"), 12);
        ui::setTone(*cab, ui::Tone::Navy);
        l->addWidget(cab, 0, 0, 1, 4);
        // The label and its field share a column, and `c` moves on only after the field is placed:
        // "Data" takes column 0 and "Consumo R$" column 3, under a heading that spans all four.
        int c = 0;
        for (const auto& [texto, e] : {std::pair<const char*, QLineEdit*>{"Data", edtdata},
                                       {"Hora", edthora},
                                       {"Local / Mesa", edtlocal},
                                       {"Consumo R$", edtconsumo}}) {
            l->addWidget(ui::boldLabel(pncomanda, QString::fromUtf8(texto)), 1, c);
            l->addWidget(e, 2, c++);
        }
    }
    // Hidden until mostraEncontrada has a tab to show.
    pncomanda->hide();
}

// The table typed: its state and description.
void Tfrmidentificacomanda::criaPainelMesa()
{
    pnmesa = new QFrame(this);
    pnmesa->setObjectName(QStringLiteral("pnmesa"));
    pnmesa->setFrameShape(QFrame::Box);
    pnmesa->setAutoFillBackground(true);
    lbstatusmesa = new QLabel(pnmesa);
    lbstatusmesa->setObjectName(QStringLiteral("lbstatusmesa"));
    lbdescricaomesa = new QLabel(pnmesa);
    lbdescricaomesa->setObjectName(QStringLiteral("lbdescricaomesa"));
    {
        auto* l = new QVBoxLayout(pnmesa);
        l->addWidget(lbstatusmesa);
        l->addWidget(lbdescricaomesa);
    }
    pnmesa->hide();
}

// The open tabs of the table typed.
void Tfrmidentificacomanda::criaComandasDaMesa()
{
    // Only the query text is set here; edtmesaChange supplies `:mesa` and opens it once a known
    // table is typed.
    comandasDaMesa_ = new DataSet(QStringLiteral("tblcomandas"), this);
    comandasDaMesa_->SetDatabase(&dm().dbdados);
    comandasDaMesa_->SetSQL(QStringLiteral("select data,hora,id1,id2,liquido,numero from pre where id3=:mesa order by "
                                           "numero"));
    DBGridcomadas = new QTableView(this);
    DBGridcomadas->setObjectName(QStringLiteral("DBGridcomadas"));
    auto* colunas = new GradeColunas(
        comandasDaMesa_,
        {{"data", "Data"}, {"hora", "Hora"}, {"id1", "Cod.Barras"}, {"id2", "Nr.Comanda"}, {"liquido", "Consumo"}},
        this);
    colunas->mostraEm(*DBGridcomadas);
    DBGridcomadas->setMinimumHeight(110);
    DBGridcomadas->hide();
}

void Tfrmidentificacomanda::criaBotoes()
{
    teclado = new TecladoNumerico(this);
    teclado->setObjectName(QStringLiteral("teclado"));
    btlancar = ui::button(this, "btlancar", QStringLiteral("F2 - Lançar"), ui::Focus::Kept, 34);
    btcancelar = ui::button(this, "btcancelar", QStringLiteral("ESC - Cancelar"), ui::Focus::Kept, 34);

    // textChanged also fires when the code calls setText, which is how a tab found sets off the
    // table's lookup and the reverse. It does not fire when the text stays the same, and that ends
    // the mutual calls.
    connect(edtcomanda, &QLineEdit::textChanged, this, &Tfrmidentificacomanda::edtcomandaChange);
    connect(edtmesa, &QLineEdit::textChanged, this, &Tfrmidentificacomanda::edtmesaChange);
    connect(btmesa, &QPushButton::clicked, this, &Tfrmidentificacomanda::btmesaClick);
    connect(btgarcom, &QPushButton::clicked, this, &Tfrmidentificacomanda::btgarcomClick);
    // A code typed again is looked up again.
    connect(edtgarcom, &QLineEdit::textEdited, this, [this] {
        // textEdited ignores setText, so the waiter filled in by btgarcomClick keeps his
        // confirmation; a hand edit drops it, and the old name with it.
        achou_garcom = false;
        edtnomegarcom->clear();
    });
    connect(btlancar, &QPushButton::clicked, this, &Tfrmidentificacomanda::btlancarClick);
    connect(btcancelar, &QPushButton::clicked, this, &Tfrmidentificacomanda::btcancelarClick);
    for (QLineEdit* e : {edtcomanda, edtmesa, edtgarcom}) {
        EditKeys::install(e, btcancelar);
        e->installEventFilter(this); // after EditKeys: F2 and ENTER in "Garçom" are seen here first
    }
    // The grid gets no EditKeys, so its ENTER and ESC are handled in eventFilter.
    DBGridcomadas->installEventFilter(this);
}

// The layout is returned without a parent for the constructor to hand on. The barcode drawing
// spans the two columns under its code and the value; the waiter's row spans all four.
QLayout* Tfrmidentificacomanda::montaCampos()
{
    auto* campos = new QGridLayout;
    campos->addWidget(ui::boldLabel(this, QStringLiteral("Comanda Nr.")), 0, 0);
    campos->addWidget(edtcomanda, 1, 0);
    campos->addWidget(ui::boldLabel(this, QStringLiteral("Mesa")), 0, 1);
    auto* mesa = new QHBoxLayout;
    mesa->addWidget(edtmesa);
    mesa->addWidget(btmesa);
    campos->addLayout(mesa, 1, 1);
    campos->addWidget(ui::boldLabel(this, QStringLiteral("Cód.Barras")), 0, 2);
    campos->addWidget(edtbarra, 1, 2);
    campos->addWidget(ui::boldLabel(this, QStringLiteral("Valor R$")), 0, 3);
    campos->addWidget(edtvalor_lancar, 1, 3);
    campos->addWidget(imgbarra, 2, 2, 1, 2);
    campos->addWidget(ui::boldLabel(this, QStringLiteral("Garçom")), 3, 0);
    auto* garcom = new QHBoxLayout;
    garcom->addWidget(edtgarcom);
    garcom->addWidget(btgarcom);
    garcom->addWidget(edtnomegarcom, 1);
    campos->addLayout(garcom, 4, 0, 1, 4);
    return campos;
}

void Tfrmidentificacomanda::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // There is no once-only flag here: each showing starts the form again.
    FormActivate();
}

void Tfrmidentificacomanda::FormActivate()
{
    edtvalor_lancar->setText(DinheiroComanda(comanda.liquido));
    // Called directly because an untouched field emits no textChanged, and the barcode and panels
    // would otherwise not be set at the first showing.
    edtcomandaChange();
    // A waiter left in the field from an earlier showing has to be confirmed again.
    achou_garcom = false;
    edtcomanda->setFocus();
}

// Columns are read by position: date, time, table, consumption. Both selects that feed this method
// must keep those four first and in that order; extra columns go after them, as `id2` does.
void Tfrmidentificacomanda::mostraEncontrada(const Row& pre)
{
    edtdata->setText(pre.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")));
    edthora->setText(pre.value(1).toTime().toString(QStringLiteral("hh:mm:ss")));
    edtlocal->setText(pre.value(2).toString());
    edtconsumo->setText(DinheiroComanda(CentavosDaColuna(pre.value(3))));
    pncomanda->show();
}

void Tfrmidentificacomanda::edtcomandaChange()
{
    const QString codigo = tabBarcode(edtcomanda->text());
    edtbarra->setText(codigo);
    // The drawing is stretched without smoothing, so the bars keep sharp edges, and its height of
    // 60 fits the label's fixed 70.
    const QImage barras = qvreport::ean(codigo);
    // Module 2, bars twice as tall as the code is wide / 2.0 ratio of the drawing.
    imgbarra->setPixmap(
        QPixmap::fromImage(barras.scaled(barras.width() * 2, 60, Qt::IgnoreAspectRatio, Qt::FastTransformation)));
    // The lookup goes by barcode, not by the typed number. Should several open records share it,
    // the one with the lowest `numero` is used.
    const RowSet rs = dm().dbdados.Select(QStringLiteral("select data,hora,id3,liquido from pre where id1=? and "
                                                         "tipo_movimento=2 and status=true order by numero"),
                                          {codigo});
    if (!rs.rows.empty()) {
        mostraEncontrada(rs.rows.front());
        // Changing the text runs edtmesaChange at once. With a number in the tab field it skips
        // its own search for a tab and just shows the table's state and records.
        edtmesa->setText(rs.rows.front().value(2).toString());
        return;
    }
    for (QLineEdit* e : {edtdata, edthora, edtlocal})
        e->clear();
    // Zero is written instead of clearing the field because btlancarClick turns this text into the
    // record's value.
    edtconsumo->setText(DinheiroComanda(0));
    // A number without an open tab also wipes a table already typed, so for a new tab the number
    // goes in first and the table after it. Clearing also hides the table's panel and grid,
    // through edtmesaChange.
    edtmesa->clear();
    pncomanda->hide();
}

void Tfrmidentificacomanda::edtmesaChange()
{
    const QString mesa = edtmesa->text().trimmed();
    if (mesa.isEmpty()) {
        pnmesa->hide();
        DBGridcomadas->hide();
        return;
    }
    // The table may choose the tab only while no number is typed; otherwise it is taken as the
    // place for that tab.
    if (edtcomanda->text().isEmpty()) {
        const RowSet rs =
            dm().dbdados.Select(QStringLiteral("select data,hora,id3,liquido,id2 from pre where id3=? and "
                                               "tipo_movimento=2 and status=true order by numero"),
                                {mesa});
        if (!rs.rows.empty()) {
            // Copied out because the next line runs edtcomandaChange, with its own query, before
            // the row is used again.
            const Row aberta = rs.rows.front();
            edtcomanda->setText(aberta.value(4).toString()); // finds the tab (and sets the table again)
            mostraEncontrada(aberta);
            // The nested lookup may have changed the table. Typing table 5 finds tab 12; if tab
            // 12's own record also says 5, the work goes on here. If it says 8, the nested call
            // has already shown table 8, and going on would put table 5's state over it.
            if (edtmesa->text().trimmed() != mesa)
                return;
        }
    }
    // The table is bound as a number here, but as text where it is compared with `pre.id3`.
    const RowSet local = dm().dbdados.Select(QStringLiteral("select status,descricao from locais where local_mesa=?"),
                                             {mesa.toLongLong()});
    // A table not registered in `locais` only hides its panel and grid; the typed text stays and
    // can still be saved with the tab.
    if (local.rows.empty()) {
        pnmesa->hide();
        DBGridcomadas->hide();
        return;
    }
    const int status = local.rows.front().value(0).toInt();
    lbstatusmesa->setText(TextoCodigo(VocabularyId::LocaisStatus, status));
    lbdescricaomesa->setText(local.rows.front().value(1).toString());
    // The pair holds the background first and the text colour second. The background rule names
    // `#pnmesa` so that it applies to the panel alone, while the font and text colour reach the
    // labels inside it.
    if (const auto cor = CoresMesa(status)) {
        pnmesa->setStyleSheet(QStringLiteral("#pnmesa { background: %1; } QLabel { color: %2; font: bold 14pt; }")
                                  .arg(cor->first.name(), cor->second.name()));
    }
    pnmesa->show();
    // The query is closed before its parameter changes and opened after it, so the grid shows the
    // records of the table just typed.
    comandasDaMesa_->Close();
    comandasDaMesa_->SetSQL(comandasDaMesa_->SQL());
    comandasDaMesa_->SetParam(QStringLiteral("mesa"), mesa);
    comandasDaMesa_->Open();
    DBGridcomadas->setVisible(!comandasDaMesa_->IsEmpty());
}

void Tfrmidentificacomanda::btmesaClick()
{
    if (!MesasConfiguradas())
        return;
    const int mesa = SelecionarMesa();
    // Zero or less means that no table was picked and leaves the field as it was. Setting a new
    // number runs edtmesaChange, just as typing it does.
    if (mesa > 0)
        edtmesa->setText(QString::number(mesa));
}

void Tfrmidentificacomanda::btgarcomClick()
{
    if (!EscolherUsuario(this))
        return;
    // After a choice the shared user list is read at its current record, so code and name come
    // from the same row.
    DataSet& usuarios = tblusuarios();
    edtgarcom->setText(usuarios.FieldByName(QStringLiteral("codigo")).AsString());
    edtnomegarcom->setText(usuarios.FieldByName(QStringLiteral("nome")).AsString());
    achou_garcom = true;
}

bool Tfrmidentificacomanda::edtgarcomEnter()
{
    const QString codigo = edtgarcom->text().trimmed();
    // An empty code fails without a notice; btlancarClick does not call this method for one and
    // gives its own notice about missing data.
    if (codigo.isEmpty())
        return false;
    QString nome;
    // `nome` starts empty, and staying empty is the sign that no user has the code.
    NomeUsuario(codigo, nome);
    if (nome.isEmpty()) {
        AvisoComanda(QStringLiteral("Código de usuário digitado inválido!"));
        edtgarcom->clear();
        edtnomegarcom->clear();
        // Reset by hand because clear() does not fire textEdited, the signal that would otherwise
        // drop the confirmation.
        achou_garcom = false;
        edtgarcom->setFocus();
        return false;
    }
    edtnomegarcom->setText(nome);
    achou_garcom = true;
    return true;
}

void Tfrmidentificacomanda::btlancarClick()
{
    // A typed waiter is looked up only now if ENTER or the picker has not confirmed him. When that
    // fails the operator has already seen a notice, so the method leaves without a second one.
    if (!achou_garcom && !edtgarcom->text().trimmed().isEmpty() && !edtgarcomEnter())
        return;
    // The table is not among the required fields, so `id3` may be empty in an accepted record.
    if (edtcomanda->text().isEmpty() || edtbarra->text().isEmpty() || edtgarcom->text().isEmpty()
        || edtnomegarcom->text().isEmpty() || !achou_garcom) {
        AvisoComanda(QStringLiteral("Falta informações para encerrar o pedido !"));
        return;
    }
    // One reading of the clock supplies hour, minute and second, so the three belong to the same
    // instant.
    const QDateTime agora = Clock::now();
    comanda.id1 = edtbarra->text();
    comanda.id2 = edtcomanda->text();
    comanda.id3 = edtmesa->text().trimmed();
    comanda.data = Clock::todayModel();
    comanda.hora = qvfiscal::EncodeTime(agora.time().hour(), agora.time().minute(), agora.time().second());
    comanda.codigo = 0;
    comanda.nome.clear();
    // `liquido` came in as the sale's value and leaves as the consumption of the tab found: with
    // 35 reais already on the tab both fields become 35, and with no open tab both are 0. The
    // other amounts are zeroed, so the total equals the products.
    comanda.produtos = comanda.liquido = Centavos(TextoParaValor(edtconsumo->text()));
    comanda.servicos = comanda.encargos = comanda.descontos = Currency();
    comanda.tipo_movimento = 2;
    comanda.status = true;
    comanda.terminal = NomeDoComputador();
    comanda.garcom = edtgarcom->text().toInt();
    comanda.nome_garcom = edtnomegarcom->text();
    accept();
}

void Tfrmidentificacomanda::btcancelarClick() { reject(); }

// QDialog sends Escape and the window's close button here too, so they clear the record just as
// btcancelar does. The fields are emptied before the base call ends the dialog, because the caller
// takes an empty `id1` as nothing to save.
void Tfrmidentificacomanda::reject()
{
    const QDateTime agora = Clock::now();
    comanda.id1.clear();
    comanda.id2.clear();
    comanda.id3.clear();
    comanda.nome.clear();
    comanda.data = Clock::todayModel();
    comanda.hora = qvfiscal::EncodeTime(agora.time().hour(), agora.time().minute(), agora.time().second());
    comanda.codigo = 0;
    comanda.produtos = comanda.servicos = comanda.encargos = comanda.descontos = comanda.liquido = Currency();
    comanda.tipo_movimento = 2;
    comanda.status = true;
    comanda.terminal = NomeDoComputador();
    QDialog::reject();
}

bool Tfrmidentificacomanda::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress) {
        const int tecla = static_cast<QKeyEvent*>(event)->key();
        const bool enter = tecla == Qt::Key_Return || tecla == Qt::Key_Enter;
        // Returning true stops the key here, so neither EditKeys nor the field acts on it a second
        // time.
        if (tecla == Qt::Key_F2 && watched != DBGridcomadas) {
            btlancarClick();
            return true;
        }
        // In the tab and table fields ENTER is not taken here and passes on to EditKeys; in the
        // waiter field and the grid it launches the tab.
        if (enter && (watched == edtgarcom || watched == DBGridcomadas)) {
            btlancarClick();
            return true;
        }
        // Only the grid needs this: the edit fields were given btcancelar through EditKeys.
        if (tecla == Qt::Key_Escape && watched == DBGridcomadas) {
            btcancelarClick();
            return true;
        }
    }
    return QDialog::eventFilter(watched, event);
}
