/*
 * Makes the day's safety copy: a dated folder with a zip of the database and, when the settings
 * ask for it, zips of the XML files of two document folders. CopiaSeguranca drives the sequence of
 * clearing old archives, copying the database and packing, using the other functions as its steps;
 * splitting a file list into numbered volumes is a separate service. Archives are written through
 * ZipDoDono, which deletes its file unless close has succeeded, so an exception part way does not
 * leave a half-written zip under the final name.
 */
#include "core/Backup.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DatabaseLocation.h"
#include "core/DatabaseSnapshot.h"
#include "core/EInOutError.h"
#include "core/FileRoutines.h"
#include "core/PrivateFiles.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "platform/zip/ZipWriter.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QTemporaryDir>

#include <memory>
#include <optional>

namespace {

const QString kDados = QStringLiteral("backup_dados.zip");
const QString kXmlNFe = QStringLiteral("backup_xml_nfe.zip");
const QString kXmlNFCe = QStringLiteral("backup_xml_nfce.zip");

std::filesystem::path fsPath(const QString& file)
{
    return std::filesystem::path(QFile::encodeName(file).toStdString());
}

void criaPasta(const QString& pasta)
{
    if (!PrivateFiles::makeFolder(pasta))
        throw EInOutError(QStringLiteral("Não foi possível criar a pasta %1").arg(pasta));
}

// The folder part of a mask ("pasta/*.*" -> "pasta").
QString pastaDaMascara(const QString& mascara)
{
    QString m = mascara;
    m.replace(QLatin1Char('\\'), QLatin1Char('/'));
    const qsizetype slash = m.lastIndexOf(QLatin1Char('/'));
    return slash < 0 ? ProgramFolder::path() : m.left(slash);
}

// Regular files (no links) of `pasta` matching `padrao`, with their folder.
QStringList arquivosComuns(const QString& pasta, const QString& padrao)
{
    QStringList arquivos;
    for (const QString& nome : ListaArquivos(pasta + QLatin1Char('/') + padrao)) {
        const QFileInfo info(pasta + QLatin1Char('/') + nome);
        // isFile follows a link to its target, so links need their own test to be left out.
        if (info.isFile() && !info.isSymLink())
            arquivos << info.absoluteFilePath();
    }
    return arquivos;
}

// A zip of the shop's data, the owner's only from its first byte. libzip
// writes through a temporary file that takes the mode of the file it
// replaces, so an empty owner-only file is put in its place first; it goes
// again when the archive is not written.
class ZipDoDono {
public:
    ZipDoDono(const QString& arquivo, const QString& base) : arquivo_(arquivo)
    {
        // An existing file would keep its old mode, because createIfMissing only acts when there
        // is none; hence the removal first.
        QFile::remove(arquivo);
        if (!PrivateFiles::createIfMissing(arquivo))
            throw qvzip::ZipError("Não foi possível criar o arquivo " + fsPath(arquivo).string());
        try {
            zip_.emplace(fsPath(arquivo), fsPath(base));
        } catch (...) {
            // The destructor does not run for an object whose constructor throws, so the empty
            // file has to be removed here.
            QFile::remove(arquivo);
            throw;
        }
    }
    ~ZipDoDono()
    {
        if (!gravado_) {
            // The writer is destroyed before the removal, so that it no longer has the archive in
            // hand when the file goes.
            zip_.reset();
            QFile::remove(arquivo_);
        }
    }
    // A copy would share the file name, and either object could delete the archive of the other.
    ZipDoDono(const ZipDoDono&) = delete;
    ZipDoDono& operator=(const ZipDoDono&) = delete;

    void add(const QString& arquivo) { zip_->add(fsPath(arquivo)); }
    void close()
    {
        zip_->close();
        // Reached only if the writer's close did not throw; until then the destructor treats the
        // archive as failed.
        gravado_ = true;
    }

private:
    QString arquivo_;
    std::optional<qvzip::ZipWriter> zip_;
    bool gravado_ = false;
};

// An empty setting means the program's folder, a relative one is taken from that folder, and an
// absolute one is used after tidying.
QString baseDoBackup(const PathSettings& path)
{
    QString base = path.get(PathField::BACKUP_Pasta).trimmed();
    base.replace(QLatin1Char('\\'), QLatin1Char('/'));
    if (base.isEmpty())
        return ProgramFolder::path();
    return QDir::isAbsolutePath(base) ? QDir::cleanPath(base) : ProgramFolder::file(base);
}

} // namespace

QString PastaCopiaSeguranca(const QString& base, const QDate& dia)
{
    // For 5 March 2024 the folder ends in "/backup/bk-2024-03-05", so a second run on the same day
    // works in the same folder.
    return base + QStringLiteral("/backup/bk-") + dia.toString(QStringLiteral("yyyy-MM-dd"));
}

bool CompactaBancoDeDados(const QString& arquivoZip, const DatabaseParams& banco)
{
    QFile::remove(arquivoZip);
    // The raw copy is made beside the zip and goes with this object on every way out. It is
    // declared before the zip, so it outlives the writer that reads from it.
    QTemporaryDir temporaria(QFileInfo(arquivoZip).absolutePath() + QStringLiteral("/.copia-XXXXXX"));
    if (!temporaria.isValid())
        throw EInOutError(QStringLiteral("Não foi possível criar a pasta temporária em %1")
                              .arg(QFileInfo(arquivoZip).absolutePath()));
    QString copia;
    if (banco.engine == SqlEngine::SQLite) {
        copia = temporaria.filePath(QStringLiteral("banco.db"));
        DatabaseSnapshot::copySqlite(banco.file, copia);
    } else {
        if (DatabaseSnapshot::pgDumpProgram().isEmpty()) {
            GravaLogDiario(QStringLiteral("BACKUP SEM COPIA DO BANCO: PROGRAMA PG_DUMP NAO ENCONTRADO"));
            // The earlier archive is already gone by now, so false means there is no database zip
            // at all.
            return false;
        }
        copia = temporaria.filePath(QStringLiteral("banco.dump"));
        DatabaseSnapshot::dumpPostgres(banco, copia);
    }
    ZipDoDono zip(arquivoZip, temporaria.path());
    zip.add(copia);
    zip.close();
    return true;
}

void CompactaXML(const QString& arquivoZip, const QString& mascara)
{
    // Only the folder of the mask counts; the files taken are "*.xml" whatever its pattern says.
    const QString pasta = pastaDaMascara(mascara);
    const QStringList arquivos = arquivosComuns(pasta, QStringLiteral("*.xml"));
    if (arquivos.isEmpty())
        return;
    ZipDoDono zip(arquivoZip, pasta);
    for (const QString& arquivo : arquivos)
        zip.add(arquivo);
    zip.close();
}

QStringList CompactaEmVolumes(const QString& pasta, const QString& nomeBase, const QStringList& arquivos)
{
    QStringList volumes;
    std::unique_ptr<ZipDoDono> volume;
    for (qsizetype i = 0; i < arquivos.size(); ++i) {
        if (i % kArquivosPorVolume == 0) {
            // The finished volume must be closed before it is replaced, since destroying an
            // unclosed one deletes its file. Numbers start at 001 and are padded to three digits.
            if (volume)
                volume->close();
            const QString nome =
                QStringLiteral("%1/%2_%3.zip").arg(pasta, nomeBase).arg(volumes.size() + 1, 3, 10, QLatin1Char('0'));
            volume = std::make_unique<ZipDoDono>(nome, pasta);
            volumes << QFileInfo(nome).absoluteFilePath();
        }
        volume->add(arquivos.at(i));
    }
    // Closes the last volume, full or not; an empty list never opens one and returns no names.
    if (volume)
        volume->close();
    return volumes;
}

void ApagaArquivosMascara(const QString& pasta, const QString& mascara)
{
    for (const QString& nome : ListaArquivos(pasta + QLatin1Char('/') + mascara))
        QFile::remove(pasta + QLatin1Char('/') + nome);
}

void CopiaSeguranca()
{
    PathSettings path(dm().dblocal);
    path.reload();
    const QString dia = PastaCopiaSeguranca(baseDoBackup(path), Clock::today());
    criaPasta(dia);
    // CompactaXML leaves the target alone when it finds no files, so an archive from an earlier
    // run today would otherwise stay and pass for a new one.
    for (const QString& zip : {kDados, kXmlNFe, kXmlNFCe})
        QFile::remove(dia + QLatin1Char('/') + zip);

    const QString dados = path.get(PathField::dados);
    DatabaseParams banco = dm().dbdados.params();
    // The connection may carry no file name for SQLite; the path is then derived from the data
    // folder, as the copy and the clean-up below both need it.
    if (banco.engine == SqlEngine::SQLite && banco.file.isEmpty())
        banco.file = Tdm::SharedDatabaseFile(PastaDeDados(dados));
    // Copies the old database engine left next to its tables.
    if (banco.engine == SqlEngine::SQLite) {
        const QString pastaBanco = QFileInfo(banco.file).absolutePath();
        for (const char* mascara : {"*.dbk", "*.ibk", "*.bbk"})
            ApagaArquivosMascara(pastaBanco, QLatin1String(mascara));
    }
    CompactaBancoDeDados(dia + QLatin1Char('/') + kDados, banco);

    if (path.get(PathField::BACKUP_Copiar_XML)) {
        const QString xml = PastaDeDados(dados) + QStringLiteral("/xml/");
        CompactaXML(dia + QLatin1Char('/') + kXmlNFe, xml + QStringLiteral("nfe/*.*"));
        CompactaXML(dia + QLatin1Char('/') + kXmlNFCe, xml + QStringLiteral("nfce/*.*"));
    }
}
