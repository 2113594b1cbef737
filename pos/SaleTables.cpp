#include "pos/SaleTables.h"

#include "core/DataSet.h"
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
    dm().dblocal.ExecScript(QStringLiteral("delete from vendanfce;delete from vendanfce1;delete from vendanfce2;"
                                           "delete from vendanfce3;delete from vendanfce5;"));
    DataSet& venda = tblvenda();
    venda.Close();
    venda.Open();
    tblvenda1().Refresh();
    tblvenda2().Refresh();
}

void MostraNaTela(const QString& componente, const QString& texto)
{
    if (HasTerminalState() && terminal().tela)
        terminal().tela->ShowText(componente, texto);
}
