/*
 * Spreads source rows over as many documents of one operation model as they need. The caller must
 * run Iniciar first, then ProximaLinha for each source row, followed by Item when the row yields
 * one, and Terminar at the end. `nota_` is the document being filled and `contador_` the position
 * in it, and Item relies on both. The model's row is read once, at construction, and supplies the
 * codes of each item.
 */
#include "nfe55/NotasDoModelo.h"

#include "core/Transaction.h"
#include "core/udm.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/ParticaoNFe.h"
#include "nfe55/RomaneioNFe.h"

std::optional<Leitura> LerProdutoDaNota(int codigo)
{
    // The left join keeps products that have no `prod6` row, and a null `apagado` counts as not
    // deleted.
    Leitura p = Ler(QStringLiteral("select p.codigo,p.ref,p.descricao,p.un,p.barra,p.marca,p.ncm,p.CEST,"
                                   "p6.ANP from produtos p left join prod6 p6 on p6.codigo=p.codigo "
                                   "where p.codigo=? and coalesce(p.apagado,false)=false"),
                    {codigo});
    if (!p.primeira().existe())
        return std::nullopt;
    return p;
}

// Only builds the column list; Item does the insert.
ColunasNFe ItemDoModelo(int numero, int item, const LinhaLida& produto, const LinhaLida& operacao, double qtde,
                        double valor, double vlProd, double total)
{
    // One test chooses both the CFOP and the CSOSN, so the two codes come from the same side of
    // the model: a CEST of blanks counts as none and takes the ordinary pair.
    const bool comCest = !produto.texto("CEST").trimmed().isEmpty();
    ColunasNFe c{
        {QStringLiteral("numero"), numero},
        {QStringLiteral("item"), item},
        {QStringLiteral("codigo"), produto.inteiro("codigo")},
        {QStringLiteral("cfop"), operacao.texto(comCest ? "produtos_cfop_st" : "produtos_cfop")},
        {QStringLiteral("ref"), produto.texto("ref")},
        {QStringLiteral("barra"), produto.texto("barra")},
        {QStringLiteral("descricao"), produto.texto("descricao")},
        {QStringLiteral("un"), produto.texto("un")},
        {QStringLiteral("qtde"), qtde},
        {QStringLiteral("valor"), valor},
        {QStringLiteral("desconto"), 0.0},
        {QStringLiteral("csosn"), operacao.texto(comCest ? "produtos_csosn_st" : "produtos_csosn")},
        {QStringLiteral("modalidade"), 3},
        {QStringLiteral("modalidade_ST"), 0},
        {QStringLiteral("ncm"), produto.texto("ncm")},
        {QStringLiteral("cstipi"), operacao.texto("produtos_cst_ipi")},
        {QStringLiteral("cst_pis_cofins"), operacao.texto("produtos_cst_pis_cofins")},
        {QStringLiteral("codigo_anp"), produto.texto("ANP")},
        {QStringLiteral("VL_PROD"), vlProd},
        {QStringLiteral("TOTAL_Vl_Prod"), total},
        {QStringLiteral("ICMS_Incluir_IPI_na_BC_ICMS"), false},
        {QStringLiteral("origem"), 0},
    };
    // These columns are named explicitly, so the stored zeros do not depend on column defaults.
    for (const char* zero : {"ibpt_aliq_tributos",
                             "VL_Frete_Distribuido",
                             "VL_Despesas_Distribuido",
                             "ICMS_ALIQ",
                             "ICMS_VL",
                             "ICMS_VBC",
                             "VL_BC_ICMS_ST",
                             "VL_ICMS_ST",
                             "VL_RED_BC",
                             "VL_IPI",
                             "IPI_Aliquota",
                             "PIS_Aliquota",
                             "COFINS_Aliquota",
                             "pICMSST",
                             "pMVAST",
                             "pRedBCST",
                             "pRedBC",
                             "VL_PIS",
                             "VL_COFINS",
                             "ICMS_Destinatario_aliq",
                             "FCP_Aliq",
                             "FCP_Vl",
                             "PARTILHA_Perc_Origem",
                             "PARTILHA_Perc_Destino",
                             "ICMS_Vl_ICMS_Destinatario",
                             "IBPT_Vl_Tributos",
                             "VL_DESCONTO",
                             "vICMSUFDest",
                             "vICMSUFRemet",
                             "vBCSTRet",
                             "vICMSSTRet",
                             "pST"})
        c.append({QLatin1String(zero), 0.0});
    return c;
}

// A model that does not exist raises nothing here; it shows when Iniciar returns false.
NotasDoModelo::NotasDoModelo(int modelo, std::function<void(int numero)> aoCriar)
    : modelo_(modelo), aoCriar_(std::move(aoCriar)),
      operacaoLida_(Ler(QStringLiteral("select * from operacao where codigo=?"), {modelo}))
{}

// The order matters: the document is created, its recipient settled, and only then is `aoCriar`
// told the number, so the callback finds a document that already has its recipient.
std::optional<int> NotasDoModelo::Nova()
{
    const std::optional<int> numero = NovaNFeDaOperacao(modelo_);
    if (!numero)
        return std::nullopt;
    // The recipient is read back from the stored row, and a blank CNPJ is what marks the model as
    // naming none.
    if (Ler(QStringLiteral("select cnpj from nfe where numero=?"), {*numero})
            .primeira()
            .texto("cnpj")
            .trimmed()
            .isEmpty())
        DestinatarioEmitente(*numero);
    if (aoCriar_)
        aoCriar_(*numero);
    return numero;
}

// The counter stays at 0, so the first ProximaLinha puts the first row at position 1.
bool NotasDoModelo::Iniciar()
{
    nota_ = Nova();
    return nota_.has_value();
}

// A further document is made only when a row needs it. Rows 1 to 500 take positions 1 to 500; row
// 501 raises the counter to 501, closes the document and becomes position 1 of the next. Exactly
// 500 rows thus give one document. After false there is no current document, and Item must not be
// called.
bool NotasDoModelo::ProximaLinha()
{
    if (++contador_ <= kMaximoItensNFe)
        return true;
    // The total comes before Nova, because the finished document's number is lost once `nota_` is
    // replaced.
    RecalcularTotaisNFe(*nota_);
    nota_ = Nova();
    contador_ = 1;
    return nota_.has_value();
}

// Needs a current document, since `nota_` is dereferenced unchecked. The item number is the row's
// position, so a skipped row's number is given to no item here. With a commit per item, an error
// at the seventh leaves the first six stored.
void NotasDoModelo::Item(const LinhaLida& produto, double qtde, double valor, double vlProd, double total)
{
    Transaction tx(dm().dbdados);
    InserirLinhaNFe("nfe1",
                    ItemDoModelo(*nota_, contador_, produto, operacaoLida_.primeira(), qtde, valor, vlProd, total));
    tx.commit();
}

void NotasDoModelo::Terminar()
{
    // Empty when no document could be made; in that case ProximaLinha has already totalled the one
    // before it.
    if (nota_)
        RecalcularTotaisNFe(*nota_);
}
