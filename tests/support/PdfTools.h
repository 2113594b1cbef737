#pragma once
// What poppler and zbar read in a PDF, for tests of printed output. Each
// call runs the tool on a file and returns its output; tests skip when the
// tools are missing outside CI (QV_CUPS_REQUIRED marks CI).
#include <QString>
#include <QSizeF>
#include <QStringList>

namespace qvtest {

bool pdfToolsAvailable();
// Skips the current test (or fails it in CI) when the tools are missing.
#define QV_REQUIRE_PDF_TOOLS() \
    do { \
        if (!qvtest::pdfToolsAvailable()) { \
            if (qgetenv("QV_CUPS_REQUIRED") == "1") \
                FAIL() << "poppler-utils and zbar-tools are required"; \
            GTEST_SKIP() << "poppler-utils or zbar-tools not installed"; \
        } \
    } while (0)

// Runs a program with arguments; the standard output (empty when it failed).
QString runTool(const QString& program, const QStringList& args, int* exitCode = nullptr);

// `pdfinfo` as key → value ("Page size", "Title", "Keywords", "Pages").
QString pdfInfo(const QString& pdf, const QString& key);
// Page size in points of page `page` (from 1).
QSizeF pdfPageSizePt(const QString& pdf, int page = 1);
// Font names of `pdffonts` (subset prefixes removed).
QStringList pdfFonts(const QString& pdf);
// `pdftotext -layout` of the whole document.
QString pdfText(const QString& pdf);
// The codes zbarimg finds on page `page` rendered at `dpi`, as "TYPE:data".
QStringList pdfBarcodes(const QString& pdf, int page = 1, int dpi = 300);

} // namespace qvtest
