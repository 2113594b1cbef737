/*
 * Runs the poppler and zbar command-line tools and turns their printed output into values. The
 * queries go through runTool(), which waits for the process and returns its standard output as
 * text; each then picks its answer out of that text. Output without the expected line gives an
 * empty or invalid value rather than an error.
 */
#include "tests/support/PdfTools.h"

#include <QProcess>
#include <QRegularExpression>
#include <QSizeF>
#include <QStandardPaths>
#include <QTemporaryDir>

namespace qvtest {

bool pdfToolsAvailable()
{
    for (const char* tool : {"pdfinfo", "pdffonts", "pdftotext", "pdftoppm", "zbarimg"})
        if (QStandardPaths::findExecutable(QString::fromLatin1(tool)).isEmpty())
            return false;
    return true;
}

QString runTool(const QString& program, const QStringList& args, int* exitCode)
{
    QProcess p;
    p.start(program, args);
    p.waitForFinished(120000);
    // A crashed tool is reported as -1, apart from the exit codes a tool returns by itself.
    if (exitCode)
        *exitCode = p.exitStatus() == QProcess::NormalExit ? p.exitCode() : -1;
    return QString::fromUtf8(p.readAllStandardOutput());
}

QString pdfInfo(const QString& pdf, const QString& key)
{
    const QString out = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QStringLiteral("1"),
                                                            QStringLiteral("-l"), QStringLiteral("1"), pdf});
    for (const QString& line : out.split(QLatin1Char('\n'))) {
        // Cut at the first colon, so a value with colons of its own, such as a time of day, stays
        // whole.
        const int colon = line.indexOf(QLatin1Char(':'));
        if (colon < 0)
            continue;
        QString k = line.left(colon).trimmed();
        // With a page range pdfinfo puts the page number in the label: "Page    1 size" is
        // compared as "size".
        k.remove(QRegularExpression(QStringLiteral("^Page\\s+1\\s+")));
        if (k.compare(key, Qt::CaseInsensitive) == 0)
            return line.mid(colon + 1).trimmed();
    }
    return {};
}

QSizeF pdfPageSizePt(const QString& pdf, int page)
{
    const QString out = runTool(QStringLiteral("pdfinfo"), {QStringLiteral("-f"), QString::number(page),
                                                            QStringLiteral("-l"), QString::number(page), pdf});
    // Holds only the pattern's text; the page number replaces %1 before matching. For page 2,
    // "Page    2 size: 595.28 x 841.89 pts" gives 595.28 by 841.89.
    static const QRegularExpression re(QStringLiteral("Page\\s+%1\\s+size:\\s+([0-9.]+) x ([0-9.]+) pts"));
    const QRegularExpressionMatch m = QRegularExpression(re.pattern().arg(page)).match(out);
    if (!m.hasMatch())
        return {};
    return {m.captured(1).toDouble(), m.captured(2).toDouble()};
}

QStringList pdfFonts(const QString& pdf)
{
    const QStringList lines = runTool(QStringLiteral("pdffonts"), {pdf}).split(QLatin1Char('\n'));
    QStringList names;
    // The first two lines are the column titles and the dashes under them.
    for (int i = 2; i < lines.size(); ++i) {
        const QString name = lines.at(i).section(QLatin1Char(' '), 0, 0, QString::SectionSkipEmpty);
        // "ABCDEF+DejaVuSans" becomes "DejaVuSans"; a name without a plus sign is kept whole.
        if (!name.isEmpty())
            names << name.section(QLatin1Char('+'), -1);
    }
    return names;
}

QString pdfText(const QString& pdf)
{
    // The final "-" sends the text to standard output, where runTool() reads it, instead of to a
    // file.
    return runTool(QStringLiteral("pdftotext"), {QStringLiteral("-layout"), pdf, QStringLiteral("-")});
}

QStringList pdfBarcodes(const QString& pdf, int page, int dpi)
{
    // Deleted with the image in it on return, so zbarimg has to finish before that.
    QTemporaryDir dir;
    const QString prefix = dir.filePath(QStringLiteral("page"));
    // With -singlefile the image is named exactly prefix + ".png", without a page number, which is
    // the name zbarimg is given below.
    runTool(QStringLiteral("pdftoppm"), {QStringLiteral("-r"), QString::number(dpi), QStringLiteral("-f"),
                                         QString::number(page), QStringLiteral("-l"), QString::number(page),
                                         QStringLiteral("-png"), QStringLiteral("-singlefile"), pdf, prefix});
    const QString out = runTool(QStringLiteral("zbarimg"), {QStringLiteral("-q"), prefix + ".png"});
    return out.split(QLatin1Char('\n'), Qt::SkipEmptyParts);
}

} // namespace qvtest
