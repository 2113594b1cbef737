/*
 * Puts laid-out report pages on the screen and runs their printing, their saving as PDF and the
 * progress window. InstalarDialogosDeRelatorio registers three callbacks, through which the report
 * layer reaches these windows without knowing them. The preview holds its own copies of the
 * document and the options; its print and PDF buttons both run under comAlerta, which turns an
 * exception into an alert and a false result. Plain text enters the same path as a one-page
 * document from DocumentoDeTexto, and MostrarSemImpressora asks for a preview with the notice that
 * no printer is set.
 */
#include "core/ui/ReportDialogs.h"

#include "core/ui/Alerts.h"
#include "core/ui/FileDialogs.h"
#include "core/ui/ModalDialogs.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PdfOutput.h"

#include <QHBoxLayout>
#include <QCoreApplication>
#include <QFontMetricsF>
#include <QImage>
#include <QInputDialog>
#include <QLabel>
#include <QPainter>
#include <QPrinterInfo>
#include <QProgressBar>
#include <QPushButton>
#include <QScrollArea>
#include <QShortcut>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <exception>
#include <functional>

namespace {

QImage pageImage(const qvreport::Page& page)
{
    // One image pixel per report pixel, rounded up so that a fractional edge is not cut: a page
    // 200.4 wide gives an image of 201.
    QImage image(static_cast<int>(std::ceil(page.sizePx.width())), static_cast<int>(std::ceil(page.sizePx.height())),
                 QImage::Format_RGB32);
    // A new QImage holds undefined pixels, so the paper has to be painted before the items.
    image.fill(Qt::white);
    QPainter painter(&image);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setRenderHint(QPainter::TextAntialiasing);
    qvreport::drawPage(painter, page);
    return image;
}

} // namespace

// Both questions must be answered before options is touched: a cancel at either one returns an
// invalid QVariant, and the caller's printer and copies stay as they were. A terminal with no
// printers at all ends the same way, without a question.
bool askPrinter(qvreport::PrintOptions& options)
{
    const QVariant answer = ModalDialogs::ask(
        QStringLiteral("DialogoImpressora"), {options.printer, QString::number(options.copies)}, [&]() -> QVariant {
            QStringList printers = QPrinterInfo::availablePrinterNames();
            if (printers.isEmpty())
                return {};
            bool ok = false;
            // indexOf gives -1 for a printer that is unset or no longer listed; raising it to 0
            // opens the list on its first entry.
            const int current = std::max<qsizetype>(0, printers.indexOf(options.printer));
            const QString printer =
                QInputDialog::getItem(ModalDialogs::mainWindow(), QStringLiteral("Imprimir"),
                                      QStringLiteral("Impressora:"), printers, static_cast<int>(current), false, &ok);
            if (!ok)
                return {};
            // The box accepts 1 to 999; a stored count of 0 starts at 1.
            const int copies =
                QInputDialog::getInt(ModalDialogs::mainWindow(), QStringLiteral("Imprimir"), QStringLiteral("Cópias:"),
                                     std::max(1, options.copies), 1, 999, 1, &ok);
            if (!ok)
                return {};
            return QVariantMap{{QStringLiteral("impressora"), printer}, {QStringLiteral("copias"), copies}};
        });
    if (!answer.isValid())
        return false;
    const QVariantMap map = answer.toMap();
    // A key absent from the answer keeps the current option, so a responder may give just the
    // printer or just the copies.
    options.printer = map.value(QStringLiteral("impressora"), options.printer).toString();
    options.copies = map.value(QStringLiteral("copias"), options.copies).toInt();
    return true;
}

// Every page is drawn to a pixmap here, once, so opening time and memory grow with the number of
// pages. doc_ and options_ are copies, so the caller's objects need not outlive the constructor.
ReportPreviewDialog::ReportPreviewDialog(const qvreport::PageDocument& doc, const qvreport::PrintOptions& options,
                                         QWidget* parent)
    : QDialog(parent), doc_(doc), options_(options)
{
    setObjectName(QStringLiteral("ReportPreviewDialog"));
    setWindowTitle(doc.previewCaption.isEmpty() ? doc.title : doc.previewCaption);
    auto* layout = new QVBoxLayout(this);
    if (options.noPrinter) {
        // Shown instead of printed: where the printer is set.
        auto* aviso = new QLabel(kAvisoSemImpressora);
        aviso->setObjectName(QStringLiteral("lbsemimpressora"));
        aviso->setWordWrap(true);
        // Pale yellow: core.qss.
        layout->addWidget(aviso);
    }
    auto* pages = new QWidget;
    pages->setObjectName(QStringLiteral("pnpaginas"));
    auto* pagesLayout = new QVBoxLayout(pages);
    for (const qvreport::Page& page : doc_.pages) {
        auto* label = new QLabel;
        // count() is read before the label is added, so the names start at lbpagina1.
        label->setObjectName(QStringLiteral("lbpagina%1").arg(pagesLayout->count() + 1));
        label->setPixmap(QPixmap::fromImage(pageImage(page)));
        pagesLayout->addWidget(label);
    }
    auto* scroll = new QScrollArea;
    // The labels are already in the layout at this point because the scroll area takes the
    // widget's size from its size hint when it is set.
    scroll->setWidget(pages);
    scroll->setAlignment(Qt::AlignHCenter);
    // The stretch of 1 gives spare height to the pages; the notice and the buttons keep theirs.
    layout->addWidget(scroll, 1);
    auto* buttons = new QHBoxLayout;
    auto* print = new QPushButton(QStringLiteral("&Imprimir"));
    print->setObjectName(QStringLiteral("btimprimir"));
    auto* pdf = new QPushButton(QStringLiteral("Salvar &PDF"));
    pdf->setObjectName(QStringLiteral("btpdf"));
    auto* close = new QPushButton(QStringLiteral("Fechar"));
    close->setObjectName(QStringLiteral("btfechar"));
    buttons->addStretch();
    buttons->addWidget(print);
    buttons->addWidget(pdf);
    buttons->addWidget(close);
    layout->addLayout(buttons);
    // The preview closes only after a print that went through. A cancelled printer dialog or a
    // failure leaves it open, so the operator can try again or save the PDF.
    connect(print, &QPushButton::clicked, this, [this] {
        if (imprimir())
            accept();
    });
    connect(pdf, &QPushButton::clicked, this, [this] {
        // An empty name means there is nowhere to save, and nothing is written. The preview stays
        // open after a save too.
        const QString arquivo = SalvaArquivo(QStringLiteral("documento.pdf"), QStringLiteral("PDF (*.pdf)|*.pdf"));
        if (!arquivo.isEmpty())
            salvarPdf(arquivo);
    });
    connect(close, &QPushButton::clicked, this, &QDialog::reject);
    // The Print key clicks the button itself, so both ways follow the same path, closing included.
    new QShortcut(QKeySequence::Print, this, [print] { print->click(); });
    resize(880, 720);
}

// Runs a step of the preview; its failure's text goes to the alert dialog.
static bool comAlerta(const std::function<void()>& passo)
{
    // Only std::exception and its descendants are caught; anything else thrown goes on to the
    // caller. The text of what() is read as UTF-8 to keep its accents.
    try {
        passo();
        return true;
    } catch (const std::exception& e) {
        MostraAlerta(QString::fromUtf8(e.what()) + QStringLiteral(" !"), 0);
        return false;
    }
}

bool ReportPreviewDialog::imprimir()
{
    // Works on a copy, so the printer and copies picked in the dialog hold for this print alone
    // and the next one starts again from the preview's options.
    qvreport::PrintOptions options = options_;
    // The dialog comes up only when setup is set; otherwise the options are used as given.
    if (options.setup && !askPrinter(options))
        return false;
    return comAlerta([&] { qvreport::printDocument(doc_, options); });
}

bool ReportPreviewDialog::salvarPdf(const QString& arquivo)
{
    // True means the writing ended without an exception.
    return comAlerta([&] { qvreport::writePdf(doc_, arquivo); });
}

ReportProgressWindow::ReportProgressWindow(const QString& title, QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::WindowStaysOnTopHint), status_(new QLabel), bar_(new QProgressBar)
{
    setObjectName(QStringLiteral("ReportProgressWindow"));
    setWindowTitle(title.isEmpty() ? QStringLiteral("Imprimindo") : title);
    status_->setObjectName(QStringLiteral("lbstatus"));
    status_->setText(QStringLiteral("Preparando"));
    bar_->setObjectName(QStringLiteral("pbprogresso"));
    // A range of 0 to 0 would turn the bar into Qt's moving busy indicator; 0 to 1 shows it empty
    // until the first page arrives.
    bar_->setRange(0, 1);
    bar_->setValue(0);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(status_);
    layout->addWidget(bar_);
    setFixedWidth(320);
    show();
    // Lets the window paint before the job takes over the thread. User input is held back, so a
    // click cannot start something else in the middle of the print; it stays queued for later.
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The total arrives with each call, so the range is set again every time: page(2, 5) shows "Página
// 2 de 5" and a bar at 40%.
void ReportProgressWindow::page(int number, int count)
{
    status_->setText(QStringLiteral("Página %1 de %2").arg(number).arg(count));
    bar_->setRange(0, count);
    bar_->setValue(number);
    QCoreApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

// The page is cut to fit the text, with no page breaks: ten lines give a text box 150 high and a
// page 174 high, the 12-pixel margins included.
qvreport::PageDocument DocumentoDeTexto(const QString& titulo, const QStringList& linhas)
{
    constexpr int kPixels = 12; // the font's height in report pixels
    constexpr qreal kLinha = 15;
    constexpr qreal kMargem = 12;
    QFont fonte(QStringLiteral("Liberation Mono"));
    // When the family is not installed, the hint asks Qt for another fixed-width font, on which
    // the width computed below depends.
    fonte.setStyleHint(QFont::Monospace);
    fonte.setPixelSize(kPixels);
    // Starts at 1 so that an empty list, or one of empty lines, still gives a page with some
    // width; the height likewise allows for at least one line.
    qsizetype colunas = 1;
    for (const QString& l : linhas)
        colunas = std::max(colunas, l.size());
    qvreport::PageItem texto;
    texto.kind = qvreport::PageItemKind::Text;
    texto.name = QStringLiteral("texto");
    texto.lines = linhas;
    texto.lineHeight = kLinha;
    texto.font = fonte;
    // In a fixed-width font every letter advances alike, so a run of M as long as the longest line
    // measures the whole text.
    const qreal largura = QFontMetricsF(fonte).horizontalAdvance(QString(colunas, u'M'));
    texto.rect = QRectF(kMargem, kMargem, largura, kLinha * std::max<qsizetype>(1, linhas.size()));
    qvreport::Page pagina;
    pagina.sizePx = QSizeF(largura + 2 * kMargem, texto.rect.height() + 2 * kMargem);
    pagina.items.push_back(texto);
    qvreport::PageDocument doc;
    doc.title = titulo;
    doc.pages.push_back(pagina);
    return doc;
}

void MostrarSemImpressora(const qvreport::PageDocument& doc)
{
    qvreport::PrintOptions opcoes;
    opcoes.preview = true;
    // This flag is what makes ReportPreviewDialog put kAvisoSemImpressora above the pages.
    opcoes.noPrinter = true;
    qvreport::showOrPrint(doc, opcoes);
}

// Each callback asks for the main window when it runs, not when it is installed, so the window
// need not exist yet at this call.
void InstalarDialogosDeRelatorio()
{
    qvreport::installProgress(
        [](const QString& title) { return std::make_unique<ReportProgressWindow>(title, ModalDialogs::mainWindow()); });
    qvreport::installPrintDialog([](qvreport::PrintOptions& options) { return askPrinter(options); });
    qvreport::installPreview([](const qvreport::PageDocument& doc, const qvreport::PrintOptions& options) {
        // The dialog lives on the stack and is gone when exec returns; nothing may keep a pointer
        // to it.
        ReportPreviewDialog preview(doc, options, ModalDialogs::mainWindow());
        ModalDialogs::exec(preview, {doc.title, QString::number(doc.pages.size())});
    });
}
