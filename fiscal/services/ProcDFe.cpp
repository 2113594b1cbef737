/*
 * Joins a signed document and its protocol into one distribution element by cutting and
 * concatenating text. GerarXML drives it: unless both texts are already in the record, it reads
 * the document file, takes the access key from it and picks one of three protocol builders by
 * which answer paths are filled. The builders rely on the key and protocol number that GerarXML
 * has set just before, so they are not meant to run on their own. The texts obtained stay in
 * XML_DFe and XML_prot, and a later call reuses them when both are filled.
 */
#include "fiscal/services/ProcDFe.h"

#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/base/TextUtils.h"

#include <filesystem>
#include <functional>

namespace qvfiscal {

namespace {

constexpr const char* kNaoEncontrado = "Arquivo não encontrado";

// An empty path, a folder and a path that cannot be examined all count as not found: the
// error_code overload returns false where the other one would throw a filesystem error.
std::string LerArquivo(const std::string& caminho)
{
    std::error_code ec;
    if (caminho.empty() || !std::filesystem::is_regular_file(caminho, ec))
        throw EQvDFeException(kNaoEncontrado);
    return CarregaArquivoTexto(caminho);
}

// The first element of that local name at any depth, in document order.
const TQvXmlNode* Primeiro(const TQvXmlNode* no, const std::string& nome)
{
    // Accepting null lets searches be chained: with no group in the answer, Primeiro gives null
    // again and TextoDe turns that into an empty text.
    if (!no)
        return nullptr;
    if (no->NodeType() == TQvXmlNodeType::ntElement && no->LocalName() == nome)
        return no;
    for (const TQvXmlNode* filho : no->Childrens())
        if (const TQvXmlNode* achado = Primeiro(filho, nome))
            return achado;
    return nullptr;
}

std::string TextoDe(const TQvXmlNode* no) { return no ? Trim(no->Content()) : std::string(); }

std::string Elemento(const std::string& tag, const std::string& valor)
{
    return "<" + tag + ">" + EscapeXmlTexto(valor) + "</" + tag + ">";
}

} // namespace

TProcDFe::TProcDFe(std::string AVersao, std::string ANameSpace, std::string AtagGrupo, std::string AtagDFe)
    : FVersao(std::move(AVersao)), FNameSpace(std::move(ANameSpace)), FtagGrupo(std::move(AtagGrupo)),
      FtagDFe(std::move(AtagDFe))
{}

// Version, namespace and the two tag names are not copied, so the target keeps its own output
// form. If both copied texts are filled, GerarXML will use them without reading a file.
void TProcDFe::Assign(const TProcDFe& De)
{
    PathDFe = De.PathDFe;
    PathRetConsReciDFe = De.PathRetConsReciDFe;
    PathRetConsSitDFe = De.PathRetConsSitDFe;
    Id = De.Id;
    tpAmb = De.tpAmb;
    verAplic = De.verAplic;
    chDFe = De.chDFe;
    dhRecbto = De.dhRecbto;
    nProt = De.nProt;
    digVal = De.digVal;
    cStat = De.cStat;
    xMotivo = De.xMotivo;
    cMsg = De.cMsg;
    xMsg = De.xMsg;
    XML_DFe = De.XML_DFe;
    XML_prot = De.XML_prot;
}

std::string TProcDFe::ProtocoloDoRecibo() const
{
    // Read outside the try, so that a missing answer file still raises instead of passing for a
    // damaged one.
    const std::string texto = LerArquivo(PathRetConsReciDFe);
    // From here on a damaged answer leaves the document unjoined.
    try {
        TQvXmlDocument doc;
        doc.LoadFromXml(texto);
        const TQvXmlNode* prot = FilhoEmQualquerNs(doc.Root(), "prot" + FtagDFe);
        const TQvXmlNode* inf = FilhoEmQualquerNs(prot, "infProt");
        // A protocol for another key is refused here; the empty result makes GerarXML return empty
        // too.
        if (!inf || TextoDoFilho(inf, "ch" + FtagDFe) != chDFe)
            return {};
        const std::string numero = TextoDoFilho(inf, "nProt");
        if (numero.empty())
            return {};
        std::string protocolo = prot->OuterXml();
        // The Id is added only when absent: with nProt 123, "<infProt>" becomes "<infProt
        // Id="ID123">".
        if (protocolo.find("infProt Id") == std::string::npos)
            protocolo = ReplaceAll(protocolo, "<infProt>", "<infProt Id=\"ID" + EscapeXmlTexto(numero) + "\">");
        return protocolo;
    } catch (const std::exception&) {
        return {};
    }
}

// Builds a new protocol from values picked out of the answer. Unlike the receipt path there is no
// catch, so a parsing exception reaches the caller.
std::string TProcDFe::ProtocoloDaSituacao() const
{
    TQvXmlDocument doc;
    doc.LoadFromXml(LerArquivo(PathRetConsSitDFe));
    const TQvXmlNode* raiz = doc.Root();
    const std::string c = TextoDe(Primeiro(raiz, "cStat"));
    // A cancelled document answers with the cancellation's time and number.
    const TQvXmlNode* grupo =
        (c == "101" || c == "151" || c == "155") ? Primeiro(raiz, "infCanc") : Primeiro(raiz, "infProt");
    // doGrupo looks only inside the chosen group, daResposta takes the first match in the whole
    // answer. A value not found is written as an empty element, not left out.
    auto doGrupo = [&](const char* tag) { return Elemento(tag, TextoDe(Primeiro(grupo, tag))); };
    auto daResposta = [&](const std::string& tag) { return Elemento(tag, TextoDe(Primeiro(raiz, tag))); };
    return "<prot" + FtagDFe + " versao=\"" + EscapeXmlTexto(FVersao) + "\"><infProt Id=\"ID"
           + EscapeXmlTexto(TextoDe(Primeiro(grupo, "nProt"))) + "\">" + daResposta("tpAmb") + daResposta("verAplic")
           + daResposta("ch" + FtagDFe) + doGrupo("dhRecbto") + doGrupo("nProt") + daResposta("digVal")
           + daResposta("cStat") + daResposta("xMotivo") + daResposta("cMsg") + daResposta("xMsg") + "</infProt></prot"
           + FtagDFe + ">";
}

std::string TProcDFe::ProtocoloDosCampos() const
{
    // The authority's offset is that of the document's state.
    const std::string uf = chDFe.size() >= 2 ? chDFe.substr(0, 2) : std::string();
    return "<prot" + FtagDFe + " versao=\"" + EscapeXmlTexto(FVersao) + "\"><infProt Id=\"ID" + EscapeXmlTexto(nProt)
           + "\">" + Elemento("tpAmb", TipoAmbienteParaTexto(tpAmb)) + Elemento("verAplic", verAplic)
           + Elemento("ch" + FtagDFe, chDFe) + Elemento("dhRecbto", DataHoraComTimeZone(dhRecbto, uf))
           + Elemento("nProt", nProt) + Elemento("digVal", digVal) + Elemento("cStat", std::to_string(cStat))
           + Elemento("xMotivo", xMotivo) + Elemento("cMsg", std::to_string(cMsg)) + Elemento("xMsg", xMsg)
           + "</infProt></prot" + FtagDFe + ">";
}

std::string TProcDFe::GerarXML()
{
    // One missing text is enough to rebuild both, replacing the one that was given.
    if (XML_DFe.empty() || XML_prot.empty()) {
        nProt = OnlyNumber(nProt);
        const std::string documento = LerArquivo(PathDFe);
        const std::string marca = "Id=\"" + FtagDFe;
        const std::size_t id = documento.find(marca);
        if (id != std::string::npos) {
            const std::size_t inicio = id + marca.size();
            const std::size_t fim = documento.find('"', inicio);
            // The document's own key overrides whatever the caller put in chDFe: Id="NFe3525..."
            // gives "3525...", up to the closing quote. Without that quote the key is empty and
            // the check below raises.
            chDFe = fim == std::string::npos ? std::string() : documento.substr(inicio, fim - inicio);
        } else {
            chDFe.clear();
        }
        if (Trim(chDFe).empty())
            throw EQvDFeException("Numero da chave da DFe:Nenhum valor informado");

        // Exactly one answer path selects that file, none selects the record's fields. With both
        // filled no source is chosen, and the result is empty.
        std::string protocolo;
        if (!PathRetConsReciDFe.empty() && PathRetConsSitDFe.empty())
            protocolo = ProtocoloDoRecibo();
        else if (!PathRetConsSitDFe.empty() && PathRetConsReciDFe.empty())
            protocolo = ProtocoloDaSituacao();
        else if (PathRetConsReciDFe.empty() && PathRetConsSitDFe.empty())
            protocolo = ProtocoloDosCampos();
        XML_DFe = documento;
        XML_prot = protocolo;
    }
    if (XML_DFe.empty() || XML_prot.empty())
        return {};
    const std::string abre = "<" + FtagDFe + " xmlns";
    const std::string fecha = "</" + FtagDFe + ">";
    // Searching for "<NFe xmlns" skips an XML declaration or an outer nfeProc, so an already
    // joined document can serve as input. The xmlns must directly follow the tag name.
    const std::size_t inicio = XML_DFe.find(abre);
    const std::size_t fim = inicio == std::string::npos ? inicio : XML_DFe.find(fecha, inicio);
    if (fim == std::string::npos)
        return {};
    // The document goes in character for character, closing tag included, so the signed content is
    // not altered. With inicio 40, fim 100 and "</NFe>" (6), 66 characters are copied.
    return "<" + FtagGrupo + " " + FNameSpace + " versao=\"" + EscapeXmlTexto(FVersao) + "\">"
           + XML_DFe.substr(inicio, fim + fecha.size() - inicio) + XML_prot + "</" + FtagGrupo + ">";
}

} // namespace qvfiscal
