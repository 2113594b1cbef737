#include "pos/SaleTables.h"

#include "core/DataSet.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "pos/SaleScreenView.h"
#include "pos/TerminalState.h"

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
    Database& local = dm().dblocal;
    Transaction tx(local);
    local.Exec(QStringLiteral("delete from vendanfce"));
    local.Exec(QStringLiteral("delete from vendanfce1"));
    local.Exec(QStringLiteral("delete from vendanfce2"));
    local.Exec(QStringLiteral("delete from vendanfce3"));
    local.Exec(QStringLiteral("delete from vendanfce5"));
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
