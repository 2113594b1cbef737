/*
 * Loads, checks, saves and deletes client rows together with their contacts (cli1) and delivery
 * details (cli2). The functions share the table behind tblcli(): LocalizaCliente moves it to a
 * client, and FichaDoCliente reads whichever row is current, so the move has to come first. A save
 * settles which code it writes to, runs one statement in a transaction and only then writes the
 * log, repositions the table and stores the observations. The dados column holds the searchable
 * text of a client, and saving a contact rebuilds it so that its phone can be searched too.
 */
#include "clients/ClientRecord.h"

#include "clients/ClientId.h"
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/Counters.h"
#include "core/DateRoutines.h"
#include "core/DocumentChecks.h"
#include "core/LanFiles.h"
#include "core/LookupTables.h"
#include "core/ClientLookups.h"
#include "core/MakerSettings.h"
#include "core/MakerWebServices.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"

#include "platform/validator/DocumentValidator.h"
#include "core/ShopDatabase.h"

#include <QCoreApplication>
#include <QDir>
#include <QThreadPool>
#include <QUrl>

namespace {

using bancoloja::banco;

QString texto(DataSet& t, const char* coluna) { return t.FieldByName(QLatin1String(coluna)).AsString(); }

// An absent day becomes a null QVariant, so the column receives NULL and not a zero that would
// look like a day.
QVariant diaOuNulo(const std::optional<int>& dia) { return dia ? QVariant(*dia) : QVariant(); }

// The column's width in the schema (texts are cut to it).
QString corta(const QString& valor, int largura) { return valor.left(largura); }

// The commit is reached only when Exec returns; an exception leaves the function with the
// transaction uncommitted. Callers write their log line after this call, so a failed statement
// logs nothing.
void executaNumaTransacao(const QString& sql, const SqlParams& valores)
{
    Transaction tx(banco());
    banco().Exec(sql, valores);
    tx.commit();
}

// The columns the save writes, in the order of its values (the code last).
const QString kColunas = QStringLiteral(
    "id,nome,fantasia,endereco,numero,complemento,bairro,referencia,cep,cidade,uf,cnpj,ie,fone,email,email_nfe,"
    "limite_de_credito,vl_frete,datacadastro,dia_limite_compra,dia_vencimento_compra,dados,cliente,fornecedor");

// Each comma becomes "=?,", which turns "id,nome,fornecedor" into "id=?,nome=?,fornecedor". The
// last column has no comma after it, so the caller's SQL supplies its "=?".
QString atribuicoesUpdate()
{
    QString a = kColunas;
    a.replace(u',', QStringLiteral("=?,"));
    return a;
}

// Deletes a contact or address row in its own transaction and logs it with
// two of its columns (the table and columns are this file's own names).
void apagaDetalhe(const char* tabela, const char* coluna1, const char* coluna2, const QString& titulo,
                  int codigoCliente, const QString& nomeCliente, int indice)
{
    // Read before the delete, because the log line needs two values that are gone afterwards.
    const RowSet r = banco().Select(QStringLiteral("select %1,%2 from %3 where indice=?")
                                        .arg(QLatin1String(coluna1), QLatin1String(coluna2), QLatin1String(tabela)),
                                    {indice});
    // An index with no row ends here, with neither a delete nor a log line.
    if (r.rows.empty())
        return;
    executaNumaTransacao(QStringLiteral("delete from %1 where indice=?").arg(QLatin1String(tabela)), {indice});
    GravaLogDiario(titulo + QString::number(codigoCliente) + u' ' + nomeCliente + u' '
                   + r.rows.front().value(0).toString() + u' ' + r.rows.front().value(1).toString());
}

} // namespace

QString PastaObservacoes() { return PastaDados() + QStringLiteral("\\documentos"); }

// The name depends on the code alone: client 12 has "cli_12.txt".
QString ArquivoObservacoes(int codigo) { return QStringLiteral("cli_%1.txt").arg(codigo); }

QString LeObservacoesCliente(int codigo) { return LeTextoServidor(PastaObservacoes(), ArquivoObservacoes(codigo)); }

// Copies the current row of the shared table into text fields for the form. It does not move the
// table, and it leaves the observations out, since they live in a file read by
// LeObservacoesCliente.
FichaCliente FichaDoCliente()
{
    DataSet& t = tblcli();
    FichaCliente f;
    f.id = texto(t, "id");
    f.codigo = texto(t, "codigo");
    f.nome = texto(t, "nome");
    f.fantasia = texto(t, "fantasia");
    f.endereco = texto(t, "endereco");
    f.numero = texto(t, "numero");
    f.complemento = texto(t, "complemento");
    f.bairro = texto(t, "bairro");
    f.referencia = texto(t, "referencia");
    f.cep = texto(t, "cep");
    f.cidade = texto(t, "cidade");
    f.uf = texto(t, "uf");
    f.cnpj = texto(t, "cnpj");
    f.ie = texto(t, "ie");
    f.fone = texto(t, "fone");
    f.email = texto(t, "email");
    f.email_nfe = texto(t, "email_nfe");
    // Amounts travel as formatted text; SalvaCliente turns them back into numbers with
    // TextoParaValor.
    f.limite = FormataValor(t.FieldByName(QStringLiteral("limite_de_credito")).AsFloat()).trimmed();
    f.frete = FormataValor(t.FieldByName(QStringLiteral("vl_frete")).AsFloat()).trimmed();
    // A null date in the row gives an invalid QDate, shown as an empty field.
    const QDate cadastro = t.FieldByName(QStringLiteral("datacadastro")).Value().toDate();
    f.datacadastro = cadastro.isValid() ? FormataDataCurta(cadastro) : QString();
    f.dia_fechamento = texto(t, "dia_limite_compra");
    f.dia_vencimento = texto(t, "dia_vencimento_compra");
    f.cliente = t.FieldByName(QStringLiteral("cliente")).AsBoolean();
    f.fornecedor = t.FieldByName(QStringLiteral("fornecedor")).AsBoolean();
    return f;
}

// Joins the fields with one space each, then appends the phones. Empty fields still leave their
// separator, so name "ANA", no trade name and street "RUA A" begin as "ANA", two spaces, "RUA A".
QString TextoDeBusca(const FichaCliente& f, const QStringList& fonesContatos)
{
    QString dados =
        QStringList{f.nome,   f.fantasia, f.endereco, f.numero, f.complemento, f.bairro, f.referencia, f.cep,
                    f.cidade, f.uf,       f.cnpj,     f.ie,     f.fone,        f.email,  f.email_nfe}
            .join(u' ');
    for (const QString& fone : fonesContatos)
        dados += u' ' + fone;
    return dados;
}

QStringList FonesDosContatos(int codigo)
{
    QStringList fones;
    const RowSet r = banco().Select(QStringLiteral("select fone from cli1 where codigo=? order by indice"), {codigo});
    for (const Row& row : r.rows)
        fones << row.value(0).toString();
    return fones;
}

// An empty field means no agreement day and returns nullopt, stored as NULL. " 15 " gives 15; "0",
// "32" and "5a" throw RecusaCadastro, with `campo` naming the field in the message.
std::optional<int> DiaConvenio(const QString& texto, const QString& campo)
{
    const QString t = texto.trimmed();
    if (t.isEmpty())
        return std::nullopt;
    bool ok = false;
    const int dia = t.toInt(&ok);
    if (!ok || dia < 1 || dia > 31)
        throw RecusaCadastro(QStringLiteral("O %1 deve ser um número inteiro de 1 a 31 !").arg(campo));
    return dia;
}

// Returns the code written, or nullopt when atualizarOutro declines to overwrite the document's
// other holder; a bad day throws. `f` is changed in place: the date, code and id may differ on
// return, so the form should show them again.
std::optional<int> SalvaCliente(FichaCliente& f, const std::function<bool()>& atualizarOutro)
{
    // 1. A date that is none is today's.
    if (!DataValida(f.datacadastro))
        f.datacadastro = FormataDataCurta(Clock::today());
    // 2. The agreement days, checked before anything is written.
    const std::optional<int> fechamento =
        DiaConvenio(f.dia_fechamento, QString::fromUtf8("dia para fechamento do convênio"));
    const std::optional<int> vencimento =
        DiaConvenio(f.dia_vencimento, QString::fromUtf8("dia para vencimento do convênio"));
    // 3. The search text, as the fields show.
    QString dados = TextoDeBusca(f, {});
    // 4. A document already held by another client.
    if (!SomenteNumeros(f.cnpj).isEmpty()) {
        // The digits only decide whether there is a document to look for; the comparison uses the
        // text exactly as typed. With several holders the lowest code is taken.
        const RowSet outro = banco().Select(
            QStringLiteral("select codigo,id from cliente where cnpj=? order by codigo limit 1"), {f.cnpj});
        // A new client has an empty code, so any holder differs from it; a client being changed
        // does not clash with its own row.
        if (!outro.rows.empty() && outro.rows.front().value(0).toString() != f.codigo) {
            if (!atualizarOutro())
                return std::nullopt;
            // Taking over the holder's code turns the rest of the save into an update of that row,
            // even when the form began as a new client.
            f.codigo = outro.rows.front().value(0).toString();
            // Printed cards carry the stored id: keep it.
            const QString idGuardado = outro.rows.front().value(1).toString();
            if (!idGuardado.isEmpty())
                f.id = idGuardado;
        }
    }
    // Decided only after the document check, which may have filled in the code.
    const bool novo = f.codigo.isEmpty();
    QString nomeAntigo;
    int codigo = 0;
    if (novo) {
        // 6. A new client: the next code and its id.
        codigo = ProximoCodigoCliente();
        // The id contains the code, so the code has to be drawn first.
        f.codigo = QString::number(codigo);
        f.id = IdCliente(codigo, Clock::now());
    } else {
        // 5. A change: the contacts' phones join the search text.
        codigo = f.codigo.toInt();
        const RowSet antigo = banco().Select(QStringLiteral("select nome from cliente where codigo=?"), {codigo});
        if (!antigo.rows.empty()) {
            // The name is kept from before the update because the log line below records both the
            // old and the new one.
            nomeAntigo = antigo.rows.front().value(0).toString();
            dados = TextoDeBusca(f, FonesDosContatos(codigo));
        }
        // A client stored without an id gets one on its next save; an existing id stays as it is.
        if (f.id.isEmpty())
            f.id = IdCliente(codigo, Clock::now());
    }
    const QDate cadastro = TextoParaData(f.datacadastro);
    // The values are positional and must follow kColunas exactly, with the code last: it fills the
    // extra column of the insert and the where of the update. A column added to one list needs its
    // value here at the same place.
    SqlParams v;
    v.add(f.id)
        .add(RemoveAcentos(f.nome))
        .add(RemoveAcentos(f.fantasia))
        .add(RemoveAcentos(f.endereco))
        .add(f.numero)
        .add(RemoveAcentos(f.complemento))
        .add(RemoveAcentos(f.bairro))
        .add(RemoveAcentos(f.referencia))
        .add(f.cep)
        .add(RemoveAcentos(f.cidade))
        .add(f.uf)
        .add(f.cnpj)
        .add(f.ie)
        .add(f.fone)
        .add(f.email)
        .add(f.email_nfe)
        .add(TextoParaValor(f.limite))
        .add(TextoParaValor(f.frete))
        .add(cadastro.isValid() ? QVariant(cadastro) : QVariant())
        .add(diaOuNulo(fechamento))
        .add(diaOuNulo(vencimento))
        .add(dados)
        .add(f.cliente)
        .add(f.fornecedor)
        .add(codigo);
    // 7. One statement in one transaction; an error rolls it back.
    try {
        // The 24 repeated "?," cover kColunas and the final "?" takes the code, 25 values in all.
        // The 24 must change with the column list.
        if (novo)
            executaNumaTransacao(QStringLiteral("insert into cliente (%1,codigo) values(%2?)")
                                     .arg(kColunas, QStringLiteral("?,").repeated(24)),
                                 v);
        else
            executaNumaTransacao(QStringLiteral("update cliente set %1=? where codigo=?").arg(atribuicoesUpdate()), v);
    } catch (...) {
        // Nothing was written: the form still holds a new client.
        if (novo)
            f.codigo.clear(), f.id.clear();
        // Rethrown so that the caller learns of the failure. With code and id cleared, a second
        // attempt is again treated as a new client and draws its own code.
        throw;
    }
    if (!novo)
        GravaLogDiario(QString::fromUtf8("ALTERAÇÃO DE CADASTRO DE CLIENTE - ") + f.nome + QStringLiteral(" ANTIGO ")
                       + nomeAntigo);
    // 8. The table on the saved client, read again by its key.
    LocalizaCliente(codigo);
    // 9. The observations, after the commit (a failure loses only the file).
    if (!LanSettings::doPrograma().clienteServidor)
        QDir().mkpath(LanFiles::caminhoLocal(PastaObservacoes()));
    // The file is named after the code, so it can only be written once a new client has received
    // one.
    GravaTextoServidor(f.obs, PastaObservacoes(), ArquivoObservacoes(codigo));
    return codigo;
}

// Sends the stored row, not the form, so it belongs after a successful save. It returns without
// waiting for the web service, and does nothing when no host is configured or the client is not
// found.
void EnviaParceiro(int codigo)
{
    if (host_qvd_ws().isEmpty())
        return;
    const RowSet r = banco().Select(QStringLiteral("select cnpj,nome,fantasia,endereco,numero,complemento,bairro,"
                                                   "cidade,uf,cep,fone,ie from cliente where codigo=?"),
                                    {codigo});
    if (r.rows.empty())
        return;
    // The positions follow the column order of the select above; changing one means changing the
    // other.
    const Row& row = r.rows.front();
    TCadastro_cliente c;
    c.cnpj = row.value(0).toString();
    c.nome = row.value(1).toString();
    c.fantasia = row.value(2).toString();
    c.endereco = row.value(3).toString();
    c.numero = row.value(4).toString();
    c.complemento = row.value(5).toString();
    c.bairro = row.value(6).toString();
    c.cidade = row.value(7).toString();
    c.uf = row.value(8).toString();
    c.cep = row.value(9).toString();
    c.fone = row.value(10).toString();
    c.ie = row.value(11).toString();
    // Settings are read on the calling thread and copied into the task with the client's data, so
    // the worker touches neither the database nor this function's locals.
    const MakerSettings ajustes = MakerSettings::doPrograma();
    QThreadPool::globalInstance()->start([ajustes, c, codigo] {
        if (MakerWebServices(ajustes).CadastraParceiro(c) != QLatin1String("99999"))
            return;
        // The log is written on the application object's thread: the queued call hands it over
        // from the pool thread. Only the answer "99999" leads here.
        QMetaObject::invokeMethod(
            QCoreApplication::instance(),
            [codigo] {
                GravaLogDiario(QString::fromUtf8("CADASTRO DE PARCEIRO NÃO ENVIADO - CLIENTE ")
                               + QString::number(codigo));
            },
            Qt::QueuedConnection);
    });
}

// One unsettled row is enough for the answer, hence the constant select with limit 1; a null value
// means that none was found.
bool TemLancamentosAbertos(int codigo)
{
    return !banco()
                .SelectValue(QStringLiteral("select 1 from ficha where codigo=? and baixado<>true limit 1"), {codigo})
                .isNull();
}

// Open entries refuse the deletion with RecusaCadastro before anything is touched. The name comes
// from the caller, as the row is gone when the log is written.
void ApagaCliente(int codigo, const QString& nome)
{
    if (TemLancamentosAbertos(codigo))
        throw RecusaCadastro(
            QString::fromUtf8("O cliente possui lançamentos em aberto na ficha financeira e não pode ser excluído !"));
    executaNumaTransacao(QStringLiteral("delete from cliente where codigo=?"), {codigo});
    GravaLogDiario(QString::fromUtf8("EXCLUSÃO DE CADASTRO DE CLIENTE - ") + QString::number(codigo) + u' ' + nome);
}

// Without an index the contact is inserted, with one its row is updated; either way the row's
// index is returned. A blank name or phone throws before any write.
int SalvaContato(int codigoCliente, const ContatoCliente& c)
{
    if (c.nome.trimmed().isEmpty() || c.fone.trimmed().isEmpty())
        throw RecusaCadastro(QStringLiteral("Falta dados para cadastrar o contato !"));
    int indice = 0;
    {
        Transaction tx(banco());
        // Both statements share these three values in this order; longer texts are cut to 30, 15
        // and 30 characters.
        const SqlParams v{corta(c.nome, 30), corta(c.fone, 15), corta(c.email, 30)};
        if (c.indice) {
            SqlParams u = v;
            u.add(*c.indice);
            banco().Exec(QStringLiteral("update cli1 set nome=?,fone=?,email=? where indice=?"), u);
            indice = *c.indice;
        } else {
            // The insert needs the client's code ahead of the shared values, so a second list
            // starts with it.
            SqlParams n{codigoCliente};
            for (const QVariant& x : v.positional())
                n.add(x);
            banco().Exec(QStringLiteral("insert into cli1(codigo,nome,fone,email) values(?,?,?,?)"), n);
            // Read inside the same transaction, where the uncommitted insert is already visible to
            // the query.
            indice = banco()
                         .SelectValue(QStringLiteral("select max(indice) from cli1 where codigo=?"), {codigoCliente})
                         .toInt();
        }
        tx.commit();
    }
    // Runs after the block has ended the contact's transaction, since it opens one of its own and
    // has to read the committed phones.
    RefazDadosCliente(codigoCliente);
    return indice;
}

// Rebuilds the search text from the stored row and its contacts' phones. It moves the shared table
// to this client, and returns without writing when the client is not found.
void RefazDadosCliente(int codigoCliente)
{
    if (!LocalizaCliente(codigoCliente))
        return;
    const QString dados = TextoDeBusca(FichaDoCliente(), FonesDosContatos(codigoCliente));
    executaNumaTransacao(QStringLiteral("update cliente set dados=? where codigo=?"), {dados, codigoCliente});
    // Located once more so that the table holds the row with its new search text.
    LocalizaCliente(codigoCliente);
}

void ApagaContato(int codigoCliente, const QString& nomeCliente, int indice)
{
    apagaDetalhe("cli1", "nome", "fone", QString::fromUtf8("EXCLUSÃO DE CONTATO DE CLIENTE - "), codigoCliente,
                 nomeCliente, indice);
}

// Works like SalvaContato, but leaves the client's search text alone, because that text takes
// nothing from cli2. A generated id is handed back through `e`.
int SalvaEndereco(int codigoCliente, EnderecoCliente& e)
{
    if (e.endereco.trimmed().isEmpty())
        throw RecusaCadastro(QString::fromUtf8("Falta dados para salvar o endereço !"));
    // Only a new row without an id gets one: the shop's cnpj followed by 17 figures of the moment,
    // such as 20240715100000123 for 2024-07-15 10:00:00.123.
    if (!e.indice && e.id.isEmpty())
        e.id = SistemaSettings(banco()).get(SistemaField::cnpj)
               + Clock::now().toString(QStringLiteral("yyyyMMddhhmmsszzz"));
    // The order serves both statements: the update appends the index at the end, the insert puts
    // the client's code in front.
    SqlParams v{e.endereco, e.numero, e.complemento, e.bairro, e.cep,
                e.cidade,   e.uf,     e.referencia,  e.id,     TextoParaValor(e.taxa)};
    Transaction tx(banco());
    int indice = 0;
    if (e.indice) {
        v.add(*e.indice);
        banco().Exec(QStringLiteral("update cli2 set endereco=?,numero=?,complemento=?,bairro=?,cep=?,cidade=?,uf=?,"
                                    "referencia=?,id=?,taxa=? where indice=?"),
                     v);
        indice = *e.indice;
    } else {
        SqlParams n{codigoCliente};
        for (const QVariant& x : v.positional())
            n.add(x);
        banco().Exec(QStringLiteral("insert into cli2(codigo,endereco,numero,complemento,bairro,cep,cidade,uf,"
                                    "referencia,id,taxa) values(?,?,?,?,?,?,?,?,?,?,?)"),
                     n);
        indice =
            banco().SelectValue(QStringLiteral("select max(indice) from cli2 where codigo=?"), {codigoCliente}).toInt();
    }
    tx.commit();
    return indice;
}

void ApagaEndereco(int codigoCliente, const QString& nomeCliente, int indice)
{
    apagaDetalhe("cli2", "endereco", "bairro", QString::fromUtf8("EXCLUSÃO DE ENDEREÇO DE CLIENTE - "), codigoCliente,
                 nomeCliente, indice);
}

// Blank parts are dropped and the others trimmed, each followed by a comma: "Rua A", " ", "12"
// with "SP" gives "Rua A,12,SP".
QString TextoDoMapa(const QStringList& partes, const QString& uf)
{
    QString texto;
    for (const QString& p : partes)
        if (!p.trimmed().isEmpty())
            texto += p.trimmed() + u',';
    return texto + uf.trimmed();
}

// The base comes from the local settings, with a public map service as the default when it is
// blank.
QString EnderecoDoMapa(const QString& texto)
{
    QString base = PathSettings(dm().dblocal).get(PathField::MAPAS_Endereco).trimmed();
    if (base.isEmpty())
        base = QStringLiteral("https://www.google.com");
    // Trailing slashes go, however many, because the path added below begins with its own.
    while (base.endsWith(u'/'))
        base.chop(1);
    // Encoding keeps spaces, commas and accents from breaking the query: "Rua A,12" becomes
    // "Rua%20A%2C12". The result is plain ASCII, so fromLatin1 loses nothing.
    return base + QStringLiteral("/maps?q=") + QString::fromLatin1(QUrl::toPercentEncoding(texto));
}

bool CEPValido(const QString& cep)
{
    return qvvalidator::isValid(qvvalidator::DocumentKind::PostalCode, cep.toStdString());
}
