#pragma once
// The notice that tells the kitchen a whole batch of a tab was cancelled,
// printed on the workstation's receipt printer before the batch's items
// change: the title and the codes in expanded type, when the batch was
// asked for and when it was cancelled, then the beep, the feed and the cut.
// Texts of the database enter the lines only through qvescpos::TextoLiteral.
#include <QStringList>

// The lines for the batch `pedido` of the tab `numero`; empty when the tab is gone.
QStringList LinhasCancelamentoPedido(qint64 numero, int pedido);
// Prints them (ImprimirLinhas with the workstation's printer).
void ImprimirCancelamentoPedido(qint64 numero, int pedido);
