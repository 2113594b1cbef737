#pragma once
#include <QByteArray>
#include <QString>

// The help text file "ajuda.rtf" is rich text written by the old program or
// by us. We keep only its words and line breaks: the reader drops fonts,
// colours, pictures and formatting; the writer produces a plain RTF document
// (Windows-1252 with \u escapes beyond it) that word processors open.
namespace RtfText {
QString toPlain(const QByteArray& rtf); // a file that is not RTF reads as Windows-1252 text
QByteArray fromPlain(const QString& text);
} // namespace RtfText
