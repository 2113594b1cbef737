// Before a delivery sale is paid: the client's delivery address picked among
// its addresses, then the confirmation of name, address, fee, minutes and
// information lines. Only the fields the operator changed reach the
// registry; on both engines.
#include "clients/ClientTables.h"
#include "clients/ui/ubuscaendereco.h"
#include "clients/ui/ufimteleentrega.h"
#include "core/Clock.h"
#include "core/QtModelDate.h"
#include "core/ui/ModalDialogs.h"
#include "platform/desktop/Desktop.h"
#include "tests/support/SaleFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <functional>
#include <optional>

using qvtest::SaleCatalogue;

namespace {

// A fixed moment lets the tests state promised times exactly: 19:40 plus 30 minutes is 20:10.
const QDateTime kAgora(QDate(2026, 3, 5), QTime(19, 40));
constexpr int kCliente = SaleCatalogue::kClienteLimite;

// Runs the delivery dialogs for one client with a fixed clock and a desktop that records the
// addresses it is asked to open. The dialogs are operated by responders while they are open; the
// tests then compare the sale state, the registry rows and the dialogs seen.
class DeliveryConfirmation : public qvtest::SaleEngines {
protected:
    void SetUp() override
    {
        SaleEngines::SetUp();
        if (!dbs_)
            return;
        relogio_.emplace(kAgora);
        installDesktop(&desktop_);
        // A complete address with a fee of 5, so that a test can tell a value kept from the
        // registry from one that was edited or came from an order.
        banco().Exec("update cliente set fantasia='ZE',endereco='RUA DAS FLORES',numero='12',bairro='CENTRO',"
                     "cep='90000000',cidade='PORTO ALEGRE',uf='RS',referencia='PORTAO AZUL',vl_frete=5 where codigo=?",
                     {kCliente});
        state_.Venda_cliente.codigo = kCliente;
        state_.Terminal_Tipo_de_Movimento = 3;
    }
    void TearDown() override
    {
        // The desktop is uninstalled first because the program holds a pointer to a member of this
        // fixture. The clock override ends before the base class cleans up, and resetting it is
        // harmless if SetUp stopped early.
        installDesktop(nullptr);
        relogio_.reset();
        SaleEngines::TearDown();
    }
    // A column name cannot be a bound parameter, so it is put into the text; the client code is
    // bound.
    QString cliente(const char* coluna)
    {
        return banco()
            .SelectValue(QStringLiteral("select %1 from cliente where codigo=?").arg(QLatin1String(coluna)), {kCliente})
            .toString();
    }
    // Adds an address to the client and returns its indice, which the insert leaves to the
    // database. The highest one is read back, so it must be called before any other row is added.
    int endereco(const char* rua, double taxa)
    {
        banco().Exec("insert into cli2 (codigo,endereco,numero,bairro,cidade,uf,taxa) values "
                     "(?,?,'7','NORTE','CANOAS','RS',?)",
                     {kCliente, rua, taxa});
        return banco().SelectValue("select max(indice) from cli2").toInt();
    }
    // The confirmation, its fields handled by `preencher` while it is open.
    void confirmar(const QString& indice, const std::function<void(Tfrmfimteleentrega&)>& preencher)
    {
        // The responder has to be in place before the call, which returns only once the dialog is
        // done. Other dialogs, such as alerts, get no action here but are still recorded.
        DialogResponderScope d([&](DialogRequest& r) {
            if (r.name == "Tfrmfimteleentrega")
                preencher(*static_cast<Tfrmfimteleentrega*>(r.dialog.data()));
        });
        ConfirmarTeleEntrega(QString::number(kCliente), indice);
        // Copied because the record goes away with the scope at the end of this method.
        avisos_ = d.seen();
    }

    // The promise is held as a model date number; it is shown down to the second so that a lost or
    // rounded second is noticed.
    QString prometido() const
    {
        return FromModelDate(state_.Terminal_DtHr_Entrega).toString(QStringLiteral("dd/MM/yyyy hh:mm:ss"));
    }

    std::optional<ClockOverride> relogio_;
    RecordingDesktop desktop_;
    // The confirmation form is itself the first entry, so a warning raised from it is at index 1.
    std::vector<DialogResponderScope::Seen> avisos_;
};

TEST_P(DeliveryConfirmation, TheClientsOwnAddressIsConfirmedAndAnEditReachesTheRegistry)
{
    // An empty indice means the client's own address. With no order loaded, the form proposes 30
    // minutes.
    confirmar(QString(), [](Tfrmfimteleentrega& f) {
        EXPECT_EQ(f.edtendereco->text(), "RUA DAS FLORES");
        EXPECT_EQ(f.edtfrete->text(), "5,00");
        EXPECT_EQ(f.edttempo->text(), "30");
        EXPECT_EQ(f.lb_dt_hr_entrega->text(), "05/03/2026 20:10:00");
        f.edtnro->setText("321");
        f.edtobs1->setText("TROCO PARA 50");
        // Return on the fee field confirms the form, so this case needs no call of Confirmar.
        f.edtfrete->setFocus();
        QTest::keyClick(f.edtfrete, Qt::Key_Return);
    });
    // The edited number is stored and the untouched street stays as it was.
    EXPECT_EQ(cliente("numero"), "321");
    EXPECT_EQ(cliente("endereco"), "RUA DAS FLORES");
    EXPECT_DOUBLE_EQ(state_.Terminal_Vl_Frete, 5);
    EXPECT_EQ(prometido(), (kAgora.addSecs(qint64{30} * 60)).toString("dd/MM/yyyy hh:mm:ss"));
    EXPECT_EQ(state_.obs_linha_1, "TROCO PARA 50");
}

TEST_P(DeliveryConfirmation, TheChosenAddressTakesTheAddressEditsAndTheClientOnlyItsNames)
{
    // The second address is added after the one to be chosen, so taking simply the newest would
    // give the wrong indice and a fee of 9.
    const int norte = endereco("AV NORTE", 8);
    endereco("RUA SUL", 9);
    {
        DialogResponderScope d([norte](DialogRequest& r) {
            if (r.name != "Tfrmbuscaendereco")
                return;
            auto* f = static_cast<Tfrmbuscaendereco*>(r.dialog.data());
            EXPECT_EQ(f->edtnome->text(), "CLIENTE COM LIMITE");
            // The grid takes its current row on Return, so the shared table is first moved to the
            // wanted address.
            ASSERT_TRUE(tblcli2().Locate(QStringLiteral("indice"), norte));
            QTest::keyClick(f->DBGridendereco, Qt::Key_Return);
        });
        EscolherEnderecoEntrega(kCliente);
    }
    // Choosing sets both the address of the sale and its fee, here 8 in place of the client's 5.
    EXPECT_EQ(state_.Venda_Endereco_entrega, norte);
    EXPECT_DOUBLE_EQ(state_.Terminal_Vl_Frete, 8);

    // With an indice given, the street is written to that row of cli2 while the name still goes to
    // cliente, whose own street must not change.
    confirmar(QString::number(norte), [](Tfrmfimteleentrega& f) {
        EXPECT_EQ(f.edtendereco->text(), "AV NORTE");
        EXPECT_EQ(f.edtfrete->text(), "8,00");
        f.edtendereco->setText("AV NORTE FINAL");
        f.edtnome->setText("CLIENTE NOVO NOME");
        f.Confirmar();
    });
    EXPECT_EQ(banco().SelectValue("select endereco from cli2 where indice=?", {norte}).toString(), "AV NORTE FINAL");
    EXPECT_EQ(cliente("nome"), "CLIENTE NOVO NOME");
    EXPECT_EQ(cliente("endereco"), "RUA DAS FLORES");
    EXPECT_EQ(banco().SelectValue("select count(*) from cli2 where endereco='RUA SUL'").toInt(), 1);
}

TEST_P(DeliveryConfirmation, EscReloadsKeepsTheMinutesAndConfirms)
{
    // ESC puts the stored name back over the typed one but leaves the 15 minutes, so the promise
    // is 19:55.
    confirmar(QString(), [](Tfrmfimteleentrega& f) {
        f.edttempo->setText("15");
        f.edtnome->setFocus();
        f.edtnome->clear();
        // Real key events are sent because the quotes are refused while typing; the field is
        // cleared first so that only these keys show.
        QTest::keyClicks(f.edtnome, "D'AJUDA \"X\"");
        EXPECT_EQ(f.edtnome->text(), "DAJUDA X") << "no quote can be typed";
        QTest::keyClick(f.edtnome, Qt::Key_Escape);
    });
    EXPECT_EQ(cliente("nome"), "CLIENTE COM LIMITE");
    EXPECT_EQ(prometido(), (kAgora.addSecs(qint64{15} * 60)).toString("dd/MM/yyyy hh:mm:ss"));

    // Empty minutes: the promise is now.
    confirmar(QString(), [](Tfrmfimteleentrega& f) {
        f.edttempo->clear();
        f.Confirmar();
    });
    EXPECT_EQ(prometido(), (kAgora).toString("dd/MM/yyyy hh:mm:ss"));
}

// A loaded order is delivered where, when and for the fee it says: its
// address becomes one of the client's additional addresses (found again the
// next time), which the sale names, while the client's own stays; its
// promised moment is kept to the second. ESC reloads the order's data too.
TEST_P(DeliveryConfirmation, ALoadedOrdersAddressAndMomentServeTheSaleAndLeaveTheRegistry)
{
    // A reference, so these lines fill the order inside the sale state itself. The order names no
    // district, city or reference point, and those come from the client.
    TPedido& p = state_.pedido_geral_sistema;
    p.carregada = true;
    p.entrega_endereco = QStringLiteral("RUA DO PEDIDO");
    p.entrega_nro = QStringLiteral("99");
    p.entrega_complemento = QStringLiteral("FUNDOS, CASA DOS FUNDOS"); // longer than cli2.complemento
    p.entrega_taxa_entrega = Currency::fromInt(7);
    p.data_entrega = ToModelDate(QDate(2026, 3, 5));
    p.hora_entrega = qvfiscal::EncodeTime(21, 0, 30);
    confirmar(QString(), [](Tfrmfimteleentrega& f) {
        EXPECT_EQ(f.edtendereco->text(), "RUA DO PEDIDO");
        EXPECT_EQ(f.edtbairro->text(), "CENTRO");
        EXPECT_EQ(f.edtfrete->text(), "7,00");
        EXPECT_EQ(f.edttempo->text(), "81"); // 80 minutes and a half, up to the minute
        f.Confirmar();
    });
    // The order's street, number and fee serve this sale only; the client keeps its own, with the
    // fee of 5.
    EXPECT_EQ(cliente("endereco"), "RUA DAS FLORES");
    EXPECT_EQ(cliente("numero"), "12");
    EXPECT_DOUBLE_EQ(banco().SelectValue("select vl_frete from cliente where codigo=?", {kCliente}).toDouble(), 5);
    EXPECT_DOUBLE_EQ(state_.Terminal_Vl_Frete, 7);
    // The order's exact time is kept. Counting the 81 minutes shown from 19:40 would give
    // 21:01:00.
    EXPECT_EQ(prometido(), "05/03/2026 21:00:30");
    const RowSet enderecos = banco().Select("select indice,endereco,numero,complemento,bairro,cidade,referencia,taxa "
                                            "from cli2 where codigo=?",
                                            {kCliente});
    ASSERT_EQ(enderecos.rows.size(), 1u);
    // Refers into the row set read here, so it still holds the first indice when the second
    // confirmation is compared with it.
    const Row& e = enderecos.rows[0];
    EXPECT_EQ(state_.Venda_Endereco_entrega, e.value(0).toInt());
    // The complement is stored as its first 15 characters, "FUNDOS, CASA DO".
    EXPECT_EQ((QStringList{e.value(1).toString(), e.value(2).toString(), e.value(3).toString(), e.value(4).toString(),
                           e.value(5).toString(), e.value(6).toString()}),
              (QStringList{"RUA DO PEDIDO", "99", "FUNDOS, CASA DO", "CENTRO", "PORTO ALEGRE", "PORTAO AZUL"}));
    EXPECT_DOUBLE_EQ(e.value(7).toDouble(), 7);

    // The same order again, confirmed with ESC and 20 minutes: the same
    // address, the moment of the minutes typed.
    state_.Venda_Endereco_entrega = 0;
    // The sale's address was set to 0 just before, so the indice found afterwards must come from
    // this confirmation. Typed minutes replace the order's moment: 19:40 plus 20 is 20:00:00.
    confirmar(QString(), [](Tfrmfimteleentrega& f) {
        f.edttempo->setText("20");
        QTest::keyClick(f.edtnome, Qt::Key_Escape);
    });
    // Still one row: the saved address was recognised, although its complement is shorter than the
    // order's.
    EXPECT_EQ(banco().SelectValue("select count(*) from cli2 where codigo=?", {kCliente}).toInt(), 1);
    EXPECT_EQ(state_.Venda_Endereco_entrega, e.value(0).toInt());
    EXPECT_EQ(prometido(), "05/03/2026 20:00:00");
}

TEST_P(DeliveryConfirmation, TheMapGetsTheAddressPercentEncoded)
{
    // With the other parts null, only street and city go into the map query. The quote and the
    // spaces are there to be encoded.
    banco().Exec("update cliente set endereco='Rua D''Ajuda 10',numero=null,bairro=null,cep=null,"
                 "cidade='Porto Alegre',uf=null where codigo=?",
                 {kCliente});
    confirmar(QString(), [](Tfrmfimteleentrega& f) {
        // F3 opens the map once. With street and city cleared, the button then gives a warning and
        // opens nothing, hence one address and two dialogs.
        QTest::keyClick(f.edtnome, Qt::Key_F3);
        for (QLineEdit* e : {f.edtendereco, f.edtcidade})
            e->clear();
        f.btmapsClick();
    });
    ASSERT_EQ(desktop_.urls.size(), 1);
    // The encoded form is compared because the readable form of a QUrl may show characters
    // decoded. The apostrophe is %27, a space %20 and a comma %2C, including the one after the
    // city.
    EXPECT_EQ(QString::fromLatin1(desktop_.urls[0].toEncoded()),
              "https://www.google.com/maps?q=RUA%20D%27AJUDA%2010%2CPORTO%20ALEGRE%2C");
    ASSERT_EQ(avisos_.size(), 2u);
    EXPECT_EQ(avisos_[1].texts.value(0), "O endereço não foi especificado !!");
}

TEST_P(DeliveryConfirmation, DeletingAnAddressNeedsTheRegistryRight)
{
    endereco("AV NORTE", 8);
    // Serves both rounds: Delete is pressed in the address grid, and the question whether to
    // delete is accepted if it comes. Any other alert, such as the refusal, is left alone.
    auto apagar = [](DialogRequest& r) {
        if (r.name == "Tfrmbuscaendereco")
            QTest::keyClick(static_cast<Tfrmbuscaendereco*>(r.dialog.data())->DBGridendereco, Qt::Key_Delete);
        else if (r.name == "Tfrmalerta" && r.texts.value(0).endsWith("excluído ?!"))
            r.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
    };
    // With right 200 denied, the last dialog seen is the refusal and the row stays.
    services_.deniedRights = {200};
    {
        DialogResponderScope d(apagar);
        EscolherEnderecoEntrega(kCliente);
        EXPECT_EQ(d.seen().back().texts.value(0), "Usuário não autorizado a executar a operação !");
    }
    EXPECT_EQ(banco().SelectValue("select count(*) from cli2").toInt(), 1);
    // The same steps are repeated with the right restored, which shows that the right alone made
    // the difference.
    services_.deniedRights.clear();
    {
        DialogResponderScope d(apagar);
        EscolherEnderecoEntrega(kCliente);
    }
    EXPECT_EQ(banco().SelectValue("select count(*) from cli2").toInt(), 0);
    // Deleting an address does not choose one, so the sale names none.
    EXPECT_EQ(state_.Venda_Endereco_entrega, 0);
}

// The TEST_P bodies run only through this instantiation, once for each engine.
QV_INSTANTIATE_BOTH_ENGINES(DeliveryConfirmation);

} // namespace
