/*
 * Serves the deliveries of a shift: the list of stages to filter by, the query of the deliveries,
 * the changes to a delivery and the lines of its printed statement. `cupom8` holds a sale's
 * current stage, `cupom7` its planned steps and `statuspd` the stages themselves. The functions
 * that close or finish an order keep `cupom8` and `cupom7` in step within one transaction. The
 * query and the printed lines are only built here, for the caller to run or print.
 */
#include "cash/EntregasTurno.h"

#include "core/Database.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "printing/TextPrinting.h"

QStringList EtapasDaEntrega(Database& banco)
{
    // Each item starts with the stage's `ordem`, the part the query filters by.
    QStringList itens{QStringLiteral("00 - Tudo")};
    for (const Row& r : banco.Select(QStringLiteral("select ordem,descricao from statuspd order by ordem,codigo")).rows)
        itens << r.at(0).toString() + u' ' + r.at(1).toString();
    return itens;
}

ConsultaEntregas ConsultaEntregasTurno(const FiltroEntregas& f)
{
    ConsultaEntregas c;
    // Of a sale's steps in `cupom7` only the one of its current stage is joined, so the planned
    // date and hour are those of that stage. A sale with no step for its current stage does not
    // appear.
    c.sql = QStringLiteral(
        "select cupom8.numero,cupom8.data_para_entregar,cupom8.hora_para_entregar,cupom8.etapa,cupom8.entregador,"
        "statuspd.descricao,statuspd.cor_etapa_letra,statuspd.cor_etapa_fundo,statuspd.cor_atraso_letra,"
        "statuspd.cor_atraso_fundo,cupom7.data_programada,cupom7.hora_programada,cupom.data,cupom.hora,"
        "cupom.produtos,cupom.vl_frete,cupom.total,cupom.codigo cliente,cupom.endereco_entrega,"
        "statuspd.informar_responsavel,cupom8.data_da_entrega,cupom8.hora_da_entrega,cupom8.entrega_realizada "
        "from cupom8,statuspd,cupom7,cupom where statuspd.codigo=cupom8.etapa and cupom7.numero=cupom8.numero and "
        "cupom7.codigo_status=cupom8.etapa and cupom.numero=cupom8.numero");
    // `primeiraEtapa` or an empty text means no filter by stage.
    if (!f.primeiraEtapa && !f.etapa.isEmpty()) {
        c.sql += QStringLiteral(" and cupom8.ordem=:ordem");
        // Only the first two characters are compared, so "03 Em rota" filters by "03". This relies
        // on `ordem` being two characters wide.
        c.parametros.append({QStringLiteral("ordem"), f.etapa.left(2)});
    }
    if (f.entregador) {
        c.sql += QStringLiteral(" and cupom8.entregador=:entregador");
        c.parametros.append({QStringLiteral("entregador"), *f.entregador});
    }
    c.sql += QStringLiteral(" and cupom.turno_numero=:turno order by cupom7.data_programada,cupom7.hora_programada,"
                            "cupom8.numero");
    // The parameters are named, so the optional ones before this can be absent without shifting
    // it.
    c.parametros.append({QStringLiteral("turno"), f.turno});
    return c;
}

bool EncerrarPedido(Database& banco, int numero, const QDateTime& agora)
{
    // Both parts come from the same moment, so each step written in this call carries the same
    // date and hour.
    const QDate hoje = agora.date();
    const QTime hora = agora.time();
    Transaction tx(banco);
    // The left join keeps a step whose stage is no longer registered. Its `usar_no_painel` is then
    // null and reads as false.
    const RowSet passos = banco.Select(
        QStringLiteral(
            "select cupom7.codigo_status,statuspd.usar_no_painel,cupom7.executado,statuspd.ordem from cupom7 "
            "left join statuspd on statuspd.codigo=cupom7.codigo_status where "
            "cupom7.numero=? order by cupom7.qv_id"),
        {numero});
    bool escreveu = false;
    for (const Row& p : passos.rows) {
        // A null `executado` counts as not executed, here as in the update's `coalesce`.
        if (p.at(2).toBool())
            continue;
        const int etapa = p.at(0).toInt();
        // A step used on the panel is marked as executed in `cupom7`. Any other step moves the
        // sale itself to that stage and records the delivery; when there are several, the last by
        // `qv_id` is the one that stays.
        if (p.at(1).toBool())
            banco.Exec(QStringLiteral("update cupom7 set data_execucao=?,hora_execucao=?,executado=true where "
                                      "numero=? and codigo_status=? and coalesce(executado,false)<>true"),
                       {hoje, hora, numero, etapa});
        else
            banco.Exec(QStringLiteral("update cupom8 set etapa=?,ordem=?,data_da_entrega=?,hora_da_entrega=?,"
                                      "entrega_realizada=true where numero=?"),
                       {etapa, p.at(3), hoje, hora, numero});
        escreveu = true;
    }
    // Nothing was written, so there is nothing to commit.
    if (!escreveu)
        return false;
    tx.commit();
    return true;
}

void FinalizarPedido(Database& banco, int numero, const QDateTime& agora)
{
    Transaction tx(banco);
    // The first row is the final stage: the highest `ordem` and, among equals, the highest code.
    const RowSet ultima =
        banco.Select(QStringLiteral("select codigo,ordem from statuspd order by ordem desc,codigo desc"));
    const RowSet entrega =
        banco.Select(QStringLiteral("select data_da_entrega,hora_da_entrega from cupom8 where numero=?"), {numero});
    QVariant data = entrega.rows.empty() ? QVariant() : entrega.rows.front().at(0);
    QVariant hora = entrega.rows.empty() ? QVariant() : entrega.rows.front().at(1);
    // A delivery date or hour already recorded is kept, and each is filled on its own: with a date
    // but no hour, the date stays and the hour becomes the current one.
    if (data.isNull())
        data = agora.date();
    if (hora.isNull())
        hora = agora.time();
    // With no stages registered the sale keeps the stage it has and only the delivery is recorded.
    if (ultima.rows.empty())
        banco.Exec(QStringLiteral("update cupom8 set data_da_entrega=?,hora_da_entrega=?,entrega_realizada=true "
                                  "where numero=?"),
                   {data, hora, numero});
    else
        banco.Exec(QStringLiteral("update cupom8 set etapa=?,ordem=?,data_da_entrega=?,hora_da_entrega=?,"
                                  "entrega_realizada=true where numero=?"),
                   {ultima.rows.front().at(0), ultima.rows.front().at(1), data, hora, numero});
    // Steps executed earlier keep their own date and hour. The open ones get the current moment,
    // even when the delivery was recorded before.
    banco.Exec(QStringLiteral("update cupom7 set data_execucao=?,hora_execucao=?,executado=true where numero=? and "
                              "coalesce(executado,false)<>true"),
               {agora.date(), agora.time(), numero});
    tx.commit();
}

void DefinirEntregador(Database& banco, int numero, int entregador)
{
    Transaction tx(banco);
    // A sale without a row in `cupom8` is left as it is: the update matches nothing and no row is
    // created.
    banco.Exec(QStringLiteral("update cupom8 set entregador=? where numero=?"), {entregador, numero});
    tx.commit();
}

QStringList LinhasExtratoEntregas(const QList<LinhaExtrato>& linhas, const QString& codigoEntregador,
                                  const QString& nomeEntregador, const QString& produtos, const QString& taxa,
                                  const QString& total, int largura, const MarcasImpressora& m)
{
    const QString regra = RepeteCaractere(u'-', largura);
    // The five runs are the widths of the columns below, 8, 12, 12, 12 and 8, which with the
    // spaces make 56 characters. A change to one column must be made in the heading, here and in
    // the loop.
    const QString duplo = QStringLiteral("======== ============ ============ ============ ========");
    // The marks for bold stay outside the centred text, so they do not count towards its width.
    QStringList l{m.negrito + CentralizaLinha(QStringLiteral("* * > EXTRATO RESUMO DE ENTREGAS < * *"), largura)
                      + m.fimNegrito,
                  regra};
    if (!codigoEntregador.isEmpty())
        l << QStringLiteral("Entregador : ") + codigoEntregador + u' ' + nomeEntregador << regra;
    l << m.comprimido + QStringLiteral(" Numero  Vl.Prod. R$   Entrega R$   Total R$    Entrega ") + m.fimComprimido
      << m.comprimido + duplo + m.fimComprimido;
    // The amounts arrive as text. They are trimmed before being aligned, so that padding of their
    // own does not push them out of the 12 characters.
    for (const LinhaExtrato& e : linhas)
        l << m.comprimido + AlinhaEsquerda(e.numero, 8) + u' ' + AlinhaDireita(e.produtos.trimmed(), 12) + u' '
                 + AlinhaDireita(e.taxa.trimmed(), 12) + u' ' + AlinhaDireita(e.total.trimmed(), 12) + u' ' + e.entrega
                 + m.fimComprimido;
    // The three labels are padded to 22 characters each, so the totals start in the same column.
    // They are printed as received and not added up from the lines.
    l << m.comprimido + duplo + m.fimComprimido << QStringLiteral("Valor dos produtos R$ ") + produtos
      << QStringLiteral("   Taxa de entrega R$ ") + taxa << QStringLiteral("             Total R$ ") + total;
    return l;
}
