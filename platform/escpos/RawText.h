#pragma once
// Characters with a meaning of their own inside a driver line.
//
// Printer command bytes that a line carries (a user-defined printer's
// commands) travel as characters of a private range, one per byte, so that
// no text conversion (code page, trimming) ever touches them: the driver
// writes each as its byte. A "<" of data that must not open a tag travels as
// a private character the driver prints as "<".
#include <QByteArray>
#include <QString>

namespace qvescpos {

constexpr char16_t kPrimeiroByteCru = 0xF700; // 0xF700 + byte value
constexpr char16_t kMenorLiteral = 0xF800;

// The bytes as line characters.
QString BytesCrus(const QByteArray& bytes);
inline bool EhByteCru(QChar c) { return c.unicode() >= kPrimeiroByteCru && c.unicode() < kPrimeiroByteCru + 256; }
// The bytes of the command characters of a line, in order (other characters
// skipped): what a line of commands sends.
QByteArray BytesDaLinha(const QString& linha);

// Data (names, descriptions, observations) placed in a line: printed as the
// characters it holds, never read as tags or commands. Control characters
// and command characters are dropped.
QString TextoLiteral(const QString& texto);

} // namespace qvescpos
