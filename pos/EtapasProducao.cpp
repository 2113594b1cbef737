/*
 * Spreads a sale's production stages over time and feeds the delivery agenda from the result. The
 * schedule is computed in memory from cupom8, cupom and statuspd, then written to cupom7. The
 * agenda query joins each open delivery to the cupom7 row of its current stage and sorts by those
 * programmed moments. One dataset held by the data module under the name qrentregas serves the
 * grid and whoever else borrows it, so a changed statement stays in force until the standard one
 * is restored.
 */
#include "pos/EtapasProducao.h"

#include "core/DataSet.h"
#include "core/ui/GradeColunas.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/ubuscafunc.h"
#include "pos/uprinc.h"

#include <QDateTime>
#include <QTableView>

#include <cmath>

namespace {

// A null date gives an invalid moment; a valid date with a null time counts from midnight.
QDateTime momento(const QVariant& data, const QVariant& hora) { return QDateTime(data.toDate(), hora.toTime()); }

} // namespace

void ProgramarEtapasProducao(const QString& numero)
{
    Database& banco = dm().dbdados;
    const qint64 n = numero.toLongLong();
    const RowSet entrega =
        banco.Select(QStringLiteral("select cupom8.data_para_entregar,cupom8.hora_para_entregar,cupom.data,cupom.hora "
                                    "from cupom8,cupom where cupom.numero=cupom8.numero and cupom8.numero=?"),
                     {n});
    if (entrega.rows.empty() || entrega.rows.front().value(2).isNull())
        return;
    const Row& e = entrega.rows.front();
    const QDateTime inicio = momento(e.value(2), e.value(3));
    const QDateTime promessa = momento(e.value(0), e.value(1));
    // Whole minutes to the promise, halves to even.
    const double minutos = std::nearbyint(static_cast<double>(inicio.msecsTo(promessa)) / 60000.0);
    // Fixed minutes are summed over the whole statuspd table, not just this sale's stages; the sum
    // is null when there is nothing to add, which counts as zero. Sold at 10:00 and promised for
    // 14:00 gives 240 minutes; with 60 fixed, 180 are left to share.
    const QVariant fixos = banco.SelectValue(QStringLiteral("select sum(tempo_fixo) tempo from statuspd"));
    const double livres = minutos - (fixos.isNull() ? 0.0 : fixos.toDouble());

    QDateTime t = inicio;
    QList<std::pair<QDateTime, qint64>> programacao;
    for (const Row& etapa :
         banco
             .Select(QStringLiteral("select cupom7.codigo_status,statuspd.tempo_fixo,statuspd.tempo_proporcional from "
                                    "cupom7,statuspd where statuspd.codigo=cupom7.codigo_status and cupom7.numero=? "
                                    "order by cupom7.qv_id"),
                     {n})
             .rows) {
        programacao.append({t, etapa.value(0).toLongLong()});
        const int fixo = etapa.value(1).toInt();
        const int proporcional = etapa.value(2).toInt();
        // The stage was stored with its start before t moves on, so its duration only shifts the
        // ones after it. Fixed time wins over a percentage, and a stage with neither leaves the
        // next at the same moment. With 180 free minutes, stages of 30 fixed, 50% and 30 fixed
        // start at 10:00, 10:30 and 12:00.
        if (fixo > 0)
            t = t.addSecs(static_cast<qint64>(fixo) * 60);
        else if (proporcional > 0)
            t = t.addMSecs(static_cast<qint64>(std::llround(proporcional / 100.0 * livres * 60000.0)));
    }
    if (programacao.isEmpty())
        return;
    // All stages are written in one transaction, so the agenda never sorts by a half-written
    // schedule.
    Transaction tx(banco);
    for (const auto& [quando, status] : programacao)
        banco.Exec(QStringLiteral("update cupom7 set data_programada=?,hora_programada=? where numero=? and "
                                  "codigo_status=?"),
                   {quando.date(), quando.time(), n, status});
    tx.commit();
}

namespace {

// Matching cupom7.codigo_status to cupom8.etapa picks the schedule of the current stage only; a
// delivery without a cupom7 row for that stage does not appear.
const QString kConsultaEntregas = QStringLiteral(
    "select cupom8.numero,cupom8.data_para_entregar,cupom8.hora_para_entregar,cupom8.etapa,cupom8.entregador,"
    "statuspd.descricao,statuspd.cor_etapa_letra,statuspd.cor_etapa_fundo,statuspd.cor_atraso_letra,"
    "statuspd.cor_atraso_fundo,cupom7.data_programada,cupom7.hora_programada,cupom.data,cupom.hora,"
    "cupom.produtos,cupom.vl_frete,cupom.total,cupom.codigo cliente,cupom.endereco_entrega,"
    "statuspd.informar_responsavel,cupom8.data_da_entrega,cupom8.hora_da_entrega,cupom8.entrega_realizada "
    "from cupom8,statuspd,cupom7,cupom where statuspd.codigo=cupom8.etapa and cupom7.numero=cupom8.numero and "
    "cupom7.codigo_status=cupom8.etapa and cupom.numero=cupom8.numero and cupom8.entrega_realizada<>true and "
    "cupom.venda_estornada<>true and statuspd.usar_no_painel=true order by "
    "cupom7.data_programada,cupom7.hora_programada");

} // namespace

DataSet& qrentregas()
{
    Tdm& d = dm();
    const QString nome = QStringLiteral("qrentregas");
    // Asked before Tabela is called, so that the statement and the calculated field are set up
    // only the first time and a later call does not overwrite a statement set meanwhile.
    const bool nova = !d.HasTabela(nome);
    DataSet& q = d.Tabela(nome, d.dbdados, QString());
    if (nova) {
        q.SetSQL(kConsultaEntregas);
        q.AddCalcField(QStringLiteral("nome"), FieldType::String, [](DataSet& ds) {
            const QVariant entregador = ds.FieldByName(QStringLiteral("entregador")).Value();
            if (entregador.isNull())
                return QVariant(QString());
            return dm().dbdados.SelectValue(QStringLiteral("select nome from usuarios where codigo=?"), {entregador});
        });
    }
    return q;
}

void RestaurarConsultaEntregas()
{
    DataSet& q = qrentregas();
    q.Close();
    q.SetSQL(kConsultaEntregas);
    q.Open();
}

void AtualizarPainelEntregas()
{
    DataSet& q = qrentregas();
    q.Close();
    q.Open();
    // The dataset has been read again by now, even when there is no sales window to show it.
    Tfrmprinc* f = frmprinc();
    if (!f)
        return;
    if (q.IsEmpty()) {
        f->dbgridagenda->hide();
        return;
    }
    // The agenda keeps the place the window's layout gives it, beside the
    // items grid and above the item field.
    if (!f->dbgridagenda->model()) {
        // The operator's captions, never the query's column names.
        auto* colunas = new GradeColunas(&q,
                                         {{"numero", "Venda"},
                                          {"data_para_entregar", "Entregar em"},
                                          {"hora_para_entregar", "Hora"},
                                          {"descricao", "Etapa"},
                                          {"nome", "Entregador"},
                                          {"data_programada", "Programado para"},
                                          {"hora_programada", "Hora prevista"},
                                          {"total", "Total R$"}},
                                         f->dbgridagenda);
        // Built only once: the model refers to the shared dataset, which stays the same object
        // through each close and open.
        colunas->mostraEm(*f->dbgridagenda);
    }
    f->dbgridagenda->show();
    f->dbgridagenda->raise();
}

// The choice comes back through tblusuarios, not through the form: the row it stands on after the
// dialog closes is taken, and `codigo` is overwritten either way.
void BuscarFuncionario(QString& codigo)
{
    Tfrmbuscafunc form(QString(), ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    DataSet& usuarios = dm().Tabela(QStringLiteral("tblusuarios"));
    codigo = usuarios.IsEmpty() ? QString() : usuarios.FieldByName(QStringLiteral("codigo")).AsString();
}
