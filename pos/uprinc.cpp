/*
 * Runs the sales window: it builds the components, lays them out for the screen size, and routes
 * keys, clicks, timers and scale readings to the sale's routines. Components are found by object
 * name, so the names in the design table, the button table and the view methods have to agree.
 * Activation is queued on the first show and after each modal dialog closes; flags keep it from
 * nesting and keep the opening steps to one run. The grid follows the shared tblvenda, and actions
 * on a line first move that table to the selected row. Closing saves layouts and makes the backup
 * once.
 */
#include "pos/DesfazimentoVenda.h"
#include "pos/FinalizacaoVenda.h"
#include "pos/uprinc.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSetModel.h"
#include "core/Field.h"
#include "core/FileRoutines.h"
#include "core/LanFileProtocol.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/LookupTables.h"
#include "core/MakerSettings.h"
#include "core/NumberText.h"
#include "core/ProcessMemory.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/BackupAoEncerrar.h"
#include "core/ui/EventBoundary.h"
#include "core/ui/GridLayoutFile.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"
#include "platform/process/ProcessLauncher.h"
#include "platform/process/ProcessList.h"
#include "platform/scale/Scale.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/BotoesVenda.h"
#include "pos/ReinicioVenda.h"
#include "pos/ureceita.h"
#include "pos/uutil.h"
#include "pos/EtiquetasVenda.h"
#include "pos/GravacaoVenda.h"
#include "pos/InventarioVenda.h"
#include "pos/ClienteVenda.h"
#include "pos/ColunasVenda.h"
#include "pos/Componente.h"
#include "pos/ItemVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/PrimeiraExecucao.h"
#include "pos/SaleTables.h"
#include "pos/TotaisVenda.h"
#include "pos/VerificacoesIniciais.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFrame>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QIcon>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QLockFile>
#include <QNetworkAccessManager>
#include <QNetworkReply>
#include <QNetworkRequest>
#include <QPainter>
#include <QPixmap>
#include <QPolygon>
#include <QPointer>
#include <QProcess>
#include <QProgressBar>
#include <QResizeEvent>
#include <QScreen>
#include <QScrollArea>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

#include <algorithm>
#include <iterator>

namespace {

// Set by setFrmprinc and not by the constructor. It turns null by itself when the window is
// destroyed, so callers of frmprinc have to expect null.
QPointer<Tfrmprinc> instance;

// Both names are resolved in the program folder and used for reading as well as for saving the
// column layouts.
const QString kLayoutItens = QStringLiteral("prodnfcepdv.cnf");
const QString kLayoutEntregas = QStringLiteral("gridentrega.cnf");

// The design: every component at 1366 x 768, in its parent's coordinates.
const std::map<QString, QRect>& desenho()
{
    // Built once and left unchanged; LayoutParaTela works on a copy. The keys are the widgets'
    // object names. The width 0 of "aviso" is a placeholder that LayoutParaTela fills from the
    // footer's width.
    static const std::map<QString, QRect> d = {
        {"painel_titulo", {5, 5, 1355, 60}},
        {"NFCe_Titulo", {0, 0, 1355, 60}},
        {"imagem_cabecalho", {6, 5, 50, 50}},
        {"lb_contingencias", {0, 40, 480, 18}},
        {"bthelp", {0, 5, 80, 60}},
        {"placa_tipo_de_venda", {5, 70, 880, 32}},
        {"lbdesc_tipo", {8, 0, 170, 32}},
        {"lbtipo_de_venda", {180, 0, 480, 32}},
        {"dbgridprod", {5, 106, 880, 376}},
        {"lbtaxa_servicos", {5, 484, 880, 20}},
        {"painel_operador", {5, 506, 880, 34}},
        {"usuario_logado_nome", {8, 0, 860, 34}},
        {"painel_cliente", {5, 544, 880, 34}},
        {"status_cliente", {8, 0, 864, 34}},
        {"dbgridagenda", {890, 70, 471, 180}},
        {"status", {890, 256, 471, 30}},
        {"lbqtde", {890, 292, 100, 24}},
        {"lbtotalqtde", {990, 292, 100, 24}},
        {"lbsubtotal", {1100, 292, 261, 24}},
        {"edtqtde", {890, 318, 150, 44}},
        {"btbalanca", {1044, 318, 52, 44}},
        {"edtsubtotal", {1100, 318, 261, 44}},
        {"edtref", {890, 370, 417, 48}},
        {"btbuscaprod", {1311, 370, 50, 48}},
        {"lbtotal_venda", {890, 424, 471, 26}},
        {"edttotal", {890, 452, 471, 76}},
        {"btfim", {890, 534, 232, 44}},
        {"btcancelavenda", {1129, 534, 232, 44}},
        {"pncomplemento", {480, 110, 400, 64}},
        // The loaded tab, pre-sale or order: at the height of the movement
        // plate, beside it, where it hides none of the sale's lines.
        {"pncomanda", {890, 70, 471, 180}},
        {"pnaviso", {383, 300, 600, 120}},
        {"barra_progresso", {5, 582, 1356, 8}},
        {"pnrodape", {0, 592, 1366, 176}},
        {"aviso", {5, 5, 0, 24}},
        {"lbvendedor", {0, 5, 420, 24}},
        {"ScrollBox1", {0, 34, 1366, 142}},
    };
    return d;
}

// Moved left by the width difference and down by the height difference.
const char* const kCantoDireitoInferior[] = {"status",      "lbqtde",  "lbtotalqtde",   "lbsubtotal",  "edtref",
                                             "btbuscaprod", "edtqtde", "btbalanca",     "edtsubtotal", "lbtotal_venda",
                                             "edttotal",    "btfim",   "btcancelavenda"};
// Moved down only.
const char* const kInferior[] = {"painel_operador", "usuario_logado_nome", "painel_cliente", "status_cliente"};

// nome is the object name by which the handlers are connected. The texts are UTF-8 bytes, so they
// have to be converted with fromUtf8.
struct Botao {
    const char* nome;
    const char* legenda;
    const char* dica;
};

// The button bar: the tools and modes, then the buttons of the sale and its documents.
const Botao kBotoes[] = {
    {"btgaveta", "F3\nGaveta", "F3 -  Abrir gaveta"},
    {"btsangria_suprimento", "F7\nSangria", "F7 - Fazer sangria ou suprimento"},
    {"bttaxa", "CTRL+D\nTaxa", "CTRL+D - Desativar/Ativar adição de taxa de serviços"},
    {"bttipovenda", "CTRL+Q\nMovimento", "CTRL+Q - Selecionar tipo de movimento pra próxima finalização"},
    {"bttouch", "Touch", "Acessar a tela para TOUCH-SCREEN"},
    {"btutil", "F11\nUtilitários", "F11 - Acionar a tela de utilitários adicionais"},
    {"btvendedor", "Vendedor", "Selecionar vendedor para o movimento"},
    {"btcliente", "F2\nCliente", "F2 - Selecionar o cliente para finalizar a venda"},
    {"btconsulta", "F10\nConsulta", "F10 - Ativar / Desativar consulta de ítem"},
    {"btetiquetas", "Etiquetas", "Imprimir etiquetas da lista em folha A4"},
    {"btcadastro", "Produto", "Alterar cadastro do produto selecionado na lista de produtos vendidos"},
    {"btcaixa", "CTRL+T\nTurno", "CTRL+T - Relatório de Turno - Resumo de terminal"},
    {"btncm", "NCM", "Alterar o NCM do produto da venda"},
    {"btkit", "CTRL+O\nKit", "CTRL+O - Ativar/Desativar a venda dos produtos de um KIT"},
    {"btobs", "Obs.", "Editar observaçoes da NFCe"},
    {"btpromocao", "Promoções", "Gerar uma lista de promoções com os ítens da tela."},
    {"btmanufatura", "Manufatura", "Realizar a manufatura dos ítens selecionados"},
    {"btinventario", "Inventário", "Inventário de ajuste - Contagem de estoque"},
    {"btinventario_aditivo", "Inventário\naditivo",
     "Inventário aditivo - Adicionar a quantidade de estoque inventariada ao estoque atual"},
    {"btcompra", "CTRL+B\nCompra", "CTRL+B - Registrar compra expressa"},
    {"btapagaitem", "Apagar\nítem", "Excluir o ítem selecionado dos produtos da venda"},
    {"btcancelamento", "Cancelar\nvenda", "Efetuar o cancelamento de um cupom de venda"},
    {"btreceita", "Último\ncupom", ""},
    {"btcomplementos", "Comple-\nmentos", ""},
    {"btedtcomplementos", "Editar\ncompl.", ""},
    {"btorcamentos", "CTRL+E\nOrçamentos", "CTRL+E - Buscar orçamentos"},
    {"btbuscacomanda", "Comandas", "Procurar comandas no arquivo"},
    {"btbuscaprevenda", "Pré\nvendas", "Acessar Pré Vendas abertas"},
    {"btbuscapedidos", "Pedidos", "Acessar Pedidos"},
    {"btromaneio", "Romaneio", "Criar romaneio para os produtos"},
    {"btfimnfce", "CTRL+N\nNFC-e", "CTRL+N - Encerrar a venda e emitir NFC-e"},
    {"btnfce", "Emitir\nNFC-e", "Emitir / Reimprimir NFCe da última venda"},
    {"btfechar_nfe", "NF-e", "Encerrar venda e emitir NFe (Modelo 55)"},
};

// The bar's buttons: the least size of each, the space between them and
// around the rows.
constexpr int kLarguraBotao = 76;
// This is also the ceiling: LayoutParaTela never makes a button higher, but gives less when three
// or more rows have to share the bar.
constexpr int kAlturaBotao = 62;
constexpr int kEspacoBotoes = 3;
constexpr int kMargemBotoes = 4;

// The read-only figures of the sales screen: bold, right-aligned.
constexpr ui::FieldStyle mostrador(int pontos)
{
    return {.access = ui::Access::ReadOnly, .alignRight = true, .points = pontos};
}

// The two glyphs of the kit button: a basket (a kit's components are sold)
// and a single box (the kit is sold as one item).
QPixmap glifoKit(bool cesta)
{
    QPixmap p(32, 32);
    p.fill(Qt::transparent);
    QPainter g(&p);
    g.setRenderHint(QPainter::Antialiasing);
    g.setPen(QPen(QColor(0x1b, 0x2a, 0x6b), 2));
    if (cesta) {
        g.setBrush(QColor(0xd9, 0x9a, 0x3a));
        g.drawPolygon(QPolygon({{3, 13}, {29, 13}, {25, 29}, {7, 29}}));
        g.setBrush(Qt::NoBrush);
        // drawArc counts in sixteenths of a degree, so 180 * 16 is the half circle of the handle.
        g.drawArc(8, 2, 16, 20, 0, 180 * 16);
        g.drawLine(11, 17, 12, 25);
        g.drawLine(16, 17, 16, 25);
        g.drawLine(21, 17, 20, 25);
    } else {
        g.setBrush(QColor(0xe8, 0xc0, 0x7a));
        g.drawRect(6, 10, 20, 18);
        g.drawLine(6, 16, 26, 16);
        g.drawPolygon(QPolygon({{6, 10}, {11, 4}, {31, 4}, {26, 10}}));
    }
    return p;
}

void registrar(const QString& texto)
{
    try {
        GravaLogDiario(texto);
    } catch (const std::exception&) {
        // The log never stops the sales screen.
    }
}

QString programaDoComando(const QString& comando)
{
    // splitCommand respects quotes, so "C:/Meu App/pay.exe" -s, with the path in quotes, gives
    // pay.exe. A blank command gives an empty name.
    const QStringList partes = QProcess::splitCommand(comando.trimmed());
    return partes.isEmpty() ? QString() : QFileInfo(partes.first()).fileName();
}

} // namespace

// Computes a whole layout from the screen size and touches no widget; Relayout applies it. The
// order counts, since later lines read rectangles that earlier ones changed.
LayoutPrinc Tfrmprinc::LayoutParaTela(const QSize& tela)
{
    LayoutPrinc l;
    l.geometria = desenho();
    auto& g = l.geometria;
    // The two differences have opposite signs: dw is positive on a narrower screen, dh negative on
    // a lower one. Against the 1366 x 768 design, 1024 x 600 gives dw 342 and dh -168.
    const int dw = kDesignWidth - tela.width();
    const int dh = tela.height() - kDesignHeight;
    // Both helpers use the map's operator[], which adds an empty rectangle for an unknown name. A
    // name used here must therefore be in desenho().
    auto largura = [&g](const char* nome, int w) { g[QString::fromLatin1(nome)].setWidth(w); };
    auto at = [&g](const char* nome) -> QRect& { return g[QString::fromLatin1(nome)]; };

    // The grid comes first because the movement plate and its text take their widths from it. On a
    // screen 1024 wide it shrinks from 880 to 538.
    largura("dbgridprod", at("dbgridprod").width() - dw);
    largura("placa_tipo_de_venda", at("dbgridprod").width());
    // The text starts inside the plate and must end 5 pixels before its edge: for a grid of 538
    // that is 538 - 180 - 5 = 353, below the limit of 480.
    largura("lbtipo_de_venda", std::min(480, at("dbgridprod").width() - at("lbtipo_de_venda").left() - 5));
    // The 85 pixels make room for the help button at the right. At the design width the title
    // becomes 1270 wide, the button starts at 1281 and ends at 1361.
    largura("painel_titulo", at("painel_titulo").width() - dw - 85);
    largura("NFCe_Titulo", at("NFCe_Titulo").width() - dw - 85);
    // The operator's and the client's panels and the service fee end where
    // the items grid ends, clear of the finishing buttons beside them.
    for (const char* nome :
         {"painel_cliente", "status_cliente", "painel_operador", "usuario_logado_nome", "lbtaxa_servicos"})
        largura(nome, at(nome).width() - dw);
    // The add-on note keeps to the grid's right edge.
    at("pncomplemento").moveLeft(std::max(at("dbgridprod").left(), at("pncomplemento").left() - dw));
    l.fonteTitulo = tela.width() < kDesignWidth ? 24 : 34;
    // Measured from the title's new right edge, so it has to come after the width above. The label
    // is 480 wide, which leaves 6 pixels to that edge.
    at("lb_contingencias").moveLeft(at("NFCe_Titulo").left() + at("NFCe_Titulo").width() - 486);
    // A negative dw, on a wider screen, moves this block to the right, so it keeps its distance
    // from the right edge in both cases.
    for (const char* nome : kCantoDireitoInferior)
        at(nome).translate(-dw, dh);
    for (const char* nome : kInferior)
        at(nome).translate(0, dh);
    // The grid alone takes up the height difference, while the parts beneath it are moved by the
    // same amount.
    at("dbgridprod").setHeight(at("dbgridprod").height() + dh);
    at("bthelp").moveTopLeft({at("painel_titulo").left() + at("painel_titulo").width() + 6, at("painel_titulo").top()});
    // Components the design anchors to the same edges as their neighbours.
    // The agenda and the loaded tab end above the status line, which a
    // lower screen moves up.
    for (const char* nome : {"dbgridagenda", "pncomanda"}) {
        at(nome).translate(-dw, 0);
        // Shortened on a lower screen but never made taller. At a height of 700 dh is -68: the
        // agenda gets 112 pixels and ends at 182, above the status line that moved from 256 to
        // 188.
        at(nome).setHeight(at(nome).height() + std::min(0, dh));
    }
    at("lbtaxa_servicos").translate(0, dh);
    at("barra_progresso").translate(0, dh);
    largura("barra_progresso", at("barra_progresso").width() - dw);
    at("pnrodape").translate(0, dh);
    largura("pnrodape", tela.width());
    largura("ScrollBox1", tela.width());
    // Uses the footer's width as just set. At 1366 the seller's label starts at 941, and the
    // notice to its left gets 933 pixels from x 5, so the two do not overlap.
    at("lbvendedor").moveTopLeft({at("pnrodape").width() - at("lbvendedor").width() - 5, 5});
    largura("aviso", at("pnrodape").width() - at("lbvendedor").width() - 13);
    // The button bar fills its box without a scroll bar: the rows it needs
    // for the width, at least two, and the height the box gives each.
    const int botoes = static_cast<int>(std::size(kBotoes));
    // n buttons need n widths and n - 1 gaps, so one gap is added to the room before dividing by
    // width plus gap. At 1366 that is 1361 / 79 = 17 per row, at 1024 it is 1019 / 79 = 12. The
    // lower bound of 1 avoids a division by zero below.
    const int porLinha =
        std::max(1, (tela.width() - 2 * kMargemBotoes + kEspacoBotoes) / (kLarguraBotao + kEspacoBotoes));
    // Rounded up, so the last buttons get a row of their own. The 33 buttons need two rows at 17
    // each and three at 12 each.
    const int linhas = std::max(2, (botoes + porLinha - 1) / porLinha);
    // The buttons are then spread evenly over those rows: at a width of 1024 this makes three rows
    // of 11 and not 12, 12 and 9.
    l.botoesPorLinha = (botoes + linhas - 1) / linhas;
    // The box's 142 pixels less margins and gaps, divided by the rows. Two rows would allow 65,
    // which the ceiling cuts to 62; three rows get 42.
    l.alturaBotao =
        std::min(kAlturaBotao, (at("ScrollBox1").height() - 2 * kMargemBotoes - (linhas - 1) * kEspacoBotoes) / linhas);
    return l;
}

// The backup is held as a callable member that starts as BackupAoEncerrar; FormClose skips it when
// it is empty.
Tfrmprinc::Tfrmprinc(QWidget* parent) : QMainWindow(parent), copiaSeguranca(BackupAoEncerrar)
{
    setObjectName(QStringLiteral("frmprinc"));
    setWindowTitle(QStringLiteral("Quorvel"));
    tela = this;
    // The components must exist before FormCreate, because its Relayout finds them by name and
    // arranges the button bar.
    criarComponentes();
    FormCreate();
}

Tfrmprinc::~Tfrmprinc()
{
    // The callback set by showEvent is removed only when this is the registered window, so another
    // instance does not take it away from it.
    if (instance == this)
        ModalDialogs::setAfterModal({});
}

// Creates and connects the widgets; their places come later from Relayout. Each object name given
// here is what the design table, ShowText and the other view methods search for, so renaming one
// means changing it in all of them.
void Tfrmprinc::criarComponentes()
{
    auto* centro = new QWidget(this);
    centro->setObjectName(QStringLiteral("centro"));
    ui::setRole(*centro, ui::Role::Screen);
    setCentralWidget(centro);
    setFont(ui::pointFont(12));

    fundo = componente<QLabel>(centro, "fundo");
    fundo->setScaledContents(true);
    fundo->lower();

    painel_titulo = ui::panel(centro, "painel_titulo", ui::Role::RoundedPanel);
    NFCe_Titulo = ui::label(painel_titulo, "NFCe_Titulo", QStringLiteral("NFC-e"), 34);
    NFCe_Titulo->setAlignment(Qt::AlignCenter);
    ui::setTone(*NFCe_Titulo, ui::Tone::Navy);
    imagem_cabecalho = componente<QLabel>(painel_titulo, "imagem_cabecalho");
    imagem_cabecalho->setToolTip(QString::fromUtf8("Baixar atualizações"));
    imagem_cabecalho->setScaledContents(true);
    lb_contingencias = ui::label(painel_titulo, "lb_contingencias",
                                 QString::fromUtf8("NFC-es em contingência - Clique aqui para resolver"), 9);
    ui::setTone(*lb_contingencias, ui::Tone::Alert);
    lb_contingencias->hide();
    bthelp = ui::toolButton(centro, "bthelp", QStringLiteral("F1\nAjuda"),
                            QString::fromUtf8("F1 - Acionar a tela de auxílio operacional"));

    placa_tipo_de_venda = ui::panel(centro, "placa_tipo_de_venda", ui::Role::NavyPanel);
    lbdesc_tipo = ui::label(placa_tipo_de_venda, "lbdesc_tipo", QString::fromUtf8("Tipo Operação:"), 14);
    ui::setTone(*lbdesc_tipo, ui::Tone::Light);
    lbtipo_de_venda = ui::label(placa_tipo_de_venda, "lbtipo_de_venda", QStringLiteral("Tipo de Movimento"), 14);
    ui::setTone(*lbtipo_de_venda, ui::Tone::Highlight);

    dbgridprod = componente<QTableView>(centro, "dbgridprod");
    dbgridprod->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgridprod->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgridprod->setSelectionMode(QAbstractItemView::SingleSelection);
    dbgridprod->setFont(ui::pointFont(12));
    dbgridprod->verticalHeader()->hide();
    dbgridprod->installEventFilter(this);
    // The double click runs inside ExecutaProtegido, as the other slots run inside Protegido: an
    // exception must not travel through Qt's event loop.
    connect(dbgridprod, &QTableView::doubleClicked, this,
            [this](const QModelIndex& linha) { ExecutaProtegido([&] { dbgridprodDblClick(linha); }); });
    dbgridagenda = componente<QTableView>(centro, "dbgridagenda");
    dbgridagenda->setEditTriggers(QAbstractItemView::NoEditTriggers);
    dbgridagenda->setSelectionBehavior(QAbstractItemView::SelectRows);
    dbgridagenda->verticalHeader()->hide();
    dbgridagenda->setFont(ui::pointFont(10));
    // The agenda is looked at, not typed in: a click leaves the keys on the
    // item field, and a double click anywhere on it opens the deliveries.
    dbgridagenda->setFocusPolicy(Qt::NoFocus);
    // A scroll area receives its mouse events on the viewport, so a filter on the table itself
    // would not see the double click.
    dbgridagenda->viewport()->installEventFilter(this);
    dbgridagenda->hide(); // shown by its refresh while there are deliveries

    status = ui::label(centro, "status", QStringLiteral("Digitar..."), 16);
    ui::setTone(*status, ui::Tone::Navy);
    lbqtde = ui::label(centro, "lbqtde", QStringLiteral("Qtde."), 12);
    lbtotalqtde = ui::label(centro, "lbtotalqtde", QStringLiteral("0"), 12);
    lbsubtotal = ui::label(centro, "lbsubtotal", QStringLiteral("Subtotal R$"), 12);
    lbtotal_venda = ui::label(centro, "lbtotal_venda", QStringLiteral("Total da venda R$"), 14);
    edtqtde = ui::textField(centro, "edtqtde", mostrador(20));
    edtsubtotal = ui::textField(centro, "edtsubtotal", mostrador(20));
    edtref = ui::textField(centro, "edtref", {.points = 22});
    edttotal = ui::textField(centro, "edttotal", mostrador(40));
    ui::setRole(*edttotal, ui::Role::Display);
    btbalanca = ui::toolButton(centro, "btbalanca", QStringLiteral("Bal."),
                               QString::fromUtf8("F8 - Acionar a balança de checkout"));
    // F4 finishes the sale; this button is the search of the "+" key.
    btbuscaprod = ui::toolButton(centro, "btbuscaprod", QStringLiteral("(+)\nBusca"),
                                 QStringLiteral("(+) Pesquisar produto para vender"));
    btfim =
        ui::toolButton(centro, "btfim", QStringLiteral("F5 - Finalizar"), QStringLiteral("F5 / F6 - Encerrar a venda"));
    btfim->setFont(ui::pointFont(13, true));
    btcancelavenda = ui::toolButton(centro, "btcancelavenda", QStringLiteral("F12 - Reiniciar venda"),
                                    QStringLiteral("F12 - Cancelar a venda em andamento"));
    btcancelavenda->setFont(ui::pointFont(13, true));

    lbtaxa_servicos = ui::label(centro, "lbtaxa_servicos", QString(), 11);
    lbtaxa_servicos->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    painel_operador = ui::panel(centro, "painel_operador", ui::Role::Panel);
    usuario_logado_nome = ui::label(painel_operador, "usuario_logado_nome", QStringLiteral("* * *"), 14);
    ui::setTone(*usuario_logado_nome, ui::Tone::Navy);
    painel_cliente = ui::panel(centro, "painel_cliente", ui::Role::Panel);
    status_cliente = ui::label(painel_cliente, "status_cliente", QString(), 14);
    ui::setTone(*status_cliente, ui::Tone::Navy);

    pncomplemento = ui::panel(centro, "pncomplemento", ui::Role::NotePanel);
    auto* complementos = new QVBoxLayout(pncomplemento);
    titulo_complemento =
        ui::label(pncomplemento, "titulo_complemento", QStringLiteral("Complementar o produto com"), 11);
    lbcomplemento = ui::label(pncomplemento, "lbcomplemento", QString(), 13);
    complementos->addWidget(titulo_complemento);
    complementos->addWidget(lbcomplemento);
    pncomplemento->hide();

    pncomanda = ui::panel(centro, "pncomanda", ui::Role::NotePanel);
    auto* comanda = new QGridLayout(pncomanda);
    comanda->addWidget(ui::label(pncomanda, "lbcomanda", QString::fromUtf8("Comanda/Pedido/Pré Venda carregada"), 12),
                       0, 0, 1, 2);
    edtnro_comanda = ui::textField(pncomanda, "edtnro_comanda", mostrador(12));
    edtmesa_comanda = ui::textField(pncomanda, "edtmesa_comanda", mostrador(12));
    edtconsumo_comanda = ui::textField(pncomanda, "edtconsumo_comanda", mostrador(12));
    edtbarra_comanda = ui::textField(pncomanda, "edtbarra_comanda", mostrador(12));
    int linha = 1;
    for (auto [texto, edit] : {std::pair{"Número", edtnro_comanda},
                               {"Mesa/Local", edtmesa_comanda},
                               {"Valor R$", edtconsumo_comanda},
                               {"Código", edtbarra_comanda}}) {
        comanda->addWidget(new QLabel(QString::fromUtf8(texto), pncomanda), linha, 0);
        comanda->addWidget(edit, linha++, 1);
    }
    pncomanda->hide();

    pnaviso = ui::panel(centro, "pnaviso", ui::Role::None); // navy, white border: pos.qss
    auto* avisoLayout = new QVBoxLayout(pnaviso);
    QLabel* encerrando = ui::label(pnaviso, "lbaviso", QStringLiteral("Encerrando movimento"), 20);
    encerrando->setAlignment(Qt::AlignCenter);
    ui::setTone(*encerrando, ui::Tone::Light);
    avisoLayout->addWidget(encerrando);
    pnaviso->hide();

    barra_progresso = componente<QProgressBar>(centro, "barra_progresso");
    barra_progresso->setTextVisible(false);
    barra_progresso->hide();

    pnrodape = ui::panel(centro, "pnrodape", ui::Role::Footer);
    aviso = ui::label(pnrodape, "aviso", QString(), 12);
    ui::setTone(*aviso, ui::Tone::Alert);
    lbvendedor = ui::label(pnrodape, "lbvendedor", QString(), 12);
    lbvendedor->setAlignment(Qt::AlignRight | Qt::AlignVCenter);
    ui::setTone(*lbvendedor, ui::Tone::Navy);
    ScrollBox1 = componente<QScrollArea>(pnrodape, "ScrollBox1");
    ScrollBox1->setFrameShape(QFrame::NoFrame);
    criarBotoes();

    // These two labels are never shown. They only hold the pictures that ShowGlyph looks up by
    // name.
    Imagem_cesta = componente<QLabel>(centro, "Imagem_cesta");
    Imagem_item = componente<QLabel>(centro, "Imagem_item");
    Imagem_cesta->setPixmap(glifoKit(true));
    Imagem_item->setPixmap(glifoKit(false));
    Imagem_cesta->hide();
    Imagem_item->hide();
    Tfrmprinc::ShowGlyph(QStringLiteral("btkit"), QStringLiteral("Imagem_item")); // this class's own, in construction

    timer = componente<QTimer>(this, "timer");
    // Only configured here. The first call of timerTimer, in executarUmaVez, starts the cycle,
    // when the database is already in use.
    timer->setInterval(15000);
    connect(timer, &QTimer::timeout, this, Protegido([this] { timerTimer(); }));
    Timerbalanca = componente<QTimer>(this, "Timerbalanca");
    connect(Timerbalanca, &QTimer::timeout, this, Protegido([this] { TimerbalancaTimer(); }));
    balanca = CreateScale();
    // Readings do not come back from LePeso but through this callback, and the window that owns
    // the scale receives them.
    balanca->OnLePeso = [this](double peso, const QByteArray&) { balancaLePeso(peso); };
    connect(btbalanca, &QToolButton::clicked, this, Protegido([this] { btbalancaClick(); }));

    // The item field comes first; the keyboard starts there. The read-only
    // fields hand every key back to it.
    setTabOrder(edtref, dbgridprod);
    // For the item field the filter handles the typing. For the three read-only fields it catches
    // focus and characters, which go to edtqtdeEnter and edtqtdeKeyPress.
    for (QLineEdit* e : {edtref, edtqtde, edtsubtotal, edttotal})
        e->installEventFilter(this);
    connect(btbuscaprod, &QToolButton::clicked, this, Protegido([this] { btbuscaprodClick(); }));
    connect(btfim, &QToolButton::clicked, this, Protegido([this] { btfimClick(); }));
    connect(btcancelavenda, &QToolButton::clicked, this, Protegido([this] { btcancelavendaClick(); }));
    connect(bthelp, &QToolButton::clicked, this, Protegido(&AbrirAjuda));
    imagem_cabecalho->installEventFilter(this);
    lb_contingencias->installEventFilter(this);
    if (auto* b = findChild<QToolButton*>(QStringLiteral("btcomplementos")))
        connect(b, &QToolButton::clicked, this, Protegido([this] { btcomplementosClick(); }));
    if (auto* b = findChild<QToolButton*>(QStringLiteral("btedtcomplementos")))
        connect(b, &QToolButton::clicked, this, Protegido([this] { btedtcomplementosClick(); }));
    edtref->setFocus();
}

// Creates the buttons from kBotoes and connects them by name afterwards. Most connects take the
// result of findChild unchecked, so a name in the tables below has to exist in kBotoes.
void Tfrmprinc::criarBotoes()
{
    auto* barra = new QWidget;
    barra->setObjectName(QStringLiteral("barra_botoes"));
    auto* grade = new QGridLayout(barra);
    // Half the margin above and below: LayoutParaTela reserves the full one, so the rows fit into
    // the box with a few pixels to spare and no scroll bar appears.
    grade->setContentsMargins(kMargemBotoes, kMargemBotoes / 2, kMargemBotoes, kMargemBotoes / 2);
    grade->setSpacing(kEspacoBotoes);
    for (const Botao& b : kBotoes) {
        QToolButton* bt = ui::toolButton(barra, b.nome, QString::fromUtf8(b.legenda), QString::fromUtf8(b.dica));
        bt->setFont(ui::pointFont(9, true));
        bt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
    }
    // The bar is passed along because it is not yet the scroll box's widget. The design size is
    // only a first arrangement, which FormCreate replaces by that of the real screen.
    arrumarBotoes(LayoutParaTela({kDesignWidth, kDesignHeight}), barra);
    ScrollBox1->setWidget(barra);
    ScrollBox1->setWidgetResizable(true);
    connect(barra->findChild<QToolButton*>(QStringLiteral("btncm")), &QToolButton::clicked, this,
            Protegido([this] { btncmClick(); }));
    // Member functions need this window to be called on, so they have a table of their own, apart
    // from the free functions further down. The handler is copied into the lambda, since the table
    // is gone when the click comes.
    const std::pair<const char*, void (Tfrmprinc::*)()> finalizacao[] = {
        {"btfimnfce", &Tfrmprinc::btfimnfceClick},
        {"btnfce", &Tfrmprinc::btnfceClick},
        {"btcancelamento", &Tfrmprinc::btcancelamentoClick},
        {"btapagaitem", &Tfrmprinc::btapagaitemClick}};
    for (const auto& [nome, handler] : finalizacao)
        connect(barra->findChild<QToolButton*>(QString::fromLatin1(nome)), &QToolButton::clicked, this,
                Protegido([this, h = handler] { (this->*h)(); }));
    // The sales screen's tools: labels and stock counts of the lines on screen.
    for (const auto& [nome, acao] :
         {std::pair{"btetiquetas", &btetiquetasClick}, std::pair{"btinventario", &btinventarioClick},
          std::pair{"btinventario_aditivo", &btinventario_aditivoClick}})
        connect(barra->findChild<QToolButton*>(QLatin1String(nome)), &QToolButton::clicked, this, Protegido(acao));
    // The tools, modes and screens of the button bar.
    const std::pair<const char*, void (*)()> ferramentas[] = {
        {"btgaveta", &AbrirGaveta},
        {"bttaxa", &AlternarTaxaServicos},
        {"bttipovenda", &TrocarTipoMovimento},
        {"btvendedor", &SelecionarVendedor},
        {"btconsulta", &AlternarConsultaItem},
        {"btcadastro", &EditarProdutoDaLinha},
        {"btkit", &AlternarVendaItensKit},
        {"btpromocao", &PromocoesDaVenda},
        {"btmanufatura", &ManufaturaDaVenda},
        {"btreceita", &AbrirUltimaReceita},
        {"btobs", [] { tabServices().ShowObservations(); }},
        {"btcompra", [] { productServices().ShowExpressPurchase(); }},
        {"btcliente", [] { SelecionaClienteVenda(QString(), 1); }},
    };
    for (const auto& [nome, acao] : ferramentas)
        connect(barra->findChild<QToolButton*>(QLatin1String(nome)), &QToolButton::clicked, this, Protegido(acao));
    // The same pattern as the finishing buttons, for actions that clear or refocus the item field
    // or may end the program.
    const std::pair<const char*, void (Tfrmprinc::*)()> daJanela[] = {
        {"btsangria_suprimento", &Tfrmprinc::btsangria_suprimentoClick},
        {"bttouch", &Tfrmprinc::bttouchClick},
        {"btutil", &Tfrmprinc::btutilClick},
        {"btcaixa", &Tfrmprinc::btcaixaClick},
    };
    for (const auto& [nome, acao] : daJanela)
        connect(barra->findChild<QToolButton*>(QLatin1String(nome)), &QToolButton::clicked, this,
                Protegido([this, h = acao] { (this->*h)(); }));
    // The finders of tabs, pre-sales, orders and quotes take the item field's
    // text and say what it holds afterwards (a tab's card is handled as an
    // Enter); the total is shown again.
    const std::pair<const char*, CampoItemApos (TabServices::*)(const QString&)> localizadores[] = {
        {"btbuscacomanda", &TabServices::FindTabs},
        {"btbuscaprevenda", &TabServices::FindPreSales},
        {"btbuscapedidos", &TabServices::FindOrders},
        {"btorcamentos", &TabServices::FindQuotes},
    };
    for (const auto& localizador : localizadores) {
        // Copied out of the local table, because the lambda outlives it.
        const auto busca = localizador.second;
        connect(barra->findChild<QToolButton*>(QLatin1String(localizador.first)), &QToolButton::clicked, this,
                Protegido([this, busca] {
                    // The order matters: the finder's text goes into the field first, since
                    // teclaEnter works on what the field holds, and the total is taken when the
                    // lines of the Enter are in.
                    const CampoItemApos depois = (tabServices().*busca)(edtref->text());
                    edtref->setText(depois.texto);
                    if (depois.enter)
                        teclaEnter();
                    atualizarTotal();
                }));
    }
    connect(barra->findChild<QToolButton*>(QStringLiteral("btromaneio")), &QToolButton::clicked, this,
            Protegido([] { nfeServices().CreateDeliveryManifest(); }));
    connect(barra->findChild<QToolButton*>(QStringLiteral("btfechar_nfe")), &QToolButton::clicked, this,
            Protegido([] { nfeServices().FinishSaleAsNFe(); }));
    auto* kit = barra->findChild<QToolButton*>(QStringLiteral("btkit"));
    kit->setToolButtonStyle(Qt::ToolButtonTextUnderIcon);
    kit->setIconSize({20, 20});
    // Whatever a button opened, the keys go back to the item field after it
    // (connected last: it runs after the button's own action).
    for (QToolButton* b : barra->findChildren<QToolButton*>())
        connect(b, &QToolButton::clicked, this, [this] {
            // An action can leave the field disabled or its window hidden; the focus is then left
            // where it is.
            if (edtref->isEnabled() && edtref->isVisible())
                edtref->setFocus();
        });
}

// The typed text is handed over as a starting value and then dropped, so that it is not taken for
// an item code afterwards.
void Tfrmprinc::btsangria_suprimentoClick()
{
    AbrirOperacoesValores(edtref->text());
    edtref->clear();
    edtref->setFocus();
}

void Tfrmprinc::bttouchClick()
{
    saleScreens().ShowTouchScreen();
    LimparItem();
    // Back on this window the item field takes the keyboard again (the
    // touch screen's finishing may have left it disabled, and the focus was
    // on the button that opened it).
    activateWindow();
    edtref->setEnabled(true);
    edtref->setFocus();
}

void Tfrmprinc::btutilClick()
{
    AbrirUtilitarios();
    // The total LimparItem shows is the next item's: nothing is written
    // between the two.
    PrepararProximoItem(LimparItem());
}

// A true result means that the program has to end, here with the full closing steps of FormClose.
void Tfrmprinc::btcaixaClick()
{
    if (ResumoOuFechamentoTurno())
        encerrarPrograma(true);
}

// The updater is started before this program goes. The false skips the log entry, the backup and
// the saving of the layouts, and closeEvent does not make up for them because encerrarPrograma
// marks them as done.
void Tfrmprinc::imagem_cabecalhoDblClick()
{
    IniciarAtualizador();
    encerrarPrograma(false);
}

// The label is hidden once the call has returned. If it throws, the label stays and can be clicked
// again.
void Tfrmprinc::lb_contingenciasClick()
{
    nfceServices().ResolvePending();
    lb_contingencias->hide();
}

// Puts the sale's state at its starting values, with -1 for no last sale yet, and lays the window
// out for the primary screen, or for the design size when there is none.
void Tfrmprinc::FormCreate()
{
    preco_digitado = 0;
    sistema_executando = false;
    Numero_de_Romaneio.clear();
    Terminal_Tipo_de_Movimento = 0;
    entrou = false;
    limpar_campos = false;
    numero_da_ultima_venda = -1;
    Terminal_Vender_itens_do_KIT = false;
    const QScreen* tela = QGuiApplication::primaryScreen();
    Relayout(tela ? tela->size() : QSize(kDesignWidth, kDesignHeight));
    host_varnolt.clear();
}

// Refills the grid in the order of kBotoes. The cell is the quotient and the remainder by the
// buttons per row: with 11 per row, index 24 goes to row 2, column 2. It serves the first
// arrangement as well as each later change of width.
void Tfrmprinc::arrumarBotoes(const LayoutPrinc& l, QWidget* barra)
{
    auto* grade = static_cast<QGridLayout*>(barra->layout());
    int i = 0;
    for (const Botao& b : kBotoes) {
        auto* bt = barra->findChild<QToolButton*>(QLatin1String(b.nome), Qt::FindDirectChildrenOnly);
        bt->setMinimumSize(kLarguraBotao, l.alturaBotao);
        // The kit's glyph goes beside its caption on the lower rows.
        if (!bt->icon().isNull())
            bt->setToolButtonStyle(l.alturaBotao < kAlturaBotao ? Qt::ToolButtonTextBesideIcon
                                                                : Qt::ToolButtonTextUnderIcon);
        grade->removeWidget(bt);
        grade->addWidget(bt, i / l.botoesPorLinha, i % l.botoesPorLinha);
        ++i;
    }
    // The rows and columns a wider screen used are given no room now.
    for (int r = 0; r < grade->rowCount(); ++r)
        grade->setRowStretch(r, r * l.botoesPorLinha < i ? 1 : 0);
    // Going from 17 to 11 per row leaves columns 11 to 16 empty. A stretch of 0 keeps them from
    // taking part of the width.
    for (int c = 0; c < grade->columnCount(); ++c)
        grade->setColumnStretch(c, c < l.botoesPorLinha ? 1 : 0);
}

// Applies a layout to the existing widgets and can be repeated for any size. Names without a
// widget are skipped.
void Tfrmprinc::Relayout(const QSize& telaSize)
{
    // Stored before anything is resized: the resize below raises resizeEvent, which lays out again
    // only when the size differs from this one.
    tamanhoTela_ = telaSize;
    const LayoutPrinc l = LayoutParaTela(telaSize);
    for (const auto& [nome, retangulo] : l.geometria)
        if (QWidget* w = findChild<QWidget*>(nome))
            w->setGeometry(retangulo);
    arrumarBotoes(l, ScrollBox1->widget());
    // The default column widths depend on the grid's new width. Before the model exists there are
    // no columns to arrange.
    if (modeloVenda_)
        arrumarGradeVenda();
    NFCe_Titulo->setFont(ui::pointFont(l.fonteTitulo, true));
    resize(telaSize.width(), telaSize.height());
    fundo->setGeometry(0, 0, telaSize.width(), telaSize.height() - 20);
}

// --- Activation --------------------------------------------------------

void Tfrmprinc::definirHostServicos(const QString& host)
{
    // The holder keeps only a bare host name or address; anything else is
    // as good as no answer.
    DefineHost_qvd_ws(host);
    if (::host_qvd_ws().isEmpty())
        DefineHost_qvd_ws(kHostServicosPadrao);
    // The member mirrors what the global holder accepted, so it is copied last, when the default
    // may already have replaced a refused host.
    host_qvd_ws = ::host_qvd_ws();
}

// Asks for the service host without blocking: the activation goes on and the answer arrives later
// from the event loop. It is repeated at each activation.
void Tfrmprinc::buscarServicos()
{
    const QString url = PathSettings(dm().dblocal).get(PathField::SERVICOS_Lista_URL).trimmed();
    if (url.isEmpty()) {
        // Without a list address the default is set once; a host already known is kept.
        if (host_qvd_ws.isEmpty())
            definirHostServicos(QString());
        return;
    }
    // The network manager is created at the first request and reused after that; the window owns
    // it.
    if (!rede_)
        rede_ = new QNetworkAccessManager(this);
    QNetworkRequest pedido{QUrl(url)};
    // After 5 seconds the transfer is aborted and finishes with an error, which leads to the
    // default host like any other failure.
    pedido.setTransferTimeout(5000);
    QNetworkReply* resposta = rede_->get(pedido);
    // The window is the connection's context, so the lambda is not called once the window is gone.
    // deleteLater is used because a reply must not be deleted inside its own signal.
    connect(resposta, &QNetworkReply::finished, this, [this, resposta] {
        resposta->deleteLater();
        const bool ok = resposta->error() == QNetworkReply::NoError;
        definirHostServicos(ok ? LerTag(QStringLiteral("host"), QString::fromUtf8(resposta->readAll())) : QString());
    });
}

QString Tfrmprinc::ArquivoInstancia() { return ProgramFolder::file(QStringLiteral("quorvel.lock")); }

// Holds a lock file in the program folder for as long as the window lives. Activation asks again
// after each dialog, and the lock already held answers true at once.
bool Tfrmprinc::unicaInstancia()
{
    if (instancia_)
        return true;
    auto lock = std::make_unique<QLockFile>(ArquivoInstancia());
    // With 0 the lock's age does not count, so a terminal left open all day does not lose its lock
    // to a second start.
    lock->setStaleLockTime(0); // a lock left by a program that died is taken over
    // Does not wait: a lock held by another running instance gives false immediately.
    if (!lock->tryLock(0))
        return false;
    instancia_ = std::move(lock);
    return true;
}

// Ends the program from any step. comFechamento chooses whether FormClose logs, backs up and saves
// the layouts before the exit is requested.
void Tfrmprinc::encerrarPrograma(bool comFechamento)
{
    // Set first, so an activation queued by a dialog that closes during the ending returns at
    // once.
    encerrado_ = true;
    if (comFechamento)
        FormClose();
    // Has to come after FormClose, which does nothing once this flag is set. Set here, it also
    // keeps closeEvent from running those steps when they were to be skipped.
    fechado_ = true;
    requestProgramExit();
    close();
}

// Runs on the first show and after each modal dialog. It checks the single instance, the file
// server and the data folder in that order, does the opening steps once, and then refreshes what a
// dialog may have changed. A failed check ends the program and returns.
void Tfrmprinc::FormActivate()
{
    if (ativando_ || encerrado_ || !HasDm())
        return;
    // The alerts below are modal and trigger the after-modal callback when they close. This flag
    // keeps that from starting a second activation inside this one.
    ativando_ = true;
    // The destructor clears the flag on each return and also when an exception leaves the method;
    // left set, it would block all later activations.
    struct Fim {
        bool& flag;
        ~Fim() { flag = false; }
    } fim{ativando_};

    PathSettings path(dm().dblocal);
    ConfignfSettings confignf(dm().dbdados);
    buscarServicos();
    TEF_Salvar_Dados = true;
    QDir().mkpath(ProgramFolder::file(QStringLiteral("TEF_TEMP")));

    if (!unicaInstancia()) {
        showMinimized();
        currentSound().beep();
        MostraAlerta(
            QString::fromUtf8("O aplicativo já está aberto. Não é possível abrir uma segunda instância do mesmo !"), 0);
        encerrarPrograma(true);
        return;
    }

    const QString payer = path.get(PathField::PAYER_Comando);
    // Started only when a login is configured, the command is not blank and the process is not
    // already running, since this point is passed after each dialog.
    if (!confignf.get(ConfignfField::PAYER_login).isEmpty() && !payer.trimmed().isEmpty()
        && !ProcessoEmExecucao(programaDoComando(payer), false))
        IniciaComando(payer, ProgramFolder::path());

    // The server is tested before the folder, because the folder is looked for on that server.
    // Both failures end without the log entry, the backup and the layouts.
    if (!ServidorAtivo()) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("O servidor de arquivos não está ativo !"), 0);
        encerrarPrograma(false);
        return;
    }
    if (!PastaExisteServidor(PastaDados())) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("A pasta do banco de dados no servidor não existe !"), 0);
        encerrarPrograma(false);
        return;
    }

    if (!entrou) {
        // The terminal's default movement type ("0" and "-1" both mean the
        // sale) and service fee, on the first activation only: an activation
        // follows every dialog, and the operator's choice of type (CTRL+Q)
        // or fee (CTRL+D) holds until the sale is cleared (PadroesDoTerminal).
        Terminal_Tipo_de_Movimento = std::max(0, path.get(PathField::Tipo_de_Movimento_Padrao));
        // Values below 2 start the terminal with the fee off.
        Terminal_Taxa_de_Servicos = confignf.get(ConfignfField::tipo_taxa_servico) >= 2;
    }
    MostrarTipoMovimento();

    if (!entrou) {
        // Sets entrou itself. It can also end the program, when the login is refused, so
        // encerrado_ is tested before going on.
        executarUmaVez();
        if (encerrado_)
            return;
    }

    AtualizarTitulo();
    // Mode 1 works on the touch screen with this window minimized. This is outside the first-run
    // block, so later activations open it again, unless the exit was already requested.
    if (path.get(PathField::NFCE_Modo_operacao) == 1 && !programExitRequested()) {
        showMinimized();
        saleScreens().ShowTouchScreen();
    }
    iniciarProgramasExternos();
    emitir_nfe = false;
    // The process is looked for again, because it may have been started a few steps above. The
    // login is tried only when it is found running.
    if (!confignf.get(ConfignfField::PAYER_login).isEmpty() && !payer.trimmed().isEmpty()
        && ProcessoEmExecucao(programaDoComando(payer), false))
        TEF_Payer_Login = paymentServices().LoginPayer();
}

void Tfrmprinc::AtualizarTitulo()
{
    PathSettings path(dm().dblocal);
    setWindowTitle((path.get(PathField::NFCE_Fiscal_NaoFiscal) == 0 ? QStringLiteral("NFCe ")
                                                                    : QStringLiteral("TERMINAL DE ATENDIMENTO "))
                   + QStringLiteral(" v.") + VersaoDoPrograma());
}

// The opening steps: tables, grid, customer, login, tax table, shift and leftovers of the last
// run. Tables come first since the rest reads them, and the login comes before anything that works
// in the operator's name.
void Tfrmprinc::executarUmaVez()
{
    PathSettings path(dm().dblocal);
    const QString logo = ProgramFolder::file(QStringLiteral("logo_cabecalho.bmp"));
    if (QFile::exists(logo))
        imagem_cabecalho->setPixmap(QPixmap(logo));
    Desativar_Juros_no_Parcelamento = false;
    if (isVisible())
        showMaximized();

    for (DataSet* row : {&dm().tblsistema, &dm().tblconfignf})
        if (!row->Active())
            row->Open();
    if (!tblforma().Active())
        tblforma().Open();
    // Closed and opened again, so the rows are read afresh even if something had opened the sale
    // before.
    tblvenda().Close();
    tblvenda().Open();
    if (!tblvenda2().Active())
        tblvenda2().Open();
    // Needs tblvenda open: on a closed table rotularGradeVenda returns without naming or hiding a
    // field.
    if (!modeloVenda_)
        mostrarGradeVenda();
    if (Venda_cliente.nome.isEmpty())
        ClienteConsumidor();
    status_cliente->setText(QStringLiteral("Cliente : ") + Venda_cliente.cnpj + QStringLiteral(" - ")
                            + Venda_cliente.nome);
    LimparItem();
    // Set before the dialogs and services below. If one of them throws, the next activation does
    // not repeat the opening steps.
    entrou = true;

    PrepararPrimeiraExecucao();
    saleScreens().ReloadLabelFields();

    SistemaSettings sistema(dm().dbdados);
    // The login is asked only in mode 0 and when the setting wants it. The main user's name and
    // code also become the operator and seller shown for the sale.
    if (path.get(PathField::NFCE_Modo_operacao) == 0 && sistema.get(SistemaField::PEDIR_SENHA)) {
        AutorizarOperacao(1, true, login, false, QString());
        usuario_logado_nome->setText(QStringLiteral("Operador: ") + login.Usuario_principal_Nome);
        Terminal_Codigo_vendedor = login.Usuario_principal_codigo;
        lbvendedor->setText(QStringLiteral("Vendedor : ") + QString::number(login.Usuario_principal_codigo)
                            + QLatin1Char(' ') + login.Usuario_principal_Nome);
        // The names are already on screen here, but the secondary user's flag decides: without it
        // the program ends and the caller sees encerrado_.
        if (!login.Usuario_secundario_logado) {
            currentSound().beep();
            MostraAlerta(QString::fromUtf8("Usuário não autorizado a efetuar a operação !"), 0);
            encerrarPrograma(false);
            return;
        }
    }

    // A table never loaded is missing, not expired.
    const QDate vigencia = sistema.get(SistemaField::ibpt_vigencia);
    // The date itself already counts as expired: with a validity of the 31st the question comes on
    // the 31st. An invalid date asks too, with the other text.
    if (!vigencia.isValid() || Clock::today() >= vigencia) {
        currentSound().beep();
        if (MostraAlerta(vigencia.isValid()
                             ? QString::fromUtf8("Vigência IBPT expirada. Deseja atualizar agora ?!")
                             : QString::fromUtf8("Tabela IBPT ainda não carregada. Deseja carregar agora ?!"),
                         1))
            saleScreens().UpdateTaxTable();
    }
    QCoreApplication::processEvents();

    VerificacoesIniciais();
    AbrirTurno();
    // The first delivery refresh happens now, and this call also starts the 15 second cycle.
    timerTimer();
    registrar(QStringLiteral("ENTRA NO SISTEMA"));
    // A sale the last run recorded without finishing it is finished now,
    // before the sweep of pending notes looks at its note.
    RetomarVendaGravada();

    Database& banco = dm().dbdados;
    // Customer 1 must exist as the plain consumer. It is inserted only when missing, so a shop
    // that edited the record keeps its own.
    if (banco.Select(QStringLiteral("select codigo from cliente where codigo=1")).rows.empty()) {
        Transaction tx(banco);
        banco.Exec(QStringLiteral("insert into cliente (codigo,nome) values(1,?)"), {QStringLiteral("CONSUMIDOR")});
        tx.commit();
    }
    // A default of 60, stored only when a camera host is configured and no value was chosen.
    if (path.isEmpty(PathField::CAMERA_Compressao) && !path.get(PathField::CAMERA_IP_Host).isEmpty())
        path.set(PathField::CAMERA_Compressao, 60);
    ConfignfSettings confignf(banco);
    // The road to the authority is checked before any note needs it.
    if (path.get(PathField::NFCE_Fiscal_NaoFiscal) == 0)
        nfceServices().CheckServicesList();
    // The automatic sweep needs a configured series as well as the setting that allows it.
    if (!confignf.get(ConfignfField::serie).isEmpty() && path.get(PathField::NFCe_Resolver_pendencias_automatico))
        nfceServices().ResolvePending();
    if (banco.InTransaction()) {
        // Whatever the sweep left half done is not the shop's data: undone.
        while (banco.InTransaction())
            banco.Rollback();
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("Houve um problema ao processar pendências. Por favor contacte o suporte "
                                       "informando esta mensagem !"),
                     0);
    }
}

// Called at each activation, so the program is started again if it was closed meanwhile; one that
// is still running is left alone.
void Tfrmprinc::iniciarProgramasExternos()
{
    PathSettings path(dm().dblocal);
    const QString comando = path.get(PathField::COMPRA_Comando_XML);
    if (!path.get(PathField::COMPRA_Gerenciar_XML_automatico) || comando.trimmed().isEmpty())
        return;
    if (ProcessoEmExecucao(programaDoComando(comando), false))
        return;
    // The flag file is written and closed before the command starts, so it is complete when the
    // new process can read it.
    QFile flag(ProgramFolder::file(QStringLiteral("confxmlc.txt")));
    if (flag.open(QIODevice::WriteOnly | QIODevice::Truncate))
        flag.write("true");
    flag.close();
    IniciaComando(comando, ProgramFolder::path());
}

void Tfrmprinc::PrepararPrimeiraExecucao()
{
    PathSettings path(dm().dblocal);
    setWindowTitle((path.get(PathField::NFCE_Fiscal_NaoFiscal) == 0 ? QStringLiteral("NFCe")
                                                                    : QStringLiteral("TERMINAL DE ATENDIMENTO "))
                   + QStringLiteral(" v.") + VersaoDoPrograma());
    const QString imagem = ProgramFolder::file(QStringLiteral("fundo.bmp"));
    if (QFile::exists(imagem))
        fundo->setPixmap(QPixmap(imagem));
    cobrirJanela();
    // The plain title is set here, before VerificacoesIniciais may append its suffix to it.
    NFCe_Titulo->setText(QStringLiteral("PDV NFC-e - Vendas"));
    ui::setTone(*NFCe_Titulo, ui::Tone::Navy);
    QCoreApplication::processEvents();
    PrepararDadosPrimeiraExecucao();
}

void Tfrmprinc::VerificacoesIniciais()
{
    if (!homologacaoMarcada_) {
        // The suffix is appended to the current title, so a second pass would write it twice. The
        // flag allows one pass only.
        homologacaoMarcada_ = true;
        if (ConfignfSettings(dm().dbdados).get(ConfignfField::operacao) == 0) {
            NFCe_Titulo->setText(NFCe_Titulo->text() + QString::fromUtf8(" - Homologação"));
            ui::setTone(*NFCe_Titulo, ui::Tone::Alert);
        }
    }
    ::VerificacoesIniciais();
}

// The label is refreshed after the choice, whether or not the type changed.
void Tfrmprinc::EscolherTipoMovimento()
{
    saleScreens().ChooseMovementType();
    MostrarTipoMovimento();
}

// --- Timers and grids --------------------------------------------------

void Tfrmprinc::timerTimer()
{
    // Stopped while the panel refreshes, so a refresh slower than 15 seconds cannot overlap with
    // the next tick. The restart below is reached after a failure too, since the exception is
    // caught.
    timer->stop();
    LiberaMemoria();
    try {
        if (HasDm() && PathSettings(dm().dblocal).get(PathField::Entrega_Mostrar_Painel))
            saleScreens().RefreshDeliveryPanel();
    } catch (const std::exception&) {
        // The next tick tries again.
    }
    timer->setInterval(15000);
    timer->start();
}

void Tfrmprinc::TimerbalancaTimer()
{
    LiberaMemoria();
    // The reading comes through balancaLePeso; nothing here may stop the
    // sales screen.
    try {
        // A timeout has its own handler ahead of the general one: it clears the weight and shows
        // the cause. Other scale errors leave the screen as it was until the next tick.
        balanca->LePeso(1000);
    } catch (const ScaleTimeout&) {
        // Silence: the weight shown is no longer the platter's.
        pesoDoItem.semResposta();
        ShowText(QStringLiteral("edtqtde"), FormataValor5(0).trimmed());
        ShowText(QStringLiteral("aviso"), pesoDoItem.causa());
    } catch (const ScaleError&) {}
}

// The timer goes first, so no tick asks for a weight after the scale is switched off.
void Tfrmprinc::StopScale()
{
    Timerbalanca->stop();
    balanca->Desativar();
    balanca_ativa = false;
}

void Tfrmprinc::btncmClick()
{
    // The NCM refused for the product of the selected line, corrected in the
    // catalogue and copied into the line.
    naLinhaDaGrade();
    DataSet& venda = tblvenda();
    // A closed or empty sale, or a line with a blank code, gives an empty text and ends in the
    // warning below.
    const QString codigo = venda.Active() && !venda.IsEmpty()
                               ? venda.FieldByName(QStringLiteral("codigo")).AsString().trimmed()
                               : QString();
    if (codigo.isEmpty()) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("Não foi selecionado ítem da venda para alterar o NCM !"), 0);
        return;
    }
    const QString ncm = productServices().EditNcm(codigo);
    venda.Edit();
    venda.FieldByName(QStringLiteral("ncm")).SetAsString(ncm);
    venda.Post();
}

// Moves the sale to the row chosen in the grid. A row passed in wins, then the selected row, then
// the current cell. Grid rows count from 0 and records from 1, so row 4 is record 5. Without a
// valid row the table stays where it is, and it is not moved when already there.
void Tfrmprinc::naLinhaDaGrade(const QModelIndex& linha)
{
    QModelIndex escolhida = linha;
    if (!escolhida.isValid() && dbgridprod->selectionModel()) {
        const QModelIndexList marcadas = dbgridprod->selectionModel()->selectedRows();
        escolhida = marcadas.isEmpty() ? dbgridprod->currentIndex() : marcadas.front();
    }
    DataSet& venda = tblvenda();
    if (escolhida.isValid() && venda.Active() && escolhida.row() < venda.RecordCount()
        && venda.RecNo() != escolhida.row() + 1)
        venda.SetRecNo(escolhida.row() + 1);
}

void Tfrmprinc::dbgridprodDblClick(const QModelIndex& linha)
{
    naLinhaDaGrade(linha);
    EditarItemVenda();
    // Back to the item field: the next code, or F5, goes on with the sale.
    edtref->setFocus();
}

void Tfrmprinc::btfimClick() { FinalizarPeloBotao(); }

void Tfrmprinc::btfimnfceClick() { FinalizarEEmitirNFCe(); }

void Tfrmprinc::btnfceClick() { EmitirNFCeUltimaVenda(); }

// The field's text is passed to the cancellation and cleared afterwards, so it is not sold as an
// item by the next Enter.
void Tfrmprinc::btcancelamentoClick()
{
    CancelarVendaGravada(edtref->text());
    edtref->clear();
}

void Tfrmprinc::btcancelavendaClick() { CancelarVendaEmAndamento(); }

// The deletion works on the table's current record, so the grid's selection has to be carried over
// first.
void Tfrmprinc::btapagaitemClick()
{
    naLinhaDaGrade();
    ApagarItemVenda();
}

// Returns true for a key it has handled. With false the grid receives it, which keeps the arrows
// and paging working.
bool Tfrmprinc::dbgridprodKey(int key, const QString& text)
{
    if (key == Qt::Key_Return || key == Qt::Key_Enter) {
        dbgridprodDblClick();
        return true;
    }
    if (key == Qt::Key_Escape) {
        edtref->setFocus();
        return true;
    }
    // The function keys do on the grid what they do on the item field (F9
    // is the one that came here).
    if (key >= Qt::Key_F1 && key <= Qt::Key_F12 && key != Qt::Key_F9) {
        edtref->setFocus();
        return edtrefKeyDown(key, Qt::NoModifier);
    }
    if (key == Qt::Key_Delete) {
        // Goes through the button, so the key takes the same protected path as a click.
        if (auto* bt = findChild<QAbstractButton*>(QStringLiteral("btapagaitem")))
            bt->click();
        return true;
    }
    // A character typed while the grid has the focus belongs to the next code: it is added to the
    // item field, so "78" and a typed 9 give "789", and the cursor goes to the end for the
    // following ones.
    if (text.size() == 1) {
        const QChar c = text.at(0);
        if ((c >= QLatin1Char('0') && c <= QLatin1Char('9')) || (c >= QLatin1Char('A') && c <= QLatin1Char('z'))) {
            edtref->setFocus();
            edtref->setText(edtref->text() + c);
            edtref->end(false);
            return true;
        }
    }
    return false;
}

void Tfrmprinc::dbgridagendaDblClick()
{
    // The panel's timer rests while the delivery dialog is open, so it does not refresh the same
    // data underneath.
    timer->stop();
    tabServices().ShowDeliveryControl();
    timer->start();
    edtref->setFocus();
}

bool Tfrmprinc::eventFilter(QObject* watched, QEvent* event)
{
    // A handler that fails is shown, and its key or click goes no further.
    bool tratado = true;
    ExecutaProtegido([&] { tratado = filtrarEvento(watched, event); });
    return tratado;
}

// Sorts the events of the watched widgets. True consumes an event; what no branch takes goes to
// the base class.
bool Tfrmprinc::filtrarEvento(QObject* watched, QEvent* event)
{
    if (watched == dbgridprod && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        if (dbgridprodKey(key->key(), key->text()))
            return true;
    }
    // The item field's keys are decided entirely by teclaDoCampo, and its result says whether the
    // edit still gets them.
    if (watched == edtref && event->type() == QEvent::KeyPress)
        return teclaDoCampo(*static_cast<QKeyEvent*>(event));
    if (watched == dbgridagenda->viewport() && event->type() == QEvent::MouseButtonDblClick) {
        dbgridagendaDblClick();
        return true;
    }
    if (watched == imagem_cabecalho && event->type() == QEvent::MouseButtonDblClick) {
        imagem_cabecalhoDblClick();
        return true;
    }
    if (watched == lb_contingencias && event->type() == QEvent::MouseButtonRelease) {
        lb_contingenciasClick();
        return true;
    }
    // The focus event is passed on after edtqtdeEnter has run, but a key press always ends here.
    // Only a key that yields exactly one character is forwarded.
    if ((watched == edtqtde || watched == edtsubtotal || watched == edttotal)) {
        if (event->type() == QEvent::FocusIn) {
            edtqtdeEnter();
        } else if (event->type() == QEvent::KeyPress) {
            const QString texto = static_cast<QKeyEvent*>(event)->text();
            if (texto.size() == 1)
                edtqtdeKeyPress(texto.at(0));
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

// Makes the model once; later readings of the table arrive through the signals connected here.
void Tfrmprinc::mostrarGradeVenda()
{
    if (modeloVenda_)
        return;
    DataSet& venda = tblvenda();
    // Called directly as well as by the signal below, because the table is normally open by now
    // and its next reset may be far off.
    rotularGradeVenda(venda);
    // Connected before the model is made: a reading that gives the table
    // new fields has them named and hidden before the grid takes its columns.
    connect(&venda, &DataSet::rowsReset, this, [this, &venda] { rotularGradeVenda(venda); });
    modeloVenda_ = new DataSetModel(&venda, this);
    dbgridprod->setModel(modeloVenda_);
    // setModel creates the selection model, so it has to come before this line reads it.
    modeloVenda_->followSelection(dbgridprod->selectionModel());
    dbgridprod->horizontalHeader()->setStretchLastSection(true);
    // A model reset (the lines read again) puts the header back in the
    // fields' order: the arrangement follows it.
    connect(modeloVenda_, &QAbstractItemModel::modelReset, this, &Tfrmprinc::arrumarGradeVenda);
    arrumarGradeVenda();
    aplicarLayoutsGrades();
}

void Tfrmprinc::rotularGradeVenda(DataSet& venda)
{
    // The version stored after the last pass tells whether the table has new fields. Readings that
    // keep the same ones return here without relabelling.
    if (!venda.Active() || venda.FieldsVersion() == camposRotulados_)
        return;
    camposRotulados_ = venda.FieldsVersion();
    // The operator's columns, by their captions; a shop's layout file
    // gives them their order and widths, never other columns.
    const auto colunas = ColunasVenda();
    for (const QString& nome : venda.FieldNames()) {
        Field& f = venda.FieldByName(nome);
        const auto coluna = std::find_if(colunas.begin(), colunas.end(), [&nome](const ColunaVenda& c) {
            return nome.compare(QLatin1String(c.campo), Qt::CaseInsensitive) == 0;
        });
        // A field without an entry in ColunasVenda is hidden. Names are compared without regard to
        // case.
        f.Visible = coluna != colunas.end();
        if (f.Visible)
            f.DisplayLabel = QString::fromUtf8(coluna->legenda);
    }
    FormatarCamposVenda(venda);
}

// A saved layout file decides everything; only without one are the order and widths taken from
// ColunasVenda. Needs modeloVenda_ to exist.
void Tfrmprinc::arrumarGradeVenda()
{
    const QString arquivo = ProgramFolder::file(kLayoutItens);
    if (QFile::exists(arquivo)) {
        GridLayoutFile::apply(*dbgridprod, GridLayoutFile::read(arquivo));
        return;
    }
    QHeaderView* cabecalho = dbgridprod->horizontalHeader();
    const auto colunas = ColunasVenda();
    // The captions are measured in the header's own font plus 14 pixels, so the computed widths
    // can take the real text into account.
    const std::vector<int> larguras = LargurasColunasVenda(dbgridprod->width() - 20, [cabecalho](const char* legenda) {
        return cabecalho->fontMetrics().horizontalAdvance(QString::fromUtf8(legenda)) + 14;
    });
    for (size_t destino = 0; destino < colunas.size(); ++destino)
        for (int c = 0; c < modeloVenda_->columnCount(); ++c)
            if (modeloVenda_->fieldAt(c)->FieldName().compare(QLatin1String(colunas[destino].campo),
                                                              Qt::CaseInsensitive)
                == 0) {
                // moveSection counts visible positions while c is the model's column, hence
                // visualIndex. Filling from left to right, a later move does not disturb columns
                // already placed. setColumnWidth takes the model's column again.
                cabecalho->moveSection(cabecalho->visualIndex(c), static_cast<int>(destino));
                dbgridprod->setColumnWidth(c, larguras[destino]);
            }
}

void Tfrmprinc::aplicarLayoutsGrades()
{
    GridLayoutFile::apply(*dbgridprod, GridLayoutFile::read(ProgramFolder::file(kLayoutItens)));
    GridLayoutFile::apply(*dbgridagenda, GridLayoutFile::read(ProgramFolder::file(kLayoutEntregas)));
}

void Tfrmprinc::salvarLayoutsGrades()
{
    // A grid without columns (its data never opened) leaves its file as it was.
    for (auto [grade, arquivo] : {std::pair{dbgridprod, kLayoutItens}, {dbgridagenda, kLayoutEntregas}}) {
        const QList<GridColumnLayout> colunas = GridLayoutFile::capture(*grade);
        if (!colunas.isEmpty())
            GridLayoutFile::write(ProgramFolder::file(arquivo), colunas);
    }
}

// --- Closing -----------------------------------------------------------

void Tfrmprinc::FormClose()
{
    // Both encerrarPrograma and closeEvent lead here; the flag makes the second call do nothing.
    if (fechado_)
        return;
    // Set before the work starts, so a close event that arrives during the backup does not begin
    // it again.
    fechado_ = true;
    registrar(QStringLiteral("ENCERRAMENTO DO PROGRAMA"));
    try {
        // The setting is read from the local database, so HasDm is tested first.
        if (HasDm() && PathSettings(dm().dblocal).get(PathField::BACKUP_Automatico) && copiaSeguranca)
            copiaSeguranca();
    } catch (const std::exception&) {
        // The backup never stops the closing.
    }
    // After the caught backup, so the layouts are saved even when it failed, and while the grids
    // still exist.
    salvarLayoutsGrades();
}

void Tfrmprinc::closeEvent(QCloseEvent* event)
{
    FormClose();
    QMainWindow::closeEvent(event);
}

void Tfrmprinc::showEvent(QShowEvent* event)
{
    QMainWindow::showEvent(event);
    // Minimizing, maximizing or hiding can show the window again; only the first show sets up the
    // activation.
    if (exibido_)
        return;
    exibido_ = true;
    // The activation steps run on the first show and whenever a modal form
    // of the program has closed; switching programs does not repeat them.
    // One single-shot timer queues them (the events of the moment finish first).
    if (!ativacao_) {
        ativacao_ = new QTimer(this);
        ativacao_->setSingleShot(true);
        // An interval of 0 fires on return to the event loop. Starting a timer that is already
        // waiting only restarts it, so several dialogs closed in a row cause one activation.
        ativacao_->setInterval(0);
        connect(ativacao_, &QTimer::timeout, this, Protegido([this] {
                    FormActivate();
                    emit ativacaoConcluida();
                }));
    }
    // The callback is kept outside this window and could outlive it, so it holds a guarded pointer
    // and does nothing once that is null.
    QPointer<Tfrmprinc> self(this);
    ModalDialogs::setAfterModal([self] {
        // Dialogs closed during an activation do not queue another one.
        if (self && !self->ativando_)
            self->ativacao_->start();
    });
    ativacao_->start();
}

void Tfrmprinc::resizeEvent(QResizeEvent* event)
{
    QMainWindow::resizeEvent(event);
    // Maximized, the window has the screen less the desktop's bars and its
    // own title: the components follow the room it really gets, so the
    // bottom row stays in sight. A window too small to be a sales screen
    // keeps the layout it had.
    const QSize sala = event->size();
    // 1366 x 728 is laid out anew, while 800 x 500 keeps the last layout. The comparison with
    // tamanhoTela_ skips the work when Relayout itself caused the resize.
    if (sala != tamanhoTela_ && sala.width() >= 1024 && sala.height() >= 600)
        Relayout(sala);
    // Here, before the window's first painting: sized by the activation
    // after it maximized the window, the background under every component
    // and the bar under its buttons made the whole window paint again.
    cobrirJanela();
}

void Tfrmprinc::cobrirJanela()
{
    fundo->setGeometry(0, 0, width(), height() - 20);
    // Only the width follows the window; the height stays as the layout gave it, because the
    // button rows were computed for it.
    ScrollBox1->resize(width(), ScrollBox1->height());
}

// --- SaleScreenView ----------------------------------------------------

namespace {

// The window's component of that name, as findChild finds it: a scan shows a
// dozen texts, so where each one stands is kept (while it lives, keeps its
// name and stays in the window).
QWidget* componenteDaJanela(QWidget* janela, const QString& nome)
{
    // Keyed by name alone, not by window, so each hit is checked: the pointer is still alive, the
    // name unchanged, and this window an ancestor. A name not found is stored as null and searched
    // for again at the next call.
    thread_local QHash<QString, QPointer<QWidget>> achados;
    const auto a = achados.constFind(nome);
    if (a != achados.cend()) {
        QWidget* w = a->data();
        if (w && w->objectName() == nome && janela->isAncestorOf(w))
            return w;
    }
    QWidget* w = janela->findChild<QWidget*>(nome);
    achados.insert(nome, w);
    return w;
}

} // namespace

// Lets the sale's routines write to the window by component name without knowing its widgets. An
// unknown name is ignored, and a widget that is no label, edit or button gets the colour only.
void Tfrmprinc::ShowText(const QString& component, const QString& text, TextColor color)
{
    QWidget* w = componenteDaJanela(this, component);
    if (!w)
        return;
    if (auto* label = qobject_cast<QLabel*>(w)) {
        label->setText(text);
    } else if (auto* edit = qobject_cast<QLineEdit*>(w)) {
        // A display field that shows the text already keeps it (setting it
        // again lays it out again).
        if (!edit->isReadOnly() || edit->text() != text)
            edit->setText(text);
    } else if (auto* button = qobject_cast<QAbstractButton*>(w)) {
        button->setText(text);
    }
    // Most calls ask for the colour the field already has: setTone then
    // leaves the widget as it is.
    switch (color) {
    case TextColor::Unchanged: break;
    case TextColor::Navy: ui::setTone(*w, ui::Tone::Navy); break;
    case TextColor::Red: ui::setTone(*w, ui::Tone::Alert); break;
    case TextColor::Green: ui::setTone(*w, ui::Tone::Ok); break;
    }
}

// Remembers text and tone of a label until RestoreText. Keeping the same one twice overwrites the
// first copy, and other kinds of widget are not kept.
void Tfrmprinc::KeepText(const QString& component)
{
    QWidget* w = findChild<QWidget*>(component);
    if (auto* label = qobject_cast<QLabel*>(w))
        guardados_[component] = {label->text(), ui::toneOf(*label)};
}

void Tfrmprinc::RestoreText(const QString& component)
{
    auto* label = findChild<QLabel*>(component);
    const auto g = guardados_.find(component);
    if (!label || g == guardados_.end())
        return;
    label->setText(g->second.first);
    ui::setTone(*label, g->second.second);
    // Removed once used, so a second restore does not bring an old text back over a newer one.
    guardados_.erase(g);
}

void Tfrmprinc::ShowNotice(const QString& caption, int points)
{
    // The plate's own place is saved only when it is hidden or nothing is saved yet. A second
    // notice over a visible one would otherwise store the centred place as the original.
    if (!pnaviso->isVisible() || lugarAviso_.isNull())
        lugarAviso_ = pnaviso->geometry();
    // A plate in the middle of the window, the sale still in sight around
    // it (and behind the dialogs and the DANFCe that may follow).
    if (QWidget* area = pnaviso->parentWidget()) {
        // At most 600 wide, with 20 pixels free at each side in a narrower window: an area of 620
        // gives a plate of 580.
        QRect placa(0, 0, std::min(area->width() - 40, 600), 120);
        placa.moveCenter(area->rect().center());
        pnaviso->setGeometry(placa);
    }
    if (auto* texto = pnaviso->findChild<QLabel*>(QStringLiteral("lbaviso"))) {
        texto->setText(caption);
        QFont fonte = texto->font();
        fonte.setPointSize(points);
        texto->setFont(fonte);
        texto->setWordWrap(true);
    }
    pnaviso->raise();
    pnaviso->show();
    // Long work follows on this thread: the notice is drawn now.
    pnaviso->repaint();
}

void Tfrmprinc::HideNotice()
{
    pnaviso->hide();
    if (!lugarAviso_.isNull())
        pnaviso->setGeometry(lugarAviso_);
    // A null rectangle marks that nothing is saved, so hiding twice does not move the plate.
    lugarAviso_ = QRect();
}

void Tfrmprinc::ShowComponent(const QString& component, bool visible)
{
    if (QWidget* w = componenteDaJanela(this, component))
        w->setVisible(visible);
}

void Tfrmprinc::ShowGlyph(const QString& button, const QString& image)
{
    auto* w = findChild<QAbstractButton*>(button);
    auto* picture = findChild<QLabel*>(image);
    if (!w)
        return;
    // The requested picture's name is recorded on the button even when the picture is missing or
    // empty; in that case the old icon stays.
    w->setProperty("glyph", image);
    if (picture && !picture->pixmap().isNull())
        w->setIcon(QIcon(picture->pixmap()));
}

Tfrmprinc* frmprinc() { return instance.data(); }

// With a window the full closing runs, including log, backup and layouts. Without one there is
// nothing to close and only the exit is requested.
void EncerrarProgramaPelaJanela()
{
    if (Tfrmprinc* principal = frmprinc())
        principal->encerrarPrograma(true);
    else
        requestProgramExit();
}

// Registers the window as the one returned by frmprinc and as the terminal's shared state. Null
// unregisters both.
void setFrmprinc(Tfrmprinc* form)
{
    instance = form;
    SetTerminalState(form);
    // The source reads instance each time a name is wanted rather than capturing form, so after
    // the window is gone it gives an empty name and not a dangling pointer.
    if (form)
        DailyLog::setUserNameSource([] { return instance ? instance->login.Usuario_secundario_nome : QString(); });
}
