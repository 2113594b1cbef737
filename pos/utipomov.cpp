/*
 * Offers the movement types as a grid of buttons and stores the chosen one in the terminal state.
 * A single table supplies the captions, keys and stored values. Keys arriving at the form or at
 * the back button are turned into clicks on the matching button, so mouse and keyboard both end in
 * escolher. Going back rejects the dialog and leaves the terminal's current type unchanged.
 */
#include "pos/utipomov.h"

#include "core/ui/ModalDialogs.h"
#include "pos/TerminalState.h"
#include "core/ui/kit/Widgets.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>

namespace {

struct Opcao {
    char tecla;
    const char* legenda;
    // The value stored in the terminal state; it does not follow from the key: '1' gives 0, '9'
    // gives 11 and '0' gives 9.
    int tipo;
};

// The order sets the grid position, and tecla() relies on entry i belonging to botoes[i].
const Opcao kOpcoes[] = {
    {'1', "1 - Local", 0},
    {'2', "2 - Internet", 1},
    {'3', "3 - Tele Atendimento", 2},
    {'4', "4 - Entrega a Domicílio", 3},
    {'5', "5 - Fora do Estabelecimento", 4},
    {'6', "6 - Orçamento de venda", 5},
    {'7', "7 - Pré-Venda", 6},
    {'8', "8 - Comanda de consumo", 7},
    {'9', "9 - Pedido", 11},
    {'0', "0 - Saida avulsa de estoque", 9},
};

} // namespace

Tfrmtipomovimento::Tfrmtipomovimento(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmtipomovimento"));
    setWindowTitle(QStringLiteral("Tipo de movimento"));
    QFont f = font();
    f.setPointSize(13);
    f.setBold(true);
    setFont(f);
    auto* grade = new QGridLayout(this);
    auto* titulo = ui::titleBar(this, QStringLiteral("TIPO DE MOVIMENTO"));
    titulo->setAlignment(Qt::AlignCenter);
    grade->addWidget(titulo, 0, 0, 1, 2);
    int i = 0;
    for (const Opcao& o : kOpcoes) {
        auto* b = new QPushButton(QString::fromUtf8(o.legenda), this);
        b->setObjectName(QStringLiteral("bt%1").arg(QLatin1Char(o.tecla)));
        b->setMinimumSize(300, 48);
        b->setAutoDefault(false);
        // Keeps the focus on btvoltar, whose event filter reads the option keys.
        b->setFocusPolicy(Qt::NoFocus);
        const int tipo = o.tipo;
        connect(b, &QPushButton::clicked, this, [this, tipo] { escolher(tipo); });
        // Two per row below the title: entry 0 lands in row 1, column 0, and entry 9 in row 5,
        // column 1.
        grade->addWidget(b, 1 + i / 2, i % 2);
        botoes << b;
        ++i;
    }
    btvoltar = new QPushButton(QStringLiteral("ESC - Voltar"), this);
    btvoltar->setObjectName(QStringLiteral("btvoltar"));
    btvoltar->setAutoDefault(false);
    btvoltar->installEventFilter(this);
    connect(btvoltar, &QPushButton::clicked, this, &QDialog::reject);
    // After the loop i is 10, which gives row 7, below the last options in row 5.
    grade->addWidget(btvoltar, 2 + i / 2, 0, 1, 2);
    ModalDialogs::centreOnMainWindow(*this);
}

// Returns -1 for a key without an option, since 0 is a valid type.
int Tfrmtipomovimento::TipoDaTecla(QChar tecla)
{
    for (const Opcao& o : kOpcoes)
        if (tecla == QLatin1Char(o.tecla))
            return o.tipo;
    return -1;
}

void Tfrmtipomovimento::escolher(int tipo)
{
    // Stored before accept(), so the caller finds the new type as soon as the form closes.
    terminal().Terminal_Tipo_de_Movimento = tipo;
    accept();
}

// Returns true when the key was used. A key without text arrives as a null QChar, which matches no
// option.
bool Tfrmtipomovimento::tecla(int key, QChar texto)
{
    if (key == Qt::Key_Escape) {
        reject();
        return true;
    }
    for (int i = 0; i < botoes.size(); ++i)
        if (texto == QLatin1Char(kOpcoes[i].tecla)) {
            botoes[i]->click();
            return true;
        }
    return false;
}

void Tfrmtipomovimento::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    btvoltar->setFocus();
}

void Tfrmtipomovimento::keyPressEvent(QKeyEvent* event)
{
    if (!tecla(event->key(), event->text().isEmpty() ? QChar() : event->text().at(0)))
        QDialog::keyPressEvent(event);
}

bool Tfrmtipomovimento::eventFilter(QObject* watched, QEvent* event)
{
    // The focused button gets keys before the form does, so they are intercepted here; those
    // tecla() does not take still reach the button.
    if (watched == btvoltar && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (tecla(k->key(), k->text().isEmpty() ? QChar() : k->text().at(0)))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}
