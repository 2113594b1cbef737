/*
 * Copies the fields of a service-status answer from the root's children into the object, matching
 * tags by local name in any namespace. They are read in order, so a dhRecbto that does not convert
 * leaves tMed, dhRetorno and xObs with their earlier values.
 */
#include "fiscal/services/RetConsStatServ.h"

#include "fiscal/base/QvXmlReader.h"
#include "fiscal/services/LeituraDeRetorno.h"

namespace qvfiscal {

bool TRetConsStatServ::LerXml()
{
    return LerRetornoXml(XmlRetorno, [this](const TQvXmlNode& root) {
        const auto& filhos = root.Childrens();
        versao = ConteudoDoAtributo(root.Attributes().ItemPorNome("versao"));
        auto campo = [&](const char* nome, TQvTipoCampo tipo) { return ConteudoTipado(filhos.FindAnyNs(nome), tipo); };
        const std::string amb = campo("tpAmb", tcStr).AsString();
        // Without a tpAmb text the current value stays, which is taProducao on a new object.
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
    });
}

} // namespace qvfiscal
