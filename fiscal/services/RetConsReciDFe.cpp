#include "fiscal/services/RetConsReciDFe.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/services/LeituraDeRetorno.h"

namespace qvfiscal {

bool TRetConsReciDFe::LerXML()
{
    bool grupo = false;
    const bool lido = LerRetornoXml(XmlRetorno, [this, &grupo](const TQvXmlNode& root) {
        if (root.LocalName() != "retConsReci" + FtagGrupoMsg)
            return;
        grupo = true;
        auto campo = [](const TQvXmlNode* g, const char* nome, TQvTipoCampo tipo) {
            return ConteudoTipado(g ? g->Childrens().FindAnyNs(nome) : nullptr, tipo);
        };
        auto ambiente = [&](const TQvXmlNode* g, TQvTipoAmbiente atual) {
            const std::string t = campo(g, "tpAmb", tcStr).AsString();
            return t.empty() ? atual : TextoParaTipoAmbiente(t);
        };
        versao = ConteudoDoAtributo(root.Attributes().ItemPorNome("versao"));
        tpAmb = ambiente(&root, tpAmb);
        verAplic = campo(&root, "verAplic", tcStr).AsString();
        nRec = campo(&root, "nRec", tcStr).AsString();
        cStat = campo(&root, "cStat", tcInt).AsInteger();
        xMotivo = campo(&root, "xMotivo", tcStr).AsString();
        cUF = campo(&root, "cUF", tcInt).AsInteger();
        cMsg = campo(&root, "cMsg", tcInt).AsInteger();
        xMsg = campo(&root, "xMsg", tcStr).AsString();
        if (cStat != 104)
            return;
        for (const TQvXmlNode* prot : root.Childrens().FindAllAnyNs("prot" + FtagGrupoMsg)) {
            TProtDFeCollectionItem& p = ProtDFe.New();
            p.XMLprotDFe = prot->OuterXml();
            const TQvXmlNode* inf = prot->Childrens().FindAnyNs("infProt");
            p.Id = inf ? ConteudoDoAtributo(inf->Attributes().ItemPorNome("Id")) : std::string();
            p.tpAmb = ambiente(inf, p.tpAmb);
            p.verAplic = campo(inf, "verAplic", tcStr).AsString();
            p.chDFe = campo(inf, ("ch" + FtagGrupoMsg).c_str(), tcStr).AsString();
            p.dhRecbto = campo(inf, "dhRecbto", tcDatHor).AsDateTime();
            p.nProt = campo(inf, "nProt", tcStr).AsString();
            p.digVal = campo(inf, "digVal", tcStr).AsString();
            p.cStat = campo(inf, "cStat", tcInt).AsInteger();
            p.xMotivo = campo(inf, "xMotivo", tcStr).AsString();
            p.cMSg = campo(inf, "cMsg", tcInt).AsInteger();
            p.xMsg = campo(inf, "xMsg", tcStr).AsString();
        }
    });
    return lido && grupo;
}

} // namespace qvfiscal
