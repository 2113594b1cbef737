/*
 * Turns a distribution answer into a list of decoded documents, each with its data and a proposed
 * file path. LerXml reads the answer's own fields, then takes each docZip through Base64 and gzip
 * into the XML member, from which LerDocumento fills the item. NomeArquivoDoItem and PastaDoItem
 * then build the path from that data, so they have to run after it. LerXMLFromFile wraps the whole
 * path: it loads a file, reads it and has the owner write the results. tpDFe must be set before
 * reading, because most tag names are built from it.
 */
#include "fiscal/services/RetDistDFeInt.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvDFe.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/base/SslEncoding.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlDeclaracao.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/services/GZip.h"
#include "fiscal/services/LeituraDeRetorno.h"
#include "fiscal/services/SafeText.h"

#include <algorithm>
#include <filesystem>

namespace qvfiscal {

namespace {

// The ok flag is dropped, so the result is whatever the converter returns for the text; unlike a
// reader that tests for empty text first, this does not keep an earlier value.
TQvTipoAmbiente AmbienteDoDocumento(const TQvXmlNode* no)
{
    bool ok = false;
    return legTextoParaTipoAmbiente(ok, TextoDoFilho(no, "tpAmb"));
}

// Accepts a null node and gives an empty string for it, so callers can pass the result of a lookup
// straight in.
std::string Atributo(const TQvXmlNode* no, const char* nome)
{
    return no ? ConteudoDoAtributo(no->Attributes().ItemPorNome(nome)) : std::string();
}

// An event Id from an answer: "ID" followed by the event code, the key and
// the sequence, nothing else.
bool IdDeEventoValido(const std::string& id)
{
    // The bounds are 2 letters + 6 digits of event code + 44 of key + 2 or 3 of sequence, which
    // makes 54 or 55 characters.
    return id.size() >= 54 && id.size() <= 55 && id.compare(0, 2, "ID") == 0 && SoDigitos(id.substr(2));
}

// Drops trailing slashes so that exactly one separates folder and name: "dados//" and "a.xml" give
// "dados/a.xml". The folder is taken by value, so the caller's string is not trimmed.
std::string Juntar(std::string pasta, const std::string& nome)
{
    while (!pasta.empty() && pasta.back() == '/')
        pasta.pop_back();
    return pasta + "/" + nome;
}

} // namespace

// The owner is only borrowed: it is never deleted here and must outlive this object. It may be
// null, and then no folder is proposed and nothing is written.
TRetDistDFeInt::TRetDistDFeInt(TQvDFe* AOwner, std::string AtpDFe) : tpDFe(std::move(AtpDFe)), FOwner(AOwner)
{
    RegistrarConversoresNFe();
}

// Takes its input from the XML member, not from a parameter, so LerXml must store the unpacked
// text there just before the call. The root's local name picks the branch, not item.schema. A root
// that matches no branch leaves item.XML empty, and LerXMLFromFile then skips the item. Exceptions
// are left to the catch in LerXml.
void TRetDistDFeInt::LerDocumento(TdocZipCollectionItem& item)
{
    TQvXmlDocument doc;
    doc.LoadFromXml(XML);
    const TQvXmlNode* root = doc.Root();
    if (!root)
        return;
    const std::string nome = root->LocalName();
    const std::string tipo = tpDFe;
    const std::string tipoMin = LowerAscii(tipo);
    // Output flag required by the text-to-enum converters; nothing below tests it, so an unknown
    // code is not reported through it.
    bool ok = false;

    // With tpDFe "NFe" this matches resNFe, and the tags below become chNFe and cSitNFe.
    if (nome == "res" + tipo) {
        // Stored before the fields are read; if one of them throws, the catch in LerXml clears it
        // again, so a half-read document does not keep its XML.
        item.XML = kDeclaracaoXmlUTF8 + root->OuterXml();
        TresDFe& r = item.resDFe;
        r.chDFe = TextoDoFilho(root, "ch" + tipo);
        r.CNPJCPF = CNPJouCPFDoGrupo(root);
        r.xNome = TextoDoFilho(root, "xNome");
        r.IE = TextoDoFilho(root, "IE");
        r.dhEmi = ConteudoDoFilho(root, "dhEmi", tcDatHor).AsDateTime();
        r.tpNF = TextoParaTipoNF(ok, TextoDoFilho(root, "tpNF"));
        r.vNF = ConteudoDoFilho(root, "vNF", tcDe2).AsCurrency();
        r.digVal = TextoDoFilho(root, "digVal");
        r.dhRecbto = ConteudoDoFilho(root, "dhRecbto", tcDatHor).AsDateTime();
        r.nProt = TextoDoFilho(root, "nProt");
        r.cSitDFe = TextoParaSituacaoDFe(ok, TextoDoFilho(root, "cSit" + tipo));
    } else if (nome == "resEvento") {
        item.XML = kDeclaracaoXmlUTF8 + root->OuterXml();
        TresEvento& e = item.resEvento;
        e.chDFe = TextoDoFilho(root, "ch" + tipo);
        e.CNPJCPF = CNPJouCPFDoGrupo(root);
        e.cOrgao = ConteudoDoFilho(root, "cOrgao", tcInt).AsInteger();
        e.dhEvento = ConteudoDoFilho(root, "dhEvento", tcDatHor).AsDateTime();
        e.tpEvento = TextoParaTipoEventoDFe(ok, TextoDoFilho(root, "tpEvento"), tipo);
        e.nSeqEvento = ConteudoDoFilho(root, "nSeqEvento", tcInt).AsInteger();
        e.xEvento = TextoDoFilho(root, "xEvento");
        e.dhRecbto = ConteudoDoFilho(root, "dhRecbto", tcDatHor).AsDateTime();
        e.nProt = TextoDoFilho(root, "nProt");
    } else if (nome == tipoMin + "Proc" || nome == tipoMin + "OSProc" || nome == tipoMin + "SimpProc"
               || nome == "GTVeProc") {
        // These roots start with the kind in lower case, as in nfeProc or mdfeProc, whereas
        // GTVeProc is matched literally. A full document fills the same resDFe record as a
        // summary, so naming and folder choice need not tell them apart.
        item.XML = kDeclaracaoXmlUTF8 + root->OuterXml();
        TresDFe& r = item.resDFe;
        const TQvXmlNode* documento = FilhoEmQualquerNs(root, tipo);
        // CTe is the exception in letter case: its group is infCte, while the other kinds join
        // "inf" and the kind unchanged, as in infNFe.
        const TQvXmlNode* inf = FilhoEmQualquerNs(documento, tipo == "CTe" ? "infCte" : "inf" + tipo);
        if (inf) {
            const std::string id = Atributo(inf, "Id");
            // The Id is the key behind a prefix of varying length, so the key is cut from the end:
            // "NFe" + 44 digits is 47 characters and the cut starts at 3, while "MDFe" makes 48
            // and it starts at 4. A shorter Id is kept whole and later fails the 44-digit test for
            // the file name.
            r.chDFe = id.size() > 44 ? id.substr(id.size() - 44) : id;
            const TQvXmlNode* ide = FilhoEmQualquerNs(inf, "ide");
            r.dhEmi = ConteudoDoFilho(ide, "dhEmi", tcDatHor).AsDateTime();
            // A dhEmi of 0 counts as not given, and the date-only dEmi is tried in its place.
            if (r.dhEmi == 0)
                r.dhEmi = ConteudoDoFilho(ide, "dEmi", tcDat).AsDateTime();
            r.tpNF = TextoParaTipoNF(ok, TextoDoFilho(ide, "tpNF"));
            const TQvXmlNode* emit = FilhoEmQualquerNs(inf, "emit");
            r.CNPJCPF = emit ? CNPJouCPFDoGrupo(emit) : std::string();
            r.xNome = TextoDoFilho(emit, "xNome");
            r.IE = TextoDoFilho(emit, "IE");
            // The value comes from the ICMSTot total or from vPrest, whichever group the document
            // has; vPrest is read second and would win if both were there.
            if (const TQvXmlNode* tot = FilhoEmQualquerNs(FilhoEmQualquerNs(inf, "total"), "ICMSTot"))
                r.vNF = ConteudoDoFilho(tot, "vNF", tcDe2).AsCurrency();
            if (const TQvXmlNode* prest = FilhoEmQualquerNs(inf, "vPrest"))
                r.vNF = ConteudoDoFilho(prest, "vTPrest", tcDe2).AsCurrency();
        }
        if (const TQvXmlNode* prot = FilhoEmQualquerNs(FilhoEmQualquerNs(root, "prot" + tipo), "infProt")) {
            r.digVal = TextoDoFilho(prot, "digVal");
            r.dhRecbto = ConteudoDoFilho(prot, "dhRecbto", tcDatHor).AsDateTime();
            r.nProt = TextoDoFilho(prot, "nProt");
            // Only these four codes set the situation. Any other, such as 150, leaves the item's
            // initial snAutorizado.
            switch (ConteudoDoFilho(prot, "cStat", tcInt).AsInteger()) {
            case 100: r.cSitDFe = snAutorizado; break;
            case 110: r.cSitDFe = snDenegado; break;
            case 101: r.cSitDFe = snCancelado; break;
            case 132: r.cSitDFe = snEncerrado; break;
            default: break;
            }
        }
    } else if (nome == "procEvento" + tipo) {
        // The whole event record is kept: the event and the authority's
        // registration of it (retEvento).
        item.XML = kDeclaracaoXmlUTF8 + root->OuterXml();
        TprocEvento& p = item.procEvento;
        // The event element is accepted under its plain name or with the kind appended, as in
        // eventoCTe; the plain name is tried first.
        const TQvXmlNode* evento = FilhoEmQualquerNs(root, "evento");
        if (!evento)
            evento = FilhoEmQualquerNs(root, "evento" + tipo);
        const TQvXmlNode* inf = FilhoEmQualquerNs(evento, "infEvento");
        if (inf) {
            p.Id = Atributo(inf, "Id");
            p.cOrgao = ConteudoDoFilho(inf, "cOrgao", tcInt).AsInteger();
            p.tpAmb = AmbienteDoDocumento(inf);
            p.CNPJ = CNPJouCPFDoGrupo(inf);
            p.chDFe = TextoDoFilho(inf, "ch" + tipo);
            p.dhEvento = ConteudoDoFilho(inf, "dhEvento", tcDatHor).AsDateTime();
            p.tpEvento = TextoParaTipoEventoDFe(ok, TextoDoFilho(inf, "tpEvento"), tipo);
            p.nSeqEvento = ConteudoDoFilho(inf, "nSeqEvento", tcInt).AsInteger();
            p.verEvento = TextoDoFilho(inf, "verEvento");
        }
        // The layout puts detEvento inside infEvento; a copy beside the
        // event at the root is read too.
        const TQvXmlNode* det = FilhoEmQualquerNs(root, "detEvento");
        // Looked for only when the root has none, so the copy at the root wins if both exist.
        if (!det)
            det = FilhoEmQualquerNs(inf, "detEvento");
        if (det) {
            auto& d = p.detEvento;
            d.versao = Atributo(det, "versao");
            d.nProt = TextoDoFilho(det, "nProt");
            d.xJust = TextoDoFilho(det, "xJust");
            d.xCorrecao = TextoDoFilho(det, "xCorrecao");
            d.descEvento = TextoDoFilho(det, "descEvento");
            d.tpAutor = ConteudoDoFilho(det, "tpAutor", tcInt).AsInteger();
            d.verAplic = TextoDoFilho(det, "verAplic");
            if (const TQvXmlNode* cte = FilhoEmQualquerNs(det, "CTe")) {
                d.CTe.chCTe = TextoDoFilho(cte, "chCTe");
                d.CTe.modal = TextoParaModal(ok, TextoDoFilho(cte, "modal"));
                d.CTe.dhEmi = ConteudoDoFilho(cte, "dhEmi", tcDatHor).AsDateTime();
                d.CTe.nProt = TextoDoFilho(cte, "nProt");
                d.CTe.dhRecbto = ConteudoDoFilho(cte, "dhRecbto", tcDatHor).AsDateTime();
            }
            if (const TQvXmlNode* emit = FilhoEmQualquerNs(det, "emit")) {
                d.emit.CNPJ = TextoDoFilho(emit, "CNPJ");
                d.emit.IE = TextoDoFilho(emit, "IE");
                d.emit.xNome = TextoDoFilho(emit, "xNome");
            }
            d.itensAverbados.Clear();
            for (const TQvXmlNode* it : det->Childrens().FindAllAnyNs("itensAverbados")) {
                auto& a = d.itensAverbados.New();
                a.dhEmbarque = ConteudoDoFilho(it, "dhEmbarque", tcDatHor).AsDateTime();
                a.dhAverbacao = ConteudoDoFilho(it, "dhAverbacao", tcDatHor).AsDateTime();
                a.nDue = TextoDoFilho(it, "nDue");
                a.nItem = ConteudoDoFilho(it, "nItem", tcInt).AsInteger();
                a.nItemDue = ConteudoDoFilho(it, "nItemDue", tcInt).AsInteger();
                a.qItem = ConteudoDoFilho(it, "qItem", tcDe4).AsDouble();
                a.motAlteracao = ConteudoDoFilho(it, "motAlteracao", tcInt).AsInteger();
            }
        }
        // Same two spellings as for the event. Its infEvento repeats tags such as tpEvento and
        // nSeqEvento, so it goes to a record of its own and does not overwrite what the event
        // itself stated.
        const TQvXmlNode* ret = FilhoEmQualquerNs(root, "retEvento");
        if (!ret)
            ret = FilhoEmQualquerNs(root, "retEvento" + tipo);
        if (const TQvXmlNode* ri = FilhoEmQualquerNs(ret, "infEvento")) {
            auto& r = p.RetinfEvento;
            r.Id = Atributo(ri, "Id");
            r.tpAmb = AmbienteDoDocumento(ri);
            r.verAplic = TextoDoFilho(ri, "verAplic");
            r.cOrgao = ConteudoDoFilho(ri, "cOrgao", tcInt).AsInteger();
            r.cStat = ConteudoDoFilho(ri, "cStat", tcInt).AsInteger();
            r.xMotivo = TextoDoFilho(ri, "xMotivo");
            r.chDFe = TextoDoFilho(ri, "ch" + tipo);
            r.tpEvento = TextoParaTipoEventoDFe(ok, TextoDoFilho(ri, "tpEvento"), tipo);
            r.xEvento = TextoDoFilho(ri, "xEvento");
            r.nSeqEvento = ConteudoDoFilho(ri, "nSeqEvento", tcInt).AsInteger();
            r.CNPJDest = TextoDoFilho(ri, "CNPJDest");
            r.dhRegEvento = ConteudoDoFilho(ri, "dhRegEvento", tcDatHor).AsDateTime();
            r.nProt = TextoDoFilho(ri, "nProt");
        }
    }
}

// The result is true only when the answer was parsed and every docZip in it was unpacked and read.
// False therefore does not mean an empty list: docZip can still hold good items, and MsgErro marks
// the bad ones.
bool TRetDistDFeInt::LerXml()
{
    bool todosLidos = true;
    XML = XmlRetorno;
    const bool lido = LerRetornoXml(XmlRetorno, [&](const TQvXmlNode& root) {
        versao = Atributo(&root, "versao");
        tpAmb = AmbienteDoDocumento(&root);
        verAplic = TextoDoFilho(&root, "verAplic");
        cStat = ConteudoDoFilho(&root, "cStat", tcInt).AsInteger();
        xMotivo = TextoDoFilho(&root, "xMotivo");
        dhResp = ConteudoDoFilho(&root, "dhResp", tcDatHor).AsDateTime();
        ultNSU = TextoDoFilho(&root, "ultNSU");
        maxNSU = TextoDoFilho(&root, "maxNSU");

        // An answer without this group is still a successful read; cStat and xMotivo say what the
        // service replied.
        const TQvXmlNode* lote = FilhoEmQualquerNs(&root, "loteDistDFeInt");
        if (!lote)
            return;
        docZip.Clear();
        // What all the documents may unpack to together: a small answer of
        // highly compressible documents never fills the memory.
        std::size_t restante = kLimiteRespostaDistribuida;
        for (const TQvXmlNode* zip : lote->Childrens().FindAllAnyNs("docZip")) {
            // Tested before an item is added, so an answer with exactly the limit is read
            // completely and stays true; only one document more turns the result false.
            if (docZip.Count() == kDocumentosPorResposta) {
                // More than the service ever sends: the rest is not read.
                todosLidos = false;
                break;
            }
            TdocZipCollectionItem& item = docZip.New();
            item.NSU = Atributo(zip, "NSU");
            // This stands outside the try on purpose of scope: an unknown schema is not an error
            // of one item but ends the whole reading, and the documents after it are not read.
            item.schema = TextoParaSchemaDFe(Atributo(zip, "schema"));
            const std::string base64 = Trim(zip->Content());
            try {
                const std::string compactado = Base64Decode(base64);
                // An empty decoding result is turned into an exception so that it reaches the same
                // catch as a gzip or XML error.
                if (compactado.empty())
                    throw EQvException("Conteúdo Base64 inválido");
                // The smaller limit applies: with 3 MB left of the answer's total and a document
                // limit of, say, 5 MB, this document may unpack to 3 MB. As the size never exceeds
                // the limit passed, the unsigned subtraction below cannot wrap.
                XML = DescompactarGZip(compactado, std::min(kLimiteDocumentoDistribuido, restante));
                // Charged before the document is read, so one that unpacks but then fails to parse
                // still uses up its share of the total.
                restante -= XML.size();
                LerDocumento(item);
            } catch (const std::exception& e) {
                // One unreadable document must not cost the ones after it:
                // the caller moves on past this answer's last NSU.
                item.MsgErro = "NSU " + item.NSU + ": " + e.what();
                // LerDocumento may have stored the XML before it failed. Clearing it keeps the
                // rule that an item with MsgErro has no XML, and the Base64 text is kept in its
                // place.
                item.XML.clear();
                item.InfZip = base64;
                todosLidos = false;
            }
            // The name and folder are worked out only for items without an error. PastaDoItem can
            // create the folder, so a failed item must not reach it.
            const std::string nome = item.MsgErro.empty() ? NomeArquivoDoItem(item) : std::string();
            item.NomeArq = Juntar(item.MsgErro.empty() ? PastaDoItem(item) : std::string(), nome);
        }
    });
    return lido && todosLidos;
}

// The schema chooses which record supplies the key or Id and which suffix follows it. That record
// is filled according to the document's root, so when schema and root disagree it is still empty
// and no name results. The digit tests keep separators and other characters of the answer out of
// the path.
std::string TRetDistDFeInt::NomeArquivoDoItem(const TdocZipCollectionItem& item)
{
    const std::string& ch = item.resDFe.chDFe;
    auto porChave = [&](const char* sufixo) { return NomeNumericoValido(ch, 44) ? ch + sufixo : std::string(); };
    // OnlyNumber removes the leading "ID", leaving the 52 or 53 digits as the name.
    auto porId = [&](const char* sufixo) {
        return IdDeEventoValido(item.procEvento.Id) ? OnlyNumber(item.procEvento.Id) + sufixo : std::string();
    };
    switch (item.schema) {
    case schresNFe: return porChave("-resNFe.xml");
    case schresEvento: {
        const TresEvento& e = item.resEvento;
        if (!NomeNumericoValido(e.chDFe, 44))
            return {};
        // A summary has no Id, so its digits are put together in the same order: code 110111, the
        // 44-digit key and sequence 1 padded to "01" give 52 digits.
        return OnlyNumber(TipoEventoParaTexto(e.tpEvento) + e.chDFe + PadLeft(std::to_string(e.nSeqEvento), 2, '0'))
               + "-resEventoNFe.xml";
    }
    case schprocNFe: return porChave("-nfe.xml");
    case schprocEventoNFe: return porId("-procEventoNFe.xml");
    case schprocCTe:
    case schprocCTeOS:
    case schprocGTVe: return porChave("-cte.xml");
    case schprocEventoCTe: return porId("-procEventoCTe.xml");
    case schprocMDFe: return porChave("-mdfe.xml");
    case schprocEventoMDFe: return porId("-procEventoMDFe.xml");
    default: return {};
    }
}

// Chooses between the event folder and the document folder by schema, passing the issuer data and
// the date of the matching record to the file settings.
std::string TRetDistDFeInt::PastaDoItem(const TdocZipCollectionItem& item) const
{
    if (!FOwner)
        return {};
    TArquivosConf& arq = FOwner->Configuracoes().Arquivos();
    const TresDFe& r = item.resDFe;
    switch (item.schema) {
    case schresEvento:
        return arq.GetPathDownloadEvento(item.resEvento.tpEvento, r.xNome, item.resEvento.CNPJCPF, r.IE,
                                         item.resEvento.dhEvento);
    case schprocEventoNFe:
    case schprocEventoCTe:
    case schprocEventoMDFe:
        return arq.GetPathDownloadEvento(item.procEvento.tpEvento, r.xNome, item.procEvento.CNPJ, r.IE,
                                         item.procEvento.dhEvento);
    // These have no folder, and NomeArquivoDoItem gives them no name either. A new schema needs
    // attention in both switches: the default here returns the document folder, while the default
    // there returns no name.
    case schresCTe:
    case schresMDFe:
    case schresBPe:
    case schprocBPe:
    case schprocEventoBPe:
    case schprocCTeSimp: return {};
    default: return arq.GetPathDownload(r.xNome, r.CNPJCPF, r.IE, r.dhEmi);
    }
}

// Replaces tpDFe for good, not just for this call, and does so before LerXml because the tag names
// depend on it. Documents are written even when the result is false, so one bad item does not keep
// the good ones from being saved.
bool TRetDistDFeInt::LerXMLFromFile(const std::string& CaminhoArquivo, const std::string& AtpDFe)
{
    tpDFe = AtpDFe;
    CarregarArquivo(CaminhoArquivo);
    const bool ok = LerXml();
    if (FOwner && FOwner->Configuracoes().Arquivos().Salvar) {
        for (const auto& item : docZip) {
            // The bare name is worked out again because NomeArq also carries the folder and a
            // slash, so it cannot show that a name is missing.
            if (item.XML.empty() || NomeArquivoDoItem(item).empty())
                continue;
            FOwner->Gravar(item.NomeArq, item.XML);
        }
    }
    return ok;
}

void TRetDistDFeInt::CarregarArquivo(const std::string& CaminhoArquivo)
{
    if (!std::filesystem::exists(CaminhoArquivo))
        throw EQvDFeException("Arquivo: " + CaminhoArquivo + " não encontrado.");
    std::string texto = CarregaArquivoTexto(CaminhoArquivo);
    // Removes a single CR LF pair from the end: a text ending in two pairs keeps one, and a lone
    // LF stays.
    if (texto.size() >= 2 && texto.compare(texto.size() - 2, 2, "\r\n") == 0)
        texto.resize(texto.size() - 2);
    XmlRetorno = texto;
}

} // namespace qvfiscal
