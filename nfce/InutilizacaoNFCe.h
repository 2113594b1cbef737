#pragma once
// The voiding of NFC-e numbers that will never carry an authorized note,
// one number a request, through the voiding service of the fiscal data
// module's NFC-e component. Each voided number keeps an `nfce` row
// (`NFCE_Numero_Inutilizado`) naming "inut-nfce-<n>.xml", the archived
// procInutNFe, so the numbering shows no gaps. A number of the shop's series
// voided ahead of `sistema.numero_nfce` brings the counter up to it, so it is
// never issued.
#include <QString>

// The silent voiding of the sweep, the vacancy pass and the manager, with
// the justification "FALHA NO GERENCIAMENTO DA SEQUENCIA" and the series of
// confignf.NFCE_Serie (1 when empty). The row of that number and series
// among the rows `tblnfce` shows is turned into the voided row, else a row is
// added. An answer that the number is already voided records it too; one
// that a number of the range was used marks that row `NFCE_Com_Erro`. True
// when the number is voided; nothing is shown.
bool InutilizarNumeroPendenteNFCe(int numero);

// The voiding on demand with the operator's series and justification and
// the notice, always as a new row (the fourteen totals 0). Another status is
// told as "<cStat> - <xMotivo>", a failure with a 500 Hz tone and
// "Problemas na execução da inutilizacao !". True when voided.
bool InutilizarNumeroNFCe(int serie, int numero, const QString& justificativa);

// The vacancy pass over the rows `tblnfce` shows (open, filtered as the
// caller left it): every number between the first and the last of them that
// has no row at all in the table is voided, the title showing the progress.
// Numbers above the highest one whose row is at least ten minutes old are
// left alone: another terminal may hold them for a note in flight.
void InutilizarVacanciasNFCe();
