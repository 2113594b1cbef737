// Events about a note from the shell: a cancellation or a correction letter
// for a note file (NFe or nfeProc), built, signed and sent through the NF-e
// component. The authority and the state come from the note; the legal
// record is saved beside the note file.
#include "tools/qvtool/EventoCommands.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/nfe/NFeXmlReader.h"
#include "fiscal/services/QvNFe.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/SslCommands.h"
#include "tools/qvtool/SchemaCommands.h"

#include <filesystem>
#include <ostream>

namespace qvtool {

namespace {

struct Conexao {
    std::string servicos, pfx, schemas, ca;
    qvfiscal::SecureString senha;
};

// The connection arguments that follow the event's own: services file, PFX,
// password, an optional schema folder and an optional CA file.
Conexao lerConexao(const Args& a, std::size_t inicio)
{
    Conexao c;
    c.servicos = a[inicio];
    readFileArgument(c.servicos);
    c.pfx = readFileArgument(a[inicio + 1]);
    c.senha = passwordArgument(a[inicio + 2]);
    std::size_t i = inicio + 3;
    c.schemas = schemaFolderArgument(a, i);
    if (a.size() > i + 1)
        throw UsageError{"too many arguments"};
    if (a.size() > i)
        c.ca = a[i];
    return c;
}

qvfiscal::TNFe lerNota(const std::string& arquivo)
{
    readFileArgument(arquivo);
    qvfiscal::TNFe nfe;
    qvfiscal::TNFeXmlReader leitor(&nfe);
    leitor.CarregarArquivo(arquivo);
    leitor.LerXml();
    if (qvfiscal::OnlyNumber(nfe.infNFe.ID).size() != 44)
        throw UsageError{"no access key in \"" + arquivo + "\""};
    return nfe;
}

// The component set up for the note's state, model and environment.
void configurar(qvfiscal::TQvNFe& componente, const qvfiscal::TNFe& nota, const Conexao& c,
                const std::string& arquivoDaNota)
{
    auto& cfg = componente.Configuracoes();
    cfg.Geral().SetSSLLib(qvfiscal::TSSLLib::libOpenSSL);
    cfg.Geral().SetModeloDF(nota.Ide.modelo == 65 ? qvfiscal::moNFCe : qvfiscal::moNFe);
    cfg.Geral().Salvar = false;
    cfg.WebServices().Salvar = false;
    cfg.Arquivos().SetIniServicos(c.servicos);
    cfg.Arquivos().SetPathSchemas(c.schemas);
    cfg.Arquivos().SalvarEvento = true;
    cfg.Arquivos().PathEvento = std::filesystem::absolute(arquivoDaNota).parent_path().string();
    cfg.WebServices().SetUF(qvfiscal::CodigoParaUF(nota.Ide.cUF));
    cfg.WebServices().Ambiente = nota.Ide.tpAmb;
    cfg.WebServices().TimeZoneConf.SetModoDeteccao(qvfiscal::TTimeZoneModoDeteccao::tzLeg);
    cfg.Certificados().SetDadosPFX(c.pfx);
    cfg.Certificados().SetSenha(c.senha.view());
    if (!c.ca.empty())
        cfg.WebServices().SetArquivoCAServidor(c.ca);
}

qvfiscal::TInfEvento eventoDaNota(const qvfiscal::TNFe& nota, qvfiscal::TQvTipoEvento tipo, int sequencia)
{
    qvfiscal::TInfEvento ev;
    ev.tpEvento = tipo;
    ev.chNFe = qvfiscal::OnlyNumber(nota.infNFe.ID);
    ev.CNPJ = nota.Emit.CNPJCPF;
    // The time is left to the component: now, in the zone of its setting.
    ev.nSeqEvento = sequencia;
    return ev;
}

// "<cStat> <xMotivo>" of the sent event, then the protocol and the record's
// file when the authority registered it; 1 when it did not.
int relatar(qvfiscal::TQvNFe& componente, std::ostream& out)
{
    const qvfiscal::TRetInfEvento& r = componente.EventoNFe().Evento[0].RetInfEvento;
    out << r.cStat << ' ' << r.xMotivo;
    if (!r.nProt.empty())
        out << " protocolo " << r.nProt;
    if (!r.NomeArquivo.empty())
        out << " arquivo " << r.NomeArquivo;
    out << '\n';
    return r.cStat == 135 || r.cStat == 136 || r.cStat == 155 ? 0 : 1;
}

} // namespace

void registerEventoCommands(CommandRegistry& r)
{
    r.add({"CancelarNFe",
           "<note file> <justification> <services file> <pfx file> <password|-|env:VAR> [<schema folder>] [<CA file>]",
           "cancels an authorized note (its protocol is read from the nfeProc): \"<cStat> <xMotivo> [protocolo "
           "<nProt> arquivo <procEventoNFe file>]\"",
           [](const Args& a, std::ostream& out, std::ostream&) {
               requireArgs(a, 5, 7);
               const qvfiscal::TNFe nota = lerNota(a[0]);
               if (nota.procNFe.nProt.empty())
                   throw UsageError{"the note has no authorization protocol (an nfeProc file is needed)"};
               const Conexao c = lerConexao(a, 2);
               qvfiscal::TQvNFe componente;
               configurar(componente, nota, c, a[0]);
               qvfiscal::TInfEvento ev = eventoDaNota(nota, qvfiscal::teCancelamento, 1);
               ev.detEvento.nProt = nota.procNFe.nProt;
               ev.detEvento.xJust = a[1];
               componente.EventoNFe().Evento.New().InfEvento = ev;
               componente.EnviarEvento(1);
               return relatar(componente, out);
           }});
    r.add({"CartaCorrecaoNFe",
           "<note file> <sequence 1-20> <correction> <services file> <pfx file> <password|-|env:VAR> [<schema folder>] "
           "[<CA file>]",
           "sends a correction letter (CC-e) for a note: \"<cStat> <xMotivo> [protocolo <nProt> arquivo "
           "<procEventoNFe file>]\"",
           [](const Args& a, std::ostream& out, std::ostream&) {
               requireArgs(a, 6, 8);
               const qvfiscal::TNFe nota = lerNota(a[0]);
               int sequencia = 0;
               if (!qvfiscal::TryStrToInt(a[1], sequencia) || sequencia < 1 || sequencia > 20)
                   throw UsageError{"the sequence must be 1 to 20"};
               const Conexao c = lerConexao(a, 3);
               qvfiscal::TQvNFe componente;
               configurar(componente, nota, c, a[0]);
               qvfiscal::TInfEvento carta = eventoDaNota(nota, qvfiscal::teCCe, sequencia);
               carta.detEvento.xCorrecao = a[2];
               componente.CartaCorrecao().CCe.Evento.New().InfEvento = carta;
               componente.EnviarCartaCorrecao(1);
               return relatar(componente, out);
           }});
}

} // namespace qvtool
