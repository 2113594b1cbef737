#pragma once
// The quick buttons of the payment forms on the payment screens: each shows
// its form's letter and name whole, and clicking it pays with that form.
#include <QString>

class QPushButton;

// `botao` shows "D - DINHEIRO" (the name alone when the form has no
// letter), in the largest of its bold font's sizes that fits its width
// (down to a least size), and keeps the form's name for FormaDoBotao.
void LegendaFormaPagamento(QPushButton& botao, const QString& atalho, const QString& descricao);
// The name of the form the button pays with.
QString FormaDoBotao(const QPushButton& botao);
