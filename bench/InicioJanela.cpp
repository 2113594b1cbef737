// A bare Qt widgets window holding what the sales window holds, in plain Qt
// (no program library, no style sheet, no data): its panels, labels, fields,
// the item grid with its eight column titles and the agenda grid, the
// buttons beside them and the 33 of the button bar, in the same places of
// the 1366x768 design and the same faces and sizes of type (DejaVu Sans, 9
// to 40 points, bold and not), shown maximized as the program shows its
// window. Ready once the whole window has been painted and the queued events
// after that paint have run (bench/ProntoParaOBench.h), then ended: what a
// program that only opens and paints such a window costs to start.
#include "bench/ProntoParaOBench.h"

#include <QApplication>
#include <QGridLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QProgressBar>
#include <QScrollArea>
#include <QStandardItemModel>
#include <QTableView>
#include <QTimer>
#include <QToolButton>

namespace {

QFont fonte(int pontos, bool negrito = false)
{
    QFont f(QStringLiteral("DejaVu Sans"));
    f.setPointSize(pontos);
    f.setBold(negrito);
    return f;
}

template <class W> W* em(W* w, const QRect& r)
{
    w->setGeometry(r);
    return w;
}

QLabel* rotulo(QWidget* pai, const QString& texto, int pontos, const QRect& r)
{
    auto* l = em(new QLabel(texto, pai), r);
    l->setFont(fonte(pontos, true));
    return l;
}

QLineEdit* campo(QWidget* pai, int pontos, const QRect& r, bool mostrador = true)
{
    auto* e = em(new QLineEdit(pai), r);
    e->setFont(fonte(pontos, true));
    e->setReadOnly(mostrador);
    if (mostrador)
        e->setAlignment(Qt::AlignRight);
    return e;
}

QToolButton* botao(QWidget* pai, const QString& texto, const QRect& r = {})
{
    auto* b = new QToolButton(pai);
    b->setText(texto);
    if (r.isValid())
        b->setGeometry(r);
    return b;
}

QFrame* painel(QWidget* pai, const QRect& r)
{
    auto* p = em(new QFrame(pai), r);
    p->setFrameShape(QFrame::StyledPanel);
    return p;
}

QTableView* grade(QWidget* pai, const QStringList& titulos, int pontos, const QRect& r)
{
    auto* g = em(new QTableView(pai), r);
    auto* modelo = new QStandardItemModel(0, static_cast<int>(titulos.size()), g);
    modelo->setHorizontalHeaderLabels(titulos);
    g->setModel(modelo);
    g->setFont(fonte(pontos));
    g->verticalHeader()->hide();
    g->horizontalHeader()->setStretchLastSection(true);
    return g;
}

// The sales window's widgets, where its design puts them.
void montaJanela(QWidget* centro)
{
    em(new QLabel(centro), {0, 0, 1366, 748})->lower(); // the background

    QFrame* titulo = painel(centro, {5, 5, 1270, 60});
    auto* nfce = rotulo(titulo, QStringLiteral("NFC-e"), 34, {0, 0, 1270, 60});
    nfce->setAlignment(Qt::AlignCenter);
    em(new QLabel(titulo), {6, 5, 50, 50});
    rotulo(titulo, QStringLiteral("NFC-es em contingência - Clique aqui para resolver"), 9, {784, 40, 480, 18})->hide();
    botao(centro, QStringLiteral("F1\nAjuda"), {1281, 5, 80, 60});

    QFrame* placa = painel(centro, {5, 70, 880, 32});
    rotulo(placa, QStringLiteral("Tipo Operação:"), 14, {8, 0, 170, 32});
    rotulo(placa, QStringLiteral("Tipo de Movimento"), 14, {180, 0, 480, 32});

    grade(centro,
          {QStringLiteral("Ítem"), QStringLiteral("Código"), QStringLiteral("Descrição"), QStringLiteral("Qtde"),
           QStringLiteral("UN"), QStringLiteral("Unitário R$"), QStringLiteral("Desc. %"), QStringLiteral("Total R$")},
          12, {5, 106, 880, 376});
    grade(centro, {QStringLiteral("Hora"), QStringLiteral("Agenda")}, 10, {890, 70, 471, 180});

    rotulo(centro, QStringLiteral("Digitar..."), 16, {890, 256, 471, 30});
    rotulo(centro, QStringLiteral("Qtde."), 12, {890, 292, 100, 24});
    rotulo(centro, QStringLiteral("0"), 12, {990, 292, 100, 24});
    rotulo(centro, QStringLiteral("Subtotal R$"), 12, {1100, 292, 261, 24});
    campo(centro, 20, {890, 318, 150, 44});
    botao(centro, QStringLiteral("Bal."), {1044, 318, 52, 44});
    campo(centro, 20, {1100, 318, 261, 44});
    campo(centro, 22, {890, 370, 417, 48}, false)->setFocus();
    botao(centro, QStringLiteral("(+)\nBusca"), {1311, 370, 50, 48});
    rotulo(centro, QStringLiteral("Total da venda R$"), 14, {890, 424, 471, 26});
    campo(centro, 40, {890, 452, 471, 76});
    botao(centro, QStringLiteral("F5 - Finalizar"), {890, 534, 232, 44})->setFont(fonte(13, true));
    botao(centro, QStringLiteral("Reiniciar venda"), {1129, 534, 232, 44})->setFont(fonte(13, true));

    rotulo(centro, QString(), 11, {5, 484, 880, 20});
    rotulo(painel(centro, {5, 506, 880, 34}), QStringLiteral("* * *"), 14, {8, 0, 860, 34});
    rotulo(painel(centro, {5, 544, 880, 34}), QString(), 14, {8, 0, 864, 34});

    // The panels the sale shows only now and then.
    QFrame* complemento = painel(centro, {480, 110, 400, 64});
    rotulo(complemento, QStringLiteral("Complementar o produto com"), 11, {4, 4, 392, 24});
    rotulo(complemento, QString(), 13, {4, 32, 392, 28});
    complemento->hide();
    QFrame* comanda = painel(centro, {890, 70, 471, 180});
    auto* grelha = new QGridLayout(comanda);
    grelha->addWidget(new QLabel(QStringLiteral("Comanda/Pedido/Pré Venda carregada"), comanda), 0, 0, 1, 2);
    int linha = 1;
    for (const char* texto : {"Número", "Mesa/Local", "Valor R$", "Código"}) {
        grelha->addWidget(new QLabel(QString::fromUtf8(texto), comanda), linha, 0);
        grelha->addWidget(campo(comanda, 12, {}), linha++, 1);
    }
    comanda->hide();
    QFrame* aviso = painel(centro, {383, 300, 600, 120});
    rotulo(aviso, QStringLiteral("Encerrando movimento"), 20, {0, 0, 600, 120})->setAlignment(Qt::AlignCenter);
    aviso->hide();
    em(new QProgressBar(centro), {5, 582, 1356, 8})->hide();
    em(new QLabel(centro), {0, 0, 16, 16})->hide(); // the kit's two glyphs
    em(new QLabel(centro), {0, 0, 16, 16})->hide();

    // The footer: the message, the seller and the button bar in two rows.
    QFrame* rodape = painel(centro, {0, 592, 1366, 176});
    rotulo(rodape, QString(), 12, {5, 5, 928, 24});
    rotulo(rodape, QString(), 12, {941, 5, 420, 24});
    auto* rolagem = em(new QScrollArea(rodape), {0, 34, 1366, 142});
    rolagem->setFrameShape(QFrame::NoFrame);
    auto* barra = new QWidget;
    auto* botoes = new QGridLayout(barra);
    botoes->setContentsMargins(4, 2, 4, 2);
    botoes->setSpacing(3);
    const char* const legendas[] = {"F3\nGaveta",
                                    "F7\nSangria",
                                    "CTRL+D\nTaxa",
                                    "CTRL+Q\nMovimento",
                                    "Touch",
                                    "F11\nUtilitários",
                                    "Vendedor",
                                    "F2\nCliente",
                                    "F10\nConsulta",
                                    "Etiquetas",
                                    "Produto",
                                    "CTRL+T\nTurno",
                                    "NCM",
                                    "CTRL+O\nKit",
                                    "Obs.",
                                    "Promoções",
                                    "Manufatura",
                                    "Inventário",
                                    "Inventário\naditivo",
                                    "CTRL+B\nCompra",
                                    "Apagar\nítem",
                                    "Cancelar\nvenda",
                                    "Último\ncupom",
                                    "Comple-\nmentos",
                                    "Editar\ncompl.",
                                    "Orçamentos",
                                    "Comandas",
                                    "Pré\nvendas",
                                    "Pedidos",
                                    "Romaneio",
                                    "NFC-e",
                                    "Emitir\nNFC-e",
                                    "NF-e"};
    const int porLinha = (static_cast<int>(std::size(legendas)) + 1) / 2;
    int i = 0;
    for (const char* legenda : legendas) {
        QToolButton* b = botao(barra, QString::fromUtf8(legenda));
        b->setFont(fonte(9, true));
        b->setMinimumSize(76, 62);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        botoes->addWidget(b, i / porLinha, i % porLinha);
        ++i;
    }
    rolagem->setWidget(barra);
    rolagem->setWidgetResizable(true);
}

// The central widget: once it has been painted (its children are painted
// in the same pass), the start is over after the events queued by then.
class Centro : public QWidget {
public:
    Centro(int argc, char** argv) : argc_(argc), argv_(argv) {}

protected:
    void paintEvent(QPaintEvent* event) override
    {
        QWidget::paintEvent(event);
        if (pintado_)
            return;
        pintado_ = true;
        QTimer::singleShot(0, this, [this] {
            qvbench::AvisaPronto(argc_, argv_);
            QCoreApplication::exit(0);
        });
    }

private:
    int argc_;
    char** argv_;
    bool pintado_ = false;
};

} // namespace

int main(int argc, char** argv)
{
    QApplication app(argc, argv);
    QMainWindow janela;
    janela.setWindowTitle(QStringLiteral("Quorvel"));
    janela.setFont(fonte(12));
    auto* centro = new Centro(argc, argv);
    centro->setAutoFillBackground(true); // painted, as the program's screen is
    montaJanela(centro);
    janela.setCentralWidget(centro);
    janela.resize(1366, 768);
    janela.showMaximized();
    return QApplication::exec();
}
