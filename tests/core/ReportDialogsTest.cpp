// The report layer's preview and print dialog as the program installs them:
// both go through ModalDialogs, so a responder answers them.
#include "core/ui/ModalDialogs.h"
#include "core/ui/ReportDialogs.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/ReportLayout.h"
#include "tests/support/Fotografia.h"
#include "tests/support/QtPrinters.h"

#include <QApplication>
#include <QBuffer>
#include <QLabel>
#include <QPrinterInfo>
#include <QProgressBar>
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
    InstalarDialogosDeRelatorio();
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

// A print-out sent to no printer, on a system that has none either, opens
// the preview with the notice of where to set one; a named printer that is
// missing is a failure told by its name, not a preview.
TEST(ReportDialogs, NoPrinterSetShowsThePreviewWithWhereToSetOne)
{
    if (!QPrinterInfo::defaultPrinter().isNull())
        GTEST_SKIP() << "this system has a default printer";
    InstalarDialogosDeRelatorio();
    QString aviso;
    DialogResponderScope scope([&](DialogRequest& request) {
        if (auto* l = request.dialog->findChild<QLabel*>(QStringLiteral("lbsemimpressora")))
            aviso = l->text();
    });
    showOrPrint(duasPaginas(), PrintOptions{});
    EXPECT_EQ(scope.names(), QStringList{QStringLiteral("ReportPreviewDialog")});
    EXPECT_EQ(aviso, kAvisoSemImpressora);

    // Text lines (a receipt) likewise, on a roll-wide page; with
    // QV_SCREENSHOTS under Xvfb, its picture.
    aviso.clear();
    {
        DialogResponderScope recibo([&](DialogRequest& request) {
            if (auto* l = request.dialog->findChild<QLabel*>(QStringLiteral("lbsemimpressora")))
                aviso = l->text();
            if (!qEnvironmentVariableIsEmpty("QV_SCREENSHOTS"))
                qvtest::SalvarTela(*request.dialog, "impressao_sem_impressora.png");
        });
        MostrarSemImpressora(DocumentoDeTexto(
            QStringLiteral("Comprovante"),
            {QStringLiteral("MERCADINHO DEMONSTRACAO"), QString(48, u'='), QStringLiteral("SUPRIMENTO DE CAIXA"),
             QStringLiteral("Data  : 16/12/2026 T 09:12:40"), QStringLiteral("Forma : DINHEIRO"),
             QStringLiteral("Valor : 100,00"), QString(48, u'=')}));
    }
    EXPECT_EQ(aviso, kAvisoSemImpressora);

    PrintOptions nomeada;
    nomeada.printer = QStringLiteral("nao-existe");
    EXPECT_THROW(showOrPrint(duasPaginas(), nomeada), std::runtime_error);
    EXPECT_EQ(scope.names().size(), 1);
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
    InstalarDialogosDeRelatorio();
    DialogResponderScope cancela; // nothing answered: cancelled, nothing printed
    options.setup = true;
    EXPECT_NO_THROW(showOrPrint(duasPaginas(), options));
    EXPECT_FALSE(askPrinter(options));
}

// The progress window the program installs: shown with the job's title while
// the pages are drawn, "Página N de M" on each, gone when the job ends;
// nothing opens when the job does not ask for it.
TEST(ReportDialogs, ProgressWindowFollowsThePagesOfAJob)
{
    InstalarDialogosDeRelatorio();
    auto janelas = [] {
        QList<ReportProgressWindow*> abertas;
        for (QWidget* w : QApplication::topLevelWidgets())
            if (auto* j = qobject_cast<ReportProgressWindow*>(w))
                abertas.push_back(j);
        return abertas;
    };
    {
        const std::unique_ptr<ProgressWindow> janela = openProgress(QStringLiteral("DANFCe 1001"));
        ASSERT_NE(janela, nullptr);
        auto* w = dynamic_cast<ReportProgressWindow*>(janela.get());
        ASSERT_NE(w, nullptr);
        EXPECT_TRUE(w->isVisible());
        EXPECT_EQ(w->windowTitle(), QStringLiteral("DANFCe 1001"));
        janela->page(2, 3);
        EXPECT_EQ(w->findChild<QLabel*>(QStringLiteral("lbstatus"))->text(), QStringLiteral("Página 2 de 3"));
        EXPECT_EQ(w->findChild<QProgressBar*>(QStringLiteral("pbprogresso"))->value(), 2);
    }
    EXPECT_TRUE(janelas().isEmpty());

    // Through a PDF job: the window sees each page while it is open.
    QStringList vistos;
    installProgress([&vistos](const QString& titulo) {
        struct Espia : ProgressWindow {
            ReportProgressWindow real;
            QStringList& vistos;
            Espia(const QString& t, QStringList& v) : real(t), vistos(v) {}
            void page(int n, int total) override
            {
                real.page(n, total);
                vistos.push_back(real.isVisible() ? real.findChild<QLabel*>(QStringLiteral("lbstatus"))->text()
                                                  : QStringLiteral("oculta"));
            }
        };
        return std::make_unique<Espia>(titulo, vistos);
    });
    for (const bool progresso : {true, false}) {
        vistos.clear();
        QBuffer pdf;
        pdf.open(QIODevice::WriteOnly);
        writePdf(duasPaginas(), pdf, progresso);
        const QStringList esperados =
            progresso ? QStringList{QStringLiteral("Página 1 de 2"), QStringLiteral("Página 2 de 2")} : QStringList{};
        EXPECT_EQ(vistos, esperados);
        EXPECT_TRUE(janelas().isEmpty());
    }
    InstalarDialogosDeRelatorio();
}
