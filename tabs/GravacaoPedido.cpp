/*
 * Turns the sale in progress into a script of SQL statements in temp and runs it as one
 * transaction. GravarItensPedido builds a GravacaoPedido, whose executar settles the net total,
 * the number and the journal name; the header, address and item steps then append their
 * statements, and the tables change when the script runs at the end. Those steps share the record
 * number and journal name, so both must be set before the first statement is written. The
 * remaining functions answer questions about open orders and draw a new order's code.
 */
#include "tabs/GravacaoPedido.h"

#include "core/ChavesPre.h"
#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/JournalNames.h"
#include "core/ProductLookups.h"
#include "core/ProgramFolder.h"
#include "core/ScriptJournal.h"
#include "core/SqlLiteral.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/CodigoInterno.h"
#include "tabs/LinhaVenda.h"

#include <QFile>

#include <algorithm>

namespace {

QString literal(const QString& t) { return SqlLiteral::text(t); }

// A moment to the minute, as the orders keep their times.
QString horaMinuto(TTime hora)
{
    // Seconds are dropped: 14:35:50 is written as 14:35:00.
    const qvfiscal::DateTimeParts p = qvfiscal::DecodeDateTime(hora);
    return SqlLiteral::time(QTime(p.hour, p.minute));
}

// One object serves one save: the journal name, number and result build up in its members as
// executar goes along.
class GravacaoPedido {
public:
    explicit GravacaoPedido(const PedidoAGravar& p) : p_(p) {}
    GravacaoPedidoResultado executar();

private:
    bool edicao() const { return p_.pedido.edicao; }
    // Appends one statement to the journal; nothing reaches the database here. `r_.jornal` must
    // already be named.
    void linha(const QString& sql) { GravaLinhaTemp(sql, r_.jornal); }
    QString cliente() const { return QString::number(p_.cliente == 0 ? 1 : p_.cliente); }
    QString observacoes() const;
    void novoCabecalho(const QDateTime& agora);
    void cabecalhoEditado();
    void endereco();
    void itens();

    // A reference, not a copy: the caller's order has to outlive this object, as it does in
    // GravarItensPedido, where the object lasts for one expression.
    const PedidoAGravar& p_;
    GravacaoPedidoResultado r_;
    // The record number as text, spliced into the statements; empty until executar fills it.
    QString n_;
};

// The four observation values in column order, for the insert's value list. The update names each
// column and so writes them itself.
QString GravacaoPedido::observacoes() const
{
    const TPedido& p = p_.pedido;
    return literal(p.obs1_venda) + u',' + literal(p.obs2_venda) + u',' + literal(p.obs3_venda) + u','
           + literal(p.obs4_venda);
}

// The values follow the column list one for one. The two zeros are services and charges, 3 is the
// order kind and true leaves it open. `liquido` already contains the delivery fee, so it can
// exceed products minus discounts.
void GravacaoPedido::novoCabecalho(const QDateTime& agora)
{
    const TPedido& p = p_.pedido;
    const QString id_pre = p_.identificador.isEmpty() ? r_.id1 : p_.identificador;
    linha(QStringLiteral("insert into pre (numero,id1,id_pre,data,hora,codigo,produtos,servicos,encargos,descontos,"
                         "liquido,tipo_movimento,status,terminal,obs1_venda,obs2_venda,obs3_venda,obs4_venda,"
                         "data_entrega,hora_entrega) values (")
          + n_ + u',' + literal(r_.id1) + u',' + literal(id_pre) + u',' + SqlLiteral::date(agora.date()) + u','
          + SqlLiteral::time(QTime(agora.time().hour(), agora.time().minute())) + u',' + cliente() + u','
          + SqlLiteral::number(p_.produtos.toDouble()) + QStringLiteral(",0,0,")
          + SqlLiteral::number(p_.descontos.toDouble()) + u',' + SqlLiteral::number(r_.liquido.toDouble())
          + QStringLiteral(",3,true,") + literal(p_.terminal) + u',' + observacoes() + u','
          + SqlLiteral::date(p.data_entrega) + u',' + horaMinuto(p.hora_entrega) + QStringLiteral(");"));
}

// Number, codes, creation date and time, kind, status and terminal are left as the order was first
// saved.
void GravacaoPedido::cabecalhoEditado()
{
    const TPedido& p = p_.pedido;
    linha(QStringLiteral("update pre set codigo=") + cliente() + QStringLiteral(",produtos=")
          + SqlLiteral::number(p_.produtos.toDouble()) + QStringLiteral(", descontos=")
          + SqlLiteral::number(p_.descontos.toDouble()) + QStringLiteral(", liquido=")
          + SqlLiteral::number(r_.liquido.toDouble()) + QStringLiteral(", data_entrega=")
          + SqlLiteral::date(p.data_entrega) + QStringLiteral(", hora_entrega=") + horaMinuto(p.hora_entrega)
          + QStringLiteral(",obs1_venda=") + literal(p.obs1_venda) + QStringLiteral(",obs2_venda=")
          + literal(p.obs2_venda) + QStringLiteral(",obs3_venda=") + literal(p.obs3_venda)
          + QStringLiteral(",obs4_venda=") + literal(p.obs4_venda) + QStringLiteral(" where numero=") + n_ + u';');
    // endereco and itens insert everything again, so these deletes must stand before their
    // statements in the journal; otherwise an edited order would hold its old and new items
    // together.
    for (const char* tabela : {"pre1", "pre3", "pre8"})
        linha(QStringLiteral("delete from %1 where numero=").arg(QLatin1String(tabela)) + n_ + u';');
}

void GravacaoPedido::endereco()
{
    const TPedido& p = p_.pedido;
    // On an edit the old `pre8` row is already dropped by the journal at this point, so leaving
    // here is what removes the address of an order that no longer has delivery data.
    if (!PedidoTemEntrega(p))
        return;
    linha(QStringLiteral("Insert into pre8 (numero,entrega_endereco,entrega_nro,entrega_bairro,entrega_cidade,"
                         "entrega_uf,entrega_cep,entrega_complemento,entrega_referencia,entrega_taxa_entrega) values (")
          + n_ + u',' + literal(p.entrega_endereco) + u',' + literal(p.entrega_nro) + u',' + literal(p.entrega_bairro)
          + u',' + literal(p.entrega_cidade) + u',' + literal(p.entrega_uf) + u',' + literal(p.entrega_cep) + u','
          + literal(p.entrega_complemento) + u',' + literal(p.entrega_referencia) + u','
          + SqlLiteral::number(std::max(p.entrega_taxa_entrega, Currency()).toDouble()) + QStringLiteral(");"));
}

// Writes, for each line of the sale, its item, then that item's add-ons, then its printer ticket.
// The add-on statements look their item up, so the item's insert has to come before them.
void GravacaoPedido::itens()
{
    const VendaEmCurso venda;
    int numero = 0;
    for (const Row& r : venda.linhas.rows) {
        const LinhaVenda l(venda.linhas, r);
        // Counts the lines from 1. The same value is stored as `item_no_movimento`, finds the item
        // again for its add-ons and goes into the ticket's `item` column.
        const QString posicao = QString::number(++numero);
        const QString codigo = l.inteiro("codigo");
        const double qtde = l.exibido("qtde");
        // The discount of one unit: 2 units at 1,50 give a `valor_desconto_total` of 3,00.
        const double desconto = l.exibido("deconto_valor");
        // A line without a printer reads as "0". For printer 3 both kinds of save write 3; for "0"
        // a new order writes null and an edit 0, and neither adds a ticket.
        const bool temImpressora = l.inteiro("impressora") != QLatin1String("0");
        // A new order keeps an empty printer empty; an edit writes 0.
        const QString impressora = temImpressora || edicao() ? l.inteiro("impressora") : QStringLiteral("null");
        linha(QStringLiteral("insert into pre1 (numero,codigo,ref,descricao,un,barra,marca,grupo,qtde,"
                             "valor_bruto_unitario,desconto_percentual,desconto_valor,valor_liquido_unitario,"
                             "valor_encargos_unitario,valor_bruto_total,valor_desconto_total,valor_encargos_total,"
                             "valor_liquido_total,comanda_ordem_lcto,item_no_movimento,impressora) ")
              + (edicao() ? QStringLiteral("values (") : QStringLiteral("values(")) + n_ + u',' + codigo + u','
              + literal(l.texto("ref")) + u',' + literal(l.texto("descricao")) + u',' + literal(l.texto("un")) + u','
              + literal(l.texto("barra")) + u',' + literal(MarcaDoProduto(codigo)) + u','
              + literal(LinhaDoProduto(codigo)) + u',' + SqlLiteral::number(qtde) + u','
              + SqlLiteral::number(l.exibido("valor_unitario")) + u','
              + SqlLiteral::number(l.exibido("desconto_percentual")) + u',' + SqlLiteral::number(desconto) + u','
              + SqlLiteral::number(l.exibido("valor_liq_unitario")) + QStringLiteral(",0,")
              + SqlLiteral::number(l.exibido("total_bruto")) + u',' + SqlLiteral::number(desconto * qtde)
              + QStringLiteral(",0,") + SqlLiteral::number(l.exibido("total_liquido")) + QStringLiteral(",null,")
              + posicao + u',' + impressora + QStringLiteral(");"));

        // The add-ons join their item inside the transaction: its pre1.item
        // is whatever the engine gave it.
        const qint64 item = l.valor(QStringLiteral("item_na_venda")).toLongLong();
        // Add-ons are matched by the line's key in the sale, which need not equal its position: if
        // the lines have keys 2 and 5, the add-ons of key 5 belong to position 2.
        for (const Row* a : venda.complementosDa(item)) {
            const LinhaVenda c(venda.complementos, *a, QStringLiteral("vendanfce2"));
            // An insert from a select, so the item key is read when the script runs. Order number
            // and position pick out one item, because a new order has no earlier items and an edit
            // has deleted them. The description is cut to 30 characters before it is quoted, so
            // the cut cannot fall inside the quoting.
            linha((edicao() ? QStringLiteral("insert into pre3 (NUMERO,ITEM,CODIGO,DESCRICAO,VALOR) select ")
                            : QStringLiteral("insert into pre3(numero,item,codigo,descricao,valor) select "))
                  + n_ + QStringLiteral(",item,") + c.inteiro("codigo") + u','
                  + literal(RemoveAcentos(c.texto("descricao")).left(30)) + u','
                  + SqlLiteral::number(c.exibido("valor")) + QStringLiteral(" from pre1 where numero=") + n_
                  + QStringLiteral(" and item_no_movimento=") + posicao + u';');
        }
        if (temImpressora) {
            // A blank ticket number is stored as null, so that it is not taken for ticket 0.
            const QString ticket = l.texto("numero_ticket").trimmed();
            linha(QStringLiteral("insert into pre10(numero,item,impressora,numero_ticket) values(") + n_ + u','
                  + posicao + u',' + l.inteiro("impressora") + u','
                  + (ticket.isEmpty() ? QStringLiteral("null") : l.inteiro("numero_ticket")) + QStringLiteral(");"));
        }
    }
}

// Runs the whole save. The net is products minus discounts plus the fee: 100,00 − 10,00 + 5,00
// gives 95,00. A failure leaves through an exception before the commit, and a refusal returns with
// `itensPagos` set, so callers must check that flag before treating the result as saved.
GravacaoPedidoResultado GravacaoPedido::executar()
{
    const QDateTime agora = Clock::now();
    // The sale's totals are cents already; a fee read back from an older
    // record may not be, so the net is put in cents once.
    r_.liquido = EmCentavos(p_.produtos - p_.descontos + p_.pedido.entrega_taxa_entrega);
    Database& banco = dm().dbdados;
    // An edit keeps the number and code it was loaded with. A new order draws both before the
    // transaction below opens, so a later rollback does not hand them back and may leave a gap in
    // the sequence.
    if (edicao()) {
        r_.numero = p_.pedido.numero;
        r_.id1 = p_.pedido.id1;
    } else {
        r_.numero = ProximaPre();
        r_.id1 = ProximoCodigoPedido();
    }
    n_ = QString::number(r_.numero);
    // The name includes the record number, which is why the number is settled first.
    r_.jornal = edicao() ? JournalNames::edicaoPre(r_.numero, agora) : JournalNames::insercaoNovaPre(r_.numero, agora);
    // Statements are appended, so a leftover journal of the same name would have its old
    // statements run again with the new ones.
    QFile::remove(ProgramFolder::file(QStringLiteral("temp/") + r_.jornal));

    Transaction tx(banco);
    // The saves of tabs and pre-sales and the recalculation of totals lock the same key, so work
    // on one record is done in turn. The lock must come before the check for paid items, or a
    // payment could slip in between the check and the rewrite.
    banco.LockKey(ChaveRegistroPre(r_.numero));
    // Another workstation may have charged an item since the order was
    // loaded: its items are then no longer ours to rewrite.
    if (edicao() && PedidoTemItensPagos(r_.numero)) {
        // Left before any statement is journalled and without a commit, so the order stays as it
        // is.
        r_.itensPagos = true;
        return r_;
    }
    // The header goes first: it creates the `pre` row the others refer to or, on an edit, clears
    // the way for the new items.
    if (edicao())
        cabecalhoEditado();
    else
        novoCabecalho(agora);
    endereco();
    itens();
    // Up to here the statements exist in the file alone; this runs them inside `tx`, and the
    // commit makes header, address, items and tickets visible together.
    ExecutaScriptTransacao(r_.jornal);
    tx.commit();
    return r_;
}

} // namespace

GravacaoPedidoResultado GravarItensPedido(const PedidoAGravar& p) { return GravacaoPedido(p).executar(); }

// Closed orders do not count, so their identifier can be used again. No matching row gives a null
// value and so false.
bool PedidoAbertoComIdentificador(const QString& identificador)
{
    return !dm().dbdados
                .SelectValue(
                    QStringLiteral("select numero from pre where tipo_movimento=3 and status=true and id_pre=?"),
                    {identificador})
                .isNull();
}

// Looks at the items as they are stored now, so the answer holds for a following write only while
// the record's lock is held, as in executar.
bool PedidoTemItensPagos(qint64 numero)
{
    return dm().dbdados
               .SelectValue(QStringLiteral("select count(*) from pre1 where numero=? and Status_item=2"), {numero})
               .toInt()
           > 0;
}

// Tries counter values until one gives a code no open order has. If the counter stands at 41, next
// gives 42 and this order tries 41; should an open order hold that code, the next pass tries 42.
// Each pass advances the counter, so values passed over are not tried again.
QString ProximoCodigoPedido()
{
    for (;;) {
        // The counter is advanced and read back at once: the value before
        // the step is this order's.
        const qint64 valor = Counters::next(dm().dbdados, "contadorpedidos") - 1;
        const QString codigo = CodigoInterno(PrefixoCodigoInterno::Pedido, valor);
        if (dm().dbdados
                .SelectValue(QStringLiteral("select numero from pre where tipo_movimento=3 and status=true and id1=?"),
                             {codigo})
                .isNull())
            return codigo;
    }
}

// Either part is enough: a fee without an address still gets a `pre8` row, while a fee of exactly
// 0 with no address does not.
bool PedidoTemEntrega(const TPedido& p) { return PedidoComEndereco(p) || p.entrega_taxa_entrega > Currency(); }
