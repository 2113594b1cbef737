#pragma once
// Plain downloads of a URL into a file (the tax tables, the IP camera).
#include <QString>

// GET following redirects into the file (through "<file>.part", put in place
// only when complete); true on success, false on any error (the file is then
// left as it was).
bool BaixaArquivo(const QString& url, const QString& arquivo);

// Deletes the file, then GETs the URL into it with the User-Agent below and
// without following redirects (a 3xx answer is an error); true only when
// the answer was 2xx and the file is not empty. On failure no file is left.
bool BaixaArquivoHTTP(const QString& url, const QString& arquivo);
inline const QString kUserAgentBaixaArquivoHTTP = QStringLiteral("Mozilla/4.0, Indy Library (Windows; en-US)");
