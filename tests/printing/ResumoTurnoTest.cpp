// The shift summary report: its text blocks, the detail lines with their own
// payable, and the PDF as poppler reads it. With QV_SHOT_DIR set the PDF is
// also kept there (for the screenshot of the layout).
#include "core/Database.h"
#include "core/NumberText.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "platform/report/PrintJob.h"
#include "printing/TerminalImpressao.h"
#include "printing/ui/ResumoTurno.h"
#include "tests/printing/PrintingFixture.h"
#include "tests/support/PdfTools.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Shift 9 carries four movements chosen to hit the cutting, grouping and payable rules; shift 10
// has none. The terminal source and the printing hooks are process-wide, so TearDown takes them
// out before the databases go.
class ShiftSummary : public ::testing::Test, protected qvtest::PrintingDatabases {
protected:
    void SetUp() override
    {
        dbs_ = std::make_unique<qvtest::TestDatabases>(SqlEngine::SQLite);
        qvtest::CreateProgramSchema(dbs_->dm());
        abrir(dbs_);
        sistema("fantasia", "MERCADO BOM PRECO");
        sistema("razao", "MERCADO BOM PRECO LTDA");
        sistema("cidade", "CURITIBA");
        sistema("uf", "PR");
        TerminalImpressao::InstalarFonte([] { return EstadoTerminalImpressao{false, 2, "ANA"}; });
        exec("insert into pdv (numero, nome_do_computador, data_abertura, hora_abertura, total) values "
             "(9, 'CAIXA01', '2026-03-05', '08:00:00', 135.5)");
        // This shift gets no rows in pdv1 and serves the empty report.
        exec("insert into pdv (numero, nome_do_computador, data_abertura, hora_abertura, total) values "
             "(10, 'CAIXA01', '2026-03-06', '08:00:00', 0)");
        // Cash comes to 100 - 14.5 + 0 = 85.5 and the card to 50. By operation, type 0 gives 100 +
        // 50 = 150, type 7 gives -14.5, and type 42 has no name of its own, so it shows as
        // INDEFINIDO.
        const char* linhas[] = {
            "(9, 101, '2026-03-05', '09:00:00', 100, 0, 'DINHEIRO', 0, 1001)",
            "(9, 102, '2026-03-05', '09:30:00', 50, 0, 'CARTAO DE CREDITO VISA ML', 0, 1002)",
            "(9, 0, '2026-03-05', '10:00:00', 0, 14.5, 'DINHEIRO', 7, 1003)",
            "(9, 0, '2026-03-05', '11:00:00', 0, 0, 'DINHEIRO', 42, null)",
        };
        for (const char* l : linhas)
            exec(QStringLiteral("insert into pdv1 (numero, cupom_numero, data, hora, valor_entrada, valor_saida, "
                                "forma_pagamernto, tipo_lancamento, movimento) values %1")
                     .arg(QString::fromLatin1(l)));
        // Value 1003 ties this payable to the third movement above.
        exec("insert into cp (codigo, descricao, valor, movimentocaixa) values (1, 'CONTA DE LUZ', 14.5, 1003)");
        // This one is tied to no movement. The fourth movement is null too, so matching null with
        // null would wrongly print ALUGUEL there. Both payables share codigo 1, so the code cannot
        // serve as the link either.
        exec("insert into cp (codigo, descricao, valor, movimentocaixa) values (1, 'ALUGUEL', 900, null)");
    }
    void TearDown() override
    {
        TerminalImpressao::InstalarFonte({});
        fechar();
        dbs_.reset();
    }
    void exec(const QString& sql) { dm().dbdados.Exec(sql); }
    std::unique_ptr<qvtest::TestDatabases> dbs_;
};

TEST_F(ShiftSummary, BlocksCutNamesToTwentyAndNameOperations)
{
    Tqrresumoturno r(9);
    const auto linha = [](const QString& nome, double valor) {
        // The name is padded or cut to 20 characters to stand under the 20-character rule, and one
        // space parts it from the value.
        return AlinhaEsquerda(nome, 20) + ' ' + FormataValor(valor);
    };
    // The card name has 25 characters and loses its last five here.
    EXPECT_EQ(r.formas, (QStringList{"    Forma / Moeda       Valor R$   ", "==================== ==============",
                                     linha("CARTAO DE CREDITO VI", 50), linha("DINHEIRO", 85.5)}));
    EXPECT_EQ(r.operacoes, (QStringList{"  Tipo de operação      Valor R$   ", "==================== ==============",
                                        linha("VENDA", 150), linha("Quitacao de CP", -14.5), linha("INDEFINIDO", 0)}));
    // Two heading lines plus one line for each of the four distinct pairs of operation and payment
    // form in the data.
    EXPECT_EQ(r.resumo_formas_operacoes.size(), 6);
    // Taking the first 21 characters keeps the operation name and its separating space but drops
    // the value, so the payment form and its money in follow directly; the money out, 0 here,
    // closes the line.
    EXPECT_EQ(r.resumo_formas_operacoes[3],
              linha("VENDA", 0).left(21) + linha("DINHEIRO", 100) + ' ' + FormataValor(0));

    // The payable's description only on the line that settled it.
    const qvreport::PageDocument doc = r.Paginas();
    ASSERT_EQ(doc.pages.size(), 1u);
    EXPECT_TRUE(doc.pages[0].texts().contains("R E S U M O   D E   T E R M I N A L"));
    const auto descricoes = doc.pages[0].find("descricao");
    QStringList textos;
    for (const auto* d : descricoes)
        textos << d->text();
    // One entry per movement, in the order they were inserted. Lines without a payable still carry
    // the field, but empty.
    EXPECT_EQ(textos, (QStringList{"", "", "CONTA DE LUZ", ""}));
}

TEST_F(ShiftSummary, PdfReadByPoppler)
{
    QV_REQUIRE_PDF_TOOLS();
    const QString pdf = folder_ + "/resumo.pdf";
    SalvarResumoTurnoPDF(9, pdf); // no logo.bmp: no message, no image
    const QString texto = qvtest::pdfText(pdf);
    // The total is 150 in less 14.5 out, printed with a decimal comma.
    for (const char* esperado :
         {"Forma / Moeda       Valor R$", "Tipo de operação      Valor R$",
          "Tipo de operação      Forma / Moeda       Entrada R$      Saída R$", "CARTAO DE CREDITO VI", "CONTA DE LUZ",
          "Valor total R$", "135,50", "Operador.: 2 ANA", "Computador.: CAIXA01"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The text reader may place the gaps between spaced letters differently, so all spaces are
    // dropped before comparing.
    EXPECT_TRUE(QString(texto).remove(' ').contains("RESUMODETERMINAL")); // letter-spaced
    // The S would be character 21, just past the cut.
    EXPECT_FALSE(texto.contains("CARTAO DE CREDITO VIS"));
    EXPECT_FALSE(texto.contains("ALUGUEL"));
    if (const QByteArray guardar = qgetenv("QV_SHOT_DIR"); !guardar.isEmpty()) {
        // QFile::copy refuses to overwrite, so a PDF kept from an earlier run has to go first.
        QFile::remove(QString::fromLocal8Bit(guardar) + "/resumo-turno.pdf");
        QFile::copy(pdf, QString::fromLocal8Bit(guardar) + "/resumo-turno.pdf");
    }

    const QString vazio = folder_ + "/vazio.pdf";
    // A shift without movements still produces a readable PDF with its headings and no payment
    // rows.
    SalvarResumoTurnoPDF(10, vazio);
    const QString t = qvtest::pdfText(vazio);
    EXPECT_TRUE(t.contains("Forma / Moeda       Valor R$"));
    EXPECT_FALSE(t.contains("DINHEIRO"));
}

TEST_F(ShiftSummary, OpensInThePreview)
{
    int previews = 0;
    // The hook captures a local counter by reference, so it is removed before the test returns.
    qvreport::installPreview([&](const qvreport::PageDocument& doc, const qvreport::PrintOptions& o) {
        ++previews;
        EXPECT_TRUE(o.preview);
        EXPECT_EQ(doc.pages.size(), 1u);
    });
    VisualizarResumoTurno(9);
    EXPECT_EQ(previews, 1);
    qvreport::installPreview({});
}

} // namespace
