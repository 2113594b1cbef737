/*
 * Reads a situation answer into the record's own fields, then into up to three parts: the
 * protocol, an old-layout cancellation and the registered events. The status code read first
 * decides whether the protocol and the cancellation are looked for, while events are read whatever
 * the status. The root's name is not checked, which lets the same reader take a synchronous
 * authorization answer. Each event is handed to its own TRetEventoNFe, which parses its element as
 * a separate text.
 */
#include "fiscal/services/RetConsSitNFe.h"

#include "fiscal/base/QvXmlReader.h"
#include "fiscal/services/LeituraDeRetorno.h"
#include "fiscal/services/NFeNamespace.h"

namespace qvfiscal {

namespace {

// Keeps the current value when the group has no tpAmb text, so a missing tag does not change the
// environment already held.
TQvTipoAmbiente Ambiente(const TQvXmlNode* grupo, TQvTipoAmbiente atual)
{
    const std::string texto = TextoDoFilho(grupo, "tpAmb");
    return texto.empty() ? atual : TextoParaTipoAmbiente(texto);
}

} // namespace

TRetConsSitNFe::TRetConsSitNFe(const std::string& AVersao) : protNFe(AVersao, NAME_SPACE_NFE, "nfeProc", "NFe") {}

bool TRetConsSitNFe::LerXml()
{
    // Emptied before the parse, so that events of an earlier answer are gone even when this one
    // cannot be read.
    procEventoNFe.Clear();
    return LerRetornoXml(XmlRetorno, [this](const TQvXmlNode& root) {
        const auto& filhos = root.Childrens();
        versao = ConteudoDoAtributo(root.Attributes().ItemPorNome("versao"));
        verAplic = ConteudoDoFilho(&root, "verAplic", tcStr).AsString();
        tpAmb = Ambiente(&root, tpAmb);
        cUF = ConteudoDoFilho(&root, "cUF", tcInt).AsInteger();
        nRec = ConteudoDoFilho(&root, "nRec", tcStr).AsString();
        cStat = ConteudoDoFilho(&root, "cStat", tcInt).AsInteger();
        xMotivo = ConteudoDoFilho(&root, "xMotivo", tcStr).AsString();
        dhRecbto = ConteudoDoFilho(&root, "dhRecbto", tcDatHor).AsDateTime();
        chNfe = ConteudoDoFilho(&root, "chNFe", tcStr).AsString();

        // The status must already be read at this point. For example, 100 looks for the protocol
        // alone, 101 for both protocol and cancellation, and a code outside this list leaves
        // protNFe and XMLprotNFe as they were.
        const bool comProtocolo =
            cStat == 100 || cStat == 101 || cStat == 104 || cStat == 150 || cStat == 151 || cStat == 155;
        if (const TQvXmlNode* prot = comProtocolo ? filhos.FindAnyNs("protNFe") : nullptr) {
            XMLprotNFe = prot->OuterXml();
            const TQvXmlNode* inf = prot->Childrens().FindAnyNs("infProt");
            protNFe.tpAmb = Ambiente(inf, protNFe.tpAmb);
            protNFe.verAplic = ConteudoDoFilho(inf, "verAplic", tcStr).AsString();
            protNFe.chDFe = ConteudoDoFilho(inf, "chNFe", tcStr).AsString();
            protNFe.dhRecbto = ConteudoDoFilho(inf, "dhRecbto", tcDatHor).AsDateTime();
            protNFe.nProt = ConteudoDoFilho(inf, "nProt", tcStr).AsString();
            protNFe.digVal = ConteudoDoFilho(inf, "digVal", tcStr).AsString();
            protNFe.cStat = ConteudoDoFilho(inf, "cStat", tcInt).AsInteger();
            protNFe.xMotivo = ConteudoDoFilho(inf, "xMotivo", tcStr).AsString();
            protNFe.cMsg = ConteudoDoFilho(inf, "cMsg", tcInt).AsInteger();
            protNFe.xMsg = ConteudoDoFilho(inf, "xMsg", tcStr).AsString();
        }

        // Reset on every parsed answer, so a cStat other than 0 afterwards comes from this
        // answer's cancellation and not from an earlier one.
        retCancNFe.cStat = 0;
        const bool cancelada = cStat == 101 || cStat == 151 || cStat == 155;
        const TQvXmlNode* canc = cancelada ? filhos.FindAnyNs("retCancNFe") : nullptr;
        // A node found here is a child of canc, which is why canc can be dereferenced below
        // without its own test.
        if (const TQvXmlNode* inf = FilhoEmQualquerNs(canc, "infCanc")) {
            retCancNFe.versao = ConteudoDoAtributo(canc->Attributes().ItemPorNome("versao"));
            retCancNFe.tpAmb = Ambiente(inf, retCancNFe.tpAmb);
            retCancNFe.verAplic = ConteudoDoFilho(inf, "verAplic", tcStr).AsString();
            retCancNFe.cStat = ConteudoDoFilho(inf, "cStat", tcInt).AsInteger();
            retCancNFe.xMotivo = ConteudoDoFilho(inf, "xMotivo", tcStr).AsString();
            retCancNFe.cUF = ConteudoDoFilho(inf, "cUF", tcInt).AsInteger();
            retCancNFe.chNFE = ConteudoDoFilho(inf, "chNFe", tcStr).AsString();
            retCancNFe.dhRecbto = ConteudoDoFilho(inf, "dhRecbto", tcDatHor).AsDateTime();
            retCancNFe.nProt = ConteudoDoFilho(inf, "nProt", tcStr).AsString();
        }

        for (const TQvXmlNode* evento : filhos.FindAllAnyNs("procEventoNFe")) {
            TRetEventoNFe& ret = procEventoNFe.New().RetEventoNFe;
            ret.XmlRetorno = evento->OuterXml();
            // The result is not used: an event that reads as false stays in the list with its XML
            // and does not make the whole answer false.
            ret.LerXml();
        }
    });
}

} // namespace qvfiscal
