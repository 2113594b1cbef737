/*
 * Builds the filter texts of the client list from what the user types. AcrescentaBusca grows or
 * shortens the search text by one character; the list and inquiry filters then join that text,
 * through CondicaoBusca and PadraoBusca, to a base condition. FiltroDoFormulario takes its own
 * path, appending pieces made by prefixo and contem. Nothing here runs SQL or keeps state between
 * calls: typed words enter the result as SqlLiteral texts, a typed code as an integer.
 */
#include "clients/ClientSearch.h"

#include "core/SqlLiteral.h"
#include "core/TextRoutines.h"

#include <QStringList>

namespace {

// The columns the filter form's expression reads; a NULL column counts as
// empty so that it never hides the row.
const char* const kColunasExpressao[] = {"nome", "fantasia", "endereco", "bairro", "cidade",
                                         "fone", "email",    "cnpj",     "ie",     "referencia"};

QString prefixo(const QString& coluna, const QString& texto)
{
    // Both markers are filled by one arg call, so a "%1" inside the typed text is not replaced in
    // turn. The leading " and " needs a condition before it.
    return QStringLiteral(" and %1 like %2").arg(coluna, SqlLiteral::text(TextoDigitadoNaBusca(texto) + u'%'));
}

QString contem(const QString& coluna, const QString& texto)
{
    return QStringLiteral(" and %1 like %2").arg(coluna, SqlLiteral::text(u'%' + TextoDigitadoNaBusca(texto) + u'%'));
}

} // namespace

QString AcrescentaBusca(const QString& busca, QChar c, bool porCodigo)
{
    // Tested first: backspace has code 8, which the figure test and the lower bound of 32 would
    // both drop.
    if (c == QChar(u'\b'))
        return ApagaUltimoDaBusca(busca);
    // isDigit also accepts figures of other scripts; the bound of 128 leaves 0 to 9.
    if (porCodigo)
        return c.isDigit() && c.unicode() < 128 ? busca + c : busca;
    static const QString ignorados = QStringLiteral("\"'^~\u00B4");
    if (c.unicode() < 32 || c.unicode() > 254 || ignorados.contains(c))
        return busca;
    return busca + c.toUpper();
}

// On an empty text the length is -1, for which QString::left returns the whole string: it stays
// empty.
QString ApagaUltimoDaBusca(const QString& busca) { return busca.left(busca.size() - 1); }

QString PadraoBusca(const QString& texto)
{
    QString semAsterisco = texto.toUpper();
    semAsterisco.remove(u'*');
    // Skipping empty parts keeps a double blank from adding a lone "*"; a text of blanks and
    // asterisks gives an empty pattern.
    QStringList palavras = semAsterisco.split(u' ', Qt::SkipEmptyParts);
    for (QString& p : palavras)
        p += u'*';
    return palavras.join(u' ');
}

QString CondicaoBusca(const QString& digitado)
{
    const QString texto = TextoDigitadoNaBusca(digitado);
    const QString p = SqlLiteral::text(PadraoBusca(texto));
    return QStringLiteral("((textsearch(%1 in nome)) or (textsearch(%1 in fantasia)) or (textsearch(%1 in dados)) "
                          "or (dados like %2))")
        .arg(p, SqlLiteral::text(u'%' + texto.toUpper() + u'%'));
}

QString FiltroListaClientes(const QString& filtro, bool cliente, bool fornecedor, const QString& busca)
{
    // The base is never empty because the later pieces start with " and ".
    QString f = filtro.isEmpty() ? QStringLiteral("codigo>0") : filtro;
    if (cliente)
        f += QStringLiteral(" and (cliente=true)");
    if (fornecedor)
        f += QStringLiteral(" and (fornecedor=true)");
    if (!busca.isEmpty())
        f += QStringLiteral(" and ") + CondicaoBusca(busca);
    return f;
}

QString FiltroConsultaInicial(const QString& filtro)
{
    QString f = QStringLiteral("cliente=true");
    if (!filtro.isEmpty())
        f += QStringLiteral(" and ") + filtro;
    return f;
}

QString FiltroConsultaBusca(const QString& busca, bool porCodigo)
{
    if (busca.isEmpty())
        return QStringLiteral("cliente=true");
    if (porCodigo) {
        bool ok = false;
        // Text without figures, or a number too large for 64 bits, clears `ok` and the filter
        // becomes codigo=0.
        const qlonglong codigo = busca.toLongLong(&ok);
        return QStringLiteral("codigo=") + SqlLiteral::integer(ok ? codigo : 0);
    }
    return QStringLiteral("cliente=true and ") + CondicaoBusca(busca);
}

QString FiltroDoFormulario(const FiltroCadastro& f)
{
    QString filtro = QStringLiteral("codigo>0 ");
    const std::pair<const char*, const QString*> prefixos[] = {
        {"nome", &f.nome}, {"fantasia", &f.fantasia}, {"bairro", &f.bairro}, {"cidade", &f.cidade}, {"uf", &f.uf}};
    for (const auto& [coluna, texto] : prefixos)
        if (!texto->isEmpty())
            filtro += prefixo(QLatin1String(coluna), *texto);
    if (!f.email.isEmpty())
        filtro += contem(QStringLiteral("email"), f.email);
    if (!f.fone.isEmpty())
        filtro += contem(QStringLiteral("fone"), f.fone);
    if (f.clientes)
        filtro += QStringLiteral(" and cliente=true");
    if (f.fornecedores)
        filtro += QStringLiteral(" and fornecedor=true");
    if (!f.expressao.isEmpty()) {
        QStringList partes;
        for (const char* coluna : kColunasExpressao)
            partes << QStringLiteral("coalesce(%1,'')").arg(QLatin1String(coluna));
        // The columns are joined without a separator, so a match may span two: "NAB" finds nome
        // "Ana" followed by fantasia "Bela". Upper case on both sides makes the case typed
        // irrelevant.
        filtro += contem(QStringLiteral("upper(%1)").arg(partes.join(QStringLiteral("||"))), f.expressao.toUpper());
    }
    return filtro;
}
