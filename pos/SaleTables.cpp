#include "pos/SaleTables.h"

#include "core/DataSet.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "pos/SaleScreenView.h"
#include "pos/TerminalState.h"

#include <iterator>

namespace {

DataSet& localTable(const char* componente, const char* tabela)
{
    Tdm& d = dm();
    DataSet& t = d.Tabela(QString::fromLatin1(componente), d.dblocal, QString::fromLatin1(tabela));
    if (!t.Active())
        t.Open();
    return t;
}

} // namespace

DataSet& tblvenda()
{
    Tdm& d = dm();
    const QString nome = QStringLiteral("tblvenda");
    const bool nova = !d.HasTabela(nome);
    DataSet& t = d.Tabela(nome, d.dblocal, QStringLiteral("vendanfce"));
    if (nova)
        t.AddCalcField(QStringLiteral("item"), FieldType::Integer, [](DataSet& ds) { return QVariant(ds.RecNo()); });
    if (!t.Active())
        t.Open();
    return t;
}

DataSet& tblvenda1() { return localTable("tblvenda1", "vendanfce1"); }
DataSet& tblvenda2() { return localTable("tblvenda2", "vendanfce2"); }

void EsvaziaTabelasVenda()
{
    // Emptying a table that holds no row still rewrites its page and its
    // indexes' (a plain cash sale leaves three of the five empty, and its
    // payment lines may be gone already): only those with rows are emptied,
    // asked in one select inside the transaction, so the tables end as the
    // five deletes would leave them.
    static const QString comRegistros = QStringLiteral(
        "select exists(select 1 from vendanfce),exists(select 1 from vendanfce1),exists(select 1 from vendanfce2),"
        "exists(select 1 from vendanfce3),exists(select 1 from vendanfce5)");
    static const QString esvaziar[] = {
        QStringLiteral("delete from vendanfce"), QStringLiteral("delete from vendanfce1"),
        QStringLiteral("delete from vendanfce2"), QStringLiteral("delete from vendanfce3"),
        QStringLiteral("delete from vendanfce5")};
    Database& local = dm().dblocal;
    Transaction tx(local);
    const RowSet cheias = local.Select(comRegistros);
    for (size_t i = 0; i < std::size(esvaziar); ++i)
        if (cheias.rows.front().value(static_cast<qsizetype>(i)).toBool())
            local.Exec(esvaziar[i]);
    tx.commit();
    // Known empty: the screen's data sets are not read back.
    tblvenda().Emptied();
    tblvenda1().Emptied();
    tblvenda2().Emptied();
}

void MostraNaTela(const QString& componente, const QString& texto)
{
    if (HasTerminalState() && terminal().tela)
        terminal().tela->ShowText(componente, texto);
}
