#pragma once
// The protocol query of the note of the current `tblnfce` row at the tax
// authority, and the recording of what it answered.
//
// ConsultarNFCe (exibir, marcar_estorno): the note's pre-send file is loaded
// and queried; 100 writes the authorized note as "<key>.xml" to the archive
// and records the row as transmitted (the reversal mark as asked; printed
// with preview when exibir), 101 as transmitted and cancelled, 217 keeps it
// untransmitted with the note's key. With exibir an operator is waiting:
// every outcome but 100 is told. The status code, or 999 when none came.
int ConsultarNFCe(bool exibir, bool marcar_estorno);
