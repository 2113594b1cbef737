#pragma once
// The cancellation of the authorized NFC-e of the current `tblnfce` row: one
// cancellation event, filled from the note's authorized file, sent through
// the event service of the fiscal data module's NFC-e component.
#include <QString>
#include <QTime>

#include <cstdint>

namespace qvfiscal {
class TQvNFe;
}

// True only when the authority registered the cancellation (135, or 155 out
// of time): the row is then cancelled and names "canc-<key>.xml", the
// archived procEventoNFe. Every refusal goes to the daily log with its code
// and reason. 501 (too late) is final: a row not yet recorded as
// transmitted is queried with the reversal mark, the row is marked
// `NFCE_Cancelamento_Recusado` (no automatic pass asks again) and the
// operator is told which note it is and what to do, also without exibir.
// Any other answer or a failure leaves the row. With exibir the operator is
// told the event's status and reason.
// The event's answer stays in WebServices().EnvEvento() for the caller.
bool CancelarNFCe(const QString& justificativa, bool exibir);

// The one event of the component's batch: the cancellation of its first
// loaded note (key, issuer, protocol and state from the note, sequence 1,
// the configured environment, now in the state's zone).
void PreencherEventoCancelamento(qvfiscal::TQvNFe& componente, const QString& justificativa);

// The batch id of an event sent at that time: "hhmmsszzz" read as a number.
std::int64_t LoteDoEvento(const QTime& hora);
