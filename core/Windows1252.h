#pragma once
// The Windows-1252 code page of the files that people and other programs
// read (text exports, settings written for older tools). Our own files are UTF-8.
#include <QByteArray>
#include <QString>

// Characters outside the code page become '?'.
QByteArray encodeWindows1252(const QString& text);
QString decodeWindows1252(const QByteArray& bytes);
// A file's bytes as text: by its byte-order mark when it has one, as UTF-8
// when the bytes are valid UTF-8, otherwise as Windows-1252.
QString decodeTextFile(const QByteArray& bytes);
