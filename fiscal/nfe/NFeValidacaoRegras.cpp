/*
 * Runs the business rules over one note and gathers their results as text. Validar hands each rule
 * group the note data and the validator itself, and the rules report back through RegistraLog and
 * AdicionaErro, which fill the log and the error text. The item rules run before the total rules
 * because the sums they return are an input there.
 */
#include "fiscal/nfe/NFeValidacaoRegras.h"

#include "fiscal/base/TimeZoneConf.h"
#include "fiscal/nfe/NFe.h"

#include <cmath>
#include <cstdio>
#include <string>
#include <utility>

namespace qvfiscal {

namespace {
constexpr const char* kCRLF = "\r\n";
}

TNFeValidarRegras::TNFeValidarRegras(const TNFe& nfe) : FNFe(nfe), FRelogio(DataHoraLocal) {}

void TNFeValidarRegras::DefineRelogio(TRelogio relogio)
{
    // An empty function falls back to the local clock, because calling an empty std::function
    // throws.
    FRelogio = relogio ? std::move(relogio) : TRelogio(DataHoraLocal);
}

std::string TNFeValidarRegras::FormataHora(TDateTime valor)
{
    constexpr long long kMsDia = 24LL * 60 * 60 * 1000;
    const double fracao = std::fabs(valor - std::trunc(valor));
    // Rounding can reach a full day, which the modulo turns into 00:00:00:000. For example, -0.25
    // gives 21600000 ms, shown as 06:00:00:000.
    const long long ms = std::llround(fracao * static_cast<double>(kMsDia)) % kMsDia;
    char texto[24];
    std::snprintf(texto, sizeof texto, "%02lld:%02lld:%02lld:%03lld", ms / 3600000, ms / 60000 % 60, ms / 1000 % 60,
                  ms % 1000);
    return texto;
}

void TNFeValidarRegras::RegistraLog(const std::string& texto)
{
    FpLog += FormataHora(FRelogio()) + " - " + texto + kCRLF;
}

void TNFeValidarRegras::AdicionaErro(const std::string& texto) { FErros += texto + kCRLF; }

bool TNFeValidarRegras::Validar(TDateTime Agora)
{
    FpAgora = Agora;
    RegistraLog("Inicio da Validação");
    FErros.clear();

    const regras::TDadosRegra d{FNFe, FpAgora, FAmbiente, FtpEmis, FCodigoUF};
    regras::ValidarRegrasComuns(d, *this);
    if (FNFe.Ide.modelo == 55)
        regras::ValidarRegrasNFe(d, *this);
    else if (FNFe.Ide.modelo == 65)
        regras::ValidarRegrasNFCe(d, *this);
    regras::ValidarRegrasEmissao(d, *this);
    regras::ValidarRegrasParticipantes(d, *this);
    const regras::TSomasItens somas = regras::ValidarRegrasItens(d, *this);
    regras::ValidarRegrasTotais(d, somas, *this);
    regras::ValidarRegrasPagamentos(d, *this);

    // Taken before the heading goes in front, so only rule lines count.
    const bool ok = FErros.empty();
    if (!ok)
        FErros = "Erro(s) nas Regras de negócios da NF-e: " + std::to_string(FNFe.Ide.nNF) + kCRLF + FErros;
    RegistraLog("Fim da Validação. Tempo: " + FormataHora(FRelogio() - FpAgora) + kCRLF + "Erros:" + FErros);
    return ok;
}

} // namespace qvfiscal
