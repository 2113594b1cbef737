/*
 * Finds clients and cities in the shared lookup tables and passes registry queries and the
 * delivery confirmation to the screens. The table searches reopen and move those shared data sets,
 * so a found client is read from the table afterwards, and a caller's earlier position does not
 * survive.
 */
#include "core/ClientLookups.h"

#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/SqlLiteral.h"
#include "core/TextRoutines.h"

namespace {

// What both registry forms give back.
TCadastro_cliente empresa(const TCadastro_cliente& ficha)
{
    // Starts from an empty record, so a field not copied here is dropped unless the caller adds
    // it. An empty name means that the query brought nothing.
    TCadastro_cliente c;
    c.cnpj = ficha.cnpj;
    c.nome = ficha.nome;
    c.fantasia = ficha.fantasia;
    c.endereco = ficha.endereco;
    c.numero = ficha.numero;
    c.complemento = ficha.complemento;
    c.bairro = ficha.bairro;
    c.cep = ficha.cep;
    c.cidade = ficha.cidade;
    c.uf = ficha.uf;
    c.consultou = !ficha.nome.isEmpty();
    return c;
}

} // namespace

bool LocalizaCliente(int codigo)
{
    return AbreTabelaNaChave(tblcli(), QString(), QString(), QStringLiteral("codigo"), codigo);
}

bool LocalizaClientePorCNPJ(const QString& cnpj)
{
    if (cnpj.trimmed().isEmpty())
        return false;
    DataSet& t = tblcli();
    const QString indice = t.IndexName();
    const QString figuras = SomenteNumeros(cnpj);
    // Tries the text as typed, then its bare figures, then the formatted CNPJ, because rows may
    // hold either form; the first hit leaves the table on that client.
    for (const QString& forma : {cnpj, figuras, FormataCNPJ(figuras)})
        if (!forma.isEmpty() && AbreTabelaNaChave(t, QString(), indice, QStringLiteral("cnpj"), forma))
            return true;
    return false;
}

int CodigoDaCidade(const QString& cidade, const QString& uf)
{
    DataSet& t = tblcidades();
    AbreTabela(t,
               QStringLiteral("cidade=%1 and uf=%2")
                   .arg(SqlLiteral::text(RemoveAcentos(cidade).toUpper()), SqlLiteral::text(uf)),
               QString(), true);
    if (t.IsEmpty())
        return -1;
    t.First();
    bool ok = false;
    // An id that is no whole number gives -1, the same answer as a city that is not found.
    const int id = t.FieldByName(QStringLiteral("id")).AsString().trimmed().toInt(&ok);
    return ok ? id : -1;
}

bool CidadeRepetida(const QString& cidade)
{
    DataSet& t = tblcidades();
    AbreTabela(t, QStringLiteral("cidade=%1").arg(SqlLiteral::text(cidade)), QStringLiteral("cidade"), true);
    // Counts the name across all states, so equal names in two states are enough.
    return t.RecordCount() > 1;
}

TCadastro_cliente ConsultaCNPJReceita(const QString& cnpj)
{
    const TCadastro_cliente ficha = LookupScreens::showReceitaForm(FormataCNPJ(SomenteNumeros(cnpj)));
    TCadastro_cliente c = empresa(ficha);
    // Phone and e-mail are taken from this form only; the other one adds `ie` instead.
    c.fone = ficha.fone;
    c.email = ficha.email;
    return c;
}

TCadastro_cliente ConsultaCNPJSefaz(const QString& cnpj, const QString& uf)
{
    const TCadastro_cliente ficha = LookupScreens::showSefazForm(cnpj, uf);
    TCadastro_cliente c = empresa(ficha);
    c.ie = ficha.ie;
    return c;
}

void ConfirmaTeleEntrega(const QString& cliente, const QString& endereco)
{
    LookupScreens::showDeliveryConfirmation(cliente, endereco);
}
