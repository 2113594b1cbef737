/*
 * Creates a document header from an operation model and keeps a document's items and header totals
 * in agreement. The recomputation runs in a fixed order: header freight and expenses are split
 * over the items, items still open to change are computed on those shares, and the rows are read
 * back and summed into the header. Item tax itself comes from the shared computation in
 * CalculoItemNFe.h. Both public operations that write the header commit first and then bring the
 * tables that show it up to date.
 */
#include "nfe55/DocumentoNFe.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/LinhaLida.h"
#include "core/LookupTables.h"
#include "core/SchemaManifest.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/ValoresNFe.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "nfe55/CalculoItemNFe.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/LeituraNFe.h"

#include <QStringList>

#include <algorithm>
#include <numeric>
#include <vector>

namespace {

using leituranfe::Inteiro;
using leituranfe::Verdadeiro;

// The sums of one document's items, each value in cents; the poverty fund
// counts as the destination's only where the item writes it there.
struct SomasItens {
    // Currency keeps the additions exact, where sums of doubles could drift by a cent on a long
    // note.
    Currency vProd, vTotTrib, vIPI, vBC, vICMS, vDesc, vPIS, vCOFINS, vFCPUFDest, vBCST, vST, vICMSUFDest, vICMSUFRemet,
        totalProd;

    void Somar(const LinhaLida& i, const DocumentoDoCalculo& documento)
    {
        vProd += i.centavos("VL_PROD");
        vTotTrib += i.centavos("IBPT_Vl_Tributos");
        vIPI += i.centavos("VL_IPI");
        vBC += i.centavos("ICMS_VBC");
        vICMS += i.centavos("ICMS_VL");
        // The discount is worked out from quantity, price and discount instead of being read from
        // a column of its own.
        vDesc += ValorDescontoTotalItemNFe(i.numero("qtde"), i.numero("valor"), i.numero("desconto"));
        vPIS += i.centavos("VL_PIS");
        vCOFINS += i.centavos("VL_COFINS");
        if (DestinoDoFCP(CodigoIcmsDoItem(i.texto("csosn")), documento.simples, documento.consumidorOutraUF)
            == DestinoFCP::UFDestino)
            vFCPUFDest += i.centavos("FCP_Vl");
        vBCST += i.centavos("VL_BC_ICMS_ST");
        vST += i.centavos("VL_ICMS_ST");
        vICMSUFDest += i.centavos("vICMSUFDest");
        vICMSUFRemet += i.centavos("vICMSUFRemet");
        totalProd += i.centavos("TOTAL_Vl_Prod");
    }
};

// Items of a document that was sent, cancelled or voided keep the values the
// authority holds; the others are computed again on their new shares.
bool ItensCalculaveis(int numero)
{
    // A document that is not found counts as not computable. The three flags are tested apart, and
    // one of them set is enough to freeze the items.
    const Leitura lida = Ler(QStringLiteral("select enviada,cancelada,inutilizada from nfe where numero=?"), {numero});
    const LinhaLida n = lida.primeira();
    return n.existe() && !Verdadeiro(n.valor("enviada")) && !Verdadeiro(n.valor("cancelada"))
           && !Verdadeiro(n.valor("inutilizada"));
}

// A header value shared over the items by their weights (an item's value):
// each item takes its exact share in whole cents rounded down, then the cents
// left over go one by one to the items with the largest remainders (the
// first of equal ones first). No share is below 0 and the shares add up to
// the total to the cent. Items that all weigh nothing share it alike.
std::vector<Currency> Rateio(Currency total, const std::vector<Currency>& pesos)
{
    std::vector<Currency> partes(pesos.size());
    if (pesos.empty())
        return partes;
    // Raw Currency units in one cent. Dividing by it turns raw values into whole cents, and
    // multiplying at the end turns them back.
    constexpr qint64 porCentavo = Currency::Scale / 100;
    const qint64 centavos = EmCentavos(total).raw() / porCentavo;
    // The split works on the magnitude and the sign is put back at the end, because integer
    // division of a negative number would round toward zero and spoil the count of cents left
    // over.
    const qint64 aRatear = centavos < 0 ? -centavos : centavos;
    std::vector<qint64> centavosDoPeso;
    qint64 somaPesos = 0;
    for (const Currency peso : pesos) {
        // A negative weight counts as 0, so it cannot draw a negative share or shrink the sum that
        // the others are divided by.
        centavosDoPeso.push_back(std::max<qint64>(0, EmCentavos(peso).raw() / porCentavo));
        somaPesos += centavosDoPeso.back();
    }
    // Equal weights of 1 also avoid a division by zero below. With them, 100 cents over three
    // items become 34, 33 and 33.
    if (somaPesos == 0) {
        std::fill(centavosDoPeso.begin(), centavosDoPeso.end(), 1);
        somaPesos = static_cast<qint64>(centavosDoPeso.size());
    }
    // Cents times cents may pass 64 bits on a large note.
    using Largo = __int128;
    std::vector<qint64> cotas(pesos.size());
    std::vector<Largo> restos(pesos.size());
    qint64 distribuido = 0;
    for (size_t i = 0; i < pesos.size(); ++i) {
        // For example, 10.00 over weights 5.00, 3.00 and 3.00 is 1000 cents over a sum of 1100.
        // The floors are 454, 272 and 272 with remainders 600, 800 and 800; 998 cents are placed,
        // and the 2 left go to the second and third items, giving 454, 273 and 273.
        const Largo exato = static_cast<Largo>(aRatear) * centavosDoPeso[i];
        cotas[i] = static_cast<qint64>(exato / somaPesos);
        restos[i] = exato % somaPesos;
        distribuido += cotas[i];
    }
    std::vector<size_t> ordem(pesos.size());
    std::iota(ordem.begin(), ordem.end(), size_t{0});
    // The sort must be stable: items with equal remainders keep their order, so the same document
    // shares out the same way at each run. Indexes are sorted instead of the shares, which must
    // stay in item order for the caller.
    std::stable_sort(ordem.begin(), ordem.end(), [&restos](size_t a, size_t b) { return restos[a] > restos[b]; });
    // Fewer cents are left over than there are items.
    for (size_t k = 0; k < static_cast<size_t>(aRatear - distribuido); ++k)
        ++cotas[ordem[k]];
    for (size_t i = 0; i < pesos.size(); ++i)
        partes[i] = Currency::fromRaw((centavos < 0 ? -cotas[i] : cotas[i]) * porCentavo);
    return partes;
}

} // namespace

std::optional<int> NovaNFeDaOperacao(int codigo)
{
    // Taken before the model is looked up, so a model code that does not exist still uses up a
    // number.
    const double movimento = ProximoMovimento();
    // The left join keeps the model's row when it has no carrier or the carrier is not registered;
    // the `transp_` columns are then null.
    const Leitura lida = Ler(QStringLiteral("select o.*,c.nome as transp_nome,c.cnpj as transp_cnpj,c.ie as transp_ie,"
                                            "c.endereco as transp_endereco,c.numero as transp_nro,"
                                            "c.complemento as transp_complemento,c.cidade as transp_cidade,"
                                            "c.uf as transp_uf,c.email as transp_email from operacao o left join "
                                            "cliente c on c.codigo=o.transporte_codigo_transortador where o.codigo=?"),
                             {codigo});
    if (lida.rs.rows.empty())
        return std::nullopt;
    const LinhaLida o = lida.primeira();
    const ConfignfSettings confignf(dm().dbdados);
    // The trim removes the spaces left at the ends by missing parts, so a carrier without address
    // data gives an empty text instead of blanks.
    const QString endereco =
        (o.texto("transp_endereco") + u' ' + o.texto("transp_nro") + u' ' + o.texto("transp_complemento")).trimmed();
    // The carrier's data is copied into the document, so later changes to the client's record do
    // not alter it. `nNF` starts at 0, while `cNF` already has its movement number.
    ColunasNFe valores{
        {QStringLiteral("codigo_operacao"), Inteiro(o.texto("codigo"))},
        {QStringLiteral("natOp"), o.texto("natureza_da_operacao")},
        {QStringLiteral("cNF"), static_cast<qint64>(movimento)},
        {QStringLiteral("nNF"), 0},
        {QStringLiteral("dEmi"), Clock::today()},
        {QStringLiteral("finNFe"), Inteiro(o.texto("finalidade_da_emissao"))},
        {QStringLiteral("tpImp"), 0},
        {QStringLiteral("tpAmb"), confignf.get(ConfignfField::operacao)},
        {QStringLiteral("tpNF"), Inteiro(o.texto("efeito_entrada_saida"))},
        {QStringLiteral("obs1"), o.texto("obs_linha1")},
        {QStringLiteral("obs2"), o.texto("obs_linha2")},
        {QStringLiteral("obs3"), o.texto("obs_linha3")},
        {QStringLiteral("obs4"), o.texto("obs_linha4")},
        {QStringLiteral("obs5"), o.texto("obs_linha5")},
        {QStringLiteral("obs6"), o.texto("obs_linha6")},
        {QStringLiteral("enviada"), false},
        {QStringLiteral("cancelada"), false},
        {QStringLiteral("freteporcontade"), Inteiro(o.texto("transporte_frete_por_conta_de"))},
        {QStringLiteral("codigotransp"), Inteiro(o.texto("transporte_codigo_transortador"))},
        {QStringLiteral("cnpjtransp"), o.texto("transp_cnpj")},
        {QStringLiteral("nometransp"), o.texto("transp_nome")},
        {QStringLiteral("ietransp"), o.texto("transp_ie")},
        {QStringLiteral("enderecotransp"), endereco},
        {QStringLiteral("cidadetransp"), o.texto("transp_cidade")},
        {QStringLiteral("uftransp"), o.texto("transp_uf")},
        {QStringLiteral("transp_email"), o.texto("transp_email")},
        {QStringLiteral("tributos_transparencia_fiscal"), Verdadeiro(o.valor("tributos_transparencia_fiscal"))},
        {QStringLiteral("aproveitamento_de_credito_ICMS"), Verdadeiro(o.valor("aproveitamento_de_credito_ICMS"))},
        {QStringLiteral("aliquota_aproveitammento_icms"), 0.0},
        {QStringLiteral("serie"), confignf.get(ConfignfField::NFE_Serie)},
        {QStringLiteral("NFe_Consumidor_Final"), true},
        // Freight and other expenses are part of the ICMS and ST bases.
        {QStringLiteral("incluir_frete_na_bcicms"), true},
        {QStringLiteral("incluir_frete_na_bcicmsst"), true},
    };
    // The totals start as 0 instead of null. The names here are the endings of the
    // `Total_ICMSTot_` columns, so an entry must match a column of `nfe` exactly.
    for (const char* total : {"vTotTrib", "vBC", "vICMS", "vPIS", "vCOFINS", "vBCST", "vST", "vIPI", "vProd", "vNF",
                              "vFrete", "vOutro", "vDesc", "vFCPUFDest", "vICMSUFDest", "vICMSUFRemet"})
        valores.append({QStringLiteral("Total_ICMSTot_") + QLatin1String(total), 0.0});
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    // The insert gives back the new `numero`, which the log line and the caller need.
    const int numero = InserirLinhaNFe("nfe", valores, "numero").toInt();
    GravaLogDiario(QStringLiteral("NOVA NFe. PADRÃO ") + o.texto("codigo") + u' ' + o.texto("natureza_da_operacao")
                   + QStringLiteral(" NRO INTERNO ") + QString::number(numero));
    tx.commit();
    AtualizarTabelasNFe(numero);
    return numero;
}

void RecalcularTotaisNFe(int numero)
{
    const QString chave = QLatin1String(SchemaManifest::kSurrogateKey);
    // These two header values are inputs: they are shared out below and enter vNF, and the final
    // update leaves them as they were.
    const Leitura cabecalho =
        Ler(QStringLiteral("select Total_ICMSTot_vFrete,Total_ICMSTot_vOutro from nfe where numero=?"), {numero});
    const LinhaLida nfe = cabecalho.primeira();
    const Currency vFrete = nfe.centavos("Total_ICMSTot_vFrete");
    const Currency vOutro = nfe.centavos("Total_ICMSTot_vOutro");
    const DocumentoDoCalculo documento = LerDocumentoDoCalculo(numero);
    // This governs the tax computation alone. A frozen document still gets its items numbered, its
    // shares written and its header summed again.
    const bool calcular = ItensCalculaveis(numero);

    Database& banco = dm().dbdados;
    Transaction tx(banco);
    // Used before and after the item updates with the same ordering. The position of a row in the
    // first reading gives its item number and its place in the share vectors.
    const auto ler = [&] {
        return Ler(QStringLiteral("select * from nfe1 where numero=?") + OrdemDasLinhasNFe(), {numero});
    };
    const Leitura antes = ler();
    std::vector<Currency> pesos;
    // The weight is a column the item computation does not write, so running this again on
    // unchanged items gives the same shares.
    for (const Row& r : antes.rs.rows)
        pesos.push_back(antes.linha(r).centavos("VL_PROD"));
    // Freight and expenses are split apart, so the cents of each add up to its own header value;
    // splitting their sum would not ensure that.
    const std::vector<Currency> fretes = Rateio(vFrete, pesos);
    const std::vector<Currency> despesas = Rateio(vOutro, pesos);
    for (size_t i = 0; i < antes.rs.rows.size(); ++i) {
        const LinhaLida item = antes.linha(antes.rs.rows[i]);
        ColunasNFe colunas{{QStringLiteral("item"), static_cast<int>(i) + 1},
                           {QStringLiteral("VL_Frete_Distribuido"), ColunaDaMoeda(fretes[i])},
                           {QStringLiteral("VL_Despesas_Distribuido"), ColunaDaMoeda(despesas[i])}};
        if (calcular) {
            // The item on its new shares: the bases that take them change.
            ItemTaxInput entrada = EntradaDoItemNFe(item, documento);
            // The row was read before the new shares were written, so the input built from it
            // still holds the old ones. Without this assignment the bases would lag one
            // recomputation behind.
            entrada.rateio = (fretes[i] + despesas[i]).toDouble();
            colunas += ColunasCalculadasItemNFe(calc(entrada));
        }
        // The row is addressed by its surrogate key, since the `item` number is itself being
        // rewritten.
        AtualizarItemNFe(item.valor(SchemaManifest::kSurrogateKey), colunas);
    }
    SomasItens s;
    // The rows are read again inside the transaction, so the sums come from the values as stored,
    // including those of frozen items that were not computed.
    const Leitura depois = ler();
    for (const Row& r : depois.rs.rows)
        s.Somar(depois.linha(r), documento);
    // The header's vProd takes the sum of `TOTAL_Vl_Prod`, the same figure used in vNF. With
    // freight 10.00, items 200.00, other expenses 5.00 and discount 15.00, vNF is 200.00. The
    // values must follow the order of the columns in the statement.
    banco.Exec(QStringLiteral("update nfe set Total_ICMSTot_vTotTrib=?,Total_ICMSTot_vBC=?,Total_ICMSTot_vICMS=?,"
                              "Total_ICMSTot_vPIS=?,Total_ICMSTot_vCOFINS=?,Total_ICMSTot_vBCST=?,Total_ICMSTot_vST=?,"
                              "Total_ICMSTot_vIPI=?,Total_ICMSTot_vDesc=?,Total_ICMSTot_vFCPUFDest=?,"
                              "Total_ICMSTot_vICMSUFDest=?,Total_ICMSTot_vICMSUFRemet=?,Total_ICMSTot_vProd=?,"
                              "Total_ICMSTot_vNF=? where numero=?"),
               {ColunaDaMoeda(s.vTotTrib), ColunaDaMoeda(s.vBC), ColunaDaMoeda(s.vICMS), ColunaDaMoeda(s.vPIS),
                ColunaDaMoeda(s.vCOFINS), ColunaDaMoeda(s.vBCST), ColunaDaMoeda(s.vST), ColunaDaMoeda(s.vIPI),
                ColunaDaMoeda(s.vDesc), ColunaDaMoeda(s.vFCPUFDest), ColunaDaMoeda(s.vICMSUFDest),
                ColunaDaMoeda(s.vICMSUFRemet), ColunaDaMoeda(s.totalProd),
                ColunaDaMoeda(vFrete + s.totalProd + vOutro - s.vDesc), numero});
    tx.commit();
    AtualizarTabelasNFe(numero);
}

void CalcularItensNFe(int numero)
{
    // Nothing here tests whether the document was sent, cancelled or voided, so the caller must
    // use this on documents whose items may still change. Rows are computed independently, so
    // their order does not matter.
    const DocumentoDoCalculo documento = LerDocumentoDoCalculo(numero);
    const Leitura itens = Ler(QStringLiteral("select * from nfe1 where numero=?"), {numero});
    for (const Row& r : itens.rs.rows) {
        const LinhaLida item = itens.linha(r);
        AtualizarItemNFe(item.valor(SchemaManifest::kSurrogateKey),
                         ColunasCalculadasItemNFe(calc(EntradaDoItemNFe(item, documento))));
    }
}
