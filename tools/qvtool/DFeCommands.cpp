// Service addresses and HTTPS exchanges of the fiscal engine from the shell.
#include "tools/qvtool/DFeCommands.h"

#include "fiscal/base/QvDFe.h"
#include "fiscal/base/TextUtils.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/SslCommands.h"

#include <ostream>

namespace qvtool {

namespace {

// Replaces each carriage return and line feed with the two visible characters \r or \n, so an
// answer of several lines still fits the single output line of PostPFX. Every other character
// passes unchanged, a backslash included, so the result is for reading and can't be turned back
// with certainty.
std::string oneLine(const std::string& text)
{
    std::string out;
    for (char c : text)
        out += c == '\r' ? "\\r" : c == '\n' ? "\\n" : std::string(1, c);
    return out;
}

} // namespace

void registerDFeCommands(CommandRegistry& r)
{
    r.add({"ServicoDFe", "<services file> <model> <UF> <P|H> <service> <version>",
           "address and version of a web service from a services file (\"<url> <version>\")",
           [](const Args& a, std::ostream& out, std::ostream&) {
               requireArgs(a, 6, 6);
               if (a[3] != "P" && a[3] != "H")
                   throw UsageError{"environment must be P or H"};
               double versao = 0;
               // A decimal comma is turned into a dot first, so "4,00" and "4.00" both ask for
               // version 4.
               if (!qvfiscal::TryStrToFloat(qvfiscal::ReplaceAll(a[5], ",", "."), versao))
                   throw UsageError{"not a version: \"" + a[5] + "\""};
               qvfiscal::TQvDFe dfe;
               dfe.Configuracoes().LerParams(a[0]);
               std::string url;
               // Any letter but P and H was refused above, so the second branch here can only mean
               // H.
               dfe.LerServicoDeParams(a[1], a[2], a[3] == "P" ? qvfiscal::taProducao : qvfiscal::taHomologacao, a[4],
                                      versao, url);
               out << url << ' ' << dfe.VersaoParaTexto(versao) << '\n';
               return 0;
           }});
    r.add({"PostPFX", "<url> <file> <pfx file> <password|-|env:VAR> [<SOAP action>] [<CA file>]",
           "POSTs a file over HTTPS with a client certificate (\"<status> <answer>\")",
           [](const Args& a, std::ostream& out, std::ostream&) {
               // Optional arguments are told apart by position alone: to give a CA file, the SOAP
               // action has to be given too, as "" when there is none.
               requireArgs(a, 4, 6);
               qvfiscal::TDFeSSL ssl;
               ssl.SetSSLCryptLib(qvfiscal::TSSLCryptLib::cryOpenSSL);
               ssl.SetSSLHttpLib(qvfiscal::TSSLHttpLib::httpWinHttp);
               ssl.SetDadosPFX(readFileArgument(a[2]));
               ssl.SetSenha(passwordArgument(a[3]).view());
               if (a.size() > 5)
                   ssl.SetArquivoCAServidor(a[5]);
               std::string resposta = ssl.Enviar(readFileArgument(a[1]), a[0], a.size() > 4 ? a[4] : "", "", "", false);
               // The exit code is 0 for whatever HTTP status comes back, so a script has to read
               // the number that opens the line.
               out << ssl.HTTPResultCode() << ' ' << oneLine(resposta) << '\n';
               return 0;
           }});
}

} // namespace qvtool
