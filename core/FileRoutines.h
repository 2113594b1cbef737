#pragma once
// Text files, file lists and the program's version.
#include <QString>
#include <QStringList>

#include <string>

// Relative names resolve against the program folder (ProgramFolder).
//
// Names (without folder) of the files matching a mask such as "temp/*.txt"
// ("\" also separates folders; "*" and "?" are wildcards, "*.*" is every
// file). Folders and hidden files are left out. Masks match regardless of
// letter case and the names come sorted regardless of letter case.
QStringList ListaArquivos(const QString& mascara);
// Replaces the file with the text, unchanged, in the Windows-1252 code page;
// true, or EInOutError when the file cannot be written.
bool GravaArquivoTexto(const QString& texto, const QString& arquivo);
// Replaces the file with the bytes as they are (an XML whose signature
// covers its bytes); false when it cannot be written.
bool GravaBytesNoArquivo(const std::string& bytes, const QString& arquivo);
// The whole file as lines joined with CR LF after every line; empty when it
// cannot be read. The code page is found from the bytes (decodeTextFile).
QString LeArquivoTexto(const QString& arquivo);
// The program's version "major.minor.release.build", from the build.
QString VersaoDoPrograma();
