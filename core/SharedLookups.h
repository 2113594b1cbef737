#pragma once
// Shared lookups of payment forms, delivery manifests and production
// printers, and the printing of production guides.
#include "core/SharedRecords.h"

#include <QString>

// The `evento` of the payment form with this description (`tblforma`
// unfiltered, left on it); -1 when there is none.
int EventoDaForma(const QString& descricao);
// The open delivery manifest: with `consulta` and exactly one open, its
// number; otherwise the manifest picker's choice, "" when none.
QString SelecionaRomaneio(bool consulta);
// `tblimpressoes` (workstation) unfiltered, on the printer with this code (a
// code that is not a number counts as 0).
bool LocalizaImpressao(const QString& codigo);
// Prints, in list order, every guide that has lines on its own printer. A
// guide that could not be sent gets a daily-log line; afterwards one notice
// names every printer that failed.
void ImprimeGuiasProducao(const TLista_Guia_Producao& guias);
