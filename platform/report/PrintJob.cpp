/*
 * Decides where a laid-out document goes: the preview, the print dialog followed by the printer,
 * or the printer at once. The two windows are reached through hooks held in function-local
 * statics, which exist from their first use and are replaced by each install call. showOrPrint
 * picks the route; printDocument sets up the QPrinter and hands the pages to renderDocument.
 */
#include "platform/report/PrintJob.h"

#include "platform/report/PageRenderer.h"

#include <QPrinter>
#include <QPrinterInfo>

#include <stdexcept>

namespace qvreport {

namespace {

PrintDialogHook& printDialogHook()
{
    static PrintDialogHook hook;
    return hook;
}

PreviewHook& previewHook()
{
    static PreviewHook hook;
    return hook;
}

} // namespace

void installPrintDialog(PrintDialogHook hook) { printDialogHook() = std::move(hook); }

void installPreview(PreviewHook hook) { previewHook() = std::move(hook); }

void printDocument(const PageDocument& doc, const PrintOptions& options)
{
    const QPrinterInfo info =
        options.printer.isEmpty() ? QPrinterInfo::defaultPrinter() : QPrinterInfo::printerInfo(options.printer);
    if (info.isNull())
        throw std::runtime_error(("Impressora não encontrada: " + options.printer).toStdString());
    QPrinter printer(info, QPrinter::HighResolution);
    printer.setOutputFormat(QPrinter::NativeFormat);
    printer.setDocName(doc.title.isEmpty() ? QStringLiteral("Documento") : doc.title);
    printer.setCreator(QStringLiteral("Quorvel"));
    printer.setCopyCount(std::max(1, options.copies));
    printer.setDuplex(QPrinter::DuplexNone);
    // Puts the origin at the paper's corner. Item positions already include the report's margins,
    // so the printer's own must not be added.
    printer.setFullPage(true);
    renderDocument(doc, printer, options.progress);
}

bool noPrinterSet(const PrintOptions& options)
{
    return options.printer.trimmed().isEmpty() && QPrinterInfo::defaultPrinter().isNull();
}

void showOrPrint(const PageDocument& doc, PrintOptions options)
{
    // Without an installed preview this is skipped, and the missing printer surfaces as
    // printDocument's exception.
    if (!options.preview && noPrinterSet(options) && previewHook()) {
        options.preview = true;
        options.noPrinter = true;
    }
    if (options.preview) {
        if (!previewHook())
            throw std::runtime_error("Visualização de impressão não disponível");
        previewHook()(doc, options);
        return;
    }
    if (options.setup) {
        if (!printDialogHook())
            throw std::runtime_error("Diálogo de impressão não disponível");
        // The dialog edits this function's own copy of the options, so the caller's stay as they
        // were.
        if (!printDialogHook()(options))
            return;
    }
    printDocument(doc, options);
}

} // namespace qvreport
