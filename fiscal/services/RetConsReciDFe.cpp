/*
 * Reads the answer to a receipt query into the object's fields and, for a processed batch, adds
 * one ProtDFe item for each protocol element. The document kind given to the constructor completes
 * the tag names: with "NFe" the root must be retConsReciNFe, the protocols are protNFe and the key
 * is chNFe. The caller fills XmlRetorno first and then calls LerXML.
 */
#include "fiscal/services/RetConsReciDFe.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/services/LeituraDeRetorno.h"

namespace qvfiscal {

bool TRetConsReciDFe::LerXML()
{
    // The callback returns nothing, so this flag carries out whether the root had the expected
    // name; without it, well-formed XML of another kind would count as read.
    bool grupo = false;
    const bool lido = LerRetornoXml(XmlRetorno, [this, &grupo](const TQvXmlNode& root) {
        if (root.LocalName() != "retConsReci" + FtagGrupoMsg)
            return;
        grupo = true;
        // An absent or empty tpAmb keeps the value passed in, so a new protocol item stays at
        // taHomologacao.
        auto ambiente = [&](const TQvXmlNode* g, TQvTipoAmbiente atual) {
            const std::string t = ConteudoDoFilho(g, "tpAmb", tcStr).AsString();
            return t.empty() ? atual : TextoParaTipoAmbiente(t);
        };
        versao = ConteudoDoAtributo(root.Attributes().ItemPorNome("versao"));
        tpAmb = ambiente(&root, tpAmb);
        verAplic = ConteudoDoFilho(&root, "verAplic", tcStr).AsString();
        nRec = ConteudoDoFilho(&root, "nRec", tcStr).AsString();
        cStat = ConteudoDoFilho(&root, "cStat", tcInt).AsInteger();
        xMotivo = ConteudoDoFilho(&root, "xMotivo", tcStr).AsString();
        cUF = ConteudoDoFilho(&root, "cUF", tcInt).AsInteger();
        cMsg = ConteudoDoFilho(&root, "cMsg", tcInt).AsInteger();
        xMsg = ConteudoDoFilho(&root, "xMsg", tcStr).AsString();
        // Any other status ends the reading here without making it fail: the result is still true,
        // and cStat tells the caller why no protocol was added.
        if (cStat != 104)
            return;
        for (const TQvXmlNode* prot : root.Childrens().FindAllAnyNs("prot" + FtagGrupoMsg)) {
            TProtDFeCollectionItem& p = ProtDFe.New();
            p.XMLprotDFe = prot->OuterXml();
            const TQvXmlNode* inf = prot->Childrens().FindAnyNs("infProt");
            p.Id = inf ? ConteudoDoAtributo(inf->Attributes().ItemPorNome("Id")) : std::string();
            p.tpAmb = ambiente(inf, p.tpAmb);
            p.verAplic = ConteudoDoFilho(inf, "verAplic", tcStr).AsString();
            p.chDFe = ConteudoDoFilho(inf, "ch" + FtagGrupoMsg, tcStr).AsString();
            p.dhRecbto = ConteudoDoFilho(inf, "dhRecbto", tcDatHor).AsDateTime();
            p.nProt = ConteudoDoFilho(inf, "nProt", tcStr).AsString();
            p.digVal = ConteudoDoFilho(inf, "digVal", tcStr).AsString();
            p.cStat = ConteudoDoFilho(inf, "cStat", tcInt).AsInteger();
            p.xMotivo = ConteudoDoFilho(inf, "xMotivo", tcStr).AsString();
            p.cMSg = ConteudoDoFilho(inf, "cMsg", tcInt).AsInteger();
            p.xMsg = ConteudoDoFilho(inf, "xMsg", tcStr).AsString();
        }
    });
    return lido && grupo;
}

} // namespace qvfiscal
