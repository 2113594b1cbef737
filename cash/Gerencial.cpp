/*
 * Builds a per-product comparison of exits and purchases in a date range. ProcessarGerencial first
 * reads four sets of item lines from the shop's database, adds them up in memory in one map keyed
 * by product code, then rewrites the local gerencial table from that map. The returned totals are
 * summed from the same rounded values that are written, so they agree with the table's columns.
 */
#include "cash/Gerencial.h"

#include "core/AbntRounding.h"
#include "core/Database.h"
#include "core/DocumentChecks.h"
#include "core/Transaction.h"
#include "core/ValoresNFe.h"

#include <QMap>

namespace {

// One product's running sums, a quantity and a value per source; the nf pair holds the quotes. All
// start at zero, so a product seen in one source alone has zeros in the others.
struct LinhaGerencial {
    double qtde_nfe = 0, qtde_nfce = 0, qtde_nf = 0, qtde_compra = 0;
    Currency vl_nfe, vl_nfce, vl_nf, vl_compra;
};

// A running sum as the grid reads it back: a quantity at 3 decimals, money
// in cents (a line's value, a quantity times a unit price, is added to the
// sum before the two are put in cents).
void somar(double& soma, double valor) { soma = ArredondaABNT(ArredondaABNT(soma, 3) + valor, 3); }
// Rounding at each step changes the result: adding 0.333 * 1.99 = 0.66267 twice gives 0.66 and
// then 1.32, while rounding the full sum 1.32534 once would give 1.33. The type of the first
// argument picks the overload.
void somar(Currency& soma, double valor) { soma = Centavos(soma.toDouble() + valor); }

} // namespace

TotaisGerencial ProcessarGerencial(Database& banco, Database& local, const QDate& inicio, const QDate& fim,
                                   const ProgressoGerencial& progresso)
{
    // Compared for equality with the purchase's recipient below, so that column must hold the CNPJ
    // in this same form.
    const QString cnpj = SomenteNumeros(banco.SelectValue(QStringLiteral("select cnpj from sistema")).toString());
    // The order by is part of the result here and in the three selects below: sums rounded at
    // every step can depend on the order of the lines, so a fixed order makes the report
    // repeatable.
    const RowSet nfe =
        banco.Select(QStringLiteral("select nfe1.codigo,nfe1.qtde,nfe1.valor,nfe1.desconto from nfe1 inner join nfe on "
                                    "nfe.numero=nfe1.numero where nfe.dEmi>=? and nfe.dEmi<=? and nfe.enviada=true and "
                                    "nfe.cancelada<>true and nfe.tpNF=0 order by nfe.numero,nfe1.item"),
                     {inicio, fim});
    const RowSet nfce = banco.Select(
        QStringLiteral("select nfce1.codigo,nfce1.qtde,nfce1.valor_liquido_unitario from nfce1 inner join nfce on "
                       "nfce.numero=nfce1.numero where nfce.nfce_data_emissao>=? and nfce.nfce_data_emissao<=? and "
                       "nfce.NFCe_Transmitida=true and nfce.nfce_cancelada<>true order by nfce.numero,nfce1.%1")
            .arg(QLatin1String(HiddenKeyColumn)),
        {inicio, fim});
    // Lines without a product code are left out because a null code would read as 0 and be
    // gathered under a product 0.
    const RowSet compras = banco.Select(
        QStringLiteral("select compra1.codigo,compra1.qtde,compra1.custo from compra1 inner join compra on "
                       "compra.numero=compra1.numero where compra.emissao>=? and compra.emissao<=? and "
                       "compra.CNPJ_DO_DESTINATARIO=? and compra1.codigo is not null order by compra.numero,"
                       "compra1.item"),
        {inicio, fim, cnpj});
    // Requiring both document numbers to be null keeps a sale that has an NFC-e or NF-e from being
    // counted here as well as in the fiscal figures.
    const RowSet orcamentos = banco.Select(
        QStringLiteral("select cupom1.codigo,cupom1.qtde,cupom1.valor_bruto_unitario,cupom1.desconto_percentual from "
                       "cupom1 inner join cupom on cupom.numero=cupom1.numero where cupom.venda_estornada<>true and "
                       "cupom.data>=? and cupom.data<=? and cupom.nfce_numero is null and cupom.nfe_numero is null "
                       "and cupom1.codigo is not null order by cupom.numero,cupom1.%1")
            .arg(QLatin1String(HiddenKeyColumn)),
        {inicio, fim});

    const int total =
        static_cast<int>(nfe.rows.size() + nfce.rows.size() + compras.rows.size() + orcamentos.rows.size());
    int feitas = 0;
    // Counts one line per call, from 1 up to total. The count is complete before the local table
    // is written, so the caller hears nothing during that last phase.
    const auto passo = [&] {
        if (progresso)
            progresso(++feitas, total);
    };
    // The map creates a zeroed entry the first time a code appears and is walked in ascending code
    // order, which is also the order of the inserts.
    QMap<int, LinhaGerencial> linhas;
    for (const Row& r : nfe.rows) {
        LinhaGerencial& l = linhas[r.at(0).toInt()];
        somar(l.qtde_nfe, r.at(1).toDouble());
        // The item's value comes from the NF-e calculation, with its discount, and is added
        // directly instead of through somar.
        l.vl_nfe += ValorLiquidoTotalItemNFe(r.at(1).toDouble(), r.at(2).toDouble(), r.at(3).toDouble());
        passo();
    }
    for (const Row& r : nfce.rows) {
        LinhaGerencial& l = linhas[r.at(0).toInt()];
        somar(l.qtde_nfce, r.at(1).toDouble());
        somar(l.vl_nfce, r.at(2).toDouble() * r.at(1).toDouble());
        passo();
    }
    for (const Row& r : compras.rows) {
        LinhaGerencial& l = linhas[r.at(0).toInt()];
        somar(l.qtde_compra, r.at(1).toDouble());
        somar(l.vl_compra, r.at(2).toDouble() * r.at(1).toDouble());
        passo();
    }
    for (const Row& r : orcamentos.rows) {
        LinhaGerencial& l = linhas[r.at(0).toInt()];
        const double bruto = r.at(2).toDouble();
        somar(l.qtde_nf, r.at(1).toDouble());
        // The discount is a percentage of the gross price: 10.00 with 5% and quantity 3 gives
        // (10.00 - 0.50) * 3 = 28.50.
        somar(l.vl_nf, (bruto - bruto * r.at(3).toDouble() / 100) * r.at(1).toDouble());
        passo();
    }

    TotaisGerencial t;
    // Opened once the sums are ready; the delete and the inserts are committed together, so the
    // old report is replaced as a whole.
    Transaction tx(local);
    local.Exec(QStringLiteral("delete from gerencial"));
    for (auto i = linhas.cbegin(); i != linhas.cend(); ++i) {
        const LinhaGerencial& l = i.value();
        const RowSet p = banco.Select(
            QStringLiteral("select ref,barra,descricao,un,marca,apagado from produtos where codigo=?"), {i.key()});
        // Six empty columns, as many as the select asks for, let a product missing from produtos
        // still be written with its figures.
        const Row vazio(6);
        const Row& d = p.rows.empty() ? vazio : p.rows.front();
        // Fiscal exits are NFC-e plus NF-e. With 5 and 3 of these, 2 in quotes and 10 bought, the
        // row gets 8 as fiscal exit, 10 as total exit and 8 - 10 = -2 as difference; negative
        // means more bought than left with a document.
        const double qtdeFiscal = ArredondaABNT(l.qtde_nfce + l.qtde_nfe, 3);
        const Currency vlFiscal = l.vl_nfce + l.vl_nfe;
        // The values follow the column list by position, so a new column needs its name, its
        // placeholder and its value in the same place. Texts are cut to fixed lengths before being
        // stored.
        local.Exec(QStringLiteral("insert into gerencial (codigo,ref,barra,descricao,un,marca,apagado,qtde_nfe,vl_nfe,"
                                  "qtde_nfce,vl_nfce,qtde_nf,vl_nf,qtde_compra,vl_compra,qtde_saida,vl_saida,"
                                  "qtde_saida_fiscal,vl_saida_fiscal,diferenca_qtde,diferenca_valor) values "
                                  "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {i.key(),
                    d.value(0).toString().left(20),
                    d.value(1).toString().left(20),
                    d.value(2).toString().left(80),
                    d.value(3).toString().left(2),
                    d.value(4).toString().left(30),
                    d.value(5),
                    l.qtde_nfe,
                    ColunaDaMoeda(l.vl_nfe),
                    l.qtde_nfce,
                    ColunaDaMoeda(l.vl_nfce),
                    l.qtde_nf,
                    ColunaDaMoeda(l.vl_nf),
                    l.qtde_compra,
                    ColunaDaMoeda(l.vl_compra),
                    ArredondaABNT(l.qtde_nf + qtdeFiscal, 3),
                    ColunaDaMoeda(l.vl_nf + vlFiscal),
                    qtdeFiscal,
                    ColunaDaMoeda(vlFiscal),
                    ArredondaABNT(qtdeFiscal - l.qtde_compra, 3),
                    ColunaDaMoeda(vlFiscal - l.vl_compra)});
        t.nfce += l.vl_nfce;
        t.nfe += l.vl_nfe;
        t.nf += l.vl_nf;
        t.compras += l.vl_compra;
    }
    tx.commit();
    t.produtos = static_cast<int>(linhas.size());
    // Quotes stay out of the difference, as they do in each row's diferenca_valor.
    t.diferenca = t.nfce + t.nfe - t.compras;
    return t;
}
