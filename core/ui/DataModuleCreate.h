#pragma once
#include "core/DatabaseLocation.h"

#include <QString>

class QLabel;
class Tdm;

// The opening of both databases when the data module is created:
//  1. checks (and repairs) every database file of the program folder;
//  2. makes the folders temp and qvd_log and logs the journals left in temp;
//  3. opens (creating when missing) the local database and its schema;
//  4. runs and deletes a pending local update script `script.txt` (its errors
//     go to the daily log and the file stays for the next start);
//  5. reads where the shared database lives from the `path` row;
//  6.-8. opens the shared database: SQLite in the data folder (local mode) or
//     PostgreSQL (client/server mode), creating or upgrading its schema;
//  9. runs and deletes a pending `script_bd.txt` under the wait notice, as one
//     transaction: on failure nothing of it remains, the file stays, the
//     alert "Erro na execução do SCRIPT do BD." is shown and the program ends;
// 10. reads `path` again;
// 11. in local mode, makes the document folders under `dados`.
// When the shared database cannot be opened (steps 6 to 11) the database
// location dialog `Tfrmbd` is shown, its answer saved in `path`, and the
// program ends (requestProgramExit()).
void DataModuleCreate(Tdm& dm);

// Checks one database file and repairs it when the check fails; true when it
// was sound or was repaired. Never throws. The start-up check shows no
// progress.
bool VerificarTabela(const QString& arquivo);

// The same check and repair with its progress shown on the status label of
// the settings form's maintenance page ("Reparar banco de dados"). The file
// must not be open: the caller closes the database first.
bool VerificarTabelaComProgresso(const QString& arquivo);
// The label the progress is written into; the settings form installs its
// own (null: the progress is not shown).
void DefineStatusManutencao(QLabel* status);
// "Verificando integridade da tabela <tabela> - <money text> %" and
// "Reparando a tabela <tabela> - <money text> %" on that label.
void tbl_manutencaoVerifyProgress(const QString& tabela, int percent);
void tbl_manutencaoRepairProgress(const QString& tabela, int percent);

// Progress of an update script and of long adjustments, shown on the wait
// notice when there is one.
void AlterProgress(int percent);
void qrajustabancoQueryProgress(int percent);
