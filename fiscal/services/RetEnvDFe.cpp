/*
 * Reads the answer to a batch sent for asynchronous authorization into the fields of TretEnvDFe.
 * LerXml hands XmlRetorno and a callback to LerRetornoXml, and the callback copies the status from
 * the root's children and the receipt from the infRec group.
 */
#include "fiscal/services/RetEnvDFe.h"

#include "fiscal/base/QvXmlReader.h"
#include "fiscal/services/LeituraDeRetorno.h"

namespace qvfiscal {

bool TretEnvDFe::LerXml()
{
    return LerRetornoXml(XmlRetorno, [this](const TQvXmlNode& root) {
        versao = ConteudoDoAtributo(root.Attributes().ItemPorNome("versao"));
        // Read as text first, so an answer without tpAmb keeps the value the field already had.
        const std::string amb = ConteudoDoFilho(&root, "tpAmb", tcStr).AsString();
        if (!amb.empty())
            tpAmb = TextoParaTipoAmbiente(amb);
        cUF = ConteudoDoFilho(&root, "cUF", tcInt).AsInteger();
        verAplic = ConteudoDoFilho(&root, "verAplic", tcStr).AsString();
        cStat = ConteudoDoFilho(&root, "cStat", tcInt).AsInteger();
        xMotivo = ConteudoDoFilho(&root, "xMotivo", tcStr).AsString();
        // Without an infRec group the receipt fields are not touched.
        if (const TQvXmlNode* rec = root.Childrens().FindAnyNs("infRec")) {
            infRec.nRec = ConteudoDoFilho(rec, "nRec", tcStr).AsString();
            infRec.dhRecbto = ConteudoDoFilho(rec, "dhRecbto", tcDatHor).AsDateTime();
            infRec.tMed = ConteudoDoFilho(rec, "tMed", tcInt).AsInteger();
        }
    });
}

} // namespace qvfiscal
