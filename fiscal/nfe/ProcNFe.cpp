// The nfeProc builder: an authorised note is kept as its signed NFe element
// followed by the authority's protNFe, under one nfeProc root.
//
// Input modes, when XML_NFe and XML_prot are not given:
// - the note from PathNFe, the protocol from the fields of this record;
// - the note from PathNFe, the protocol group of a receipt-query answer
//   (PathRetConsReciNFe) whose chNFe is the note's key;
// - the note from PathNFe, the protocol rebuilt from a status-query answer
//   (PathRetConsSitNFe) about the note's key.
// Nothing is joined unless both parts are there and the protocol belongs to
// the note: every missing piece is an alert line and GerarXML returns false.
#include "fiscal/nfe/NFe.h"
#include "fiscal/nfe/NFeLayoutFields.h"

#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/Leitor.h"
#include "fiscal/base/TextUtils.h"

#include <filesystem>

namespace qvfiscal {

namespace {

constexpr const char* MsgNaoEncontrado = "Arquivo não encontrado";
constexpr const char* MsgSemProtocolo = "Protocolo não encontrado";

bool ArquivoExiste(const std::string& caminho)
{
    std::error_code erro;
    return !caminho.empty() && std::filesystem::is_regular_file(caminho, erro);
}

// The text between the first `inicio` and the next `fim`; empty when either
// is missing.
std::string Entre(const std::string& texto, const std::string& inicio, const std::string& fim)
{
    const std::size_t a = texto.find(inicio);
    if (a == std::string::npos)
        return {};
    const std::size_t b = texto.find(fim, a + inicio.size());
    if (b == std::string::npos)
        return {};
    return texto.substr(a + inicio.size(), b - a - inicio.size());
}

// <tag>...</tag> with the text of the first such element of the source.
std::string Elemento(const std::string& fonte, const std::string& tag)
{
    return "<" + tag + ">" + Entre(fonte, "<" + tag + ">", "</" + tag + ">") + "</" + tag + ">";
}

std::string Campo(const std::string& tag, const std::string& valor)
{
    return "<" + tag + ">" + EscapeXmlTexto(valor) + "</" + tag + ">";
}

} // namespace

bool TProcNFe::GerarXML()
{
    TGerador& g = Gerador;
    g.ListaDeAlertas.clear();
    g.TagNivel.clear();
    const auto alerta = [&g](const char* id, const char* tag, const char* descricao, const char* msg) {
        g.wAlerta(id, tag, descricao, msg);
    };

    if (XML_NFe.empty() && XML_prot.empty()) {
        std::string nota;
        if (ArquivoExiste(PathNFe))
            nota = CarregaArquivoTexto(PathNFe);
        else
            alerta("XR04", "NFE", "NFE", MsgNaoEncontrado);
        chNFe = Entre(nota, "Id=\"NFe", "\"");
        if (Trim(chNFe).empty())
            alerta("XR01", "ID/NFE", "Numero da chave da NFe", MsgNenhumValor);

        std::string protocolo;
        const bool recibo = !PathRetConsReciNFe.empty();
        const bool situacao = !PathRetConsSitNFe.empty();
        if (recibo && situacao) {
            // Two answers for one note: neither is taken on a guess.
            alerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", "Informe só um arquivo de retorno");
        } else if (recibo) {
            if (!ArquivoExiste(PathRetConsReciNFe)) {
                alerta("XR06", "PROTOCOLO", "PROTOCOLO", MsgNaoEncontrado);
            } else {
                // The protNFe group of this note's key; the others are
                // protocols of other notes of the same batch.
                TLeitor leitor;
                leitor.CarregarArquivo(PathRetConsReciNFe);
                int outros = 0;
                for (int i = 1;; ++i) {
                    std::string grupo = leitor.rExtrai(1, "protNFe", "", i);
                    if (grupo.empty())
                        break;
                    const std::string chave = Trim(leitor.rCampo(tcStr, "chNFe").AsString());
                    const std::string numero = Trim(leitor.rCampo(tcStr, "nProt").AsString());
                    if (!Trim(chNFe).empty() && chave == Trim(chNFe) && !numero.empty()) {
                        nProt = numero;
                        if (grupo.find("infProt Id") == std::string::npos)
                            grupo = ReplaceAll(grupo, "<infProt>", "<infProt Id=\"ID" + EscapeXmlTexto(numero) + "\">");
                        protocolo = grupo;
                        break;
                    }
                    ++outros;
                }
                if (protocolo.empty()) {
                    for (int i = 0; i < outros; ++i)
                        alerta("XR01", "PROTOCOLO/NFe", "Numero do protocolo", MsgNenhumValor);
                    if (outros == 0)
                        alerta("XR06", "PROTOCOLO", "PROTOCOLO", MsgSemProtocolo);
                }
            }
        } else if (situacao) {
            if (!ArquivoExiste(PathRetConsSitNFe)) {
                alerta("XR06", "SITUAÇÃO", "SITUAÇÃO", MsgNaoEncontrado);
            } else {
                const std::string f = CarregaArquivoTexto(PathRetConsSitNFe);
                const std::string cStatF = Trim(Entre(f, "<cStat>", "</cStat>"));
                // A cancelled note answers with the cancellation's data.
                const bool cancelada = cStatF == "101" || cStatF == "151" || cStatF == "155";
                const std::string grupo =
                    cancelada ? Entre(f, "<infCanc", "</infCanc>") : Entre(f, "<infProt", "</infProt>");
                const std::string numero = Trim(Entre(grupo, "<nProt>", "</nProt>"));
                if (Trim(Entre(f, "<chNFe>", "</chNFe>")) != Trim(chNFe)) {
                    alerta("XR01", "SITUAÇÃO/chNFe", "Chave de acesso da NFe", "Chave diferente da chave da NFe");
                } else if (numero.empty()) {
                    alerta("XR06", "SITUAÇÃO", "SITUAÇÃO", MsgSemProtocolo);
                } else {
                    protocolo = "<protNFe versao=\"" + EscapeXmlTexto(Versao) + "\"><infProt Id=\"ID" + numero + "\">"
                                + Elemento(f, "tpAmb") + Elemento(f, "verAplic") + Elemento(f, "chNFe")
                                + Elemento(grupo, "dhRecbto") + Elemento(grupo, "nProt") + Elemento(f, "digVal")
                                + Elemento(f, "cStat") + Elemento(f, "xMotivo") + Elemento(f, "cMsg")
                                + Elemento(f, "xMsg") + "</infProt></protNFe>";
                }
            }
        } else if (!chNFe.empty() || !nProt.empty()) {
            const std::string id = nProt.find("ID") != std::string::npos ? nProt : "ID" + nProt;
            std::string dataHora = FormatIsoDateTime(dhRecbto);
            if (!(Versao < "3.10")) {
                // The state of the authority that answered; the virtual
                // authorities ("SV...") answer in the issuer's state.
                std::string uf = verAplic.substr(0, 2);
                if (uf == "SV")
                    uf = chNFe.substr(0, 2);
                dataHora = DataHoraComTimeZone(dhRecbto, uf);
            }
            protocolo = "<protNFe versao=\"" + EscapeXmlTexto(Versao) + "\"><infProt Id=\"" + EscapeXmlTexto(id) + "\">"
                        + Campo("tpAmb", TipoAmbienteParaTexto(tpAmb)) + Campo("verAplic", verAplic)
                        + Campo("chNFe", chNFe) + Campo("dhRecbto", dataHora) + Campo("nProt", nProt)
                        + Campo("digVal", digVal) + Campo("cStat", std::to_string(cStat)) + Campo("xMotivo", xMotivo)
                        + Campo("cMsg", std::to_string(cMsg)) + Campo("xMsg", xMsg) + "</infProt></protNFe>";
        } else {
            alerta("XR06", "RECIBO/SITUAÇÃO", "RECIBO/SITUAÇÃO", MsgNaoEncontrado);
        }
        XML_NFe = nota;
        XML_prot = protocolo;
    }

    // Both parts must be there, and the note must hold an NFe element.
    const std::size_t inicio = XML_NFe.find("<NFe xmlns");
    const std::size_t fim = inicio == std::string::npos ? inicio : XML_NFe.find("</NFe>", inicio);
    if (g.ListaDeAlertas.empty()) {
        if (XML_NFe.empty())
            alerta("XR04", "NFE", "NFE", MsgNenhumValor);
        else if (fim == std::string::npos)
            alerta("XR04", "NFE", "NFE", MsgConteudoInvalido);
        if (XML_prot.empty())
            alerta("XR06", "PROTOCOLO", "PROTOCOLO", MsgSemProtocolo);
    }
    if (!g.ListaDeAlertas.empty())
        return false;

    const std::size_t corpo = inicio + std::string("<NFe xmlns").size();
    g.ArquivoFormatoXML.clear();
    g.wGrupo("?xml version=\"1.0\" encoding=\"UTF-8\"?", "", false);
    g.wGrupo("nfeProc versao=\"" + EscapeXmlTexto(Versao) + "\" xmlns=\"" + NamespaceNFe + "\"");
    g.wTexto("<NFe xmlns" + XML_NFe.substr(corpo, fim - corpo) + "</NFe>");
    g.wTexto(XML_prot);
    g.wGrupo("/nfeProc");
    return g.ListaDeAlertas.empty();
}

} // namespace qvfiscal
