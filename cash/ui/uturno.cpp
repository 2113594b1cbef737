/*
 * Shows the figures of one cash shift, closes that shift and sends its summary to the printer, to
 * HTML files or to an e-mail. The first show computes a FigurasTurno into `figuras_`, the state
 * the handlers work from after testing it for null, and mostrar copies it to the fields and grids.
 * The details are computed on request, once per window. Closing goes through a chain of checks
 * before FecharTurno, then reads the figures again, offers the printout and accepts the dialog. A
 * `numero_do_turno` of 0 stands for the terminal's own shift.
 */
#include "cash/ui/uturno.h"

#include "cash/ResumoCaixa.h"
#include "cash/ui/Componentes.h"
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uemailnfce.h"
#include "platform/desktop/Desktop.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/BotoesVenda.h"
#include "pos/ResumoMovimento.h"
#include "pos/TerminalState.h"
#include "pos/ureceita.h"
#include "printing/TextPrinting.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QDir>
#include <QFile>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QStandardPaths>
#include <QTableWidget>
#include <QUrl>
#include <QVBoxLayout>

namespace {

const QString kTituloTurno = QStringLiteral("Resumo de Terminal e Caixa");
const QString kAssunto = QStringLiteral("RESUMO DE CAIXA E VENDAS POR TURNO");
// Heights of the entries grid without and with the details. The difference, 543 - 223 = 320
// pixels, is the room that the fiscal figures and the two detail grids get.
constexpr int kAlturaLinhas = 543;
constexpr int kAlturaLinhasDetalhes = 223;

QString textoData(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString textoHora(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }

// Builds an empty read-only grid with one column per title. Rows are selected whole and one at a
// time, which lets the handlers work from the current row alone.
QTableWidget* grade(QWidget* pai, const char* nome, const QStringList& titulos)
{
    auto* g = new QTableWidget(0, static_cast<int>(titulos.size()), pai);
    g->setObjectName(QString::fromLatin1(nome));
    g->setHorizontalHeaderLabels(titulos);
    g->setEditTriggers(QAbstractItemView::NoEditTriggers);
    g->setSelectionBehavior(QAbstractItemView::SelectRows);
    g->setSelectionMode(QAbstractItemView::SingleSelection);
    g->verticalHeader()->hide();
    g->verticalHeader()->setDefaultSectionSize(20);
    g->horizontalHeader()->setStretchLastSection(true);
    // The selected row in the active-caption colour with white text: cash.qss.
    return g;
}

// One row of texts; money columns (`direita`) aligned right.
void linha(QTableWidget* g, const QStringList& textos, const QList<int>& direita = {})
{
    // The count before the insertion is the index of the new last row: 0 in an empty grid, 5 in
    // one with five rows.
    const int r = g->rowCount();
    g->insertRow(r);
    for (int c = 0; c < textos.size(); ++c) {
        // Padding blanks are cut because they would push right-aligned money away from the edge.
        // The grid takes ownership of each item in setItem.
        auto* item = new QTableWidgetItem(textos[c].trimmed());
        if (direita.contains(c))
            item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
        g->setItem(r, c, item);
    }
}

// A figure of the shift: shown, `largura` wide, money on the right.
ui::FieldStyle figura(int largura, bool direita = false)
{
    return {.access = ui::Access::ReadOnly, .width = largura, .alignRight = direita};
}

QString desktop() { return QStandardPaths::writableLocation(QStandardPaths::DesktopLocation); }

// The current month's product summary into `arquivo`.
bool gravarResumoMes(const QString& arquivo)
{
    // The period runs from the first to the last day of the current month, also when the month is
    // not over: on 10 February of a leap year it is the 1st to the 29th. The product summary is
    // built before the `try`, so only a failure to write becomes false.
    const QDate hoje = Clock::today();
    QString html;
    ResumoProdutosVendidosHTML(html, QDate(hoje.year(), hoje.month(), 1),
                               QDate(hoje.year(), hoje.month(), hoje.daysInMonth()));
    try {
        return GravaArquivoTexto(html, arquivo);
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace

// The three builders must run in this order: montarResumo places two fields made by
// montarCabecalho and two grids made by montarLancamentos.
Tfrmturno::Tfrmturno(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmturno"));
    setWindowTitle(QStringLiteral("Resumo de Terminal"));
    resize(1010, 720);

    titulo = ui::titleBar(this, kTituloTurno, ui::TitleSize::Large, "titulo");
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setFixedHeight(34);
    auto* tudo = new QVBoxLayout(this);
    tudo->addWidget(titulo);
    tudo->addLayout(montarCabecalho());
    auto* corpo = new QHBoxLayout;
    corpo->addLayout(montarLancamentos(), 62);
    corpo->addLayout(montarResumo(), 38);
    tudo->addLayout(corpo);
    // montarLancamentos collected these widgets; they stay hidden until mostrarDetalhes has
    // figures to put in them.
    for (QWidget* w : std::as_const(detalhes_))
        w->hide();
    // Key events go to the focused widget, so the filter sits on each of the five grids to make
    // F5, F6 and ESC work from any of them.
    for (QTableWidget* g : {dbgridlcto, dbgridresumo, DBGrid1, dbgridfunc, DBGridresumoformaoperacao})
        g->installEventFilter(this);
    for (QTableWidget* g : {dbgridlcto, DBGridresumoformaoperacao})
        connect(g, &QTableWidget::cellDoubleClicked, this, [this] { abrirVendaDaLinha(true); });
}

// The shift's number, opening and closing, computer, operator and total.
QLayout* Tfrmturno::montarCabecalho()
{

    edtnumero = ui::textField(this, "edtnumero", figura(70, true));
    edtdata_abertura = ui::textField(this, "edtdata_abertura", figura(90));
    edthora_abertura = ui::textField(this, "edthora_abertura", figura(70));
    edtdata_fechamento = ui::textField(this, "edtdata_fechamento", figura(90));
    edthora_fechamento = ui::textField(this, "edthora_fechamento", figura(70));
    edtcomputador = ui::textField(this, "edtcomputador", figura(160));
    edtoperador = ui::textField(this, "edtoperador", figura(150));
    edttotal = ui::textField(this, "edttotal", figura(120, true));
    // This field and `edtencargos` are created here but placed by montarResumo, above the buttons.
    edtvenda = ui::textField(this, "edtvenda", figura(120, true));
    edtencargos = ui::textField(this, "edtencargos", figura(120, true));
    QFont forte = edttotal->font();
    forte.setBold(true);
    forte.setPointSize(forte.pointSize() + 2);
    edttotal->setFont(forte);

    auto* cabecalho = new QHBoxLayout;
    cabecalho->addWidget(componentes::rotulado(this, QStringLiteral("Turno"), edtnumero));
    cabecalho->addWidget(componentes::rotulado(this, QStringLiteral("Abertura"), edtdata_abertura));
    cabecalho->addWidget(componentes::rotulado(this, QStringLiteral("Hora"), edthora_abertura));
    cabecalho->addWidget(componentes::rotulado(this, QStringLiteral("Fechamento"), edtdata_fechamento));
    cabecalho->addWidget(componentes::rotulado(this, QStringLiteral("Hora"), edthora_fechamento));
    cabecalho->addWidget(componentes::rotulado(this, QStringLiteral("Computador"), edtcomputador));
    cabecalho->addWidget(componentes::rotulado(this, QStringLiteral("Operador"), edtoperador));
    cabecalho->addStretch();
    cabecalho->addWidget(componentes::rotulado(this, QStringLiteral("Total R$"), edttotal));
    return cabecalho;
}

// The entries of the shift and, under "Mais Detalhes", the fiscal totals
// and the sellers and operations.
QLayout* Tfrmturno::montarLancamentos()
{

    dbgridlcto = grade(this, "dbgridlcto",
                       {QStringLiteral("Data"), QStringLiteral("Hora"), QStringLiteral("Forma de Pgto"),
                        QStringLiteral("Entrada R$"), QStringLiteral("Saída R$"), QStringLiteral("Tipo de Lançamento"),
                        QStringLiteral("Venda Nr.")});
    dbgridlcto->setFixedHeight(kAlturaLinhas);
    // This grid and `DBGrid1` are only created here; montarResumo puts them in the right-hand
    // column.
    dbgridresumo = grade(this, "dbgridresumo", {QStringLiteral("Tipo de operação"), QStringLiteral("Valor R$")});
    DBGrid1 = grade(this, "DBGrid1", {QStringLiteral("Forma"), QStringLiteral("Valor R$")});
    dbgridfunc = grade(this, "dbgridfunc",
                       {QStringLiteral("Código"), QStringLiteral("Nome do Vendedor"), QStringLiteral("Valor R$"),
                        QStringLiteral("Comissão R$"), QStringLiteral("Comissão %")});
    DBGridresumoformaoperacao =
        grade(this, "DBGridresumoformaoperacao",
              {QStringLiteral("Operação"), QStringLiteral("Forma de Pagamento"), QStringLiteral("Valor R$")});

    edtnfce_turno = ui::textField(this, "edtnfce_turno", figura(110, true));
    edtqtde_nfce_turno = ui::textField(this, "edtqtde_nfce_turno", figura(50, true));
    edtnfe_turno = ui::textField(this, "edtnfe_turno", figura(110, true));
    edtqtde_nfe_turno = ui::textField(this, "edtqtde_nfe_turno", figura(50, true));
    edtorcamentos_turno = ui::textField(this, "edtorcamentos_turno", figura(110, true));
    edtqtde_orcamento_turno = ui::textField(this, "edtqtde_orcamento_turno", figura(50, true));
    edtqtde_cupons = ui::textField(this, "edtqtde_cupons", figura(60, true));
    taxa_de_servico = new QLabel(QStringLiteral("* * *"), this);
    taxa_de_servico->setObjectName(QStringLiteral("taxa_de_servico"));

    auto* fiscais = new QHBoxLayout;
    // Puts an amount and its count under one label. Only the outer widget goes into `detalhes_`,
    // because hiding or showing a parent does the same to the fields inside it.
    const auto par = [&](const QString& texto, QLineEdit* valor, QLineEdit* qtde) {
        auto* w = new QWidget(this);
        auto* l = new QHBoxLayout(w);
        l->setContentsMargins(0, 0, 0, 0);
        l->addWidget(valor);
        l->addWidget(qtde);
        auto* r = componentes::rotulado(this, texto, w);
        fiscais->addWidget(r);
        detalhes_ << r;
    };
    par(QStringLiteral("NFCe R$"), edtnfce_turno, edtqtde_nfce_turno);
    par(QStringLiteral("NFe R$"), edtnfe_turno, edtqtde_nfe_turno);
    par(QStringLiteral("Orçamentos R$"), edtorcamentos_turno, edtqtde_orcamento_turno);
    auto* qtdeMov = componentes::rotulado(this, QStringLiteral("Qtd.Mov."), edtqtde_cupons);
    fiscais->addWidget(qtdeMov);
    fiscais->addStretch();
    // A widget that belongs to the details must be in this list, otherwise it shows from the
    // start. `taxa_de_servico` is left out on purpose of the layout: mostrar already gives it a
    // text.
    detalhes_ << qtdeMov << dbgridfunc << DBGridresumoformaoperacao;

    auto* gradesDetalhe = new QHBoxLayout;
    gradesDetalhe->addWidget(dbgridfunc, 3);
    gradesDetalhe->addWidget(DBGridresumoformaoperacao, 2);

    auto* esquerda = new QVBoxLayout;
    esquerda->addWidget(dbgridlcto);
    esquerda->addLayout(fiscais);
    esquerda->addLayout(gradesDetalhe);
    esquerda->addWidget(taxa_de_servico);
    esquerda->addStretch();
    return esquerda;
}

// The totals by operation and by payment form, and the window's buttons.
QLayout* Tfrmturno::montarResumo()
{

    // The function keys named in the captions are not shortcuts of the buttons; tecla handles them
    // while a grid has the focus, so caption and key must be changed together.
    btdetalhes = ui::button(this, "btdetalhes", QStringLiteral("Mais Detalhes"), ui::Focus::Kept, 36);
    btresumo = ui::button(this, "btresumo", QStringLiteral("F5 - Imprimir"), ui::Focus::Kept, 36);
    btfechar = ui::button(this, "btfechar", QStringLiteral("F6 - Fechar"), ui::Focus::Kept, 36);
    bthtml = ui::button(this, "bthtml", QStringLiteral("Salvar HTML"), ui::Focus::Kept, 36);
    btemmailfechamento = ui::button(this, "btemmailfechamento", QStringLiteral("Enviar p/email"), ui::Focus::Kept, 36);
    btcancela = ui::button(this, "btcancela", QStringLiteral("ESC - Voltar"), ui::Focus::Kept, 36);

    auto* valores = new QHBoxLayout;
    valores->addWidget(componentes::rotulado(this, QStringLiteral("Produtos R$"), edtvenda));
    valores->addWidget(componentes::rotulado(this, QStringLiteral("Encargos R$"), edtencargos));
    auto* botoes = new QGridLayout;
    botoes->addWidget(btdetalhes, 0, 0);
    botoes->addWidget(btresumo, 0, 1);
    botoes->addWidget(bthtml, 1, 0);
    botoes->addWidget(btemmailfechamento, 1, 1);
    botoes->addWidget(btfechar, 2, 0);
    botoes->addWidget(btcancela, 2, 1);

    auto* direita = new QVBoxLayout;
    direita->addWidget(new QLabel(QStringLiteral("Por operação"), this));
    direita->addWidget(dbgridresumo);
    direita->addWidget(new QLabel(QStringLiteral("Por forma de pagamento"), this));
    direita->addWidget(DBGrid1);
    direita->addLayout(valores);
    direita->addLayout(botoes);
    connect(btdetalhes, &QPushButton::clicked, this, [this] { btdetalhesClick(); });
    connect(btresumo, &QPushButton::clicked, this, [this] { btresumoClick(); });
    connect(btfechar, &QPushButton::clicked, this, [this] { btfecharClick(); });
    connect(bthtml, &QPushButton::clicked, this, [this] { bthtmlClick(); });
    connect(btemmailfechamento, &QPushButton::clicked, this, [this] { btemmailfechamentoClick(); });
    connect(btcancela, &QPushButton::clicked, this, &QDialog::reject);
    return direita;
}

Tfrmturno::~Tfrmturno() = default;

void Tfrmturno::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Works on the first show only, so showing the window again neither recomputes the figures nor
// resets the screen.
void Tfrmturno::FormActivate()
{
    if (entrou)
        return;
    titulo->setText(QStringLiteral("Calculando caixa !!"));
    // The calculation below blocks the event loop, so the waiting text is painted at once; a mere
    // update would appear only when the work is over.
    titulo->repaint();
    if (numero_do_turno == 0)
        numero_do_turno = terminal().Terminal_numero_do_turno;
    entrou = true;
    // Until this line `figuras_` is null, which is why the button handlers test it first.
    figuras_ = std::make_unique<FigurasTurno>(numero_do_turno);
    mostrar();
    dbgridlcto->setFocus();
    titulo->setText(kTituloTurno);
}

// Rewrites every field and empties each grid before filling it, so it can run again after the
// shift is closed without doubling rows. It needs `figuras_` to be set.
void Tfrmturno::mostrar()
{
    const FigurasTurno& f = *figuras_;
    const CabecalhoTurno& t = f.turno;
    edtnumero->setText(QString::number(t.numero));
    edtdata_abertura->setText(textoData(t.data_abertura));
    edthora_abertura->setText(textoHora(t.hora_abertura));
    edtdata_fechamento->setText(textoData(t.data_fechamento));
    edthora_fechamento->setText(textoHora(t.hora_fechamento));
    edtcomputador->setText(t.nome_do_computador);
    edtoperador->setText(t.nome_func);
    edttotal->setText(FormataValor(t.total).trimmed());
    edtvenda->setText(FormataValor(f.produtos).trimmed());
    edtencargos->setText(FormataValor(f.encargos).trimmed());

    dbgridlcto->setRowCount(0);
    for (const LancamentoCaixa& l : f.lancamentos) {
        // Entries and rows go one to one and in the same order; abrirVendaDaLinha relies on this
        // to find the entry from the row number. An entry without a sale number gets an empty last
        // cell.
        linha(dbgridlcto,
              {textoData(l.data), textoHora(l.hora), l.forma, FormataValor(l.entrada), FormataValor(l.saida),
               TextoTipoLancamento(l.tipo), l.cupom_numero.isNull() ? QString() : l.cupom_numero.toString()},
              {3, 4, 6});
        // Entries of types 6 and 8 stand out in yellow on red. The item calls cannot return null
        // here, because linha has just been given seven texts for the seven columns.
        if (l.tipo == 6 || l.tipo == 8)
            for (int c = 0; c < dbgridlcto->columnCount(); ++c) {
                dbgridlcto->item(dbgridlcto->rowCount() - 1, c)->setBackground(Qt::red);
                dbgridlcto->item(dbgridlcto->rowCount() - 1, c)->setForeground(Qt::yellow);
            }
    }
    // Gives the grid a current row from the start, so Enter works before the operator has moved in
    // the list.
    if (dbgridlcto->rowCount() > 0)
        dbgridlcto->selectRow(0);
    dbgridresumo->setRowCount(0);
    for (const SaldoOperacao& o : f.operacoes)
        linha(dbgridresumo, {TextoTipoLancamento(o.tipo), FormataValor(o.valor)}, {1});
    DBGrid1->setRowCount(0);
    for (const SaldoForma& s : f.formas)
        linha(DBGrid1, {s.forma, FormataValor(s.saldo)}, {1});
    for (QTableWidget* g : {dbgridlcto, dbgridresumo, DBGrid1})
        g->resizeColumnsToContents();
    taxa_de_servico->setText(f.taxa_de_servico);
}

// The flag lets the calculation run once per window; mostrarDetalhes sets it after the widgets are
// filled and shown.
void Tfrmturno::btdetalhesClick()
{
    if (!figuras_ || calculou_detlhes)
        return;
    figuras_->CalcularDetalhes();
    mostrarDetalhes();
}

// Expects CalcularDetalhes to have run on `figuras_`, and swaps the tall entries grid for the
// short one plus the details.
void Tfrmturno::mostrarDetalhes()
{
    const FigurasTurno& f = *figuras_;
    // The amount is optional: without one the field stays blank, while the count beside it is
    // still written, so blank and 0 can stand together.
    const auto valor = [](const ValorComQuantidade& v) {
        return v.valor ? FormataValor(*v.valor).trimmed() : QString();
    };
    edtnfce_turno->setText(valor(f.nfce));
    edtqtde_nfce_turno->setText(QString::number(f.nfce.qtde));
    edtnfe_turno->setText(valor(f.nfe));
    edtqtde_nfe_turno->setText(QString::number(f.nfe.qtde));
    edtorcamentos_turno->setText(valor(f.orcamentos));
    edtqtde_orcamento_turno->setText(QString::number(f.orcamentos.qtde));
    edtqtde_cupons->setText(QString::number(f.qtde_cupons()));
    dbgridfunc->setRowCount(0);
    for (const VendedorTurno& v : f.vendedores)
        linha(dbgridfunc,
              {QString::number(v.codigo), v.nome, FormataValor(v.valor), FormataValor(v.valorComissao()),
               FormataValor(v.comissao)},
              {0, 2, 3, 4});
    DBGridresumoformaoperacao->setRowCount(0);
    for (const SaldoOperacaoForma& s : f.operacoes_formas)
        linha(DBGridresumoformaoperacao, {TextoTipoLancamento(s.tipo), s.forma, FormataValor(s.saldo)}, {2});
    for (QTableWidget* g : {dbgridfunc, DBGridresumoformaoperacao})
        g->resizeColumnsToContents();
    // Read again because mostrar wrote this text before the details were calculated.
    taxa_de_servico->setText(f.taxa_de_servico);
    // The lines' grid shrinks before the details appear: showing them lays
    // the window out at once, and with the tall grid still there it would
    // grow past the screen's bottom (taking "F6 - Fechar" and "ESC - Voltar"
    // with it) and never shrink back.
    dbgridlcto->setFixedHeight(kAlturaLinhasDetalhes);
    for (QWidget* w : std::as_const(detalhes_))
        w->show();
    calculou_detlhes = true;
    // A second click would do nothing, so the button goes away.
    btdetalhes->hide();
}

// Prints the figures as they were last read, not fresh ones, under the name of the main user
// logged in.
void Tfrmturno::btresumoClick()
{
    if (!figuras_)
        return;
    const TLogin& login = terminal().login;
    ImprimirResumoCaixa(*figuras_, login.Usuario_principal_codigo, login.Usuario_principal_Nome);
}

// Each refusal returns false before FecharTurno, so the shift stays open and the window stays up.
// Once FecharTurno has succeeded there is no way back: whatever happens to the printout, the
// result is true and the dialog is accepted.
bool Tfrmturno::btfecharClick()
{
    if (!figuras_)
        return false;
    TerminalState& estado = terminal();
    const int numero = figuras_->turno.numero;
    // The window can show a shift other than the terminal's own: with 41 open on the terminal and
    // 40 on the screen, the closing is refused.
    if (estado.Terminal_numero_do_turno != numero) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Este turno não pode ser fechado por este terminal !"), 0);
        return false;
    }
    if (!AcessoOuRecusa(520))
        return false;
    if (!MostraAlerta(QStringLiteral("O turno aberto será encerrado ?!"), 1))
        return false;
    // Open rows of movement type 2 do not forbid the closing, but they ask for a second
    // confirmation and then for an authorisation; without such rows both are skipped.
    if (!dm().dbdados.Select(QStringLiteral("select numero from pre where status=true and tipo_movimento=2;"))
             .rows.empty()) {
        currentSound().beep();
        if (!MostraAlerta(QStringLiteral("Existem comandas que ainda não foram encerradas. Continuar a operação ?!"),
                          1))
            return false;
        // The outcome is read from the login state: only a secondary user logged in after this
        // call lets the closing go on.
        AutorizarOperacao(2000, true, estado.login, false, QString());
        if (!estado.login.Usuario_secundario_logado) {
            currentSound().beep();
            MostraAlerta(QStringLiteral("Usuário não autorizado a realizar a operacao !"), 0);
            return false;
        }
    }
    // The user who holds right 520 (or the supervisor who authorised it);
    // the operator when nobody was asked.
    const int codigo_func = estado.login.Usuario_secundario_codigo > 0 ? estado.login.Usuario_secundario_codigo
                                                                       : estado.login.Usuario_principal_codigo;
    // A copy of the header as it stood before the closing, for the log line. A reference would
    // dangle once `figuras_` is replaced below.
    const CabecalhoTurno aberto = figuras_->turno;
    // On failure the flag, the figures and the window are left as they were, so the operator can
    // try again.
    if (!FecharTurno(numero, codigo_func))
        return false;
    GravaLogDiario(QStringLiteral("ENCERRAMENTO DE TURNO - ABERTO EM ") + textoData(aberto.data_abertura) + u' '
                   + textoHora(aberto.hora_abertura) + QStringLiteral(" TOTAL R$") + FormataValor(aberto.total));
    // The figures are read again so that the window and the printed summary come from the closed
    // shift and not from the state before it.
    figuras_ = std::make_unique<FigurasTurno>(numero);
    mostrar();
    // Set before the printing, so the flag already tells of the closing if the printout fails.
    turno_encerrado = true;

    // The shift is closed whatever the printer does: a failure of the
    // summary asked for is told and the program still ends. Declined, only
    // the drawer opens, and nothing printed can have failed.
    bool impresso = false;
    try {
        if (MostraAlerta(QStringLiteral("Imprimir resumo ?"), 1)) {
            impresso = ImprimirResumoCaixa(*figuras_, estado.login.Usuario_principal_codigo,
                                           estado.login.Usuario_principal_Nome);
        } else {
            // Set before the drawer is opened: if that throws, the failure is logged but the
            // printer message below is not shown. When printing itself throws, `impresso` is still
            // false and the message appears.
            impresso = true;
            AbrirGavetaDinheiro();
        }
    } catch (const std::exception& e) {
        GravaLogDiario(QStringLiteral("FALHA NA IMPRESSÃO DO FECHAMENTO DE TURNO - ")
                       + QString::fromLocal8Bit(e.what()));
    }
    if (!impresso) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("O turno foi encerrado, mas a impressora não respondeu. O sistema será fechado !"),
                     0);
    }
    // Reached with or without a printout; the dialog ends as accepted because the shift is closed
    // in both cases.
    accept();
    return true;
}

// Writes the shift's summary page to `arquivo` and tells whether it worked. The shift's products
// are gathered anew by RefazerMovprod at each call, while the cash figures are those already on
// the screen.
bool Tfrmturno::ResumoHTML(const QString& arquivo)
{
    if (!figuras_)
        return false;
    const TLogin& login = terminal().login;
    const ProdutosTurno produtos = RefazerMovprod(figuras_->turno.numero);
    EmissaoResumo e;
    e.operador_codigo = login.Usuario_principal_codigo;
    e.operador_nome = login.Usuario_principal_Nome;
    // The moment of issue is taken here, so each file written bears its own time.
    e.momento = Clock::now();
    return GravarLinhasHTML(LinhasResumoHTML(*figuras_, produtos, e), arquivo);
}

void Tfrmturno::bthtmlClick()
{
    if (!figuras_)
        return;
    const QString pasta = SelecionaPasta(desktop());
    // An empty folder means that none was chosen, and nothing is written.
    if (pasta.isEmpty())
        return;
    const QDir dir(pasta);
    const QString turno = dir.filePath(ArquivoResumoTurno(figuras_->turno));
    const QString mes = dir.filePath(ArquivoResumoMes(Clock::today()));
    // The two files are independent: each is opened only if it was written, and a failure of the
    // shift's summary does not hold back the month's.
    if (ResumoHTML(turno))
        currentDesktop().openUrl(QUrl::fromLocalFile(turno));
    if (gravarResumoMes(mes))
        currentDesktop().openUrl(QUrl::fromLocalFile(mes));
}

// Writes both summaries to the program folder, offers them as attachments and deletes them when
// the e-mail window has closed.
void Tfrmturno::btemmailfechamentoClick()
{
    if (!figuras_)
        return;
    GravaLogDiario(QStringLiteral("ENVIO DE RESUMO DO TURNO POR EMAIL"));
    const QString turno = ProgramFolder::file(ArquivoResumoTurno(figuras_->turno));
    const QString mes = ProgramFolder::file(QStringLiteral("resumo.htm"));
    ResumoHTML(turno);
    gravarResumoMes(mes);
    const SistemaSettings sistema(dm().dbdados);
    {
        // The inner block destroys the e-mail window before the attachments are removed, so the
        // files exist for as long as the window does.
        Tfrmemailnfce email(this);
        email.arquivos_anexo = {turno, mes};
        email.assunto = kAssunto + sistema.get(SistemaField::cnpj) + u' ' + sistema.get(SistemaField::razao);
        email.cliente.clear();
        email.tipo_de_email = 3;
        email.edtemail->clear();
        email.painel->setText(kAssunto);
        ModalDialogs::exec(email, {email.windowTitle(), email.assunto});
    }
    QFile::remove(turno);
    QFile::remove(mes);
}

// Opens the sale behind the current entry. Double-click passes true and is told when the entry has
// no sale; Enter passes false and is ignored without a sound.
void Tfrmturno::abrirVendaDaLinha(bool avisar)
{
    if (!figuras_)
        return;
    const int r = dbgridlcto->currentRow();
    // The range test covers a grid without a current row, where `r` is -1, and keeps the index
    // inside the entries; a null sale number ends in the same empty text.
    const QString venda = r >= 0 && r < figuras_->lancamentos.size() && !figuras_->lancamentos[r].cupom_numero.isNull()
                              ? figuras_->lancamentos[r].cupom_numero.toString()
                              : QString();
    if (venda.trimmed().isEmpty()) {
        if (avisar) {
            currentSound().beep();
            MostraAlerta(QStringLiteral("Movimento não procedente de venda !"), 0);
        }
        return;
    }
    AbrirVendaGravada(venda);
}

// Returns true when the key was used up, which makes eventFilter stop it. Enter counts only in the
// two grids tied to sales; in the others it goes on to normal handling.
bool Tfrmturno::tecla(QTableWidget* g, int key)
{
    switch (key) {
    case Qt::Key_Escape: reject(); return true;
    case Qt::Key_F5: btresumoClick(); return true;
    case Qt::Key_F6: btfecharClick(); return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
        if (g == dbgridlcto || g == DBGridresumoformaoperacao) {
            abrirVendaDaLinha(false);
            return true;
        }
        return false;
    default: return false;
    }
}

// Only key presses that reach a grid are looked at; a key that tecla declines, and every other
// event, goes to QDialog unchanged.
bool Tfrmturno::eventFilter(QObject* watched, QEvent* event)
{
    if (event->type() == QEvent::KeyPress)
        if (auto* g = qobject_cast<QTableWidget*>(watched))
            if (tecla(g, static_cast<QKeyEvent*>(event)->key()))
                return true;
    return QDialog::eventFilter(watched, event);
}
