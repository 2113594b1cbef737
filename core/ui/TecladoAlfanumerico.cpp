/*
 * Lays out a keyboard as a staggered grid of buttons, all made by one local helper that ties each
 * click to EnviaTeclaAoFoco. The helper names each button "tecla" plus its caption, and tecla()
 * finds it again by that name.
 */
#include "core/ui/TecladoAlfanumerico.h"

#include "core/ui/TecladoNumerico.h"

#include <QGridLayout>
#include <QPushButton>

namespace {

// The rows of a keyboard: figures, then the letters as on a desk keyboard.
constexpr const char* kLinhas[] = {"1234567890", "QWERTYUIOP", "ASDFGHJKL", "ZXCVBNM"};

} // namespace

TecladoAlfanumerico::TecladoAlfanumerico(QWidget* parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("tecladoalfa"));
    auto* grade = new QGridLayout(this);
    grade->setSpacing(3);
    grade->setContentsMargins(0, 0, 0, 0);
    const auto cria = [this, grade](const QString& legenda, int key, const QString& texto, int linha, int coluna,
                                    int colunas) {
        auto* b = new QPushButton(legenda, this);
        b->setObjectName(QStringLiteral("tecla") + legenda);
        // A button that took the focus on a click would become the target of its own key instead
        // of the field.
        b->setFocusPolicy(Qt::NoFocus);
        b->setAutoDefault(false);
        b->setMinimumSize(44, 40);
        b->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        QFont f = b->font();
        f.setPointSize(13);
        f.setBold(true);
        b->setFont(f);
        grade->addWidget(b, linha, coluna, 1, colunas);
        // key and texto are captured by value because they must outlive this call of the helper.
        connect(b, &QPushButton::clicked, this, [this, key, texto] { EnviaTeclaAoFoco(*this, key, texto); });
    };
    int linha = 0;
    for (const char* teclas : kLinhas) {
        // A key spans two grid columns, so a shift of one column is half a key: Q starts at column
        // 1 and A at column 2.
        int coluna = linha; // each row of letters a little to the right
        for (const char* c = teclas; *c; ++c) {
            const QString t = QString(QLatin1Char(*c));
            // Qt's key codes for figures and capital letters equal their character codes, so 'Q'
            // gives Qt::Key_Q without a table.
            cria(t, t.at(0).unicode(), t, linha, coluna, 2);
            coluna += 2;
        }
        ++linha;
    }
    // The columns below follow from where each row ends: ten keys from column 0 fill 0 to 19, so
    // Back starts at 20, and the shifted second row puts Enter at 21. A longer row in kLinhas
    // would run into these keys.
    cria(QStringLiteral("Back"), Qt::Key_Backspace, QString(), 0, 20, 3);
    cria(QStringLiteral("Enter"), Qt::Key_Return, QStringLiteral("\r"), 1, 21, 3);
    cria(QStringLiteral("-"), Qt::Key_Minus, QStringLiteral("-"), 2, 20, 2);
    cria(QStringLiteral("+"), Qt::Key_Plus, QStringLiteral("+"), 3, 18, 2);
    cria(QStringLiteral("Espaço"), Qt::Key_Space, QStringLiteral(" "), 4, 4, 12);
}

QPushButton* TecladoAlfanumerico::tecla(const QString& legenda) const
{
    return findChild<QPushButton*>(QStringLiteral("tecla") + legenda);
}
