#pragma once
// The pieces the full-screen progress forms of the electronic payments
// share (Payer, PIX): their panels and their row of buttons.
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// One centred, bold, word-wrapped panel in Arial of `pixels`.
QLabel* PainelPagamento(QWidget* pai, const char* nome, int pixels, const QString& estilo);

// `pnok` with "ENTER - Tentar Novamente" (`bttentar`) and "ESC - Cancelar"
// (`btok`): large, bold, outside the focus chain and never the default
// button (the forms take ENTER and ESC themselves).
QFrame* BotoesPagamento(QWidget* pai, QPushButton*& bttentar, QPushButton*& btok);
