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
DataSet& tblprodvenda()
{
    DataSet& t = tabela("tblprodvenda", "produtos");
    if (t.ReadAlongColumns().isEmpty())
        t.SetReadAlongColumns(ColunasDaLinhaDoProduto());
    return t;
}

const QVector<DataSet::ReadAlongColumn>& ColunasDaLinhaDoProduto()
{
    // The first row of a detail table, in the order its rows were made.
    const auto primeira = [](const char* tabela, const char* coluna) {
        return QStringLiteral("(select %2 from %1 where %1.codigo=produtos.codigo order by qv_id limit 1)")
            .arg(QLatin1String(tabela), QLatin1String(coluna));
    };
    const auto existe = [](const char* tabela) {
        return QStringLiteral("exists(select 1 from %1 where %1.codigo=produtos.codigo)").arg(QLatin1String(tabela));
    };
    static const QVector<DataSet::ReadAlongColumn> colunas{
        {QStringLiteral("prod6_cst_icms"), FieldType::String, primeira("prod6", "cst_icms")},
        {QStringLiteral("prod6_cfop"), FieldType::String, primeira("prod6", "cfop")},
        {QStringLiteral("prod6_anp"), FieldType::String, primeira("prod6", "ANP")},
        {QStringLiteral("prod1_existe"), FieldType::Boolean, existe("prod1")},
        {QStringLiteral("prod1_composicao"), FieldType::Integer, primeira("prod1", "codigo_da_composicao")},
        {QStringLiteral("prod1_qtde"), FieldType::Float, primeira("prod1", "qtde")},
        {QStringLiteral("prod2_existe"), FieldType::Boolean, existe("prod2")},
    };
    return colunas;
}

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
