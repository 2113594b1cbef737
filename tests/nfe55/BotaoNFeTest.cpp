// The sales window's "NF-e" button with the services the program installs:
// a sale keyed into the real window, paid on the real payment screen and
// recorded without an NFC-e, becomes an NF-e document of the operation
// model chosen, opened in the editor, on both engines.
#include "nfe55/InstalarNFe.h"
#include "payments/upgto.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/payments/JanelaDeVenda.h"

#include <QAbstractButton>

#include <gtest/gtest.h>

namespace {

using qvtest::SaleCatalogue;

class BotaoNFe : public qvtest::NFeShop {
protected:
    void SetUp() override
    {
        NFeShop::SetUp();
        if (!dbs_)
            return;
        setConfignf("vl_max_venda", 100000);
        // A fiscal terminal: a sale finished for an NF-e must not issue an NFC-e.
        setPath("NFCE_Fiscal_NaoFiscal", 0);
        InstalarNFe();
        janela_ = std::make_unique<qvtest::JanelaDeVenda>(state_.login);
    }
    void TearDown() override
    {
        janela_.reset();
        InstalarServicosDaNFe(nullptr);
        NFeShop::TearDown();
    }

    std::unique_ptr<qvtest::JanelaDeVenda> janela_;
};

TEST_P(BotaoNFe, FinishesTheSaleWithoutAnNFCeAndOpensItsNFeDocument)
{
    Tfrmprinc& form = janela_->janela();
    janela_->digitar(SaleCatalogue::barra(SaleCatalogue::kArroz));
    DialogResponderScope dialogs([](DialogRequest& r) {
        if (auto* pgto = qobject_cast<Tfrmpgto*>(r.dialog)) {
            pgto->edtpgto->setText("10");
            pgto->TeclaPgto(Qt::Key_D, "D");
        }
    });
    auto* botao = form.findChild<QAbstractButton*>("btfechar_nfe");
    ASSERT_NE(botao, nullptr);
    EXPECT_EQ(botao->toolTip(), "Encerrar venda e emitir NFe (Modelo 55)");
    botao->click();

    EXPECT_FALSE(form.emitir_nfe);
    ASSERT_EQ(dm().dbdados.SelectValue("select count(*) from cupom").toInt(), 1);
    const int venda = dm().dbdados.SelectValue("select numero from cupom").toInt();
    EXPECT_EQ(form.numero_da_ultima_venda, venda);
    EXPECT_EQ(dm().dbdados.SelectValue("select numero_nfce from sistema").toInt(), 41) << "no NFC-e number was taken";
    ASSERT_EQ(editados.size(), 1u);
    EXPECT_EQ(editados.front().second, venda);
    const int numero = editados.front().first;
    EXPECT_EQ(coluna("nfe", "codigo_operacao", numero).toInt(), kModelo);
    EXPECT_EQ(itens("codigo", numero), (QVariantList{SaleCatalogue::kArroz}));
}

// Nothing is recorded without a model: none made (refused, with where to
// make one) or the picker given up; the sale stays on the screen.
TEST_P(BotaoNFe, WithoutAModelNothingIsRecorded)
{
    Tfrmprinc& form = janela_->janela();
    janela_->digitar(SaleCatalogue::barra(SaleCatalogue::kArroz));
    auto* botao = form.findChild<QAbstractButton*>("btfechar_nfe");
    QStringList vistos;
    DialogResponderScope dialogs([&](DialogRequest& r) {
        vistos << r.texts.value(0);
        if (auto* pgto = qobject_cast<Tfrmpgto*>(r.dialog)) {
            pgto->edtpgto->setText("10");
            pgto->TeclaPgto(Qt::Key_D, "D");
        }
    });
    operacaoEscolhida.reset();
    botao->click();
    EXPECT_TRUE(vistos.isEmpty()) << vistos.join('|').toStdString();
    dm().dbdados.Exec("delete from operacao");
    operacaoEscolhida = kModelo;
    botao->click();
    EXPECT_EQ(vistos, QStringList{QString::fromUtf8("Não há modelo de operação para emitir a NF-e !")});
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from cupom").toInt(), 0);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 1);
    EXPECT_TRUE(editados.empty());
}

QV_INSTANTIATE_BOTH_ENGINES(BotaoNFe);

} // namespace
