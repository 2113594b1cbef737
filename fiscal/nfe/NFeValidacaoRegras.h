#pragma once
// Pre-validation of a note against the rejection rules the tax authority
// applies on receipt, so that the operator sees "Rejeição: ..." before the
// note is sent instead of a refused note minutes later.
//
// One validator serves one check: bind the note, set the component's
// settings, call Validar with the receipt time (the current time in the
// configured zone), read Erros. Every rule is tested whatever the earlier
// ones gave; a failed rule adds one line (its code and text) to the error
// text, and every rule tested writes one timed line to the log.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/nfe/RegrasNFe.h"

#include <functional>
#include <string>

namespace qvfiscal {

struct TNFe;

class TNFeValidarRegras : private regras::TSaidaRegras {
public:
    // The note is read, never changed, and must outlive the validator.
    explicit TNFeValidarRegras(const TNFe& nfe);
    TNFeValidarRegras(TNFe&&) = delete; // a temporary note would not outlive the validator

    // Settings of the component, set by the caller before Validar.
    TVersaoDF FVersaoDF = ve200; // read by no rule
    TQvTipoAmbiente FAmbiente = taProducao;
    int FtpEmis = 0; // the emission type's one-digit code (1 normal, 3 SCAN, 6 SVC-AN, 7 SVC-RS...)
    int FCodigoUF = 0; // IBGE code of the authorizing state
    std::string FUF; // read by no rule

    // Runs every rule; true when none failed (the error text is then empty).
    bool Validar(TDateTime Agora);

    // One line per failed rule, each ending in CR LF, under a heading line
    // with the note number; empty when every rule passed.
    const std::string& Erros() const { return FErros; }
    // One timed line per rule tested. A second run appends to it.
    const std::string& Log() const { return FpLog; }

    // The clock of the log's time stamps and of the elapsed time (the local
    // clock by default); tests fix it.
    using TRelogio = std::function<TDateTime()>;
    void DefineRelogio(TRelogio relogio);

    // "hh:nn:ss:zzz" of the time-of-day part of a date-time (of its absolute
    // value, so a negative elapsed time still reads as a duration).
    static std::string FormataHora(TDateTime valor);

private:
    void RegistraLog(const std::string& texto) override;
    void AdicionaErro(const std::string& texto) override;

    const TNFe& FNFe;
    TDateTime FpAgora = 0;
    std::string FErros;
    std::string FpLog;
    TRelogio FRelogio;
};

} // namespace qvfiscal
