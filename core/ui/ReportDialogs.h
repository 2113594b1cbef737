#pragma once
// The windows of the report layer, which that layer (below the UI) cannot
// show itself: the modal preview of a laid-out document and the print
// dialog. installReportDialogs() hands them to the report layer at start-up;
// both go through ModalDialogs, so tests answer them.
#include "platform/report/PageModel.h"
#include "platform/report/PrintJob.h"

#include <QDialog>

class QLabel;
class QPushButton;
class QVBoxLayout;

void installReportDialogs();

// The printer dialog: printer name and copies. False when cancelled.
// Asked as "DialogoImpressora"; a responder answers with a QVariantMap
// {"impressora", "copias"} (or nothing to cancel).
bool askPrinter(qvreport::PrintOptions& options);

// The preview: every page at report size, one under the other, with
// "Imprimir" (the printer of the options, through the dialog when asked),
// "Salvar PDF" and "Fechar".
class ReportPreviewDialog : public QDialog {
    Q_OBJECT
public:
    ReportPreviewDialog(const qvreport::PageDocument& doc, const qvreport::PrintOptions& options,
                        QWidget* parent = nullptr);

    int pageCount() const { return static_cast<int>(doc_.pages.size()); }
    // Prints the document; the failure's text in the alert dialog.
    bool imprimir();
    bool salvarPdf(const QString& arquivo);

private:
    qvreport::PageDocument doc_;
    qvreport::PrintOptions options_;
};
