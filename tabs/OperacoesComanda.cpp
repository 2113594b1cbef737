/*
 * Changes an open tab's marks, items, batches and table in the shop's database. The tab operations
 * open a transaction, take the record key, and only then read the state they decide on; returning
 * before the commit drops what was written. Item changes finish by recomputing the totals.
 * Whatever empties a table first writes the tab's own change and then calls
 * LiberarMesaSemComandas, which looks for open tabs still sitting there.
 */
#include "tabs/OperacoesComanda.h"

#include "core/ChavesPre.h"
#include "core/ComputerName.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "tabs/GravacaoPre.h"
#include "core/ShopDatabase.h"

namespace {

using bancoloja::banco;

// A null Status_item counts as active. The text is appended to a where clause over pre1, so it
// must follow an "and".
const QString kAtivo = QStringLiteral("coalesce(Status_item,0)=0");

// The tab an item belongs to, its record key taken; 0 when the item is gone.
qint64 travarTabDoItem(qint64 item)
{
    // The key is built from the tab's number, so this one read has to come before the lock.
    // Callers read the item's status afterwards through situacao, with the key held.
    const QVariant numero = banco().SelectValue(QStringLiteral("select numero from pre1 where item=?"), {item});
    if (numero.isNull())
        return 0;
    banco().LockKey(ChaveRegistroPre(numero.toLongLong()));
    return numero.toLongLong();
}

// The item's state as it stands now (null: empty), or nothing when it is gone.
std::optional<int> situacao(qint64 item)
{
    const RowSet rs = banco().Select(QStringLiteral("select coalesce(Status_item,0) from pre1 where item=?"), {item});
    if (rs.rows.empty())
        return std::nullopt;
    return rs.rows.front().value(0).toInt();
}

// The table as pre.id3 and locais.local_mesa know it: the figures of the text.
QVariant numeroMesa(const QString& mesa) { return mesa.trimmed().toLongLong(); }

// `exceto` leaves one tab out of the search, so that a tab being moved is not stopped by itself.
// LiberarMesaSemComandas passes 0 to leave out none.
bool mesaComOutrasComandas(const QString& mesa, qint64 exceto)
{
    return !banco()
                .Select(QStringLiteral("select numero from pre where numero<>? and status=true and id3=?"),
                        {exceto, mesa.trimmed()})
                .rows.empty();
}

} // namespace

void LimparMarcasDoTerminal()
{
    Transaction tx(banco());
    banco().Exec(QStringLiteral("delete from pre11 where terminal=?"), {NomeDoComputador()});
    tx.commit();
}

// Works as a toggle: it tries to delete this workstation's mark, and a count of 0 deleted rows
// means there was none, so one is inserted. Calling it twice on an active item leaves it as it
// was.
Marcacao MarcarItemComanda(qint64 item)
{
    Transaction tx(banco());
    const qint64 numero = travarTabDoItem(item);
    const std::optional<int> status = numero == 0 ? std::nullopt : situacao(item);
    if (!status)
        return Marcacao::Inexistente;
    if (*status != 0)
        return Marcacao::NaoAtivo;
    const QString terminal = NomeDoComputador();
    Marcacao feito = Marcacao::Desmarcado;
    // Only this workstation's mark goes: another's selection is its own.
    if (banco().Exec(QStringLiteral("delete from pre11 where item=? and terminal=?"), {item, terminal}) == 0) {
        banco().Exec(QStringLiteral("insert into pre11(numero,item,terminal) values(?,?,?)"), {numero, item, terminal});
        feito = Marcacao::Marcado;
    }
    tx.commit();
    return feito;
}

Currency TotalSelecionadoComanda(qint64 numero)
{
    // The `exists` test adds each item's value once, however many mark rows it has.
    return MoedaDaColuna(
        banco().SelectValue(QStringLiteral("select sum(p.valor_liquido_total) from pre1 p where p.numero=? and exists "
                                           "(select 1 from pre11 m where m.item=p.item and m.terminal=?)"),
                            {numero, NomeDoComputador()}));
}

int QtdeItensMarcadosTerminal(qint64 numero)
{
    return banco()
        .SelectValue(QStringLiteral("select count(numero) qtde from pre11 where terminal=? and numero=?"),
                     {NomeDoComputador(), numero})
        .toInt();
}

void ApagarComanda(qint64 numero)
{
    Transaction tx(banco());
    banco().LockKey(ChaveRegistroPre(numero));
    // The table has to be read before the `pre` row that holds it is deleted.
    const QString mesa =
        banco().SelectValue(QStringLiteral("select id3 from pre where numero=?"), {numero}).toString().trimmed();
    for (const char* tabela : {"pre", "pre1", "pre3", "pre11"})
        banco().Exec(QStringLiteral("delete from %1 where numero=?").arg(QLatin1String(tabela)), {numero});
    // Comes after the deletes; before them this tab would still be found open on its table and the
    // table would stay in use.
    LiberarMesaSemComandas(mesa);
    tx.commit();
}

bool PedidoTemAdiantamentos(qint64 numero)
{
    return banco()
               .SelectValue(
                   QStringLiteral("select count(*) from pre2 where numero=? and coalesce(estornado,false)<>true"),
                   {numero})
               .toInt()
           > 0;
}

bool ApagarPedido(qint64 numero)
{
    Transaction tx(banco());
    banco().LockKey(ChaveRegistroPre(numero));
    // Checked with the record key held and before the first delete, so a refusal leaves the order
    // as it was.
    if (PedidoTemAdiantamentos(numero))
        return false;
    for (const char* tabela : {"pre", "pre1", "pre3", "pre11"})
        banco().Exec(QStringLiteral("delete from %1 where numero=?").arg(QLatin1String(tabela)), {numero});
    tx.commit();
    return true;
}

// Swaps an item between active (0 or null) and deleted (1). Other states, such as 4 for a
// transferred item, return NaoPermitido with nothing written.
AlteracaoItem AlternarItemComanda(qint64 item)
{
    Transaction tx(banco());
    const qint64 numero = travarTabDoItem(item);
    const std::optional<int> status = numero == 0 ? std::nullopt : situacao(item);
    if (!status)
        return AlteracaoItem::Inexistente;
    AlteracaoItem feito;
    if (*status == 0) {
        banco().Exec(QStringLiteral("update pre1 set Status_item=1,Obs=? where item=?"),
                     {QStringLiteral("EXCLUSÃO"), item});
        // No terminal in the condition: the marks of all workstations go, since a deleted item can
        // no longer be paid or moved. Reactivating the item does not bring them back.
        banco().Exec(QStringLiteral("delete from pre11 where item=?"), {item});
        feito = AlteracaoItem::Desativado;
    } else if (*status == 1) {
        banco().Exec(QStringLiteral("update pre1 set Status_item=0,Obs=null where item=?"), {item});
        feito = AlteracaoItem::Reativado;
    } else {
        return AlteracaoItem::NaoPermitido;
    }
    RecalcularTotaisPre(numero);
    tx.commit();
    return feito;
}

int CancelarPedidoComanda(qint64 numero, int pedido)
{
    Transaction tx(banco());
    banco().LockKey(ChaveRegistroPre(numero));
    // The marks go first because the subquery picks the batch's active items. After the update
    // below those items have status 1 and it would find none of them.
    banco().Exec(QStringLiteral("delete from pre11 where item in (select item from pre1 where numero=? and "
                                "pedido_numero=? and ")
                     + kAtivo + u')',
                 {numero, pedido});
    // Paid and transferred items stay as they are: their money is elsewhere.
    const int cancelados = banco().Exec(
        QStringLiteral("update pre1 set Status_item=1,Obs=? where numero=? and pedido_numero=? and ") + kAtivo,
        {QStringLiteral("EXCLUSÃO"), numero, pedido});
    RecalcularTotaisPre(numero);
    tx.commit();
    return cancelados;
}

void TrocarGarcomPedido(qint64 numero, int pedido, int vendedor)
{
    Transaction tx(banco());
    banco().LockKey(ChaveRegistroPre(numero));
    // There is no status condition, so deleted, paid and transferred items of the batch change
    // waiter too. No amount changes, hence no recomputing of totals.
    banco().Exec(QStringLiteral("update pre1 set vendedor=? where numero=? and pedido_numero=?"),
                 {vendedor, numero, pedido});
    tx.commit();
}

// Opens no transaction of its own: it runs inside the caller's, after the caller has closed,
// deleted or moved its tab. An empty table name does nothing.
void LiberarMesaSemComandas(const QString& mesa)
{
    if (mesa.trimmed().isEmpty() || mesaComOutrasComandas(mesa, 0))
        return;
    banco().Exec(QStringLiteral("update locais set status=0 where local_mesa=?"), {numeroMesa(mesa)});
}

bool FecharComandaSemItens(qint64 numero)
{
    Transaction tx(banco());
    banco().LockKey(ChaveRegistroPre(numero));
    // Only active items keep a tab open. One whose items are all paid, deleted or transferred
    // counts 0 and is closed.
    const int ativos =
        banco()
            .SelectValue(QStringLiteral("select count(*) qtde from pre1 where numero=? and ") + kAtivo, {numero})
            .toInt();
    if (ativos > 0) {
        RecalcularTotaisPre(numero);
        tx.commit();
        return false;
    }
    // The status must be false before the table is looked at, or this tab itself would keep it in
    // use.
    banco().Exec(QStringLiteral("update pre set status=false where numero=?"), {numero});
    LiberarMesaSemComandas(
        banco().SelectValue(QStringLiteral("select id3 from pre where numero=?"), {numero}).toString());
    tx.commit();
    return true;
}

// Moving a tab from table 5 to 8 writes 8 in id3, frees 5 if no other open tab has it, and turns 8
// from status 0 to 2. Every refusal returns before the first write, so the caller can ask the
// operator and call again with `aceitarOcupada`.
TrocaMesa TrocarMesaComanda(qint64 numero, const QString& mesa, bool aceitarOcupada)
{
    const PathSettings path(dm().dblocal);
    const QString nova = mesa.trimmed();
    if (nova.isEmpty() && path.get(PathField::COMANDA_Exigir_Mesa))
        return TrocaMesa::MesaExigida;
    Transaction tx(banco());
    banco().LockKey(ChaveRegistroPre(numero));
    // Read again under the key, as the tab may have been closed since the screen showed it.
    const RowSet tab = banco().Select(QStringLiteral("select id3 from pre where numero=? and status=true"), {numero});
    if (tab.rows.empty())
        return TrocaMesa::Inexistente;
    if (!nova.isEmpty() && mesaComOutrasComandas(nova, numero)) {
        if (!path.get(PathField::COMANDA_Comandas_por_Mesa))
            return TrocaMesa::MesaOcupada;
        if (!aceitarOcupada)
            return TrocaMesa::MesaOcupadaPergunta;
    }
    const QString antiga = tab.rows.front().value(0).toString().trimmed();
    // No table is stored as a null of text type, not as an empty string.
    banco().Exec(QStringLiteral("update pre set id3=? where numero=?"),
                 {nova.isEmpty() ? QVariant(QMetaType(QMetaType::QString)) : QVariant(nova), numero});
    // Runs after id3 has changed, so this tab no longer counts at its old table. When the table
    // stays the same there is nothing to free.
    if (antiga != nova)
        LiberarMesaSemComandas(antiga);
    // Only a free table (status 0) becomes in use; one with any other status keeps it.
    if (!nova.isEmpty())
        banco().Exec(QStringLiteral("update locais set status=2 where local_mesa=? and status=0"), {numeroMesa(nova)});
    tx.commit();
    return TrocaMesa::Feita;
}
