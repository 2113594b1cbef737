#pragma once
// The large buttons of the touch terminals' cash screens: bold 12 pt on the
// form's font, 44 pixels high at least, outside the focus chain and never
// the default button (the forms take their keys themselves).
#include <initializer_list>

class QPushButton;
class QWidget;

void estiloBotaoToque(const QWidget& form, std::initializer_list<QPushButton*> botoes);
