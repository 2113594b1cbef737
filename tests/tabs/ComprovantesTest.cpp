// What the sales screen prints for a tab, quote or order: the tab's text
// extract on the receipt printer, the page voucher previewed and exported
// as PDF, by the shop's receipt layout; on both engines.
#include "core/ComputerName.h"
#include "core/SettingsRow.h"
#include "core/ui/ModalDialogs.h"
#include "platform/rawspool/RawSpooler.h"
#include "platform/report/PrintJob.h"
#include "pos/uid.h"
#include "printing/TextPrinting.h"
#include "core/CodigoInterno.h"
#include "tabs/ExtratoComanda.h"
#include "tabs/ui/Comprovantes.h"
#include "tabs/ui/SalvarOrcamento.h"
#include "tabs/ui/SalvarPedido.h"
#include "tabs/uqrpre_canhoto.h"
#include "tests/support/PdfTools.h"
#include "tests/tabs/TabsFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>

#include <gtest/gtest.h>

#include <memory>

using qvtest::SaleCatalogue;

namespace {

// Fixture that catches both ways a voucher can leave the program: text jobs go to a capturing
// spooler, page documents to a preview hook that keeps their titles. SetUp points the receipt
// settings at the captured printer, so a test changes NFCE_danfce_modelo when it needs another
// layout. comandaDeConsumo and copias supply the tab and the answers the extract tests share.
class Vouchers : public qvtest::TabEngines {
protected:
    void SetUp() override
    {
        TabEngines::SetUp();
        if (!dbs_)
            return;
        captura_ = std::make_shared<qvrawspool::CaptureSpooler>();
        // The capturing spooler is told of this printer name, and the receipt port setting below
        // has to use the same one.
        captura_->conhecidas = {QStringLiteral("recibos")};
        spooler_ = std::make_unique<qvrawspool::SpoolerScope>(captura_);
        setPath("nfce_porta_40", "recibos");
        setPath("NFCE_modelo_impressora_ESC_POS", "4");
        // The same width the extract tests pass to LinhasExtratoComanda and use for their ruler
        // line.
        setPath("Nao_Fiscal_Qtde_Colunas", 48);
        setPath("IMPRESSORA_Nao_Fiscal_codigo", 0);
        ImpressoraTexto().setModelo(qvescpos::Modelo::EscPosEpson);
        // Keeps the title and draws nothing. The hook holds this, so TearDown removes it before
        // the fixture goes.
        qvreport::installPreview(
            [this](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) { previas_ << doc.title; });
    }
    void TearDown() override
    {
        qvreport::installPreview({});
        spooler_.reset();
        TabEngines::TearDown();
    }

    // A tab of table 4 with two active items, one deleted, its net 50,00.
    int comandaDeConsumo()
    {
        // The net amount is written by hand to match the active items, 2 x 10 + 1 x 30 = 50,
        // because the extract takes its consumption from that column. The item with status 1 is
        // deleted and must not be listed.
        registro(30, 2, CodigoInterno(PrefixoCodigoInterno::Comanda, 12), true, "4");
        banco().Exec("update pre set id2='12',liquido=50 where numero=30");
        itemPre(30, 1, 2, 10);
        const int cortante = itemPre(30, 3, 1, 30);
        // The description carries a printer command on purpose: a product's name must come out as
        // text and not cut the paper.
        banco().Exec("update pre1 set descricao='</corte_total> QUEIJO MUCARELA FATIADO' where item=?", {cortante});
        itemPre(30, 7, 1, 10, 1);
        return 30;
    }

    // Answers the copy questions: yes `sim` times, then no.
    static std::unique_ptr<DialogResponderScope> copias(int sim)
    {
        // The lambda keeps its own countdown between calls, and alerts alone use it up. copias(2)
        // accepts two questions and leaves the third unanswered, which counts as no.
        return std::make_unique<DialogResponderScope>([sim](DialogRequest& r) mutable {
            if (r.name == "Tfrmalerta" && sim-- > 0)
                r.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
        });
    }

    std::shared_ptr<qvrawspool::CaptureSpooler> captura_;
    std::unique_ptr<qvrawspool::SpoolerScope> spooler_;
    QStringList previas_;
};

} // namespace

TEST_P(Vouchers, ExtractLinesWithAndWithoutServiceFee)
{
    const int numero = comandaDeConsumo();
    const QString regua(48, u'-');
    // Descriptions are cut to 24 characters. In the second item the opening < is replaced by the
    // character F800, so the tag is not recognised as a command.
    const QStringList comum{
        "                EXTRATO DE CONSUMO              ",
        regua,
        "Comanda.:12 - 5200000000122",
        "Mesa....:4",
        regua,
        "  2,000 x ARROZ D'AGUA 5KG         R$ ->  20,00",
        "  1,000 x " + QString(QChar(0xF800)) + "/corte_total> QUEIJO MU R$ ->  30,00",
        regua,
        " Consumo         R$ - >          50,00",
    };
    banco().Exec("update pre1 set descricao=(select descricao from produtos where codigo=1) where codigo=1");
    // Type 2 adds a tenth of the consumption as a service fee, 5,00 on 50,00; type 1, set further
    // down, ends the extract at the consumption line.
    setConfignf("tipo_taxa_servico", 2);
    const QStringList taxa{" Taxa de servico R$ - >           5,00", " Total           R$ - >          55,00"};
    EXPECT_EQ(LinhasExtratoComanda(numero, 48), comum + taxa);
    // A tenth of 12,25 is 1,225, an exact half: 1,22 (the even cent). The
    // total is consumption plus that tenth, as the sale charges it (13,47),
    // not 13,475 rounded on its own (13,48).
    banco().Exec("update pre set liquido=12.25 where numero=?", {numero});
    const QStringList meio = LinhasExtratoComanda(numero, 48);
    EXPECT_EQ(meio.mid(meio.size() - 3),
              (QStringList{" Consumo         R$ - >          12,25", " Taxa de servico R$ - >           1,22",
                           " Total           R$ - >          13,47"}));
    // Back to the amount the expected lines were written for, before comparing without the fee.
    banco().Exec("update pre set liquido=50 where numero=?", {numero});
    setConfignf("tipo_taxa_servico", 1);
    EXPECT_EQ(LinhasExtratoComanda(numero, 48), comum);

    // Every item deleted: the consumption alone.
    banco().Exec("update pre1 set Status_item=1 where numero=?", {numero});
    // Marking the items directly in the table does not recalculate the header, so the net amount
    // is cleared by hand.
    banco().Exec("update pre set liquido=0 where numero=?", {numero});
    const QStringList vazio = LinhasExtratoComanda(numero, 48);
    // The nine lines of the full extract without the fee, less its two item lines.
    EXPECT_EQ(vazio.size(), 7);
    EXPECT_EQ(vazio.last(), " Consumo         R$ - >           0,00");
}

TEST_P(Vouchers, ExtractCopiesOnTheReceiptPrinter)
{
    const int numero = comandaDeConsumo();
    {
        // A no to the first question ends it: nothing may reach the printer.
        auto perguntas = copias(0);
        ImprimirExtratoComanda(numero);
        EXPECT_EQ(perguntas->seen().at(0).texts.value(0), "Deseja imprimir o extrato da comanda ?!");
    }
    EXPECT_TRUE(captura_->trabalhos.empty());
    {
        auto perguntas = copias(2);
        ImprimirExtratoComanda(numero);
        // Two yeses print two copies, and the third question is the one refused. The count is
        // asserted before the answers are indexed.
        ASSERT_EQ(perguntas->seen().size(), 3u);
        EXPECT_EQ(perguntas->seen()[1].texts.value(0), QString::fromUtf8("Imprimir a 2ª via do extrato da comanda ?!"));
        EXPECT_EQ(perguntas->seen()[2].texts.value(0), QString::fromUtf8("Imprimir a 3ª via do extrato da comanda ?!"));
    }
    ASSERT_EQ(captura_->trabalhos.size(), 2u);
    const QByteArray dados = captura_->trabalhos[0].dados;
    EXPECT_TRUE(dados.contains("EXTRATO DE CONSUMO"));
    // The description's tag is printed as text: the job cuts once, at its end.
    EXPECT_TRUE(dados.contains("</corte_total> QUEIJO M"));
    // GS V is the ESC/POS paper cut. A single one in the job proves that the tag in the
    // description was not carried out as a second.
    EXPECT_EQ(dados.count("\x1dV"), 1);

    // The page layout has no extract.
    setPath("NFCE_danfce_modelo", 1);
    auto avisos = copias(0);
    ImprimirExtratoComanda(numero);
    ASSERT_EQ(avisos->seen().size(), 1u);
    EXPECT_EQ(avisos->seen()[0].texts.value(0),
              QString::fromUtf8("Impressão de comanda, não suportada na ipressora configurada!"));
    // Still the two earlier jobs: on this layout a notice takes the place of the print.
    EXPECT_EQ(captura_->trabalhos.size(), 2u);
}

TEST_P(Vouchers, QuotePdfHoldsItsContentsAndCode)
{
    QV_REQUIRE_PDF_TOOLS();
    setConfignf("orcamento_linha1", "ORCAMENTO VALIDO POR 10 DIAS");
    setConfignf("orcamento_linha2", "PRECOS SUJEITOS A ALTERACAO");
    vender(SaleCatalogue::kArroz, 2);
    vender(SaleCatalogue::kPizza);
    {
        DialogResponderScope dialogos([](DialogRequest& r) {
            // Accepts the quote's name form as it stands, without typing a name.
            if (auto* f = qobject_cast<Tfrmid*>(r.dialog.data()))
                f->tecla(Qt::Key_Return);
        });
        setPath("NFCE_danfce_modelo", 3); // no voucher at the save
        ASSERT_TRUE(GerarOrcamento());
    }
    const QString pdf = ProgramFolder::file("orcamento.pdf");

    // The first record saved in this test is number 1, which gives the code 5700000000011 looked
    // for below.
    ExportarOrcamentoPDF(1, pdf);

    const QString texto = qvtest::pdfText(pdf);
    for (const char* esperado : {"ORCAMENTO Nr.:", "ARROZ D AGUA 5KG", "PIZZA", "Total R$", "30,00",
                                 "ORCAMENTO VALIDO POR 10 DIAS", "PRECOS SUJEITOS A ALTERACAO", "5700000000011"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Allows whatever spacing the text extraction leaves between label and number, while the word
    // boundary rejects 10 or 11.
    EXPECT_TRUE(texto.contains(QRegularExpression("ORCAMENTO Nr.:\\s+1\\b"))) << texto.toStdString();
    // Reads the bars themselves, which the digits found in the text above do not prove.
    EXPECT_TRUE(qvtest::pdfBarcodes(pdf).contains("EAN-13:5700000000011"))
        << qvtest::pdfBarcodes(pdf).join(' ').toStdString();
}

// Layout 1 previews the page vouchers of a saved order and quote; layout 0
// offers the text documents.
TEST_P(Vouchers, SavedRecordsReachTheirVoucher)
{
    // Accepts the order unchanged, as its details do not matter here.
    TelasAbas::InstalarIdentificacaoPedido([](TPedido&) { return true; });
    DialogResponderScope dialogos([](DialogRequest& r) {
        if (auto* f = qobject_cast<Tfrmid*>(r.dialog.data()))
            f->tecla(Qt::Key_Return);
    });
    setPath("NFCE_danfce_modelo", 1);
    vender(SaleCatalogue::kArroz);
    ASSERT_TRUE(GravarPedido());
    vender(SaleCatalogue::kArroz);
    ASSERT_TRUE(GerarOrcamento());
    // Orders and quotes draw from one numbering, so the quote saved second is number 2.
    EXPECT_EQ(previas_, (QStringList{"PEDIDO Nr.: 1", "ORCAMENTO Nr.: 2"}));
}

QV_INSTANTIATE_BOTH_ENGINES(Vouchers);
