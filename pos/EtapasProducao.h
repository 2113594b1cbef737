#pragma once
// Delivery and production stages of a recorded sale: the schedule spread
// over the time between the sale and the promised delivery, the delivery
// agenda of the sales screen and the operator picker of the delivery panel.
#include <QString>

class DataSet;

// Programs every stage (cupom7) of the sale `numero`: the first starts at the
// moment of the sale, each next one when the previous ends; fixed stages take
// their minutes, proportional ones share what the promise leaves after all
// fixed minutes. A sale without a delivery record is left alone.
void ProgramarEtapasProducao(const QString& numero);
// The agenda of deliveries not yet done whose stage shows on the panel (a
// reversed sale delivers nothing), earliest first (the data module's query
// `qrentregas`, with the driver's name as `nome`).
DataSet& qrentregas();
// Gives the agenda back its standard statement (the reports screen's
// deliveries tab lists other deliveries through it) and reads it again.
void RestaurarConsultaEntregas();
// Reads the agenda again and places and shows `dbgridagenda` on the sales
// screen when it holds rows; hides it otherwise.
void AtualizarPainelEntregas();
// The operator picker; `codigo` becomes the chosen user's code, empty when
// none was chosen.
void BuscarFuncionario(QString& codigo);
