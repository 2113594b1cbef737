/*
 * Styles each button alike, starting from the form's font so the family follows the form while
 * size and weight are fixed.
 */
#include "core/ui/BotaoToque.h"

#include <QPushButton>

void estiloBotaoToque(const QWidget& form, std::initializer_list<QPushButton*> botoes)
{
    for (QPushButton* b : botoes) {
        b->setAutoDefault(false);
        b->setFocusPolicy(Qt::NoFocus);
        b->setMinimumHeight(44);
        QFont f = form.font();
        f.setPointSize(12);
        f.setBold(true);
        b->setFont(f);
    }
}
