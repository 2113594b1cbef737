/*
 * Makes folders and files with owner-only modes, by two routes: Qt's own open calls, and POSIX
 * descriptors that come from openPrivate. The modes count at creation only, so a file or folder
 * already there is used as it is, except when a QSaveFile replaces it.
 */
#include "core/PrivateFiles.h"

#include <QDir>
#include <QFileInfo>

#include <cerrno>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

namespace PrivateFiles {

bool makeFolder(const QString& folder)
{
    // A trailing slash is dropped here; with it, the parent of "/a/b/" would come out as "/a/b"
    // itself.
    const QString path = QDir::cleanPath(QFileInfo(folder).absoluteFilePath());
    if (QFileInfo(path).isDir())
        return true;
    const QString parent = QFileInfo(path).absolutePath();
    // Parents are made first, and the recursion ends at the root, which is its own parent.
    if (parent != path && !makeFolder(parent))
        return false;
    // A failed mkdir still counts as success when another process made the folder meanwhile.
    return QDir().mkdir(path, kFolder) || QFileInfo(path).isDir();
}

bool open(QFile& file, QIODevice::OpenMode mode) { return file.open(mode, kFile); }

bool open(QSaveFile& file, QIODevice::OpenMode mode)
{
    // QSaveFile writes a temporary file and renames it over the target; the
    // temporary one is made with the usual mode, so it is narrowed at once.
    if (!file.open(mode))
        return false;
    if (file.setPermissions(kFile))
        return true;
    // Once cancelled, a later commit cannot replace the target.
    file.cancelWriting();
    return false;
}

namespace {

constexpr mode_t kFileMode = S_IRUSR | S_IWUSR; // as kFile

int openPrivate(const QString& file, int flags)
{
    return ::open(QFile::encodeName(file).constData(), flags | O_CLOEXEC, kFileMode);
}

} // namespace

int openToAppend(const QString& file) { return openPrivate(file, O_WRONLY | O_APPEND | O_CREAT); }

int openToStart(const QString& file) { return openPrivate(file, O_WRONLY | O_APPEND | O_CREAT | O_TRUNC); }

bool createIfMissing(const QString& file)
{
    // O_EXCL tests and creates in one step, so a file made by someone else meanwhile is left
    // untouched and reported as EEXIST.
    const int fd = openPrivate(file, O_WRONLY | O_CREAT | O_EXCL);
    if (fd >= 0) {
        ::close(fd);
        return true;
    }
    return errno == EEXIST;
}

bool openToOthers(const QString& file)
{
    struct stat st {};
    const QByteArray name = QFile::encodeName(file);
    return ::stat(name.constData(), &st) == 0 && (st.st_mode & (S_IRWXG | S_IRWXO)) != 0;
}

} // namespace PrivateFiles
