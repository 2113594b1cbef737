/*
 * Turns a batch of fiscal events into one envEvento request and reads a stored event back into the
 * batch. GerarXml walks the batch, rebuilds the Id of an event and hands it to GerarInfEvento,
 * which writes the common fields and lets GerarDetEvento fill detEvento by event type, with
 * separate writers for EPEC, payments and the tax reform. Nodes are appended in document order, so
 * the order of the statements is the order of the XML. Bad data does not stop the writing: it is
 * recorded in the alert list, which GerarXml empties at the start, so callers read that list after
 * the call. LerXMLFromString goes the other way, through a TRetEventoNFe reader, and adds one
 * event at the end.
 */
#include "fiscal/services/EventoNFe.h"

#include "fiscal/base/AccessKey.h"
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/RetEventoNFe.h"

#include <cstdio>

namespace qvfiscal {

namespace {

// A limit for the alert only: GerarXml still writes the events beyond it.
constexpr int kMaximoEventos = 20;

// Written by GerarDetEvento for teAtorInteressadoNFe in place of detEvento.xCondUso. The accent in
// the text survives because mantemAcentos lists that type, and the space closing the first literal
// keeps the two halves from running together.
const char* const kCondUsoAtorInteressado =
    "O emitente ou destinatário da NF-e, declara que permite o transportador declarado no campo CNPJ/CPF deste "
    "evento a autorizar os transportadores subcontratados ou redespachados a terem acesso ao download da NF-e";

// Used for the author rule in GerarInfEvento, where these four types are kept out of the CPF
// shortening.
bool ehManifestacao(TQvTipoEvento t)
{
    return t == teManifDestConfirmacao || t == teManifDestCiencia || t == teManifDestDesconhecimento
           || t == teManifDestOperNaoRealizada;
}

// Types whose fixed texts carry accents: from the first of them on, the
// writer stops removing accents (the authority's schemas accept only the
// accented descriptions).
bool mantemAcentos(TQvTipoEvento t)
{
    return t == teAtorInteressadoNFe || t == teCancConcFinanceira || t == teAtualizacaoDataPrevisaoEntrega
           || EhEventoReformaTributaria(t);
}

// descEvento takes the field id P19 for these, HP19 for the others.
bool descricaoP19(TQvTipoEvento t)
{
    // Only the id handed to CriaNoTipado changes; the tag and the limits of descEvento are the
    // same for both groups.
    return t == teConcFinanceira || t == teCancConcFinanceira || t == teAtualizacaoDataPrevisaoEntrega
           || EhEventoReformaTributaria(t);
}

// Types whose events carry a detEvento group (the others are events of other
// documents, written without details).
bool temDetalhes(TQvTipoEvento t)
{
    // This list and the switch in GerarDetEvento must be kept in step. A type with a case there
    // but absent here leaves GerarInfEvento early and its case is not reached; a type added only
    // here falls into the default branch, which writes nothing for a type outside the reform.
    switch (t) {
    case teCCe:
    case teCancelamento:
    case teCancSubst:
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada:
    case teEPECNFe:
    case tePedProrrog1:
    case tePedProrrog2:
    case teCanPedProrrog1:
    case teCanPedProrrog2:
    case teComprEntregaNFe:
    case teCancComprEntregaNFe:
    case teAtorInteressadoNFe:
    case teInsucessoEntregaNFe:
    case teCancInsucessoEntregaNFe:
    case teConcFinanceira:
    case teCancConcFinanceira:
    case teCancGenerico:
    case teAtualizacaoDataPrevisaoEntrega: return true;
    default: return EhEventoReformaTributaria(t);
    }
}

// Joins "ID", the event type, the digits of the key and the sequence padded to at least two
// digits. With a six-digit type, a 44-digit key and sequence 3 the parts are 2 + 6 + 44 + 2 = 54
// characters, ending in "03".
std::string idDoEvento(const TInfEvento& ev)
{
    char seq[16];
    std::snprintf(seq, sizeof seq, "%.2d", ev.nSeqEvento);
    return "ID" + ev.TipoEvento() + OnlyNumber(ev.chNFe) + seq;
}

} // namespace

std::string UFDoOrgao(int codigoOrgao)
{
    // Tested before the table lookup because state codes lie between 11 and 53, so neither 90 nor
    // 91 names a state.
    if (codigoOrgao == 90 || codigoOrgao == 91)
        return "DF";
    return CodigoParaUF(codigoOrgao);
}

std::string DataHoraEventoComFuso(TDateTime dataHora, const std::string& uf)
{
    // Zero stands for an unset moment. Without this test it would be formatted as a real date
    // instead of leaving the field empty.
    if (dataHora == 0)
        return {};
    return DataHoraComTimeZone(dataHora, uf);
}

// Goes through UFDoOrgao, so a time for code 91 is written in the zone of DF.
std::string DataHoraEventoComFuso(TDateTime dataHora, int codigoOrgao)
{
    return DataHoraEventoComFuso(dataHora, UFDoOrgao(codigoOrgao));
}

TEventoNFe::TEventoNFe() = default;
TEventoNFe::~TEventoNFe() = default;

std::unique_ptr<TQvXmlWriterOptions> TEventoNFe::CriaOpcoes() { return std::make_unique<TQvXmlWriterOptions>(); }

// The limits are taken as int so that callers can pass plain literals, then narrowed to 16 bits. A
// limit above 32767 would not survive the cast; the largest one used for events is 5000.
void TEventoNFe::Campo(TQvXmlNode& pai, TQvTipoCampo tipo, const std::string& id, const std::string& tag, int min,
                       int max, int ocorrencias, const TQvVariant& valor, const std::string& descricao)
{
    pai.AppendChild(CriaNoTipado(tipo, id, tag, static_cast<std::int16_t>(min), static_cast<std::int16_t>(max),
                                 static_cast<std::int16_t>(ocorrencias), valor, descricao));
}

void TEventoNFe::AlertaOcorrencias(const std::string& tag, int quantidade, int maximo)
{
    // The maximum itself is accepted: with a limit of 20, the 20th event gives no alert and the
    // 21st does. Only the excess is checked, so an empty list passes silently.
    if (quantidade > maximo)
        RegistraAlerta("#1", tag, "",
                       "Número de ocorrências maior que o máximo permitido - Máximo " + std::to_string(maximo));
}

bool TEventoNFe::GerarXml()
{
    // Both are emptied first so that a second call on the same object does not mix its alerts or
    // nodes with those of the previous one.
    ListaDeAlertas().clear();
    Document().Clear();

    auto raiz = CriaElemento("envEvento", NAME_SPACE_NFE_URI);
    raiz->SetAttribute("versao", Versao);
    // The document owns the root from here on; envEvento is a plain pointer to it, valid until the
    // document is cleared or gets another root.
    TQvXmlNode* envEvento = Document().SetRoot(std::move(raiz));
    Campo(*envEvento, tcInt64, "#1", "idLote", 1, 15, 1, idLote, "Numero do Lote");

    for (TInfEventoCollectionItem& item : Evento) {
        // Stored in the batch item, overwriting an Id set by the caller or read from a file. It
        // must come before GerarInfEvento, which copies it into the Id attribute.
        item.InfEvento.id = idDoEvento(item.InfEvento);
        // 54 is the full length made by idDoEvento, so a key one digit short gives 53 and raises
        // the alert. The event is written all the same.
        if (Utf8Length(item.InfEvento.id) < 54)
            RegistraAlerta("HP07", "ID", "", "ID de Evento inválido");

        auto evento = CriaElemento("evento", NAME_SPACE_NFE_URI);
        evento->SetAttribute("versao", Versao);
        evento->AppendChild(GerarInfEvento(item));
        // The signature is a sibling of infEvento and follows it. An empty URI marks an event
        // without signature data, and then no signature node is created.
        if (!item.signature.URI.empty())
            evento->AppendChild(CriaNoAssinatura(item.signature));
        envEvento->AppendChild(std::move(evento));
    }
    // Checked once after the loop, so an oversized batch gives one alert and not one per extra
    // event.
    AlertaOcorrencias("evento", Evento.Count(), kMaximoEventos);

    // Line breaks are taken out of the whole text, including those that came inside field values,
    // so XmlEnvio is a single line. Document() itself is left as built.
    XmlEnvio = ReplaceAll(ReplaceAll(Document().Xml(), "\r", ""), "\n", "");
    return true;
}

// Writes the identification shared by the event types, then detEvento for those that have one. It
// expects the item's id to be already set by GerarXml, and the caller takes ownership of the
// returned node.
std::unique_ptr<TQvXmlNode> TEventoNFe::GerarInfEvento(TInfEventoCollectionItem& item)
{
    const TInfEvento& ev = item.InfEvento;
    auto inf = CriaElemento("infEvento");
    inf->SetAttribute("Id", ev.id);

    Campo(*inf, tcInt, "HP08", "cOrgao", 1, 2, 1, ev.cOrgao());
    Campo(*inf, tcStr, "HP09", "tpAmb", 1, 1, 1, TipoAmbienteParaTexto(ev.tpAmb), "Identificação do Ambiente");

    // The author: the given document, else the issuer's 14 positions of the
    // key; a person issuing in the series 910-969 has a CPF padded to 14
    // digits there (the recipient's manifestations keep the 14 digits).
    std::string autor = OnlyNumber(ev.CNPJ);
    if (autor.empty()) {
        const std::string chave = OnlyNumber(ev.chNFe);
        // The key opens with two digits of state and four of year and month, so the 14 of the
        // issuer start at index 6. The size test keeps substr from throwing on an empty or very
        // short key; the author then stays empty and goes on to the CPF branch.
        autor = chave.size() > 6 ? chave.substr(6, 14) : std::string();
    }
    const int serie = SerieDaChave(ev.chNFe);
    // Dropping the three leading zeros leaves the 11 digits of the CPF: "00012345678909" becomes
    // "12345678909". The new length is what sends the value to the CPF branch below, so this has
    // to run before that test.
    if (autor.size() == 14 && serie >= 910 && serie <= 969 && !ehManifestacao(ev.tpEvento))
        autor = autor.substr(3);
    // Length alone chooses the tag. Whatever does not have 14 digits, an empty author included, is
    // written as CPF and checked as one.
    if (autor.size() == 14) {
        Campo(*inf, tcStr, "HP10", "CNPJ", 14, 14, 1, autor, "CNPJ(MF)");
        if (!CNPJValido(autor))
            RegistraAlerta("HP10", "CNPJ", "CNPJ(MF)", MsgConteudoInvalido);
    } else {
        Campo(*inf, tcStr, "HP11", "CPF", 11, 11, 1, autor, "CPF");
        if (!CPFValido(autor))
            RegistraAlerta("HP11", "CPF", "CPF", MsgConteudoInvalido);
    }

    Campo(*inf, tcStr, "HP12", "chNFe", 44, 44, 1, ev.chNFe, "Chave do DFe");
    if (!ChaveAcessoValida(ev.chNFe))
        RegistraAlerta("HP12", "chNFe", "", "Chave de NF-e inválida");
    // The offset is that of the authority receiving the event, not of the issuer's state, which
    // can differ.
    Campo(*inf, tcStr, "HP13", "dhEvento", 1, 50, 1, DataHoraEventoComFuso(ev.dhEvento, ev.cOrgao()));
    Campo(*inf, tcInt, "HP14", "tpEvento", 6, 6, 1, ev.TipoEvento());
    Campo(*inf, tcInt, "HP15", "nSeqEvento", 1, 2, 1, ev.nSeqEvento);
    Campo(*inf, tcStr, "HP16", "verEvento", 1, 4, 1, Versao);

    // For these types infEvento ends at verEvento, and the accent option is not touched.
    if (!temDetalhes(ev.tpEvento))
        return inf;
    // Has to precede the writing of descEvento and of the fixed texts. It is not switched back on
    // here, so the events after this one in the batch keep their accents too.
    if (mantemAcentos(ev.tpEvento))
        Opcoes().RetirarAcentos = false;
    auto det = CriaElemento("detEvento");
    det->SetAttribute("versao", Versao);
    Campo(*det, tcStr, descricaoP19(ev.tpEvento) ? "P19" : "HP19", "descEvento", 4, 60, 1, ev.DescEvento());
    GerarDetEvento(*det, ev);
    inf->AppendChild(std::move(det));
    return inf;
}

// Appends the fields that follow descEvento, one case per type. Field ids are given case by case
// because the same tag has different numbers in different layouts: nProt is HP20 in a cancellation
// and HP23 in a cancellation by substitution.
void TEventoNFe::GerarDetEvento(TQvXmlNode& det, const TInfEvento& ev)
{
    const TDetEvento& d = ev.detEvento;
    // The three author fields most types start with.
    auto autor = [&](const char* idOrgao, const char* idTipo, const char* idVerAplic, const std::string& tpAutor) {
        Campo(det, tcInt, idOrgao, "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
        Campo(det, tcStr, idTipo, "tpAutor", 1, 1, 1, tpAutor);
        Campo(det, tcStr, idVerAplic, "verAplic", 1, 20, 1, d.verAplic);
    };

    switch (ev.tpEvento) {
    case teCCe:
        Campo(det, tcStr, "HP20", "xCorrecao", 15, 1000, 1, d.xCorrecao);
        Campo(det, tcStr, "HP20a", "xCondUso", 1, 5000, 1, d.xCondUso);
        break;
    case teCancelamento:
        Campo(det, tcStr, "HP20", "nProt", 15, 15, 1, d.nProt);
        Campo(det, tcStr, "HP21", "xJust", 15, 255, 1, d.xJust);
        break;
    case teCancSubst:
        // The author type is the constant "1" here, so a value set in detEvento.tpAutor is
        // ignored.
        autor("HP20", "HP21", "HP22", "1");
        Campo(det, tcStr, "HP23", "nProt", 15, 15, 1, d.nProt);
        Campo(det, tcStr, "HP24", "xJust", 15, 255, 1, d.xJust);
        Campo(det, tcStr, "HP25", "chNFeRef", 44, 44, 1, d.chNFeRef, "Chave do DFe");
        if (!ChaveAcessoValida(d.chNFeRef))
            RegistraAlerta("HP31", "chNFeRef", "", "Chave de NF-e Refenciada inválida");
        break;
    // These two carry nothing beyond descEvento. They need a case of their own so as not to fall
    // into the reform branch.
    case teManifDestConfirmacao:
    case teManifDestCiencia: break;
    // Differs from the next case only in the occurrence argument: 0 here, where the justification
    // may be left out, and 1 where the operation did not take place.
    case teManifDestDesconhecimento: Campo(det, tcStr, "HP20", "xJust", 15, 255, 0, d.xJust); break;
    case teManifDestOperNaoRealizada: Campo(det, tcStr, "HP20", "xJust", 15, 255, 1, d.xJust); break;
    case teEPECNFe: GerarDetEPEC(det, ev); break;
    case tePedProrrog1:
    case tePedProrrog2:
        Campo(det, tcStr, "HP20", "nProt", 15, 15, 1, d.nProt);
        // numItem comes from the data, not from the loop position, so a request for items 2 and 5
        // keeps those numbers.
        for (const TitemPedidoCollectionItem& it : d.itemPedido) {
            auto item = CriaElemento("itemPedido");
            item->SetAttribute("numItem", std::to_string(it.numItem));
            Campo(*item, tcDe2, "HP22", "qtdeItem", 1, 15, 1, it.qtdeItem);
            det.AppendChild(std::move(item));
        }
        AlertaOcorrencias("itemPedido", d.itemPedido.Count(), 990);
        break;
    case teCanPedProrrog1:
    case teCanPedProrrog2:
        // The length of 54 is that of an event Id as composed by idDoEvento, since the request to
        // cancel is named by its Id.
        Campo(det, tcStr, "HP20", "idPedidoCancelado", 54, 54, 1, d.idPedidoCancelado);
        Campo(det, tcStr, "HP21", "nProt", 15, 15, 1, d.nProt);
        break;
    case teComprEntregaNFe:
        autor("HP20", "HP21", "HP22", "1");
        // The times of the delivery proof use the zone of cOrgaoAutor, while the failed-delivery
        // event below uses detEvento.UF. The two must be filled for the type at hand.
        Campo(det, tcStr, "HP23", "dhEntrega", 25, 25, 1, DataHoraEventoComFuso(d.dhEntrega, d.cOrgaoAutor),
              "Data de emissão");
        Campo(det, tcStr, "HP24", "nDoc", 2, 20, 1, d.nDoc);
        Campo(det, tcStr, "HP25", "xNome", 2, 60, 1, d.xNome);
        Campo(det, tcDe6, "HP26", "latGPS", 1, 10, 0, d.latGPS);
        Campo(det, tcDe6, "HP27", "longGPS", 1, 11, 0, d.longGPS);
        Campo(det, tcStr, "HP28", "hashComprovante", 28, 28, 1, d.hashComprovante);
        Campo(det, tcStr, "HP29", "dhHashComprovante", 25, 25, 1,
              DataHoraEventoComFuso(d.dhHashComprovante, d.cOrgaoAutor), "Data de emissão");
        break;
    case teCancComprEntregaNFe:
        autor("HP20", "HP21", "HP22", "1");
        Campo(det, tcStr, "HP23", "nProtEvento", 15, 15, 1, d.nProtEvento);
        break;
    case teAtorInteressadoNFe:
        // The author type comes from the data here, since others besides the issuer may send this
        // event.
        autor("HP20", "HP21", "HP22", TipoAutorParaTexto(d.tpAutor));
        for (const TautXMLCollectionItem& parte : d.autXML) {
            auto aut = CriaElemento("autXML");
            aut->AppendChild(CriaNoCNPJouCPF("HP24", "HP25", parte.CNPJCPF, true, true));
            det.AppendChild(std::move(aut));
        }
        // One authorised party is the limit; further ones are written and reported.
        AlertaOcorrencias("autXML", d.autXML.Count(), 1);
        Campo(det, tcStr, "HP27", "tpAutorizacao", 1, 1, 0, TipoAutorizacaoParaTexto(d.tpAutorizacao));
        // The conditions of use go out only with taPermite, always as the fixed text, whatever
        // detEvento.xCondUso holds.
        if (d.tpAutorizacao == taPermite)
            Campo(det, tcStr, "HP28", "xCondUso", 1, 255, 1, kCondUsoAtorInteressado);
        break;
    case teInsucessoEntregaNFe:
        Campo(det, tcInt, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
        Campo(det, tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic);
        Campo(det, tcStr, "P30", "dhTentativaEntrega", 1, 50, 1, DataHoraEventoComFuso(d.dhTentativaEntrega, d.UF));
        Campo(det, tcInt, "P31", "nTentativa", 3, 3, 0, d.nTentativa);
        Campo(det, tcStr, "P32", "tpMotivo", 1, 1, 1, MotivoParaTexto(d.tpMotivo));
        // The free text goes with tmOutro alone; for another reason a filled xJustMotivo is left
        // out of the document.
        if (d.tpMotivo == tmOutro)
            Campo(det, tcStr, "P33", "xJustMotivo", 25, 250, 0, d.xJustMotivo);
        Campo(det, tcDe6, "P34", "latGPS", 1, 10, 0, d.latGPS);
        Campo(det, tcDe6, "P35", "longGPS", 1, 11, 0, d.longGPS);
        Campo(det, tcStr, "P36", "hashTentativaEntrega", 20, 20, 1, d.hashTentativaEntrega);
        Campo(det, tcStr, "P37", "dhHashTentativaEntrega", 25, 25, 0,
              DataHoraEventoComFuso(d.dhHashTentativaEntrega, d.UF));
        break;
    case teCancInsucessoEntregaNFe:
        Campo(det, tcInt, "P20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
        Campo(det, tcStr, "P21", "verAplic", 1, 20, 1, d.verAplic);
        Campo(det, tcStr, "HP23", "nProtEvento", 15, 15, 1, d.nProtEvento);
        break;
    case teConcFinanceira:
        Campo(det, tcStr, "P20", "verAplic", 1, 20, 1, d.verAplic);
        GerarDetPag(det, d);
        break;
    case teCancConcFinanceira:
        Campo(det, tcStr, "P22", "verAplic", 1, 20, 1, d.verAplic);
        Campo(det, tcStr, "P23", "nProtEvento", 15, 15, 1, d.nProtEvento);
        break;
    case teCancGenerico:
        // Only the issuer cancels its own events.
        autor("HP20", "HP21", "P21", "1");
        Campo(det, tcStr, "HP22", "tpEventoAut", 6, 6, 1, d.tpEventoAut);
        Campo(det, tcStr, "HP23", "nProtEvento", 15, 255, 1, d.nProtEvento);
        break;
    case teAtualizacaoDataPrevisaoEntrega:
        autor("P20", "P21", "P22", TipoAutorParaTexto(d.tpAutor));
        Campo(det, tcDat, "P23", "dPrevEntrega", 10, 10, 1, TQvVariant::FromDateTime(d.dPrevEntrega));
        break;
    // Since temDetalhes filters the types beforehand, only reform types arrive here through
    // GerarInfEvento, so the boolean result needs no check.
    default: GerarDetReforma(det, ev); break;
    }
}

// Two layouts, chosen by the model in the key. Model 55 puts the totals inside dest, with IE and
// vST; other models put vNF and vICMS directly under detEvento and write dest only when there is a
// recipient to name.
void TEventoNFe::GerarDetEPEC(TQvXmlNode& det, const TInfEvento& ev)
{
    const TDetEvento& d = ev.detEvento;
    Campo(det, tcInt, "HP20", "cOrgaoAutor", 1, 2, 1, d.cOrgaoAutor);
    Campo(det, tcStr, "HP21", "tpAutor", 1, 1, 1, "1");
    Campo(det, tcStr, "HP22", "verAplic", 1, 20, 1, d.verAplic);
    Campo(det, tcStr, "HP23", "dhEmi", 1, 50, 1, DataHoraEventoComFuso(d.dhEmi, d.cOrgaoAutor));
    Campo(det, tcStr, "HP24", "tpNF", 1, 1, 1, TipoNFParaTexto(d.tpNF));
    Campo(det, tcStr, "HP25", "IE", 2, 14, 1, d.IE);

    // The recipient's identification: a foreign id, or the CNPJ/CPF digits.
    auto identificacao = [&](TQvXmlNode& dest) {
        // Either condition is enough. A recipient with UF "EX" gets idEstrangeiro even when that
        // is empty, and a CNPJCPF filled alongside is not written.
        if (!d.dest.idEstrangeiro.empty() || d.dest.UF == "EX") {
            Campo(dest, tcStr, "HP30", "idEstrangeiro", 5, 20, 1, d.dest.idEstrangeiro);
            return;
        }
        const std::string doc = OnlyNumber(d.dest.CNPJCPF);
        // Same rule as for the author: 14 digits make a CNPJ, other lengths go out as CPF.
        if (doc.size() == 14) {
            Campo(dest, tcStr, "HP28", "CNPJ", 14, 14, 1, doc, "CNPJ(MF)");
            if (!CNPJValido(doc))
                RegistraAlerta("HP28", "CNPJ", "CNPJ(MF)", MsgConteudoInvalido);
        } else {
            Campo(dest, tcStr, "HP29", "CPF", 11, 11, 1, doc, "CPF");
            if (!CPFValido(doc))
                RegistraAlerta("HP29", "CPF", "CPF", MsgConteudoInvalido);
        }
    };

    // For this model dest is written even when its fields are empty, because the totals live in
    // it. The return keeps them from being written again below.
    if (ModeloDaChave(OnlyNumber(ev.chNFe)) == "55") {
        auto dest = CriaElemento("dest");
        Campo(*dest, tcStr, "HP27", "UF", 2, 2, 1, d.dest.UF);
        identificacao(*dest);
        Campo(*dest, tcStr, "HP31", "IE", 2, 14, 0, d.dest.IE);
        Campo(*dest, tcDe2, "HP32", "vNF", 1, 15, 1, d.vNF, "Valor Total do DF-e");
        Campo(*dest, tcDe2, "HP33", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
        Campo(*dest, tcDe2, "HP34", "vST", 1, 15, 1, d.vST, "Valor TOTAL Icms substituição Tributária");
        det.AppendChild(std::move(dest));
        return;
    }
    // A state alone does not identify anyone: UF "SP" without a document writes no dest, only the
    // two totals. A document without UF is left out as well.
    if (!d.dest.UF.empty() && (!d.dest.CNPJCPF.empty() || !d.dest.idEstrangeiro.empty())) {
        auto dest = CriaElemento("dest");
        Campo(*dest, tcStr, "HP27", "UF", 2, 2, 1, d.dest.UF);
        identificacao(*dest);
        det.AppendChild(std::move(dest));
    }
    Campo(det, tcDe2, "HP32", "vNF", 1, 15, 1, d.vNF, "Valor Total do DF-e");
    Campo(det, tcDe2, "HP33", "vICMS", 1, 15, 1, d.vICMS, "Valor do ICMS");
}

// Writes one detPag per payment of the list; the two optional groups inside it depend on which
// fields are filled.
void TEventoNFe::GerarDetPag(TQvXmlNode& det, const TDetEvento& d)
{
    for (const TdetPagCollectionItem& p : d.detPag) {
        auto pag = CriaElemento("detPag");
        TQvXmlNode& e = *pag;
        Campo(e, tcStr, "P22", "indPag", 1, 1, 0, IndicadorPagamentoParaTexto(p.indPag),
              "Indicador da forma de pagamento");
        Campo(e, tcStr, "P23", "tPag", 2, 2, 1, FormaPagamentoParaTexto(p.tPag), "Forma de Pagamento");
        Campo(e, tcStr, "P24", "xPag", 2, 60, 0, p.xPag, "Descrição da forma de Pagamento");
        Campo(e, tcDe2, "P25", "vPag", 1, 15, 1, p.vPag, "Valor do Pagamento");
        Campo(e, tcDat, "P26", "dPag", 10, 10, 1, TQvVariant::FromDateTime(p.dPag),
              "Data de pagamento do Documento de Arrecadação");
        // One filled field opens the group, and both are then written as required, so a
        // half-filled pair does not pass unnoticed. CNPJIF, tBand and cAut belong to the group:
        // with CNPJPag and UFPag empty they are not written, even if filled.
        if (!p.CNPJPag.empty() || !p.UFPag.empty()) {
            Campo(e, tcStr, "P28", "CNPJPag", 14, 14, 1, p.CNPJPag, "CNPJ Transacional do Pagamento");
            Campo(e, tcStr, "P29", "UFPag", 2, 2, 1, p.UFPag,
                  "UF do CNPJ do estabelecimento onde o pagamento foi processado/transacionado/recebido");
            Campo(e, tcStr, "P30", "CNPJIF", 14, 14, 0, p.CNPJIF,
                  "CNPJ da instituição financeira, de pagamento, adquirente ou subadquirente.");
            Campo(e, tcStr, "P31", "tBand", 2, 2, 0, BandeiraCartaoParaTexto(p.tBand),
                  "Bandeira da Operadora de Cartão");
            Campo(e, tcStr, "P32", "cAut", 1, 128, 0, p.cAut, "Número da Autorização");
        }
        // Independent of the group above, under the same either-or rule: a payment may carry both
        // groups, one or neither.
        if (!p.CNPJReceb.empty() || !p.UFReceb.empty()) {
            Campo(e, tcStr, "P28", "CNPJReceb", 14, 14, 1, p.CNPJReceb, "CNPJ do beneficiário do pagamento");
            Campo(e, tcStr, "P29", "UFReceb", 2, 2, 1, p.UFReceb,
                  "UF do CNPJ do estabelecimento beneficiário do pagamento.");
        }
        // The node changes owner here, so the alias e must not be used for new fields outside this
        // pass of the loop.
        det.AppendChild(std::move(pag));
    }
    AlertaOcorrencias("detPag", d.detPag.Count(), 100);
}

// The type comes from the argument and is not compared with the batch. With idLote 7, teCCe gives
// "7-cce.xml"; the types named by key read Evento[0], so the batch must hold an event before they
// are asked for.
std::string TEventoNFe::ObterNomeArquivo(TQvTipoEvento tpEvento) const
{
    const auto porChave = [&](const char* sufixo) { return Evento[0].InfEvento.chNFe + sufixo; };
    switch (tpEvento) {
    case teCCe: return std::to_string(idLote) + "-cce.xml";
    case teCancelamento:
    case teCancSubst: return std::to_string(idLote) + "-can-eve.xml";
    case teManifDestConfirmacao:
    case teManifDestCiencia:
    case teManifDestDesconhecimento:
    case teManifDestOperNaoRealizada: return std::to_string(idLote) + "-man-des.xml";
    case teEPECNFe: return porChave("-ped-epec.xml");
    case tePedProrrog1:
    case tePedProrrog2: return porChave("-ped-prorr.xml");
    case teCanPedProrrog1:
    case teCanPedProrrog2: return porChave("-can-prorr.xml");
    case teComprEntregaNFe: return porChave("-comp-entr.xml");
    case teCancComprEntregaNFe: return porChave("-can-entr.xml");
    case teAtorInteressadoNFe: return porChave("-ator-inter.xml");
    default: throw EventoException("Obter nome do arquivo de Evento não Implementado!");
    }
}

bool TEventoNFe::LerXML(const std::string& CaminhoArquivo)
{
    return LerXMLFromString(CarregaArquivoTexto(CaminhoArquivo));
}

bool TEventoNFe::LerXMLFromString(const std::string& ArquivoXML)
{
    TRetEventoNFe leitor;
    leitor.XmlRetorno = ArquivoXML;
    // Runs before Evento.New(), so an exception leaving the reader adds no item to the batch. A
    // plain false still does, and the caller has to look at the result before using the new item.
    const bool lido = leitor.LerXml();

    TInfEventoCollectionItem& item = Evento.New();
    item.XML = ArquivoXML;
    // The reader fills only what it reads, so the whole event can be taken;
    // cOrgao and xCondUso go through their accessors.
    item.InfEvento = leitor.InfEvento;
    item.InfEvento.SetcOrgao(leitor.InfEvento.cOrgao());
    item.InfEvento.detEvento.SetxCondUso(leitor.InfEvento.detEvento.xCondUso);
    item.signature.Assign(leitor.signature);
    // Only the first return is kept, since one item holds a single RetInfEvento. Without one, the
    // item keeps the empty return it was created with.
    if (leitor.retEvento.Count() > 0) {
        item.RetInfEvento = leitor.retEvento[0].RetInfEvento;
        // The file name and the list of pending keys are dropped from the copy, so the item keeps
        // just the outcome of the event itself.
        item.RetInfEvento.NomeArquivo.clear();
        item.RetInfEvento.chNFePend.Clear();
    }
    return lido;
}

} // namespace qvfiscal
