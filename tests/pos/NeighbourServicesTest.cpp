// The sales screen's neighbours before and after their owners install them.
#include "core/ui/ModalDialogs.h"
#include "platform/sound/RecordingSound.h"
#include "pos/NeighbourServices.h"
#include "pos/ServicosImpressao.h"

#include <QProcess>
#include <QRegularExpression>

#include <functional>
#include <gtest/gtest.h>
#include <utility>

namespace {

TEST(NeighbourServices, UntilInstalledNothingIsApprovedSavedOrPaid)
{
    EXPECT_FALSE(paymentServices().CancelPayGo("1", "2", 10, "REDE"));
    EXPECT_FALSE(paymentServices().CancelPix("E2E", 10));
    EXPECT_FALSE(paymentServices().LoginPayer());
    EXPECT_FALSE(cashServices().ShowExpense(10, "DINHEIRO"));
    EXPECT_EQ(paymentServices().FindPaymentForm(), "");
    EXPECT_FALSE(paymentServices().ChoosePaymentForm(QString()));
    EXPECT_FALSE(paymentServices().ChooseInstallmentPlan());
    EXPECT_FALSE(paymentServices().EditInstallmentPlan(true));

    // The caller's lines settled electronically come back, but not as paid.
    TPagamento entrada;
    entrada.ok = true;
    entrada.bruto = Moeda(10);
    TPgto linha;
    linha.forma = "CARTAO";
    linha.liquido = Moeda(10);
    entrada.pagamentos = {linha};
    const TPagamento saida = paymentServices().ShowPaymentScreen(entrada);
    EXPECT_FALSE(saida.ok);
    ASSERT_EQ(saida.pagamentos.size(), 1);
    EXPECT_EQ(saida.pagamentos[0].forma, "CARTAO");

    // Printing entry points are empty until the printing subsystem fills them.
    const ServicosImpressao& impressao = servicosImpressao();
    EXPECT_FALSE(impressao.ImprimirCarne);
    EXPECT_FALSE(impressao.ImprimirGuiaProducaoVenda);
    EXPECT_FALSE(impressao.EtiquetadoraGrafica);
}

TEST(NeighbourServices, TheInstalledOneAnswersUntilItIsRemoved)
{
    struct Payments : NeutralPaymentServices {
        TPagamento ShowPaymentScreen(const TPagamento& entrada) override
        {
            TPagamento saida = entrada;
            saida.ok = true;
            saida.troco = Moeda(5);
            return saida;
        }
    } payments;
    struct Cash : NeutralCashServices {
        bool ShowExpense(double valor, const QString&) override { return valor > 0; }
    } cash;
    InstalarServicosDePagamento(&payments);
    InstalarServicosDoCaixa(&cash);
    EXPECT_TRUE(paymentServices().ShowPaymentScreen({}).ok);
    EXPECT_EQ(paymentServices().ShowPaymentScreen({}).troco.toDouble(), 5);
    EXPECT_TRUE(cashServices().ShowExpense(10, "DINHEIRO"));
    InstalarServicosDePagamento(nullptr);
    InstalarServicosDoCaixa(nullptr);
    EXPECT_FALSE(paymentServices().ShowPaymentScreen({}).ok);
    EXPECT_FALSE(cashServices().ShowExpense(10, "DINHEIRO"));
}

// A room nobody installed opens no screen and tells the operator nothing
// (the program's start refuses to run without it); installed, its screen
// opens.
TEST(NeighbourServices, ScreensOfARoomNotInstalledOpenNothingUntilItsOwnerInstallsThem)
{
    const std::pair<const char*, std::function<void()>> telas[] = {
        {"ShowProductList", [] { productServices().ShowProductList(); }},
        {"ShowPurchases", [] { productServices().ShowPurchases(); }},
        {"ShowPayables", [] { productServices().ShowPayables(); }},
        {"ShowExpressPurchase", [] { productServices().ShowExpressPurchase(); }},
        {"ShowPromotions", [] { productServices().ShowPromotions(); }},
        {"EditSalePromotion", [] { productServices().EditSalePromotion(); }},
        {"ShowManufacturing", [] { productServices().ShowManufacturing(); }},
        {"ShowAddOns", [] { productServices().ShowAddOns(1); }},
        {"ShowClientAccount", [] { clientServices().ShowClientAccount(QString()); }},
        {"ShowReports", [] { EXPECT_FALSE(cashServices().ShowReports()); }},
        {"ShowNFeManager", [] { nfeServices().ShowNFeManager(); }},
        {"FinishSaleAsNFe", [] { nfeServices().FinishSaleAsNFe(); }},
        {"CreateDeliveryManifest", [] { nfeServices().CreateDeliveryManifest(); }},
        {"ShowObservations", [] { tabServices().ShowObservations(); }},
        {"ShowTabUtilities", [] { tabServices().ShowTabUtilities(); }},
        {"ShowDeliveryControl", [] { tabServices().ShowDeliveryControl(); }},
        {"FindTabs", [] { tabServices().FindTabs(QString()); }},
        {"FindPreSales", [] { tabServices().FindPreSales(QString()); }},
        {"FindOrders", [] { tabServices().FindOrders(QString()); }},
        {"FindQuotes", [] { tabServices().FindQuotes(QStringLiteral("12")); }},
        {"GerarOrcamento", [] { tabServices().GerarOrcamento(); }},
        {"GravarPedido", [] { tabServices().GravarPedido(); }},
    };
    RecordingSound som; // installs itself
    for (const auto& [nome, abrir] : telas) {
        DialogResponderScope dialogs;
        abrir();
        EXPECT_TRUE(dialogs.seen().empty()) << nome;
    }
    EXPECT_TRUE(som.played().empty());
    // A finder leaves the item field empty.
    const CampoItemApos campo = tabServices().FindQuotes(QStringLiteral("12"));
    EXPECT_EQ(campo.texto, QString());
    EXPECT_FALSE(campo.enter);

    struct Produtos : NeutralProductServices {
        void ShowProductList() override { ++abertas; }
        int abertas = 0;
    } produtos;
    InstalarServicosDeProdutos(&produtos);
    {
        DialogResponderScope dialogs;
        productServices().ShowProductList();
        EXPECT_TRUE(dialogs.seen().empty());
        EXPECT_EQ(produtos.abertas, 1);
    }
    InstalarServicosDeProdutos(nullptr);
}

// A room's implementation that leaves one entry point out is not built: the
// compiler refuses the class and names the entry point, so no installed room
// answers a button with an empty body. With every entry point it compiles.
// (One compilation with every class short of its entry point, each refused
// on its own, and one with none short.)
TEST(NeighbourServices, AnImplementationMissingOneEntryPointDoesNotCompile)
{
    struct Caso {
        const char* interface;
        const char* classe;
        const char* falta;
    };
    const Caso casos[] = {
        {"ProductServices", "Produtos", "ShowPayables"}, {"ClientServices", "Clientes", "IdentifyConsumer"},
        {"PaymentServices", "Pagamentos", "CancelPix"},  {"NFCeServices", "NFCe", "ShowAccountantExport"},
        {"NFeServices", "NFe", "CreateNFeFromSale"},     {"TabServices", "Abas", "LimparPedidoCarregado"},
        {"CashServices", "Caixa", "ShowReports"},
    };
    const auto compilar = [](const QStringList& definicoes) {
        QProcess p;
        p.setProcessChannelMode(QProcess::MergedChannels);
        p.start(QStringLiteral(QV_COMPILADOR), QStringList{QStringLiteral("@" QV_OPCOES_SERVICOS_INCOMPLETOS)}
                                                   << definicoes << QStringLiteral(QV_SERVICOS_INCOMPLETOS));
        const bool terminou = p.waitForFinished(300000) && p.exitStatus() == QProcess::NormalExit;
        return std::make_pair(terminou ? p.exitCode() : -1, QString::fromLocal8Bit(p.readAll()));
    };
    const auto [completas, saidaCompletas] = compilar({});
    EXPECT_EQ(completas, 0) << qPrintable(saidaCompletas);

    QStringList semUma;
    for (const Caso& caso : casos)
        semUma << QStringLiteral("-DSEM_%1").arg(QLatin1String(caso.interface));
    const auto [incompletas, saida] = compilar(semUma);
    EXPECT_GT(incompletas, 0) << qPrintable(saida);
    for (const Caso& caso : casos) {
        // "... of abstract type 'Caixa'" (or "'Caixa' is an abstract class"),
        // and the entry point it lacks.
        const QString classe = QStringLiteral("\\b%1\\b").arg(QLatin1String(caso.classe));
        const QRegularExpression abstrata(QStringLiteral("abstract.*%1|%1.*abstract").arg(classe));
        EXPECT_TRUE(abstrata.match(saida).hasMatch()) << caso.classe << "\n" << qPrintable(saida);
        const QRegularExpression falta(
            QStringLiteral("%1::%2|'%2' in '%3'")
                .arg(QLatin1String(caso.interface), QLatin1String(caso.falta), QLatin1String(caso.classe)));
        EXPECT_TRUE(falta.match(saida).hasMatch()) << caso.falta << "\n" << qPrintable(saida);
    }
}

} // namespace
