/*
 * Shows one recorded sale in a modal window and runs the actions offered on it. The sale is chosen
 * through the shared `tblcupom`: PosicionarVendaGravada must filter that table to the number
 * before the form is built, because the constructor copies the number from it and from then on
 * works with its own copy. Opening by last sale or by movement only finds a number and then goes
 * through AbrirVendaGravada. Items and payments are live datasets bound to the grids, while the
 * header fields and the memo are filled once, on the first show. Keys pressed in the items grid or
 * the memo are turned into button clicks.
 */
#include "pos/ureceita.h"

#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/DesfazimentoVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/PosVenda.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QDir>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QTableView>
#include <QVBoxLayout>

namespace {

// PosicionarVendaGravada and the form's constructor both reach the table through this name, which
// is how the chosen sale passes from one to the other.
DataSet& tblcupom() { return dm().Tabela(QStringLiteral("tblcupom"), dm().dbdados, QStringLiteral("cupom")); }

QString textoAparado(const QVariant& v) { return v.isNull() ? QString() : v.toString().trimmed(); }

// Appends the delivery address to `linhas`, or nothing. A positive `endereco_entrega` selects a
// row of `cli2`; otherwise the address on the client's own record is used.
void blocoEntrega(QStringList& linhas, int numero)
{
    const RowSet venda = dm().dbdados.Select(
        QStringLiteral("select cupom.endereco_entrega,cupom.codigo,cupom.tipo_de_venda,cliente.endereco,"
                       "cliente.numero,cliente.complemento,cliente.bairro,cliente.cidade from cupom left join "
                       "cliente on cliente.codigo=cupom.codigo where cupom.numero=?"),
        {numero});
    if (venda.rows.empty())
        return;
    const Row& v = venda.rows.front();
    // A null reference converts to 0, so a sale without a stored address takes the client branch
    // below.
    const int endereco = v.value(0).toInt();
    const QString titulo = QStringLiteral("ENDERECO DE ENTREGA");
    if (endereco <= 0) {
        if (v.value(1).toInt() == 1)
            return;
        // Only sale type 3 gets the heading; for other types the address lines and the closing
        // rule follow without it.
        if (v.value(2).toInt() == 3)
            linhas << titulo << RepeteCaractere(u'=', 80);
        if (!textoAparado(v.value(3)).isEmpty())
            linhas << textoAparado(v.value(3)) + QStringLiteral(", ") + textoAparado(v.value(4)) + u' '
                          + textoAparado(v.value(5));
        for (int i : {6, 7})
            if (!textoAparado(v.value(i)).isEmpty())
                linhas << textoAparado(v.value(i));
        linhas << RepeteCaractere(u'-', 80);
        return;
    }
    const RowSet cli2 = dm().dbdados.Select(
        QStringLiteral("select endereco,numero,complemento,bairro,cidade,uf,referencia from cli2 where indice=?"),
        {endereco});
    // A reference with no matching `cli2` row ends the block with nothing written; it does not
    // fall back to the client's address.
    if (cli2.rows.empty())
        return;
    const Row& e = cli2.rows.front();
    linhas << titulo << RepeteCaractere(u'=', 80);
    // The tests in this branch are for null, not for blank text as in the client branch, so a
    // stored empty text still produces its line.
    if (!e.value(0).isNull())
        linhas << textoAparado(e.value(0));
    // A `numero` of 12 with a `complemento` of "Fundos" gives "Numero 12 Complemento Fundos"; a
    // null complement leaves just the number part.
    if (!e.value(1).isNull())
        linhas << QStringLiteral("Numero ") + textoAparado(e.value(1)) + u' '
                      + (e.value(2).isNull() ? QString() : QStringLiteral("Complemento ") + textoAparado(e.value(2)));
    if (!e.value(3).isNull())
        linhas << QStringLiteral("Bairro :") + textoAparado(e.value(3));
    if (!e.value(4).isNull())
        linhas << QStringLiteral("Cidade :") + textoAparado(e.value(4)) + u' ' + textoAparado(e.value(5));
    if (!e.value(6).isNull())
        linhas << QStringLiteral("Referencia :") + textoAparado(e.value(6));
    linhas << RepeteCaractere(u'-', 80);
}

// Trimming only decides whether an observation counts as filled. The line itself is added as
// stored, so its leading spaces survive. With no filled line, neither the heading nor the rules
// are written.
void blocoObservacoes(QStringList& linhas, int numero)
{
    const RowSet obs = dm().dbdados.Select(
        QStringLiteral("select obs1_venda,obs2_venda,obs3_venda,obs4_venda from cupom6 where numero=?"), {numero});
    QStringList preenchidas;
    if (!obs.rows.empty())
        for (int i = 0; i < 4; ++i)
            if (!textoAparado(obs.rows.front().value(i)).isEmpty())
                preenchidas << obs.rows.front().value(i).toString();
    if (preenchidas.isEmpty())
        return;
    const QString traco = RepeteCaractere(u'-', 80);
    linhas << traco << QStringLiteral("INFORMAÇÕES COMPLEMENTARES") << traco << preenchidas << traco;
}

// A table of the recorded sale's rows, read with the display vocabulary.
DataSet* detalhe(QObject* dono, const char* nome, const char* tabela, int numero)
{
    // The dataset is a child of `dono`, so it is released together with the window and needs no
    // delete.
    auto* ds = new DataSet(QLatin1String(nome), dono);
    ds->SetDatabase(&dm().dbdados);
    ds->SetTableName(QLatin1String(tabela));
    ds->SetFilter(QStringLiteral("numero=") + QString::number(numero));
    ds->SetFiltered(true);
    ds->Open();
    LigaExibicao(*ds, QLatin1String(tabela));
    return ds;
}

} // namespace

// The table is closed before the filter changes and opened again afterwards, so its rows are read
// for the new number. The table is shared and the filter stays set after the call, which is what
// lets the form and the print-outs find the sale later.
bool PosicionarVendaGravada(int numero)
{
    DataSet& t = tblcupom();
    t.Close();
    t.SetFilter(QStringLiteral("numero=") + QString::number(numero));
    t.SetFiltered(true);
    t.Open();
    return !t.IsEmpty();
}

// Delivery comes first, then the observations. Either block may add nothing, so the list can be
// empty.
QStringList DadosAdicionaisVenda(int numero)
{
    QStringList linhas;
    blocoEntrega(linhas, numero);
    blocoObservacoes(linhas, numero);
    return linhas;
}

// Copies the sale number first, then builds the widgets, the two detail datasets and the layout.
// The header fields and the memo text are left to FormActivate. Child widgets and datasets are
// owned by the dialog through their Qt parent.
Tfrmreceita::Tfrmreceita(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmreceita"));
    setWindowTitle(QStringLiteral("Receita"));
    DataSet& cupom = tblcupom();
    // With the table closed or empty the number stays 0, and the detail filters below are then
    // made for sale 0.
    if (cupom.Active() && !cupom.IsEmpty())
        numero_ = cupom.FieldByName(QStringLiteral("numero")).AsInteger();

    auto* titulo =
        ui::titleBar(this, QStringLiteral("RECEITA"), ui::TitleSize::Large, "lbtitulo"); // 18 points: pos.qss
    titulo->setAlignment(Qt::AlignCenter);
    data = ui::textField(this, "data", {.access = ui::Access::Shown});
    hora = ui::textField(this, "hora", {.access = ui::Access::Shown});
    codigo = ui::textField(this, "codigo", {.access = ui::Access::Shown});
    nome = ui::textField(this, "nome", {.access = ui::Access::Shown});
    auto* cabecalho = new QGridLayout;
    const std::pair<const char*, QLineEdit*> rotulos[] = {
        {"Data", data}, {"Hora", hora}, {"Cliente", codigo}, {"Nome", nome}};
    int coluna = 0;
    for (const auto& [rotulo, edit] : rotulos) {
        cabecalho->addWidget(new QLabel(QString::fromUtf8(rotulo), this), 0, coluna);
        cabecalho->addWidget(edit, 1, coluna++);
    }
    cabecalho->setColumnStretch(3, 1);

    DBGridprodcupom = new QTableView(this);
    DBGridprodcupom->setObjectName(QStringLiteral("DBGridprodcupom"));
    dbgridpgto = new QTableView(this);
    dbgridpgto->setObjectName(QStringLiteral("dbgridpgto"));
    dados_adicionais = new QPlainTextEdit(this);
    dados_adicionais->setObjectName(QStringLiteral("dados_adicionais"));
    dados_adicionais->setReadOnly(true);
    dados_adicionais->setLineWrapMode(QPlainTextEdit::NoWrap);
    QFont mono(QStringLiteral("Liberation Mono"));
    mono.setPointSize(9);
    dados_adicionais->setFont(mono);
    // The window's keys are caught only on these two widgets; the payments grid keeps its ordinary
    // key handling.
    DBGridprodcupom->installEventFilter(this);
    dados_adicionais->installEventFilter(this);

    // `numero_` must be settled before this point, since its value is written into the filter text
    // here and not looked up again.
    qrcupom1_ = detalhe(this, "qrcupom1", "cupom1", numero_);
    qrcupom2_ = detalhe(this, "qrcupom2", "cupom2", numero_);
    auto* itens = new GradeColunas(qrcupom1_,
                                   {{"ref", "Referência"},
                                    {"barra", "Cod.Barras"},
                                    {"descricao", "Descrição do Produto"},
                                    {"un", "UN"},
                                    {"marca", "Marca / Fábrica"},
                                    {"qtde", "Qtde."},
                                    {"valor_bruto_unitario", "Valor R$"},
                                    {"descontos_geral_percentual", "Descontos %"},
                                    {"valor_liquido_unitario", "Vl.Líq.Unit.R$"},
                                    {"valor_liquido_total", "Total R$"}},
                                   this);
    // The width callback is assigned before mostraEm, so that it is already in place when the grid
    // gets its columns.
    itens->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Descrição do Produto", 260); };
    itens->mostraEm(*DBGridprodcupom);
    auto* pagamentos = new GradeColunas(
        qrcupom2_, {{"forma", "Forma"}, {"valor", "Valor R$"}, {"dup", "Doc."}, {"venc", "Vencimento"}}, this);
    pagamentos->aoTerColunas = [](QTableView& g) { GradeColunas::largura(g, "Forma", 180); };
    pagamentos->mostraEm(*dbgridpgto);

    QGridLayout* botoes = montarBotoes();

    auto* baixo = new QHBoxLayout;
    auto* pgto = new QVBoxLayout;
    pgto->addWidget(new QLabel(QStringLiteral("Pagamentos"), this));
    pgto->addWidget(dbgridpgto);
    auto* memo = new QVBoxLayout;
    memo->addWidget(new QLabel(QStringLiteral("Dados adicionais"), this));
    memo->addWidget(dados_adicionais);
    baixo->addLayout(pgto, 2);
    baixo->addLayout(memo, 3);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(titulo);
    layout->addLayout(cabecalho);
    layout->addWidget(DBGridprodcupom, 3);
    layout->addLayout(baixo, 2);
    layout->addLayout(botoes);
    resize(1100, 660);
}

// The keys of the window, in two rows.
QGridLayout* Tfrmreceita::montarBotoes()
{
    btvolta = ui::keyButton(this, "btvolta", QStringLiteral("ESC"), QStringLiteral("Voltar"), ui::Focus::Kept, 36);
    btemail = ui::keyButton(this, "btemail", QStringLiteral("F2"), QStringLiteral("Enviar email da venda"),
                            ui::Focus::Kept, 36);
    btimprimir = ui::keyButton(this, "btimprimir", QStringLiteral("F5"), QStringLiteral("Imprimir comprovante"),
                               ui::Focus::Kept, 36);
    btticket = ui::keyButton(this, "btticket", QStringLiteral("F6"), QStringLiteral("Imprimir Ticket de retirada"),
                             ui::Focus::Kept, 36);
    btcarne =
        ui::keyButton(this, "btcarne", QStringLiteral("F7"), QStringLiteral("Imprimir carnê"), ui::Focus::Kept, 36);
    btemailnfce = ui::keyButton(this, "btemailnfce", QStringLiteral("F8"), QStringLiteral("Enviar email da NFCe"),
                                ui::Focus::Kept, 36);
    btrefazer =
        ui::keyButton(this, "btrefazer", QStringLiteral("F9"), QStringLiteral("Refazer a venda"), ui::Focus::Kept, 36);
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);
    connect(btemail, &QPushButton::clicked, this, &Tfrmreceita::btemailClick);
    connect(btimprimir, &QPushButton::clicked, this, &Tfrmreceita::btimprimirClick);
    connect(btticket, &QPushButton::clicked, this, &Tfrmreceita::btticketClick);
    connect(btcarne, &QPushButton::clicked, this, &Tfrmreceita::btcarneClick);
    connect(btemailnfce, &QPushButton::clicked, this, &Tfrmreceita::btemailnfceClick);
    connect(btrefazer, &QPushButton::clicked, this, &Tfrmreceita::btrefazerClick);
    auto* botoes = new QGridLayout;
    QPushButton* const ordem[] = {btemail, btimprimir, btticket, btcarne, btemailnfce, btrefazer, btvolta};
    // Four buttons to a row: index 3 (btcarne) lands in row 0, column 3, and index 5 (btrefazer)
    // in row 1, column 1. ESC comes last, although it is created first.
    for (int i = 0; i < 7; ++i)
        botoes->addWidget(ordem[i], i / 4, i % 4);
    return botoes;
}

Tfrmreceita::~Tfrmreceita() = default;

void Tfrmreceita::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Runs from every showEvent, but `ativado_` lets only the first one through, so hiding and showing
// the window again neither reloads the data nor moves the window.
void Tfrmreceita::FormActivate()
{
    if (ativado_)
        return;
    ativado_ = true;
    dados_adicionais->clear();
    // The left join keeps the sale when its client record does not exist; the name is then null
    // and the field stays blank.
    const RowSet venda = dm().dbdados.Select(
        QStringLiteral("select cupom.data,cupom.hora,cupom.codigo,cliente.nome from cupom left join cliente on "
                       "cliente.codigo=cupom.codigo where cupom.numero=?"),
        {numero_});
    if (!venda.rows.empty()) {
        const Row& v = venda.rows.front();
        data->setText(v.value(0).toDate().toString(QStringLiteral("dd/MM/yyyy")));
        hora->setText(v.value(1).toTime().toString(QStringLiteral("HH:mm:ss")));
        codigo->setText(textoAparado(v.value(2)));
        nome->setText(textoAparado(v.value(3)));
    }
    dados_adicionais->setPlainText(DadosAdicionaisVenda(numero_).join(u'\n'));
    ModalDialogs::centreOnMainWindow(*this);
    // The focus has to land on a widget with the event filter, or the function keys would not work
    // as soon as the window opens.
    DBGridprodcupom->setFocus();
}

// Returning true uses the key up, so the grid or memo does not see it. A key that `tecla` refuses,
// such as an arrow, goes on to the widget as usual.
bool Tfrmreceita::eventFilter(QObject* watched, QEvent* event)
{
    if ((watched == DBGridprodcupom || watched == dados_adicionais) && event->type() == QEvent::KeyPress
        && tecla(static_cast<QKeyEvent*>(event)->key()))
        return true;
    return QDialog::eventFilter(watched, event);
}

// Goes through click() instead of calling the handlers, so a key does exactly what its button
// does, including nothing while the button is disabled. Enter closes the window just as ESC does.
bool Tfrmreceita::tecla(int key)
{
    switch (key) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Escape: btvolta->click(); return true;
    case Qt::Key_F2: btemail->click(); return true;
    case Qt::Key_F5: btimprimir->click(); return true;
    case Qt::Key_F6: btticket->click(); return true;
    case Qt::Key_F7: btcarne->click(); return true;
    case Qt::Key_F8: btemailnfce->click(); return true;
    case Qt::Key_F9: btrefazer->click(); return true;
    default: return false;
    }
}

// Calls the same service as the model 1 reprint, but with a file path instead of an empty one:
// sale 123 gives "ped-123.pdf" in the current directory. The print services are optional
// callbacks, hence the test before each call.
void Tfrmreceita::btemailClick()
{
    const ServicosImpressao& s = servicosImpressao();
    if (s.ImprimeCupomPedido)
        s.ImprimeCupomPedido(numero_, QDir::currentPath() + QStringLiteral("/ped-") + QString::number(numero_)
                                          + QStringLiteral(".pdf"));
}

// The log line is written before the print service is looked up, so the request is recorded even
// when no callback is set. Model 1 uses the order print-out; any other model uses the sale
// receipt.
void Tfrmreceita::btimprimirClick()
{
    const double total =
        dm().dbdados.SelectValue(QStringLiteral("select total from cupom where numero=?"), {numero_}).toDouble();
    GravaLogDiario(QStringLiteral("REIMPRESSÃO DE COMPROVANTE VENDA NR.") + QString::number(numero_)
                   + QStringLiteral(" R$ ") + FormataValor(total));
    const ServicosImpressao& s = servicosImpressao();
    if (PathSettings(dm().dblocal).get(PathField::NFCE_danfce_modelo) == 1) {
        if (s.ImprimeCupomPedido)
            s.ImprimeCupomPedido(numero_, QString());
    } else if (s.ImprimirComprovanteVenda) {
        s.ImprimirComprovanteVenda(numero_);
    }
}

void Tfrmreceita::btticketClick() { ImprimirTicketRetirada(numero_); }

void Tfrmreceita::btcarneClick()
{
    if (servicosImpressao().ImprimirCarne)
        servicosImpressao().ImprimirCarne(numero_);
}

// A null or zero `nfce_numero` means that the sale has no NFC-e; the operator is told so and
// nothing is sent.
void Tfrmreceita::btemailnfceClick()
{
    const QVariant nfce =
        dm().dbdados.SelectValue(QStringLiteral("select nfce_numero from cupom where numero=?"), {numero_});
    if (nfce.isNull() || nfce.toInt() == 0) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("O movimento atual não é NFCe. Não é possível enviar documento !"), 0);
        return;
    }
    nfceServices().EnviarEmailNFCe(nfce.toString());
}

// The window closes only when RefazerVendaNaTela reports success; otherwise the viewer stays open
// on the same sale.
void Tfrmreceita::btrefazerClick()
{
    // The items and the client come back, not the payments (a card or PIX
    // approval pays the recorded sale and no other).
    if (RefazerVendaNaTela(numero_))
        accept();
}

void AbrirUltimaReceita()
{
    // Zero or less means that this terminal has no last sale to show.
    const int ultima = terminal().numero_da_ultima_venda;
    if (ultima <= 0) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Não foi feito venda ainda depois que o sistema foi iniciado !"), 0);
        return;
    }
    AbrirVendaGravada(QString::number(ultima));
}

// The text is trimmed and must be a whole number: " 123 " opens sale 123, while "12a" does
// nothing. Positioning comes before the form is constructed because the constructor takes its
// number from the table. The form lives on the stack, so it is gone once the modal loop returns.
void AbrirVendaGravada(const QString& numero)
{
    bool ok = false;
    const int n = numero.trimmed().toInt(&ok);
    if (!ok || !PosicionarVendaGravada(n))
        return;
    Tfrmreceita form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle(), QString::number(n)});
}

// The sort puts the lowest sale number first should several sales share the movement. True means
// that a sale was found, whatever the operator then did in the viewer.
bool AbrirVendaDoMovimento(double movimento)
{
    const QVariant numero = dm().dbdados.SelectValue(
        QStringLiteral("select numero from cupom where movimento=? order by numero"), {movimento});
    if (numero.isNull())
        return false;
    AbrirVendaGravada(QString::number(numero.toLongLong()));
    return true;
}
