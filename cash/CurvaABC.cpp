/*
 * Sums the sales of each product in the main database, ranks the products by net value and writes
 * them to the local `prodabc`. It goes through the products in three passes, because the shares
 * need the total of all sales and the classes need the ranking: the first reads and totals, the
 * second works out shares, classes and taxes, the third inserts. The tax rates are settled before
 * the first pass, since they also decide which sales are read.
 */
#include "cash/CurvaABC.h"

#include "cash/LinhaVendida.h"

#include "core/AbntRounding.h"
#include "core/Database.h"
#include "core/Transaction.h"

#include <vector>

namespace {

// One product on its way from the query to `prodabc`. The first pass fills the sums and the
// registration data; the shares, the class and the taxes wait for the ranking.
struct LinhaABC {
    int codigo = 0;
    QString ref, barra, descricao, un, marca, ncm, cest;
    double qtde = 0, estoque = 0;
    Currency venda, custo, lucro;
    // Kept as the database gave it, so a null reaches `prodabc` as a null.
    QVariant apagado;
    double lucratividade = 0, percentual_venda = 0, percentual_acumulado = 0;
    QString curva;
    Currency simples, icms_pis_cofins, tributos;
};

// The CEST as the work table keeps it: its seven figures.
QString cestDe(const QString& cest)
{
    // "28.038.00" becomes "2803800". A text without digits becomes empty, which the tax estimate
    // treats as a product without CEST.
    QString s;
    for (const QChar c : cest)
        if (c.isDigit())
            s += c;
    return s.left(7);
}

} // namespace

AliquotasSimples AliquotasDoFaturamento(Currency faturamento)
{
    struct Faixa {
        std::int64_t ate; // reais
        AliquotasSimples aliquotas;
    };
    static const Faixa faixas[] = {
        {180000, {4.0, 49.5}},   {360000, {7.3, 49.5}},   {720000, {9.5, 49.0}},
        {1800000, {10.7, 49.0}}, {3600000, {14.3, 49.0}},
    };
    // The revenue is put in cents before it meets the bounds: 180000.00 still takes 4.0, 180000.01
    // takes 7.3. The brackets must stay in ascending order, as the first one that fits is
    // returned.
    const Currency f = EmCentavos(faturamento);
    for (const Faixa& faixa : faixas)
        if (f <= Currency::fromInt(faixa.ate))
            return faixa.aliquotas;
    return {19.0, 34.4};
}

std::optional<Currency> FaturamentoNFCe(Database& banco, const QDate& hoje)
{
    // Going back 366 days from the first of the month lands on the same day a year earlier when a
    // 29 February lies between, and one day before it otherwise.
    const QDate primeiro(hoje.year(), hoje.month(), 1);
    const QVariant total = banco.SelectValue(
        QStringLiteral("select sum(total_vl_prod) total from nfce where NFCe_Transmitida=true and "
                       "nfce_cancelada<>true and NFCE_Numero_Inutilizado<>true and nfce_data_emissao>=? and "
                       "nfce_data_emissao<=?"),
        {primeiro.addDays(-366), primeiro.addDays(-1)});
    // A sum over no rows is null. It must not pass for a revenue of zero, which would take the
    // first bracket's rates instead of leaving them at 0.
    if (total.isNull())
        return std::nullopt;
    return CentavosDaColuna(total);
}

QString ClasseABC(double acumuladoAntes)
{
    // The share before the row decides, so the row that crosses a bound keeps the better class.
    // With shares of 50, 30, 15 and 5 the rows start at 0, 50, 80 and 95 and get A, A, A and B.
    if (acumuladoAntes <= 80)
        return QStringLiteral("A");
    if (acumuladoAntes <= 95)
        return QStringLiteral("B");
    return QStringLiteral("C");
}

CurvaABC ProcessarCurvaABC(Database& banco, Database& local, const FiltroCurvaABC& f,
                           const ProgressoCurvaABC& progresso)
{
    CurvaABC r;
    // The rates stay at 0 unless the fiscal option is on, `modalidade` reads as 0 and there is
    // revenue. With rates at 0 the taxes below come out as 0 and sales without NFC-e count too.
    if (f.fiscal && banco.SelectValue(QStringLiteral("select modalidade from confignf")).toInt() == 0)
        if (const std::optional<Currency> faturamento = FaturamentoNFCe(banco, f.hoje))
            r.aliquotas = AliquotasDoFaturamento(*faturamento);

    // A sale under the fiscal estimate counts only with its NFC-e.
    const QString soNFCe = r.aliquotas.simples > 0 ? QStringLiteral(" and cupom.tem_nfce=true") : QString();
    // The rows are read by position below, so a column added in the middle shifts the later ones.
    // The order by code is what settles ties in the ranking.
    const RowSet vendidos = banco.Select(
        QStringLiteral("select cupom1.codigo,sum(cupom1.qtde) qtde,sum(") + LiquidoDaLinha()
            + QStringLiteral(
                ") venda,sum(cupom1.qtde*cupom1.custo) custo,0 lucro,produtos.ref,produtos.descricao,"
                "produtos.un,produtos.barra,produtos.ncm,produtos.cest,"
                "produtos.marca,produtos.qtde estoque,produtos.apagado from cupom1 inner join produtos on "
                "produtos.codigo=cupom1.codigo inner join cupom on cupom.numero=cupom1.numero where cupom.data>=? and "
                "cupom.data<=? and cupom.venda_estornada<>true")
            + soNFCe
            + QStringLiteral(" group by cupom1.codigo,produtos.ref,produtos.descricao,produtos.un,produtos.barra,"
                             "produtos.ncm,produtos.cest,produtos.marca,produtos.qtde,produtos.apagado order by "
                             "cupom1.codigo"),
        {f.inicio, f.fim});

    std::vector<LinhaABC> linhas;
    linhas.reserve(vendidos.rows.size());
    for (const Row& v : vendidos.rows) {
        LinhaABC l;
        l.codigo = v.at(0).toInt();
        l.qtde = v.at(1).toDouble();
        // Each row in cents, its profit what is left of its sales over its
        // cost: the rows add up to the totals and to the gross profit.
        l.venda = CentavosDaColuna(v.at(2));
        l.custo = CentavosDaColuna(v.at(3));
        l.lucro = l.venda - l.custo;
        l.ref = v.at(5).toString().left(20);
        l.descricao = v.at(6).toString().left(80);
        l.un = v.at(7).toString().left(2);
        l.barra = v.at(8).toString().left(20);
        l.ncm = v.at(9).toString().left(8);
        l.cest = cestDe(v.at(10).toString());
        l.marca = v.at(11).toString().left(30);
        l.estoque = v.at(12).toDouble();
        l.apagado = v.at(13);
        // Sales of 80.00 at a cost of 60.00 give 25. Without positive sales there is nothing to
        // divide by, and the row gets 0.
        l.lucratividade = l.venda > Currency() ? ArredondaABNT(l.lucro.toDouble() / l.venda.toDouble() * 100, 2) : 0;
        r.venda += l.venda;
        linhas.push_back(l);
    }

    // The curve: largest sales value first, ties by code; each class from
    // the share accumulated before the row, kept at the share's 5 decimals
    // so that 50 + 30 is 80 and not a hair above it.
    std::vector<LinhaABC*> curva;
    // The ranking holds pointers into `linhas`, which must not grow or be reordered from here on.
    curva.reserve(linhas.size());
    for (LinhaABC& l : linhas)
        curva.push_back(&l);
    // A stable sort leaves equal values in the order of the query, by code.
    std::stable_sort(curva.begin(), curva.end(),
                     [](const LinhaABC* a, const LinhaABC* b) { return a->venda > b->venda; });
    double acumulado = 0;
    for (LinhaABC* l : curva) {
        l->curva = ClasseABC(acumulado);
        // The share is taken of the finished total of all rows. When that total is not positive,
        // each share is 0, the accumulated share never moves and each row is classed A.
        l->percentual_venda =
            r.venda > Currency() ? ArredondaABNT(l->venda.toDouble() / r.venda.toDouble() * 100, 5) : 0;
        acumulado = ArredondaABNT(acumulado + l->percentual_venda, 5);
        l->percentual_acumulado = acumulado;
        // The Simples estimate and its shares, each from the unrounded tax
        // and put in cents once.
        const double p = l->venda.toDouble() * r.aliquotas.simples / 100;
        // Sales of 200.00 at rates of 4.0 and 49.5 give p = 8.00 and an ICMS, PIS and COFINS share
        // of 3.96. `tributos` is then 4.04 for a product with CEST, which leaves that share out,
        // and 8.00 for one without.
        l->simples = Centavos(p);
        l->icms_pis_cofins = Centavos(r.aliquotas.icms_pis_cofins / 100 * p);
        l->tributos = Centavos(l->cest.isEmpty() ? p : p - p * r.aliquotas.icms_pis_cofins / 100);
        r.custo += l->custo;
    }

    Transaction tx(local);
    // The emptying belongs to the same transaction as the inserts, which is committed after the
    // last row.
    local.Exec(QStringLiteral("delete from prodabc"));
    int feitas = 0;
    const int total = static_cast<int>(curva.size());
    for (const LinhaABC* l : curva) {
        local.Exec(QStringLiteral("insert into prodabc (codigo,ref,barra,descricao,un,marca,ncm,cest,qtde,custo,venda,"
                                  "lucro,lucratividade,estoque,apagado,percentual_venda,percentual_acumulado,curva,"
                                  "SIMPLES,ICMS_PIS_COFINS,tributos) values "
                                  "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {l->codigo,
                    l->ref,
                    l->barra,
                    l->descricao,
                    l->un,
                    l->marca,
                    l->ncm,
                    l->cest,
                    l->qtde,
                    ColunaDaMoeda(l->custo),
                    ColunaDaMoeda(l->venda),
                    ColunaDaMoeda(l->lucro),
                    l->lucratividade,
                    l->estoque,
                    l->apagado,
                    l->percentual_venda,
                    l->percentual_acumulado,
                    l->curva,
                    ColunaDaMoeda(l->simples),
                    ColunaDaMoeda(l->icms_pis_cofins),
                    ColunaDaMoeda(l->tributos)});
        // Called before the commit, so a report of total of total does not yet mean the rows are
        // committed.
        if (progresso)
            progresso(++feitas, total);
    }
    tx.commit();

    r.produtos = total;
    r.lucro = r.venda - r.custo;
    // Unlike the rows' own profitability, this one is not rounded.
    r.lucratividade = r.venda > Currency() ? r.lucro.toDouble() / r.venda.toDouble() * 100 : 0;
    return r;
}
