/*
 * Gives the constant code tables a plain function interface, so that callers need not include the
 * tables themselves. A member goes to its code through the table's ordinal lookup, and a code goes
 * to its member through a search that either returns a bool or raises. The functions keep no
 * state, so the order of calls does not matter. The one routine with logic of its own maps a CSOSN
 * to its XML group, where several codes share one group.
 */
#include "fiscal/base/DFeConversao.h"

#include "fiscal/base/DFeCodes.h"

namespace qvfiscal {

using namespace codigos;

std::string TipoImpressaoParaTexto(TQvTipoImpressao t) { return tabTipoImpressao.IndiceParaTexto(t); }
std::string TipoAmbienteParaTexto(TQvTipoAmbiente t) { return tabTipoAmbiente.IndiceParaTexto(t); }
std::string ProcessoEmissaoParaTexto(TQvProcessoEmissao t) { return tabProcessoEmissao.IndiceParaTexto(t); }
std::string IndicadorExParaTexto(TIndicadorEx t) { return tabIndicadorEx.IndiceParaTexto(t); }
std::string TipoNFeParaTexto(TTipoNFe t) { return tabTipoNFe.IndiceParaTexto(t); }
std::string OrigemMercadoriaParaTexto(TOrigemMercadoria t) { return tabOrigemMercadoria.IndiceParaTexto(t); }
// Uses the written table, while the two searches for this type use the read table. Swapping them
// would put marks such as "10part" into the output.
std::string CSTIcmsParaTexto(TCSTIcms t) { return tabCSTIcmsEscrito.IndiceParaTexto(t); }
std::string CSOSNIcmsParaTexto(TCSOSNIcms t) { return tabCSOSNIcms.IndiceParaTexto(t); }
std::string CSTPisParaTexto(TCSTPis t) { return tabCSTPis.IndiceParaTexto(t); }
std::string CSTCofinsParaTexto(TCSTCofins t) { return tabCSTCofins.IndiceParaTexto(t); }
std::string TpIntegraParaTexto(TtpIntegra t) { return tabtpIntegra.IndiceParaTexto(t); }
std::string IndIEDestParaTexto(TindIEDest t) { return tabindIEDest.IndiceParaTexto(t); }
std::string RegTribISSQNParaTexto(TRegTribISSQN t) { return tabRegTribISSQN.IndiceParaTexto(t); }
std::string IndIncentivoParaTexto(TindIncentivo t) { return tabindIncentivo.IndiceParaTexto(t); }
std::string TpEnteGovParaTexto(TtpEnteGov t) { return tabtpEnteGov.IndiceParaTexto(t); }
std::string TpOperGovParaTexto(TtpOperGov t) { return tabtpOperGov.IndiceParaTexto(t); }
std::string CSTIBSCBSParaTexto(TCSTIBSCBS t) { return tabCSTIBSCBS.IndiceParaTexto(t); }
std::string cCredPresParaTexto(TcCredPres t) { return tabcCredPres.IndiceParaTexto(t); }
std::string IndAceitacaoParaTexto(TIndAceitacao t) { return tabIndAceitacao.IndiceParaTexto(t); }

// Gives the group, not the code itself: csosn103 has the code "103" but belongs to group "102".
// Use CSOSNIcmsParaTexto for the value and this one for the element's name.
std::string CSOSNIcmsParaGrupoICMSSN(TCSOSNIcms t)
{
    switch (t) {
    case csosn101: return "101";
    // Four codes, 102, 103, 300 and 400, fall through to one group, so csosn300 gives "102" and
    // the element ICMSSN102.
    case csosn102:
    case csosn103:
    case csosn300:
    case csosn400: return "102";
    case csosn201: return "201";
    // 202 and 203 share a group, while 201 above has its own.
    case csosn202:
    case csosn203: return "202";
    case csosn500: return "500";
    case csosn900: return "900";
    // Reached by csosnVazio, the one member without a case. A new member would also end here until
    // it gets a case.
    default: return "";
    }
}

// The result comes back through t; test the returned bool before using it.
bool TentarTextoParaTipoAmbiente(std::string_view s, TQvTipoAmbiente& t)
{
    return tabTipoAmbiente.TentarTextoPara(s, t);
}
bool TentarTextoParaOrigemMercadoria(std::string_view s, TOrigemMercadoria& t)
{
    return tabOrigemMercadoria.TentarTextoPara(s, t);
}
// Reads the marked codes: "41rep" gives cstRep41, whereas "41" gives cst41.
bool TentarTextoParaCSTIcms(std::string_view s, TCSTIcms& t) { return tabCSTIcmsLido.TentarTextoPara(s, t); }
bool TentarTextoParaCSOSNIcms(std::string_view s, TCSOSNIcms& t) { return tabCSOSNIcms.TentarTextoPara(s, t); }
bool TentarTextoParaCSTPis(std::string_view s, TCSTPis& t) { return tabCSTPis.TentarTextoPara(s, t); }
bool TentarTextoParaCSTCofins(std::string_view s, TCSTCofins& t) { return tabCSTCofins.TentarTextoPara(s, t); }
bool TentarTextoParaTpEnteGov(std::string_view s, TtpEnteGov& t) { return tabtpEnteGov.TentarTextoPara(s, t); }
bool TentarTextoParaTpOperGov(std::string_view s, TtpOperGov& t) { return tabtpOperGov.TentarTextoPara(s, t); }
bool TentarTextoParaCSTIBSCBS(std::string_view s, TCSTIBSCBS& t) { return tabCSTIBSCBS.TentarTextoPara(s, t); }
bool TentarTextoParaCCredPres(std::string_view s, TcCredPres& t) { return tabcCredPres.TentarTextoPara(s, t); }
bool TentarTextoParaIndAceitacao(std::string_view s, TIndAceitacao& t) { return tabIndAceitacao.TentarTextoPara(s, t); }

// This group has no failure result to test; an unlisted code such as "3" leaves by exception.
TQvTipoAmbiente TextoParaTipoAmbiente(std::string_view s) { return tabTipoAmbiente.TextoPara(s); }
TOrigemMercadoria TextoParaOrigemMercadoria(std::string_view s) { return tabOrigemMercadoria.TextoPara(s); }
// Shares the read table with TentarTextoParaCSTIcms, so both accept the same codes.
TCSTIcms TextoParaCSTIcms(std::string_view s) { return tabCSTIcmsLido.TextoPara(s); }
TCSOSNIcms TextoParaCSOSNIcms(std::string_view s) { return tabCSOSNIcms.TextoPara(s); }
TCSTPis TextoParaCSTPis(std::string_view s) { return tabCSTPis.TextoPara(s); }
TCSTCofins TextoParaCSTCofins(std::string_view s) { return tabCSTCofins.TextoPara(s); }
TtpEnteGov TextoParaTpEnteGov(std::string_view s) { return tabtpEnteGov.TextoPara(s); }
TtpOperGov TextoParaTpOperGov(std::string_view s) { return tabtpOperGov.TextoPara(s); }
TCSTIBSCBS TextoParaCSTIBSCBS(std::string_view s) { return tabCSTIBSCBS.TextoPara(s); }
TcCredPres TextoParaCCredPres(std::string_view s) { return tabcCredPres.TextoPara(s); }
TIndAceitacao TextoParaIndAceitacao(std::string_view s) { return tabIndAceitacao.TextoPara(s); }

} // namespace qvfiscal
