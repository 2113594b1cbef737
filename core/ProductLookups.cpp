/*
 * Finds products by key on two separate cursors and changes stock, package costs and tax-code
 * tables by direct SQL. The product lookups end in LocalizaNaChave for tblprod or
 * AbreTabelaNaChave for the sale's cursor, mostly by way of localiza, which also stamps the sale's
 * reads so that ProdutoVendaAtual can tell whether they still hold. Stock goes from
 * MovimentaEstoque, which turns a package into its base product, to moveEstoque, and for a kit on
 * to MovimentaComposicao. The data sets are shared through the data module, so a call leaves its
 * position or filter behind for the next reader.
 */
#include "core/ProductLookups.h"

#include "core/DataSet.h"
#include "core/FieldType.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/ProdutoVenda.h"
#include "core/SqlLiteral.h"
#include "core/TableVersion.h"
#include "core/Transaction.h"
#include "core/Windows1252.h"
#include "core/udm.h"
#include "fiscal/base/QvException.h"

#include <QFile>
#include <QRegularExpression>
#include <optional>

namespace {

const QString NaoApagado = QStringLiteral("apagado<>true");

// A product cursor as the product lookups leave it, on the product found,
// never by reading the whole catalogue: tblprod positioned in the list a
// screen shows of it, else on only the key's rows (LocalizaNaChave); the
// sale's own cursor always on only the key's rows.
// How far the writes through the shop's connection had gone when the sale's
// cursor last read the product (one count for all tables: the sale road
// writes nothing there between a look-up and its line).
std::optional<quint64> lidaDepoisDe;

bool localiza(DataSet& t, bool naVenda, const QString& indice, const QString& coluna, const QVariant& valor)
{
    if (naVenda) {
        // The count is taken before the read and the stamp is empty while it runs. A write during
        // the read then makes the stamp old, and a read that throws leaves none, so in both cases
        // ProdutoVendaAtual answers false.
        const quint64 escritas = ConnectionOwnWrites(dm().dbdados);
        lidaDepoisDe.reset();
        const bool achou = AbreTabelaNaChave(t, NaoApagado, indice, coluna, valor);
        lidaDepoisDe = escritas;
        return achou;
    }
    return LocalizaNaChave(t, NaoApagado, indice, coluna, valor);
}

bool localizaProduto(const QString& indice, const QString& coluna, const QVariant& valor)
{
    return localiza(tblprod(), false, indice, coluna, valor);
}

// By barcode, else by reference, else by scale code, in the cursor's index.
bool localizaPorTexto(DataSet& t, bool naVenda, const QString& texto)
{
    // Read once, so the three tries ask for the same index. The first hit ends the search: a text
    // that is one product's barcode and another's reference gives the product with the barcode.
    const QString indice = t.IndexName();
    for (const char* coluna : {"barra", "ref", "codigo_balanca"})
        if (localiza(t, naVenda, indice, QLatin1String(coluna), texto))
            return true;
    return false;
}

// A scale code as its whole number; the conversion error when it is none.
QString codigoDeBalanca(const QString& codigo)
{
    bool ok = false;
    // An empty text, "12a" and a number too large for 64 bits all fail here; " 00123 " passes and
    // becomes "123".
    const qlonglong numero = codigo.trimmed().toLongLong(&ok);
    if (!ok)
        throw qvfiscal::EQvException(QStringLiteral("'%1' não é um valor inteiro válido").arg(codigo).toStdString());
    return QString::number(numero);
}

// The code of the product tblprod stands on; null when none.
QVariant produtoAtual()
{
    DataSet& t = tblprod();
    return t.Active() && !t.IsEmpty() ? t.FieldByName(QStringLiteral("codigo")).Value() : QVariant();
}

QVariant valorDoProduto(const char* coluna, const QString& codigo)
{
    // The column name is spliced into the statement, so it must be a literal from this code; the
    // product code is bound. With no such product the value is null, which the callers turn into 0
    // or "0".
    return dm().dbdados.SelectValue(QStringLiteral("select %1 from produtos where codigo=?").arg(QLatin1String(coluna)),
                                    {CodigoDoTexto(codigo)});
}

QString textoOuZero(const QVariant& v)
{
    const QString s = v.isNull() ? QString() : v.toString();
    return s.isEmpty() ? QStringLiteral("0") : s;
}

// The two statements that move one product's stock: a NULL stock first
// becomes 0, then `operacao` is "+", "-" or "=" (the stock becomes the amount).
void moveEstoque(Database& db, qlonglong codigo, const QString& operacao, double quantidade)
{
    // In SQL, NULL plus or minus a number stays NULL, so without this step the movement would be
    // lost. A NULL stock less 3 ends at -3; there is no floor at zero. The caller holds the
    // transaction that keeps both statements together.
    db.Exec(QStringLiteral("update produtos set qtde=0 where codigo=? and qtde is null"), {codigo});
    const QString atribuicao =
        operacao == u"=" ? QStringLiteral("qtde=?") : QStringLiteral("qtde=qtde") + operacao + u'?';
    db.Exec(QStringLiteral("update produtos set %1 where codigo=?").arg(atribuicao), {quantidade, codigo});
}

} // namespace

bool LocalizaProduto(const QString& texto) { return localizaPorTexto(tblprod(), false, texto); }

bool LocalizaProdutoPelaBarra(const QString& barra)
{
    // The tax table must end up open and freshly read whichever way the search goes. Closed, it is
    // opened; open with the product unchanged, which includes a barcode not found, nothing has
    // made it read again, so it is refreshed here.
    DataSet& impostos = tblprod6();
    const bool seguindo = impostos.Active();
    const QVariant antes = produtoAtual();
    const bool achou = localizaProduto(QStringLiteral("barra"), QStringLiteral("barra"), barra);
    // An open tax table read its row again when the product moved.
    if (!seguindo)
        impostos.Open();
    else if (produtoAtual() == antes)
        impostos.Refresh();
    return achou;
}

bool LocalizaProdutoPelaBalanca(const QString& codigo)
{
    // The code is converted before the lookup starts, so a conversion error leaves the cursor
    // where it was.
    return localiza(tblprod(), false, QString(), QStringLiteral("codigo_balanca"), codigoDeBalanca(codigo));
}

bool LocalizaProdutoPorCodigo(const QString& codigo)
{
    return localizaProduto(QString(), QStringLiteral("codigo"), CodigoDoTexto(codigo));
}

bool LocalizaProdutoVenda(const QString& texto) { return localizaPorTexto(tblprodvenda(), true, texto); }

bool LocalizaProdutoVendaPelaBarra(const QString& barra)
{
    return localiza(tblprodvenda(), true, QStringLiteral("barra"), QStringLiteral("barra"), barra);
}

bool LocalizaProdutoVendaPelaBalanca(const QString& codigo)
{
    // A code that cannot be converted throws before localiza runs, so the sale's cursor and its
    // read stamp both stay as they were.
    return localiza(tblprodvenda(), true, QString(), QStringLiteral("codigo_balanca"), codigoDeBalanca(codigo));
}

bool LocalizaProdutoVendaPorCodigo(const QString& codigo)
{
    return localiza(tblprodvenda(), true, QString(), QStringLiteral("codigo"), CodigoDoTexto(codigo));
}

bool LocalizaProdutoVendaPelaDescricao(const QString& descricao)
{
    DataSet& t = tblprodvenda();
    // Searches under whatever index the cursor already has, unlike the barcode and code lookups,
    // which name their own.
    return localiza(t, true, t.IndexName(), QStringLiteral("descricao"), descricao);
}

bool ProdutoVendaAtual(qlonglong codigo)
{
    DataSet& t = tblprodvenda();
    // The order of the tests matters: the stamp must exist before it is dereferenced, and the
    // table must be open on a row before its field is read. A write to an unrelated table also
    // gives false, which costs the caller one more read but never an outdated price.
    return lidaDepoisDe && t.Active() && !t.IsEmpty() && t.FieldByName(QStringLiteral("codigo")).AsLargeInt() == codigo
           && *lidaDepoisDe == ConnectionOwnWrites(dm().dbdados);
}

int CodigoPelaReferencia(const QString& referencia)
{
    // Success here moves tblprod to the product. The select at the end does not, so a caller may
    // not assume that the table stands on the code returned.
    DataSet& t = tblprod();
    // Under the filter the table shows; one left on a key's rows (its value
    // bound) shows the lookups' own.
    const QString filtro = !t.Filtered() ? QString() : t.FilterValues().isEmpty() ? t.Filter() : NaoApagado;
    // When this fails, min(codigo) picks the lowest code among products sharing the reference;
    // with none it yields NULL, which becomes 0.
    if (LocalizaNaChave(t, filtro, QStringLiteral("ref"), QStringLiteral("ref"), referencia))
        return t.FieldByName(QStringLiteral("codigo")).AsInteger();
    // The screens' cursor may be narrowed to a search's products; a product
    // outside it (not deleted) is still the one with that reference.
    return dm()
        .dbdados
        .SelectValue(QStringLiteral("select min(codigo) from produtos where ref=? and ") + NaoApagado, {referencia})
        .toInt();
}

double EstoqueDoProduto(const QString& codigo) { return valorDoProduto("qtde", codigo).toDouble(); }

QString MarcaDoProduto(const QString& codigo) { return textoOuZero(valorDoProduto("marca", codigo)); }

QString LinhaDoProduto(const QString& codigo) { return textoOuZero(valorDoProduto("linha", codigo)); }

bool NCMCadastrado(const QString& ncm)
{
    DataSet& q = dm().qrcf;
    // The query is shared and may still be open from an earlier NCM, so it is closed before its
    // text changes. It stays open afterwards, on the row found.
    q.Close();
    q.SetSQL(QStringLiteral("select * from cf where cf=:ncm"));
    q.SetParam(QStringLiteral("ncm"), ncm);
    q.Open();
    return !q.IsEmpty();
}

void LimpaNCMInexistentes()
{
    Database& db = dm().dbdados;
    const RowSet sem = db.Select(QStringLiteral("select produtos.codigo,produtos.ncm,cf.cf from produtos "
                                                "left join cf on cf.cf=produtos.ncm "
                                                "where produtos.ncm<>null and cf.cf is null"));
    for (const Row& r : sem.rows) {
        Transaction tx(db);
        db.Exec(QStringLiteral("update produtos set ncm=null,cest=null where codigo=?"), {r.value(0)});
        tx.commit();
    }
}

QString DescricaoANP(const QString& codigo)
{
    DataSet& t = tblanp();
    // Opened without a filter, so one left by an earlier use cannot hide the code. A code that
    // exists with a blank description returns the blank, not "GENERICO".
    AbreTabela(t, QString(), QString());
    if (!LocalizaNaTabela(t, QStringLiteral("codigo"), codigo))
        return QStringLiteral("GENERICO");
    return t.FieldByName(QStringLiteral("descricao")).AsString();
}

QString BuscaCESTPorNCM(const QString& ncm)
{
    QString chave = ncm.trimmed();
    // An empty key would match every row.
    if (chave.isEmpty())
        return QString();
    DataSet& t = tblcest();
    for (;;) {
        // The first length that finds a row ends the loop. An NCM of 8 characters is tried at 8,
        // 7, 6, 5 and 4, five openings at most; one that starts with 4 or fewer is tried once. The
        // key goes into the filter's text, hence the quoting by SqlLiteral.
        AbreTabela(t, QStringLiteral("textsearch(%1 in ncm)").arg(SqlLiteral::text(chave)), QString(), true);
        if (!t.IsEmpty() || chave.size() < 5)
            break;
        chave.chop(1);
    }
    if (t.RecordCount() == 1) {
        t.First();
        return t.FieldByName(QStringLiteral("CEST")).AsString();
    }
    if (t.IsEmpty())
        return QString();
    // Closing the picker without a choice gives "", the same answer as no match, so callers cannot
    // tell the two apart.
    const std::optional<QString> escolhido = LookupScreens::pickCest(t);
    if (!escolhido || !t.Locate(QStringLiteral("CEST"), *escolhido))
        return QString();
    return t.FieldByName(QStringLiteral("CEST")).AsString();
}

void ImportaTabelaCEST(const QString& arquivo)
{
    QFile f(arquivo);
    if (!f.exists())
        return;
    // A file that is there but cannot be read throws, before anything is deleted.
    if (!f.open(QIODevice::ReadOnly))
        throw qvfiscal::EQvException(QStringLiteral("Não foi possível ler o arquivo %1").arg(arquivo).toStdString());
    const QStringList linhas = decodeTextFile(f.readAll()).split(QRegularExpression(QStringLiteral("\r\n|\n|\r")));
    Database& db = dm().dbdados;
    {
        // The delete and the inserts share the transaction, so an insert that throws never reaches
        // the commit and the old table is not lost. A file with only blank lines does commit, and
        // leaves the table empty.
        Transaction tx(db);
        db.Exec(QStringLiteral("delete from cest"));
        for (QString linha : linhas) {
            linha.remove(u'.');
            if (linha.trimmed().isEmpty())
                continue;
            // The third part runs to the end of the line, so semicolons inside a description
            // survive: "01.001.00;38151210;a;b" is stored as "0100100", "38151210" and "A;B".
            db.Exec(QStringLiteral("insert into cest (cest,ncm,conteudo) values (?,?,?)"),
                    {linha.section(u';', 0, 0), linha.section(u';', 1, 1), linha.section(u';', 2).toUpper()});
        }
        tx.commit();
    }
    // Done after the commit, so that the open data set shows the new rows.
    DataSet& t = tblcest();
    if (t.Active())
        t.Refresh();
    else
        t.Open();
}

bool TemComposicoes(const QString& codigo)
{
    return !dm().dbdados
                .SelectValue(QStringLiteral("select codigo from prod1 where codigo_da_composicao=? limit 1"),
                             {CodigoDoTexto(codigo)})
                .isNull();
}

void AtualizaCustoComposicoes(const QString& codigo, double custo)
{
    Database& db = dm().dbdados;
    const RowSet embalagens = db.Select(QStringLiteral("select codigo,qtde from prod1 where codigo_da_composicao=?"),
                                        {CodigoDoTexto(codigo)});
    if (embalagens.rows.empty())
        return;
    Transaction tx(db);
    for (const Row& r : embalagens.rows) {
        const QVariant unidades = r.value(1);
        // A unit cost of 2.50 makes a package of 12 cost 30.00; with the quantity NULL, zero or
        // negative the package costs 2.50.
        const double valor = !unidades.isNull() && unidades.toDouble() > 0 ? custo * unidades.toDouble() : custo;
        db.Exec(QStringLiteral("update produtos set custo=? where codigo=?"), {valor, r.value(0)});
    }
    tx.commit();
}

void MovimentaEstoque(int codigo, bool entrada, double qtde)
{
    Database& db = dm().dbdados;
    qlonglong alvo = codigo;
    double quantidade = qtde;
    // The first row as entered (the hidden key keeps the order of entry).
    const RowSet embalagem =
        db.Select(QStringLiteral("select codigo,codigo_da_composicao,qtde from prod1 where codigo=? order by %1")
                      .arg(HiddenKeyColumn),
                  {codigo});
    if (!embalagem.rows.empty()) {
        const Row& r = embalagem.rows.front();
        // Both codes must be set for the movement to pass to the base product. If package 20 holds
        // 12 of product 5, taking out 2 removes 24 from product 5 and leaves the stock of 20
        // itself alone. With the units NULL, product 5 loses just 2.
        if (!r.value(0).isNull() && !r.value(1).isNull()) {
            alvo = r.value(1).toLongLong();
            if (!r.value(2).isNull())
                quantidade = qtde * r.value(2).toDouble();
        }
    }
    {
        Transaction tx(db);
        moveEstoque(db, alvo, entrada ? QStringLiteral("+") : QStringLiteral("-"), quantidade);
        tx.commit();
    }
    if (tblprod().Active())
        tblprod().Refresh();
    // The kit test uses the code and quantity as passed in, not the base product's. The components
    // move in a transaction of their own, after the one above has committed, so a failure there
    // does not undo the first movement.
    if (!db.SelectValue(QStringLiteral("select codigo from prod2 where codigo=? limit 1"), {codigo}).isNull())
        MovimentaComposicao(QString::number(codigo), entrada ? 1 : 0, qtde);
}

void MovimentaComposicao(const QString& codigo, int modo, double qtde)
{
    Database& db = dm().dbdados;
    const RowSet componentes = db.Select(QStringLiteral("select codigo_da_composicao,qtde from prod2 where codigo=? "
                                                        "and codigo_da_composicao is not null order by %1")
                                             .arg(HiddenKeyColumn),
                                         {CodigoDoTexto(codigo)});
    if (componentes.rows.empty())
        return;
    const QString operacao = modo == 0 ? QStringLiteral("-") : (modo == 1 ? QStringLiteral("+") : QStringLiteral("="));
    Transaction tx(db);
    // With qtde 3 and a component quantity of 2, modo 1 adds 6 and modo 2 sets the stock to 6. A
    // NULL component quantity counts as 0, which in the setting mode empties the stock. A
    // component that is itself a package or kit is not broken down further.
    for (const Row& r : componentes.rows)
        moveEstoque(db, r.value(0).toLongLong(), operacao, qtde * r.value(1).toDouble());
    tx.commit();
}
