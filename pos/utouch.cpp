/*
 * Runs the sales screen for touch terminals: it builds the widgets in code, shows products as
 * pages of buttons, takes quantities, prices and discounts through one text field, and finishes or
 * clears the sale. Product buttons, barcodes, typed codes and the checkout scale meet in
 * VenderProdutoTouch, which reads the item panel's labels, fills terminal().Venda_Produto and adds
 * the line. Those labels are thus the working state of the next item and go back to zero after it.
 * Pending weighings insert their row directly instead. FormActivate has to size the product lists
 * before a page is loaded or its buttons are built.
 */
#include "pos/utouch.h"

#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/EtiquetaBalanca.h"
#include "core/Field.h"
#include "core/FileRoutines.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProductLookups.h"
#include "core/ProductTaxDefaults.h"
#include "core/ProdutoVenda.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/EventBoundary.h"
#include "core/ui/kit/Widgets.h"
#include "core/ui/Alerts.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/BalancaCheckout.h"
#include "pos/Componente.h"
#include "pos/ClienteVenda.h"
#include "pos/ColunasVenda.h"
#include "pos/FinalizacaoVenda.h"
#include "pos/ItemVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/ReinicioVenda.h"
#include "pos/SaleScreenView.h"
#include "pos/SaleTables.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "pos/TotaisVenda.h"
#include "pos/uitens.h"

#include <QFile>
#include <QFrame>
#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <filesystem>
#include <type_traits>

namespace {

const QString kNaoAutorizado7 = QStringLiteral("Usuário não autorizado para esta operação (7) !");

// Mode 0 gives a plain notice whose result is dropped; perguntar passes 1 and returns the result
// as the answer.
void avisar(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

bool perguntar(const QString& texto)
{
    currentSound().beep();
    return MostraAlerta(texto, 1);
}

// Callers write the entry after the action it records, so a log that fails cannot hold the action
// back.
void registrar(const QString& texto)
{
    try {
        GravaLogDiario(texto);
    } catch (const std::exception&) {
        // The log never stops the sales screen.
    }
}

// Sized in pixels, not points, so that the text keeps its proportion to the fixed pixel geometries
// whatever the screen's resolution.
QFont fonteArial(int pixels, bool negrito = true)
{
    QFont f(QStringLiteral("Liberation Sans"));
    f.setPixelSize(pixels);
    f.setBold(negrito);
    return f;
}

// Places a widget of the touch screen at `geometria` in the touch face of
// `pixels`; a label's text right-aligned unless told otherwise.
template <class W>
W* noToque(W* w, QRect geometria, int pixels = 14, Qt::Alignment alinhamento = Qt::AlignRight | Qt::AlignVCenter)
{
    w->setGeometry(geometria);
    w->setFont(fonteArial(pixels));
    // Decided at compile time because a QToolButton has no setAlignment: an ordinary if would not
    // compile for the buttons placed through the same template.
    if constexpr (std::is_base_of_v<QLabel, W>)
        w->setAlignment(alinhamento);
    return w;
}

// Reads a panel label back as a number. Calculations therefore use the value as it was formatted
// and shown, rounding included.
double valor(const QLabel* l) { return TextoParaValor(l->text()); }

// The movement types' names on the plate, 0..9.
const char* const kTiposMovimento[] = {"LOCAL",
                                       "INTERNET",
                                       "TELE ATENDIMENTO",
                                       "ENTREGA A ADOMICÍLIO",
                                       "FORA DO ESTABELECIMENTO",
                                       "ORÇAMENTO DE VENDA",
                                       "PRÉ-VENDA",
                                       "COMANDA DE CONSUMO",
                                       "TRANSFERÊNCIA",
                                       "OUTRAS"};

// Lines already paid by an approved card or PIX transaction.
bool temPagamentoAprovado()
{
    // A null and an empty NSU both mean no transaction; FormActivate deletes leftover payments by
    // the same rule, so the two conditions must stay opposite.
    return dm().dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce1 where NSU is not null and NSU<>''"))
               .toInt()
           > 0;
}

} // namespace

// Everything that Posicionar touches has to exist before the first layout, so the components are
// created ahead of any positioning. The timers are only configured here: Timerbalanca is handed to
// ConfigurarBalancaCheckout for each weighing, and Timerprevenda starts in FormActivate when a
// weighing folder is set.
Tfrmtouch::Tfrmtouch(QWidget* parent) : QDialog(parent), balanca(CreateScale())
{
    setObjectName(QStringLiteral("frmtouch"));
    setWindowTitle(QStringLiteral("Sistema de vendas"));
    // The whole room the desktop leaves it, frame included: the components
    // follow the size it gets (Posicionar).
    resize(1366, 768);
    setWindowState(Qt::WindowMaximized);
    criarComponentes();
    Timerbalanca = componente<QTimer>(this, "Timerbalanca");
    Timerbalanca->setInterval(1000);
    connect(Timerbalanca, &QTimer::timeout, this, Protegido([this] { TimerbalancaTimer(); }));
    Timerprevenda = componente<QTimer>(this, "Timerprevenda");
    Timerprevenda->setInterval(1000);
    connect(Timerprevenda, &QTimer::timeout, this, Protegido([this] { TimerprevendaTimer(); }));
    balanca->settings.Intervalo = 800;
    // The weight arrives through this callback rather than as a result of LePeso; the second
    // argument is not used.
    balanca->OnLePeso = [this](double peso, const QByteArray&) { balancaLePeso(peso); };
    // Lets filtrarEvento see each key before the field does, so that function keys and operators
    // act on the sale instead of being typed.
    edtref->installEventFilter(this);
    // Set before the first show: changing the flags of a shown window hides it.
    if (HasDm() && PathSettings(dm().dblocal).get(PathField::Formato_de_tela) == 1)
        setWindowFlag(Qt::FramelessWindowHint, true);
    // Gives the components a valid layout for the requested size; resizeEvent repeats it with the
    // size the window really gets.
    Posicionar(size());
}

Tfrmtouch::~Tfrmtouch() = default;

// Panels come before their children, and the table of click handlers comes last because it copies
// the button pointers: a button created after it would be connected through an unset pointer.
void Tfrmtouch::criarComponentes()
{
    // Created first so that it lies at the bottom: Qt stacks later siblings above earlier ones.
    fundo = componente<QLabel>(this, "fundo");
    fundo->setScaledContents(true);

    pnprodutos = componente<QFrame>(this, "pnprodutos");

    criarTeclado();

    // The panels' and buttons' colours are the touch screen's part of pos.qss.
    pnformas = ui::panel(this, "pnformas", ui::Role::None);
    pnformas->resize(kTamanhoPnformas);
    // The five buttons stand 59 pixels apart (4, 63, 122, 181, 240), each 57 high with a gap of 2.
    btforma1 = noToque(ui::toolButton(pnformas, "btforma1", QStringLiteral("Finalizar"),
                                      QStringLiteral("CTRL+D - Encerrar a venda para orçamento")),
                       {5, 4, 117, 57});
    btforma2 = noToque(ui::toolButton(pnformas, "btforma2", QStringLiteral("Finalizar\nNFC-e"),
                                      QStringLiteral("CTRL+C - Encerrar a venda emitindo NFCe")),
                       {5, 63, 117, 57});
    btcomandas =
        noToque(ui::toolButton(pnformas, "btcomandas", QStringLiteral("Comandas"), QString()), {5, 122, 117, 57});
    btturno = noToque(ui::toolButton(pnformas, "btturno", QStringLiteral("Turno"), QString()), {5, 181, 117, 57});
    bttipomov =
        noToque(ui::toolButton(pnformas, "bttipomov", QStringLiteral("Tipo Mov."), QString()), {5, 240, 117, 57});
    // Both stay hidden until MostrarTipoMovimentoTouch decides by the movement type which of them
    // to show.
    btforma1->hide();
    btforma2->hide();

    pnedicao = ui::panel(this, "pnedicao", ui::Role::None);
    pnedicao->resize(kTamanhoPnedicao);
    pnitemvenda = ui::panel(pnedicao, "pnitemvenda", ui::Role::None);
    pnitemvenda->setGeometry(3, 3, 309, 172);
    btgrupo_nome = noToque(ui::toolButton(pnitemvenda, "btgrupo_nome", QString(), QString()), {6, 4, 297, 42});
    // The order of these rows is what the indexes into valores rely on further down, and the name
    // decides whether the zero is written as a quantity or as money.
    const std::pair<const char*, const char*> itens[] = {{"lb_qtde", "Qtde."},
                                                         {"lb_vlbruto_unit", "Unitário R$"},
                                                         {"lb_total_Bruto", "Total R$"},
                                                         {"lb_desconto_percentual", "Desconto %"},
                                                         {"lb_desconto_valor", "Desconto R$"},
                                                         {"lb_vl_liquido_unit", "Unit. líquido R$"},
                                                         {"lb_vl_liquido_total", "Total líquido R$"}};
    QList<QLabel*> valores;
    int topo = 50;
    for (const auto& [nome, titulo] : itens) {
        QLabel* rotulo = noToque(ui::label(pnitemvenda, QString::fromUtf8(titulo), ""), {8, topo, 150, 17}, 12,
                                 Qt::AlignLeft | Qt::AlignVCenter);
        ui::setTone(*rotulo, ui::Tone::Muted);
        // The quantity in three decimals, money in two.
        const QString zero =
            QLatin1String(nome) == QLatin1String("lb_qtde") ? FormataQtde(0).trimmed() : FormataValor(0).trimmed();
        valores << noToque(ui::label(pnitemvenda, zero, nome), {160, topo, 143, 17}, 13);
        ui::setTone(*valores.back(), ui::Tone::Navy);
        // Seven rows from 50 in steps of 17 put the last at 152, ending at 169, just inside the
        // panel's 172 pixels. Another row would need a taller panel.
        topo += 17;
    }
    // The indexes repeat the order of itens. Moving a row there without changing these lines
    // would, for example, swap the discount's percentage with its value.
    lb_qtde = valores[0];
    lb_vlbruto_unit = valores[1];
    lb_total_Bruto = valores[2];
    lb_desconto_percentual = valores[3];
    lb_desconto_valor = valores[4];
    lb_vl_liquido_unit = valores[5];
    lb_vl_liquido_total = valores[6];
    noToque(ui::label(pnedicao, QStringLiteral("Total R$"), "lbtotal"), {6, 180, 213, 18}, 14,
            Qt::AlignLeft | Qt::AlignVCenter);
    lb_total_liquido = noToque(ui::label(pnedicao, FormataValor(0), "lb_total_liquido"), {6, 200, 213, 48}, 30);
    ui::setRole(*lb_total_liquido, ui::Role::Display);
    btigual = noToque(ui::toolButton(pnedicao, "btigual", QStringLiteral("="), QString()), {225, 206, 84, 92});
    btigual->setFont(fonteArial(40));
    edtref = componente<QLineEdit>(pnedicao, "edtref");
    edtref->setGeometry(6, 253, 213, 45);
    edtref->setFont(fonteArial(24));
    // textEdited is not emitted for setText, so writing the capitals back does not call this
    // again. The comparison spares text already in capitals, since setText would move the cursor
    // to the end.
    connect(edtref, &QLineEdit::textEdited, edtref, [this](const QString& t) {
        if (t != t.toUpper())
            edtref->setText(t.toUpper());
    });

    pnutil = ui::panel(this, "pnutil", ui::Role::None);
    pnutil->resize(kTamanhoPnutil);
    btutil = noToque(ui::toolButton(pnutil, "btutil", QStringLiteral("Utilitários"), QStringLiteral("F11")),
                     {5, 7, 112, 70});
    btlimpavenda = noToque(ui::toolButton(pnutil, "btlimpavenda", QStringLiteral("Limpar Venda"), QStringLiteral("F3")),
                           {5, 81, 112, 70});
    btveritens = noToque(ui::toolButton(pnutil, "btveritens", QStringLiteral("Ver produtos"), QStringLiteral("F5")),
                         {5, 155, 112, 70});
    btfim = noToque(ui::toolButton(pnutil, "btfim", QStringLiteral("Sair"), QStringLiteral("ESC")), {5, 229, 112, 70});
    for (QToolButton* b : {btutil, btlimpavenda, btveritens, btfim})
        b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    // Set again with a line break, since a tool button does not wrap its caption by itself.
    btlimpavenda->setText(QStringLiteral("Limpar\nVenda"));
    btveritens->setText(QStringLiteral("Ver\nprodutos"));

    pnnavega = ui::panel(this, "pnnavega", ui::Role::None);
    pnnavega->resize(kTamanhoPnnavega);
    lbitens = noToque(ui::label(pnnavega, QStringLiteral("000 Ítens"), "lbitens"), {8, 4, 216, 62}, 26,
                      Qt::AlignLeft | Qt::AlignVCenter);
    ui::setTone(*lbitens, ui::Tone::Navy);
    // Holds the address of each member pointer, so that the loop can both create the button and
    // store it in the form. Each is 73 wide and must end before the next begins: the first runs
    // from 232 to 305 and the second starts at 311.
    const struct {
        QToolButton** membro;
        const char* nome;
        const char* legenda;
        int esquerda;
        const char* dica;
    } navega[] = {{&btsangria, "btsangria", "Valores\nR$", 232, ""},
                  {&btobs, "btobs", "Obs.", 311, ""},
                  {&bttratras, "bttratras", "Volta\npágina", 389, ""},
                  {&btprafrente, "btprafrente", "Prox.\nPágina", 468, ""},
                  {&btcli, "btcli", "Cliente", 545, "F2"},
                  {&btdados, "btdados", "Comple-\nmentos", 622, "F6"},
                  {&btbalanca, "btbalanca", "Pesagem", 700, "F8"},
                  {&btgaveta, "btgaveta", "Gaveta", 776, ""}};
    for (const auto& n : navega) {
        *n.membro = noToque(ui::toolButton(pnnavega, n.nome, QString::fromUtf8(n.legenda), QString::fromUtf8(n.dica)),
                            {n.esquerda, 4, 73, 62});
        (*n.membro)->setFont(fonteArial(12));
    }

    pnbalanca = ui::panel(this, "pnbalanca", ui::Role::None);
    pnbalanca->resize(kTamanhoPnbalanca);
    lbpesagem =
        noToque(ui::label(pnbalanca, QStringLiteral("Pesando"), "lbpesagem"), {6, 4, 252, 18}, 14, Qt::AlignCenter);
    // The five latest readings stand side by side at 6, 57, 108, 159 and 210, each 47 wide.
    // balancaLePeso fills them from left to right and accepts the weight when all of them agree.
    for (int i = 0; i < 5; ++i) {
        const QByteArray nome = "lbpeso" + QByteArray::number(i + 1);
        QLabel* l = noToque(ui::label(pnbalanca, FormataQtde(0).trimmed(), nome.constData()), {6 + 51 * i, 26, 47, 14},
                            10, Qt::AlignCenter);
        lbpesos << l;
    }
    lbpeso = noToque(ui::label(pnbalanca, FormataQtde(0).trimmed(), "lbpeso"), {6, 50, 165, 58}, 32);
    btcancelapesagem = noToque(ui::toolButton(pnbalanca, "btcancelapesagem", QStringLiteral("Cancelar"), QString()),
                               {181, 46, 76, 67});
    btcancelapesagem->setFont(fonteArial(12));
    // Its visibility is also state: btbalancaClick takes a panel that is not hidden as a weighing
    // in progress.
    pnbalanca->hide();

    placa_tipo_de_venda = componente<QFrame>(this, "placa_tipo_de_venda");
    lbtipo_de_venda =
        noToque(ui::label(placa_tipo_de_venda, QString(), "lbtipo_de_venda"), QRect(), 16, Qt::AlignCenter);
    ui::setTone(*lbtipo_de_venda, ui::Tone::Ok);

    dbgridvenda = componente<QTableView>(this, "dbgridvenda");
    // The list must not take the focus, or typed and scanned characters would stop reaching
    // edtref.
    dbgridvenda->setFocusPolicy(Qt::NoFocus);
    dbgridvenda->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    dbgridvenda->setFont(fonteArial(12, false));

    lbsemprodutos =
        noToque(ui::label(pnprodutos,
                          QString::fromUtf8("Nenhum produto na tela de toque.\n\nNo cadastro de produtos, informe a "
                                            "\"Ordem p/TouchScreen\" de cada produto com preço de venda (e o "
                                            "\"Grupo de produtos\", para separá-los em páginas por grupo) e ele "
                                            "aparecerá aqui."),
                          "lbsemprodutos"),
                QRect(), 22, Qt::AlignCenter);
    lbsemprodutos->setWordWrap(true);
    ui::setTone(*lbsemprodutos, ui::Tone::Light);
    lbsemprodutos->hide();

    // Button i sells entry i of lista_de_pre_venda; TimerprevendaTimer shows as many as there are
    // entries. The index is captured by value because the loop variable is gone by the time of the
    // click.
    for (int i = 0; i < 6; ++i) {
        const QByteArray nome = "btpesagem" + QByteArray::number(i + 1);
        QToolButton* b = noToque(ui::toolButton(this, nome.constData(), QString(), QString()), QRect());
        b->setFont(fonteArial(13));
        b->hide();
        connect(b, &QToolButton::clicked, this, Protegido([this, i] { venderitem_pesado(i); }));
        btpesagens << b;
    }

    const std::pair<QToolButton*, void (Tfrmtouch::*)()> handlers[] = {
        {btprafrente, &Tfrmtouch::btprafrenteClick},
        {bttratras, &Tfrmtouch::bttratrasClick},
        {btgrupo_nome, &Tfrmtouch::btgrupo_nomeClick},
        {btcli, &Tfrmtouch::btcliClick},
        {btveritens, &Tfrmtouch::btveritensClick},
        {btdados, &Tfrmtouch::btdadosClick},
        {btbalanca, &Tfrmtouch::btbalancaClick},
        {btutil, &Tfrmtouch::btutilClick},
        {btlimpavenda, &Tfrmtouch::btlimpavendaClick},
        {btfim, &Tfrmtouch::btfimClick},
        {btforma1, &Tfrmtouch::btforma1Click},
        {btforma2, &Tfrmtouch::btforma2Click},
        {btcomandas, &Tfrmtouch::btcomandasClick},
        {btturno, &Tfrmtouch::btturnoClick},
        {bttipomov, &Tfrmtouch::bttipomovClick},
        {btgaveta, &Tfrmtouch::btgavetaClick},
        {btobs, &Tfrmtouch::btobsClick},
        {btsangria, &Tfrmtouch::btsangriaClick},
        {btigual, &Tfrmtouch::btigualClick},
        {btcancelapesagem, &Tfrmtouch::btcancelapesagemClick}};
    // The init-capture copies the member function pointer into each lambda; before C++20 a
    // structured binding cannot be captured by its name.
    for (const auto& [b, handler] : handlers)
        connect(b, &QToolButton::clicked, this, Protegido([this, h = handler] { (this->*h)(); }));
}

// Builds the on-screen keypad as a grid of 5 rows by 4 columns. The keys never take the focus, and
// each passes its own text to teclaDoTeclado.
void Tfrmtouch::criarTeclado()
{
    teclado = ui::panel(this, "teclado", ui::Role::None);
    teclado->resize(kTamanhoTeclado);
    auto* grade = new QGridLayout(teclado);
    grade->setContentsMargins(6, 6, 6, 6);
    grade->setSpacing(5);
    // Number-pad layout: the operators of the item panel on the right.
    const char* const linhas[5][4] = {{"C", "/", "*", "-"},
                                      {"7", "8", "9", "="},
                                      {"4", "5", "6", "<"},
                                      {"1", "2", "3", "Enter"},
                                      {"0", "00", ",", nullptr}};
    for (int l = 0; l < 5; ++l)
        for (int c = 0; c < 4; ++c) {
            const char* tecla = linhas[l][c];
            // The empty cell lies under Enter, which spans two rows.
            if (!tecla)
                continue;
            auto* b = new QToolButton(teclado);
            b->setObjectName(QStringLiteral("tecla_") + QString::fromLatin1(tecla));
            b->setText(QString::fromLatin1(tecla) == QStringLiteral("<") ? QStringLiteral("←")
                                                                         : QString::fromLatin1(tecla));
            b->setFont(fonteArial(24));
            b->setFocusPolicy(Qt::NoFocus);
            b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
            // The handler gets the key's own text and not the caption, so the button showing an
            // arrow still sends "<".
            const QString t = QString::fromLatin1(tecla);
            connect(b, &QToolButton::clicked, this, Protegido([this, t] { teclaDoTeclado(t); }));
            if (t == QStringLiteral("Enter"))
                grade->addWidget(b, l, c, 2, 1);
            else
                grade->addWidget(b, l, c);
        }
}

// Keypad buttons produce no key events, so the event filter does not see them. Enter and the
// operators are therefore passed to edtrefKeyPress here, while digits, "00" and the comma are
// inserted at the cursor. The size test keeps "00" out of the operator branch.
void Tfrmtouch::teclaDoTeclado(const QString& tecla)
{
    if (tecla == QStringLiteral("C"))
        edtref->clear();
    else if (tecla == QStringLiteral("<"))
        edtref->backspace();
    else if (tecla == QStringLiteral("Enter"))
        edtrefKeyPress(QChar(13));
    else if (tecla.size() == 1 && QStringLiteral("*/-=").contains(tecla.at(0)))
        edtrefKeyPress(tecla.at(0));
    else
        edtref->insert(tecla);
    // The focus returns to the field so that a keyboard can go on where the keypad stopped.
    edtref->setFocus();
}

// --- Activation and layout -------------------------------------------------

void Tfrmtouch::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Runs at every show, not just the first; the entrou flag inside keeps the one-time setup from
    // repeating.
    FormActivate();
}

void Tfrmtouch::resizeEvent(QResizeEvent* event)
{
    QDialog::resizeEvent(event);
    Posicionar(size());
}

// Applies the rectangles computed for a window size. The product buttons are not moved here: their
// grid is worked out from the panel's size in FormActivate and they are placed by
// MontarBotaoProduto.
void Tfrmtouch::Posicionar(QSize janela)
{
    const LayoutTouch l = LayoutDaTelaTouch(janela);
    fundo->setGeometry(rect());
    teclado->setGeometry(l.teclado);
    pnformas->setGeometry(l.pnformas);
    pnedicao->setGeometry(l.pnedicao);
    pnbalanca->setGeometry(l.pnbalanca);
    pnutil->setGeometry(l.pnutil);
    pnprodutos->setGeometry(l.pnprodutos);
    pnnavega->setGeometry(l.pnnavega);
    placa_tipo_de_venda->setGeometry(l.placa_tipo_de_venda);
    // Inset by 2 pixels on each side, so a plate 200 wide holds a label of 196.
    lbtipo_de_venda->setGeometry(2, 2, l.placa_tipo_de_venda.width() - 4, l.placa_tipo_de_venda.height() - 4);
    for (int i = 0; i < btpesagens.size(); ++i)
        btpesagens[i]->setGeometry(l.btpesagem[i]);
    lbsemprodutos->setGeometry(pnprodutos->rect().adjusted(120, 40, -120, -40));
    // Has to follow the placing of btpesagens, whose geometry it reads.
    posicionarItens();
    pnbalanca->raise();
}

void Tfrmtouch::posicionarItens()
{
    // Below the pending weighings shown, else right under the plate.
    QRect r = LayoutDaTelaTouch(size()).dbgridvenda;
    // isHidden is used because isVisible is false for every child while the dialog itself is not
    // shown. Each shown button overwrites the top, so the last one counts and the buttons have to
    // run from top to bottom. QRect::bottom() is the last row inside: a button at 100 with height
    // 40 gives 139, the list starts at 146, and 6 rows stay free.
    for (const QToolButton* b : std::as_const(btpesagens))
        if (!b->isHidden())
            r.setTop(b->geometry().bottom() + 7);
    dbgridvenda->setGeometry(r);
    // setTop keeps the bottom edge, so each button shown takes height from the list; at 40 pixels
    // or less it is hidden rather than squeezed.
    dbgridvenda->setVisible(r.height() > 40);
}

// The lines before the entrou test run at each activation, including the one btutilClick asks for.
// The rest is done once: groups, button grid, sale list, leftover payments and login.
void Tfrmtouch::FormActivate()
{
    TerminalState& s = terminal();
    // Set at each activation because done() puts it back to 0.
    s.fonte_complementos = 20;
    setWindowTitle(QStringLiteral("Sistema de Vendas v.") + VersaoDoPrograma());
    if (entrou)
        return;

    // The grouping gives each linha once, in order; the count is not read. With no groups the list
    // stays empty, and the product queries then run without a group filter.
    const RowSet grupos = dm().dbdados.Select(
        QStringLiteral("select linha,count(linha) qtde from produtos where linha is not null group by linha "
                       "order by linha"));
    for (const Row& r : grupos.rows)
        lista_de_grupos << r.value(0).toString();
    grupo_atual = 0;
    // Set as soon as the groups are in, so that another activation during the remaining setup does
    // not append them a second time.
    entrou = true;

    const PathSettings path(dm().dblocal);
    const QString imagem = ProgramFolder::file(QStringLiteral("fundo.bmp"));
    if (QFile::exists(imagem))
        fundo->setPixmap(QPixmap(imagem));
    // The product panel must have its real size here, since the number of buttons is computed from
    // it just below.
    Posicionar(size());

    const GradeProdutosTouch grade = GradeDoPainelProdutos(pnprodutos->size());
    Produtos_Qtde_de_Botoes_por_linha = grade.porLinha;
    Produtos_Qtde_de_Botoes_por_coluna = grade.porColuna;
    Produtos_Qtde_de_Botoes_por_Pagina = grade.porPagina;
    // Both lists have one entry per button of a page and share an index: button n uses entry n-1.
    // The null pointers are replaced by MontarBotaoProduto when it first needs each button.
    lista_botoes_produtos = QList<QToolButton*>(grade.porPagina, nullptr);
    lista_de_produtos = QList<TProduto_TOUCH>(grade.porPagina);
    CarregarPaginaProdutos();
    MontarBotoesProdutos();

    DataSet& venda = tblvenda();
    if (!venda.Active())
        venda.Open();
    FormatarCamposVenda(venda);
    itens_ =
        new GradeColunas(&venda, {{"descricao", "Descrição"}, {"qtde", "Qtde"}, {"total_liquido", "Total R$"}}, this);
    // Two columns have fixed widths and the description takes the remainder: a viewport of 300
    // leaves it 300-58-70 = 172. The horizontal scroll bar is off, so the three must not exceed
    // the viewport.
    itens_->aoTerColunas = [](QTableView& grade) {
        GradeColunas::largura(grade, "Qtde", 58);
        GradeColunas::largura(grade, "Total R$", 70);
        GradeColunas::largura(grade, "Descrição", grade.viewport()->width() - 58 - 70);
    };
    itens_->mostraEm(*dbgridvenda);

    AtualizarTotais();
    PadroesDoTerminal();
    MostrarTipoMovimentoTouch();
    // Payments left by an unfinished sale go; lines an approved card or PIX
    // transaction paid stay, so that they are never charged twice.
    dm().dblocal.Exec(QStringLiteral("delete from vendanfce1 where NSU is null or NSU=''"));
    tblvenda1().Refresh();

    if (SistemaSettings(dm().dbdados).get(SistemaField::PEDIR_SENHA)) {
        AutorizarOperacao(1, true, s.login, false, QString());
        if (s.tela)
            s.tela->ShowText(QStringLiteral("usuario_logado_nome"),
                             QStringLiteral("Operador: ") + s.login.Usuario_principal_Nome);
        // Refusing the login returns before Timerprevenda is started, so no weighing files are
        // read for a screen about to close.
        if (!s.login.Usuario_secundario_logado) {
            avisar(QStringLiteral("Usuário não autorizado a efetuar a operação !"));
            // Requested before the reject, since done() would otherwise ask in touch mode whether
            // the program should end.
            requestProgramExit();
            // Closed once its modal loop runs: this runs while it is being shown.
            QMetaObject::invokeMethod(this, &QDialog::reject, Qt::QueuedConnection);
            return;
        }
    }
    // Without a folder there is nothing to poll, and the weighing buttons stay hidden.
    if (!path.get(PathField::PESAGEM_Pasta_Carregar_TXT).isEmpty())
        Timerprevenda->start(1000);
    MostrarTipoMovimentoTouch();
}

// Reads total and count from the sale itself instead of adding up on the screen, so it can be
// called after any change. The count is padded to three digits: 7 shows as "007 Ítens".
void Tfrmtouch::AtualizarTotais()
{
    lb_total_liquido->setText(FormataValor(CalcularTotalVenda(0).total).trimmed());
    const int itens = dm().dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt();
    lbitens->setText(ZerosAEsquerda(itens, 3) + QString::fromUtf8(" Ítens"));
    // Keeps the latest lines in view, as new ones come in at the end.
    dbgridvenda->scrollToBottom();
}

// --- Product pages -----------------------------------------------------------

QString Tfrmtouch::produtoSelect() const
{
    // Callers read these columns by position: 0 codigo, 1 ref, 2 descricao, 3 un, 4 barra, 5
    // custo, 6 venda, 10 valor_minimo_de_venda. New columns belong at the end. The left join keeps
    // products that have no prod6 row, and the trailing space lets callers append their where
    // clause.
    return QStringLiteral("select produtos.codigo,produtos.ref,produtos.descricao,produtos.un,produtos.barra,"
                          "produtos.custo,produtos.venda,produtos.linha,produtos.touch_ordem,produtos.marca,"
                          "produtos.valor_minimo_de_venda,produtos.Tipo_Produto,produtos.ncm,produtos.cest,"
                          "prod6.cst_icms cst,prod6.cfop,prod6.anp,produtos.impressora from produtos left join "
                          "prod6 on prod6.codigo=produtos.codigo ");
}

// Reads the current group's products in touch order and copies one page into lista_de_produtos. It
// changes data and the group caption only; MontarBotoesProdutos has to follow to bring the buttons
// up to date.
void Tfrmtouch::CarregarPaginaProdutos()
{
    const QString grupo = lista_de_grupos.isEmpty() ? QString() : lista_de_grupos.value(grupo_atual);
    btgrupo_nome->setText(grupo);
    QString sql = produtoSelect() + QStringLiteral("where produtos.venda>0 and produtos.touch_ordem is not null");
    SqlParams valores;
    if (!grupo.isEmpty()) {
        sql += QStringLiteral(" and produtos.linha=?");
        valores.add(grupo);
    }
    const RowSet rs =
        dm().dbdados.Select(sql + QStringLiteral(" order by produtos.touch_ordem,produtos.codigo"), valores);
    // Pages count from zero: with 20 buttons, page 2 starts at row 40. The factor is widened first
    // so that the product is not computed as an int.
    const qsizetype inicio = static_cast<qsizetype>(Produtos_Pagina_Atual) * Produtos_Qtde_de_Botoes_por_Pagina;
    if (rs.rows.empty() || inicio >= static_cast<qsizetype>(rs.rows.size()))
        return; // the buttons keep what they showed
    // Cells beyond the last row stay inactive and their buttons hidden: 45 products at 20 a page
    // leave 15 idle cells on the third page.
    for (TProduto_TOUCH& p : lista_de_produtos)
        p.ativo = false;
    qsizetype linha = inicio;
    for (TProduto_TOUCH& p : lista_de_produtos) {
        if (linha >= static_cast<qsizetype>(rs.rows.size()))
            break;
        const Row& r = rs.rows[static_cast<std::size_t>(linha++)];
        p.ativo = true;
        p.codigo = r.value(0).toInt();
        p.ref = r.value(1).toString();
        p.descricao = r.value(2).toString();
        p.un = r.value(3).toString();
        p.barra = r.value(4).toString();
        p.custo = r.value(5).toDouble();
        p.venda = r.value(6).toDouble();
    }
}

// Turns the loaded cells into buttons and sets the state of the page buttons to match.
void Tfrmtouch::MontarBotoesProdutos()
{
    for (int n = 1; n <= Produtos_Qtde_de_Botoes_por_Pagina; ++n)
        MontarBotaoProduto(n);
    // An empty product area says how products come to it; the page buttons
    // are there only when there is another page to go to.
    lbsemprodutos->setVisible(std::none_of(lista_de_produtos.begin(), lista_de_produtos.end(),
                                           [](const TProduto_TOUCH& c) { return c.ativo; }));
    // With 45 products and 20 buttons, pages 0 and 1 can go forward (20 and 40 are below 45),
    // while page 2 cannot (60 is not).
    btprafrente->setEnabled((Produtos_Pagina_Atual + 1) * Produtos_Qtde_de_Botoes_por_Pagina < ProdutosDoGrupo());
    bttratras->setEnabled(Produtos_Pagina_Atual > 0);
}

// Takes n from 1, while lists and tags count from 0. A button is created once and reused for every
// page: its click carries the cell's index, not a product, so btprodClick finds whatever the cell
// holds at that moment.
void Tfrmtouch::MontarBotaoProduto(int n)
{
    // A reference to the list's pointer, so that the new button is stored in the list.
    QToolButton*& b = lista_botoes_produtos[n - 1];
    const BotaoProdutoTouch lugar = BotaoProduto(n, Produtos_Qtde_de_Botoes_por_linha);
    if (!b) {
        b = new QToolButton(pnprodutos);
        b->setFocusPolicy(Qt::NoFocus);
        b->setFont(fonteArial(13));
        b->setProperty("produto", true); // lime: pos.qss
        const int tag = n - 1;
        connect(b, &QToolButton::clicked, this, Protegido([this, tag] { btprodClick(tag); }));
    }
    b->setObjectName(lugar.nome);
    b->setGeometry(lugar.geometria);
    b->setProperty("Tag", n - 1);
    b->setText(QString());
    b->setToolTip(QString());
    // Text, tooltip and visibility are reset before the test below, so an inactive cell keeps
    // nothing of the previous page.
    b->hide();
    TProduto_TOUCH& p = lista_de_produtos[n - 1];
    if (!p.ativo)
        return;
    // The wrapped text replaces the cell's description and serves both the caption and the
    // tooltip.
    p.descricao = QuebraDescricaoTouch(p.descricao);
    b->setText(LegendaBotaoProduto(p.descricao, p.venda));
    b->setToolTip(p.descricao);
    b->show();
}

// Counts in the database because the loader keeps just one page in memory.
int Tfrmtouch::ProdutosDoGrupo() const
{
    const QString grupo = lista_de_grupos.isEmpty() ? QString() : lista_de_grupos.value(grupo_atual);
    // The coalesce makes a null apagado count as not erased.
    QString sql = QStringLiteral("select count(*) from produtos where coalesce(apagado,false)<>true and venda>0 "
                                 "and touch_ordem is not null");
    SqlParams valores;
    if (!grupo.isEmpty()) {
        sql += QStringLiteral(" and linha=?");
        valores.add(grupo);
    }
    return dm().dbdados.SelectValue(sql, valores).toInt();
}

void Tfrmtouch::btprafrenteClick()
{
    // Checked against the database again, since the button's enabled state dates from the last
    // time the page was built.
    if ((Produtos_Pagina_Atual + 1) * Produtos_Qtde_de_Botoes_por_Pagina < ProdutosDoGrupo())
        ++Produtos_Pagina_Atual;
    CarregarPaginaProdutos();
    MontarBotoesProdutos();
}

void Tfrmtouch::bttratrasClick()
{
    // Stops at page 0; a negative page would give CarregarPaginaProdutos a negative first row.
    if (Produtos_Pagina_Atual > 0)
        --Produtos_Pagina_Atual;
    CarregarPaginaProdutos();
    MontarBotoesProdutos();
}

void Tfrmtouch::btgrupo_nomeClick()
{
    QString linha;
    // If linha is still empty after the search, the current group stays and its page is simply
    // loaded again.
    BuscarLinha(linha);
    for (int i = 0; i < lista_de_grupos.size(); ++i)
        if (!linha.isEmpty() && lista_de_grupos[i] == linha)
            grupo_atual = i; // the last match wins
    CarregarPaginaProdutos();
    MontarBotoesProdutos();
}

// --- Selling -----------------------------------------------------------------

bool Tfrmtouch::ProdutoDeBalanca(int codigo)
{
    // A null, be it from an unknown code or an unset column, counts as not sold by weight.
    const QVariant balanca =
        dm().dbdados.SelectValue(QStringLiteral("select balanca from produtos where codigo=?"), {codigo});
    return !balanca.isNull() && balanca.toBool();
}

// Handles a tap on a product cell. Digits typed beforehand become the quantity, so typing 3 and
// tapping sells 3 units, but only while the panel shows 0 or 1: a quantity of 5 already entered
// with "*" is kept.
void Tfrmtouch::btprodClick(int tag)
{
    if (TextoParaValor(lb_qtde->text()) == 0 || TextoParaValor(lb_qtde->text()) == 1) {
        const QString t = edtref->text();
        // Only plain digits qualify; "1,5" is not taken here because of its comma and has to be
        // entered with "*".
        const bool figuras = !t.isEmpty() && std::all_of(t.begin(), t.end(), [](QChar c) { return c.isDigit(); });
        if (figuras)
            lb_qtde->setText(FormataTextoQtde(t).trimmed());
    }
    if (tag < 0 || tag >= lista_de_produtos.size() || !lista_de_produtos[tag].ativo)
        return;
    const int codigo = lista_de_produtos[tag].codigo;
    // Both conditions are needed: with no checkout scale configured, a product sold by weight goes
    // straight to the sale with the quantity on the panel.
    if (ProdutoDeBalanca(codigo) && PathSettings(dm().dblocal).get(PathField::NFCE_Balanca_Checkout_modelo) >= 1) {
        // Left for balancaLePeso, which sells this code once the weight is steady. If a weighing
        // is already running, btbalancaClick returns at once and the product tapped last takes the
        // earlier one's place.
        Produto_pesado = {true, codigo};
        btbalancaClick();
        return;
    }
    VenderProdutoTouch(QString::number(codigo));
}

// Turns the panel's labels and a product code into a sale line. Zero in a label means not entered,
// which is how it tells a typed price, discount or total from the defaults.
void Tfrmtouch::VenderProdutoTouch(const QString& codigo)
{
    // The destructor runs on every way out, early returns and exceptions included, so the totals
    // are refreshed and the panel emptied even when nothing was sold.
    struct Atualiza {
        Tfrmtouch* f;
        ~Atualiza()
        {
            f->AtualizarTotais();
            f->LimparItemTouch();
        }
    } atualiza{this};
    RowSet produto =
        dm().dbdados.Select(produtoSelect() + QStringLiteral("where produtos.codigo=?"), {CodigoDoTexto(codigo)});
    if (produto.rows.empty())
        return;
    // Evaluated at each call, so after the product is replaced below it gives the new one's price.
    auto venda = [&produto] { return produto.rows.front().value(6).toDouble(); };

    // Code 0 switches the offer off. Otherwise it is made when quantity times price reaches the
    // free product's price: 0,500 at 60,00 is 30,00, enough for a free product at 28,00.
    const int livre = PathSettings(dm().dblocal).get(PathField::Balanca_auto_codProdLivre);
    if (livre != 0) {
        const QVariant precoLivre =
            dm().dbdados.SelectValue(QStringLiteral("select venda from produtos where codigo=?"), {livre});
        if (!precoLivre.isNull() && valor(lb_qtde) * venda() >= precoLivre.toDouble()
            && perguntar(QStringLiteral("O valor é igual ou maior que o produto livre, deseja substituir?"))) {
            RowSet fixo = dm().dbdados.Select(produtoSelect() + QStringLiteral("where produtos.codigo=?"), {livre});
            if (!fixo.rows.empty())
                produto = std::move(fixo);
            // The replacement is one unit at its own price. A unit price, discount or total left
            // from the first product would be applied to it further down.
            for (QLabel* l : {lb_vlbruto_unit, lb_desconto_percentual, lb_total_Bruto})
                l->setText(FormataValor(0).trimmed());
            lb_qtde->setText(FormataQtde(1).trimmed());
        }
    }

    // Shared by the whole terminal and kept between items, so flags and discounts have to be reset
    // before this item's values go in.
    TItem_Venda_NFCe& p = terminal().Venda_Produto;
    p.Valor_Unit_definido = false;
    p.desconto_percentual = 0;
    p.deconto_valor = 0;
    double unitario = venda();
    // A unit price typed with "=" replaces the registered one, and the flag records that it was
    // set by hand.
    if (valor(lb_vlbruto_unit) > 0) {
        unitario = valor(lb_vlbruto_unit);
        p.Valor_Unit_definido = true;
    }
    p.valor_unitario = unitario;
    double liquido = unitario;
    const double desconto = valor(lb_desconto_percentual);
    // A 10 % discount on 20,00 gives deconto_valor 2,00 and a net unit price of 18,00.
    if (desconto > 0) {
        p.desconto_percentual = desconto;
        p.deconto_valor = desconto / 100 * unitario;
        liquido = unitario - p.deconto_valor;
    }
    p.valor_liq_unitario = liquido;
    // A total typed with "/" is turned into a quantity: 10,00 at 4,00 a unit gives 2,5. The
    // division is by the unit price before discount, and the test above it avoids dividing by
    // zero.
    if (valor(lb_total_Bruto) > 0 && unitario > 0)
        lb_qtde->setText(FormataValor4(valor(lb_total_Bruto) / unitario).trimmed());
    p.qtde = valor(lb_qtde);

    // The limit is compared with the price after discount: a minimum of 15,00 refuses a net price
    // of 14,40. Zero or null means no limit, while a negative value refuses the item.
    const double minimo = produto.rows.front().value(10).toDouble();
    if (minimo != 0 && !(minimo > 0 && minimo <= liquido)) {
        avisar(QStringLiteral("O valor definido para venda é abaixo do mínimo permitido !!"));
        LimparItem();
        return;
    }
    // The code is taken from the row and not from the parameter, since the row may now be the free
    // product. The line is added only if the item could be loaded.
    if (CarregarProdutoItem(produto.rows.front().value(0).toString(), 0))
        IncluirItemVenda();
    LimparItem();
}

// Puts the panel back to zeros, which VenderProdutoTouch reads as not entered; a value left here
// would be applied to the next item.
void Tfrmtouch::LimparItemTouch()
{
    lb_qtde->setText(FormataQtde(0).trimmed());
    for (QLabel* l : {lb_vlbruto_unit, lb_total_Bruto, lb_desconto_percentual, lb_desconto_valor, lb_vl_liquido_unit,
                      lb_vl_liquido_total})
        l->setText(FormataValor(0).trimmed());
    edtref->clear();
}

// --- Keys --------------------------------------------------------------------

bool Tfrmtouch::eventFilter(QObject* watched, QEvent* event)
{
    // A key whose handler fails is shown and goes no further.
    bool tratado = true;
    ExecutaProtegido([&] { tratado = filtrarEvento(watched, event); });
    return tratado;
}

bool Tfrmtouch::filtrarEvento(QObject* watched, QEvent* event)
{
    // Function keys are tried first, as they carry no usable character. Returning true keeps the
    // key from the field; whatever is not consumed goes on to it and is typed.
    if (watched == edtref && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (edtrefKeyDown(k->key()))
            return true;
        QChar c;
        // Both Enter keys become 13, and Ctrl+D and Ctrl+C become 4 and 3 whatever text the event
        // carries, so edtrefKeyPress has one code for each. Ctrl+C therefore finishes the sale and
        // does not copy.
        if (k->key() == Qt::Key_Return || k->key() == Qt::Key_Enter)
            c = QChar(13);
        else if ((k->modifiers() & Qt::ControlModifier) && k->key() == Qt::Key_D)
            c = QChar(4);
        else if ((k->modifiers() & Qt::ControlModifier) && k->key() == Qt::Key_C)
            c = QChar(3);
        else if (!k->text().isEmpty())
            c = k->text().at(0);
        // A null answer means that the character was used up.
        if (!c.isNull() && edtrefKeyPress(c).isNull())
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

// Goes through the button and not its handler, so the key does nothing when the button is
// disabled. The key counts as handled either way.
bool Tfrmtouch::edtrefKeyDown(int key)
{
    QToolButton* b = nullptr;
    switch (key) {
    case Qt::Key_Escape: b = btfim; break;
    case Qt::Key_F2: b = btcli; break;
    case Qt::Key_F5: b = btveritens; break;
    case Qt::Key_F6: b = btdados; break;
    case Qt::Key_F8: b = btbalanca; break;
    case Qt::Key_F11: b = btutil; break;
    case Qt::Key_F12: b = btlimpavenda; break;
    default: return false;
    }
    b->click();
    return true;
}

// Returns a null character when the key was used as a command, or the key itself when it should be
// typed. The keypad and the event filter both come through here, so the two inputs act alike.
QChar Tfrmtouch::edtrefKeyPress(QChar key)
{
    switch (key.unicode()) {
    case 4: btforma1->click(); return {};
    case 3: btforma2->click(); return {};
    case 13: enterNoCampo(); return {};
    case '-':
    case '/':
    case '=':
    case '*': operadorDoPainel(key); return {};
    default: return key;
    }
}

void Tfrmtouch::btigualClick() { operadorDoPainel(QLatin1Char('=')); }

// Takes the field's text as the operand: "*" sets the quantity, "=" the unit price, "-" the
// discount percentage and "/" the total. Each case then updates the labels that depend on it.
void Tfrmtouch::operadorDoPainel(QChar operador)
{
    const QString t = edtref->text();
    // Text that is not numeric stays in the field and no label changes.
    if (!SoNumerico(t))
        return;
    // The unit price and the discount are the prices' right.
    if ((operador == QLatin1Char('=') || operador == QLatin1Char('-')) && !saleScreens().CheckAccess(7)) {
        avisar(kNaoAutorizado7);
        edtref->clear();
        return;
    }
    auto dinheiro = [](double v) { return FormataValor(v).trimmed(); };
    // The three lines must keep this order, as each reads the label written before it. With a unit
    // price of 20,00, 10 % and quantity 3 they give 2,00, then 18,00, then 54,00.
    auto descontos = [&] {
        const double u = valor(lb_vlbruto_unit);
        lb_desconto_valor->setText(dinheiro(u * valor(lb_desconto_percentual) / 100));
        lb_vl_liquido_unit->setText(FormataPreco(u - valor(lb_desconto_valor)));
        lb_vl_liquido_total->setText(dinheiro(valor(lb_qtde) * valor(lb_vl_liquido_unit)));
    };
    switch (operador.unicode()) {
    case '*':
        lb_qtde->setText(FormataTextoQtde(t).trimmed());
        lb_total_Bruto->setText(dinheiro(valor(lb_qtde) * valor(lb_vlbruto_unit)));
        lb_vl_liquido_total->setText(dinheiro(valor(lb_qtde) * valor(lb_vl_liquido_unit)));
        break;
    case '=':
        lb_vlbruto_unit->setText(FormataPreco(TextoParaValor(t)));
        lb_total_Bruto->setText(dinheiro(valor(lb_qtde) * valor(lb_vlbruto_unit)));
        // Runs after the new unit price is on its label, since the discount's value and the net
        // prices derive from it.
        descontos();
        break;
    case '-':
        lb_desconto_percentual->setText(FormataTextoValor(t).trimmed());
        descontos();
        break;
    case '/':
        // The quantity is not worked out here; VenderProdutoTouch divides this total by the unit
        // price when the item is sold.
        lb_total_Bruto->setText(dinheiro(TextoParaValor(t)));
        lb_vl_liquido_total->setText(lb_total_Bruto->text());
        break;
    default: break;
    }
    edtref->clear();
}

// Finds the product for what was typed or scanned and sells it with the panel's values. A valid
// 13-digit barcode passes the prefix rules and the scale-label test first; any other text goes
// straight to the product search.
void Tfrmtouch::enterNoCampo()
{
    QString t = edtref->text().trimmed();
    if (t.isEmpty())
        return;
    // The check digit must be right as well as the length; otherwise 13 characters are searched
    // like any other code.
    const bool gtin13 = t.size() == 13 && CodigoBarrasValido(t);
    bool achou = false;
    if (gtin13) {
        if (t.startsWith(QStringLiteral("54"))) {
            edtref->clear(); // a client badge
            return;
        }
        if (t.startsWith(QStringLiteral("51")) || t.startsWith(QStringLiteral("52"))) {
            avisar(QStringLiteral("Código de barras inválido para o sistema : Range 50... a 56... !"));
            edtref->clear();
            return;
        }
        const QString mascara = SistemaSettings(dm().dbdados).get(SistemaField::balanca_mascara_leitura);
        // A scale label holds the product's code together with a total or a weight. The code
        // replaces t for the search, and without a total the weight becomes the quantity on the
        // panel.
        if (EhEtiquetaBalanca(mascara, t)) {
            const EtiquetaBalanca etiqueta = LerEtiquetaBalanca(mascara, t);
            t = etiqueta.codigo;
            TerminalState& s = terminal();
            if (etiqueta.total > 0)
                s.Venda_Produto.total_liquido = etiqueta.total;
            else
                lb_qtde->setText(FormataQtde(etiqueta.peso).trimmed());
            if (s.tela)
                s.tela->ShowText(QStringLiteral("edtqtde"), FormataQtde(etiqueta.peso));
            // The code is tried as a scale code first, and as a barcode only if that finds
            // nothing.
            achou = LocalizaProdutoVendaPelaBalanca(t) || LocalizaProdutoVendaPelaBarra(t);
        } else {
            achou = LocalizaProdutoVenda(t);
        }
    } else {
        achou = LocalizaProdutoVenda(t);
    }
    if (!achou) {
        avisar(gtin13 ? QStringLiteral("Produto não cadastrado !") : QStringLiteral("Produto não encontrado !"));
        LimparItemTouch();
        return;
    }
    // The search leaves the product it found as the current record of this data set.
    DataSet& prod = tblprodvenda();
    const int codigo = prod.FieldByName(QStringLiteral("codigo")).AsInteger();
    if (prod.FieldByName(QStringLiteral("venda")).AsFloat() > 0) {
        VenderProdutoTouch(QString::number(codigo));
        LimparItemTouch();
        return;
    }
    if (perguntar(QStringLiteral("Produto sem preço ! Editar cadastro ?!"))) {
        productServices().EditProduct(codigo);
        // Read from the database again, because prod still holds the record from before the edit.
        // If there is still no price, nothing is sold.
        const double preco =
            dm().dbdados.SelectValue(QStringLiteral("select venda from produtos where codigo=?"), {codigo}).toDouble();
        if (preco > 0)
            VenderProdutoTouch(QString::number(codigo));
    }
    LimparItemTouch();
}

// --- The sale ----------------------------------------------------------------

void Tfrmtouch::NovaVendaTouch()
{
    TerminalState& s = terminal();
    LimparVendaAtual(); // the work tables, observations, client and terminal defaults
    s.Terminal_Consultar_item = false;
    if (s.tela)
        s.tela->ShowText(QStringLiteral("status"), QStringLiteral("Produto"), TextColor::Navy);
    AtualizarTotais();
    for (QWidget* w :
         std::initializer_list<QWidget*>{pnnavega, pnformas, pnutil, pnedicao, pnprodutos, pnitemvenda, teclado})
        w->show();
    edtref->clear();
    MostrarTipoMovimentoTouch();
}

void Tfrmtouch::MostrarTipoMovimentoTouch()
{
    // A type outside the table leaves the plate's previous text. The NFC-e button is offered for
    // types 0 to 4 only: 4 shows it, 5 hides it.
    const int tipo = terminal().Terminal_Tipo_de_Movimento;
    if (tipo >= 0 && tipo < static_cast<int>(std::size(kTiposMovimento)))
        lbtipo_de_venda->setText(QString::fromUtf8(kTiposMovimento[tipo]));
    btforma1->show();
    btforma2->setVisible(tipo < 5);
}

void Tfrmtouch::EscolherTipoMovimentoTouch()
{
    saleScreens().ChooseMovementType();
    MostrarTipoMovimentoTouch();
}

void Tfrmtouch::btforma1Click()
{
    TerminalState& s = terminal();
    if (s.tela)
        s.tela->ShowText(QStringLiteral("edttotal"), FormataValor(CalcularTotalVenda(0).total));
    const bool finalizou = FinalizarVenda(true);
    // A sale left unfinished with lines already paid by card or PIX stays
    // for another attempt or for "Limpar Venda", which reverses them.
    if (!finalizou && temPagamentoAprovado()) {
        AtualizarTotais();
        return;
    }
    // Reached after a finished sale, and also after an unfinished one that has no approved
    // payment.
    NovaVendaTouch();
}

void Tfrmtouch::btforma2Click()
{
    // Blocks typing and scanning into the field while the sale is being closed; the guard below
    // enables it again on every way out, exceptions included.
    edtref->setEnabled(false);
    struct Fim {
        QLineEdit* e;
        ~Fim()
        {
            e->setEnabled(true);
            e->setFocus();
        }
    } fim{edtref};
    // With the setting below 1 this button does the same as btforma1.
    if (PathSettings(dm().dblocal).get(PathField::NFCE_Fiscal_NaoFiscal) < 1) {
        btforma1->click();
        return;
    }
    // Checked before the sale is finished, so that a missing certificate stops here with the sale
    // still open.
    if (!CertificadoParaNFCe())
        return;
    TerminalState& s = terminal();
    if (s.tela)
        s.tela->ShowText(QStringLiteral("edttotal"), FormataValor(CalcularTotalVenda(0).total));
    if (!FinalizarVenda(false)) {
        AtualizarTotais();
        return;
    }
    // Works from the number of the sale just recorded. The screen moves on to a new sale only when
    // this returns true; otherwise the current one stays displayed.
    if (EmitirNFCeDaVendaGravada(s.numero_da_ultima_venda))
        NovaVendaTouch();
    AtualizarTotais();
}

void Tfrmtouch::btlimpavendaClick()
{
    if (!perguntar(QStringLiteral("A venda em andamento será cancelada (Reiniciar venda) ?!")))
        return;
    // Approved card and PIX lines are reversed first; one that cannot be
    // reversed keeps the sale.
    if (!ReiniciarVenda()) {
        AtualizarTotais();
        return;
    }
    NovaVendaTouch();
    registrar(QStringLiteral("REINICIO DE VENDA NA TELA DE TOUCH"));
}

void Tfrmtouch::btfimClick()
{
    if (PathSettings(dm().dblocal).get(PathField::NFCE_Modo_operacao) == 1) {
        if (perguntar(QStringLiteral("O sistema será encerrado ?!"))) {
            // Has to precede accept(), which ends in done(): there the same question would be
            // asked again if no exit had been requested.
            requestProgramExit();
            accept();
        }
        return;
    }
    reject();
}

// accept and reject both end here, so this is the one place where polling and the scale are
// stopped before the screen closes.
void Tfrmtouch::done(int resultado)
{
    Timerprevenda->stop();
    pararBalanca();
    terminal().fonte_complementos = 0;
    // In touch mode leaving the screen may end the program; refused, the
    // sales window shows the screen again at its next activation.
    if (PathSettings(dm().dblocal).get(PathField::NFCE_Modo_operacao) == 1 && !programExitRequested()
        && perguntar(QStringLiteral("O sistema será encerrado ?!")))
        requestProgramExit();
    QDialog::done(resultado);
}

// --- Other buttons -------------------------------------------------------------

void Tfrmtouch::btcliClick() { SelecionaClienteVenda(QString(), 1); }

void Tfrmtouch::btveritensClick()
{
    Tfrmitens form(this);
    ModalDialogs::exec(form, {form.windowTitle()});
    AtualizarTotais();
}

void Tfrmtouch::btdadosClick()
{
    DataSet& venda = tblvenda();
    // Needs a current line with a positive item number; an empty sale has none to complement.
    if (venda.IsEmpty() || venda.FieldByName(QStringLiteral("item_na_venda")).AsInteger() <= 0) {
        avisar(QStringLiteral("Não foi selecionado ítem da venda para complementar !"));
    } else {
        // Only products of type 0 or 1 can take add-ons.
        const int tipo = venda.FieldByName(QStringLiteral("Tipo_Produto")).AsInteger();
        if (tipo != 0 && tipo != 1)
            avisar(QStringLiteral("O produto não pode ser complementado !!"));
        else
            productServices().ShowAddOns(venda.FieldByName(QStringLiteral("codigo")).AsInteger());
    }
    AtualizarTotais();
}

void Tfrmtouch::btutilClick()
{
    saleScreens().ShowUtilities();
    // Repeats just the part of FormActivate above the entrou test; the page is then loaded again
    // because products may have changed in the utilities.
    FormActivate();
    CarregarPaginaProdutos();
    MontarBotoesProdutos();
}

void Tfrmtouch::btcomandasClick()
{
    // The number shown in the notice is the right tested here. The handlers below follow the same
    // habit with 520, 6 and 30, so change both together.
    if (saleScreens().CheckAccess(1500)) {
        tabServices().ShowTabUtilities();
        edtref->clear();
    } else {
        avisar(QStringLiteral("Usuário não autorizado a executar a operação ! (1500)"));
    }
    AtualizarTotais();
}

void Tfrmtouch::btturnoClick()
{
    if (saleScreens().CheckAccess(520))
        cashServices().ShowShiftSummary();
    else
        avisar(QStringLiteral("Usuário não autorizado a efetuar a operação (520) !"));
}

void Tfrmtouch::bttipomovClick()
{
    if (!saleScreens().CheckAccess(6)) {
        avisar(QStringLiteral("Usuário não autorizado a efetuar a operação (6) !"));
        return;
    }
    EscolherTipoMovimentoTouch();
    registrar(QStringLiteral("TROCA DE TIPO DE OPERACAO PARA A VENDA - TELA DE TOUCH"));
}

void Tfrmtouch::btgavetaClick()
{
    if (!saleScreens().CheckAccess(30)) {
        avisar(QStringLiteral("Usuário não autorizado a efetuar a operação (30) !"));
        return;
    }
    // Tested before the call because the service may not be set; the log entry is written in
    // either case.
    if (servicosImpressao().AbrirGavetaDinheiro)
        servicosImpressao().AbrirGavetaDinheiro();
    registrar(QStringLiteral("ABERTURA MANUAL DA GAVETA"));
}

void Tfrmtouch::btobsClick() { tabServices().ShowObservations(); }

void Tfrmtouch::btsangriaClick()
{
    // The field's text goes along as it stands, and the field is then emptied for the next item.
    AbrirOperacoesValores(edtref->text());
    edtref->clear();
    edtref->setFocus();
}

// --- The touch screen's checkout scale -----------------------------------------

void Tfrmtouch::btbalancaClick()
{
    // A visible panel means that a weighing is already under way, so a second press is ignored.
    if (!pnbalanca->isHidden())
        return;
    const bool configurada = PathSettings(dm().dblocal).get(PathField::NFCE_Balanca_Checkout_modelo) > 0;
    // A scale not configured says so once (AtivarBalancaTouch); only a port
    // that does not open gets the second notice.
    if (!AtivarBalancaTouch() && configurada)
        avisar(QString::fromUtf8("A balança de chheckout não está acessível !"));
}

// Zero marks a reading slot as free, so this also restarts the wait for a steady weight.
void Tfrmtouch::zerarPesos()
{
    lbpeso->setText(FormataQtde(0).trimmed());
    for (QLabel* l : lbpesos)
        l->setText(FormataQtde(0).trimmed());
}

// Stops both the scale and the timer that polls it; the panel's visibility is left to the caller.
void Tfrmtouch::pararBalanca()
{
    balanca->Desativar();
    Timerbalanca->stop();
}

// Prepares a weighing and returns false when there is no scale to use. The panel is shown only
// after the scale was configured without an error.
bool Tfrmtouch::AtivarBalancaTouch()
{
    if (PathSettings(dm().dblocal).get(PathField::NFCE_Balanca_Checkout_modelo) <= 0) {
        avisar(QString::fromUtf8("A balança de checkout não foi configurada !"));
        return false;
    }
    try {
        ConfigurarBalancaCheckout(*balanca, *Timerbalanca);
    } catch (const ScaleError&) {
        // The failure may come after part of the setup, so scale and timer are both put back to
        // rest.
        pararBalanca();
        return false;
    }
    lbpesagem->setText(QStringLiteral("Pesando"));
    ui::setTone(*lbpesagem, ui::Tone::Ok);
    lb_qtde->setText(FormataQtde(0).trimmed());
    pnbalanca->show();
    pnbalanca->raise();
    // Readings of the previous weighing would otherwise fill the slots and count towards this one.
    zerarPesos();
    return true;
}

void Tfrmtouch::TimerbalancaTimer()
{
    LiberaMemoria();
    try {
        // A reading comes back through OnLePeso. A ScaleError is dropped here, and the next tick
        // tries again.
        balanca->LePeso(1000);
    } catch (const ScaleError&) {}
}

// Waits for a steady weight: each reading goes into the first slot still at zero, and a negative
// one empties them all. Five readings of 0,502 are accepted, while a single 0,498 among them keeps
// the weighing open.
void Tfrmtouch::balancaLePeso(double peso)
{
    if (peso >= 0) {
        lbpeso->setText(FormataQtde(peso).trimmed());
        for (QLabel* l : lbpesos)
            if (TextoParaValor(l->text()) == 0) {
                l->setText(lbpeso->text());
                break;
            }
    } else {
        zerarPesos();
    }
    // Compared as shown, to 3 decimals; zeros are never counted.
    for (int i = 1; i < lbpesos.size(); ++i)
        if (lbpesos[i]->text() != lbpesos[i - 1]->text())
            return;
    // Looking at one slot is enough, as all of them are equal at this point; five zeros mean an
    // empty scale.
    if (!(TextoParaValor(lbpesos.back()->text()) > 0))
        return;
    // The scale is stopped before anything is sold, so that a further reading cannot deliver the
    // same weight twice.
    balanca->Desativar();
    lb_qtde->setText(lbpeso->text());
    Timerbalanca->stop();
    pnbalanca->hide();
    // When the weighing was started by the button or F8, no product is waiting: the weight just
    // stays as the quantity for the next item.
    if (Produto_pesado.esperando) {
        // Cleared before the sale, which may open a question and so let other events run.
        Produto_pesado.esperando = false;
        VenderProdutoTouch(QString::number(Produto_pesado.codigo));
        zerarPesos();
    }
}

void Tfrmtouch::btcancelapesagemClick()
{
    pararBalanca();
    lb_qtde->setText(FormataQtde(0).trimmed());
    pnbalanca->hide();
}

// --- Pending weighings -----------------------------------------------------------

void Tfrmtouch::TimerprevendaTimer()
{
    // Stopped while the files are read and started again at the end, so that two rounds do not
    // overlap.
    Timerprevenda->stop();
    lista_de_pre_venda =
        tabServices().LerArquivosPesagem(PathSettings(dm().dblocal).get(PathField::PESAGEM_Pasta_Carregar_TXT));
    // Entry i belongs to button i. Entries beyond the last button stay in the list without one
    // until earlier files are gone.
    for (int i = 0; i < btpesagens.size(); ++i) {
        QToolButton* b = btpesagens[i];
        if (i >= lista_de_pre_venda.size()) {
            b->hide();
            continue;
        }
        // The button shows the two lines; the caption keeps them apart with a
        // line feed only.
        b->setText(LegendaPesagem(lista_de_pre_venda[i]).remove(QLatin1Char('\r')));
        b->show();
    }
    // The number of shown buttons may have changed, and the sale list begins below the last of
    // them.
    posicionarItens();
    Timerprevenda->start(1000);
}

void Tfrmtouch::venderitem_pesado(int indice)
{
    // No new round may replace the list while the index of the pressed button is still in use.
    Timerprevenda->stop();
    struct Fim {
        Tfrmtouch* f;
        // On every way out this refreshes the totals and reads the folder at once. That drops the
        // button of a file already removed and starts the timer again.
        ~Fim()
        {
            f->AtualizarTotais();
            f->TimerprevendaTimer();
        }
    } fim{this};
    if (indice < 0 || indice >= lista_de_pre_venda.size())
        return;
    const TPreVendaTXT pesagem = lista_de_pre_venda[indice];
    const RowSet produto = dm().dbdados.Select(
        QStringLiteral("select cest from produtos where codigo=? and coalesce(apagado,false)<>true"),
        {CodigoDoTexto(pesagem.codigo)});
    if (produto.rows.empty())
        return; // the file stays for a later try

    const PadroesTributarios padroes = PadroesTributarios::doBanco(dm().dbdados);
    // A filled cest selects the CSOSN and CFOP defaults for products with ST, an empty or null one
    // those without.
    const bool comST = !produto.rows.front().value(0).toString().trimmed().isEmpty();
    const double tributos = ConfignfSettings(dm().dbdados).get(ConfignfField::tributos_nacionais);
    const int item =
        dm().dblocal.SelectValue(QStringLiteral("select coalesce(max(item_na_venda),0) from vendanfce")).toInt() + 1;
    // Quantity, price and total come from the weighing file and not from the registered product.
    // The free product offer, the discount and the minimum price of VenderProdutoTouch do not
    // apply, so both discounts are written as 0. The tax value is the percentage of the total: 10
    // % of 20,00 gives 2,00.
    dm().dblocal.Exec(
        QStringLiteral("insert into vendanfce (item_na_venda,codigo,barra,ref,descricao,un,ncm,qtde,valor_unitario,"
                       "valor_liq_unitario,desconto_percentual,deconto_valor,total_liquido,total_bruto,"
                       "tributo_percentual,CSOSN_CST,CFOP,CST_PIS_COFINS,tributo_valor) "
                       "values (?,?,?,?,?,?,?,?,?,?,0,0,?,?,?,?,?,?,?)"),
        {item, CodigoDoTexto(pesagem.codigo), pesagem.barra, pesagem.ref, pesagem.descricao, pesagem.un, pesagem.ncm,
         pesagem.qtde, pesagem.valor, pesagem.valor, pesagem.total, pesagem.total, tributos,
         comST ? padroes.NFCe_CSOSN_Com_ST : padroes.NFCe_CSOSN_Sem_ST,
         comST ? padroes.NFCe_CFOP_Com_ST : padroes.NFCe_CFOP_Sem_ST, padroes.PIS_COFINS_CST,
         tributos / 100 * pesagem.total});
    // The row was inserted through SQL, so the data set behind the list has to read it in.
    tblvenda().Refresh();
    // Only once its line is in the sale.
    std::error_code erro;
    // The overload with an error code does not throw; a file that cannot be removed stays in the
    // folder while its line remains in the sale.
    std::filesystem::remove(std::filesystem::path(pesagem.arquivo.toStdString()), erro);
}
