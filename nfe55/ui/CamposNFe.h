#pragma once
// The pieces the NF-e screens (the editor and its item form) add to the
// screen kit: "..." lookup buttons, typed edits, captions over their
// fields, and the beeped notice.
#include "core/MoneyText.h"
#include "nfe55/ui/DigitacaoNFe.h"

#include <QString>

class QGridLayout;
class QHBoxLayout;
class QLayout;
class QLineEdit;
class QPushButton;
class QWidget;

namespace telanfe {

// A beep and the notice with its OK button.
void aviso(const QString& texto);
// The "..." beside a field (no focus: the field's own key opens the same lookup).
QPushButton* reticencias(QWidget* pai, const char* nome);
QLineEdit* edit(QWidget* pai, const char* nome, int tamanho, DigitacaoNFe regra);
// A caption over its field, in a grid.
void rotulado(QGridLayout* l, int linha, int coluna, const QString& legenda, QWidget* campo, int colunas = 1);
QHBoxLayout* comBotao(QWidget* campo, QPushButton* b, QPushButton* b2 = nullptr);
// A layout as a widget without margins (for a grid cell).
QWidget* caixaLayout(QLayout* l);
// Money text without its padding.
using textomoeda::dinheiro;

} // namespace telanfe
