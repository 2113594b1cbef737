#include "fiscal/services/RetEnvDFe.h"

#include "fiscal/base/QvXmlReader.h"
#include "fiscal/services/LeituraDeRetorno.h"

namespace qvfiscal {

bool TretEnvDFe::LerXml()
{
    return LerRetornoXml(XmlRetorno, [this](const TQvXmlNode& root) {
        auto campo = [](const TQvXmlNode* grupo, const char* nome, TQvTipoCampo tipo) {
            return ConteudoTipado(grupo ? grupo->Childrens().FindAnyNs(nome) : nullptr, tipo);
        };
        versao = ConteudoDoAtributo(root.Attributes().ItemPorNome("versao"));
        const std::string amb = campo(&root, "tpAmb", tcStr).AsString();
        if (!amb.empty())
            tpAmb = TextoParaTipoAmbiente(amb);
        cUF = campo(&root, "cUF", tcInt).AsInteger();
        verAplic = campo(&root, "verAplic", tcStr).AsString();
        cStat = campo(&root, "cStat", tcInt).AsInteger();
        xMotivo = campo(&root, "xMotivo", tcStr).AsString();
        if (const TQvXmlNode* rec = root.Childrens().FindAnyNs("infRec")) {
            infRec.nRec = campo(rec, "nRec", tcStr).AsString();
            infRec.dhRecbto = campo(rec, "dhRecbto", tcDatHor).AsDateTime();
            infRec.tMed = campo(rec, "tMed", tcInt).AsInteger();
        }
    });
}

} // namespace qvfiscal
