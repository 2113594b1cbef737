#pragma once
// Printing a laid-out document: straight to a CUPS printer, or through the
// preview and the print dialog. The preview and the dialog are windows, which
// this layer (below the program's UI) cannot show: the UI installs them as
// callbacks at start-up.
#include "platform/report/PageModel.h"

#include <QString>

#include <functional>

namespace qvreport {

struct PrintOptions {
    QString printer; // empty: the system's default printer
    int copies = 1;
    bool preview = false; // show the preview instead of printing at once
    bool setup = false; // ask for printer and copies first (without preview)
    bool progress = false; // the progress window while printing (Progress.h)
    // Set by showOrPrint when no printer is set and the system has none
    // either: the document goes to the preview, which says so.
    bool noPrinter = false;
};

// No printer named and no default printer on the system.
bool noPrinterSet(const PrintOptions& options);

// Sends the document to the printer as one job named by its title, duplex
// off. Throws std::runtime_error "Impressora não encontrada: <name>" for a
// printer that does not exist, or when the job cannot be started.
void printDocument(const PageDocument& doc, const PrintOptions& options);

// The print dialog: may change printer and copies; false when cancelled.
using PrintDialogHook = std::function<bool(PrintOptions& options)>;
// The modal preview of a document (printing from it goes through
// printDocument with the options given).
using PreviewHook = std::function<void(const PageDocument& doc, const PrintOptions& options)>;

void installPrintDialog(PrintDialogHook hook);
void installPreview(PreviewHook hook);

// The entry point of the print-outs: the preview when asked, else the dialog
// when asked (nothing printed when cancelled), else the printer; with no
// printer set (noPrinterSet) the preview in place of the printer. Without an
// installed preview or dialog those steps throw std::runtime_error.
void showOrPrint(const PageDocument& doc, PrintOptions options);

} // namespace qvreport
