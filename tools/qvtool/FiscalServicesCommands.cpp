// Queries of the tax-authority web services from the shell.
#include "tools/qvtool/FiscalServicesCommands.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/services/NFeStatusServico.h"
#include "fiscal/services/QvNFe.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/SslCommands.h"

#include <ostream>

namespace qvtool {

namespace {

// The versions come from the services file alone: no schema folder is needed.
class ComponenteDeConsulta : public qvfiscal::TQvNFe {
public:
    std::string SchemaDoLayOut(const std::string&) override { return {}; }
};

} // namespace

void registerFiscalServicesCommands(CommandRegistry& r)
{
    r.add({"StatusServico", "<services file> <UF> <P|H> <pfx file> <password|-|env:VAR> [<model 55|65>] [<CA file>]",
           "status of a state's NF-e/NFC-e service (\"<cStat> <xMotivo>\")",
           [](const Args& a, std::ostream& out, std::ostream&) {
               requireArgs(a, 5, 7);
               // A negative code is how the lookup reports an unknown state, so a mistyped one
               // stops before the certificate is read.
               if (qvfiscal::UFParaCodigo(a[1]) < 0)
                   throw UsageError{"not a state: \"" + a[1] + "\""};
               if (a[2] != "P" && a[2] != "H")
                   throw UsageError{"environment must be P or H"};
               const std::string modelo = a.size() > 5 ? a[5] : "55";
               if (modelo != "55" && modelo != "65")
                   throw UsageError{"model must be 55 or 65"};
               // The content isn't kept: the component is given the path further down, not the
               // text.
               readFileArgument(a[0]);
               const std::string pfx = readFileArgument(a[3]);

               // The settings below have to be complete before Executar, which sends the query
               // with them.
               ComponenteDeConsulta nfe;
               auto& c = nfe.Configuracoes();
               c.Geral().SetSSLLib(qvfiscal::TSSLLib::libOpenSSL);
               c.Geral().SetModeloDF(modelo == "65" ? qvfiscal::moNFCe : qvfiscal::moNFe);
               // Both save switches are turned off, so that a mere status query doesn't leave its
               // messages behind as files.
               c.Geral().Salvar = false;
               c.WebServices().Salvar = false;
               c.Arquivos().SetIniServicos(a[0]);
               c.WebServices().SetUF(a[1]);
               c.WebServices().Ambiente = a[2] == "P" ? qvfiscal::taProducao : qvfiscal::taHomologacao;
               c.Certificados().SetDadosPFX(pfx);
               c.Certificados().SetSenha(passwordArgument(a[4]).view());
               // The CA file is the seventh argument, so the model has to be written out before
               // it, even when it is the default 55.
               if (a.size() > 6)
                   c.WebServices().SetArquivoCAServidor(a[6]);
               // A reference into the component, not a copy: Executar leaves the answer in the
               // fields printed next, and nfe has to outlive their use.
               auto& status = nfe.WebServices().StatusServico();
               status.Executar();
               out << status.cStat << ' ' << status.xMotivo << '\n';
               // Reaching this point gives 0 whatever the cStat, so a service reported as stopped
               // is seen in the printed code and not in the exit code.
               return 0;
           }});
}

} // namespace qvtool
