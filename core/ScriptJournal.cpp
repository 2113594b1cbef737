#include "core/ScriptJournal.h"

#include "core/BoundLiterals.h"
#include "core/Counters.h"
#include "core/Database.h"
#include "core/FileRoutines.h"
#include "core/JournalLines.h"
#include "core/JournalNames.h"
#include "core/SqlLexer.h"
#include "core/ProgramFolder.h"
#include "core/Transaction.h"
#include "core/Windows1252.h"
#include "core/udm.h"

#include <QFile>
#include <QRegularExpression>

#include <functional>

namespace {

// Runs `statements` in one transaction (joining the caller's), then the file
// goes when that one commits.
void executarEApagar(const QString& arquivo, const QString& file, bool manterArquivo,
                     const std::function<void(Database&)>& statements)
{
    Database& banco = dm().dbdados;
    Transaction tx(banco);
    statements(banco);
    // Journals of undone sales are never deleted, whoever runs them. Inside
    // a caller's transaction the file goes only when that one commits.
    if (!manterArquivo && !arquivo.startsWith(QLatin1String(JournalNames::kUndoPrefix), Qt::CaseInsensitive))
        banco.RunAfterCommit([file] { QFile::remove(file); });
    tx.commit();
}

} // namespace

bool ExecutaScriptTransacao(const QString& arquivo, bool manterArquivo)
{
    const QString file = ProgramFolder::file(QStringLiteral("temp/") + arquivo);
    QFile in(file);
    if (!in.exists())
        return false;
    if (!in.open(QIODevice::ReadOnly))
        throw EDatabaseError(QStringLiteral("Não foi possível ler o script %1: %2").arg(arquivo, in.errorString()));
    const QString script = decodeWindows1252(in.readAll());
    in.close();

    executarEApagar(arquivo, file, manterArquivo, [&script](Database& banco) {
        // Each statement with its values bound: a sale's lines share a
        // handful of statements, each rewritten and prepared once.
        for (const QString& statement : SplitSqlScript(script)) {
            const BoundStatement bound = BindLiterals(statement);
            try {
                banco.Exec(bound.sql, SqlParams(bound.values));
            } catch (const EDatabaseError& e) {
                throw EDatabaseError(e.message(), statement); // the line as the journal holds it
            }
        }
    });
    return true;
}

bool ExecutaScriptTransacao(const QString& arquivo, const JournalLines& linhas, bool manterArquivo)
{
    const QString file = ProgramFolder::file(QStringLiteral("temp/") + arquivo);
    if (!QFile::exists(file))
        return false;
    executarEApagar(arquivo, file, manterArquivo, [&linhas](Database& banco) { linhas.run(banco); });
    return true;
}

namespace ScriptJournal {

QStringList pendentes()
{
    QStringList out;
    for (const QString& name : ListaArquivos(ProgramFolder::file(QStringLiteral("temp/*.txt"))))
        if (!name.startsWith(QLatin1String(JournalNames::kUndoPrefix), Qt::CaseInsensitive))
            out << name;
    return out;
}

namespace {

// The sale number a sale's journal is named after, 0 for other journals.
qint64 numeroDaVenda(const QString& name)
{
    static const QRegularExpression venda(QStringLiteral("^cupom_(\\d+)_"), QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch m = venda.match(name);
    return m.hasMatch() ? m.captured(1).toLongLong() : 0;
}

bool vendaGravada(qint64 numero)
{
    return !dm().dbdados.Select(QStringLiteral("select numero from cupom where numero=?"), {numero}).rows.empty();
}

} // namespace

QStringList removerJaExecutados()
{
    QStringList out;
    for (const QString& name : pendentes()) {
        const qint64 numero = numeroDaVenda(name);
        if (numero == 0 || !vendaGravada(numero))
            continue;
        if (QFile::remove(ProgramFolder::file(QStringLiteral("temp/") + name)))
            out << name;
    }
    return out;
}

void reservarNumerosPendentes()
{
    qint64 maior = 0;
    for (const QString& name : pendentes()) {
        const qint64 numero = numeroDaVenda(name);
        if (numero > maior && !vendaGravada(numero))
            maior = numero;
    }
    if (maior > 0)
        Counters::atLeast(dm().dbdados, "CUPOM_Seq_Numero", maior);
}

} // namespace ScriptJournal
