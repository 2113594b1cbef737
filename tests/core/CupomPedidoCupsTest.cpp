// The order receipt without a file and without the preview: one job on the
// workstation's default printer, a queue of a private CUPS scheduler. Its
// own program: the CUPS library reads the scheduler's address once.
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/ui/CupomPedido.h"
#include "tests/support/CupsTestServer.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ProgramSchema.h"

#include <QProcess>
#include <gtest/gtest.h>

TEST(CupomPedidoImpressora, OneJobOnTheDefaultPrinter)
{
    qvtest::CupsTestServer cups;
    QV_REQUIRE_CUPS(cups);
    QV_REQUIRE_PDF_TOOLS();
    ASSERT_TRUE(cups.addPrinter(QStringLiteral("pagina"))) << cups.failure().toStdString();
    // The new queue is not yet the scheduler's default, so lpadmin sets it with -d. Its -h names
    // the private scheduler; without it the command would go to the machine's usual one.
    QProcess lpadmin;
    lpadmin.start(QStringLiteral("lpadmin"),
                  {QStringLiteral("-h"), cups.address(), QStringLiteral("-d"), QStringLiteral("pagina")});
    // The exit code means something only once the process has ended, so the wait of up to 30
    // seconds comes first.
    ASSERT_TRUE(lpadmin.waitForFinished(30000));
    ASSERT_EQ(lpadmin.exitCode(), 0) << lpadmin.readAllStandardError().toStdString();

    qvtest::TestDatabases dbs(SqlEngine::SQLite);
    qvtest::CreateProgramSchema(dbs.dm());
    ProgramFolder::set(QString::fromStdString(dbs.folder().str()));
    Database& banco = dbs.dm().dbdados;
    banco.Exec(
        QStringLiteral("insert into produtos (codigo,ref,descricao,un,marca) values (1,'R1','CAFE 500G','UN','')"));
    banco.Exec(QStringLiteral("insert into cupom (numero,data,hora,codigo,produtos,desconto,total) values "
                              "(3,'2026-12-14','09:00:00',1,18,0,18)"));
    banco.Exec(QStringLiteral("insert into cupom1 (item,numero,codigo,qtde,valor_bruto_unitario,desconto_percentual) "
                              "values (31,3,1,1,18,0)"));
    // The customer hands over 20 for an order of 18, which leaves a change of 2 behind the TROCO
    // line looked for below.
    banco.Exec(QStringLiteral("insert into cupom2 (numero,forma,valor,vl_pgto) values (3,'DINHEIRO',18,20)"));
    // Must be stored before the receipt is printed, since this setting turns the preview off.
    PathSettings(dbs.dm().dblocal).set(PathField::nfce_preview, false);

    ImprimeCupomPedido(3, QString());
    const auto jobs = cups.waitForJobs(QStringLiteral("pagina"), 1);
    // Stops here on a wrong count, because the checks below index the first job.
    ASSERT_EQ(jobs.size(), 1u);
    EXPECT_EQ(jobs[0].title, QStringLiteral("Pedido 3"));
    const QString texto = qvtest::pdfText(jobs[0].file);
    EXPECT_TRUE(texto.contains(QStringLiteral("CAFE 500G"))) << texto.toStdString();
    EXPECT_TRUE(texto.contains(QStringLiteral("TROCO ="))) << texto.toStdString();
    // A4 is 210 mm wide: 210 / 25.4 * 72 is about 595 points, with 2 points allowed for rounding.
    EXPECT_NEAR(qvtest::pdfPageSizePt(jobs[0].file).width(), 595, 2);
}
