/*
 * Reads the answer to a number voiding into the fields of TRetInutNFe. LerXml gives LerRetornoXml
 * a callback that takes the version from the root, finds the infInut group and copies its children
 * through the local helper campo.
 */
#include "fiscal/services/RetInutNFe.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/services/LeituraDeRetorno.h"

namespace qvfiscal {

bool TRetInutNFe::LerXml()
{
    return LerRetornoXml(XmlRetorno, [this](const TQvXmlNode& root) {
        versao = ConteudoDoAtributo(root.Attributes().ItemPorNome("versao"));
        const TQvXmlNode* ret = root.Childrens().FindAnyNs("retInutNFe");
        // In the legal file retInutNFe is a child of the root; in a lone answer it is the root
        // itself. Both cases meet here at infInut.
        const TQvXmlNode* inf = (ret ? ret : &root)->Childrens().FindAnyNs("infInut");
        // Only versao has been set at this point; the other fields keep their earlier values.
        if (!inf)
            return;
        const auto& f = inf->Childrens();
        auto campo = [&](const char* nome, TQvTipoCampo tipo) { return ConteudoTipado(f.FindAnyNs(nome), tipo); };
        Id = ConteudoDoAtributo(inf->Attributes().ItemPorNome("Id"));
        bool ok = false;
        // The flag is not checked, so an absent or unknown code gives tpAmb whatever the
        // conversion returns.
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
    });
}

} // namespace qvfiscal
