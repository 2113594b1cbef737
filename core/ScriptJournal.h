#pragma once
#include <QString>
#include <QStringList>

class JournalLines;

// Runs an SQL journal of the temp folder (statements written one per line by
// GravaLinhaTemp) on the shared database as one transaction, then deletes
// it. When a statement fails, everything of the journal is rolled back, the
// file stays in temp (it is never replayed by the program) and the error
// reaches the caller. Journals of undone sales ("canc_cupom...") are kept
// after they ran, as is any journal run with `manterArquivo`. Run inside a
// transaction of the caller's, the journal joins it and its file is deleted
// only when that transaction commits.
// Returns false when there is no such journal.
bool ExecutaScriptTransacao(const QString& arquivo, bool manterArquivo = false);
// The same for a journal whose lines the caller built and wrote to the file
// (`linhas` holds exactly the file's text): they run from memory, their
// values bound, and the file is not read back.
bool ExecutaScriptTransacao(const QString& arquivo, const JournalLines& linhas, bool manterArquivo = false);

namespace ScriptJournal {
// Journals left in temp (those of undone sales, kept on purpose, are not
// listed), sorted by name.
QStringList pendentes();

// Journals of recorded sales ("cupom_<numero>_...") whose sale is in the
// shared database: their transaction committed and only the deletion of the
// file was lost (the program stopped in between). They are removed, never
// run again; their names are returned.
QStringList removerJaExecutados();

// The sale number of every journal of a sale left in temp whose sale is not
// in the shared database is kept from being handed out again: the sale
// counter is brought up to it. A sale's numbers are taken without waiting
// for the disk, so a power cut before its journal committed may undo them
// while the file outlives it; a later sale under the same number would make
// that journal look executed.
void reservarNumerosPendentes();
} // namespace ScriptJournal
