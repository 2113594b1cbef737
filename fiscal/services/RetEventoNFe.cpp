/*
 * Turns event documents of several root kinds into one TRetEventoNFe. LerXml parses XmlRetorno and
 * picks a path by the root's name: LerEvento fills InfEvento from the signed event, with
 * lerDetalhes for its detail group, and LerLote reads the batch header and passes the infEvento of
 * each retEvento to LerResposta, which appends it to the retEvento list. The small helpers at the
 * top fix the field type used for each kind of value. Parsing and conversion errors travel as
 * exceptions up to LerXml, which turns them into false, so fields filled before the error keep
 * their new values.
 */
#include "fiscal/services/RetEventoNFe.h"

#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/EventoNFe.h"

namespace qvfiscal {

namespace {

std::string texto(const TQvXmlNode* no, const char* nome) { return TextoDoFilho(no, nome); }

int inteiro(const TQvXmlNode* no, const char* nome) { return ConteudoDoFilho(no, nome, tcInt).AsInteger(); }

TDateTime dataHora(const TQvXmlNode* no, const char* nome) { return ConteudoDoFilho(no, nome, tcDatHor).AsDateTime(); }

double decimal(const TQvXmlNode* no, const char* nome, TQvTipoCampo tipo)
{
    return ConteudoDoFilho(no, nome, tipo).AsDouble();
}

// The element is read as a number with the four-decimal field type and then converted, so amounts
// pass through a double before they become Currency.
Currency moeda(const TQvXmlNode* no, const char* nome) { return Currency::fromDouble(decimal(no, nome, tcDe4)); }

// The ok flag is dropped: for an unknown code the caller gets whatever value the conversion
// returns, with no error raised here.
TQvTipoAmbiente ambiente(const std::string& codigo)
{
    bool ok = false;
    return legTextoParaTipoAmbiente(ok, codigo);
}

TQvTipoEvento tipoEvento(const std::string& codigo)
{
    bool ok = false;
    return TextoParaTipoEvento(ok, codigo);
}

// Reads a code only when the element holds one (the field keeps its value
// otherwise).
template <class E, class Conversao>
void codigoSePresente(const TQvXmlNode* no, const char* nome, E& destino, Conversao conversao)
{
    const std::string c = texto(no, nome);
    if (c.empty())
        return;
    // The flag is not looked at, so a code that is present but unknown still overwrites destino
    // with the conversion's result. Only an empty element leaves the field alone.
    bool ok = false;
    destino = conversao(ok, c);
}

// Reads the detail fields of all supported event kinds in one pass, without looking at tpEvento;
// an event simply lacks the elements of the other kinds. det must not be null, because its child
// list is used directly.
void lerDetalhes(const TQvXmlNode* det, TDetEvento& d)
{
    d.descEvento = texto(det, "descEvento");
    d.xCorrecao = texto(det, "xCorrecao");
    d.SetxCondUso(texto(det, "xCondUso"));
    d.nProt = texto(det, "nProt");
    d.xJust = texto(det, "xJust");
    d.cOrgaoAutor = inteiro(det, "cOrgaoAutor");
    codigoSePresente(det, "tpAutor", d.tpAutor, TextoParaTipoAutor);
    d.verAplic = texto(det, "verAplic");
    d.dhEmi = dataHora(det, "dhEmi");
    codigoSePresente(det, "tpNF", d.tpNF, TextoParaTipoNF);
    d.IE = texto(det, "IE");

    // The recipient of an EPEC. The totals sit inside dest for an NF-e and
    // beside it for an NFC-e.
    const TQvXmlNode* dest = FilhoEmQualquerNs(det, "dest");
    // The lookup of dest may give null, and these reads pass it on as it is, so the helpers have
    // to accept a null node.
    d.dest.UF = texto(dest, "UF");
    d.dest.CNPJCPF = CNPJouCPFDoGrupo(dest);
    d.dest.idEstrangeiro = texto(dest, "idEstrangeiro");
    d.dest.IE = texto(dest, "IE");
    // vNF alone decides where all three totals are read. If dest holds vNF, then vICMS and vST are
    // taken from dest as well; otherwise all three come from det.
    const TQvXmlNode* totais = FilhoEmQualquerNs(dest, "vNF") ? dest : det;
    d.vNF = moeda(totais, "vNF");
    d.vICMS = moeda(totais, "vICMS");
    d.vST = moeda(totais, "vST");

    for (const TQvXmlNode* item : det->Childrens().FindAllAnyNs("itemPedido")) {
        TitemPedidoCollectionItem& it = d.itemPedido.New();
        // The writer puts numItem in an attribute; older documents have a
        // child element.
        const std::string atributo = ConteudoDoAtributo(item->Attributes().ItemPorNome("numItem"));
        // The attribute wins when it has text; the child element is read only when the attribute
        // is empty.
        it.numItem = atributo.empty() ? inteiro(item, "numItem") : StrToInt(atributo);
        it.qtdeItem = moeda(item, "qtdeItem");
    }
    d.idPedidoCancelado = texto(det, "idPedidoCancelado");
    d.dhEntrega = dataHora(det, "dhEntrega");
    d.nDoc = texto(det, "nDoc");
    d.xNome = texto(det, "xNome");
    d.latGPS = decimal(det, "latGPS", tcDe6);
    d.longGPS = decimal(det, "longGPS", tcDe6);
    d.hashComprovante = texto(det, "hashComprovante");
    d.dhHashComprovante = dataHora(det, "dhHashComprovante");
    d.nProtEvento = texto(det, "nProtEvento");
    if (const TQvXmlNode* aut = FilhoEmQualquerNs(det, "autXML"))
        d.autXML.New().CNPJCPF = CNPJouCPFDoGrupo(aut);
    codigoSePresente(det, "tpAutorizacao", d.tpAutorizacao, TextoParaTipoAutorizacao);
    d.dhTentativaEntrega = dataHora(det, "dhTentativaEntrega");
    d.nTentativa = inteiro(det, "nTentativa");
    {
        bool ok = false;
        // Unlike the codes read with codigoSePresente, this one is converted even when the element
        // is empty, so tpMotivo takes the conversion's result for an empty text.
        d.tpMotivo = TextoParaMotivo(ok, texto(det, "tpMotivo"));
    }
    d.xJustMotivo = texto(det, "xJustMotivo");
    d.hashTentativaEntrega = texto(det, "hashTentativaEntrega");
    d.dhHashTentativaEntrega = dataHora(det, "dhHashTentativaEntrega");

    for (const TQvXmlNode* pag : det->Childrens().FindAllAnyNs("detPag")) {
        TdetPagCollectionItem& p = d.detPag.New();
        const std::string ind = texto(pag, "indPag");
        bool ok = false;
        // An absent indPag becomes ipNenhum, which keeps "not informed" apart from the codes that
        // the conversion knows.
        p.indPag = ind.empty() ? ipNenhum : TentarTextoParaIndicadorPagamento(ok, ind);
        codigoSePresente(pag, "tPag", p.tPag, TextoParaFormaPagamento);
        p.xPag = texto(pag, "xPag");
        p.vPag = moeda(pag, "vPag");
        // The payment day is read with the date-only field type, while the other moments of the
        // event use the date-time type.
        p.dPag = ConteudoDoFilho(pag, "dPag", tcDat).AsDateTime();
        p.CNPJPag = texto(pag, "CNPJPag");
        p.UFPag = texto(pag, "UFPag");
        p.CNPJIF = texto(pag, "CNPJIF");
        codigoSePresente(pag, "tBand", p.tBand, TextoParaBandeiraCartao);
        p.cAut = texto(pag, "cAut");
        p.CNPJReceb = texto(pag, "CNPJReceb");
        p.UFReceb = texto(pag, "UFReceb");
    }
}

} // namespace

void TRetEventoNFe::LerEvento(const TQvXmlNode* no)
{
    // LerXml passes the result of its infEvento lookup unchecked, so an evento without that group
    // ends here and InfEvento stays as it was.
    if (!no)
        return;
    TInfEvento& ev = InfEvento;
    ev.id = ConteudoDoAtributo(no->Attributes().ItemPorNome("Id"));
    // Must be set before dhEvento: the time zone of the event is derived from ev.cOrgao() a few
    // lines below.
    ev.SetcOrgao(inteiro(no, "cOrgao"));
    ev.tpAmb = ambiente(texto(no, "tpAmb"));
    ev.CNPJ = CNPJouCPFDoGrupo(no);
    ev.chNFe = texto(no, "chNFe");
    // The same instant in the zone the event writer names for its authority.
    ev.dhEvento = DataHoraLidaNoFuso(dataHora(no, "dhEvento"), texto(no, "dhEvento"), UFDoOrgao(ev.cOrgao()));
    ev.tpEvento = tipoEvento(texto(no, "tpEvento"));
    ev.nSeqEvento = inteiro(no, "nSeqEvento");
    ev.versaoEvento = texto(no, "verEvento");
    if (const TQvXmlNode* det = FilhoEmQualquerNs(no, "detEvento"))
        lerDetalhes(det, ev.detEvento);
}

// Appends one answer to retEvento. The node is the infEvento inside a retEvento, not the retEvento
// itself, so r.XML holds the infEvento element only.
void TRetEventoNFe::LerResposta(const TQvXmlNode& no)
{
    TRetInfEvento& r = retEvento.New().RetInfEvento;
    r.XML = no.OuterXml();
    r.Id = ConteudoDoAtributo(no.Attributes().ItemPorNome("Id"));
    r.tpAmb = ambiente(texto(&no, "tpAmb"));
    r.verAplic = texto(&no, "verAplic");
    r.cOrgao = inteiro(&no, "cOrgao");
    r.cStat = inteiro(&no, "cStat");
    r.xMotivo = texto(&no, "xMotivo");
    r.chNFe = texto(&no, "chNFe");
    r.tpEvento = tipoEvento(texto(&no, "tpEvento"));
    r.xEvento = texto(&no, "xEvento");
    r.nSeqEvento = inteiro(&no, "nSeqEvento");
    r.CNPJDest = texto(&no, "CNPJDest");
    // The recipient is identified by either a CNPJ or a CPF, and both end up in CNPJDest.
    if (r.CNPJDest.empty())
        r.CNPJDest = texto(&no, "CPFDest");
    r.emailDest = texto(&no, "emailDest");
    r.cOrgaoAutor = inteiro(&no, "cOrgaoAutor");
    r.dhRegEvento = dataHora(&no, "dhRegEvento");
    r.nProt = texto(&no, "nProt");
    // An answer may list several pending access keys, one chNFePend element for each; the key is
    // the element's own text, so it is read from the node and not from a child.
    for (const TQvXmlNode* pend : no.Childrens().FindAllAnyNs("chNFePend"))
        r.chNFePend.New().ChavePend = ConteudoTipado(pend, tcStr).AsString();
}

// Reads the batch header and the answers that are direct children of the given node. LerXml also
// calls it for roots that hold a signed event, where retEvento stands beside evento.
void TRetEventoNFe::LerLote(const TQvXmlNode& no)
{
    versao = ConteudoDoAtributo(no.Attributes().ItemPorNome("versao"));
    idLote = ConteudoDoFilho(&no, "idLote", tcInt64).AsInt64();
    // The environment is replaced only when the element has text; otherwise tpAmb keeps its
    // earlier value, taProducao in a new object.
    const std::string amb = texto(&no, "tpAmb");
    if (!amb.empty())
        tpAmb = ambiente(amb);
    verAplic = texto(&no, "verAplic");
    cOrgao = inteiro(&no, "cOrgao");
    cStat = inteiro(&no, "cStat");
    xMotivo = texto(&no, "xMotivo");
    // A retEvento without an infEvento adds no item, so the list may be shorter than the number of
    // retEvento elements.
    for (const TQvXmlNode* ret : no.Childrens().FindAllAnyNs("retEvento"))
        if (const TQvXmlNode* inf = FilhoEmQualquerNs(ret, "infEvento"))
            LerResposta(*inf);
}

bool TRetEventoNFe::LerXml()
{
    if (XmlRetorno.empty())
        return false;
    // One catch covers the parser, the missing groups reported by exige and the value conversions.
    // Nothing is rolled back, so after false the fields may mix old and new values.
    try {
        TQvXmlDocument doc;
        doc.LoadFromXml(XmlRetorno);
        const TQvXmlNode* raiz = doc.Root();
        // The local name is compared, so a namespace prefix on the root does not change the path
        // taken. A name that matches no branch reads neither event nor batch, and the result is
        // still true.
        const std::string nome = raiz->LocalName();
        // Makes a required group mandatory: a null node becomes an exception and thus a false
        // result, instead of being dereferenced by the next step.
        auto exige = [](const TQvXmlNode* no) {
            if (!no)
                throw EQvXmlException("Grupo do evento não encontrado");
            return no;
        };
        // The signed event element, whose Signature is the event's.
        const TQvXmlNode* evento = nullptr;
        if (nome == "procEventoNFe" || nome == "envEvento") {
            versao = ConteudoDoAtributo(raiz->Attributes().ItemPorNome("versao"));
            evento = exige(FilhoEmQualquerNs(raiz, "evento"));
            LerEvento(FilhoEmQualquerNs(evento, "infEvento"));
            LerLote(*raiz);
        } else if (nome == "NFeDFe") {
            // This layout nests one procEventoNFe inside another of the same name, and the inner
            // one holds the evento, so two lookups are needed.
            const TQvXmlNode* externo = exige(FilhoEmQualquerNs(raiz, "procEventoNFe"));
            const TQvXmlNode* proc = exige(FilhoEmQualquerNs(externo, "procEventoNFe"));
            versao = ConteudoDoAtributo(proc->Attributes().ItemPorNome("versao"));
            evento = exige(FilhoEmQualquerNs(proc, "evento"));
            LerEvento(FilhoEmQualquerNs(evento, "infEvento"));
            LerLote(*raiz);
        } else if (nome == "retEnvEvento") {
            // A pure batch answer has no signed event: evento stays null and InfEvento is not
            // touched.
            LerLote(*raiz);
        } else if (nome == "evento") {
            evento = raiz;
            LerEvento(FilhoEmQualquerNs(raiz, "infEvento"));
        }
        // A Signature directly under the root comes first, which is where a bare evento has it. In
        // the wrapping layouts it sits one or more levels down, so the evento found above is
        // searched next.
        const TQvXmlNode* assinatura = FilhoEmQualquerNs(raiz, "Signature");
        if (!assinatura)
            assinatura = FilhoEmQualquerNs(evento, "Signature");
        PreencheAssinaturaDoNo(assinatura, signature);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace qvfiscal
