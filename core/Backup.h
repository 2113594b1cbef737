#pragma once
// The backup of the shop's data and fiscal XML into zip files, one folder per
// day, and the zip routines the accountant export and the manual backup share.
#include "core/Database.h"

#include <QDate>
#include <QString>
#include <QStringList>

// The daily backup: under `path.BACKUP_Pasta` (empty: the program folder) the
// folder backup/bk-yyyy-mm-dd gets backup_dados.zip (a consistent copy of the
// shop's database) and, with `path.BACKUP_Copiar_XML`, backup_xml_nfe.zip and
// backup_xml_nfce.zip (the *.xml files directly in xml/nfe and xml/nfce of
// the `dados` folder). Today's three zips are replaced. Raises EInOutError or
// qvzip::ZipError; a failed run leaves what it had written.
void CopiaSeguranca();

// The folder of one day's backup under a base folder.
QString PastaCopiaSeguranca(const QString& base, const QDate& dia);

// Writes `arquivoZip` with a consistent copy of the shop's database: banco.db
// (SQLite's online backup) in local mode, banco.dump (pg_dump --format=custom)
// in client/server mode. False, with a line in the daily log and no zip,
// when there is no pg_dump on this workstation.
bool CompactaBancoDeDados(const QString& arquivoZip, const DatabaseParams& banco);

// Zips the *.xml files directly in the folder of `mascara` (such as
// pasta + "/*.*"), named relative to that folder; no zip when there is none.
void CompactaXML(const QString& arquivoZip, const QString& mascara);

// Puts the files into zip volumes of at most 500 files each, named
// pasta/nomeBase_001.zip, _002.zip ... (names inside relative to `pasta`);
// returns the volumes' full paths in order. An empty list makes none.
QStringList CompactaEmVolumes(const QString& pasta, const QString& nomeBase, const QStringList& arquivos);
inline constexpr int kArquivosPorVolume = 500;

// Deletes every file of `pasta` matching `mascara` ("*.dbk"), one by one;
// files that cannot be deleted stay.
void ApagaArquivosMascara(const QString& pasta, const QString& mascara);
