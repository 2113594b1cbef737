// Notes sent for authorization and queried from the shell: a note file
// (NFe or nfeProc) is signed with a PFX and sent to the address that a
// services file gives for the note's state, model and environment; the
// authorized note is saved beside the file as <key>-nfe.xml.
#include "tools/qvtool/AutorizacaoCommands.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/NFeRecepcao.h"
#include "fiscal/services/QvNFe.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/SslCommands.h"
#include "tools/qvtool/SchemaCommands.h"

#include <filesystem>
#include <ostream>

namespace qvtool {

namespace {

// The query needs no schema: the versions come from the services file alone.
class ComponenteSemSchemas : public qvfiscal::TQvNFe {
public:
    std::string SchemaDoLayOut(const std::string&) override { return {}; }
};

// Setup shared by both commands. The services file goes in as a path, but pfx holds what
// readFileArgument returned for the certificate. Model, state and environment are left to the
// caller, which takes them from a note or from an access key.
void configurarConexao(qvfiscal::TQvNFe& nfe, const std::string& servicos, const std::string& pfx,
                       const std::string& senha, const std::string& ca)
{
    auto& c = nfe.Configuracoes();
    c.Geral().SetSSLLib(qvfiscal::TSSLLib::libOpenSSL);
    c.Geral().Salvar = false;
    c.WebServices().Salvar = false;
    c.WebServices().TimeZoneConf.SetModoDeteccao(qvfiscal::TTimeZoneModoDeteccao::tzLeg);
    c.Arquivos().SetIniServicos(servicos);
    c.Certificados().SetDadosPFX(pfx);
    // The view is used up within the expression that obtains it. Kept in a variable, it could
    // outlast the object it looks into.
    c.Certificados().SetSenha(passwordArgument(senha).view());
    if (!ca.empty())
        c.WebServices().SetArquivoCAServidor(ca);
}

} // namespace

void registerAutorizacaoCommands(CommandRegistry& r)
{
    // Prints one line and returns 0 if the note ends up confirmed, otherwise 1. Wrong arguments
    // leave through UsageError before anything is sent.
    r.add({"EnviarNFe",
           "<note file> <services file> <pfx file> <password|-|env:VAR> [<schema folder>] [<CA file> "
           "[<CSC|-|env:VAR> <IdCSC>]]",
           "signs a note, validates it against the schema (without a folder, the program folder's \"schemas\" "
           "with the carried schemas) and sends it for authorization (NFC-e at once, NF-e by receipt): "
           "\"<cStat> <xMotivo> [protocolo <nProt> arquivo <nfeProc file>]\"",
           [](const Args& a, std::ostream& out, std::ostream&) {
               requireArgs(a, 4, 8);
               // The contents of these two files are dropped, because both are handed on by path
               // below; the calls stand for their check alone.
               readFileArgument(a[0]);
               readFileArgument(a[1]);
               const std::string pfx = readFileArgument(a[2]);
               // Index of the first optional argument. It moves past the schema folder if one is
               // given, so the rest can be counted the same way with or without it: a folder, a CA
               // file, a CSC and its id make 8 arguments, i becomes 5 and 3 remain.
               std::size_t i = 4;
               const std::string schemas = schemaFolderArgument(a, i);
               const std::size_t resto = a.size() - i;
               // What remains may be nothing, a CA file, or a CA file with the CSC and its id. Two
               // would leave the CSC pair incomplete or without its CA file.
               if (resto == 2 || resto > 3)
                   throw UsageError{"the CSC and its id go together"};

               qvfiscal::TQvNFe nfe;
               configurarConexao(nfe, a[1], pfx, a[3], resto > 0 ? a[i] : "");
               auto& c = nfe.Configuracoes();
               c.Arquivos().SetPathSchemas(schemas);
               // Only the authorized note is saved, beside the note file.
               c.Arquivos().SalvarApenasNFeProcessadas = true;
               // The path is made absolute first because a bare name such as "nota.xml" has an
               // empty parent path; from /tmp/n it becomes /tmp/n/nota.xml, whose parent is
               // /tmp/n.
               c.Arquivos().PathNFe = std::filesystem::absolute(a[0]).parent_path().string();
               if (resto == 3) {
                   c.Geral().SetCSC(std::string(passwordArgument(a[i + 1]).view()));
                   c.Geral().SetIdCSC(a[i + 2]);
               }
               qvfiscal::TNotasFiscais& notas = nfe.NotasFiscais();
               // This check must come before notas[0], which needs a loaded note.
               if (!notas.LoadFromFile(a[0]))
                   throw UsageError{"no note in \"" + a[0] + "\""};
               qvfiscal::NotaFiscal& nota = notas[0];
               // The model, state and environment are the note's; the file
               // itself is left as it is.
               const qvfiscal::TNFe& n = nota.NFe();
               // Model 65 goes as NFC-e and any other value as NF-e. These settings must be in
               // place before Enviar, because they decide which service address is used.
               c.Geral().SetModeloDF(n.Ide.modelo == 65 ? qvfiscal::moNFCe : qvfiscal::moNFe);
               c.WebServices().SetUF(qvfiscal::CodigoParaUF(n.Ide.cUF));
               c.WebServices().Ambiente = n.Ide.tpAmb;
               nota.SetNomeArq("");

               // The last argument is true for model 65, which is answered at once; other notes go
               // by receipt.
               nfe.Enviar(1, false, n.Ide.modelo == 65);
               // The protocol is read from the note again after sending, since that is where the
               // answer for this note is found.
               const qvfiscal::TProcNFe& p = nota.NFe().procNFe;
               // Zero means that no protocol status reached the note. The status of the sending
               // itself is then the one to show, and the command fails.
               if (p.cStat == 0) {
                   const auto& envio = nfe.WebServices().Enviar();
                   out << envio.cStat << ' ' << envio.xMotivo << '\n';
                   return 1;
               }
               out << p.cStat << ' ' << p.xMotivo;
               // A status alone does not mean success: a refused note also has one, and then no
               // protocol or file is printed and the exit code is 1.
               if (nota.Confirmada())
                   out << " protocolo " << p.nProt << " arquivo " << nota.NomeArq();
               out << '\n';
               return nota.Confirmada() ? 0 : 1;
           }});

    r.add({"ConsultarNFe", "<access key> <P|H> <services file> <pfx file> <password|-|env:VAR> [<CA file>]",
           "protocol query of a note: \"<cStat> <xMotivo> [protocolo <nProt>]\" (0 when authorized or cancelled)",
           [](const Args& a, std::ostream& out, std::ostream&) {
               requireArgs(a, 5, 6);
               // Dropping what is not a digit lets the key be given with blanks or punctuation
               // between its groups.
               const std::string chave = qvfiscal::OnlyNumber(a[0]);
               if (!qvfiscal::ChaveAcessoValida(chave))
                   throw UsageError{"not an access key: \"" + a[0] + "\""};
               if (a[1] != "P" && a[1] != "H")
                   throw UsageError{"environment must be P or H"};
               readFileArgument(a[2]);
               const std::string pfx = readFileArgument(a[3]);

               ComponenteSemSchemas nfe;
               configurarConexao(nfe, a[2], pfx, a[4], a.size() > 5 ? a[5] : "");
               auto& c = nfe.Configuracoes();
               // There is no note to ask here, so the model and the state are taken from the key
               // itself. The environment comes as an argument.
               c.Geral().SetModeloDF(qvfiscal::ModeloDaChave(chave) == "65" ? qvfiscal::moNFCe : qvfiscal::moNFe);
               c.WebServices().SetUF(qvfiscal::CodigoParaUF(qvfiscal::CodigoUFDaChave(chave)));
               c.WebServices().Ambiente = a[1] == "P" ? qvfiscal::taProducao : qvfiscal::taHomologacao;
               nfe.Consultar(chave);
               const auto& consulta = nfe.WebServices().Consulta();
               out << consulta.cStat << ' ' << consulta.XMotivo;
               if (!consulta.Protocolo.empty())
                   out << " protocolo " << consulta.Protocolo;
               out << '\n';
               // A cancelled note counts as known too, so exit code 0 does not by itself mean that
               // the note still stands; the printed status tells which it is.
               const bool conhecida = qvfiscal::TQvNFe::CstatProcessado(consulta.cStat)
                                      || qvfiscal::TQvNFe::CstatCancelada(consulta.cStat);
               return conhecida ? 0 : 1;
           }});
}

} // namespace qvtool
