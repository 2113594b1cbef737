#pragma once
// The NFC-e of a recorded sale: built, generated, signed, validated, stored
// before every send try, sent to the tax authority with retries, switched to
// offline contingency when the authority cannot be reached and that is
// allowed, stored again with its protocol, printed, and its result code
// handed back. Progress shows on the sales screen's panel `pnaviso`; every
// exchange with the authority runs on a worker thread while the GUI thread
// waits (EsperaEmSegundoPlano.h).
#include "core/SharedRecords.h"
#include "nfce/GanchosDaNFCe.h"

#include <functional>

// Issues the note of sale `venda` (`cupom.numero`) with the note number
// `numero` (0: the next one, reserved now). Returns the `retorno` code of
// TRetorno_NFe_Sefaz: 0 authorized, 1 issued in offline contingency, 2-6 not
// issued (the operator was told, with the 1000 Hz tone). Errors of the set-up
// and of the building (no certificate, a wrong password, a deleted product)
// raise, with the panel put away and nothing stored. The whole result record
// goes to `resultado` when given.
int EmitirNFCe(int numero, int venda, TRetorno_NFe_Sefaz* resultado = nullptr);

// The generation, signature, validation and transmission of the note built
// for `venda` (note 0 of the NFC-e collection), filling `retorno`.
void TransmitirNFCe(TRetorno_NFe_Sefaz& retorno, int venda);

// Sends the note already loaded into the NFC-e collection (the contingency
// resend) up to `retentativas` times (at least once), with daily-log lines.
// 0 when the authority authorized it or already holds it, 3 when it could
// not be reached, 1 for any other failure (the operator was told).
int ReenviarNFCeComTentativas();
