#include "fiscal/services/RetConsStatServ.h"

#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/QvXmlReader.h"

namespace qvfiscal {

bool TRetConsStatServ::LerXml()
{
    if (XmlRetorno.empty())
        return false;
    try {
        TQvXmlDocument doc;
        doc.LoadFromXml(XmlRetorno);
        const TQvXmlNode* root = doc.Root();
        if (!root)
            return false;
        const auto& filhos = root->Childrens();
        versao = ConteudoDoAtributo(root->Attributes().ItemPorNome("versao"));
        auto campo = [&](const char* nome, TQvTipoCampo tipo) { return ConteudoTipado(filhos.FindAnyNs(nome), tipo); };
        const std::string amb = campo("tpAmb", tcStr).AsString();
        if (!amb.empty())
            tpAmb = TextoParaTipoAmbiente(amb);
        verAplic = campo("verAplic", tcStr).AsString();
        cStat = campo("cStat", tcInt).AsInteger();
        xMotivo = campo("xMotivo", tcStr).AsString();
        cUF = campo("cUF", tcInt).AsInteger();
        dhRecbto = campo("dhRecbto", tcDatHor).AsDateTime();
        tMed = campo("tMed", tcInt).AsInteger();
        dhRetorno = campo("dhRetorno", tcDatHor).AsDateTime();
        xObs = campo("xObs", tcStr).AsString();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace qvfiscal
