/*
 * Adds the lines of the sale in progress to a tab or pre-sale as a new batch, opening the record
 * when no open one has its codes. Both kinds are first reduced to one Cabecalho, which
 * GravacaoPre::executar then carries through. The order matters: lock the codes, search, create if
 * needed, lock the record, number the batch, write the journal, run it, recalculate the totals,
 * commit. An existing record keeps its header fields apart from what the recalculation changes.
 */
#include "tabs/GravacaoPre.h"

#include "core/ChavesPre.h"
#include "core/TotaisPre.h"
#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/DisplayColumns.h"
#include "core/JournalNames.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/QtModelDate.h"
#include "core/ScriptJournal.h"
#include "core/SqlLiteral.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/CodigoInterno.h"
#include "tabs/ConsultasPre.h"
#include "tabs/LinhaVenda.h"

#include <QFile>
#include <QList>

#include <algorithm>
#include <utility>

namespace {

const QString kComplementos = QStringLiteral("vendanfce2");

// The header fields a save uses, whatever the kind.
struct Cabecalho {
    int tipo = 0; // pre.tipo_movimento: 2 tab, 1 pre-sale
    QString id1;
    QString id2;
    QString id3;
    QString id_pre;
    // Date and time of the batch; criarRegistro replaces both when the date is too old, so read
    // them after it has run.
    TDate data = 0;
    TTime hora = 0;
    int codigo = 0;
    QString nome;
    // Used only to fill the totals of a new record; for an existing one it is ignored.
    Currency produtos;
    bool status = false;
    QString terminal;
    QString obs[4];
    // Tabs only: stored in each item's `vendedor` column, not in the header.
    int garcom = 0;
    // Pre-sales only: stored in the header together with the name when the record is created.
    int atendente = 0;
    QString nome_atendente;
};

QString literalPre(const QString& t) { return SqlLiteral::text(t); }

// The batch moment: the record's date and its time to the minute.
QString momentoDoPedido(const Cabecalho& c)
{
    // The seconds are lost: a batch of 19:42:31 is stored as 19:42:00, the same moment for all its
    // items.
    const qvfiscal::DateTimeParts hora = qvfiscal::DecodeDateTime(c.hora);
    return SqlLiteral::dateTime(QDateTime(FromModelDate(c.data).date(), QTime(hora.hour, hora.minute)));
}

// Holds one save from start to end. It owns its header because criarRegistro fills in missing
// codes and may replace the date and time.
class GravacaoPre {
public:
    explicit GravacaoPre(Cabecalho c) : c_(std::move(c)) {}
    GravacaoPreResultado executar();

private:
    bool comanda() const { return c_.tipo == 2; }
    // Appends to the journal and leaves the database alone; `r_.jornal` must be set first.
    void linha(const QString& sql) { GravaLinhaTemp(sql, r_.jornal); }
    void travarCodigos();
    qint64 procurarAberto();
    void criarRegistro();
    void itens();

    Cabecalho c_;
    GravacaoPreResultado r_;
    Database& banco_ = dm().dbdados;
};

// The identifiers the open record is found by, as the Part's lookup order
// reads them: id1 first, then id2 (tabs) or id_pre (pre-sales).
QList<std::pair<QString, QString>> codigos(const Cabecalho& c)
{
    // Empty codes are left out, since a search for an empty text could match an unrelated record
    // whose code is empty too. A tab with no id1 and id2 "12" is looked up by id2 alone.
    QList<std::pair<QString, QString>> out;
    if (!c.id1.isEmpty())
        out.append({QStringLiteral("id1"), c.id1});
    const QString segundo = c.tipo == 2 ? c.id2 : c.id_pre;
    if (!segundo.isEmpty())
        out.append({c.tipo == 2 ? QStringLiteral("id2") : QStringLiteral("id_pre"), segundo});
    return out;
}

// Locks the codes themselves, because a record not yet created has no number to lock. Without
// this, two workstations opening the same tab at once could both find nothing and create it twice.
void GravacaoPre::travarCodigos()
{
    QStringList chaves;
    for (const auto& [coluna, codigo] : codigos(c_))
        chaves << ChaveCodigoPre(c_.tipo, coluna, codigo);
    // Sorted so that every workstation takes the locks in the same order; otherwise two saves
    // sharing both codes could each hold one and wait for the other.
    std::sort(chaves.begin(), chaves.end());
    for (const QString& chave : chaves)
        banco_.LockKey(chave);
}

// Tries the codes in the order of the list and stops at the first that matches, so id1 wins when
// the two codes point to different records. Among several matches the lowest number is taken; 0
// means no open record.
qint64 GravacaoPre::procurarAberto()
{
    for (const auto& [coluna, codigo] : codigos(c_)) {
        // A column name cannot be bound, so it is put into the text, from the fixed names in
        // codigos; kind and code are bound.
        const QVariant numero = banco_.SelectValue(
            QStringLiteral("select numero from pre where status=true and tipo_movimento=? and %1=? order by numero")
                .arg(coluna),
            {c_.tipo, codigo});
        if (!numero.isNull())
            return numero.toLongLong();
    }
    return 0;
}

// Takes the counters at once but only journals the insert, so the row does not exist until the
// script runs.
void GravacaoPre::criarRegistro()
{
    const double movimento = ProximoMovimento();
    r_.numero = ProximaPre();
    r_.novo = true;
    // Model dates count days, so a date left at 0 counts as far too old and the current moment is
    // used. A date exactly 365 days back is kept.
    if (c_.data < Clock::todayModel() - 365) {
        const QDateTime agora = Clock::now();
        c_.data = ToModelDate(agora.date());
        c_.hora = qvfiscal::EncodeTime(agora.time().hour(), agora.time().minute(), agora.time().second());
    }
    const QString n = QString::number(r_.numero);
    const QString obs = literalPre(c_.obs[0]) + u',' + literalPre(c_.obs[1]) + u',' + literalPre(c_.obs[2]) + u','
                        + literalPre(c_.obs[3]);
    const QString produtos = SqlLiteral::number(c_.produtos.toDouble());
    // Products, then services, charges and discounts at 0, then the net, equal to the products: 25
    // gives 25,0,0,0,25.
    const QString totais = produtos + QStringLiteral(",0,0,0,") + produtos;
    if (comanda()) {
        // A tab without an id1 gets one built from its movement number, and an empty id2 then
        // copies it. The id1 step must stay first, or id2 could remain empty.
        if (c_.id1.isEmpty())
            c_.id1 = CodigoInterno(PrefixoCodigoInterno::Comanda, static_cast<qint64>(movimento));
        if (c_.id2.isEmpty())
            c_.id2 = c_.id1;
        linha(QStringLiteral("insert into pre (numero,id1,id2,id3,data,hora,codigo,nome,produtos,servicos,encargos,"
                             "descontos,liquido,tipo_movimento,status,terminal,movimento,obs1_venda,obs2_venda,"
                             "obs3_venda,obs4_venda) values(")
              + n + u',' + literalPre(c_.id1) + u',' + literalPre(c_.id2) + u',' + literalPre(c_.id3) + u','
              + SqlLiteral::date(c_.data) + u',' + SqlLiteral::time(c_.hora) + u',' + QString::number(c_.codigo) + u','
              + literalPre(c_.nome) + u',' + totais + QStringLiteral(",2,") + SqlLiteral::boolean(c_.status) + u','
              + literalPre(c_.terminal) + u',' + SqlLiteral::number(movimento) + u',' + obs + QStringLiteral(");"));
        // Done only when the tab is created, and the status condition leaves a table in any other
        // state untouched. The table goes through a number, so text that is not numeric becomes 0
        // and cannot break the statement.
        if (!c_.id3.isEmpty())
            linha(QStringLiteral("update locais set status=2 where local_mesa=")
                  + QString::number(c_.id3.trimmed().toLongLong()) + QStringLiteral(" and status=0;"));
        return;
    }
    // A pre-sale without a client gets client 1 and the name CONSUMIDOR, each filled in
    // separately; a tab stores both as received.
    const int codigo = c_.codigo == 0 ? 1 : c_.codigo;
    const QString nome = c_.nome.isEmpty() ? QStringLiteral("CONSUMIDOR") : c_.nome;
    linha(QStringLiteral("insert into pre (numero,id1,id_pre,id2,data,hora,codigo,nome,produtos,servicos,encargos,"
                         "descontos,liquido,tipo_movimento,status,terminal,movimento,obs1_venda,obs2_venda,obs3_venda,"
                         "obs4_venda,atendente,nome_atendente) values(")
          + n + u',' + literalPre(c_.id1) + u',' + literalPre(c_.id_pre) + u',' + literalPre(c_.id2) + u','
          + SqlLiteral::date(c_.data) + u',' + SqlLiteral::time(c_.hora) + u',' + QString::number(codigo) + u','
          + literalPre(nome) + u',' + totais + QStringLiteral(",1,") + SqlLiteral::boolean(c_.status) + u','
          + literalPre(c_.terminal) + u',' + SqlLiteral::number(movimento) + u',' + obs + u','
          + QString::number(c_.atendente) + u',' + literalPre(c_.nome_atendente) + QStringLiteral(");"));
}

// Journals one item per line of the sale, each followed by its add-ons. The record number, the
// batch number and the final date and time must be known by now, which is why executar calls it
// last before the script.
void GravacaoPre::itens()
{
    const QString n = QString::number(r_.numero);
    const QString pedido = QString::number(r_.pedido);
    const QString momento = momentoDoPedido(c_);
    const VendaEmCurso venda;
    int posicao = 0;
    for (const Row& r : venda.linhas.rows) {
        const LinhaVenda l(venda.linhas, r);
        const QString noMovimento = pedido + QString::number(++posicao);
        const double qtde = l.exibido("qtde");
        // The discount of one unit; multiplied by the quantity it gives the item's total discount.
        const double desconto = l.exibido("deconto_valor");
        QString sql = QStringLiteral("insert into pre1 (numero,codigo,ref,descricao,un,barra,marca,grupo,qtde,"
                                     "valor_bruto_unitario,desconto_percentual,desconto_valor,valor_liquido_unitario,"
                                     "valor_encargos_unitario,valor_bruto_total,valor_desconto_total,"
                                     "valor_encargos_total,valor_liquido_total,pedido_numero,impressora,impresso,etapa,"
                                     "tipo_movimento,");
        // This column and its value further down depend on the same condition and hold the same
        // place, just before `item_no_movimento`. Changing one without the other shifts the values
        // that follow.
        if (comanda())
            sql += QStringLiteral("vendedor,");
        // Brand and group come from the sale's own line here, without a product lookup. Each item
        // starts as not printed and at stage 1.
        sql += QStringLiteral("item_no_movimento,data_hora_pedido) values(") + n + u',' + l.inteiro("codigo") + u','
               + literalPre(l.texto("ref")) + u',' + literalPre(l.texto("descricao")) + u',' + literalPre(l.texto("un"))
               + u',' + literalPre(l.texto("barra")) + u',' + literalPre(l.texto("marca")) + u','
               + literalPre(l.texto("linha")) + u',' + SqlLiteral::number(qtde) + u','
               + SqlLiteral::number(l.exibido("valor_unitario")) + u','
               + SqlLiteral::number(l.exibido("desconto_percentual")) + u',' + SqlLiteral::number(desconto) + u','
               + SqlLiteral::number(l.exibido("valor_unitario")) + QStringLiteral(",0,")
               + SqlLiteral::number(l.exibido("total_bruto")) + u',' + SqlLiteral::number(desconto * qtde)
               + QStringLiteral(",0,") + SqlLiteral::number(l.exibido("total_liquido")) + u',' + pedido + u','
               + l.inteiro("impressora") + QStringLiteral(",false,1,") + QString::number(c_.tipo) + u',';
        if (comanda())
            sql += QString::number(c_.garcom) + u',';
        linha(sql + noMovimento + u',' + momento + QStringLiteral(");"));

        // The add-ons join their item inside the transaction: its pre1.item
        // is whatever the engine gave it.
        const qint64 item = l.valor(QStringLiteral("item_na_venda")).toLongLong();
        for (const Row* a : venda.complementosDa(item)) {
            const LinhaVenda complemento(venda.complementos, *a, kComplementos);
            // Reads the item key from the row the script has just inserted, so it must follow that
            // insert. Record, batch and position together find this item and not one of an earlier
            // batch.
            linha(QStringLiteral("insert into pre3 (numero,item,codigo,descricao,valor) select ") + n
                  + QStringLiteral(",item,") + complemento.inteiro("codigo") + u','
                  + literalPre(complemento.texto("descricao").left(30)) + u','
                  + SqlLiteral::number(complemento.exibido("valor")) + QStringLiteral(" from pre1 where numero=") + n
                  + QStringLiteral(" and pedido_numero=") + pedido + QStringLiteral(" and item_no_movimento=")
                  + noMovimento + u';');
        }
    }
}

// Runs the save and returns the record number, the batch number and whether the record is new. A
// failure leaves before the commit, so no part of the batch stays.
GravacaoPreResultado GravacaoPre::executar()
{
    const QDateTime agora = Clock::now();
    r_.jornal = comanda() ? JournalNames::comanda(agora) : JournalNames::prevenda(agora);
    const QString arquivo = ProgramFolder::file(QStringLiteral("temp/") + r_.jornal);
    // The journal is appended to, so statements left under the same name would otherwise run
    // again.
    QFile::remove(arquivo);

    Transaction tx(banco_);
    // Inside the transaction and before the search, so the answer of procurarAberto still holds
    // when criarRegistro acts on it.
    travarCodigos();
    r_.numero = procurarAberto();
    if (r_.numero == 0)
        criarRegistro();
    // Taken after the code locks and before the batch number is read. Two batches for one record
    // would otherwise both read 3 as the last and both become 4.
    banco_.LockKey(ChaveRegistroPre(r_.numero));
    r_.pedido = UltimoPedidoNumero(r_.numero) + 1;
    itens();
    ExecutaScriptTransacao(r_.jornal);
    // Has to follow the script, since the new items are not in the table before it. Its own
    // transaction and lock on the same key sit within the ones open here, so the commit below
    // covers the totals too.
    RecalcularTotaisPre(r_.numero);
    tx.commit();
    return r_;
}

} // namespace

namespace {

// The header fields a tab and a pre-sale share.
template <class Registro> Cabecalho cabecalhoDe(int tipo, const Registro& r)
{
    // Works for any record type with these member names. What only one kind has, such as id3 or
    // id_pre, is left at its default for the caller to set.
    Cabecalho c;
    c.tipo = tipo;
    c.id1 = r.id1;
    c.id2 = r.id2;
    c.data = r.data;
    c.hora = r.hora;
    c.codigo = r.codigo;
    c.nome = r.nome;
    c.produtos = r.produtos;
    c.status = r.status;
    c.terminal = r.terminal;
    c.obs[0] = r.obs1_venda;
    c.obs[1] = r.obs2_venda;
    c.obs[2] = r.obs3_venda;
    c.obs[3] = r.obs4_venda;
    return c;
}

} // namespace

GravacaoPreResultado GravarItensComanda(const TComanda& comanda)
{
    // Kind 2 selects the tab's rules throughout: lookup by id1 then id2, codes filled in when
    // missing, and a waiter on each item.
    Cabecalho c = cabecalhoDe(2, comanda);
    c.id3 = comanda.id3;
    c.garcom = comanda.garcom;
    return GravacaoPre(std::move(c)).executar();
}

GravacaoPreResultado GravarItensPreVenda(const TPre& pre)
{
    // Kind 1 makes id_pre the second lookup code; id2 is still stored but finds nothing.
    Cabecalho c = cabecalhoDe(1, pre);
    c.id_pre = pre.id_pre;
    c.atendente = pre.atendente;
    c.nome_atendente = pre.nome_atendente;
    return GravacaoPre(std::move(c)).executar();
}

// Can be called alone or inside another save. The record's lock keeps the totals from being worked
// out while another save of the same record is still adding items.
void RecalcularTotaisPre(qint64 numero)
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    banco.LockKey(ChaveRegistroPre(numero));
    banco.Exec(SqlTotaisPre(), {numero});
    tx.commit();
}
