#pragma once
// The colours of a delivery row, as the delivery panel and the reports
// screen's deliveries list paint them from the stage (`statuspd` colour
// texts, core/ui/CorTexto.h): once the current step's programmed moment has
// come, the stage's late colours; before it, the stage's own; without a
// programmed moment, the inactive caption's.
#include <QColor>
#include <QVariant>

class DataSet;
class GradeColunas;

// The row's value of a column, whatever its case; null when there is none.
QVariant ValorDaLinha(DataSet& d, int linha, const char* campo);
// The colour the row's colour text names, else `padrao`.
QColor CorDaLinha(DataSet& d, int linha, const char* campo, const QColor& padrao);
// The grid's rows painted by their stage.
void PintarPorEtapa(GradeColunas& grade);
