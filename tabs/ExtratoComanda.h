#pragma once
// The consumption extract of a tab, as the receipt printer prints it from the
// sales screen and the tab screens show it: the title centred, the tab's
// codes and table between rules, one line per active item (Status_item
// empty or 0) in item order, the consumption and, when the shop charges a
// service fee (`confignf.tipo_taxa_servico` 2 or more), the fee of 10% and
// the total with it. Texts of the database enter the lines only through
// qvescpos::TextoLiteral.
#include <QStringList>

// The lines for a printer of `largura` columns; empty when there is no
// such record.
QStringList LinhasExtratoComanda(qint64 numero, int largura);
