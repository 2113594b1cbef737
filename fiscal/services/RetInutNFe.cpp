#include "fiscal/services/RetInutNFe.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/QvXmlReader.h"

namespace qvfiscal {

bool TRetInutNFe::LerXml()
{
    if (XmlRetorno.empty())
        return false;
    try {
        TQvXmlDocument doc;
        doc.LoadFromXml(XmlRetorno);
        const TQvXmlNode* root = doc.Root();
        if (!root)
            return false;
        versao = ConteudoDoAtributo(root->Attributes().ItemPorNome("versao"));
        const TQvXmlNode* ret = root->Childrens().FindAnyNs("retInutNFe");
        const TQvXmlNode* inf = (ret ? ret : root)->Childrens().FindAnyNs("infInut");
        if (!inf)
            return true;
        const auto& f = inf->Childrens();
        auto campo = [&](const char* nome, TQvTipoCampo tipo) { return ConteudoTipado(f.FindAnyNs(nome), tipo); };
        Id = ConteudoDoAtributo(inf->Attributes().ItemPorNome("Id"));
        bool ok = false;
        tpAmb = legTextoParaTipoAmbiente(ok, campo("tpAmb", tcStr).AsString());
        verAplic = campo("verAplic", tcStr).AsString();
        cStat = campo("cStat", tcInt).AsInteger();
        xMotivo = campo("xMotivo", tcStr).AsString();
        cUF = campo("cUF", tcInt).AsInteger();
        ano = campo("ano", tcInt).AsInteger();
        CNPJ = CNPJouCPFDoGrupo(inf);
        Modelo = campo("mod", tcInt).AsInteger();
        Serie = campo("serie", tcInt).AsInteger();
        nNFIni = campo("nNFIni", tcInt).AsInteger();
        nNFFin = campo("nNFFin", tcInt).AsInteger();
        dhRecbto = campo("dhRecbto", tcDatHor).AsDateTime();
        nProt = campo("nProt", tcStr).AsString();
        xJust = campo("xJust", tcStr).AsString();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

} // namespace qvfiscal
