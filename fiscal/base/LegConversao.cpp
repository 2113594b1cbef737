/*
 * Converts between enumerations and the texts or codes used for them, largely by forwarding to the
 * shared code tables. Event types need more: each document kind registers its own converter under
 * a name, and TextoParaTipoEventoDFe later picks the converter by that name. Registration has to
 * come before the first lookup, and the list has no lock, so it must be finished before other
 * threads read it. State codes, event literals and schema names have their own rules instead of a
 * plain table lookup.
 */
#include "fiscal/base/LegConversao.h"

#include "fiscal/base/DFeCodes.h"

#include <algorithm>
#include <vector>

namespace qvfiscal {

using namespace codigos;

namespace {

// A table of this module's own, built from separate rows, which both TRegTribISSQN functions below
// use.
constexpr CodeTable<TRegTribISSQN> tabRegTribISSQNLeg{"TRegTribISSQN", linhasRegTribISSQNLeg};

// Changes a to z alone, independent of the locale; accented bytes pass through as they are.
// Registration and lookup both use it, which makes document names match in any ASCII case.
std::string Maiusculas(std::string_view s)
{
    std::string r(s);
    std::transform(r.begin(), r.end(), r.begin(), [](char c) { return (c >= 'a' && c <= 'z') ? char(c - 32) : c; });
    return r;
}

// Written once at start-up (module initialisation), read afterwards.
std::vector<TStrToTpEventoDFe>& Conversores()
{
    static std::vector<TStrToTpEventoDFe> lista;
    return lista;
}

} // namespace

std::string legTipoImpressaoParaTexto(TQvTipoImpressao t) { return tabTipoImpressao.EnumeradoParaTexto(t); }
// In this and the other text-to-enumeration functions, ok is handed straight to the table, which
// reports through it whether the text was recognised; check it before using the result.
TQvTipoImpressao legTextoParaTipoImpressao(bool& ok, std::string_view s)
{
    return tabTipoImpressao.TextoParaEnumerado(ok, s);
}
std::string legTipoEmissaoParaTexto(TQvTipoEmissao t) { return tabTipoEmissao.EnumeradoParaTexto(t); }
TQvTipoEmissao legTextoParaTipoEmissao(bool& ok, std::string_view s)
{
    return tabTipoEmissao.TextoParaEnumerado(ok, s);
}
std::string legTipoAmbienteParaTexto(TQvTipoAmbiente t) { return tabTipoAmbiente.EnumeradoParaTexto(t); }
TQvTipoAmbiente legTextoParaTipoAmbiente(bool& ok, std::string_view s)
{
    return tabTipoAmbiente.TextoParaEnumerado(ok, s);
}
std::string legProcessoEmissaoParaTexto(TQvProcessoEmissao t) { return tabProcessoEmissao.EnumeradoParaTexto(t); }
TQvProcessoEmissao legTextoParaProcessoEmissao(bool& ok, std::string_view s)
{
    return tabProcessoEmissao.TextoParaEnumerado(ok, s);
}
std::string legOrigemParaTexto(TOrigemMercadoria t) { return tabOrigemMercadoria.EnumeradoParaTexto(t); }
TOrigemMercadoria legTextoParaOrigem(bool& ok, std::string_view s)
{
    return tabOrigemMercadoria.TextoParaEnumerado(ok, s);
}
std::string legCSOSNIcmsParaTexto(TCSOSNIcms t) { return tabCSOSNIcms.EnumeradoParaTexto(t); }
TCSOSNIcms legTextoParaCSOSNIcms(bool& ok, std::string_view s) { return tabCSOSNIcms.TextoParaEnumerado(ok, s); }
// Writing and reading use different tables here, unlike the other pairs. A new CST has to be
// considered in both, or a written text might not be read back.
std::string legCSTIcmsParaTexto(TCSTIcms t) { return tabCSTIcmsEscritoLeg.EnumeradoParaTexto(t); }
TCSTIcms legTextoParaCSTIcms(bool& ok, std::string_view s) { return tabCSTIcmsLidoLeg.TextoParaEnumerado(ok, s); }
std::string legCSTPisParaTexto(TCSTPis t) { return tabCSTPis.EnumeradoParaTexto(t); }
TCSTPis legTextoParaCSTPis(bool& ok, std::string_view s) { return tabCSTPis.TextoParaEnumerado(ok, s); }
std::string legCSTCofinsParaTexto(TCSTCofins t) { return tabCSTCofins.EnumeradoParaTexto(t); }
TCSTCofins legTextoParaCSTCofins(bool& ok, std::string_view s) { return tabCSTCofins.TextoParaEnumerado(ok, s); }
std::string legRegTribISSQNParaTexto(TRegTribISSQN t) { return tabRegTribISSQNLeg.EnumeradoParaTexto(t); }
TRegTribISSQN legTextoParaRegTribISSQN(bool& ok, std::string_view s)
{
    return tabRegTribISSQNLeg.TextoParaEnumerado(ok, s);
}
std::string legIndIEDestParaTexto(TindIEDest t) { return tabindIEDest.EnumeradoParaTexto(t); }
TindIEDest legTextoParaIndIEDest(bool& ok, std::string_view s) { return tabindIEDest.TextoParaEnumerado(ok, s); }
std::string legIndIncentivoParaTexto(TindIncentivo t) { return tabindIncentivo.EnumeradoParaTexto(t); }
TindIncentivo legTextoParaIndIncentivo(bool& ok, std::string_view s)
{
    return tabindIncentivo.TextoParaEnumerado(ok, s);
}
std::string legTpIntegraParaTexto(TtpIntegra t) { return tabtpIntegra.EnumeradoParaTexto(t); }
TtpIntegra legTextoParaTpIntegra(bool& ok, std::string_view s) { return tabtpIntegra.TextoParaEnumerado(ok, s); }
std::string legIndicadorExParaTexto(TIndicadorEx t) { return tabIndicadorEx.EnumeradoParaTexto(t); }
TIndicadorEx legTextoParaIndicadorEx(bool& ok, std::string_view s) { return tabIndicadorEx.TextoParaEnumerado(ok, s); }
std::string TipoNFParaTexto(TTipoNFe t) { return tabTipoNFe.EnumeradoParaTexto(t); }
TTipoNFe TextoParaTipoNF(bool& ok, std::string_view s) { return tabTipoNFe.TextoParaEnumerado(ok, s); }
TSituacaoDFe TextoParaSituacaoDFe(bool& ok, std::string_view s) { return tabSituacaoDFe.TextoParaEnumerado(ok, s); }
TModal TextoParaModal(bool& ok, std::string_view s) { return tabModal.TextoParaEnumerado(ok, s); }

// Compares exactly, so the letters must have the case used in linhasUF; -1 means that no row
// matches.
int UFParaCodigo(std::string_view uf)
{
    for (const auto& l : linhasUF)
        if (l.uf == uf)
            return l.codigo;
    return -1;
}

// An unknown code gives an empty string, so the -1 from UFParaCodigo comes back as empty unless a
// row holds it.
std::string CodigoParaUF(int codigo)
{
    for (const auto& l : linhasUF)
        if (l.codigo == codigo)
            return std::string(l.uf);
    return {};
}

std::string TipoEventoParaTexto(TQvTipoEvento t) { return tabTipoEvento.IndiceParaTexto(t); }

// Gives the event's name as text. By default it is the member's name without the "te" prefix; the
// switch lists the members whose literal differs from that rule or is empty.
std::string TipoEventoParaLiteral(TQvTipoEvento t)
{
    switch (t) {
    // These members begin with a lower-case letter after the prefix, while the literal begins with
    // a capital.
    case teautorizadoRedespIntermed: return "AutorizadoRedespIntermed";
    case teautorizadoServMultimodal: return "AutorizadoServMultimodal";
    // The literal spells out what the member name shortens, so it cannot be derived.
    case teCancSubst: return "CancelamentoPorSubstituicao";
    // These return an empty literal; without the cases the default rule would produce a name for
    // them.
    case teComprEntrega:
    case teCancComprEntrega:
    case teInclusaoDFe:
    case teAutorizadoSubstituicao:
    case teAutorizadoAjuste:
    case teLiberacaoPrazoCancelado:
    case tePagamentoOperacao:
    case teConfirmaServMDFe:
    case teAlteracaoPagtoServMDFe:
    case teInsucessoEntregaNFe:
    case teCancInsucessoEntregaNFe: return "";
    default: break;
    }
    // Tests for the prefix at position 0 only, so "teNaoMapeado" gives "NaoMapeado", and a name
    // without the prefix gives an empty string.
    const std::string nome = NomeMembro(t);
    return nome.rfind("te", 0) == 0 ? nome.substr(2) : std::string();
}

// Accepts a schema name with or without the "sch" prefix and with an optional suffix after "_".
// Text that names no member raises EQvException, unlike the functions above that report through
// ok.
TSchemaDFe TextoParaSchemaDFe(std::string_view s)
{
    // "NFe_v4.00" is cut to "NFe" and then becomes "schNFe". Without an underscore find returns
    // npos and the whole text is kept.
    std::string nome(s.substr(0, s.find('_')));
    // The prefix test is case-sensitive, so "SCHNFe" would get a second prefix.
    if (nome.compare(0, 3, "sch") != 0)
        nome = "sch" + nome;
    TSchemaDFe r{};
    if (!TentarNomeParaMembro(nome, r, true))
        throw EQvException("\"" + nome + "\" não é um valor TSchemaDFe válido.");
    return r;
}

// The first converter registered for a name stays; a later one for the same name is ignored
// without an error, so repeated registration is harmless but cannot replace a converter.
void RegistrarConversorTipoEvento(TStrToTpEvento conversor, std::string_view nomeDFe)
{
    const std::string nome = Maiusculas(nomeDFe);
    auto& lista = Conversores();
    for (const auto& c : lista)
        if (c.NomeDFe == nome)
            return;
    lista.push_back({std::move(conversor), nome});
}

// With no converter registered for the name, the result is teNaoMapeado and ok keeps the value the
// caller gave it.
TQvTipoEvento TextoParaTipoEventoDFe(bool& ok, std::string_view s, std::string_view nomeDFe)
{
    const std::string nome = Maiusculas(nomeDFe);
    TQvTipoEvento r = teNaoMapeado;
    // Registered names are unique, so at most one converter runs although the loop does not stop
    // at a match.
    for (const auto& c : Conversores())
        if (c.NomeDFe == nome)
            r = c.StrToTpEventoMethod(ok, s);
    return r;
}

} // namespace qvfiscal
