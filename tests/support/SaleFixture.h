#pragma once
// A shop to sell in, for the sale engine's tests (both engines):
//   class MyTest : public qvtest::SaleEngines {};
//   TEST_P(MyTest, ...) { sellProduct(SaleCatalogue::kArroz, 2); ... }
// The catalogue: GTIN-13 barcodes with their check figure (DigitoEAN13), a
// product without a price, one sold by the kilo, a package of 12, a kit, one
// with a minimum price, one that takes add-ons, the default payment forms and
// clients with credit limits and closing days. The terminal state is the
// fixture's own (no window); what the engine shows is recorded, and every
// later screen or service it calls is a recording fake.
#include "core/SharedRecords.h"
#include "platform/sound/RecordingSound.h"
#include "pos/NeighbourServices.h"
#include "pos/SaleScreenView.h"
#include "pos/TerminalState.h"
#include "tests/support/ProgramSchema.h"

#include <QDateTime>
#include <QHash>
#include <QString>
#include <QStringList>
#include <functional>
#include <optional>
#include <vector>

namespace qvtest {

struct SaleCatalogue {
    // Products (codigo).
    static constexpr int kArroz = 1; // "ARROZ D'AGUA 5KG", 10,00, NCM 10063021 with IBPT rates
    static constexpr int kSemPreco = 2; // price 0
    static constexpr int kQueijo = 3; // "KG", 20,00 per kg
    static constexpr int kCaixa = 4; // package of 12 kArroz, 100,00
    static constexpr int kCesta = 5; // kit: 2 x kArroz at 9,00 and kQueijo (no quantity) at 18,00
    static constexpr int kMinimo = 6; // 10,00 with a minimum of 9,00
    static constexpr int kPizza = 7; // 10,00, takes add-ons (Tipo_Produto 1)
    static constexpr int kPromocao = 8; // 10,00, for prod7 rows
    // Add-on (complementos.codigo) "BORDA" of 2,50.
    static constexpr int kBorda = 1;
    // Payment forms (formas.codigo).
    static constexpr int kDinheiro = 1; // evento 0
    static constexpr int kConvenio = 2; // "CONVENIO", evento 2
    static constexpr int kCartao = 3; // evento 7 (PayGo)
    static constexpr int kPix = 4; // evento 8
    // Clients (cliente.codigo); 1 is CONSUMIDOR.
    static constexpr int kClienteLimite = 10; // limit 500,00, closing 31, due 10
    static constexpr int kClienteDia20 = 11; // no limit, closing 20, due 10
    static constexpr int kClienteSemDia = 12; // closing and due day empty

    static constexpr double kAliquotaFederal = 4.2;
    static constexpr double kAliquotaEstadual = 12.5;
    static constexpr double kAliquotaMunicipal = 0.3;

    // The GTIN-13 of product `codigo` ("789" + the code in 9 figures + check).
    static QString barra(int codigo);
    // Fills the shop's database.
    static void create();
    // A prod7 row; returns its numero.
    static int addPromotion(int codigo, int tipo, double preco, double desconto_percentual, double qtde_venda,
                            const QDateTime& dti, const QDateTime& dtf);
};

// What the engine showed, by component: the last text and how often.
class RecordingView : public SaleScreenView {
public:
    void ShowText(const QString& component, const QString& text, TextColor color) override;
    void ShowComponent(const QString& component, bool visible) override;
    void ShowGlyph(const QString& button, const QString& image) override;
    void StopScale() override { ++scaleStops; }
    void ShowNotice(const QString& caption, int points) override
    {
        SaleScreenView::ShowNotice(caption, points);
        notices << QStringLiteral("%1 @%2").arg(caption).arg(points);
    }

    QString text(const QString& component) const { return texts.value(component); }
    QHash<QString, QString> texts;
    QHash<QString, int> shown; // ShowText calls per component
    QHash<QString, TextColor> colors;
    QHash<QString, bool> visible;
    QHash<QString, QString> glyphs;
    int scaleStops = 0;
    QStringList notices; // "caption @points" of every notice shown
};

// Every later screen and service, scripted and recorded.
class FakeSaleServices : public NeutralProductServices,
                         public NeutralClientServices,
                         public NeutralPaymentServices,
                         public SaleScreens {
public:
    FakeSaleServices();
    ~FakeSaleServices() override;

    // Calls in order, as "CancelPayGo nsu=... valor=..." lines.
    QStringList calls;
    // Answers (by default every reversal, right and recording succeeds).
    std::function<bool(const QString& nsu)> payGoAnswer = [](const QString&) { return true; };
    std::function<bool(const QString& e2e)> pixAnswer = [](const QString&) { return true; };
    std::function<bool(const QString& idPayer)> payerAnswer = [](const QString&) { return true; };
    QList<int> deniedRights;
    bool recordAnswer = true;
    std::vector<QList<TituloReceber>> settled;
    std::vector<TItem_Venda_NFCe> priceChecks;

    // The product search leaves tblprod on this product (0: nothing chosen);
    // the price form types this price; the scale weighs this.
    int searchChoice = 0;
    double priceTyped = 0;
    double scaleWeight = 0;
    QStringList searchFilters;

    void ShowAddOns(int produto) override;
    void ShowPriceEntry() override;
    void EditProduct(int codigo) override;
    bool SearchProducts(const QString& filtroprod) override;
    void ShowClientAccount(const QString& cliente) override;
    void FinishSale(bool imprimir) override;
    double ReadScale() override;
    void SettleTitles(const QList<TituloReceber>& tblcr) override;
    bool CancelPayGo(const QString& nsu, const QString& codautoriza, double valor, const QString& rede) override;
    bool CancelPix(const QString& e2e, double valor) override;
    bool CancelPayer(const QString& idPayer, const QString& authorizerId, const QString& forma, double valor,
                     const QString& data, const QString& hora) override;
    bool CheckAccess(int codigo) override;
    bool RecordSale(bool imprimir) override;
    void ShowPriceCheck(const TItem_Venda_NFCe& item) override;
    void ShowChange(const QString& edttroco) override;
    void ShowCashOperations(const QString& edtvalor) override;
};

// Both engines, the catalogue, a terminal state of its own with a recording
// view, the fakes installed, a recording sound and the daily log folder.
class SaleEngines : public ProgramSchemaEngines {
protected:
    void SetUp() override;
    void TearDown() override;

    // CarregarProdutoItem + IncluirItemVenda + LimparItem, as the item field
    // does; what IncluirItemVenda answered.
    bool sellProduct(int codigo, double qtde = 1);
    // The vendanfce row of a line (by item_na_venda), column -> value.
    QVariant line(int item, const char* column);
    int lineCount(const char* table = "vendanfce");
    // Appends a payment line to vendanfce1.
    void addPayment(const QString& forma, int evento, double valor, const QString& nsu = QString(),
                    const QString& e2e = QString());
    void setConfignf(const char* column, const QVariant& value);
    void setPath(const char* column, const QVariant& value);

    TerminalState state_;
    RecordingView view_;
    RecordingView touchView_;
    FakeSaleServices services_;
    RecordingSound sound_;
};

} // namespace qvtest
