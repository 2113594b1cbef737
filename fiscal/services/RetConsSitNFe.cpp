#include "fiscal/services/RetConsSitNFe.h"

#include "fiscal/base/QvXmlReader.h"
#include "fiscal/services/LeituraDeRetorno.h"
#include "fiscal/services/NFeNamespace.h"

namespace qvfiscal {

namespace {

TQvTipoAmbiente Ambiente(const TQvXmlNode* grupo, TQvTipoAmbiente atual)
{
    const std::string texto = ConteudoTipado(grupo ? grupo->Childrens().FindAnyNs("tpAmb") : nullptr, tcStr).AsString();
    return texto.empty() ? atual : TextoParaTipoAmbiente(texto);
}

} // namespace

TRetConsSitNFe::TRetConsSitNFe(const std::string& AVersao) : protNFe(AVersao, NAME_SPACE_NFE, "nfeProc", "NFe") {}

bool TRetConsSitNFe::LerXml()
{
    procEventoNFe.Clear();
    return LerRetornoXml(XmlRetorno, [this](const TQvXmlNode& root) {
        const auto& filhos = root.Childrens();
        auto campo = [](const TQvXmlNode* grupo, const char* nome, TQvTipoCampo tipo) {
            return ConteudoTipado(grupo ? grupo->Childrens().FindAnyNs(nome) : nullptr, tipo);
        };
        versao = ConteudoDoAtributo(root.Attributes().ItemPorNome("versao"));
        verAplic = campo(&root, "verAplic", tcStr).AsString();
        tpAmb = Ambiente(&root, tpAmb);
        cUF = campo(&root, "cUF", tcInt).AsInteger();
        nRec = campo(&root, "nRec", tcStr).AsString();
        cStat = campo(&root, "cStat", tcInt).AsInteger();
        xMotivo = campo(&root, "xMotivo", tcStr).AsString();
        dhRecbto = campo(&root, "dhRecbto", tcDatHor).AsDateTime();
        chNfe = campo(&root, "chNFe", tcStr).AsString();

        const bool comProtocolo =
            cStat == 100 || cStat == 101 || cStat == 104 || cStat == 150 || cStat == 151 || cStat == 155;
        if (const TQvXmlNode* prot = comProtocolo ? filhos.FindAnyNs("protNFe") : nullptr) {
            XMLprotNFe = prot->OuterXml();
            const TQvXmlNode* inf = prot->Childrens().FindAnyNs("infProt");
            protNFe.tpAmb = Ambiente(inf, protNFe.tpAmb);
            protNFe.verAplic = campo(inf, "verAplic", tcStr).AsString();
            protNFe.chDFe = campo(inf, "chNFe", tcStr).AsString();
            protNFe.dhRecbto = campo(inf, "dhRecbto", tcDatHor).AsDateTime();
            protNFe.nProt = campo(inf, "nProt", tcStr).AsString();
            protNFe.digVal = campo(inf, "digVal", tcStr).AsString();
            protNFe.cStat = campo(inf, "cStat", tcInt).AsInteger();
            protNFe.xMotivo = campo(inf, "xMotivo", tcStr).AsString();
            protNFe.cMsg = campo(inf, "cMsg", tcInt).AsInteger();
            protNFe.xMsg = campo(inf, "xMsg", tcStr).AsString();
        }

        retCancNFe.cStat = 0;
        const bool cancelada = cStat == 101 || cStat == 151 || cStat == 155;
        const TQvXmlNode* canc = cancelada ? filhos.FindAnyNs("retCancNFe") : nullptr;
        if (const TQvXmlNode* inf = canc ? canc->Childrens().FindAnyNs("infCanc") : nullptr) {
            retCancNFe.versao = ConteudoDoAtributo(canc->Attributes().ItemPorNome("versao"));
            retCancNFe.tpAmb = Ambiente(inf, retCancNFe.tpAmb);
            retCancNFe.verAplic = campo(inf, "verAplic", tcStr).AsString();
            retCancNFe.cStat = campo(inf, "cStat", tcInt).AsInteger();
            retCancNFe.xMotivo = campo(inf, "xMotivo", tcStr).AsString();
            retCancNFe.cUF = campo(inf, "cUF", tcInt).AsInteger();
            retCancNFe.chNFE = campo(inf, "chNFe", tcStr).AsString();
            retCancNFe.dhRecbto = campo(inf, "dhRecbto", tcDatHor).AsDateTime();
            retCancNFe.nProt = campo(inf, "nProt", tcStr).AsString();
        }

        for (const TQvXmlNode* evento : filhos.FindAllAnyNs("procEventoNFe")) {
            TRetEventoNFe& ret = procEventoNFe.New().RetEventoNFe;
            ret.XmlRetorno = evento->OuterXml();
            ret.LerXml();
        }
    });
}

} // namespace qvfiscal
