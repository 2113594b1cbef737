/*
 * Builds the numeric keypad from a constant table and holds the key delivery that the alphanumeric
 * keyboard uses as well. A click passes the key code and text from the table through envia to
 * EnviaTeclaAoFoco, which finds the focused widget and sends it a press and a release.
 */
#include "core/ui/TecladoNumerico.h"

#include <QApplication>
#include <QGridLayout>
#include <QKeyEvent>
#include <QPointer>
#include <QPushButton>

namespace {

// A key's caption, what it sends, and its place: linha and coluna give the cell, linhas and
// colunas how many cells it covers. Enter, with 2, 3, 2, 1, fills rows 2 and 3 of column 3.
// Backspace has an empty texto, since it acts by its key code.
struct Tecla {
    const char* legenda;
    int key;
    const char* texto;
    int linha, coluna, linhas, colunas;
};

// The keypad's rows: digits as on a keyboard's numeric block.
constexpr Tecla kTeclas[] = {
    {"7", Qt::Key_7, "7", 0, 0, 1, 1}, {"8", Qt::Key_8, "8", 0, 1, 1, 1},
    {"9", Qt::Key_9, "9", 0, 2, 1, 1}, {"Back", Qt::Key_Backspace, "", 0, 3, 1, 1},
    {"4", Qt::Key_4, "4", 1, 0, 1, 1}, {"5", Qt::Key_5, "5", 1, 1, 1, 1},
    {"6", Qt::Key_6, "6", 1, 2, 1, 1}, {"-", Qt::Key_Minus, "-", 1, 3, 1, 1},
    {"1", Qt::Key_1, "1", 2, 0, 1, 1}, {"2", Qt::Key_2, "2", 2, 1, 1, 1},
    {"3", Qt::Key_3, "3", 2, 2, 1, 1}, {"Enter", Qt::Key_Return, "\r", 2, 3, 2, 1},
    {"0", Qt::Key_0, "0", 3, 0, 1, 2}, {".", Qt::Key_Period, ".", 3, 2, 1, 1},
};

} // namespace

TecladoNumerico::TecladoNumerico(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("teclado"));
    auto* grade = new QGridLayout(this);
    grade->setSpacing(4);
    grade->setContentsMargins(0, 0, 0, 0);
    for (const Tecla& t : kTeclas) {
        auto* b = new QPushButton(QString::fromLatin1(t.legenda), this);
        b->setObjectName(QStringLiteral("tecla") + QString::fromLatin1(t.legenda));
        b->setFocusPolicy(Qt::NoFocus);
        // In a dialog an auto-default button can be pressed by ENTER typed in a field, which would
        // send a stray key.
        b->setAutoDefault(false);
        b->setMinimumSize(64, 48);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QFont f = b->font();
        f.setPointSize(16);
        f.setBold(true);
        b->setFont(f);
        grade->addWidget(b, t.linha, t.coluna, t.linhas, t.colunas);
        connect(b, &QPushButton::clicked, this,
                [this, key = t.key, texto = QString::fromLatin1(t.texto)] { envia(key, texto); });
    }
}

QPushButton* TecladoNumerico::tecla(const QString& legenda) const
{
    return findChild<QPushButton*>(QStringLiteral("tecla") + legenda);
}

void TecladoNumerico::envia(int key, const QString& texto) { EnviaTeclaAoFoco(*this, key, texto); }

void EnviaTeclaAoFoco(QWidget& teclado, int key, const QString& texto)
{
    // The keypad's own window comes first; the application's focus serves only when that window
    // has no focused widget. QPointer turns null if the target is destroyed.
    QPointer<QWidget> alvo = teclado.window()->focusWidget();
    if (!alvo)
        alvo = QApplication::focusWidget();
    // With no focus anywhere the key is dropped.
    if (!alvo)
        return;
    QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, texto);
    // sendEvent returns after the target has handled the key, so the event can live on the stack.
    QApplication::sendEvent(alvo, &press);
    if (alvo) { // the press may have closed its window
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, texto);
        QApplication::sendEvent(alvo, &release);
    }
}
