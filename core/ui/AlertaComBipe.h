#pragma once
// The refusals and confirmations of the back-office screens: the beep, then
// a one-line notice (MostraAlerta tipo 0) or question (tipo 1, true when
// confirmed).
#include <QString>

void AlertaComBipe(const QString& texto);
bool PerguntaComBipe(const QString& texto);
