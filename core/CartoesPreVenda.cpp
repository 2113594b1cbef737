/*
 * Adds, deletes and flags the rows of `cartao_prevenda` and reads the numbers and barcodes to
 * print. The single-statement changes go through one helper that wraps them in a transaction; a
 * new card needs two statements and so opens its own. A number that matches no row changes nothing
 * and is not reported.
 */
#include "core/CartoesPreVenda.h"

#include "core/Transaction.h"
#include "core/udm.h"
#include "core/CodigoInterno.h"

namespace {

void executar(const QString& sql, const SqlParams& p = {})
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    banco.Exec(sql, p);
    tx.commit();
}

} // namespace

qint64 NovoCartaoPreVenda()
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    // The row goes in with an empty code because the barcode is built from the number this insert
    // returns.
    const qint64 numero =
        banco
            .SelectValue(QStringLiteral("insert into cartao_prevenda(codbarra,status_impresso) values('',false) "
                                        "returning numero"))
            .toLongLong();
    banco.Exec(QStringLiteral("update cartao_prevenda set codbarra=? where numero=?"),
               {CodigoInterno(PrefixoCodigoInterno::CartaoPreVenda, numero), numero});
    // Insert and barcode are committed together, so no card with an empty code is left in the
    // table by a failed update.
    tx.commit();
    return numero;
}

QList<qint64> NovosCartoesPreVenda(int quantos)
{
    QList<qint64> numeros;
    // When a later card throws, the earlier ones are already committed although their numbers are
    // not returned.
    for (int i = 0; i < quantos; ++i)
        numeros.append(NovoCartaoPreVenda());
    return numeros;
}

void ApagarCartaoPreVenda(qint64 numero)
{
    executar(QStringLiteral("delete from cartao_prevenda where numero=?"), {numero});
}

void ApagarTodosCartoesPreVenda() { executar(QStringLiteral("delete from cartao_prevenda")); }

void AlternarImpressoCartaoPreVenda(qint64 numero)
{
    // The case form also turns a null flag into true, where a plain "not" would leave it null.
    executar(QStringLiteral("update cartao_prevenda set status_impresso=(case when status_impresso=true then false "
                            "else true end) where numero=?"),
             {numero});
}

void DesmarcarImpressoCartoesPreVenda()
{
    executar(QStringLiteral("update cartao_prevenda set status_impresso=false"));
}

void OcuparCartaoPreVenda(qint64 numero)
{
    // Does not test whether the card is already in use; a second call simply sets the same flag
    // again.
    executar(QStringLiteral("update cartao_prevenda set aberto=true where numero=?"), {numero});
}

void LiberarCartaoPreVenda(qint64 numero)
{
    executar(QStringLiteral("update cartao_prevenda set aberto=false where numero=?"), {numero});
}

QList<QPair<int, QString>> CartoesPreVendaParaImprimir(qint64 numero)
{
    // Zero and negative numbers select the whole table; an unknown positive number gives an empty
    // list.
    const RowSet rs = numero > 0 ? dm().dbdados.Select(QStringLiteral("select numero,codbarra from cartao_prevenda "
                                                                      "where numero=?"),
                                                       {numero})
                                 : dm().dbdados.Select(QStringLiteral("select numero,codbarra from cartao_prevenda "
                                                                      "order by numero"));
    QList<QPair<int, QString>> cartoes;
    for (const Row& r : rs.rows)
        cartoes.append({r.value(0).toInt(), r.value(1).toString()});
    return cartoes;
}
