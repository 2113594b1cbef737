/*
 * Converts the coded fields of the NF-e and NFC-e between enum members and text by handing each
 * call to a table from the codigos namespace. Control goes one step deep: a routine fixes the
 * table for its type and the way of looking it up, which is a search that reports through ok, a
 * direct index by member position, or an exact search without a flag. A few routines at the end
 * compute their answer instead, from a member's position, its name or a range of numbers. The
 * conversions keep no state, but a static initialiser registers the event-code converter while the
 * program starts.
 */
#include "fiscal/nfe/ConversaoNFe.h"

#include "fiscal/base/LegConversao.h"
#include "fiscal/nfe/NFeCodes.h"

namespace qvfiscal {

using namespace codigos;

// Searches the rows for the member, so it doesn't depend on the order of the table, unlike the
// indexed form below.
std::string IndicadorPagamentoParaTexto(TIndicadorPagamento t) { return tabIndicadorPagamento.EnumeradoParaTexto(t); }
std::string IndicadorPagamentoParaTextoIndexado(TIndicadorPagamento t)
{
    // The member's position picks the row, so the rows of tabIndicadorPagamento have to stand in
    // the order in which TIndicadorPagamento lists its members. A member inserted in one place
    // only would shift the codes after it.
    return tabIndicadorPagamento.IndiceParaTexto(t);
}
// The tolerant reader: an unlisted code comes back as the table's fallback member, so the result
// means something only after ok has been tested.
TIndicadorPagamento TentarTextoParaIndicadorPagamento(bool& ok, std::string_view s)
{
    return tabIndicadorPagamento.TextoParaEnumerado(ok, s);
}
// Has no flag to report through, so a caller that can meet unlisted codes has to expect the
// exception or use TentarTextoParaIndicadorPagamento.
TIndicadorPagamento TextoParaIndicadorPagamento(std::string_view s) { return tabIndicadorPagamento.TextoPara(s); }

std::string DeterminacaoBaseIcmsParaTexto(TDeterminacaoBaseIcms t)
{
    return tabDeterminacaoBaseIcms.EnumeradoParaTexto(t);
}
TDeterminacaoBaseIcms TextoParaDeterminacaoBaseIcms(bool& ok, std::string_view s)
{
    return tabDeterminacaoBaseIcms.TextoParaEnumerado(ok, s);
}
// A search by member suits this type because dbisNaoInformado has the value 255, which is no row
// position. Don't turn this into an IndiceParaTexto call.
std::string DeterminacaoBaseIcmsSTParaTexto(TDeterminacaoBaseIcmsST t)
{
    return tabDeterminacaoBaseIcmsST.EnumeradoParaTexto(t);
}
TDeterminacaoBaseIcmsST TextoParaDeterminacaoBaseIcmsST(bool& ok, std::string_view s)
{
    return tabDeterminacaoBaseIcmsST.TextoParaEnumerado(ok, s);
}
// The same holds here for mdiNaoInformado, also 255: it has to be looked for as a member and not
// used as an index.
std::string MotivoDesoneracaoICMSParaTexto(TMotivoDesoneracaoICMS t)
{
    return tabMotivoDesoneracaoICMS.EnumeradoParaTexto(t);
}
TMotivoDesoneracaoICMS TextoParaMotivoDesoneracaoICMS(bool& ok, std::string_view s)
{
    return tabMotivoDesoneracaoICMS.TextoParaEnumerado(ok, s);
}
// TCstIpi isn't declared in the order of its codes (ipi99 comes before ipi01), so the code has to
// come from the table and not from the member's position.
std::string CstIpiParaTexto(TCstIpi t) { return tabCstIpi.EnumeradoParaTexto(t); }
TCstIpi TextoParaCstIpi(bool& ok, std::string_view s) { return tabCstIpi.TextoParaEnumerado(ok, s); }
std::string IndicadorProcessoParaTexto(TIndicadorProcesso t) { return tabIndicadorProcesso.EnumeradoParaTexto(t); }
TIndicadorProcesso TextoParaIndicadorProcesso(bool& ok, std::string_view s)
{
    return tabIndicadorProcesso.TextoParaEnumerado(ok, s);
}
std::string CRTParaTexto(TCRT t) { return tabCRT.EnumeradoParaTexto(t); }
TCRT TextoParaCRT(bool& ok, std::string_view s) { return tabCRT.TextoParaEnumerado(ok, s); }
std::string IndicadorTotalParaTexto(TIndicadorTotal t) { return tabIndicadorTotal.EnumeradoParaTexto(t); }
TIndicadorTotal TextoParaIndicadorTotal(bool& ok, std::string_view s)
{
    return tabIndicadorTotal.TextoParaEnumerado(ok, s);
}
std::string ModeloECFParaTexto(TECFModRef t) { return tabECFModRef.EnumeradoParaTexto(t); }
TECFModRef TextoParaModeloECF(bool& ok, std::string_view s) { return tabECFModRef.TextoParaEnumerado(ok, s); }
std::string ISSQNcSitTribParaTexto(TISSQNcSitTrib t) { return tabISSQNcSitTrib.EnumeradoParaTexto(t); }
TISSQNcSitTrib TextoParaISSQNcSitTrib(bool& ok, std::string_view s)
{
    return tabISSQNcSitTrib.TextoParaEnumerado(ok, s);
}
std::string DestinoOperacaoParaTexto(TDestinoOperacao t) { return tabDestinoOperacao.EnumeradoParaTexto(t); }
TDestinoOperacao TextoParaDestinoOperacao(bool& ok, std::string_view s)
{
    return tabDestinoOperacao.TextoParaEnumerado(ok, s);
}
std::string ConsumidorFinalParaTexto(TConsumidorFinal t) { return tabConsumidorFinal.EnumeradoParaTexto(t); }
TConsumidorFinal TextoParaConsumidorFinal(bool& ok, std::string_view s)
{
    return tabConsumidorFinal.TextoParaEnumerado(ok, s);
}
std::string PresencaCompradorParaTexto(TPresencaComprador t) { return tabPresencaComprador.EnumeradoParaTexto(t); }
TPresencaComprador TextoParaPresencaComprador(bool& ok, std::string_view s)
{
    return tabPresencaComprador.TextoParaEnumerado(ok, s);
}
std::string FormaPagamentoParaTexto(TFormaPagamento t) { return tabFormaPagamento.EnumeradoParaTexto(t); }
TFormaPagamento TextoParaFormaPagamento(bool& ok, std::string_view s)
{
    return tabFormaPagamento.TextoParaEnumerado(ok, s);
}
// Accepts bcNaoInformado (255) too, which again rules out a lookup by position.
std::string BandeiraCartaoParaTexto(TBandeiraCartao t) { return tabBandeiraCartao.EnumeradoParaTexto(t); }
TBandeiraCartao TextoParaBandeiraCartao(bool& ok, std::string_view s)
{
    return tabBandeiraCartao.TextoParaEnumerado(ok, s);
}
std::string TipoViaTranspParaTexto(TTipoViaTransp t) { return tabTipoViaTransp.EnumeradoParaTexto(t); }
TTipoViaTransp TextoParaTipoViaTransp(bool& ok, std::string_view s)
{
    return tabTipoViaTransp.TextoParaEnumerado(ok, s);
}
std::string TipoIntermedioParaTexto(TTipoIntermedio t) { return tabTipoIntermedio.EnumeradoParaTexto(t); }
TTipoIntermedio TextoParaTipoIntermedio(bool& ok, std::string_view s)
{
    return tabTipoIntermedio.TextoParaEnumerado(ok, s);
}
std::string IndISSParaTexto(TindISS t) { return tabindISS.EnumeradoParaTexto(t); }
TindISS TextoParaIndISS(bool& ok, std::string_view s) { return tabindISS.TextoParaEnumerado(ok, s); }
std::string IndSomaPISSTParaTexto(TIndSomaPISST t) { return tabIndSomaPISST.EnumeradoParaTexto(t); }
TIndSomaPISST TextoParaIndSomaPISST(bool& ok, std::string_view s) { return tabIndSomaPISST.TextoParaEnumerado(ok, s); }
std::string IndSomaCOFINSSTParaTexto(TIndSomaCOFINSST t) { return tabIndSomaCOFINSST.EnumeradoParaTexto(t); }
TIndSomaCOFINSST TextoParaIndSomaCOFINSST(bool& ok, std::string_view s)
{
    return tabIndSomaCOFINSST.TextoParaEnumerado(ok, s);
}
std::string FinalidadeNFeParaTexto(TFinalidadeNFe t) { return tabFinalidadeNFe.EnumeradoParaTexto(t); }
TFinalidadeNFe TextoParaFinalidadeNFe(bool& ok, std::string_view s)
{
    return tabFinalidadeNFe.TextoParaEnumerado(ok, s);
}
// The table is named after TTipoOperacao, while the routine's name adds that the operation is the
// one of the vehicle group.
std::string TipoOperacaoVeiculoParaTexto(TTipoOperacao t) { return tabTipoOperacao.EnumeradoParaTexto(t); }
TTipoOperacao TextoParaTipoOperacaoVeiculo(bool& ok, std::string_view s)
{
    return tabTipoOperacao.TextoParaEnumerado(ok, s);
}
std::string CondicaoVeiculoParaTexto(TCondicaoVeiculo t) { return tabCondicaoVeiculo.EnumeradoParaTexto(t); }
TCondicaoVeiculo TextoParaCondicaoVeiculo(bool& ok, std::string_view s)
{
    return tabCondicaoVeiculo.TextoParaEnumerado(ok, s);
}
std::string TipoArmaParaTexto(TTipoArma t) { return tabTipoArma.EnumeradoParaTexto(t); }
TTipoArma TextoParaTipoArma(bool& ok, std::string_view s) { return tabTipoArma.TextoParaEnumerado(ok, s); }
std::string IndEscalaParaTexto(TIndEscala t) { return tabIndEscala.EnumeradoParaTexto(t); }
TIndEscala TextoParaIndEscala(bool& ok, std::string_view s) { return tabIndEscala.TextoParaEnumerado(ok, s); }
std::string ModalidadeFreteParaTexto(TModalidadeFrete t) { return tabModalidadeFrete.EnumeradoParaTexto(t); }
TModalidadeFrete TextoParaModalidadeFrete(bool& ok, std::string_view s)
{
    return tabModalidadeFrete.TextoParaEnumerado(ok, s);
}
std::string IndIntermedParaTexto(TindIntermed t) { return tabindIntermed.EnumeradoParaTexto(t); }
TindIntermed TextoParaIndIntermed(bool& ok, std::string_view s) { return tabindIntermed.TextoParaEnumerado(ok, s); }
std::string TpAtoParaTexto(TtpAto t) { return tabtpAto.EnumeradoParaTexto(t); }
TtpAto TextoParaTpAto(bool& ok, std::string_view s) { return tabtpAto.TextoParaEnumerado(ok, s); }
std::string IndImportParaTexto(TindImport t) { return tabindImport.EnumeradoParaTexto(t); }
TindImport TextoParaIndImport(bool& ok, std::string_view s) { return tabindImport.TextoParaEnumerado(ok, s); }
std::string MotRedAdRemParaTexto(TmotRedAdRem t) { return tabmotRedAdRem.EnumeradoParaTexto(t); }
TmotRedAdRem TextoParaMotRedAdRem(bool& ok, std::string_view s) { return tabmotRedAdRem.TextoParaEnumerado(ok, s); }
// From here to TpCredPresIBSZFMParaTexto the writers index by position and the readers use the
// exact search. Table rows and enum members therefore have to keep the same order, and a reader
// raises on an unlisted code where the routines above would set ok to false.
std::string TpGuiaParaTexto(TtpGuia t) { return tabtpGuia.IndiceParaTexto(t); }
TtpGuia TextoParaTpGuia(std::string_view s) { return tabtpGuia.TextoPara(s); }
std::string TpNFDebitoParaTexto(TtpNFDebito t) { return tabtpNFDebito.IndiceParaTexto(t); }
TtpNFDebito TextoParaTpNFDebito(std::string_view s) { return tabtpNFDebito.TextoPara(s); }
std::string TpNFCreditoParaTexto(TtpNFCredito t) { return tabtpNFCredito.IndiceParaTexto(t); }
TtpNFCredito TextoParaTpNFCredito(std::string_view s) { return tabtpNFCredito.TextoPara(s); }
std::string CSTISParaTexto(TCSTIS t) { return tabCSTIS.IndiceParaTexto(t); }
TCSTIS TextoParaCSTIS(std::string_view s) { return tabCSTIS.TextoPara(s); }
std::string TpCredPresIBSZFMParaTexto(TTpCredPresIBSZFM t) { return tabTpCredPresIBSZFM.IndiceParaTexto(t); }
TTpCredPresIBSZFM TextoParaTpCredPresIBSZFM(std::string_view s) { return tabTpCredPresIBSZFM.TextoPara(s); }

// Passed by name to RegistrarConversorTipoEvento below, so its parameters and result have to keep
// the form that the registry takes.
TQvTipoEvento TextoParaTipoEvento(bool& ok, std::string_view s) { return tabTipoEventoNFe.TextoParaEnumerado(ok, s); }

// The initialiser below runs this during static initialisation. C++ leaves the order between
// source files open, so code that itself runs in another file's static initialiser can't count on
// the converter being there and should call this first.
void RegistrarConversoresNFe() { RegistrarConversorTipoEvento(TextoParaTipoEvento, "NFe"); }

namespace {
// Module start-up: the NF-e converter is there before any caller asks.
const bool registrado = (RegistrarConversoresNFe(), true);
} // namespace

// Works from a table of event schemas. SchemaNFeParaTexto below takes its text from the member's
// name instead, so the two give different texts for the same schema and can't replace each other.
std::string SchemaEventoParaTexto(TSchemaNFe t) { return tabSchemaEvento.EnumeradoParaTexto(t); }
std::string LayOutParaServico(TLayOut t) { return tabServico.EnumeradoParaTexto(t); }
TLayOut ServicoParaLayOut(bool& ok, std::string_view s) { return tabServico.TextoParaEnumerado(ok, s); }

TSchemaNFe LayOutParaSchemaNFe(TLayOut t)
{
    // schemaDoLayOut is read by position, so its entries have to follow the order of TLayOut:
    // LayNfeRecepcao, at position 0, takes the first one. The bound is the size of the array and
    // not of the enum, so a layout added at the end without an entry gives schErro instead of a
    // read past the array.
    return Ordinal(t) < std::size(schemaDoLayOut) ? schemaDoLayOut[Ordinal(t)] : schErro;
}

// The spelling of the member is data here: schconsReciNFe gives "consReciNFe", so renaming a
// member changes the text. The cut is a fixed three characters, so a new member has to begin with
// "sch", and substr throws std::out_of_range on a name shorter than that.
std::string SchemaNFeParaTexto(TSchemaNFe t) { return NomeMembro(t).substr(3); }

std::string ModeloDFParaTexto(TModeloDF t) { return tabModeloDF.EnumeradoParaTexto(t); }
TModeloDF TextoParaModeloDF(bool& ok, std::string_view s) { return tabModeloDF.TextoParaEnumerado(ok, s); }
std::string ModeloDFParaNome(TModeloDF t) { return t == moNFCe ? "NFCe" : "NFe"; }

std::string VersaoDFParaTexto(TVersaoDF t) { return tabVersaoDF.EnumeradoParaTexto(t); }

// Sorts the number into ranges instead of matching it: each version holds from its own number up
// to the next one. So 3.05 gives ve300, 3.10 gives ve310 and 5.00 gives ve400.
TVersaoDF NumeroParaVersaoDF(bool& ok, double numero)
{
    // Set once for all paths, so ok is true for whatever number comes in and tells the caller
    // nothing about an unusual one.
    ok = true;
    // The tests have to run from low to high, since each relies on the earlier ones having failed.
    // Numbers below 2.00, zero and negatives included, end here as ve200.
    if (numero < 3.00)
        return ve200;
    // Compares with the double 3.10. A float holding 3.10 widens to slightly less than that and
    // would land in ve300, so pass a real double.
    if (numero < 3.10)
        return ve300;
    if (numero < 4.00)
        return ve310;
    // Also takes NaN, for which the three comparisons above are false.
    return ve400;
}

// Gives the lower bound of each range, so the way back through NumeroParaVersaoDF returns the same
// member: ve310 gives 3.10, which isn't below 3.10 but is below 4.00, hence ve310 again.
double VersaoDFParaNumero(TVersaoDF t)
{
    switch (t) {
    case ve200: return 2.00;
    case ve300: return 3.00;
    case ve310: return 3.10;
    case ve400: return 4.00;
    }
    // Reached for a value outside the four members. NumeroParaVersaoDF would read this 0 as ve200,
    // so check for it before converting back.
    return 0;
}

std::string VersaoQrCodeParaTexto(TVersaoQrCode t) { return tabVersaoQrCode.EnumeradoParaTexto(t); }

double VersaoQrCodeParaNumero(TVersaoQrCode t)
{
    // The position is the version number: veqr200 stands at position 2 and gives 2.0. A member put
    // between the present ones would change the numbers of those after it. A value beyond the last
    // member gives 0.0, which can't be told from veqr000.
    return Ordinal(t) < QtdMembros<TVersaoQrCode>() ? double(Ordinal(t)) : 0.0;
}

std::string TipoAutorParaTexto(TTipoAutor t) { return tabTipoAutor.EnumeradoParaTexto(t); }
TTipoAutor TextoParaTipoAutor(bool& ok, std::string_view s) { return tabTipoAutor.TextoParaEnumerado(ok, s); }
std::string IndOperacaoCSCParaTexto(TIndOperacao t) { return tabIndOperacao.EnumeradoParaTexto(t); }
TIndOperacao TextoParaIndOperacaoCSC(bool& ok, std::string_view s) { return tabIndOperacao.TextoParaEnumerado(ok, s); }
std::string TipoAutorizacaoParaTexto(TAutorizacao t) { return tabAutorizacao.EnumeradoParaTexto(t); }
TAutorizacao TextoParaTipoAutorizacao(bool& ok, std::string_view s) { return tabAutorizacao.TextoParaEnumerado(ok, s); }
std::string MotivoParaTexto(TtpMotivo t) { return tabtpMotivo.EnumeradoParaTexto(t); }
TtpMotivo TextoParaMotivo(bool& ok, std::string_view s) { return tabtpMotivo.TextoParaEnumerado(ok, s); }

} // namespace qvfiscal
