// The documents of a sale through the printing hooks the start-up installs:
// each names the sale being recorded or reversed, whichever recorded sale
// the sale table stands on, on both engines.
#include "core/LookupScreens.h"
#include "core/ReceiptPrinterHooks.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "platform/rawspool/RawSpooler.h"
#include "pos/DesfazimentoVenda.h"
#include "pos/GravacaoVenda.h"
#include "pos/ServicosImpressao.h"
#include "pos/ureceita.h"
#include "printing/DocumentosVenda.h"
#include "printing/TerminalImpressao.h"
#include "printing/TextPrinting.h"
#include "printing/ui/PrintingServices.h"
#include "tests/pos/RecordingFixture.h"

#include <QPushButton>

#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

// Runs the installed printing against a spooler that only captures, with a decoy in the sale
// table: coupon 1000, recorded earlier. A document that took its number from the table's current
// row would print 1000 instead of the sale it belongs to.
class SaleDocuments : public qvtest::RecordingEngines {
protected:
    void SetUp() override
    {
        RecordingEngines::SetUp();
        if (!dbs_)
            return;
        // The spooler knows one printer, and nfce_porta_40 below points the receipts at it.
        capture_->conhecidas = {QStringLiteral("recibos")};
        InstalarImpressao();
        setPath("nfce_porta_40", "recibos");
        setPath("Nao_Fiscal_Qtde_Colunas", 48);
        setPath("Impressao_do_Carne", 0); // printed without asking
        setPath("Romaneio_vias_impresso", 1);
        // A sale recorded before, on which the sale table is left standing.
        dm().dbdados.Exec("insert into cupom (numero,data,hora,codigo,total) values (1000,?,?,1,5)",
                          {QDate(2026, 3, 4), QTime(9, 0)});
    }
    // The hooks outlive a test, so each is emptied before the base fixture is taken down;
    // otherwise later tests would still print through them.
    void TearDown() override
    {
        // Everything InstalarImpressao put in place goes.
        TerminalImpressao::InstalarFonte({});
        InstalarAvisoImpressora({});
        InstalarPerguntaImpressao({});
        SelectionDialogs::InstalarSeletorImpressora({});
        LookupScreens::InstalarImpressoraLinhas({});
        LookupScreens::InstalarAviso({});
        ReceiptPrinterHooks::InstalarImpressoraCupom({});
        RecordingEngines::TearDown();
    }
    // The text of every job printed so far.
    QString impresso() const
    {
        QString t;
        for (const auto& j : capture_->trabalhos)
            t += QString::fromLatin1(j.dados);
        return t;
    }

    // Declared before spooler_, since members are initialised in that order and the scope takes
    // the spooler from here; on destruction the scope goes first.
    std::shared_ptr<qvrawspool::CaptureSpooler> capture_ = std::make_shared<qvrawspool::CaptureSpooler>();
    qvrawspool::SpoolerScope spooler_{capture_};
};

TEST_P(SaleDocuments, BookletDeliveryListAndVoucherNameTheirOwnSale)
{
    DialogResponderScope sim([](DialogRequest& r) {
        if (r.dialog)
            if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
                ok->click();
    });
    state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
    ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz));
    addPayment("CREDIARIO", 1, 10);
    // Moves the sale table away from the sale about to be recorded, so that a wrong lookup shows
    // as 1000.
    PosicionarVendaGravada(1000);
    ASSERT_TRUE(GravarVenda(true));
    const int venda = state_.numero_da_ultima_venda;
    ASSERT_EQ(venda, 1532);
    const QString gravacao = impresso();
    EXPECT_TRUE(gravacao.contains("CARNE DE PAGAMENTO")) << gravacao.toStdString();
    EXPECT_TRUE(gravacao.contains("ROMANEIO DE ENTREGA")) << gravacao.toStdString();
    EXPECT_TRUE(gravacao.contains("Nro..:000001532")) << "the booklet's number";
    EXPECT_TRUE(gravacao.contains("Nro.......:000001532")) << "the delivery list's number";
    // These documents pad the number to nine figures, so 1000 would read 000001000.
    EXPECT_FALSE(gravacao.contains("000001000")) << gravacao.toStdString();

    // Dropping the earlier jobs leaves only the reversal's text to examine, and the table is put
    // on 1000 again because recording may have moved it.
    capture_->trabalhos.clear();
    PosicionarVendaGravada(1000);
    DesfazerVenda(venda, false);
    const QString estorno = impresso();
    EXPECT_TRUE(estorno.contains("C A N C E L A M E N T O")) << estorno.toStdString();
    EXPECT_TRUE(estorno.contains("Nro.......:001532")) << estorno.toStdString();
    // The reversal pads to six figures; looking for 001000 would also find it inside a nine-figure
    // number.
    EXPECT_FALSE(estorno.contains("001000")) << estorno.toStdString();
}

QV_INSTANTIATE_BOTH_ENGINES(SaleDocuments);

} // namespace
