/*
 * Sets up the shared NF-e tables on first request and holds the statements that write document
 * rows. Asking for a detail table goes through TabelaNFe, which creates the header and its details
 * together. The writing helpers go straight to the database and leave the open tables as they
 * were, so AtualizarTabelasNFe has to follow a write for the screens to show it.
 * PosicionarTabelaNFe may leave a filter on the header table, which lasts until something changes
 * it.
 */
#include "nfe55/TabelasNFe.h"

#include "core/DataSet.h"
#include "core/LanSettings.h"
#include "core/SchemaManifest.h"
#include "core/Vocabulary.h"
#include "core/udm.h"

#include <QStringList>

namespace {

// Calls TabelaNFe for the master while TabelaNFe itself is creating the details. This ends because
// the header table already exists by then, so the inner call creates nothing more.
DataSet& Detalhe(const char* componente, const char* tabela)
{
    Tdm& d = dm();
    const QString nome = QString::fromLatin1(componente);
    if (d.HasTabela(nome))
        return d.Tabela(nome);
    DataSet& t = d.Tabela(nome, d.dbdados, QString::fromLatin1(tabela));
    t.SetIndexName(QStringLiteral("numero"));
    t.SetMaster(&TabelaNFe(), QStringLiteral("numero"));
    return t;
}

} // namespace

DataSet& TabelaNFe()
{
    Tdm& d = dm();
    // Must be read before the Tabela call below, which creates the table; read afterwards, the
    // details would not be set up.
    const bool nova = !d.HasTabela(QStringLiteral("tblnfe"));
    DataSet& t = d.Tabela(QStringLiteral("tblnfe"), d.dbdados, QStringLiteral("nfe"));
    if (nova) {
        Detalhe("tblnfe1", "nfe1");
        Detalhe("tblnfe2", "nfe2");
        Detalhe("tblnfe4", "nfe4");
        Detalhe("tblcc", "nfe_cce");
    }
    return t;
}

// The comma operator runs TabelaNFe for its effect, making sure the details exist, then returns
// the detail looked up by name.
DataSet& TabelaItensNFe() { return TabelaNFe(), dm().Tabela(QStringLiteral("tblnfe1")); }
DataSet& TabelaParcelasNFe() { return TabelaNFe(), dm().Tabela(QStringLiteral("tblnfe2")); }
DataSet& TabelaReferenciasNFe() { return TabelaNFe(), dm().Tabela(QStringLiteral("tblnfe4")); }
DataSet& TabelaCartasCorrecaoNFe() { return TabelaNFe(), dm().Tabela(QStringLiteral("tblcc")); }

// Reads the same nfe1 table as the items detail but has no master, so its rows are not limited to
// the current document.
DataSet& TabelaProdutoNFe()
{
    Tdm& d = dm();
    const bool nova = !d.HasTabela(QStringLiteral("tblprodnfe"));
    DataSet& t = d.Tabela(QStringLiteral("tblprodnfe"), d.dbdados, QStringLiteral("nfe1"));
    if (nova)
        t.SetIndexName(QStringLiteral("codigo"));
    return t;
}

DataSet& TabelaOperacoesNFe()
{
    DataSet& t = dm().Tabela(QStringLiteral("tbloperacoes"), dm().dbdados, QStringLiteral("operacao"));
    // One missing calculated field stands for both: they are added together, so later calls skip
    // the block and do not add them twice.
    if (!t.FindField(QStringLiteral("desc_efeito"))) {
        t.AddCalcField(QStringLiteral("desc_efeito"), FieldType::String, [](DataSet& d) -> QVariant {
            return TextoCodigo(VocabularyId::OperacaoEfeito,
                               d.FieldByName(QStringLiteral("efeito_entrada_saida")).Value());
        });
        t.AddCalcField(QStringLiteral("desc_finalidade"), FieldType::String, [](DataSet& d) -> QVariant {
            return TextoCodigo(VocabularyId::OperacaoFinalidade,
                               d.FieldByName(QStringLiteral("finalidade_da_emissao")).Value());
        });
    }
    return t;
}

bool LocalizarOperacaoNFe(int codigo)
{
    DataSet& op = TabelaOperacoesNFe();
    // Closed before the filter is dropped, so that Open reads the full list again.
    op.Close();
    op.SetFilter(QString());
    op.SetFiltered(false);
    op.Open();
    return op.Locate(QStringLiteral("codigo"), codigo);
}

// Tries the cheapest way first: the current row, then a search of the loaded rows, then a reopen.
// A closed table goes straight to the reopen.
bool PosicionarTabelaNFe(int numero)
{
    DataSet& t = TabelaNFe();
    if (t.Active() && !t.IsEmpty() && t.FieldByName(QStringLiteral("numero")).AsInteger() == numero)
        return true;
    if (t.Active() && t.Locate(QStringLiteral("numero"), numero))
        return true;
    // Not in what the table shows: it shows this document alone.
    t.Close();
    // The filter stays after the return, so with numero 42 the table holds document 42 or nothing.
    t.SetFilter(QStringLiteral("numero=?"), {numero});
    t.SetFiltered(true);
    t.Open();
    return t.Locate(QStringLiteral("numero"), numero);
}

// The product table is refreshed by name along with the details because it does not follow the
// header.
void AtualizarTabelasNFe(int numero)
{
    DataSet& nfe = TabelaNFe();
    if (nfe.Active()) {
        nfe.Refresh();
        nfe.Locate(QStringLiteral("numero"), numero);
    }
    for (DataSet* t : {&TabelaItensNFe(), &TabelaParcelasNFe(), &TabelaReferenciasNFe(), &TabelaProdutoNFe()})
        if (t->Active())
            t->Refresh();
}

QString PastaXMLNFe() { return PastaDados() + QStringLiteral("\\xml\\nfe"); }

// Starts with a space so it can be appended directly to a statement.
QString OrdemDasLinhasNFe() { return QStringLiteral(" order by ") + QLatin1String(SchemaManifest::kSurrogateKey); }

namespace {

// A text taken from a wider column (the client's name, the carrier's
// address) is cut to the document column's length, as the old tables kept it.
QVariant NaLargura(const char* tabela, const QString& coluna, const QVariant& valor)
{
    // Numbers, dates and other values that are not text are bound unchanged.
    if (valor.typeId() != QMetaType::QString)
        return valor;
    return CabeNaColuna(tabela, coluna.toLatin1().constData(), valor.toString());
}

} // namespace

// Names and values are gathered in one pass, which keeps each placeholder level with its column:
// columns a and b on nfe1 give "insert into nfe1 (a,b) values (?,?)". The list must hold at least
// one column.
QVariant InserirLinhaNFe(const char* tabela, const ColunasNFe& colunas, const char* retorno)
{
    QStringList nomes;
    SqlParams params;
    for (const auto& [coluna, valor] : colunas) {
        nomes << coluna;
        params.add(NaLargura(tabela, coluna, valor));
    }
    QString sql =
        QStringLiteral("insert into %1 (%2) values (%3)")
            .arg(QLatin1String(tabela), nomes.join(u','), QStringList(nomes.size(), QStringLiteral("?")).join(u','));
    Database& banco = dm().dbdados;
    if (!retorno) {
        banco.Exec(sql, params);
        return {};
    }
    return banco.SelectValue(sql + QStringLiteral(" returning ") + QLatin1String(retorno), params);
}

namespace {

void Atualizar(const char* tabela, const char* chave, const QVariant& valorDaChave, const ColunasNFe& colunas)
{
    QStringList atribuicoes;
    SqlParams params;
    for (const auto& [coluna, valor] : colunas) {
        atribuicoes << coluna + QStringLiteral("=?");
        params.add(NaLargura(tabela, coluna, valor));
    }
    // The key goes in last because its placeholder follows those of the set list: a=?, b=? where
    // numero=? takes a, b, numero. The row count is not looked at, so a key that matches nothing
    // passes silently.
    params.add(valorDaChave);
    dm().dbdados.Exec(QStringLiteral("update %1 set %2 where %3=?")
                          .arg(QLatin1String(tabela), atribuicoes.join(u','), QLatin1String(chave)),
                      params);
}

} // namespace

void AtualizarLinhaNFe(int numero, const ColunasNFe& colunas) { Atualizar("nfe", "numero", numero, colunas); }

// The key is the item's hidden key, not the document's numero, so one item changes and its
// siblings do not.
void AtualizarItemNFe(const QVariant& chave, const ColunasNFe& colunas)
{
    Atualizar("nfe1", SchemaManifest::kSurrogateKey, chave, colunas);
}
