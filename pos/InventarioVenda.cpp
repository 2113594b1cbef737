/*
 * Turns the lines of the sale in progress into stock changes and a history of them. Both
 * inventories read the lines from the local database through linhasDaVenda, look each product up
 * in the shop's database with produto, write there, and end in limparVendaEmAndamento. They differ
 * in how they write: RedefinirEstoque runs bound statements one by one inside a transaction,
 * AdicionarEstoque builds a script of literal SQL and runs it at the end. The click handlers must
 * pass confirmaInventario first; the two inventory functions do not check the access right or the
 * number of lines themselves.
 */
#include "pos/InventarioVenda.h"

#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/Counters.h"
#include "core/DailyLog.h"
#include "core/JournalNames.h"
#include "core/ScriptJournal.h"
#include "core/SqlLiteral.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"
#include "pos/ClienteVenda.h"
#include "pos/ItemVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"
#include "core/ColumnValues.h"

#include <QVariant>

#include <cmath>

namespace {

// Values are read as the screen shows them: the count with 5 decimals, stock,
// cost and prices with 3.
double arredonda(const QVariant& v, int casas)
{
    // 2.34567 with 3 decimals becomes 2345.67, then 2346, then 2.346. A null value converts to 0,
    // so a line with a null count counts as zero.
    const double escala = std::pow(10.0, casas);
    return std::round(v.toDouble() * escala) / escala;
}

using colunas::texto;

struct LinhaContada {
    QVariant codigo; // null when the line has none
    QString ref, barra, descricao, un;
    double qtde = 0;
    double valor_unitario = 0;
};

QList<LinhaContada> linhasDaVenda()
{
    QList<LinhaContada> out;
    // The order matters when a product stands on several lines: the adjusting inventory handles
    // them in this order, so the highest item number decides the final stock.
    const RowSet rs = dm().dblocal.Select(QStringLiteral(
        "select codigo,ref,barra,descricao,un,qtde,valor_unitario from vendanfce order by item_na_venda"));
    for (const Row& r : rs.rows) {
        LinhaContada l;
        l.codigo = r.value(0);
        l.ref = texto(r.value(1));
        l.barra = texto(r.value(2));
        l.descricao = texto(r.value(3));
        l.un = texto(r.value(4));
        l.qtde = arredonda(r.value(5), 5);
        l.valor_unitario = arredonda(r.value(6), 3);
        out << l;
    }
    return out;
}

// The counted product among the active ones; a deleted or unknown product
// has no stock (0), brand or cost.
struct ProdutoContado {
    QVariant qtde; // null stays null
    QString marca;
    double custo = 0;
};

ProdutoContado produto(const QVariant& codigo)
{
    ProdutoContado p;
    // Set to 0 explicitly because a new QVariant is null, and null is reserved for a product that
    // was found but has no stock value.
    p.qtde = 0;
    if (codigo.isNull())
        return p;
    const RowSet rs = dm().dbdados.Select(
        QStringLiteral("select qtde,marca,custo from produtos where codigo=? and apagado<>true"), {codigo.toInt()});
    if (rs.rows.empty())
        return p;
    const Row& r = rs.rows.front();
    p.qtde = r.value(0).isNull() ? QVariant() : QVariant(arredonda(r.value(0), 3));
    p.marca = texto(r.value(1));
    p.custo = arredonda(r.value(2), 3);
    return p;
}

void limparVendaEmAndamento()
{
    // The tables are emptied before LimparItem runs, because that call puts the sale's total and
    // item count on the screen and they have to be those of an empty sale.
    EsvaziaTabelasVenda();
    TerminalState& s = terminal();
    s.obs_linha_1.clear();
    s.obs_linha_2.clear();
    s.obs_linha_3.clear();
    s.obs_linha_4.clear();
    ClienteConsumidor();
    LimparItem();
}

bool confirmaInventario(const QString& pergunta)
{
    // The right is tested before the lines are counted, so a user without it gets that message
    // even on an empty sale. The alerts with 0 only inform; the one with 1 asks, and its answer
    // becomes the result.
    if (!saleScreens().CheckAccess(50)) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("Usuário não autorizado a efetuar a operação (50) !"), 0);
        return false;
    }
    if (dm().dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt() == 0) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("Não foi selecionado nenhum produto para a operação !!"), 0);
        return false;
    }
    currentSound().beep();
    return MostraAlerta(pergunta, 1);
}

} // namespace

QString LoteInventario(const QDateTime& agora)
{
    // "yy", the day in two figures and the milliseconds without leading
    // zeros, read as one number of which the last 5 figures are kept.
    bool ok = false;
    // With year 24, day 07 and 45 ms the text is "240745", and 40745 is kept. The longest text has
    // seven figures, so it fits an int.
    const int numero = (agora.toString(QStringLiteral("yydd")) + QString::number(agora.time().msec())).toInt(&ok);
    return ZerosAEsquerda(ok ? numero : 0, 5) + agora.toString(QStringLiteral("yyMMddhhmmsszzz"));
}

void RedefinirEstoque()
{
    // The clock is read once, so all rows of the batch share the same date, time and lot.
    const QDateTime agora = Clock::now();
    const QString lote = LoteInventario(agora);
    const QString terminal = NomeDoComputador();
    Database& banco = dm().dbdados;
    {
        Transaction tx(banco);
        for (const LinhaContada& l : linhasDaVenda()) {
            // Read before the update below, since this is the value stored as qtde_anterior. With
            // a stock of 10 and two lines of the same product counting 4 and 6, the rows say 10 to
            // 4 and then 4 to 6, and the stock ends at 6, not 10.
            const ProdutoContado p = produto(l.codigo);
            // A line without a code still gets its inventario row, under code 0.
            const int codigo = l.codigo.isNull() ? 0 : l.codigo.toInt();
            banco.Exec(QStringLiteral("update produtos set qtde=? where codigo=?"), {l.qtde, codigo});
            banco.Exec(QStringLiteral("insert into inventario (data,hora,codigo,ref,barra,descricao,un,marca,"
                                      "qtde_anterior,qtde_atual,custo,venda,terminal,tipo,lote) "
                                      "values(?,?,?,?,?,?,?,?,?,?,?,?,?,0,?)"),
                       {agora.date(), agora.time(), codigo, l.ref, l.barra, l.descricao, l.un, p.marca,
                        p.qtde.isNull() ? QVariant() : p.qtde, l.qtde, p.custo, l.valor_unitario, terminal, lote});
        }
        tx.commit();
    }
    // Stands after the commit and outside the block, so an exception during the writes skips it.
    limparVendaEmAndamento();
}

void AdicionarEstoque()
{
    const QDateTime agora = Clock::now();
    const QString arquivo = JournalNames::inventaAdit(static_cast<qint64>(ProximoMovimento()), agora);
    const QString lote = LoteInventario(agora);
    const QString terminal = NomeDoComputador();
    const QList<LinhaContada> linhas = linhasDaVenda();
    // Every row of a product carries the stock from before the inventory.
    QList<ProdutoContado> antes;
    // Entry i of this list belongs to line i; the loop below relies on the two having the same
    // length and order.
    for (const LinhaContada& l : linhas)
        antes << produto(l.codigo);
    for (qsizetype i = 0; i < linhas.size(); ++i) {
        const LinhaContada& l = linhas[i];
        const ProdutoContado& p = antes[i];
        // The script is plain text with no bound parameters, so each value has to be turned into a
        // literal by SqlLiteral first.
        const QString codigo = l.codigo.isNull() ? QStringLiteral("0") : SqlLiteral::integer(l.codigo.toLongLong());
        const QString qtde = SqlLiteral::number(l.qtde);
        GravaLinhaTemp(QStringLiteral("update produtos set qtde=qtde+") + qtde + QStringLiteral(" where codigo=")
                           + codigo + QStringLiteral(" and qtde<>null;"),
                       arquivo);
        // qtde_atual receives the line's count, not the resulting stock: with 10 in stock and a
        // count of 4, the row holds 10 and 4.
        GravaLinhaTemp(
            QStringLiteral("insert into inventario (data,hora,codigo,ref,barra,descricao,un,marca,qtde_anterior,"
                           "qtde_atual,custo,venda,terminal,tipo,lote) values(")
                + SqlLiteral::date(agora.date()) + QLatin1Char(',') + SqlLiteral::time(agora.time()) + QLatin1Char(',')
                + codigo + QLatin1Char(',') + SqlLiteral::text(l.ref) + QLatin1Char(',') + SqlLiteral::text(l.barra)
                + QLatin1Char(',') + SqlLiteral::text(l.descricao) + QLatin1Char(',') + SqlLiteral::text(l.un)
                + QLatin1Char(',') + SqlLiteral::text(p.marca) + QLatin1Char(',')
                + (p.qtde.isNull() ? QStringLiteral("null") : SqlLiteral::number(p.qtde.toDouble())) + QLatin1Char(',')
                + qtde + QLatin1Char(',') + SqlLiteral::number(p.custo) + QLatin1Char(',')
                + SqlLiteral::number(l.valor_unitario) + QLatin1Char(',') + SqlLiteral::text(terminal)
                + QStringLiteral(",1,") + SqlLiteral::text(lote) + QStringLiteral(");"),
            arquivo);
    }
    // Up to here the statements were only collected in the journal; the shop's tables are touched
    // by this call.
    ExecutaScriptTransacao(arquivo);
    limparVendaEmAndamento();
}

void btinventarioClick()
{
    if (confirmaInventario(QStringLiteral("Deseja redefinir o estoque e valor dos produtos selecionados ?!")))
        RedefinirEstoque();
}

void btinventario_aditivoClick()
{
    if (confirmaInventario(
            QStringLiteral("Deseja adicionar a quantidade do estoque e valor dos produtos selecionados ?!")))
        AdicionarEstoque();
}
