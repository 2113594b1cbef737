/*
 * Builds the WHERE conditions for the quote list and changes the state of single quotes. Both
 * filters turn typed text into a prefix search and join it to the conditions they start from.
 * Deleting and archiving take the lock of the record inside their transaction and report, from the
 * affected row count, whether the quote was still there to change.
 */
#include "tabs/BuscaOrcamentos.h"

#include "core/ChavesPre.h"
#include "core/SqlDialect.h"
#include "core/SqlLiteral.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/TextRoutines.h"

#include <QStringList>

namespace {

// The typed words, each as the start of a word, as one SQL text; empty when
// the text has no word.
QString prefixos(const QString& texto)
{
    QStringList palavras = SqlDialect::textSearchWords(texto);
    if (palavras.isEmpty())
        return {};
    // Typing "joao sil" as two words gives JOAO* SIL*, passed on as one quoted literal.
    for (QString& p : palavras)
        p = p.toUpper() + u'*';
    return SqlLiteral::text(palavras.join(u' '));
}

// The result begins with " and (", so it can only be appended to a condition that is not empty.
// One matching column is enough.
QString emColunas(const QString& palavras, std::initializer_list<const char*> colunas)
{
    QStringList partes;
    for (const char* c : colunas)
        partes << QStringLiteral("textsearch(%1 in %2)").arg(palavras, QLatin1String(c));
    return QStringLiteral(" and (") + partes.join(QStringLiteral(" or ")) + u')';
}

} // namespace

QString FiltroBuscaOrcamentos(int tipo_busca, const QString& identificador)
{
    // Only 1 and 2 pass through; another value, such as 3, lists kind 0.
    const int tipo = tipo_busca == 1 || tipo_busca == 2 ? tipo_busca : 0;
    QString filtro = QStringLiteral("tipo_movimento=%1 and status=true").arg(tipo);
    const QString palavras = prefixos(TextoDigitadoNaBusca(identificador));
    if (!palavras.isEmpty())
        filtro += emColunas(palavras, {"id1", "id2", "id3"});
    return filtro;
}

QString FiltroTextoOrcamentos(const QString& filtro, const QString& texto)
{
    const QString palavras = prefixos(texto);
    if (palavras.isEmpty())
        return filtro;
    return filtro
           + emColunas(palavras, {"id1", "id2", "id3", "nome", "obs1_venda", "obs2_venda", "obs3_venda", "obs4_venda"});
}

bool ApagarOrcamento(qint64 numero)
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    banco.LockKey(ChaveRegistroPre(numero));
    banco.Exec(QStringLiteral("delete from pre1 where numero=?"), {numero});
    banco.Exec(QStringLiteral("delete from pre3 where numero=?"), {numero});
    // The header goes last, and its count alone decides the result, whatever items or add-ons were
    // removed.
    const int apagados = banco.Exec(QStringLiteral("delete from pre where numero=?"), {numero});
    tx.commit();
    return apagados > 0;
}

bool ArquivarOrcamento(qint64 numero)
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    banco.LockKey(ChaveRegistroPre(numero));
    // The test on status makes a second call count 0 rows and return false.
    const int arquivados =
        banco.Exec(QStringLiteral("update pre set status=false where numero=? and status=true"), {numero});
    tx.commit();
    return arquivados > 0;
}
