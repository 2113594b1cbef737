/*
 * Moves items between two open tabs in one transaction. TransferirConsumo builds a Transferencia
 * and runs executar, which locks the tabs, finds or creates the target, picks the source's active
 * items and hands them one by one to mover. Then it recomputes both totals, closes an emptied
 * source and commits. Leaving before the commit rolls everything back, a newly made target
 * included. The daily log is written only after the commit.
 */
#include "tabs/TransferenciaConsumo.h"

#include "core/ChavesPre.h"
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/CodigoInterno.h"
#include "tabs/ConsultasPre.h"
#include "tabs/GravacaoPre.h"
#include "tabs/OperacoesComanda.h"
#include "core/ShopDatabase.h"

#include <QDateTime>

#include <algorithm>

namespace {

using bancoloja::banco;

// The copy's columns, taken from the source item as they stand.
const QString kColunasCopiadas =
    QStringLiteral("codigo,ref,descricao,un,barra,marca,grupo,qtde,valor_bruto_unitario,desconto_percentual,"
                   "desconto_valor,valor_liquido_unitario,valor_encargos_unitario,valor_bruto_total,"
                   "valor_desconto_total,valor_encargos_total,valor_liquido_total");

// Serves one transfer: executar fills the target's number, its batch, `id2Destino_` and `momento_`
// before the first mover, which relies on all four. `t_` is a reference, so the request must
// outlive the object.
class Transferencia {
public:
    explicit Transferencia(const TransferenciaConsumo& t) : t_(t) {}
    TransferenciaFeita executar();

private:
    void travarCodigos();
    bool criarDestino();
    void mover(qint64 item);

    const TransferenciaConsumo& t_;
    TransferenciaFeita r_;
    QString id2Destino_;
    QDateTime momento_;
};

void Transferencia::travarCodigos()
{
    // The keys a save into the same new tab takes, in the same order.
    QStringList chaves{
        ChaveCodigoPre(2, QStringLiteral("id1"), CodigoInterno(PrefixoCodigoInterno::Comanda, t_.comanda.toLongLong())),
        ChaveCodigoPre(2, QStringLiteral("id2"), t_.comanda)};
    // A fixed order keeps two workstations that need the same two keys from each holding one and
    // waiting for the other.
    std::sort(chaves.begin(), chaves.end());
    for (const QString& chave : chaves)
        banco().LockKey(chave);
}

bool Transferencia::criarDestino()
{
    const PathSettings path(dm().dblocal);
    const QString mesa = t_.mesa.trimmed();
    if (path.get(PathField::COMANDA_Exigir_Mesa) && mesa.isEmpty()) {
        r_.resultado = ResultadoTransferencia::MesaExigida;
        return false;
    }
    // The source tab is left out of the search, so a new tab may open at the source's own table
    // even where a table holds one tab.
    if (!mesa.isEmpty() && !path.get(PathField::COMANDA_Comandas_por_Mesa)
        && !banco()
                .Select(QStringLiteral("select numero from pre where numero<>? and status=true and id3=?"),
                        {t_.origem, mesa})
                .rows.empty()) {
        r_.resultado = ResultadoTransferencia::MesaEmUso;
        return false;
    }
    // The keys are held before the number is looked up, so that two workstations making the same
    // tab do not both find it missing.
    travarCodigos();
    if (!banco()
             .Select(QStringLiteral("select numero from pre where id2=? and status=true"), {t_.comanda})
             .rows.empty()) {
        r_.resultado = ResultadoTransferencia::NaoPodeSerCriada;
        return false;
    }
    const QDateTime agora = Clock::now();
    r_.destino = ProximaPre();
    // The totals start at zero because executar recomputes them once the items are in.
    banco().Exec(QStringLiteral("insert into pre (numero,id1,id2,id3,data,hora,codigo,nome,produtos,servicos,encargos,"
                                "descontos,liquido,produtos_cancelados,tipo_movimento,status,terminal) "
                                "values(?,?,?,?,?,?,1,'CONSUMIDOR',0,0,0,0,0,0,2,true,?)"),
                 {r_.destino, CodigoInterno(PrefixoCodigoInterno::Comanda, t_.comanda.toLongLong()), t_.comanda, mesa,
                  agora.date(), agora.time(), NomeDoComputador()});
    if (!mesa.isEmpty())
        banco().Exec(QStringLiteral("update locais set status=2 where local_mesa=? and status=0"), {mesa.toLongLong()});
    id2Destino_ = t_.comanda;
    // A tab just made has no earlier batch, so the items form batch 1.
    r_.pedido = 1;
    return true;
}

void Transferencia::mover(qint64 item)
{
    // Only while it is still active: paid or moved elsewhere meanwhile, it stays.
    const RowSet ativo = banco().Select(QStringLiteral("select ") + kColunasCopiadas
                                            + QStringLiteral(",impressora,vendedor,Obs,impressao_via from pre1 where "
                                                             "item=? and coalesce(Status_item,0)=0"),
                                        {item});
    if (ativo.rows.empty())
        return;
    const Row& o = ativo.rows.front();
    // The fixed text takes 25 of the 30 characters, leaving 5 for the target's number: "123456" is
    // stored as "12345". Status 4 also takes the item out of the source's active totals.
    banco().Exec(QStringLiteral("update pre1 set Status_item=4,Obs=? where item=?"),
                 {(QStringLiteral("TRANSFERIDO PARA COMANDA ") + id2Destino_).left(30), item});
    // The values must follow the insert's column order: the target, the 17 copied columns, then
    // seven more, 25 in all.
    SqlParams v{r_.destino};
    // One more than the commas, here 16 + 1 = 17. So indexes 17 to 20 of the row are impressora,
    // vendedor, Obs and impressao_via, and a column added to the list shifts them by itself.
    const int copiadas = kColunasCopiadas.count(u',') + 1;
    for (int c = 0; c < copiadas; ++c)
        v.add(o.value(c));
    const auto ouZero = [](const QVariant& x) { return x.isNull() ? QVariant(0) : x; };
    // The count is asked for again at each item, as the previous copy has already been added to
    // the target.
    v.add(QtdeItensPre(r_.destino) + 1)
        .add(r_.pedido)
        .add(ouZero(o.value(copiadas)))
        .add(momento_)
        .add(ouZero(o.value(copiadas + 1)))
        .add(o.value(copiadas + 2))
        .add(ouZero(o.value(copiadas + 3)));
    banco().Exec(QStringLiteral("insert into pre1 (numero,") + kColunasCopiadas
                     + QStringLiteral(",item_no_movimento,pedido_numero,impressora,data_hora_pedido,vendedor,Obs,"
                                      "impressao_via,etapa,tipo_movimento,Status_item) values (?,")
                     + QStringLiteral("?,").repeated(copiadas) + QStringLiteral("?,?,?,?,?,?,?,1,2,0)"),
                 v);
    // The copy just inserted is taken to be the target's highest item; its add-ons need that
    // number. The target's record key is held meanwhile.
    const qint64 copia =
        banco().SelectValue(QStringLiteral("select max(item) from pre1 where numero=?"), {r_.destino}).toLongLong();
    // The add-ons go with the copy (the source keeps its own).
    const RowSet complementos =
        banco().Select(QStringLiteral("select codigo,descricao,valor from pre3 where item=? order by codigo"), {item});
    for (const Row& c : complementos.rows)
        banco().Exec(QStringLiteral("insert into pre3 (numero,item,codigo,descricao,valor) values (?,?,?,?,?)"),
                     {r_.destino, copia, c.value(0), c.value(1), c.value(2)});
    // The marks of all workstations go, as the source item is no longer active.
    banco().Exec(QStringLiteral("delete from pre11 where item=?"), {item});
    ++r_.movidos;
}

TransferenciaFeita Transferencia::executar()
{
    if (t_.destino == t_.origem || t_.comanda.trimmed().isEmpty()) {
        r_.resultado = ResultadoTransferencia::MesmaComanda;
        return r_;
    }
    Database& db = banco();
    Transaction tx(db);
    if (t_.destino != 0) {
        // Both record keys are taken in one call, before the target's state and last batch number
        // are read.
        TravaRegistrosPre(db, {t_.origem, t_.destino});
        const RowSet d = db.Select(QStringLiteral("select id2 from pre where numero=? and status=true"), {t_.destino});
        if (d.rows.empty()) {
            r_.resultado = ResultadoTransferencia::DestinoFechado;
            return r_;
        }
        r_.destino = t_.destino;
        id2Destino_ = d.rows.front().value(0).toString();
        // Existing batches are left alone: if the last is 3, the moved items form batch 4.
        r_.pedido = UltimoPedidoNumero(r_.destino) + 1;
    } else {
        // The target is created first because its number, needed for its record key, is not known
        // until then.
        if (!criarDestino())
            return r_;
        TravaRegistrosPre(db, {t_.origem, r_.destino});
    }
    const QDateTime agora = Clock::now();
    // Seconds are dropped and all the moved items share this time: 14:37:52 is stored as 14:37:00.
    momento_ = QDateTime(agora.date(), QTime(agora.time().hour(), agora.time().minute()));
    const QString marcados = t_.juntar ? QString()
                                       : QStringLiteral(" and exists (select 1 from pre11 m where m.item=p.item and "
                                                        "m.terminal=?)");
    // The parameters follow the placeholders: the source first, then the terminal, which is added
    // only when the marks condition is in the query.
    SqlParams p{t_.origem};
    if (!t_.juntar)
        p.add(NomeDoComputador());
    const RowSet itens =
        db.Select(QStringLiteral("select p.item from pre1 p where p.numero=? and coalesce(p.Status_item,0)=0")
                      + marcados + QStringLiteral(" order by p.item"),
                  p);
    for (const Row& i : itens.rows)
        mover(i.value(0).toLongLong());
    // Covers both an empty selection and items that mover skipped. `destino` may already hold the
    // number of a tab that is rolled back, so callers must go by `resultado`.
    if (r_.movidos == 0) {
        r_.resultado = ResultadoTransferencia::NadaMovido;
        return r_; // a target made for nothing goes with the rollback
    }
    // Needed although FecharComandaSemItens can recompute too: it does so only for a tab that
    // stays open, and a source about to be closed gets its final totals here.
    RecalcularTotaisPre(t_.origem);
    RecalcularTotaisPre(r_.destino);
    r_.origemFechada = FecharComandaSemItens(t_.origem);
    tx.commit();
    r_.resultado = ResultadoTransferencia::Feita;

    // The source's row is still there even when closed, and its number and table are read only for
    // the log text.
    const RowSet origem = db.Select(QStringLiteral("select id2,id3 from pre where numero=?"), {t_.origem});
    const Row o = origem.rows.empty() ? Row() : origem.rows.front();
    GravaLogDiario(QStringLiteral("TRANSFERENCIA DE CONSUMO ")
                   + (t_.destino == 0 ? QStringLiteral("(JUNTAR COMANDAS) ") : QString())
                   + QStringLiteral("- COMANDA ORIGINAL Nr.") + o.value(0).toString() + QStringLiteral(" R$ ")
                   + t_.consumo.trimmed() + QStringLiteral(" - MESA Nr.:") + o.value(1).toString()
                   + QStringLiteral(" PARA COMANDA Nr.") + t_.comanda + QStringLiteral(" - MESA Nr.:") + t_.mesa);
    return r_;
}

} // namespace

TransferenciaFeita TransferirConsumo(const TransferenciaConsumo& t) { return Transferencia(t).executar(); }

// With several matches the lowest record number wins. The 0 for no match can go straight into
// `destino`, where it asks for a new tab.
qint64 ProcurarComandaDestino(const QString& comanda, qint64 origem)
{
    return banco()
        .SelectValue(QStringLiteral("select numero from pre where id2=? and status=true and numero<>? order by numero"),
                     {comanda, origem})
        .toLongLong();
}
