#pragma once
// The old conversion routines over parallel lists of codes and members: the
// NF-e reader reads codes back with them (letter case ignored, an ok flag and
// a fallback member instead of an exception), and the configuration and the
// nfeProc builder take the environment and emission codes from them. Also
// here: the state-code table, the event codes and folder literals, the
// schema-name parser of distribution documents and the registry of event-code
// converters per document kind.
#include "fiscal/base/DFeConversao.h"

#include <functional>
#include <string>
#include <string_view>

namespace qvfiscal {

// Pairs over EnumeradoParaTexto / TextoParaEnumerado: an unlisted member
// gives the empty text; an unlisted code gives ok false and the table's first
// member.
std::string legTipoImpressaoParaTexto(TQvTipoImpressao t);
TQvTipoImpressao legTextoParaTipoImpressao(bool& ok, std::string_view s);
std::string legTipoEmissaoParaTexto(TQvTipoEmissao t);
TQvTipoEmissao legTextoParaTipoEmissao(bool& ok, std::string_view s);
std::string legTipoAmbienteParaTexto(TQvTipoAmbiente t);
TQvTipoAmbiente legTextoParaTipoAmbiente(bool& ok, std::string_view s);
std::string legProcessoEmissaoParaTexto(TQvProcessoEmissao t);
TQvProcessoEmissao legTextoParaProcessoEmissao(bool& ok, std::string_view s);
std::string legOrigemParaTexto(TOrigemMercadoria t);
TOrigemMercadoria legTextoParaOrigem(bool& ok, std::string_view s);
std::string legCSOSNIcmsParaTexto(TCSOSNIcms t);
TCSOSNIcms legTextoParaCSOSNIcms(bool& ok, std::string_view s);
// Knows cstVazio to cst61 only: the later members give the empty text and
// their codes are not read.
std::string legCSTIcmsParaTexto(TCSTIcms t);
TCSTIcms legTextoParaCSTIcms(bool& ok, std::string_view s);
std::string legCSTPisParaTexto(TCSTPis t);
TCSTPis legTextoParaCSTPis(bool& ok, std::string_view s);
std::string legCSTCofinsParaTexto(TCSTCofins t);
TCSTCofins legTextoParaCSTCofins(bool& ok, std::string_view s);
std::string legRegTribISSQNParaTexto(TRegTribISSQN t);
TRegTribISSQN legTextoParaRegTribISSQN(bool& ok, std::string_view s);
std::string legIndIEDestParaTexto(TindIEDest t);
TindIEDest legTextoParaIndIEDest(bool& ok, std::string_view s);
std::string legIndIncentivoParaTexto(TindIncentivo t);
TindIncentivo legTextoParaIndIncentivo(bool& ok, std::string_view s);
std::string legTpIntegraParaTexto(TtpIntegra t);
TtpIntegra legTextoParaTpIntegra(bool& ok, std::string_view s);
std::string legIndicadorExParaTexto(TIndicadorEx t);
TIndicadorEx legTextoParaIndicadorEx(bool& ok, std::string_view s);
std::string TipoNFParaTexto(TTipoNFe t);
TTipoNFe TextoParaTipoNF(bool& ok, std::string_view s);
TSituacaoDFe TextoParaSituacaoDFe(bool& ok, std::string_view s);
TModal TextoParaModal(bool& ok, std::string_view s);

// IBGE code of a state abbreviation (exact, upper case); -1 when unknown.
int UFParaCodigo(std::string_view uf);
// State abbreviation of an IBGE code; empty when unknown.
std::string CodigoParaUF(int codigo);

// The six-character code of an event type ("110110"); several members share
// a code, so code to member is each document kind's own converter.
std::string TipoEventoParaTexto(TQvTipoEvento t);
// The name of the event type's folder: the member name without "te"; a few
// members have none and give the empty text.
std::string TipoEventoParaLiteral(TQvTipoEvento t);

// Document kind of a schema name of a distribution response ("resNFe_v1.01").
// Raises EQvException ("\"schX\" não é um valor TSchemaDFe válido.").
TSchemaDFe TextoParaSchemaDFe(std::string_view s);

// Event-code converters per document kind. The first registration of a kind
// stays; later ones are ignored. Kinds are compared in upper case.
using TStrToTpEvento = std::function<TQvTipoEvento(bool& ok, std::string_view s)>;
struct TStrToTpEventoDFe {
    TStrToTpEvento StrToTpEventoMethod;
    std::string NomeDFe;
};
void RegistrarConversorTipoEvento(TStrToTpEvento conversor, std::string_view nomeDFe);
// teNaoMapeado (ok untouched) when no converter is registered for the kind.
TQvTipoEvento TextoParaTipoEventoDFe(bool& ok, std::string_view s, std::string_view nomeDFe);

} // namespace qvfiscal
