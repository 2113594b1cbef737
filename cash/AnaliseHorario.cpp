/*
 * Turns the filter of weekday, hour and product into SQL conditions and hands them to
 * ProcessarProdutos, which runs the report. The conditions on the sale are built once and shared
 * by the three sets of conditions: lines, sale types and packages. Each set then adds the product,
 * group and seller in the form its own statement needs.
 */
#include "cash/AnaliseHorario.h"

#include <QStringList>
#include <QTime>

QList<QDate> DatasDoDiaDaSemana(const QDate& inicio, const QDate& fim, int diaDaSemana)
{
    QList<QDate> datas;
    if (!inicio.isValid() || !fim.isValid())
        return datas;
    // The first step goes forward 0 to 6 days to the wanted weekday: from a Wednesday (3) to
    // Monday (1) it is (1 - 3 + 7) % 7 = 5 days. A range that ends before that day gives an empty
    // list.
    for (QDate d = inicio.addDays((diaDaSemana - inicio.dayOfWeek() + 7) % 7); d <= fim; d = d.addDays(7))
        datas << d;
    return datas;
}

namespace {

// The sales of the filter by their own columns: not reversed, the sale
// type, the client, the days and the hour.
CondicaoSql vendas(const FiltroHorario& f)
{
    const FiltroProdutos& p = f.produtos;
    CondicaoSql c{QStringLiteral("cupom.venda_estornada<>true"), {}};
    c += CondicaoTipoVenda(p.tipo, QStringLiteral("cupom.tipo_de_venda"));
    if (p.cliente)
        c += CondicaoSql{QStringLiteral(" and cupom.codigo=?"), {*p.cliente}};
    if (!f.diaDaSemana) {
        c += CondicaoSql{QStringLiteral(" and (cupom.data>=? and cupom.data<=?)"), {p.inicio, p.fim}};
    } else {
        const QList<QDate> datas = DatasDoDiaDaSemana(p.inicio, p.fim, *f.diaDaSemana);
        // Without dates the list of alternatives would be an empty pair of parentheses, which is
        // not valid SQL, so a false condition stands in for it.
        if (datas.isEmpty()) {
            c += CondicaoSql{QStringLiteral(" and 1=0"), {}};
        } else {
            QStringList dias;
            QVariantList valores;
            for (const QDate& d : datas) {
                dias << QStringLiteral("cupom.data=?");
                valores << d;
            }
            // The parentheses keep the alternatives together: `and` binds tighter than `or`, so
            // without them the other conditions would apply to only some of the dates.
            c += CondicaoSql{QStringLiteral(" and (") + dias.join(QStringLiteral(" or ")) + u')', valores};
        }
    }
    // "23h" runs to the day's end.
    if (f.hora && *f.hora < 23)
        c += CondicaoSql{QStringLiteral(" and cupom.hora>=? and cupom.hora<?"),
                         {QTime(*f.hora, 0), QTime(*f.hora + 1, 0)}};
    else if (f.hora)
        c += CondicaoSql{QStringLiteral(" and cupom.hora>=?"), {QTime(23, 0)}};
    return c;
}

// The product, group and seller of a line, on `cupom1` and the sold
// product as `produto` (each led by " and ").
CondicaoSql linhasVendidas(const FiltroProdutos& p, const QString& produto)
{
    CondicaoSql c;
    if (p.produto)
        c += CondicaoSql{QStringLiteral(" and cupom1.codigo=?"), {*p.produto}};
    if (!p.grupo.isEmpty())
        c += CondicaoSql{QStringLiteral(" and %1.linha=?").arg(produto), {p.grupo}};
    if (p.vendedor)
        c += CondicaoSql{QStringLiteral(" and cupom1.codigo_func=?"), {*p.vendedor}};
    return c;
}

} // namespace

ProdutosPeriodo ProcessarAnaliseHorario(Database& banco, Database& local, const FiltroHorario& f,
                                        const ProgressoProdutos& progresso)
{
    const FiltroProdutos& p = f.produtos;
    const CondicaoSql V = vendas(f);
    CondicoesProdutos c;
    c.linhas = V;
    c.linhas += linhasVendidas(p, QStringLiteral("produtos"));
    // The group is a column of `produtos`, so that table is joined only when a group is asked for.
    if (!p.grupo.isEmpty())
        c.juncaoLinhas = QStringLiteral(" inner join produtos on produtos.codigo=cupom1.codigo");

    c.tipos = V;
    const CondicaoSql L = linhasVendidas(p, QStringLiteral("produtos"));
    // The sale types are taken from sales, not lines, so the line filters go into a subquery on
    // the sale's number. `mid(5)` cuts the leading " and " (5 characters), which cannot follow
    // `where`.
    if (!L.sql.isEmpty())
        c.tipos += CondicaoSql{QStringLiteral(" and cupom.numero in (select cupom1.numero from cupom1") + c.juncaoLinhas
                                   + QStringLiteral(" where ") + L.sql.mid(5) + u')',
                               L.valores};

    // The package statement has the contained product as `produtos`: the
    // sold one joins as `vendido`.
    c.embalagens = V;
    c.embalagens += linhasVendidas(p, QStringLiteral("vendido"));
    if (!p.grupo.isEmpty())
        c.juncaoEmbalagens = QStringLiteral(" inner join produtos vendido on vendido.codigo=cupom1.codigo");
    return ProcessarProdutos(banco, local, c, progresso);
}
