// The report layer's preview and print dialog as the program installs them:
// both go through ModalDialogs, so a responder answers them.
#include "core/ui/ModalDialogs.h"
#include "core/ui/ReportDialogs.h"
#include "platform/report/ReportLayout.h"
#include "tests/support/QtPrinters.h"

#include <QLabel>
#include <QPushButton>
#include <gtest/gtest.h>

using namespace qvreport;

namespace {

PageDocument duasPaginas()
{
    Report r;
    r.previewCaption = QStringLiteral("DANFe");
    ReportItem i;
    i.name = QStringLiteral("linha");
    i.rect = QRectF(0, 0, 100, 20);
    i.text = QStringLiteral("linha");
    r.addBand(BandKind::Detail, 600).add(i);
    r.onDataRecord = [](int n) { return n < 2; };
    return ReportLayout::run(r);
}

} // namespace

TEST(ReportDialogs, PreviewShowsEveryPageAndClosesWhenAnswered)
{
    installReportDialogs();
    int paginas = 0;
    QString titulo;
    DialogResponderScope scope([&](DialogRequest& request) {
        titulo = request.dialog->windowTitle();
        paginas = static_cast<int>(request.dialog->findChildren<QLabel*>().size());
        request.dialog->findChild<QPushButton*>(QStringLiteral("btfechar"))->click();
    });
    PrintOptions options;
    options.preview = true;
    showOrPrint(duasPaginas(), options);
    EXPECT_EQ(scope.names(), QStringList{QStringLiteral("ReportPreviewDialog")});
    EXPECT_EQ(titulo, QStringLiteral("DANFe"));
    EXPECT_EQ(paginas, 2);
}

TEST(ReportDialogs, PrintDialogAnswersPrinterAndCopiesOrCancels)
{
    PrintOptions options;
    options.printer = QStringLiteral("antiga");
    {
        DialogResponderScope scope([](DialogRequest& r) {
            r.answer =
                QVariantMap{{QStringLiteral("impressora"), QStringLiteral("nova")}, {QStringLiteral("copias"), 3}};
        });
        EXPECT_TRUE(askPrinter(options));
        EXPECT_EQ(scope.names(), QStringList{QStringLiteral("DialogoImpressora")});
    }
    EXPECT_EQ(options.printer, QStringLiteral("nova"));
    EXPECT_EQ(options.copies, 3);
    installReportDialogs();
    DialogResponderScope cancela; // nothing answered: cancelled, nothing printed
    options.setup = true;
    EXPECT_NO_THROW(showOrPrint(duasPaginas(), options));
    EXPECT_FALSE(askPrinter(options));
}
