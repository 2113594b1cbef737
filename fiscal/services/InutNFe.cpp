/*
 * Turns a number-voiding request into its XML and back. GerarXML derives ID from the other fields,
 * so those must be set first, and ObterNomeArquivo depends on the ID it leaves. Reading goes over
 * the same text twice: once for the request's elements, once through TRetInutNFe for the answer,
 * and each side then fills gaps in the other.
 */
#include "fiscal/services/InutNFe.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/SafeText.h"
#include "fiscal/services/NFeNamespace.h"

namespace qvfiscal {

namespace {

std::string Digitos(int valor, std::size_t n) { return PadLeftCut(std::to_string(valor), n, '0'); }

} // namespace

std::string TinutNFe::GerarXML()
{
    const std::string doc = OnlyNumber(CNPJ);
    // State 51 may identify the issuer by an 11-digit CPF. Three zeros in front bring it to the 14
    // digits of a CNPJ, so the ID keeps its width, while the element below carries the bare CPF.
    const bool cpfMT = cUF == 51 && doc.size() == 11;
    // After "ID" come state 2, year 2, document 14, model 2, series 3 and two numbers of 9 digits:
    // 41 in all. The year is padded to four before the cut, so 2024 and 24 both give "24".
    ID = "ID" + Digitos(cUF, 2) + Digitos(ano, 4).substr(2, 2) + (cpfMT ? "000" + doc : doc) + Digitos(modelo, 2)
         + Digitos(serie, 3) + Digitos(nNFIni, 9) + Digitos(nNFFin, 9);
    // 2024 becomes 24; a second call finds 24, leaves it alone and builds the same ID.
    if (ano > 2000)
        ano -= 2000;
    const std::string tagDoc = cpfMT ? "CPF" : "CNPJ";

    std::string x = "<inutNFe " + NAME_SPACE_NFE + " versao=\"" + EscapeXmlEstrito(Versao, "Versao") + "\">";
    x += "<infInut Id=\"" + EscapeXmlEstrito(ID, "ID") + "\">";
    x += "<tpAmb>" + TipoAmbienteParaTexto(tpAmb) + "</tpAmb>";
    x += "<xServ>INUTILIZAR</xServ>";
    x += "<cUF>" + std::to_string(cUF) + "</cUF>";
    x += "<ano>" + std::to_string(ano) + "</ano>";
    x += "<" + tagDoc + ">" + doc + "</" + tagDoc + ">";
    x += "<mod>" + std::to_string(modelo) + "</mod>";
    x += "<serie>" + std::to_string(serie) + "</serie>";
    x += "<nNFIni>" + std::to_string(nNFIni) + "</nNFIni>";
    x += "<nNFFin>" + std::to_string(nNFFin) + "</nNFFin>";
    // The reason is the operator's text: markup characters must not change
    // the document.
    x += "<xJust>" + EscapeXmlEstrito(xJust, "xJust") + "</xJust>";
    x += "</infInut>";
    // A request without a signature URI is written unsigned. The signature follows infInut as its
    // sibling, not inside it.
    if (!signature.URI.empty()) {
        signature.GerarXML();
        x += signature.Gerador.ArquivoFormatoXML;
    }
    return x + "</inutNFe>";
}

std::string TinutNFe::ObterNomeArquivo() const { return OnlyNumber(ID) + "-ped-inu.xml"; }

bool TinutNFe::LerXML(const std::string& CaminhoArquivo)
{
    return LerXMLFromString(CarregaArquivoTexto(CaminhoArquivo));
}

bool TinutNFe::LerXMLFromString(const std::string& AXML)
{
    try {
        TQvXmlDocument doc;
        doc.LoadFromXml(AXML);
        const TQvXmlNode* root = doc.Root();
        if (root) {
            XML = AXML;
            const TQvXmlNode* pedido = root;
            // Compared in lower case, so "ProcInutNFe" and "procInutNFe" both match. Any other
            // root is taken as the request itself.
            if (LowerAscii(root->LocalName()) == "procinutnfe") {
                Versao = ConteudoDoAtributo(root->Attributes().ItemPorNome("versao"));
                pedido = root->Childrens().FindAnyNs("inutNFe");
            }
            if (pedido) {
                if (const TQvXmlNode* inf = pedido->Childrens().FindAnyNs("infInut")) {
                    const auto& f = inf->Childrens();
                    auto campo = [&](const char* nome, TQvTipoCampo tipo) {
                        return ConteudoTipado(f.FindAnyNs(nome), tipo);
                    };
                    ID = ConteudoDoAtributo(inf->Attributes().ItemPorNome("Id"));
                    bool ok = false;
                    tpAmb = legTextoParaTipoAmbiente(ok, campo("tpAmb", tcStr).AsString());
                    cUF = campo("cUF", tcInt).AsInteger();
                    ano = campo("ano", tcInt).AsInteger();
                    CNPJ = CNPJouCPFDoGrupo(inf);
                    modelo = campo("mod", tcInt).AsInteger();
                    serie = campo("serie", tcInt).AsInteger();
                    nNFIni = campo("nNFIni", tcInt).AsInteger();
                    nNFFin = campo("nNFFin", tcInt).AsInteger();
                    xJust = campo("xJust", tcStr).AsString();
                }
                PreencheAssinaturaDoNo(pedido->Childrens().FindAnyNs("Signature"), signature);
            }
        }

        TRetInutNFe ret;
        ret.XmlRetorno = AXML;
        if (ret.LerXml()) {
            // A text holding only an answer has no infInut to give an ID, so the answer supplies
            // it together with the environment.
            if (ID.empty()) {
                ID = ret.Id;
                tpAmb = ret.tpAmb;
            }
            // Everything of the answer but its own version and text.
            ret.versao = RetInutNFe.versao;
            // The whole record is replaced below, so the two values to be kept are first copied
            // into the new one.
            ret.XmlRetorno = RetInutNFe.XmlRetorno;
            if (ret.xJust.empty())
                ret.xJust = xJust;
            RetInutNFe = ret;
        }
        return true;
    } catch (const std::exception&) {
        // Fields assigned before the failure keep their new values.
        return false;
    }
}

} // namespace qvfiscal
