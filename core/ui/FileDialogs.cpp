/*
 * Wraps Qt's file and folder dialogs: each function hands ModalDialogs::ask a name, its arguments
 * and a lambda that opens the real dialog, then converts the QVariant that comes back. The save
 * and picture dialogs pass their filter through qtFilter for Qt, while ask receives it in the
 * program's own notation.
 */
#include "core/ui/FileDialogs.h"

#include "core/ui/ModalDialogs.h"

#include <QDir>
#include <QFileDialog>
#include <QStandardPaths>

namespace FileDialogs {

QString qtFilter(const QString& filtro)
{
    const QStringList parts = filtro.split(QLatin1Char('|'));
    QStringList out;
    // Text and patterns are read in pairs; a last part without a partner is skipped, and an empty
    // filter gives an empty result. "Bitmaps (*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg" splits into four
    // parts and becomes "Bitmaps (*.bmp);;JPEG (*.jpg)".
    for (qsizetype i = 0; i + 1 < parts.size(); i += 2) {
        QString patterns = parts[i + 1];
        patterns.replace(QLatin1Char(';'), QLatin1Char(' '));
        QString text = parts[i].trimmed();
        // "Bitmaps (*.bmp)" already names its pattern: Qt reads the parentheses.
        if (!text.contains(QLatin1Char('(')))
            text += QStringLiteral(" (") + patterns + QLatin1Char(')');
        else
            text = text.left(text.indexOf(QLatin1Char('('))).trimmed() + QStringLiteral(" (") + patterns
                   + QLatin1Char(')');
        out << text;
    }
    return out.join(QStringLiteral(";;"));
}

} // namespace FileDialogs

QString AbreArquivo()
{
    return ModalDialogs::ask(QStringLiteral("AbreArquivo"), {},
                             [] { return QVariant(QFileDialog::getOpenFileName(ModalDialogs::mainWindow())); })
        .toString();
}

QString AbreArquivos(QStringList& arquivos)
{
    const QStringList chosen = ModalDialogs::ask(QStringLiteral("AbreArquivos"), {}, [] {
                                   return QVariant(QFileDialog::getOpenFileNames(ModalDialogs::mainWindow()));
                               }).toStringList();
    // On cancel the caller's list keeps its earlier contents; past this check first() is sure to
    // have an element.
    if (chosen.isEmpty())
        return {};
    arquivos = chosen;
    return chosen.first();
}

QString SalvaArquivo(const QString& sugestao, const QString& filtro)
{
    return ModalDialogs::ask(QStringLiteral("SalvaArquivo"), {sugestao, filtro},
                             [&] {
                                 // A suggestion is used whole as the starting path, so it may
                                 // carry a folder as well as a file name.
                                 const QString start =
                                     sugestao.isEmpty()
                                         ? QStandardPaths::writableLocation(QStandardPaths::DesktopLocation)
                                         : sugestao;
                                 return QVariant(QFileDialog::getSaveFileName(ModalDialogs::mainWindow(),
                                                                              QStringLiteral("Salvar arquivo..."),
                                                                              start, FileDialogs::qtFilter(filtro)));
                             })
        .toString();
}

QString AbreImagem(const QString& sugestao, const QString& filtro)
{
    // The default is put in before ask is called, so ask is given the same filter the dialog will
    // use.
    const QString filter = filtro.isEmpty() ? QStringLiteral("Bitmaps (*.bmp)|*.bmp|JPEG(*.jpg)|*.jpg") : filtro;
    return ModalDialogs::ask(QStringLiteral("AbreImagem"), {sugestao, filter},
                             [&] {
                                 return QVariant(QFileDialog::getOpenFileName(ModalDialogs::mainWindow(), QString(),
                                                                              sugestao, FileDialogs::qtFilter(filter)));
                             })
        .toString();
}

QString SelecionaPasta(const QString& inicial)
{
    const QString chosen =
        ModalDialogs::ask(QStringLiteral("SelecionaPasta"), {inicial}, [&] {
            QString start = inicial;
            // Backslashes become the forward slashes Qt uses in paths. Only this copy changes, so
            // a cancel returns `inicial` exactly as it was given.
            start.replace(QLatin1Char('\\'), QLatin1Char('/'));
            return QVariant(QFileDialog::getExistingDirectory(ModalDialogs::mainWindow(), QString(), start));
        }).toString();
    return chosen.isEmpty() ? inicial : chosen;
}
