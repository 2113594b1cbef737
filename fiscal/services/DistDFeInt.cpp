/*
 * Builds the distDFeInt request as one string, element by element, from public fields that the
 * caller fills before GerarXML. The constructor fixes the version, the namespace and the tag names
 * for the life of the object. Generating changes no field, so the same object can be asked again.
 */
#include "fiscal/services/DistDFeInt.h"

#include "fiscal/base/TextUtils.h"
#include "fiscal/services/SafeText.h"
#include "fiscal/services/ConsStatServ.h"

#include <cctype>

namespace qvfiscal {

TDistDFeInt::TDistDFeInt(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg,
                         std::string AtagconsChDFe, std::string AtagchDFe, bool AGerarcUFAutor)
    : FVersao(std::move(AVersao)), FNameSpace(std::move(ANameSpace)), FtagGrupoMsg(std::move(AtagGrupoMsg)),
      FtagconsChDFe(std::move(AtagconsChDFe)), FtagchDFe(std::move(AtagchDFe)), FGerarcUFAutor(AGerarcUFAutor)
{}

std::string NSUParaTexto(const std::string& nsu)
{
    // The digit test also refuses a sign: "-5" gives fifteen zeros, while " 123 " gives
    // 000000000000123.
    const std::string t = Trim(nsu);
    std::int64_t v = 0;
    if (!SoDigitos(t) || !TryStrToInt64(t, v))
        v = 0;
    return PadLeft(std::to_string(v), 15, '0');
}

std::string TDistDFeInt::GerarXML() const
{
    // Punctuation is dropped but letters stay, so "12.345.678/0001-95" leaves 14 characters and
    // goes out as CNPJ. Any other length goes out as CPF, digits only.
    std::string alfanum;
    for (char c : CNPJCPF)
        if (std::isalnum(static_cast<unsigned char>(c)))
            alfanum += c;

    std::string x = "<distDFeInt" + (FNameSpace.empty() ? "" : " " + FNameSpace) + " versao=\""
                    + EscapeXmlEstrito(FVersao, "versao") + "\">";
    x += "<tpAmb>" + TipoAmbienteParaTexto(tpAmb) + "</tpAmb>";
    if (FGerarcUFAutor && cUFAutor > 0)
        x += "<cUFAutor>" + std::to_string(cUFAutor) + "</cUFAutor>";
    if (alfanum.size() == 14)
        x += "<CNPJ>" + alfanum + "</CNPJ>";
    else
        x += "<CPF>" + OnlyNumber(CNPJCPF) + "</CPF>";
    // Blanks alone would count as a value here, so callers trim first. With all three texts empty
    // the query starts from NSU zero.
    if (!NSU.empty())
        x += "<consNSU><NSU>" + NSUParaTexto(NSU) + "</NSU></consNSU>";
    else if (!Chave.empty())
        x += "<" + FtagconsChDFe + "><" + FtagchDFe + ">" + EscapeXmlEstrito(Chave, "Chave") + "</" + FtagchDFe + "></"
             + FtagconsChDFe + ">";
    else
        x += "<distNSU><ultNSU>" + NSUParaTexto(ultNSU) + "</ultNSU></distNSU>";
    x += "</distDFeInt>";
    if (!FtagGrupoMsg.empty())
        x = "<" + FtagGrupoMsg + ">" + x + "</" + FtagGrupoMsg + ">";
    return x;
}

std::string TDistDFeInt::ObterNomeArquivo(TDateTime agora) const { return CarimboDeTempo(agora) + "-con-dist-dfe.xml"; }

} // namespace qvfiscal
