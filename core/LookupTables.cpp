#include "core/LookupTables.h"

#include "core/DataSet.h"
#include "core/ProdutoVenda.h"
#include "core/udm.h"

namespace {

DataSet& tabela(const char* componente, const char* tabela)
{
    Tdm& d = dm();
    return d.Tabela(QString::fromLatin1(componente), d.dbdados, QString::fromLatin1(tabela));
}

} // namespace

DataSet& tblprod() { return tabela("tblprod", "produtos"); }

DataSet& tblprod6()
{
    DataSet& t = tabela("tblprod6", "prod6");
    if (!t.Master())
        t.SetMaster(&tblprod(), QStringLiteral("codigo"));
    return t;
}

DataSet& tblprodutos() { return tabela("tblprodutos", "produtos"); }
DataSet& tblprodvenda() { return tabela("tblprodvenda", "produtos"); }

DataSet& tblcli() { return tabela("tblcli", "cliente"); }
DataSet& tblcidades() { return tabela("tblcidades", "cidades"); }
DataSet& tblcest() { return tabela("tblcest", "cest"); }
DataSet& tblanp() { return tabela("tblanp", "anp"); }
DataSet& tblpre() { return tabela("tblpre", "pre"); }
DataSet& tblforma() { return tabela("tblforma", "formas"); }

DataSet& tblimpressoes()
{
    Tdm& d = dm();
    return d.Tabela(QStringLiteral("tblimpressoes"), d.dblocal, QStringLiteral("impressoes"));
}

void AbreTabela(DataSet& tabela, const QString& filtro, const QString& indice, bool releia)
{
    const bool filtrada = !filtro.isEmpty();
    const bool mesma =
        tabela.Filtered() == filtrada && (!filtrada || tabela.Filter() == filtro) && tabela.IndexName() == indice;
    if (tabela.Active() && mesma) {
        if (releia)
            tabela.Refresh();
        return;
    }
    // Set everything on the closed table, so that it is read only once.
    tabela.Close();
    tabela.SetFilter(filtro);
    tabela.SetFiltered(filtrada);
    if (tabela.IndexName() != indice)
        tabela.SetIndexName(indice);
    tabela.Open();
}

bool AbreTabelaNaChave(DataSet& tabela, const QString& filtro, const QString& indice, const QString& coluna,
                       const QVariant& valor)
{
    // (Filter and column are the program's own names; the value is bound.)
    const QString chave = coluna + QStringLiteral("=?");
    tabela.Close();
    tabela.SetFilter(filtro.isEmpty() ? chave : filtro + QStringLiteral(" and ") + chave, {valor});
    tabela.SetFiltered(true);
    if (tabela.IndexName() != indice)
        tabela.SetIndexName(indice);
    tabela.Open();
    return !tabela.IsEmpty();
}

bool LocalizaNaTabela(DataSet& tabela, const QString& coluna, const QVariant& valor)
{
    // The rows were read when the table opened: ask the database first.
    // (Table and column are the program's own names, never outside input.)
    QString sql = QStringLiteral("select 1 from %1 where %2=?").arg(tabela.TableName(), coluna);
    if (tabela.Filtered() && !tabela.Filter().trimmed().isEmpty())
        sql += QStringLiteral(" and (%1)").arg(DataSet::FilterAsSql(tabela.Filter()));
    sql += QStringLiteral(" limit 1");
    Database* db = tabela.GetDatabase();
    if (db->SelectValue(sql, {valor}).isNull())
        return false;
    if (tabela.Locate(coluna, valor))
        return true;
    tabela.Refresh();
    return tabela.Locate(coluna, valor);
}

qlonglong CodigoDoTexto(const QString& codigo)
{
    bool ok = false;
    const qlonglong n = codigo.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}
