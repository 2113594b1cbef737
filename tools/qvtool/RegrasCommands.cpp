// qvtool routine of the business-rule pre-validation: checks a note given in
// the model's text form, as the fiscal component would before sending it.
#include "tools/qvtool/RegrasCommands.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/TimeZoneConf.h"
#include "fiscal/nfe/ModelText.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NFeValidacaoRegras.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/NFeCommands.h"

#include <ostream>

namespace qvtool {

namespace {

using namespace qvfiscal;

// Turns text into an int or stops the command with a UsageError that names the argument:
// Inteiro("x", "cUF") reports "cUF inválido: x".
int Inteiro(const std::string& texto, const char* nome)
{
    int v = 0;
    if (!TryStrToInt(texto, v))
        throw UsageError{std::string(nome) + " inválido: " + texto};
    return v;
}

} // namespace

// The optional arguments are told apart by position only, so giving the state code means giving
// the receipt time and the emission type as well.
void registerRegrasCommands(CommandRegistry& registry)
{
    registry.add({"ValidarRegrasNFe", "<file|-> [<receipt time yyyy-mm-ddThh:nn:ss>] [<tpEmis 1-9>] [<cUF>]",
                  "checks a note (path=value text form) against the business rules: True, or the error text one "
                  "line per rejection (exit 1); the environment is the note's, the state its issuer's by default",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 1, 4);
                      TNFe nfe;
                      LoadModel(LeArquivo(a[0]), nfe);
                      // The local time now stands in for the receipt time; LeData overwrites it
                      // only when a second argument is present.
                      TDateTime agora = DataHoraLocal();
                      if (a.size() > 1 && !modeltext::LeData(a[1], agora))
                          throw UsageError{"Data inválida: " + a[1]};
                      TNFeValidarRegras validador(nfe);
                      // The fields must be filled before Validar runs, since nothing but the time
                      // is passed to it.
                      validador.FAmbiente = nfe.Ide.tpAmb;
                      validador.FtpEmis = a.size() > 2 ? Inteiro(a[2], "tpEmis") : 1;
                      // The numeric code is settled first because the state's letters are derived
                      // from it on the next line. An issuer in SP gives 35 and then "SP"; an
                      // argument of 33 gives "RJ" whatever the issuer's address says.
                      validador.FCodigoUF = a.size() > 3 ? Inteiro(a[3], "cUF") : UFParaCodigo(nfe.Emit.EnderEmit.UF);
                      validador.FUF = CodigoParaUF(validador.FCodigoUF);
                      if (validador.Validar(agora)) {
                          out << "True\n";
                          return 0;
                      }
                      // The messages come with CRLF line ends; they are reduced to LF for the
                      // shell, and exit code 1 lets a script tell rejection from approval.
                      out << ReplaceAll(validador.Erros(), "\r\n", "\n");
                      return 1;
                  }});
}

} // namespace qvtool
