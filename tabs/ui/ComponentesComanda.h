#pragma once
// The pieces the tab screens add to the screen kit (core/ui/kit): the
// centred title bar, the digits-only input of numbers and
// tables, and the beep before each notice or question.
#include "core/Money.h"

#include <QString>

#include <initializer_list>

class QLabel;
class QLayout;
class QPushButton;
class QLineEdit;
class QWidget;

// Only the figures 0 to 9, at most `tamanho` of them (Backspace as usual).
void SoAlgarismos(QLineEdit* campo, int tamanho);
// Money typed: only 0 to 9 and the comma (a point is entered as a comma);
// leaving the field shows it as money text ("1.234,50").
void SoDinheiro(QLineEdit* campo);
// An identification screen's window: the title over the fields and what was
// found on the left, the keypad over "Lançar" and "Cancelar" on the right.
void MontaTelaDeIdentificacao(QWidget& tela, QLabel* titulo, QLayout* campos, std::initializer_list<QWidget*> achados,
                              QWidget* teclado, QPushButton* lancar, QPushButton* cancelar);
// The navy title bar of a form.
QLabel* TituloComanda(QWidget* pai, const QString& texto);

// Money as the screens' fields show it: "1.234,50".
QString DinheiroComanda(double valor);
QString DinheiroComanda(Currency valor);

// A beep and the notice (MostraAlerta type 0) / the question (type 1).
void AvisoComanda(const QString& texto);
bool PerguntaComanda(const QString& texto);
// Whether the shop has tables; none: a beep, the notice and where the owner
// sets them.
bool MesasConfiguradas();
