/*
 * Prepares the input of an item's tax calculation and maps its result back to columns of the item.
 * LerDocumentoDoCalculo gathers what is common to the whole note, from its row and the settings;
 * EntradaDoItemNFe joins that with one item's row, so one reading can serve all items of a note.
 * ColunasCalculadasItemNFe takes the finished result and names the column for each value. Nothing
 * is calculated or saved here beyond choosing defaults and adding up the apportioned amounts.
 */
#include "nfe55/CalculoItemNFe.h"

#include "core/LinhaLida.h"
#include "core/SettingsRow.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "nfe55/LeituraNFe.h"

using leituranfe::Verdadeiro;

DocumentoDoCalculo LerDocumentoDoCalculo(int numero)
{
    const Leitura lida = Ler(QStringLiteral("select uf,ie,incluir_frete_na_bcicms,incluir_frete_na_bcicmsst,"
                                            "NFe_Consumidor_Final from nfe where numero=?"),
                             {numero});
    const LinhaLida nfe = lida.primeira();
    DocumentoDoCalculo d;
    d.rateioNaBaseIcms = RateioNaBase(nfe.valor("incluir_frete_na_bcicms"));
    d.rateioNaBaseST = RateioNaBase(nfe.valor("incluir_frete_na_bcicmsst"));
    const ConfignfSettings confignf(dm().dbdados);
    // A `modalidade` of 0 sets the flag, 1 or more clears it.
    d.simples = confignf.get(ConfignfField::modalidade) < 1;
    d.creditoSN = confignf.get(ConfignfField::NFe_Aliquota_Aproveitamento_ICMS);
    d.consumidorFinal = Verdadeiro(nfe.valor("NFe_Consumidor_Final"));
    // Needs both sides: the registration and state of the note's recipient, and the shop's own
    // state from the settings.
    d.consumidorOutraUF =
        ConsumidorDeOutraUF(nfe.texto("ie"), nfe.texto("uf"), SistemaSettings(dm().dbdados).get(SistemaField::uf));
    return d;
}

// A box without a value counts as ticked; only a stored false takes the apportioned amounts out of
// the base.
bool RateioNaBase(const QVariant& caixa) { return FlagDoCampo(caixa).value_or(true); }

// Null and zero differ: with 2.5 in the settings, a null item gets 2.5, while an item holding 0
// keeps 0. Since the column is also among the calculated ones, a number once stored there prevails
// over later changes of the setting.
double CreditoSNDoItem(const QVariant& pCredSN, const DocumentoDoCalculo& documento)
{
    return pCredSN.isNull() ? documento.creditoSN : pCredSN.toDouble();
}

// A null ST reduction follows the item's own ICMS reduction, so 30 there gives 30 here; an
// explicit 0 means no reduction for ST.
double ReducaoSTDoItem(const QVariant& pRedBCST, double pRedBC)
{
    return pRedBCST.isNull() ? pRedBC : pRedBCST.toDouble();
}

ItemTaxInput EntradaDoItemNFe(const LinhaLida& item, const DocumentoDoCalculo& documento)
{
    ItemTaxInput e;
    e.qtde = item.numero("qtde");
    e.valor = item.numero("valor");
    e.descontoPerc = item.numero("desconto");
    e.ipiPerc = item.numero("IPI_Aliquota");
    e.cstIpi = item.texto("cstipi");
    e.incluirIpi = Verdadeiro(item.valor("ICMS_Incluir_IPI_na_BC_ICMS"));
    e.icmsPerc = item.numero("ICMS_ALIQ");
    e.creditoSNPerc = CreditoSNDoItem(item.valor("pCredSN"), documento);
    e.reducaoPerc = item.numero("pRedBC");
    // Must come after `reducaoPerc` is filled, because that is the fallback.
    e.reducaoSTPerc = ReducaoSTDoItem(item.valor("pRedBCST"), e.reducaoPerc);
    e.diferimentoPerc = item.numero("pdif");
    e.destinoPerc = item.numero("ICMS_Destinatario_aliq");
    e.mvaPerc = item.numero("pMVAST");
    e.cst = item.texto("csosn");
    e.cstPisCofins = item.texto("cst_pis_cofins");
    e.pisPerc = item.numero("PIS_Aliquota");
    e.cofinsPerc = item.numero("COFINS_Aliquota");
    e.fcpPerc = item.numero("FCP_Aliq");
    e.partilhaDestinoPerc = item.numero("PARTILHA_Perc_Destino");
    e.tributosPerc = item.numero("ibpt_aliq_tributos");
    // Freight and expenses travel as one amount, 10 and 5 giving 15. The two flags below are
    // separate, so it may enter the ICMS base and stay out of the ST base, or the reverse.
    e.rateio = item.numero("VL_Frete_Distribuido") + item.numero("VL_Despesas_Distribuido");
    e.rateioNaBaseIcms = documento.rateioNaBaseIcms;
    e.rateioNaBaseST = documento.rateioNaBaseST;
    e.simples = documento.simples;
    e.consumidorFinal = documento.consumidorFinal;
    e.consumidorOutraUF = documento.consumidorOutraUF;
    return e;
}

// Amounts pass through ColunaDaMoeda, while percentages go out as they are. pCredSN, pRedBCST and
// PARTILHA_Perc_Destino are also read by EntradaDoItemNFe, so what is stored here becomes input to
// the item's next calculation.
ColunasNFe ColunasCalculadasItemNFe(const ItemTaxResult& r)
{
    return {
        {QStringLiteral("VL_DESCONTO"), ColunaDaMoeda(r.desconto)},
        {QStringLiteral("IBPT_Vl_Tributos"), ColunaDaMoeda(r.tributos)},
        {QStringLiteral("VL_IPI"), ColunaDaMoeda(r.ipi)},
        {QStringLiteral("ICMS_VBC"), ColunaDaMoeda(r.baseIcmsNota)},
        {QStringLiteral("ICMS_VL"), ColunaDaMoeda(r.icmsNota)},
        {QStringLiteral("pCredSN"), r.pCredSN},
        {QStringLiteral("vCredICMSSN"), ColunaDaMoeda(r.creditoSN)},
        {QStringLiteral("ICMS_Vl_ICMS_Destinatario"), ColunaDaMoeda(r.icmsDestino)},
        {QStringLiteral("pRedBCST"), r.pRedBCST},
        {QStringLiteral("VL_BC_ICMS_ST"), ColunaDaMoeda(r.baseST)},
        {QStringLiteral("pICMSST"), r.pICMSST},
        {QStringLiteral("VL_ICMS_ST"), ColunaDaMoeda(r.icmsST)},
        {QStringLiteral("FCP_Vl"), ColunaDaMoeda(r.fcp)},
        {QStringLiteral("VL_PIS"), ColunaDaMoeda(r.pis)},
        {QStringLiteral("VL_COFINS"), ColunaDaMoeda(r.cofins)},
        {QStringLiteral("PARTILHA_Perc_Destino"), r.partilhaDestinoPerc},
        {QStringLiteral("PARTILHA_Perc_Origem"), r.partilhaOrigemPerc},
        {QStringLiteral("vICMSUFDest"), ColunaDaMoeda(r.partilhaDestino)},
        {QStringLiteral("vICMSUFRemet"), ColunaDaMoeda(r.partilhaOrigem)},
        {QStringLiteral("TOTAL_Vl_Prod"), ColunaDaMoeda(r.totalItem)},
    };
}
