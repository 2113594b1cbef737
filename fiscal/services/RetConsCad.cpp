/*
 * Reads a registry query's answer from XmlRetorno into the object: the general fields of infCons
 * first, then one InfCad item for each infCad element inside it. Lookups go level by level and
 * ignore namespaces. Documents are brought back to full length on the way in, at both levels.
 */
#include "fiscal/services/RetConsCad.h"

#include "fiscal/base/QvXmlReader.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/LeituraDeRetorno.h"

namespace qvfiscal {

namespace {

// Registries drop leading zeros of documents now and then.
std::string CNPJCompleto(const std::string& s) { return !s.empty() && s.size() < 14 ? PadLeft(s, 14, '0') : s; }

// Ten characters or fewer are padded to 11, so "1234567890" becomes "01234567890". An empty text
// stays empty and is not turned into zeros, which keeps a missing CPF distinguishable.
std::string CPFCompleto(const std::string& s) { return !s.empty() && s.size() <= 10 ? PadLeft(s, 11, '0') : s; }

} // namespace

bool TRetConsCad::LerXML()
{
    return LerRetornoXml(XmlRetorno, [this](const TQvXmlNode& root) {
        versao = ConteudoDoAtributo(root.Attributes().ItemPorNome("versao"));
        const TQvXmlNode* inf = root.Childrens().FindAnyNs("infCons");
        // Without infCons only versao has been updated; the other fields and the InfCad list keep
        // what they held before.
        if (!inf)
            return;
        CNPJ = CNPJCompleto(ConteudoDoFilho(inf, "CNPJ", tcStr).AsString());
        CPF = CPFCompleto(ConteudoDoFilho(inf, "CPF", tcStr).AsString());
        verAplic = ConteudoDoFilho(inf, "verAplic", tcStr).AsString();
        cStat = ConteudoDoFilho(inf, "cStat", tcInt).AsInteger();
        xMotivo = ConteudoDoFilho(inf, "xMotivo", tcStr).AsString();
        UF = ConteudoDoFilho(inf, "UF", tcStr).AsString();
        IE = ConteudoDoFilho(inf, "IE", tcStr).AsString();
        dhCons = ConteudoDoFilho(inf, "dhCons", tcDatHor).AsDateTime();
        cUF = ConteudoDoFilho(inf, "cUF", tcInt).AsInteger();

        // Reading again replaces the earlier entries instead of adding to them.
        InfCad.Clear();
        for (const TQvXmlNode* cad : inf->Childrens().FindAllAnyNs("infCad")) {
            TInfCadCollectionItem& item = InfCad.New();
            // An entry may carry only one of the two documents; the other stays empty because the
            // padding skips empty texts.
            item.CNPJ = CNPJCompleto(ConteudoDoFilho(cad, "CNPJ", tcStr).AsString());
            item.CPF = CPFCompleto(ConteudoDoFilho(cad, "CPF", tcStr).AsString());
            item.IE = ConteudoDoFilho(cad, "IE", tcStr).AsString();
            item.UF = ConteudoDoFilho(cad, "UF", tcStr).AsString();
            item.cSit = ConteudoDoFilho(cad, "cSit", tcInt).AsInteger();
            item.indCredNFe = ConteudoDoFilho(cad, "indCredNFe", tcInt).AsInteger();
            item.indCredCTe = ConteudoDoFilho(cad, "indCredCTe", tcInt).AsInteger();
            item.xNome = ConteudoDoFilho(cad, "xNome", tcStr).AsString();
            item.xFant = ConteudoDoFilho(cad, "xFant", tcStr).AsString();
            item.xRegApur = ConteudoDoFilho(cad, "xRegApur", tcStr).AsString();
            item.CNAE = ConteudoDoFilho(cad, "CNAE", tcInt).AsInteger();
            // These three are read as plain dates, while dhCons above is read with its time.
            item.dIniAtiv = ConteudoDoFilho(cad, "dIniAtiv", tcDat).AsDateTime();
            item.dUltSit = ConteudoDoFilho(cad, "dUltSit", tcDat).AsDateTime();
            item.dBaixa = ConteudoDoFilho(cad, "dBaixa", tcDat).AsDateTime();
            item.IEUnica = ConteudoDoFilho(cad, "IEUnica", tcStr).AsString();
            item.IEAtual = ConteudoDoFilho(cad, "IEAtual", tcStr).AsString();
            // The address is optional: without ender the item's address fields keep the values New
            // gave them.
            if (const TQvXmlNode* ender = cad->Childrens().FindAnyNs("ender")) {
                item.xLgr = ConteudoDoFilho(ender, "xLgr", tcStr).AsString();
                item.nro = ConteudoDoFilho(ender, "nro", tcStr).AsString();
                item.xCpl = ConteudoDoFilho(ender, "xCpl", tcStr).AsString();
                item.xBairro = ConteudoDoFilho(ender, "xBairro", tcStr).AsString();
                item.cMun = ConteudoDoFilho(ender, "cMun", tcInt).AsInteger();
                item.xMun = ConteudoDoFilho(ender, "xMun", tcStr).AsString();
                item.CEP = ConteudoDoFilho(ender, "CEP", tcStr).AsString();
            }
        }
    });
}

} // namespace qvfiscal
