#include "core/LookupTables.h"

#include "core/AliquotaIBPT.h"
#include "core/DataSet.h"
#include "core/ProdutoVenda.h"
#include "core/udm.h"

#include <array>

namespace {

// (The names as literals: asked for on every scan, they make no copies.)
DataSet& tabela(const QString& componente, const QString& tabela)
{
    Tdm& d = dm();
    return d.Tabela(componente, d.dbdados, tabela);
}

} // namespace

DataSet& tblprod() { return tabela(QStringLiteral("tblprod"), QStringLiteral("produtos")); }

DataSet& tblprod6()
{
    DataSet& t = tabela(QStringLiteral("tblprod6"), QStringLiteral("prod6"));
    if (!t.Master())
        t.SetMaster(&tblprod(), QStringLiteral("codigo"));
    return t;
}

DataSet& tblprodutos() { return tabela(QStringLiteral("tblprodutos"), QStringLiteral("produtos")); }
DataSet& tblprodvenda()
{
    DataSet& t = tabela(QStringLiteral("tblprodvenda"), QStringLiteral("produtos"));
    if (t.ReadAlongColumns().isEmpty()) {
        const LeituraDaLinhaDoProduto& linha = ColunasDaLinhaDoProduto(dm().dbdados.dialect().isPostgres());
        t.SetTableColumns(ColunasDoProdutoNaVenda());
        t.SetReadAlongColumns(linha.colunas, linha.juncoes);
    }
    return t;
}

const QStringList& ColunasDoProdutoNaVenda()
{
    static const QStringList colunas{QStringLiteral("codigo"),      QStringLiteral("ref"),
                                     QStringLiteral("descricao"),   QStringLiteral("un"),
                                     QStringLiteral("barra"),       QStringLiteral("marca"),
                                     QStringLiteral("ncm"),         QStringLiteral("custo"),
                                     QStringLiteral("venda"),       QStringLiteral("balanca"),
                                     QStringLiteral("qtde"),        QStringLiteral("CEST"),
                                     QStringLiteral("origem"),      QStringLiteral("valor_minimo_de_venda"),
                                     QStringLiteral("linha"),       QStringLiteral("impressora"),
                                     QStringLiteral("Tipo_Produto")};
    return colunas;
}

const LeituraDaLinhaDoProduto& ColunasDaLinhaDoProduto(bool postgres)
{
    // The first row of a detail table, in the order its rows were made,
    // joined as `apelido` with these columns (named apart from the
    // product's): one search for all its values. PostgreSQL takes it as a
    // lateral join, which its planner always runs as the product's own index
    // search, whatever it guesses of the table's size; SQLite has no lateral
    // join and finds the row by its key.
    const auto primeira = [postgres](const char* tabela, const char* apelido, const char* colunas) {
        return (postgres ? QStringLiteral("LEFT JOIN LATERAL (SELECT qv_id AS %2_id,%3 FROM %1 WHERE "
                                          "%1.codigo=produtos.codigo ORDER BY qv_id LIMIT 1) %2 ON true")
                         : QStringLiteral("LEFT JOIN (SELECT qv_id AS %2_id,%3 FROM %1) %2 ON %2.%2_id=(SELECT qv_id "
                                          "FROM %1 WHERE %1.codigo=produtos.codigo ORDER BY qv_id LIMIT 1)"))
            .arg(QLatin1String(tabela), QLatin1String(apelido), QLatin1String(colunas));
    };
    const auto leitura = [&primeira, postgres] {
        return LeituraDaLinhaDoProduto{
            {
                {QStringLiteral("prod6_cst_icms"), FieldType::String, QStringLiteral("qv_p6.qv_p6_cst_icms")},
                {QStringLiteral("prod6_cfop"), FieldType::String, QStringLiteral("qv_p6.qv_p6_cfop")},
                {QStringLiteral("prod6_anp"), FieldType::String, QStringLiteral("qv_p6.qv_p6_anp")},
                {QStringLiteral("prod1_existe"), FieldType::Boolean, QStringLiteral("qv_p1.qv_p1_id IS NOT NULL")},
                {QStringLiteral("prod1_composicao"), FieldType::Integer, QStringLiteral("qv_p1.qv_p1_composicao")},
                {QStringLiteral("prod1_qtde"), FieldType::Float, QStringLiteral("qv_p1.qv_p1_qtde")},
                {QStringLiteral("prod2_existe"), FieldType::Boolean,
                 QStringLiteral("exists(SELECT 1 FROM prod2 WHERE prod2.codigo=produtos.codigo)")},
                {QStringLiteral("prod7_existe"), FieldType::Boolean,
                 QStringLiteral("exists(SELECT 1 FROM prod7 WHERE prod7.codigo=produtos.codigo)")},
                {QStringLiteral("cf_existe"), FieldType::Boolean, QStringLiteral("qv_cf.qv_cf_id IS NOT NULL")},
                {QStringLiteral("cf_fed"), FieldType::Float, QStringLiteral("qv_cf.qv_cf_fed")},
                {QStringLiteral("cf_est"), FieldType::Float, QStringLiteral("qv_cf.qv_cf_est")},
                {QStringLiteral("cf_mun"), FieldType::Float, QStringLiteral("qv_cf.qv_cf_mun")},
                {QStringLiteral("cf_imp"), FieldType::Float, QStringLiteral("qv_cf.qv_cf_imp")},
            },
            primeira("prod6", "qv_p6", "cst_icms AS qv_p6_cst_icms,cfop AS qv_p6_cfop,ANP AS qv_p6_anp") + u' '
                + primeira("prod1", "qv_p1", "codigo_da_composicao AS qv_p1_composicao,qtde AS qv_p1_qtde") + u' '
                + JuncaoIBPTDoProduto(postgres),
        };
    };
    if (postgres) {
        static const LeituraDaLinhaDoProduto noPostgres = leitura();
        return noPostgres;
    }
    static const LeituraDaLinhaDoProduto noSqlite = leitura();
    return noSqlite;
}

DataSet& tblcli() { return tabela(QStringLiteral("tblcli"), QStringLiteral("cliente")); }
DataSet& tblcidades() { return tabela(QStringLiteral("tblcidades"), QStringLiteral("cidades")); }
DataSet& tblcest() { return tabela(QStringLiteral("tblcest"), QStringLiteral("cest")); }
DataSet& tblanp() { return tabela(QStringLiteral("tblanp"), QStringLiteral("anp")); }
DataSet& tblpre() { return tabela(QStringLiteral("tblpre"), QStringLiteral("pre")); }
DataSet& tblforma() { return tabela(QStringLiteral("tblforma"), QStringLiteral("formas")); }

DataSet& tblimpressoes()
{
    Tdm& d = dm();
    return d.Tabela(QStringLiteral("tblimpressoes"), d.dblocal, QStringLiteral("impressoes"));
}

namespace {

// The open table shows this filter (no bound values: not one key's rows) and index.
bool mostra(const DataSet& tabela, const QString& filtro, const QString& indice)
{
    const bool filtrada = !filtro.isEmpty();
    return tabela.Active() && tabela.Filtered() == filtrada
           && (!filtrada || (tabela.Filter() == filtro && tabela.FilterValues().isEmpty()))
           && tabela.IndexName() == indice;
}

// The database holds a row of the table whose `coluna` equals `valor` under
// this filter (its `?` taking `valores`).
// (Table and column are the program's own names, never outside input.)
bool existe(DataSet& tabela, const QString& filtro, const QVariantList& valores, const QString& coluna,
            const QVariant& valor)
{
    QString sql = QStringLiteral("select 1 from %1 where %2=?").arg(tabela.TableName(), coluna);
    QVariantList todos{valor};
    if (!filtro.trimmed().isEmpty()) {
        sql += QStringLiteral(" and (%1)").arg(DataSet::FilterAsSql(filtro));
        todos << valores;
    }
    sql += QStringLiteral(" limit 1");
    return !tabela.GetDatabase()->SelectValue(sql, SqlParams(todos)).isNull();
}

} // namespace

void AbreTabela(DataSet& tabela, const QString& filtro, const QString& indice, bool releia)
{
    const bool filtrada = !filtro.isEmpty();
    if (mostra(tabela, filtro, indice)) {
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
    // The sale road asks a few keys over and over: each text is made once.
    struct Texto {
        QString filtro, coluna, texto;
    };
    thread_local std::array<Texto, 8> feitos;
    thread_local size_t proximo = 0;
    const Texto* feito = nullptr;
    for (const Texto& t : feitos)
        if (!t.texto.isEmpty() && t.coluna == coluna && t.filtro == filtro)
            feito = &t;
    if (!feito) {
        const QString chave = coluna + QStringLiteral("=?");
        feitos[proximo] = Texto{filtro, coluna, filtro.isEmpty() ? chave : filtro + QStringLiteral(" and ") + chave};
        feito = &feitos[proximo];
        proximo = (proximo + 1) % feitos.size();
    }
    tabela.Close();
    tabela.SetFilter(feito->texto, {valor});
    tabela.SetFiltered(true);
    if (tabela.IndexName() != indice)
        tabela.SetIndexName(indice);
    tabela.Open();
    return !tabela.IsEmpty();
}

bool LocalizaNaTabela(DataSet& tabela, const QString& coluna, const QVariant& valor)
{
    // The rows were read when the table opened: ask the database first.
    if (!existe(tabela, tabela.Filtered() ? tabela.Filter() : QString(), tabela.FilterValues(), coluna, valor))
        return false;
    if (tabela.Locate(coluna, valor))
        return true;
    tabela.Refresh();
    return tabela.Locate(coluna, valor);
}

bool LocalizaNaChave(DataSet& tabela, const QString& filtro, const QString& indice, const QString& coluna,
                     const QVariant& valor)
{
    if (mostra(tabela, filtro, indice))
        return LocalizaNaTabela(tabela, coluna, valor);
    // A miss must leave the row the table stands on: asked first, then read.
    if (tabela.Active() && !tabela.IsEmpty() && !existe(tabela, filtro, {}, coluna, valor))
        return false;
    return AbreTabelaNaChave(tabela, filtro, indice, coluna, valor);
}

qlonglong CodigoDoTexto(const QString& codigo)
{
    bool ok = false;
    const qlonglong n = codigo.trimmed().toLongLong(&ok);
    return ok ? n : 0;
}
