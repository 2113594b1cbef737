#pragma once
#include <QString>
#include <QStringList>

// The system file and folder dialogs. Each returns "" when the operator
// cancels (SelecionaPasta gives the initial folder back). They go through
// ModalDialogs, so tests answer them. None changes the current directory.
// Filters use the program's notation "Text|*.ext|Other|*.a;*.b".

QString AbreArquivo();
// Several files: `arquivos` is filled only when files were chosen; returns the first.
QString AbreArquivos(QStringList& arquivos);
// Title "Salvar arquivo..."; starts on the desktop when no name is suggested.
QString SalvaArquivo(const QString& sugestao, const QString& filtro);
// A picture; an empty filter keeps "Bitmaps (*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg".
QString AbreImagem(const QString& sugestao, const QString& filtro);
QString SelecionaPasta(const QString& inicial);

namespace FileDialogs {
// "Text|*.ext|Other|*.a;*.b" -> "Text (*.ext);;Other (*.a *.b)".
QString qtFilter(const QString& filtro);
} // namespace FileDialogs
