/*
 * Moves a delivery through its stages. The steps of a sale are rows of cupom7, described by
 * statuspd, while cupom8 holds the stage the delivery is at and whether it is done. A caller reads
 * the steps, finds the one after the current stage and passes it on for execution; other functions
 * undo a step or finish the delivery at once. Each change updates both tables in one transaction
 * so that they agree. A last query tells whether a sale has an electronic payment or an NFC-e.
 */
#include "tabs/EtapasEntrega.h"

#include "core/Clock.h"
#include "core/Transaction.h"
#include "core/udm.h"

#include <QDateTime>

QList<PassoEntrega> PassosDaEntrega(qint64 numero)
{
    QList<PassoEntrega> passos;
    // The left join keeps a step whose status is no longer registered; its description is then
    // empty and its flags false. The order of qv_id is the order of the stages, which
    // PassoSeguinte relies on.
    for (const Row& r :
         dm().dbdados
             .Select(QStringLiteral("select cupom7.codigo_status,statuspd.ordem,statuspd.descricao,"
                                    "statuspd.usar_no_painel,statuspd.informar_responsavel,cupom7.executado from "
                                    "cupom7 left join statuspd on statuspd.codigo=cupom7.codigo_status where "
                                    "cupom7.numero=? order by cupom7.qv_id"),
                     {numero})
             .rows) {
        PassoEntrega p;
        p.codigo_status = r.value(0).toLongLong();
        p.ordem = r.value(1).toString();
        p.descricao = r.value(2).toString();
        p.painel = r.value(3).toBool();
        p.responsavel = r.value(4).toBool();
        p.executado = r.value(5).toBool();
        passos << p;
    }
    return passos;
}

std::optional<PassoEntrega> PassoSeguinte(const QList<PassoEntrega>& passos, qint64 etapa)
{
    // With stages 10, 20 and 30, stage 10 gives 20. Both 30, the last, and 99, not in the list,
    // give none, so the caller cannot tell these two apart.
    for (qsizetype i = 0; i < passos.size(); ++i)
        if (passos[i].codigo_status == etapa)
            return i + 1 < passos.size() ? std::optional(passos[i + 1]) : std::nullopt;
    return std::nullopt;
}

// With a next step the delivery moves to it, and the courier is replaced only when one was given.
// Without a next step the delivery is marked as done.
void ExecutarEtapa(qint64 numero, qint64 etapa, const std::optional<PassoEntrega>& proximo, const QString& entregador)
{
    Database& b = dm().dbdados;
    // The clock is read once so that the step and the delivery carry the same moment.
    const QDateTime agora = Clock::now();
    Transaction tx(b);
    // The test on executado keeps the first execution time when the same stage is executed again.
    b.Exec(QStringLiteral("update cupom7 set data_execucao=?,hora_execucao=?,executado=true where numero=? and "
                          "codigo_status=? and executado<>true"),
           {agora.date(), agora.time(), numero, etapa});
    // Only a delivery still at the stage executed moves on: a list read
    // before another terminal's change never takes it back.
    if (proximo && !entregador.isEmpty())
        b.Exec(QStringLiteral("update cupom8 set etapa=?,ordem=?,entregador=? where numero=? and etapa=?"),
               {proximo->codigo_status, proximo->ordem, entregador.toLongLong(), numero, etapa});
    else if (proximo)
        b.Exec(QStringLiteral("update cupom8 set etapa=?,ordem=? where numero=? and etapa=?"),
               {proximo->codigo_status, proximo->ordem, numero, etapa});
    else
        b.Exec(QStringLiteral("update cupom8 set data_da_entrega=?,hora_da_entrega=?,entrega_realizada=true where "
                              "numero=? and etapa=?"),
               {agora.date(), agora.time(), numero, etapa});
    tx.commit();
}

void ReverterEtapa(qint64 numero, qint64 codigo_status)
{
    Database& b = dm().dbdados;
    Transaction tx(b);
    b.Exec(QStringLiteral("update cupom7 set data_execucao=null,hora_execucao=null,executado=false where numero=? and "
                          "codigo_status=?"),
           {numero, codigo_status});
    // This runs after the update above and in the same transaction, so the reopened step is
    // already among the pending ones. The first pending panel step wins, which may be earlier than
    // the one reverted.
    const RowSet pendente = b.Select(
        QStringLiteral("select cupom7.codigo_status,statuspd.ordem from cupom7,statuspd where "
                       "statuspd.codigo=cupom7.codigo_status and statuspd.usar_no_painel=true and cupom7.numero=? "
                       "and cupom7.executado<>true order by cupom7.qv_id"),
        {numero});
    // With no panel step pending, two empty values are bound and clear the stage and its order.
    const Row primeiro = pendente.rows.empty() ? Row(2) : pendente.rows.front();
    b.Exec(QStringLiteral("update cupom8 set etapa=?,ordem=? where numero=?"),
           {primeiro.value(0), primeiro.value(1), numero});
    tx.commit();
}

void EncerrarEntrega(qint64 numero)
{
    Database& b = dm().dbdados;
    const QDateTime agora = Clock::now();
    const QList<PassoEntrega> passos = PassosDaEntrega(numero);
    // Holds the last pending step that is not shown on the panel, as later ones overwrite earlier
    // ones. The delivery is placed on that step, which itself stays unexecuted; with none, the
    // stage is left as it is.
    std::optional<PassoEntrega> foraDoPainel;
    Transaction tx(b);
    for (const PassoEntrega& p : passos) {
        if (p.executado)
            continue;
        if (p.painel)
            b.Exec(QStringLiteral("update cupom7 set data_execucao=?,hora_execucao=?,executado=true where numero=? and "
                                  "codigo_status=? and executado<>true"),
                   {agora.date(), agora.time(), numero, p.codigo_status});
        else
            foraDoPainel = p;
    }
    if (foraDoPainel)
        b.Exec(QStringLiteral("update cupom8 set etapa=?,ordem=? where numero=?"),
               {foraDoPainel->codigo_status, foraDoPainel->ordem, numero});
    // Unlike ExecutarEtapa, this does not test the current stage: the delivery is finished from
    // wherever it stands.
    b.Exec(QStringLiteral("update cupom8 set data_da_entrega=?,hora_da_entrega=?,entrega_realizada=true where "
                          "numero=?"),
           {agora.date(), agora.time(), numero});
    tx.commit();
}

// Either condition is enough, and the second query runs only when the first finds nothing. The
// coalesce matters because a null dup compared with NOT LIKE would drop the row: a null dup
// counts, while one such as ADT-15 does not.
bool VendaComPagamentoEletronicoOuNFCe(qint64 numero)
{
    Database& b = dm().dbdados;
    // An order's advance settled at a provider stays with the order when
    // the sale goes: it asks for no cancellation.
    return b.SelectValue(QStringLiteral("select count(*) from cupom2 where numero=? and tpIntegra=1 and "
                                        "coalesce(dup,'') not like 'ADT-%'"),
                         {numero})
                   .toInt()
               > 0
           || b.SelectValue(QStringLiteral("select count(*) from cupom where numero=? and tem_nfce=true"), {numero})
                      .toInt()
                  > 0;
}
