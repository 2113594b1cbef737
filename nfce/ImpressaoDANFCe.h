#pragma once
// The consumer's copy (DANFCe) of the NFC-e held by the fiscal data module's
// NFC-e component, printed on the terminal's layout (`path.NFCE_danfce_modelo`:
// 0 the 80 mm roll `danfece`, 1 the A4 sheet `danfeceqr`, 2 the receipt
// printer `danfece_ESC_POS` through `danfce.txt` of the program folder and a
// raw job to `path.nfce_porta_40` — with no port set, the roll `danfece`
// instead —, anything else nothing), followed by the
// receipt printer's cut and drawer when `NFCE_Acionar_Gaveta_Guilhotina` is
// set. GUI thread only; ConfigurarNFCe ran before (logo, folders, title).
#include "core/Money.h"

// The approximate tax burden a DANFCe prints apart (federal, state,
// municipal). All zero: the layouts print the note's own vTotTrib.
struct TributosAproximados {
    Currency federal;
    Currency estadual;
    Currency municipal;
};

// The tax burden of the note built last on this terminal (the builder's
// figures in the terminal state; zero without one). Only the print of that
// very note may use it: a reprint of another note passes nothing.
TributosAproximados TributosDaNotaMontada();

// Prints the notes of `dmfiscal().nfce().NotasFiscais()` (callers load
// exactly one). Asks "Imprimir a NFCe ?!" first when
// `NFCE_Perguntar_Para_Imprimir` is set; a declined print neither prints nor
// cuts, but the drawer still opens. Errors of the print-outs and of the
// receipt-printer driver reach the caller.
void ImprimirDANFCe(const TributosAproximados& tributos = {});

// The print step of an issued note (authorized or in contingency):
// ImprimirDANFCe with the taxes of the note built last. The note is stored
// by then, so a print error must not undo the sale: it is shown to the
// operator and written to the daily log, and false is returned. Never
// throws.
bool ImprimirDANFCeEmitida();
