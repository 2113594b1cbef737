// A new shop pays its first bill: the program's first start on an empty
// database, the utilities menu of the sales window opens the payables, a
// title is typed and paid in the shift the start opened, with the payment
// form the start made; on both engines.
#include "core/Clock.h"
#include "core/ProgramExit.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "payments/FormasPagamento.h"
#include "payments/ubuscaforma.h"
#include "pos/NeighbourServices.h"
#include "pos/uprinc.h"
#include "pos/uutil.h"
#include "products/InstalarProdutos.h"
#include "products/ubaixar.h"
#include "products/ucp.h"
#include "tests/pos/StartupFixture.h"
#include "tests/support/FakeFileServer.h"

#include <QAbstractButton>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <gtest/gtest.h>

namespace {

// The fixture builds the sales window on top of the start fixture's database and registers it
// where the rest of the program looks for it, so the test can go from the first start to a payment
// through the screens alone.
class NewShopPayables : public qvtest::StartupEngines {
protected:
    void SetUp() override
    {
        StartupEngines::SetUp();
        // Without a data module the rest of the setup is skipped and form_ stays null, which
        // TearDown accepts.
        if (!HasDm())
            return;
        clearProgramExitRequest();
        SetTerminalState(nullptr);
        if (isPostgres()) {
            // Client/server mode: the shop's file server answers, with the data folder.
            fileServer_ = std::make_unique<qvtest::FakeFileServer>(databases().folder() / "servidor");
            std::filesystem::create_directories(fileServer_->local(kPastaServidor));
            setPath("hostserver", "127.0.0.1");
            setPath("LAN_Porta_Servidor_Arquivos", fileServer_->port());
            setPath("Caminho_Servidor_de_Arquivos", QString::fromStdString(kPastaServidor));
        }
        // The window must exist before it is registered as sales window and as main window of the
        // dialogs; the product services are installed last.
        form_ = std::make_unique<Tfrmprinc>();
        setFrmprinc(form_.get());
        ModalDialogs::setMainWindow(form_.get());
        InstalarProdutos();
    }
    void TearDown() override
    {
        // The registered pointers are cleared before form_.reset(), or they would point to a
        // destroyed window.
        InstallProductServices(nullptr);
        ModalDialogs::setMainWindow(nullptr);
        setFrmprinc(nullptr);
        form_.reset();
        clearProgramExitRequest();
        StartupEngines::TearDown();
    }

    // The same text names the folder created in the fake server and the path given to the program,
    // so the two cannot drift apart.
    static inline const std::string kPastaServidor = "c:\\loja\\dados";
    std::unique_ptr<qvtest::FakeFileServer> fileServer_;
    std::unique_ptr<Tfrmprinc> form_;
};

TEST_P(NewShopPayables, TheMenuOpensThePayablesAndABillIsPaidInTheOpenShift)
{
    // The clock is set before the start, so the opening of the shift and the payment fall on the
    // same fixed time.
    ClockOverride clock(QDateTime(QDate(2026, 6, 10), QTime(9, 0)));
    {
        // Dialogs of the first start are closed with ESC. The scope ends before the menu is used,
        // which keeps them out of the names checked later.
        DialogResponderScope inicio([](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Escape);
        });
        form_->FormActivate();
    }
    ASSERT_TRUE(form_->entrou);
    const int turno = form_->Terminal_numero_do_turno;
    ASSERT_GT(turno, 0);

    QStringList avisos;
    // The screens are modal and nest: the menu opens the payables, which open the settlement,
    // which opens the form picker. The responder therefore runs again inside its own key clicks,
    // once for each dialog.
    DialogResponderScope dialogs([&avisos](DialogRequest& r) {
        if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
            QTest::keyClicks(menu->btvolta, "a");
        } else if (auto* cp = qobject_cast<Tfrmcp*>(r.dialog.data())) {
            // INSERT opens the editor, and ENTER in the code looks up creditor 1, whose name
            // CONSUMIDOR is checked below. F6 returns only when the settlement has closed; ESC
            // then closes the payables.
            QTest::keyClick(cp->dbgridcp, Qt::Key_Insert);
            cp->edtcodigocp->setText("1");
            QTest::keyClick(cp->edtcodigocp, Qt::Key_Return);
            cp->edtdescricaocp->setText("ALUGUEL");
            cp->edtdoccp->setText("A1");
            cp->edtvlcp->setText("150,00");
            cp->btsalvar->click();
            QTest::keyClick(cp->dbgridcp, Qt::Key_F6);
            QTest::keyClick(cp->dbgridcp, Qt::Key_Escape);
        } else if (auto* b = qobject_cast<Tfrmbaixar*>(r.dialog.data())) {
            QTest::keyClick(b->edtforma, Qt::Key_Return);
            QTest::keyClick(b->edtpgto, Qt::Key_Return);
        } else if (auto* f = qobject_cast<Tfrmbuscaforma*>(r.dialog.data())) {
            // The picker takes the current row of the shared payment form table, so the row is
            // located before OK.
            TabelaFormas().Locate("descricao", QStringLiteral("DINHEIRO"));
            f->btokClick();
        } else if (r.dialog) {
            // A dialog that is none of the four expected is recorded, and the test fails on its
            // text.
            avisos << r.texts.value(0);
            QTest::keyClick(r.dialog, Qt::Key_Escape);
        }
    });
    form_->findChild<QAbstractButton*>("btutil")->click();
    EXPECT_EQ(dialogs.names(), (QStringList{"Tfrmutil", "Tfrmcp", "Tfrmbaixar", "Tfrmbuscaforma"}));
    EXPECT_TRUE(avisos.isEmpty()) << avisos.join(" | ").toStdString();

    Database& b = dm().dbdados;
    const RowSet titulo = b.Select("select codigo,nome,baixado,vlpgto,forma,turno_numero,movimentocaixa from cp");
    ASSERT_EQ(titulo.rows.size(), 1u);
    const Row& t = titulo.rows[0];
    EXPECT_EQ(t.value(0).toInt(), 1);
    EXPECT_EQ(t.value(1).toString(), "CONSUMIDOR");
    EXPECT_TRUE(t.value(2).toBool());
    EXPECT_EQ(t.value(3).toDouble(), 150);
    EXPECT_EQ(t.value(4).toString(), "DINHEIRO");
    EXPECT_EQ(t.value(5).toInt(), turno);
    const RowSet caixa = b.Select("select tipo_lancamento,valor_saida,numero,movimento from pdv1");
    ASSERT_EQ(caixa.rows.size(), 1u);
    EXPECT_EQ(caixa.rows[0].value(0).toInt(), 7);
    EXPECT_EQ(caixa.rows[0].value(1).toDouble(), 150);
    EXPECT_EQ(caixa.rows[0].value(2).toInt(), turno);
    // The cash line and the title are tied by this number: the line's movimento equals the title's
    // movimentocaixa.
    EXPECT_EQ(caixa.rows[0].value(3).toDouble(), t.value(6).toDouble());
    EXPECT_EQ(b.SelectValue("select descricao from despesas").toString(), "PGTO ALUGUEL");
}

QV_INSTANTIATE_BOTH_ENGINES(NewShopPayables);

} // namespace
