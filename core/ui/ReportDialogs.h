#pragma once
// The windows of the report layer, which that layer (below the UI) cannot
// show itself: the modal preview of a laid-out document and the print
// dialog, and the progress window of a print. InstalarDialogosDeRelatorio() hands
// them to the report layer at start-up; the preview and the dialog go through
// ModalDialogs, so tests answer them.
#include "platform/report/PageModel.h"
#include "platform/report/PrintJob.h"
#include "platform/report/Progress.h"

#include <QDialog>

class QLabel;
class QProgressBar;
class QPushButton;
class QVBoxLayout;

void InstalarDialogosDeRelatorio();

// A document of plain text lines (a receipt with no printer to go to) on a
// page of the roll's width, in a fixed-width font.
qvreport::PageDocument DocumentoDeTexto(const QString& titulo, const QStringList& linhas);
// The preview that stands in for a printer nobody set: the document with
// the notice of where to set one.
void MostrarSemImpressora(const qvreport::PageDocument& doc);

// The printer dialog: printer name and copies. False when cancelled.
// Asked as "DialogoImpressora"; a responder answers with a QVariantMap
// {"impressora", "copias"} (or nothing to cancel).
bool askPrinter(qvreport::PrintOptions& options);

// What the preview says when it stands in for a printer nobody set.
inline const QString kAvisoSemImpressora =
    QStringLiteral("Nenhuma impressora definida neste terminal: o documento é mostrado aqui. Para imprimir, defina a "
                   "impressora em Configurações > Configurações gerais > Impressões (DANFCe e Comprovantes).");

// What the drawer button says when no receipt printer, which opens it, is set.
inline const QString kAvisoGavetaSemImpressora =
    QStringLiteral("Nenhuma impressora definida neste terminal: a gaveta abre pela impressora de cupons. Defina a "
                   "impressora em Configurações > Configurações gerais > Impressões (DANFCe e Comprovantes).");

// The preview: every page at report size, one under the other, with
// "Imprimir" (the printer of the options, through the dialog when asked),
// "Salvar PDF" and "Fechar"; above them, when no printer is set, the notice
// of where to set one.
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

// The small window shown while a document prints or its PDF is written:
// the job's title, "Página N de M" and a bar. Not modal; pending events are
// processed at each page so it paints while the job runs.
class ReportProgressWindow : public QWidget, public qvreport::ProgressWindow {
    Q_OBJECT
public:
    explicit ReportProgressWindow(const QString& title, QWidget* parent = nullptr);

    void page(int number, int count) override;

private:
    QLabel* status_;
    QProgressBar* bar_;
};
