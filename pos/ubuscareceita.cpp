/*
 * Searches the sales of the current shift that were not reversed and returns the number of the one
 * picked. The constructor builds the parts and runs one query that finds nothing, to give the
 * grids their columns; the first show then fills in the dates and runs the real search through
 * btfiltrarClick. consultarVendas rebuilds the sales query and reopens the items and payments,
 * which hang on the current sale by `numero`. btokClick keeps that sale's number in `numero_`,
 * which ProcurarReceita reads once the dialog has closed.
 */
#include "pos/ubuscareceita.h"

#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/DisplayDataSet.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/TerminalState.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QGroupBox>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRadioButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// The position is the value used in the query: 0, 1 and 2 are compared with `tipo_de_venda`, while
// 3 ("Tudo") adds no condition. Reordering the texts would change what is searched.
const char* const kTipos[] = {"Local", "Internet", "Tele", "Tudo"};

// Makes a data set on the main database but leaves it without SQL or table name; montarVendas and
// consultarVendas supply those.
DataSet* consulta(QObject* dono, const char* nome)
{
    auto* ds = new DataSet(QLatin1String(nome), dono);
    ds->SetDatabase(&dm().dbdados);
    return ds;
}

} // namespace

Tfrmbuscareceitas::Tfrmbuscareceitas(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmbuscareceitas"));
    setWindowTitle(QStringLiteral("Procurar receita"));
    auto* titulo = ui::titleBar(this, QStringLiteral("Procurar Receita"), ui::TitleSize::Large, "lbtitulo");
    titulo->setAlignment(Qt::AlignCenter);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    // Made in the order the keyboard goes through them.
    QLayout* filtro = montarFiltro();
    QLayout* botoes = montarBotoes();
    layout->addLayout(filtro);
    layout->addWidget(montarVendas(), 1);
    layout->addLayout(botoes);
    resize(1000, 620);
}

// Builds the two filter rows. The start date and the client code get this dialog as event filter,
// because their focus changes and keys are handled in eventFilter.
QLayout* Tfrmbuscareceitas::montarFiltro()
{
    edtdtivendas = ui::dateField(this, "edtdtivendas");
    edtdtfvendas = ui::dateField(this, "edtdtfvendas");
    for (QLineEdit* e : {edtdtivendas, edtdtfvendas}) {
        e->setMinimumWidth(0);
        e->setMaximumWidth(110);
    }
    edtdtivendas->installEventFilter(this);
    btperiodo = ui::button(this, "btperiodo", QStringLiteral("Período"), ui::Focus::Taken, 32);
    edtcodigoclireceitas = ui::textField(this, "edtcodigoclireceitas");
    edtcodigoclireceitas->setMaximumWidth(90);
    edtcodigoclireceitas->installEventFilter(this);
    edtnomeclireceitas = ui::textField(this, "edtnomeclireceitas", {.access = ui::Access::Shown});
    btbuscacli = ui::button(this, "btbuscacli", QStringLiteral("..."), ui::Focus::Taken, 32);
    btbuscacli->setMaximumWidth(36);
    rgtipovenda = new QGroupBox(QStringLiteral("Tipo de movimento"), this);
    rgtipovenda->setObjectName(QStringLiteral("rgtipovenda"));
    auto* tipos = new QHBoxLayout(rgtipovenda);
    for (const char* t : kTipos)
        tipos->addWidget(new QRadioButton(QString::fromUtf8(t), rgtipovenda));
    // Must follow the loop, since tipo() looks the buttons up among the group's children. With
    // none checked, tipoVenda() would give -1 and the search would find nothing.
    setTipoVenda(3);
    btfiltrar = ui::button(this, "btfiltrar", QStringLiteral("Filtrar"), ui::Focus::Taken, 32);
    connect(btfiltrar, &QPushButton::clicked, this, &Tfrmbuscareceitas::btfiltrarClick);
    connect(btperiodo, &QPushButton::clicked, this, &Tfrmbuscareceitas::btperiodoClick);
    connect(btbuscacli, &QPushButton::clicked, this, &Tfrmbuscareceitas::btbuscacliClick);

    auto* filtro = new QHBoxLayout;
    filtro->addWidget(ui::label(this, QStringLiteral("Período")));
    filtro->addWidget(edtdtivendas);
    filtro->addWidget(ui::label(this, QStringLiteral("a")));
    filtro->addWidget(edtdtfvendas);
    filtro->addWidget(btperiodo);
    filtro->addSpacing(16);
    filtro->addWidget(ui::label(this, QStringLiteral("Cliente")));
    filtro->addWidget(edtcodigoclireceitas);
    filtro->addWidget(edtnomeclireceitas, 1);
    filtro->addWidget(btbuscacli);
    auto* linha2 = new QHBoxLayout;
    linha2->addWidget(rgtipovenda, 1);
    linha2->addWidget(btfiltrar);
    auto* linhas = new QVBoxLayout;
    linhas->addLayout(filtro);
    linhas->addLayout(linha2);
    return linhas;
}

// Builds the result panel, hidden until btfiltrarClick shows it. The order matters: the three data
// sets, the empty query, the display columns, then the grid models.
QWidget* Tfrmbuscareceitas::montarVendas()
{
    pnvendas = new QWidget(this);
    pnvendas->setObjectName(QStringLiteral("pnvendas"));
    pnvendas->hide();
    dbgridvendas = new QTableView(pnvendas);
    dbgridvendas->setObjectName(QStringLiteral("dbgridvendas"));
    dbgriditens = new QTableView(pnvendas);
    dbgriditens->setObjectName(QStringLiteral("dbgriditens"));
    dbgridpgtos = new QTableView(pnvendas);
    dbgridpgtos->setObjectName(QStringLiteral("dbgridpgtos"));
    dbgridvendas->installEventFilter(this);
    connect(dbgridvendas, &QTableView::doubleClicked, this, &Tfrmbuscareceitas::btokClick);

    qrvendas_ = consulta(this, "qrvendas");
    // Items (`cupom1`) and payments (`cupom2`) are details of the sales set, linked by `numero`,
    // so the lower grids follow the sale selected above. `qrvendas_` has to exist before it can be
    // named as their master.
    qritens_ = consulta(this, "qritens");
    qritens_->SetTableName(QStringLiteral("cupom1"));
    qritens_->SetMaster(qrvendas_, QStringLiteral("numero"));
    qrpgtos_ = consulta(this, "qrpgtos");
    qrpgtos_->SetTableName(QStringLiteral("cupom2"));
    qrpgtos_->SetMaster(qrvendas_, QStringLiteral("numero"));
    // Opened empty once, so that the grids get the display columns (the
    // client's and the product's) before their models are made.
    consultarVendas(-1, QString());
    LigaExibicao(*qrvendas_, QStringLiteral("cupom"));
    LigaExibicao(*qritens_, QStringLiteral("cupom1"));
    LigaExibicao(*qrpgtos_, QStringLiteral("cupom2"));
    auto* vendas = new GradeColunas(qrvendas_,
                                    {{"numero", "Número"},
                                     {"data", "Data"},
                                     {"hora", "Hora"},
                                     {"codigo", "Cód.Cli."},
                                     {"nome", "Nome"},
                                     {"produtos", "Produtos"},
                                     {"desconto", "Desconto"},
                                     {"encargos", "Encargos"},
                                     {"arredondamento", "Arredondamento"},
                                     {"total", "Total"},
                                     {"terminal", "Computador"},
                                     {"nfce_numero", "NFC-e"},
                                     {"cnpj", "CNPJ/CPF"},
                                     {"ie", "IE"},
                                     {"endereco", "Endereço"},
                                     {"nro", "Nro"},
                                     {"complemento", "Complemento"},
                                     {"bairro", "Bairro"},
                                     {"cidade", "Cidade"},
                                     {"uf", "UF"},
                                     {"cep", "CEP"},
                                     {"telefone", "Telefone"},
                                     {"email", "Email"},
                                     {"email_nfe", "Email NF-e"},
                                     {"codigo_func", "Cód.Func."},
                                     {"nome_func", "Funcionário"}},
                                    this);
    // Set before mostraEm, so that the hook is already in place when the grid receives its
    // columns.
    vendas->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Nome", 220); };
    vendas->mostraEm(*dbgridvendas);
    auto* itens = new GradeColunas(qritens_,
                                   {{"ref", "Referência"},
                                    {"descricao", "Descrição do Produto"},
                                    {"qtde", "Qtde."},
                                    {"valor_bruto_unitario", "Valor R$"},
                                    {"valor_liquido_total", "Total R$"}},
                                   this);
    itens->mostraEm(*dbgriditens);
    auto* pgtos = new GradeColunas(qrpgtos_, {{"forma", "Forma"}, {"valor", "Valor R$"}}, this);
    pgtos->mostraEm(*dbgridpgtos);

    auto* detalhes = new QHBoxLayout;
    detalhes->addWidget(dbgriditens, 3);
    detalhes->addWidget(dbgridpgtos, 2);
    auto* painel = new QVBoxLayout(pnvendas);
    painel->setContentsMargins(0, 0, 0, 0);
    painel->addWidget(dbgridvendas, 3);
    painel->addLayout(detalhes, 2);
    return pnvendas;
}

QLayout* Tfrmbuscareceitas::montarBotoes()
{
    btcancelar = ui::button(this, "btcancelar", QStringLiteral("ESC - Cancelar"), ui::Focus::Taken, 32);
    btok = ui::button(this, "btok", QStringLiteral("ENTER - Ok"), ui::Focus::Taken, 32);
    // Stays hidden until the first search has run, when btfiltrarClick shows it together with the
    // results.
    btok->hide();
    connect(btok, &QPushButton::clicked, this, &Tfrmbuscareceitas::btokClick);
    connect(btcancelar, &QPushButton::clicked, this, &Tfrmbuscareceitas::btcancelarClick);
    auto* botoes = new QHBoxLayout;
    botoes->addStretch();
    botoes->addWidget(btok);
    botoes->addWidget(btcancelar);
    return botoes;
}

// findChildren gives the buttons in the order they were made, which is the order of kTipos:
// tipo(3) is "Tudo", while tipo(4) and tipo(-1) give null.
QRadioButton* Tfrmbuscareceitas::tipo(int indice) const
{
    const QList<QRadioButton*> r = rgtipovenda->findChildren<QRadioButton*>();
    return indice >= 0 && indice < r.size() ? r[indice] : nullptr;
}

// Counts on the four buttons montarFiltro makes, as the result of tipo() is used without a null
// test. Adding or removing a kind means changing this limit and the range in consultarVendas too.
int Tfrmbuscareceitas::tipoVenda() const
{
    for (int i = 0; i < 4; ++i)
        if (tipo(i)->isChecked())
            return i;
    return -1;
}

// An index without a button is ignored and the present choice stays.
void Tfrmbuscareceitas::setTipoVenda(int indice)
{
    if (QRadioButton* r = tipo(indice))
        r->setChecked(true);
}

void Tfrmbuscareceitas::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// showEvent calls this at every show, but the flag lets the work happen once, so showing the
// window again keeps the operator's dates, client and results.
void Tfrmbuscareceitas::FormActivate()
{
    if (ativado_)
        return;
    ativado_ = true;
    edtdtivendas->setText(QStringLiteral("01/01/1800"));
    edtdtfvendas->setText(UltimoDiaDoMes());
    ModalDialogs::centreOnMainWindow(*this);
    btfiltrarClick();
}

// The two fields are checked separately: with a valid start and an unreadable end, the start stays
// as typed and just the end becomes the last day of the month.
void Tfrmbuscareceitas::validarDatas()
{
    if (!DataValida(edtdtivendas->text()))
        edtdtivendas->setText(PrimeiroDiaDoMes());
    if (!DataValida(edtdtfvendas->text()))
        edtdtfvendas->setText(UltimoDiaDoMes());
}

void Tfrmbuscareceitas::btfiltrarClick()
{
    validarDatas();
    // The dates take no part: the shift, the kind of movement and the client.
    consultarVendas(tipoVenda(), edtcodigoclireceitas->text().trimmed());
    // Puts the sales on the first row, so that Enter in the grid, which takes the focus below, has
    // a sale to choose straight away.
    qrvendas_->First();
    btok->show();
    pnvendas->show();
    dbgridvendas->setFocus();
}

// Conditions and parameters are added under the same tests, so that each placeholder in the SQL
// gets its value. Kind 1 with client "25" gives "and tipo_de_venda=:tipo and codigo=:codigo", with
// tipo 1 and codigo 25; kind 3 with an empty client leaves just the shift. A sale whose
// `venda_estornada` is null is left out, since in SQL null<>true does not hold.
void Tfrmbuscareceitas::consultarVendas(int tipo, const QString& cliente)
{
    QString sql = QStringLiteral("select * from cupom where venda_estornada<>true and turno_numero=:turno");
    const bool porTipo = tipo >= 0 && tipo < 3;
    if (porTipo)
        sql += QStringLiteral(" and tipo_de_venda=:tipo");
    if (!cliente.isEmpty())
        sql += QStringLiteral(" and codigo=:codigo");
    qrvendas_->Close();
    qrvendas_->SetSQL(sql + QStringLiteral(" order by numero"));
    // A kind below 0 asks for shift -1, which keeps the query valid, with its full set of columns,
    // but without rows.
    qrvendas_->SetParam(QStringLiteral("turno"), tipo < 0 ? -1 : terminal().Terminal_numero_do_turno);
    if (porTipo)
        qrvendas_->SetParam(QStringLiteral("tipo"), tipo);
    // Text that is not a number converts to 0, so "12a" searches for client 0 and does not drop
    // the client condition.
    if (!cliente.isEmpty())
        qrvendas_->SetParam(QStringLiteral("codigo"), cliente.toLongLong());
    qrvendas_->Open();
    // The details are reopened after the master, so that they load for the new current sale. On
    // the call from montarVendas this is their first opening.
    for (DataSet* d : {qritens_, qrpgtos_}) {
        d->Close();
        d->Open();
    }
}

// Leaving the period window without a definition keeps the old dates. A new period is just written
// into the fields; no search is started.
void Tfrmbuscareceitas::btperiodoClick()
{
    TSelecaoPeriodo periodo;
    SelecionarPeriodo(periodo);
    if (!periodo.definido)
        return;
    edtdtivendas->setText(FormataDataCurta(periodo.inicial));
    edtdtfvendas->setText(FormataDataCurta(periodo.final));
}

// Called by eventFilter for the Enter key, not on gaining focus. An empty field opens the client
// search instead.
void Tfrmbuscareceitas::edtcodigoclireceitasEnter()
{
    const QString texto = edtcodigoclireceitas->text().trimmed();
    if (texto.isEmpty()) {
        btbuscacliClick();
        return;
    }
    bool numero = false;
    // The leading zero makes signed text fail: "-5" becomes "0-5", which is no number, while "25"
    // becomes "025" and gives 25, as toInt reads base 10. A value too large for int fails as well,
    // and all of these end in the not-found alert.
    const int codigo = (QStringLiteral("0") + texto).toInt(&numero);
    if (numero && LocalizaCliente(codigo)) {
        // Writes the code back in plain form, so "007" becomes "7". The name comes from the
        // current row of tblcli(), so the lookup has to come first.
        edtcodigoclireceitas->setText(QString::number(codigo));
        edtnomeclireceitas->setText(tblcli().FieldByName(QStringLiteral("nome")).AsString());
        return;
    }
    currentSound().beep();
    MostraAlerta(QStringLiteral("Cliente não encontrado !!"), 0);
    // Both fields are emptied, so that the name of an earlier client does not stay beside a
    // rejected code, and the cursor returns for another try.
    edtcodigoclireceitas->clear();
    edtnomeclireceitas->clear();
    edtcodigoclireceitas->setFocus();
}

void Tfrmbuscareceitas::btbuscacliClick()
{
    PedidoCliente pedido;
    pedido.consulta = true;
    pedido.ordenacao = 1;
    const ClienteEscolhido escolhido = LookupScreens::searchClient(pedido);
    // The test for a value comes first because the second half dereferences it. When nothing is
    // chosen or the client cannot be located, both fields keep what they had.
    if (!escolhido.codigo || !LocalizaCliente(*escolhido.codigo))
        return;
    edtcodigoclireceitas->setText(QString::number(*escolhido.codigo));
    edtnomeclireceitas->setText(tblcli().FieldByName(QStringLiteral("nome")).AsString());
}

// Takes the number from the sales set's current row. Without a sale the dialog is still accepted,
// but with 0, which callers read as no choice.
void Tfrmbuscareceitas::btokClick()
{
    numero_ =
        qrvendas_->Active() && !qrvendas_->IsEmpty() ? qrvendas_->FieldByName(QStringLiteral("numero")).AsInteger() : 0;
    accept();
}

void Tfrmbuscareceitas::btcancelarClick()
{
    numero_ = 0;
    reject();
}

bool Tfrmbuscareceitas::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtdtivendas) {
        // White while typed in, grey once left.
        if (event->type() == QEvent::FocusIn)
            ui::setRole(*edtdtivendas, ui::Role::None);
        else if (event->type() == QEvent::FocusOut) {
            ui::setRole(*edtdtivendas, ui::Role::ReadOnlyField);
            validarDatas();
        }
        // Focus events are passed on after the colour change and the date check; the field needs
        // them for its cursor.
        return QDialog::eventFilter(watched, event);
    }
    if (event->type() != QEvent::KeyPress)
        return QDialog::eventFilter(watched, event);
    auto* k = static_cast<QKeyEvent*>(event);
    const bool enter = k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter;
    if (watched == edtcodigoclireceitas) {
        if (enter)
            edtcodigoclireceitasEnter();
        // In the client code field, ESC and the double quote are swallowed: ESC does not close the
        // window from here, and the quote is not typed. Enter is swallowed too, once it has been
        // handled above.
        return enter || k->key() == Qt::Key_Escape || k->text() == QStringLiteral("\"");
    }
    // Enter on a sale chooses it, as a double click does, and ends there so that no other widget
    // reacts to the same key.
    if (watched == dbgridvendas && enter) {
        btokClick();
        return true;
    }
    return QDialog::eventFilter(watched, event);
}

// The dialog's own result is not looked at: `numero_` starts at 0 and receives a sale in btokClick
// alone, so closing by any other way gives 0. It is read while the form still exists.
int ProcurarReceita()
{
    Tfrmbuscareceitas form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    return form.numero();
}
