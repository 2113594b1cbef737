/*
 * Posts, reverses, deletes and edits purchases with SQL on the shop's database, and hands the
 * screens their three linked purchase cursors. Posting and reversal are mirror images: each claims
 * the header by changing its status under a condition on the old one, and only then moves stock,
 * item stamps and payables. The movement number is the thread between an installment and its
 * payable, so it is stamped when the installment is saved, copied at posting and looked up again
 * at reversal. Express entry skips the open state: its header and items are written as posted, and
 * the header's total is summed again after each item written or deleted.
 */
#include "products/Compras.h"

#include "core/Clock.h"
#include "core/Counters.h"
#include "core/DataSet.h"
#include "core/DisplayDataSet.h"
#include "core/ProductLookups.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/Utf8.h"
#include "core/ShopDatabase.h"

namespace {

using bancoloja::banco;

// A purchase cursor hooked to its display columns once, opened on no row
// until a screen filters it.
DataSet& cursor(const char* componente, const char* tabela, DataSet* mestre)
{
    // The same component name has to give the same dataset, because the mark that setup is done is
    // kept as a property on the dataset itself.
    DataSet& t = dm().Tabela(QString::fromLatin1(componente), banco(), QString::fromLatin1(tabela));
    if (!t.property("qv_exibicao").toBool()) {
        // The link on numero is made before the detail opens, so it needs no filter of its own.
        // The master is passed as an already prepared cursor, since tblcompra1 and tblcompra2 call
        // tblcompra first.
        if (mestre)
            t.SetMaster(mestre, QStringLiteral("numero"));
        if (!t.Active()) {
            if (!mestre) {
                // A cursor without a master would otherwise load the whole table on its first use.
                t.SetFilter(QStringLiteral("numero<0"));
                t.SetFiltered(true);
            }
            t.Open();
        }
        LigaExibicao(t, QString::fromLatin1(tabela));
        // Marked last, so a setup that throws halfway is tried again on the next call.
        t.setProperty("qv_exibicao", true);
    }
    return t;
}

// A movement number counts only when it is set and not 0: payables are never
// found by an empty one.
bool temMovimento(const QVariant& v) { return !v.isNull() && v.toDouble() != 0; }

// Posts an open purchase. The order matters: claim the header, check the items, move stock and
// prices, write the payables, commit. A refusal rolls the claim back too, so the header stays as
// it was found.
ResultadoCompra lancar(int numero)
{
    Database& db = banco();
    // Date and time are read once, so every item of the purchase carries the same stamp.
    const QDate hoje = Clock::today();
    const QDateTime agora = Clock::now();
    Transaction tx(db);
    // The claim: a second workstation posting the same purchase changes no
    // row here and leaves without moving anything.
    if (db.Exec(QStringLiteral("update compra set status='B',data=? where numero=? and status='A'"), {hoje, numero})
        != 1) {
        tx.rollback();
        return ResultadoCompra::JaLancada;
    }
    // LancarCompra has already asked this, but outside the transaction; an item may have lost its
    // product since then.
    if (!CompraAssociada(numero)) {
        tx.rollback();
        return ResultadoCompra::FaltaAssociar;
    }
    // The item order decides which line wins when a product appears twice: the later one
    // overwrites the cost and price set by the earlier one.
    const RowSet itens = db.Select(
        QStringLiteral(
            "select item,codigo,qtde,custo,vl_venda,compra_baixada from compra1 where numero=? order by item"),
        {numero});
    for (const Row& r : itens.rows) {
        const int item = r.value(0).toInt();
        const int codigo = r.value(1).toInt();
        const double custo = r.value(3).toDouble();
        const double venda = r.value(4).toDouble();
        // An item already in stock (typed in at the counter into this open
        // purchase by an older version) enters once.
        if (!r.value(5).toBool())
            MovimentaEstoque(codigo, true, r.value(2).toDouble());
        // Read after the movement, so the stamp is the stock including this line. For a plain
        // product with 10 in stock and two lines of 5 and 3, the stamps are 15 and 18.
        const QVariant estoque = db.SelectValue(QStringLiteral("select qtde from produtos where codigo=?"), {codigo});
        // Setting compra_baixada here is what keeps the item from entering stock a second time;
        // estornar clears it again. A product without a stock figure is stamped 0.
        db.Exec(QStringLiteral("update compra1 set data_entrada=?,hora_entrada=?,estoque=?,compra_baixada=true "
                               "where numero=? and item=?"),
                {hoje, agora.time(), estoque.isNull() ? QVariant(0.0) : estoque, numero, item});
        // A cost of 0 or Null means not informed and leaves the registered cost alone; the same
        // holds for the price below.
        if (custo > 0)
            db.Exec(QStringLiteral("update produtos set custo=?,data_hora_ultima_alteracao=? where codigo=?"),
                    {custo, agora, codigo});
        if (venda > 0)
            db.Exec(QStringLiteral("update produtos set venda=?,data_hora_ultima_alteracao=? where codigo=?"),
                    {venda, agora, codigo});
        // A purchase without cost says nothing about the packages' costs.
        if (custo > 0)
            AtualizaCustoComposicoes(QString::number(codigo), custo);
    }
    // The left join keeps the header when the supplier has no row in cliente; an inner join would
    // return nothing and leave no front row to read. The header itself exists, since the claim has
    // just changed it.
    const RowSet cabecalho = db.Select(QStringLiteral("select c.CODIGO_FORNECEDOR,f.nome,c.emissao,c.documento from "
                                                      "compra c left join cliente f on f.codigo=c.CODIGO_FORNECEDOR "
                                                      "where c.numero=?"),
                                       {numero});
    const Row& c = cabecalho.rows.front();
    // Both movement numbers travel with each installment, because estornar finds the payables by
    // cp.movimento.
    const RowSet parcelas = db.Select(
        QStringLiteral("select dup,venc,valor,movimento,movimentocaixa from compra2 where numero=? order by %1")
            .arg(QLatin1String(HiddenKeyColumn)),
        {numero});
    // A Null movement is stored in the payable as 0, which temMovimento treats as no movement.
    const auto ouZero = [](const QVariant& v) { return v.isNull() ? QVariant(0.0) : QVariant(v.toDouble()); };
    // One open payable per installment: its date is the purchase's emission, not the posting day,
    // and its document is the installment's dup. A header without a supplier gives code 0.
    for (const Row& p : parcelas.rows)
        db.Exec(QStringLiteral("insert into cp (codigo,nome,data,descricao,documento,vencimento,valor,movimento,"
                               "movimentocaixa,baixado,tipo,grupo) values (?,?,?,?,?,?,?,?,?,false,0,'COMPRAS')"),
                {c.value(0).isNull() ? 0 : c.value(0).toInt(), c.value(1).toString(), c.value(2),
                 QStringLiteral("PARCELA DE COMPRA NF NR. ") + c.value(3).toString(), p.value(0), p.value(1),
                 p.value(2).toDouble(), ouZero(p.value(3)), ouZero(p.value(4))});
    tx.commit();
    return ResultadoCompra::Feito;
}

// A payable of the purchase is settled.
bool temParcelaQuitada(int numero)
{
    // Follows the movement from installment to payable and stops at the first settled one.
    // Movement 0 is left out, or unrelated payables that also carry 0 would match.
    return !banco()
                .SelectValue(QStringLiteral("select cp.numero from compra2 d inner join cp on cp.movimento=d.movimento "
                                            "where d.numero=? and d.movimento<>0 and cp.baixado=true limit 1"),
                             {numero})
                .isNull();
}

// Undoes lancar under the opposite claim, from B back to A. Products keep the cost and price the
// posting gave them, as the former values are not stored.
ResultadoCompra estornar(int numero)
{
    Database& db = banco();
    const QVariant expressa =
        db.SelectValue(QStringLiteral("select Compra_expressa from compra where numero=?"), {numero});
    // A Null flag reads as false, so a purchase without it counts as an ordinary one.
    if (expressa.toBool())
        return ResultadoCompra::Expressa;
    Transaction tx(db);
    // Two workstations reversing the same purchase cannot both change this row from B, so the
    // stock leaves once.
    if (db.Exec(QStringLiteral("update compra set status='A',data=null where numero=? and status='B'"), {numero})
        != 1) {
        tx.rollback();
        return ResultadoCompra::JaEstornada;
    }
    // Deleting a settled payable would leave its cash line and expense
    // behind: its settlement is reversed first, in the payables.
    if (temParcelaQuitada(numero)) {
        // The rollback also restores status B and the posting date cleared by the claim.
        tx.rollback();
        return ResultadoCompra::ParcelasQuitadas;
    }
    // The condition codigo<>0 drops Null codes as well, since a comparison with Null is not true
    // in SQL.
    const RowSet itens = db.Select(
        QStringLiteral("select codigo,qtde from compra1 where numero=? and codigo<>0 order by item"), {numero});
    for (const Row& r : itens.rows)
        MovimentaEstoque(r.value(0).toInt(), false, r.value(1).toDouble());
    // Clearing compra_baixada is needed for a later posting: lancar skips the stock movement of
    // items that still have it set.
    db.Exec(
        QStringLiteral("update compra1 set data_entrada=null,hora_entrada=null,compra_baixada=false where numero=?"),
        {numero});
    // Distinct, because installments of one purchase may share the header's movement (see
    // GravarParcelaCompra) and a single delete then removes all their payables.
    const RowSet movimentos =
        db.Select(QStringLiteral("select distinct movimento from compra2 where numero=?"), {numero});
    for (const Row& m : movimentos.rows)
        if (temMovimento(m.value(0)))
            db.Exec(QStringLiteral("delete from cp where movimento=? and coalesce(baixado,false)=false"),
                    {m.value(0).toDouble()});
    tx.commit();
    return ResultadoCompra::Feito;
}

// An express purchase's total is the cost of its items, kept with them.
void totalizar(Database& db, int numero)
{
    // The coalesce gives 0 when the last item is gone, where the bare sum would be Null. Items of
    // 2 at 3.50 and 1 at 4.00 give 11.
    db.Exec(QStringLiteral("update compra set ICMS_VlNF=(select coalesce(sum(qtde*custo),0) from compra1 where "
                           "numero=?) where numero=?"),
            {numero, numero});
}

} // namespace

DataSet& tblcompra() { return cursor("tblcompra", "compra", nullptr); }
DataSet& tblcompra1() { return cursor("tblcompra1", "compra1", &tblcompra()); }
DataSet& tblcompra2() { return cursor("tblcompra2", "compra2", &tblcompra()); }

// The inverse of PrecoPelaMargem for a cost above 0: cost 8 and price 10 give 25, and 8 raised by
// 25 percent is 10 again.
double MargemSobreCusto(double custo, double venda) { return custo > 0 ? (venda - custo) / custo * 100 : 0; }

// Looks for one offending item and reports its absence, so a purchase with no items at all also
// passes.
bool CompraAssociada(int numero)
{
    return banco()
        .SelectValue(
            QStringLiteral("select item from compra1 where numero=? and ((codigo is null) or (codigo=0)) limit 1"),
            {numero})
        .isNull();
}

// Only 0 and Null count as missing; a negative value does not, and a purchase without items gives
// false.
bool CompraComItensSemValores(int numero)
{
    return !banco()
                .SelectValue(QStringLiteral("select item from compra1 where numero=? and ((vl_venda=0 or vl_venda is "
                                            "null) or (custo=0 or custo is null)) limit 1"),
                             {numero})
                .isNull();
}

QString MensagemCompra(ResultadoCompra r)
{
    switch (r) {
    case ResultadoCompra::Feito: return {};
    case ResultadoCompra::FaltaAssociar: return S("Falta definir ítes da compra para o cadastro de produtos !");
    case ResultadoCompra::JaLancada: return S("A compra selecionada já foi lançada !");
    case ResultadoCompra::JaEstornada: return S("A compra selecionada já foi estornada !");
    case ResultadoCompra::Expressa: return S("A compra selecionada é expressa e não pode ser estornada !");
    case ResultadoCompra::ParcelasQuitadas:
        return S("Existem parcelas desta compra quitadas. Estorne a quitação no Contas a Pagar antes de estornar a "
                 "compra !");
    case ResultadoCompra::NaoEncontrada: return S("Compra não encontrada !");
    }
    // Reached only by a value outside the enum. The switch has no default, which lets the compiler
    // warn when a new result lacks its text.
    return {};
}

// The checks here run before any transaction and serve to give a precise answer; the deciding ones
// are the claims inside lancar and estornar.
ResultadoCompra LancarCompra(int numero, bool estornar_)
{
    // A claim that changes no row cannot tell a missing purchase from one already posted or
    // reversed, so existence is settled first.
    if (banco().SelectValue(QStringLiteral("select numero from compra where numero=?"), {numero}).isNull())
        return ResultadoCompra::NaoEncontrada;
    if (!estornar_ && !CompraAssociada(numero))
        return ResultadoCompra::FaltaAssociar;
    return estornar_ ? estornar(numero) : lancar(numero);
}

ResultadoCompra ApagarCompra(int numero)
{
    Database& db = banco();
    Transaction tx(db);
    // Deleting the header is the claim: items and installments go only after an open header was
    // really removed.
    if (db.Exec(QStringLiteral("delete from compra where numero=? and status='A'"), {numero}) != 1) {
        tx.rollback();
        // No row was deleted, which has two causes; a purchase that still exists must have left
        // status A.
        return db.SelectValue(QStringLiteral("select numero from compra where numero=?"), {numero}).isNull()
                   ? ResultadoCompra::NaoEncontrada
                   : ResultadoCompra::JaLancada;
    }
    db.Exec(QStringLiteral("delete from compra1 where numero=?"), {numero});
    db.Exec(QStringLiteral("delete from compra2 where numero=?"), {numero});
    tx.commit();
    return ResultadoCompra::Feito;
}

bool GravarParcelaCompra(DataSet& compra2, int numero, bool novo, const ParcelaCompra& parcela)
{
    if (!parcela.valida())
        return false;
    // For a new installment the test stops at novo, so the fields of whatever row the cursor
    // stands on are not consulted.
    const bool semMovimento = novo || !temMovimento(compra2.FieldByName(QStringLiteral("movimento")).Value())
                              || !temMovimento(compra2.FieldByName(QStringLiteral("movimentocaixa")).Value());
    double movimento = 0;
    double movimentoCaixa = 0;
    if (semMovimento) {
        // The installment shares the purchase's movement. When the header has none, the number
        // drawn goes to this installment only and is not written back to the header.
        movimento =
            banco().SelectValue(QStringLiteral("select MOVIMENTO from compra where numero=?"), {numero}).toDouble();
        if (movimento == 0)
            movimento = ProximoMovimento();
        // Drawn even when only the other number is missing; it is then simply not used.
        movimentoCaixa = ProximoMovimento();
    }
    Transaction tx(banco());
    try {
        if (novo) {
            compra2.Append();
            compra2.FieldByName(QStringLiteral("numero")).SetValue(numero);
        } else {
            compra2.Edit();
        }
        compra2.FieldByName(QStringLiteral("dup")).SetValue(parcela.dup);
        compra2.FieldByName(QStringLiteral("venc")).SetValue(parcela.venc);
        compra2.FieldByName(QStringLiteral("valor")).SetValue(ColunaDaMoeda(parcela.valor));
        if (semMovimento) {
            // Each number is filled only where it is missing, since an existing movement may
            // already tie this installment to a payable.
            if (!temMovimento(compra2.FieldByName(QStringLiteral("movimento")).Value()))
                compra2.FieldByName(QStringLiteral("movimento")).SetValue(movimento);
            if (!temMovimento(compra2.FieldByName(QStringLiteral("movimentocaixa")).Value()))
                compra2.FieldByName(QStringLiteral("movimentocaixa")).SetValue(movimentoCaixa);
        }
        compra2.Post();
        tx.commit();
    } catch (...) {
        // Takes the dataset out of its edit or insert state before the error goes on to the
        // caller; otherwise the half-filled row would stay pending on the cursor.
        compra2.Cancel();
        throw;
    }
    return true;
}

// Acts on the row the cursor stands on, so the caller must have placed it on the right
// installment.
void ApagarParcelaCompra(DataSet& compra2)
{
    Transaction tx(banco());
    compra2.Delete();
    tx.commit();
}

// Works out a margin per item and applies it to the item's own cost, not to the registered one.
// Only compra1 changes; the product takes the new price when the purchase is posted.
int AjustarPrecosCompra(int numero, RegraMargem regra, double margem)
{
    Database& db = banco();
    const RowSet itens = db.Select(QStringLiteral("select i.item,i.custo,p.venda,p.custo from compra1 i inner join "
                                                  "produtos p on p.codigo=i.codigo where i.numero=? and i.codigo<>0 "
                                                  "order by i.item"),
                                   {numero});
    int alterados = 0;
    for (const Row& r : itens.rows) {
        const double c = r.value(1).toDouble();
        const double p = r.value(2).toDouble();
        const double k = r.value(3).toDouble();
        // Both figures must be above 0: without a price there is no margin to keep, and without a
        // cost the division has no meaning.
        const bool temMargem = p > 0 && k > 0;
        // A product sold at 15 with registered cost 10 has a margin of 50; an item bought at 12 is
        // then priced 18.
        const double doCadastro = temMargem ? (p - k) / k * 100 : 0;
        double m = margem;
        switch (regra) {
        case RegraMargem::FixaParaTodos: break;
        case RegraMargem::CadastroSoComPreco:
            // This continue leaves the loop round, not just the switch, so the item is neither
            // written nor counted.
            if (!temMargem)
                continue;
            m = doCadastro;
            break;
        case RegraMargem::CadastroOuFixa:
            if (temMargem)
                m = doCadastro;
            break;
        case RegraMargem::FixaSoSemPreco:
            // A Null price converts to 0 and so counts as no price.
            if (p != 0)
                continue;
            break;
        }
        // One transaction per item: if a later item fails, the prices already written stay.
        Transaction tx(db);
        db.Exec(QStringLiteral("update compra1 set vl_venda=? where numero=? and item=?"),
                {PrecoPelaMargem(c, m), numero, r.value(0)});
        tx.commit();
        // Counts the items written, including one whose price came out the same.
        ++alterados;
    }
    return alterados;
}

// Touches the purchase line only; stock, cost and price of the product wait for lancar.
void GravarItemCompra(int numero, int item, double qtde, double custo, double venda)
{
    Transaction tx(banco());
    banco().Exec(QStringLiteral("update compra1 set qtde=?,custo=?,vl_venda=? where numero=? and item=?"),
                 {qtde, custo, venda, numero, item});
    tx.commit();
}

void GravarCustoPrecoProduto(int produto, double custo, double venda)
{
    Transaction tx(banco());
    banco().Exec(QStringLiteral("update produtos set custo=?,venda=? where codigo=?"), {custo, venda, produto});
    tx.commit();
}

bool GravarPrecoProduto(int produto, double venda, double custoItem)
{
    // An equal price is refused too: with an item cost of 10, a price of 10 returns false and
    // 10.01 is written.
    if (venda <= custoItem)
        return false;
    Transaction tx(banco());
    banco().Exec(QStringLiteral("update produtos set venda=? where codigo=?"), {venda, produto});
    tx.commit();
    return true;
}

// No match comes back as Null, which converts to 0. When several purchases fit, the lowest number
// is taken, so repeated calls agree.
int CompraDoDocumento(int fornecedor, const QString& documento)
{
    // Only an express purchase: a purchase imported from the supplier's note
    // under the same number moves its stock when it is posted, and an item
    // typed into it would enter stock twice.
    return banco()
        .SelectValue(QStringLiteral("select numero from compra where CODIGO_FORNECEDOR=? and documento=? and "
                                    "Compra_expressa=true order by numero limit 1"),
                     {fornecedor, documento})
        .toInt();
}

// Open purchases do not count, because their items lack compra_baixada. Lines of the same date are
// separated by the higher item number.
UltimaCompra UltimaCompraDoProduto(int produto)
{
    const RowSet r = banco().Select(QStringLiteral("select custo,data_compra from compra1 where codigo=? and "
                                                   "compra_baixada=true order by data_compra desc,item desc limit 1"),
                                    {produto});
    if (r.rows.empty())
        return {};
    return {r.rows.front().value(0).toDouble(), r.rows.front().value(1).toDate(), true};
}

TotaisCompraExpressa TotalizarCompraExpressa(int numero)
{
    Database& db = banco();
    const RowSet r = db.Select(
        QStringLiteral("select sum(qtde*custo) custo,sum(qtde*vl_venda) venda from compra1 where numero=?"), {numero});
    TotaisCompraExpressa t;
    double custo = 0;
    // A sum without group by returns one row even for a purchase without items; its Null values
    // then read as 0.
    if (!r.rows.empty()) {
        custo = r.rows.front().value(0).toDouble();
        t.custo = CentavosDaColuna(r.rows.front().value(0));
        t.venda = CentavosDaColuna(r.rows.front().value(1));
    }
    Transaction tx(db);
    // Stores the plain double from the database, while the totals returned to the caller are
    // converted to Currency.
    db.Exec(QStringLiteral("update compra set ICMS_VlNF=? where numero=?"), {custo, numero});
    tx.commit();
    return t;
}

// Finds or creates the express purchase of the document, adds the item and moves the stock in one
// transaction. The purchase is looked up twice, before the transaction to know whether a number
// must be drawn and again under the lock, because another terminal may have created or deleted it
// in between.
int LancarItemExpresso(const ItemExpresso& item)
{
    Database& db = banco();
    // Tested before the counters, so a product that is gone uses up no number.
    if (db.SelectValue(QStringLiteral("select codigo from produtos where codigo=? and coalesce(apagado,false)=false"),
                       {item.produto})
            .isNull())
        return 0;
    // Counters before the transaction; a number taken and not used is lost.
    const double movimento = ProximoMovimento();
    int numero = CompraDoDocumento(item.fornecedor, item.documento);
    const int novoNumero = numero == 0 ? ProximaCompra() : 0;
    const QDate hoje = Clock::today();
    const QTime hora = Clock::now().time();

    Transaction tx(db);
    // The key joins supplier and document, so two terminals entering the same document take turns
    // and do not each create a purchase for it.
    db.LockKey(QStringLiteral("compra_expressa:%1:%2").arg(item.fornecedor).arg(item.documento));
    // If none was found before, one created meanwhile is adopted and the drawn number goes unused.
    // If one was found but the lookup now answers differently, the number is set to 0 and the test
    // below starts over.
    if (numero == 0)
        numero = CompraDoDocumento(item.fornecedor, item.documento);
    else if (CompraDoDocumento(item.fornecedor, item.documento) != numero)
        numero = 0;
    if (numero == 0 && novoNumero == 0) {
        // Deleted since it was looked up: again, with a number of its own.
        tx.rollback();
        return LancarItemExpresso(item);
    }
    if (numero == 0) {
        // The client row is created first, so the purchase does not refer to a supplier code that
        // cliente lacks.
        if (db.SelectValue(QStringLiteral("select codigo from cliente where codigo=?"), {item.fornecedor}).isNull())
            db.Exec(QStringLiteral("insert into cliente (codigo,nome) values (?,'NAO DEFINIDO - ALTERAR')"),
                    {item.fornecedor});
        numero = novoNumero;
        // Written directly with status B and a total of 0; totalizar fills the total once the item
        // is in.
        db.Exec(QStringLiteral("insert into compra (numero,emissao,documento,status,data,CODIGO_OPERADOR,"
                               "CODIGO_FORNECEDOR,MOVIMENTO,codigo_func,Compra_expressa,ICMS_VlNF) "
                               "values (?,?,?,'B',?,?,?,?,?,true,0)"),
                {numero, hoje, item.documento, hoje, item.vendedor, item.fornecedor, movimento, item.vendedor});
    }
    // compra_baixada is true from the start because the stock is moved right here;
    // ApagarItemExpresso relies on it to take the stock out again.
    db.Exec(QStringLiteral("insert into compra1 (numero,codigo,qtde,custo,vl_venda,data_compra,data_entrada,"
                           "hora_entrada,calcular_custo_medio,compra_baixada,Compra_expressa) "
                           "values (?,?,?,?,?,?,?,?,false,true,true)"),
            {numero, item.produto, item.qtde, item.custo, item.venda, hoje, hoje, hora});
    // A row in prod1 makes the product a package. Only the first one, by the hidden key, is used
    // here.
    const RowSet embalagem = db.Select(
        QStringLiteral("select codigo_da_composicao,qtde from prod1 where codigo=? order by %1").arg(HiddenKeyColumn),
        {item.produto});
    if (!embalagem.rows.empty()) {
        const Row& e = embalagem.rows.front();
        const qlonglong contido = e.value(0).isNull() ? 0 : e.value(0).toLongLong();
        // Units per package times packages bought: 3 packages holding 12 each add 36 to the
        // contained product.
        const double unidades = (e.value(1).isNull() ? 0 : e.value(1).toDouble()) * item.qtde;
        // In SQL, Null plus a number is Null, so an unset stock must become 0 before the addition.
        db.Exec(QStringLiteral("update produtos set qtde=0 where codigo=? and qtde is null"), {contido});
        db.Exec(QStringLiteral("update produtos set qtde=qtde+? where codigo=?"), {unidades, contido});
        // The package's own qtde is left alone, since its stock is kept in the contained product.
        db.Exec(QStringLiteral("update produtos set custo=?,venda=? where codigo=?"),
                {item.custo, item.venda, item.produto});
    } else {
        db.Exec(QStringLiteral("update produtos set qtde=0 where codigo=? and qtde is null"), {item.produto});
        db.Exec(QStringLiteral("update produtos set custo=?,venda=?,qtde=qtde+? where codigo=?"),
                {item.custo, item.venda, item.qtde, item.produto});
    }
    AtualizaCustoComposicoes(QString::number(item.produto), item.custo);
    // Summed after the insert, so the new item is part of the total.
    totalizar(db, numero);
    tx.commit();
    return numero;
}

bool ApagarItemExpresso(int numero, int item)
{
    Database& db = banco();
    // Only an item of an express purchase; an item of an imported purchase
    // is left to the purchases screen.
    const RowSet r =
        db.Select(QStringLiteral("select i.codigo,i.qtde,i.compra_baixada from compra1 i inner join compra "
                                 "c on c.numero=i.numero where i.numero=? and i.item=? and "
                                 "c.Compra_expressa=true"),
                  {numero, item});
    // Covers three cases alike: no such item, no such purchase, or a purchase that is not express.
    if (r.rows.empty())
        return false;
    Transaction tx(db);
    // The row claimed first: a second deletion moves no stock.
    if (db.Exec(QStringLiteral("delete from compra1 where numero=? and item=?"), {numero, item}) != 1) {
        tx.rollback();
        return false;
    }
    // Only what entered stock leaves it.
    if (r.rows.front().value(2).toBool())
        MovimentaEstoque(r.rows.front().value(0).toInt(), false, r.rows.front().value(1).toDouble());
    // Deleting the last item leaves the header in place with a total of 0, and CompraDoDocumento
    // can still find it for the next item of that document.
    totalizar(db, numero);
    tx.commit();
    return true;
}
