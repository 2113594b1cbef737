/*
 * Builds the SQL conditions that select the sales of a period and runs the revenue summaries over
 * them. Each condition carries its text together with its bound values, so pieces have to be
 * appended in the order of their placeholders. The reversed sales are counted apart; the totals,
 * payment forms, shifts and sale types all use the one condition that leaves them out, and so
 * describe the same set of sales.
 */
#include "cash/ReceitasPeriodo.h"

#include "core/Database.h"
#include "core/Vocabulary.h"

#include <map>

// The text begins with " and ", so it can only follow another condition. The column name is pasted
// into the SQL, not bound, and must come from code.
CondicaoSql CondicaoTipoVenda(TipoMovimento tipo, const QString& coluna)
{
    if (tipo == TipoMovimento::Tudo)
        return {};
    return {QStringLiteral(" and %1=?").arg(coluna), {static_cast<int>(tipo)}};
}

namespace {

// The dates, the type and the client, without the reversal flag.
CondicaoSql periodo(const FiltroReceitas& f)
{
    // Starts without a connective because both callers put the reversal flag and its "and " in
    // front.
    CondicaoSql c{QStringLiteral("cupom.data>=? and cupom.data<=?"), {f.inicio, f.fim}};
    c += CondicaoTipoVenda(f.tipo, QStringLiteral("cupom.tipo_de_venda"));
    if (f.cliente)
        c += CondicaoSql{QStringLiteral(" and cupom.codigo=?"), {*f.cliente}};
    return c;
}

} // namespace

CondicaoSql CondicaoReceitas(const FiltroReceitas& f)
{
    CondicaoSql c{QStringLiteral("cupom.venda_estornada<>true and "), {}};
    c += periodo(f);
    return c;
}

// A shift with no row in `pdv` keeps its number, with the opening fields left empty; the caller
// fills in the value.
TurnoPeriodo AberturaDoTurno(Database& banco, int turno)
{
    TurnoPeriodo t{turno, {}, {}, {}, {}};
    const RowSet pdv = banco.Select(
        QStringLiteral("select data_abertura,hora_abertura,nome_do_computador from pdv where numero=?"), {turno});
    if (!pdv.rows.empty()) {
        t.data_abertura = pdv.rows.front().at(0).toDate();
        t.hora_abertura = pdv.rows.front().at(1).toTime();
        t.terminal = pdv.rows.front().at(2).toString();
    }
    return t;
}

QList<TipoVendaReceitas> TiposVendaPeriodo(Database& banco, const FiltroReceitas& f)
{
    return TiposVenda(banco, CondicaoReceitas(f));
}

// The condition may name only columns of `cupom`, since no other table is joined here.
QList<TipoVendaReceitas> TiposVenda(Database& banco, const CondicaoSql& F)
{
    QList<TipoVendaReceitas> tipos;
    for (const Row& l : banco
                            .Select(QStringLiteral("select tipo_de_venda,sum(total) total,count(*) qtde from cupom "
                                                   "where ")
                                        + F.sql + QStringLiteral(" group by tipo_de_venda order by tipo_de_venda"),
                                    F.parametros())
                            .rows)
        tipos << TipoVendaReceitas{l.at(0).toInt(), TextoCodigo(VocabularyId::CupomTipoDeVenda, l.at(0)),
                                   l.at(2).toInt(), CentavosDaColuna(l.at(1))};
    return tipos;
}

ReceitasPeriodo ProcessarReceitas(Database& banco, const FiltroReceitas& f)
{
    ReceitasPeriodo r;
    const CondicaoSql F = CondicaoReceitas(f);

    CondicaoSql cancelados{QStringLiteral("cupom.venda_estornada=true and "), {}};
    cancelados += periodo(f);
    const RowSet c =
        banco.Select(QStringLiteral("select count(*) qtde,sum(total) total from cupom where ") + cancelados.sql,
                     cancelados.parametros());
    // An aggregate without grouping gives one row even when no sale matches: count 0 and null
    // sums.
    if (!c.rows.empty()) {
        r.qtde_cancelamentos = c.rows.front().at(0).toInt();
        r.cancelamentos = CentavosDaColuna(c.rows.front().at(1));
    }

    const RowSet t = banco.Select(
        QStringLiteral("select count(*) qtde,sum(produtos) produtos,sum(desconto) descontos,sum(arredondamento) "
                       "arredondamento,sum(encargos) encargos,sum(vl_frete) vl_frete,sum(vl_despesas) vl_despesas,"
                       "sum(total) total from cupom where ")
            + F.sql,
        F.parametros());
    if (!t.rows.empty()) {
        const Row& l = t.rows.front();
        r.qtde_vendas = l.at(0).toInt();
        // Filled by position, so the order of the selected sums must follow that of the fields.
        r.totais = {CentavosDaColuna(l.at(1)), CentavosDaColuna(l.at(2)), CentavosDaColuna(l.at(3)),
                    CentavosDaColuna(l.at(4)), CentavosDaColuna(l.at(5)), CentavosDaColuna(l.at(6)),
                    CentavosDaColuna(l.at(7))};
    }

    // The join yields one row per payment: a sale of 100.00 paid as 60.00 and 40.00 in two forms
    // adds to both.
    for (const Row& l :
         banco
             .Select(QStringLiteral("select cupom2.forma,sum(cupom2.valor) valor from cupom2,cupom where "
                                    "cupom.numero=cupom2.numero and ")
                         + F.sql + QStringLiteral(" group by cupom2.forma order by cupom2.forma"),
                     F.parametros())
             .rows)
        r.formas << FormaReceitas{l.at(0).toString(), CentavosDaColuna(l.at(1))};

    // A sale without a shift counts as shift 0: one row for all of them.
    std::map<int, Currency> porTurno;
    // SQL groups null and 0 separately, but both become key 0 here, hence the addition: 30.00
    // under null and 20.00 under 0 give 50.00.
    for (const Row& l : banco
                            .Select(QStringLiteral("select turno_numero,sum(total) total from cupom where ") + F.sql
                                        + QStringLiteral(" group by turno_numero order by turno_numero"),
                                    F.parametros())
                            .rows)
        porTurno[l.at(0).toInt()] += MoedaDaColuna(l.at(1));
    // The map yields the shifts in ascending number, with one `pdv` query for each; cents are
    // rounded only after the merge.
    for (const auto& [turno, valor] : porTurno) {
        TurnoPeriodo linha = AberturaDoTurno(banco, turno);
        linha.valor = EmCentavos(valor);
        r.turnos << linha;
    }

    r.tipos = TiposVendaPeriodo(banco, f);
    return r;
}
