/*
 * Parses the answer text in XmlRetorno into the object's fields, passing LerRetornoXml a function
 * that receives the root node and returning that helper's result.
 */
#include "fiscal/services/RetAdmCSCNFCe.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/services/LeituraDeRetorno.h"

namespace qvfiscal {

bool TRetAdmCSCNFCe::LerXml()
{
    return LerRetornoXml(XmlRetorno, [this](const TQvXmlNode& root) {
        const auto& f = root.Childrens();
        // Looks fields up among the root's direct children, whatever their namespace.
        auto campo = [&](const char* nome, TQvTipoCampo tipo) { return ConteudoTipado(f.FindAnyNs(nome), tipo); };
        versao = ConteudoDoAtributo(root.Attributes().ItemPorNome("versao"));
        bool ok = false;
        tpAmb = legTextoParaTipoAmbiente(ok, campo("tpAmb", tcStr).AsString());
        indOP = TextoParaIndOperacaoCSC(ok, campo("indOp", tcStr).AsString());
        cStat = campo("cStat", tcInt).AsInteger();
        xMotivo = campo("xMotivo", tcStr).AsString();
        // Emptied first, so reading a second answer does not add to the first one's entries.
        dadosCsc.Clear();
        for (const TQvXmlNode* dados : f.FindAllAnyNs("dadosCsc")) {
            auto& item = dadosCsc.New();
            item.idCsc = ConteudoDoFilho(dados, "idCsc", tcInt).AsInteger();
            item.codigoCsc = TextoDoFilho(dados, "codigoCsc");
        }
    });
}

} // namespace qvfiscal
