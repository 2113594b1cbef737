/*
 * Builds a purchase suggestion per product from three queries: sales, transfers and purchases of a
 * period. Each result is walked in turn, and `Linhas` hands out the product's row, creating it
 * from `produtos` the first time a code appears, so one product gathers figures from all three.
 * Sales must be walked before purchases, because the purchase loop reads the daily sale average
 * that the sales loop left. The finished rows then replace the contents of the local table
 * `comprar` in one transaction.
 */
#include "cash/SugestaoCompra.h"

#include "core/AbntRounding.h"
#include "core/Database.h"
#include "core/Money.h"
#include "core/FieldType.h"
#include "core/Transaction.h"

#include <QHash>

#include <optional>
#include <vector>

namespace {

// What the grid shows of a value, read back.
double lido(double v) { return ArredondaABNT(v, 2); }
// A running money sum as the grid shows it: each line added and the sum put
// in cents again.
Currency somado(const std::optional<Currency>& soma, double valor)
{
    // An empty sum starts from zero. Adding 0.004 to 1.00 gives 1.00 again, so fractions below a
    // cent don't build up from line to line.
    return Centavos(soma.value_or(Currency()).toDouble() + valor);
}

// One row of `comprar` while it is being gathered. The optional fields keep "nothing happened"
// apart from a sum of zero: an unset one is written as null.
struct LinhaComprar {
    int codigo = 0;
    QVariant ref, descricao, un, barra, grupo, qtde, custo, venda, apagado;
    // Sales columns: empty until a sale line counts.
    std::optional<double> qtde_movimentos_de_venda, qtde_vendas, media_venda_diaria, sugestao_de_qtde_comprar;
    std::optional<Currency> vl_total_vendas;
    std::optional<int> compras_para_qtde_dias;
    double qtde_transferencias = 0;
    // Set by the first transfer line, so that transfers adding up to zero are still stored as 0
    // and a product without transfers gets null.
    bool transferiu = false;
    int qtde_movimentos_de_compras = 0;
    std::optional<double> qtde_compras, media_compra_diaria;
    std::optional<Currency> vl_total_compras;
    // Stays 0 unless the quantity bought is above zero, and is written as 0 and not as null.
    double custo_medio = 0;
    QVariant dt_ultima_compra, fornecedor, qtde_comprada, custo_unit_compra;
};

// Owns the report's rows and finds them by product code. It keeps the rows in the order their
// codes were first met, which is also the order they are inserted in.
class Linhas {
public:
    Linhas(Database& banco, int diasDoPeriodo) : banco_(banco), diasDoPeriodo_(diasDoPeriodo) {}
    // The product's row; none when the product is not registered.
    LinhaComprar* linha(int codigo)
    {
        // The returned pointer goes into the vector, so it holds only until the next call of
        // `linha`, which may add a row and move the others. The loops below ask for a new one for
        // each line.
        if (const auto i = posicao_.constFind(codigo); i != posicao_.cend())
            return &linhas_[*i];
        const RowSet p = banco_.Select(
            QStringLiteral("select ref,descricao,un,barra,linha,qtde,custo,venda,apagado from produtos where codigo=?"),
            {codigo});
        // Reached by transfer lines, whose query doesn't join `produtos`; the callers skip the
        // line when they get null.
        if (p.rows.empty())
            return nullptr;
        const Row& d = p.rows.front();
        LinhaComprar l;
        l.codigo = codigo;
        l.ref = d.at(0).toString().left(20);
        l.descricao = d.at(1).toString().left(60);
        l.un = d.at(2).toString().left(2);
        l.barra = d.at(3).toString().left(20);
        l.grupo = d.at(4).toString().left(30);
        l.qtde = d.at(5);
        l.custo = d.at(6);
        l.venda = d.at(7);
        l.apagado = d.at(8);
        // The index is stored before the append, when the size is still the position the new row
        // will take.
        posicao_.insert(codigo, linhas_.size());
        linhas_.push_back(l);
        return &linhas_.back();
    }
    int diasDoPeriodo() const { return diasDoPeriodo_; }
    const std::vector<LinhaComprar>& todas() const { return linhas_; }

private:
    Database& banco_;
    int diasDoPeriodo_;
    std::vector<LinhaComprar> linhas_;
    QHash<int, qsizetype> posicao_;
};

// " and (col=? or col=? ...)" over the group list; empty without groups.
QString filtroGrupos(const QString& coluna, const QStringList& grupos)
{
    if (grupos.isEmpty())
        return QString();
    // One placeholder per group: two groups give " and (produtos.linha=? or produtos.linha=?)".
    // The values are bound separately by `parametros`, so the group text never enters the
    // statement.
    QStringList partes;
    for (qsizetype i = 0; i < grupos.size(); ++i)
        partes << coluna + QStringLiteral("=?");
    return QStringLiteral(" and (") + partes.join(QStringLiteral(" or ")) + QLatin1Char(')');
}

// Start date, end date, then the groups in list order. The three queries share these values, so
// each must keep its two date placeholders ahead of the group filter.
SqlParams parametros(const FiltroSugestao& f)
{
    QVariantList v{f.inicio, f.fim};
    for (const QString& g : f.grupos)
        v << g;
    return SqlParams(v);
}

} // namespace

bool GrupoJaAdicionado(const QStringList& lista, const QString& grupo)
{
    // Only the comparison trims; the list itself is left as it was typed.
    const QString g = grupo.trimmed();
    for (const QString& l : lista)
        if (l.trimmed() == g)
            return true;
    return false;
}

int ProcessarSugestaoCompra(Database& banco, Database& local, const FiltroSugestao& f,
                            const ProgressoSugestao& progresso)
{
    const QString chave = QString::fromLatin1(HiddenKeyColumn);
    const RowSet vendas = banco.Select(
        QStringLiteral(
            "select cupom1.codigo,cupom1.qtde,cupom1.valor_bruto_unitario,cupom1.desconto_percentual,"
            "cupom1.valor_arredondamento_unitario from cupom1 inner join cupom on cupom.numero=cupom1.numero "
            "inner join produtos on produtos.codigo=cupom1.codigo where cupom.venda_estornada<>true and "
            "cupom.data>=? and cupom.data<=?")
            + filtroGrupos(QStringLiteral("produtos.linha"), f.grupos)
            + QStringLiteral(" order by cupom1.numero,cupom1.") + chave,
        parametros(f));
    // The group is matched against the one stored on the transfer line, whereas sales and
    // purchases use the product's present group.
    const RowSet transferencias = banco.Select(
        QStringLiteral(
            "select transf1.codigo,transf1.qtde from transf1 inner join transf on transf.numero=transf1.numero "
            "where transf.data>=? and transf.data<=?")
            + filtroGrupos(QStringLiteral("transf1.linha"), f.grupos)
            + QStringLiteral(" order by transf1.numero,transf1.") + chave,
        parametros(f));
    // A purchase whose supplier is no longer registered still counts, with
    // an empty supplier.
    const RowSet compras = banco.Select(
        QStringLiteral("select compra1.codigo,compra1.qtde,compra1.custo,compra1.data_compra,cliente.nome from compra1 "
                       "inner join compra on compra.numero=compra1.numero left join cliente on "
                       "cliente.codigo=compra.CODIGO_FORNECEDOR inner join produtos on produtos.codigo=compra1.codigo "
                       "where compra1.data_compra>=? and compra1.data_compra<=?")
            + filtroGrupos(QStringLiteral("produtos.linha"), f.grupos)
            + QStringLiteral(" order by compra1.numero,compra1.item"),
        parametros(f));

    // Both end dates count: the 1st to the 30th is 29 days apart and gives 30, and a single day
    // gives 1. An end before the start gives zero or less, which the average below has to handle.
    const int dias = static_cast<int>(f.inicio.daysTo(f.fim)) + 1;
    Linhas linhas(banco, dias);
    const int total = static_cast<int>(vendas.rows.size() + transferencias.rows.size() + compras.rows.size());
    int feitas = 0;
    const auto passo = [&] {
        if (progresso)
            progresso(++feitas, total);
    };
    // Rounds both the sum and the quotient to two decimals: 10 units over 30 days give 0.33. With
    // no days in the period the average is 0 instead of a division by zero.
    const auto media = [dias](double soma) { return dias > 0 ? lido(lido(soma) / dias) : 0.0; };

    for (const Row& r : vendas.rows) {
        // Called before the skips, so that the count reaches the total even when lines are left
        // out.
        passo();
        if (r.at(0).isNull())
            continue;
        LinhaComprar* l = linhas.linha(r.at(0).toInt());
        if (!l)
            continue;
        const double qtde = r.at(1).toDouble();
        const double bruto = r.at(2).toDouble();
        const double liquido = r.at(2).isNull() ? 0 : bruto - bruto * r.at(3).toDouble() / 100 - r.at(4).toDouble();
        l->qtde_movimentos_de_venda = lido(l->qtde_movimentos_de_venda.value_or(0) + 1);
        l->qtde_vendas = lido(l->qtde_vendas.value_or(0) + qtde);
        l->vl_total_vendas = somado(l->vl_total_vendas, liquido);
        l->media_venda_diaria = media(*l->qtde_vendas);
        l->compras_para_qtde_dias = f.dias;
        // Works from the rounded average: 0.33 a day for 30 days suggests 9.90, not 10. It is
        // computed again at each line, and the value after the last line is the one that stays.
        l->sugestao_de_qtde_comprar = lido(f.dias * *l->media_venda_diaria);
    }
    for (const Row& r : transferencias.rows) {
        passo();
        if (r.at(0).isNull())
            continue;
        // A transfer can create the product's row by itself; its sales columns then stay empty
        // unless a purchase fills in the days and the suggestion.
        if (LinhaComprar* l = linhas.linha(r.at(0).toInt())) {
            l->qtde_transferencias = lido(l->qtde_transferencias + r.at(1).toDouble());
            l->transferiu = true;
        }
    }
    for (const Row& r : compras.rows) {
        passo();
        if (r.at(0).isNull())
            continue;
        LinhaComprar* l = linhas.linha(r.at(0).toInt());
        if (!l)
            continue;
        const double qtde = r.at(1).toDouble(), custo = r.at(2).toDouble();
        ++l->qtde_movimentos_de_compras;
        l->qtde_compras = lido(l->qtde_compras.value_or(0) + qtde);
        l->vl_total_compras = somado(l->vl_total_compras, custo * qtde);
        if (dias > 0)
            l->media_compra_diaria = media(*l->qtde_compras);
        // Ten units at 2.00 and then five at 3.50 make 37.50 over 15 units, an average of 2.50.
        // The check keeps a quantity of zero or less from being used as divisor.
        if (*l->qtde_compras > 0)
            l->custo_medio = lido(l->vl_total_compras->toDouble() / *l->qtde_compras);
        l->compras_para_qtde_dias = f.dias;
        // Repeats the sales loop's result for a product that was sold, and gives 0 instead of
        // empty for one that was only bought.
        l->sugestao_de_qtde_comprar = lido(f.dias * l->media_venda_diaria.value_or(0));
        l->dt_ultima_compra = r.at(3).isNull() ? QVariant(f.hoje) : r.at(3);
        l->fornecedor = r.at(4).isNull() ? QVariant() : QVariant(r.at(4).toString().left(80));
        // Overwritten at each purchase line, like the date, supplier and unit cost around it, so
        // the row keeps the line read last. The query orders by purchase number and item, not by
        // date.
        l->qtde_comprada = qtde;
        l->custo_unit_compra = custo;
    }

    // Unset optionals become an invalid QVariant, which is bound as null.
    const auto opcional = [](const auto& v) { return v ? QVariant(*v) : QVariant(); };
    const auto moeda = [](const std::optional<Currency>& v) { return v ? ColunaDaMoeda(*v) : QVariant(); };
    Transaction tx(local);
    // The delete and the inserts are committed together. The values below are bound by position
    // and must follow the column list one for one.
    local.Exec(QStringLiteral("delete from comprar"));
    for (const LinhaComprar& l : linhas.todas())
        local.Exec(QStringLiteral("insert into comprar (codigo,ref,descricao,un,barra,grupo,qtde,custo,venda,"
                                  "qtde_dias_do_periodo,qtde_movimentos_de_venda,qtde_vendas,vl_total_vendas,"
                                  "media_venda_diaria,compras_para_qtde_dias,sugestao_de_qtde_comprar,"
                                  "qtde_transferencias,qtde_movimentos_de_compras,qtde_compras,vl_total_compras,"
                                  "media_compra_diaria,custo_medio,dt_ultima_compra,fornecedor,qtde_comprada,"
                                  "custo_unit_compra,apagado) values "
                                  "(?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {l.codigo,
                    l.ref,
                    l.descricao,
                    l.un,
                    l.barra,
                    l.grupo,
                    l.qtde,
                    l.custo,
                    l.venda,
                    linhas.diasDoPeriodo(),
                    opcional(l.qtde_movimentos_de_venda),
                    opcional(l.qtde_vendas),
                    moeda(l.vl_total_vendas),
                    opcional(l.media_venda_diaria),
                    opcional(l.compras_para_qtde_dias),
                    opcional(l.sugestao_de_qtde_comprar),
                    l.transferiu ? QVariant(l.qtde_transferencias) : QVariant(),
                    l.qtde_movimentos_de_compras,
                    opcional(l.qtde_compras),
                    moeda(l.vl_total_compras),
                    opcional(l.media_compra_diaria),
                    l.custo_medio,
                    l.dt_ultima_compra,
                    l.fornecedor,
                    l.qtde_comprada,
                    l.custo_unit_compra,
                    l.apagado});
    tx.commit();
    return static_cast<int>(linhas.todas().size());
}
