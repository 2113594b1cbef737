#pragma once
// Files that hold the shop's data or secrets (databases, journals, the daily
// log, the key file) are made readable by the program's user only, so that
// other accounts of a shared machine cannot read clients, sales or the
// encrypted secrets with their key.
#include <QFile>
#include <QSaveFile>
#include <QString>

namespace PrivateFiles {

// Owner read/write (0600) and owner read/write/enter (0700).
inline constexpr QFile::Permissions kFile = QFile::ReadOwner | QFile::WriteOwner;
inline constexpr QFile::Permissions kFolder = QFile::ReadOwner | QFile::WriteOwner | QFile::ExeOwner;

// Makes the folder and any missing parent with mode 0700; folders that
// already exist keep their mode. False when it could not be made.
bool makeFolder(const QString& folder);

// QFile::open that gives a file it creates mode 0600 (an existing file keeps
// its mode).
bool open(QFile& file, QIODevice::OpenMode mode);

// QSaveFile::open that makes the file it writes mode 0600 before a byte is
// written; the file it replaces, if any, gets that mode on commit. False (and
// nothing written) when it cannot.
bool open(QSaveFile& file, QIODevice::OpenMode mode);

// The system's descriptor of the file opened to append to (write-only,
// closed on exec), made with mode 0600 when missing; -1 with errno set when
// it cannot be opened. The caller closes it.
int openToAppend(const QString& file);
// The same, emptied first when it is there: a file started anew.
int openToStart(const QString& file);

// Creates an empty file with mode 0600 when there is none; false when it is
// missing and could not be made.
bool createIfMissing(const QString& file);

// True when the file grants its group or other users any access.
bool openToOthers(const QString& file);

} // namespace PrivateFiles
