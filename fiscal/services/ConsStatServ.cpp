/*
 * Builds the service-status query by joining strings and supplies the time stamp used in file
 * names; the moment comes from the caller, so no clock is read here.
 */
#include "fiscal/services/ConsStatServ.h"

#include "fiscal/services/SafeText.h"

#include <cstdio>

namespace qvfiscal {

TConsStatServ::TConsStatServ(std::string AVersao, std::string ANameSpace, std::string AtagGrupoMsg, bool AGerarcUF)
    : FVersao(std::move(AVersao)), FNameSpace(std::move(ANameSpace)), FtagGrupoMsg(std::move(AtagGrupoMsg)),
      FGerarcUF(AGerarcUF)
{}

std::string TConsStatServ::GerarXML() const
{
    // Used for both the opening and the closing tag, so the two cannot differ.
    const std::string nome = "consStatServ" + EscapeXmlEstrito(FtagGrupoMsg, "tagGrupoMsg");
    std::string x = "<" + nome + (FNameSpace.empty() ? "" : " " + FNameSpace) + " versao=\""
                    + EscapeXmlEstrito(FVersao, "versao") + "\">";
    x += "<tpAmb>" + TipoAmbienteParaTexto(tpAmb) + "</tpAmb>";
    if (FGerarcUF)
        x += "<cUF>" + std::to_string(cUF) + "</cUF>";
    x += "<xServ>STATUS</xServ>";
    return x + "</" + nome + ">";
}

std::string TConsStatServ::ObterNomeArquivo(TDateTime agora) const { return CarimboDeTempo(agora) + "-ped-sta.xml"; }

std::string CarimboDeTempo(TDateTime momento)
{
    const DateTimeParts p = DecodeDateTime(momento);
    // Zero padding keeps the fields at fixed places: 5 March 2024, 14:07:09 gives
    // "20240305140709", so such names sort by time.
    char buf[32];
    std::snprintf(buf, sizeof buf, "%04d%02d%02d%02d%02d%02d", p.year, p.month, p.day, p.hour, p.minute, p.second);
    return buf;
}

} // namespace qvfiscal
