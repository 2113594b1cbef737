#include "fiscal/services/RetConsCad.h"

#include "fiscal/base/QvXmlReader.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/LeituraDeRetorno.h"

namespace qvfiscal {

namespace {

// Registries drop leading zeros of documents now and then.
std::string CNPJCompleto(const std::string& s)
{
    return !s.empty() && s.size() < 14 ? PadLeft(s, 14, '0') : s;
}

std::string CPFCompleto(const std::string& s)
{
    return !s.empty() && s.size() <= 10 ? PadLeft(s, 11, '0') : s;
}

} // namespace

bool TRetConsCad::LerXML()
{
    return LerRetornoXml(XmlRetorno, [this](const TQvXmlNode& root) {
        versao = ConteudoDoAtributo(root.Attributes().ItemPorNome("versao"));
        const TQvXmlNode* inf = root.Childrens().FindAnyNs("infCons");
        if (!inf)
            return;
        auto campo = [](const TQvXmlNode* no, const char* nome, TQvTipoCampo tipo) {
            return ConteudoTipado(no->Childrens().FindAnyNs(nome), tipo);
        };
        CNPJ = CNPJCompleto(campo(inf, "CNPJ", tcStr).AsString());
        CPF = CPFCompleto(campo(inf, "CPF", tcStr).AsString());
        verAplic = campo(inf, "verAplic", tcStr).AsString();
        cStat = campo(inf, "cStat", tcInt).AsInteger();
        xMotivo = campo(inf, "xMotivo", tcStr).AsString();
        UF = campo(inf, "UF", tcStr).AsString();
        IE = campo(inf, "IE", tcStr).AsString();
        dhCons = campo(inf, "dhCons", tcDatHor).AsDateTime();
        cUF = campo(inf, "cUF", tcInt).AsInteger();

        InfCad.Clear();
        for (const TQvXmlNode* cad : inf->Childrens().FindAllAnyNs("infCad")) {
            TInfCadCollectionItem& item = InfCad.New();
            item.CNPJ = CNPJCompleto(campo(cad, "CNPJ", tcStr).AsString());
            item.CPF = CPFCompleto(campo(cad, "CPF", tcStr).AsString());
            item.IE = campo(cad, "IE", tcStr).AsString();
            item.UF = campo(cad, "UF", tcStr).AsString();
            item.cSit = campo(cad, "cSit", tcInt).AsInteger();
            item.indCredNFe = campo(cad, "indCredNFe", tcInt).AsInteger();
            item.indCredCTe = campo(cad, "indCredCTe", tcInt).AsInteger();
            item.xNome = campo(cad, "xNome", tcStr).AsString();
            item.xFant = campo(cad, "xFant", tcStr).AsString();
            item.xRegApur = campo(cad, "xRegApur", tcStr).AsString();
            item.CNAE = campo(cad, "CNAE", tcInt).AsInteger();
            item.dIniAtiv = campo(cad, "dIniAtiv", tcDat).AsDateTime();
            item.dUltSit = campo(cad, "dUltSit", tcDat).AsDateTime();
            item.dBaixa = campo(cad, "dBaixa", tcDat).AsDateTime();
            item.IEUnica = campo(cad, "IEUnica", tcStr).AsString();
            item.IEAtual = campo(cad, "IEAtual", tcStr).AsString();
            if (const TQvXmlNode* ender = cad->Childrens().FindAnyNs("ender")) {
                item.xLgr = campo(ender, "xLgr", tcStr).AsString();
                item.nro = campo(ender, "nro", tcStr).AsString();
                item.xCpl = campo(ender, "xCpl", tcStr).AsString();
                item.xBairro = campo(ender, "xBairro", tcStr).AsString();
                item.cMun = campo(ender, "cMun", tcInt).AsInteger();
                item.xMun = campo(ender, "xMun", tcStr).AsString();
                item.CEP = campo(ender, "CEP", tcStr).AsString();
            }
        }
    });
}

} // namespace qvfiscal
