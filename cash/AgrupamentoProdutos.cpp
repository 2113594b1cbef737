/*
 * Lets the database find the sets with a single statement: `cupom1` is joined to itself once per
 * product of the set, and the grouped rows come back most frequent first. The statement's text
 * grows with the size of the set, while its dates and client travel as bound values. The second
 * function runs nothing; it returns a condition for a caller's own statement on `cupom`.
 */
#include "cash/AgrupamentoProdutos.h"

#include "core/Database.h"

#include <algorithm>

QList<ConjuntoVendido> AgruparProdutos(Database& banco, const FiltroAgrupamento& f)
{
    // A size out of range is pulled to the nearest bound, 1 to 2 and 9 to 5. The joins and the
    // reading of the rows must both use n, not `f.produtos`.
    const int n = std::clamp(f.produtos, 2, 5);
    // Line k of the sale joins the lines before it with a greater code.
    QStringList colunas, juncoes, grupo, ordem;
    // A sale with codes 3, 7 and 9 gives the pairs 3-7, 3-9 and 7-9; the strict comparison drops
    // 7-3 and 7-7.
    for (int k = 1; k <= n; ++k) {
        const QString vp = QStringLiteral("vp%1").arg(k);
        const QString p = QStringLiteral("prod%1desc").arg(k);
        colunas << vp + QStringLiteral(".codigo,") + p + QStringLiteral(".descricao");
        if (k == 1)
            juncoes << QStringLiteral("cupom1 vp1");
        else
            juncoes << QStringLiteral("join cupom1 %1 on vp1.numero=%1.numero and vp%2.codigo<%1.codigo")
                           .arg(vp)
                           .arg(k - 1);
        juncoes << QStringLiteral("join produtos %1 on %2.codigo=%1.codigo").arg(p, vp);
        grupo << vp + QStringLiteral(".codigo,") + p + QStringLiteral(".descricao");
        ordem << vp + QStringLiteral(".codigo");
    }
    CondicaoSql c{QStringLiteral("v.data>=? and v.data<=?"), {f.inicio, f.fim}};
    c += CondicaoTipoVenda(f.tipo, QStringLiteral("v.tipo_de_venda"));
    c += CondicaoSql{QStringLiteral(" and v.venda_estornada<>true"), {}};
    if (f.cliente)
        c += CondicaoSql{QStringLiteral(" and v.codigo=?"), {*f.cliente}};
    const QString sql = QStringLiteral("select %1,count(*) ocorrencias from %2 join cupom v on vp1.numero=v.numero "
                                       "where %3 group by %4 order by count(*) desc,%5")
                            .arg(colunas.join(u','), juncoes.join(u' '), c.sql, grupo.join(u','), ordem.join(u','));

    QList<ConjuntoVendido> conjuntos;
    for (const Row& r : banco.Select(sql, c.parametros()).rows) {
        ConjuntoVendido s;
        // Code and description of each product, then the count.
        for (qsizetype k = 0; k < n; ++k) {
            s.codigos << r.at(2 * k).toInt();
            s.descricoes << r.at(2 * k + 1).toString().left(60);
        }
        // The count follows the n pairs of columns: for n = 3 it is column 6.
        s.ocorrencias = r.at(static_cast<qsizetype>(2) * n).toInt();
        conjuntos << s;
    }
    return conjuntos;
}

CondicaoSql CondicaoReceitasDoConjunto(const QDate& inicio, const QDate& fim, std::optional<int> cliente,
                                       const QList<int>& codigos)
{
    CondicaoSql c{QStringLiteral("cupom.venda_estornada<>true and cupom.data>=? and cupom.data<=?"), {inicio, fim}};
    if (cliente)
        c += CondicaoSql{QStringLiteral(" and cupom.codigo=?"), {*cliente}};
    // One subquery per code, because a line of `cupom1` holds a single code and could not equal
    // two at once.
    for (int codigo : codigos)
        c += CondicaoSql{
            QStringLiteral(" and cupom.numero in (select cupom1.numero from cupom1 where cupom1.codigo=?)"), {codigo}};
    return c;
}
