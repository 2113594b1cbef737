// A new shop's first hour, on a program folder made by the program's real
// first start (both engines: in client/server mode the workstation is then
// pointed at the shop's PostgreSQL database and its file server, and started
// again). Every button of the sales window, of its touch screen and of the
// utilities menu answers: a window opens, a notice is shown, or the screen
// shows the mode it switched. None answers "Função não disponível nesta
// versão !": every screen is installed (a dropped installer stops the start,
// and a default left answering would show here). No grid reached on the way
// names its columns by the table's own names. The shop's first bill is typed and paid from
// the utilities menu.
#include "app/ProgramStartup.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/SqlEngine.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "payments/FormasPagamento.h"
#include "payments/ubuscaforma.h"
#include "pos/TerminalState.h"
#include "pos/uprinc.h"
#include "pos/utouch.h"
#include "pos/uutil.h"
#include "products/ubaixar.h"
#include "products/ucp.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/Fotografia.h"
#include "tests/support/PostgresTestServer.h"
#include "tests/support/ServidorDaLoja.h"
#include "tests/support/TestDatabases.h"
#include "tests/support/TestProgramFolder.h"

#include <QAbstractButton>
#include <QApplication>
#include <QCoreApplication>
#include <QHash>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QTableView>
#include <QTest>
#include <QToolButton>
#include <QWidget>

#include <filesystem>
#include <memory>

#include <gtest/gtest.h>

namespace {

// What a window shows: texts, colours, pictures, what is visible and enabled.
QStringList retrato(const QWidget& janela)
{
    QStringList out;
    out << QString::number(janela.isVisible());
    for (const QWidget* c : janela.findChildren<QWidget*>()) {
        QString s = c->objectName() + u'|' + QString::number(c->isVisible()) + QString::number(c->isEnabled());
        if (const auto* l = qobject_cast<const QLabel*>(c))
            s += l->text() + l->styleSheet();
        else if (const auto* e = qobject_cast<const QLineEdit*>(c))
            s += e->text();
        else if (const auto* b = qobject_cast<const QAbstractButton*>(c))
            s += b->text() + QString::number(b->icon().cacheKey());
        out << s;
    }
    return out;
}

// Column captions that are a table's own column names ("codigo", "senha",
// "total_liquido"): what an operator should never read.
QStringList colunasCruas(const QWidget& janela, const QString& onde)
{
    static const QRegularExpression crua(QStringLiteral("^[a-z][a-z0-9]*$|_"));
    QStringList out;
    for (const QTableView* g : janela.findChildren<QTableView*>()) {
        const QAbstractItemModel* m = g->model();
        for (int c = 0; m && c < m->columnCount(); ++c) {
            if (g->isColumnHidden(c))
                continue;
            const QString t = m->headerData(c, Qt::Horizontal).toString();
            if (crua.match(t).hasMatch())
                out << onde + u'.' + g->objectName() + u':' + t;
        }
    }
    return out;
}

class PrimeiraHora : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override
    {
        ProgramFolder::set(QString::fromStdString(pasta_.str()));
        clearProgramExitRequest();
        respostas_ = std::make_unique<DialogResponderScope>([this](DialogRequest& r) { responder(r); });
        if (GetParam() == SqlEngine::PostgreSQL) {
            QV_REQUIRE_POSTGRES(server);
            pg_ = std::make_unique<qvtest::ScratchPostgresDatabase>(server);
            arquivos_ = qvtest::ApontarParaOServidor(pasta_, pg_->params(), kPastaServidor);
        }
        startup_ = std::make_unique<ProgramStartup>();
        ASSERT_TRUE(startup_->createForms());
        janela_ = frmprinc();
        ASSERT_NE(janela_, nullptr);
        janela_->resize(1366, 768);
        janela_->show();
        janela_->FormActivate();
        ASSERT_FALSE(janela_->encerrado());
        ASSERT_TRUE(janela_->entrou);
    }
    void TearDown() override
    {
        startup_.reset();
        respostas_.reset();
        clearProgramExitRequest();
    }

    // Every dialog is read (its grids' captions) and left with ESC.
    void responder(DialogRequest& r)
    {
        if (!r.dialog)
            return;
        cruas_ << colunasCruas(*r.dialog, r.name);
        for (const QString& texto : r.texts)
            if (texto.contains(QStringLiteral("não disponível nesta versão")))
                indisponiveis_ << clicado_;
        QTest::keyClick(r.dialog.data(), Qt::Key_Escape);
    }

    // Clicks every visible and enabled button of `janela` but those named in
    // `fora`; the buttons that neither opened a window, nor showed a notice,
    // nor changed what the window shows.
    QStringList mudos(QWidget& janela, const QStringList& fora = {})
    {
        QCoreApplication::processEvents(); // what the start left queued runs before the walk
        QStringList out;
        for (QAbstractButton* b : janela.findChildren<QAbstractButton*>()) {
            if (!b->isVisible() || !b->isEnabled() || fora.contains(b->objectName())
                || b->objectName().startsWith(QStringLiteral("tecla_")))
                continue;
            const size_t antes = respostas_->seen().size();
            const QStringList tela = retrato(janela);
            clicado_ = b->objectName();
            b->click();
            QCoreApplication::processEvents();
            janelas_[b->objectName()] = static_cast<int>(respostas_->seen().size() - antes);
            if (respostas_->seen().size() == antes && retrato(janela) == tela)
                out << b->objectName();
            if (!janela.isVisible())
                janela.show();
        }
        return out;
    }
    // The buttons of `nomes` the walk clicked that opened no window and
    // showed no notice.
    QStringList semJanela(const QStringList& nomes) const
    {
        QStringList out;
        for (const QString& n : nomes)
            if (janelas_.value(n, 0) == 0)
                out << n;
        return out;
    }
    // The names of the dialogs and the first text of each, since `desde`.
    QStringList vistos(size_t desde = 0) const
    {
        QStringList out;
        for (size_t i = desde; i < respostas_->seen().size(); ++i)
            out << respostas_->seen()[i].name + u':' + respostas_->seen()[i].texts.value(0);
        return out;
    }

    static inline const std::string kPastaServidor = "c:\\loja\\dados";
    qvtest::TestProgramFolder pasta_;
    std::unique_ptr<qvtest::ScratchPostgresDatabase> pg_;
    std::unique_ptr<qvtest::FakeFileServer> arquivos_;
    std::unique_ptr<DialogResponderScope> respostas_;
    std::unique_ptr<ProgramStartup> startup_;
    Tfrmprinc* janela_ = nullptr;
    QStringList cruas_;
    QString clicado_; // the button the walk clicked last
    QStringList indisponiveis_; // the buttons that answered "não disponível"
    QHash<QString, int> janelas_; // dialogs each button clicked brought up (absent: not clicked)
};

TEST_P(PrimeiraHora, EveryButtonOfTheSalesWindowAnswers)
{
    // The header's picture starts the updater and ends the program: not a button of the walk.
    EXPECT_EQ(mudos(*janela_), QStringList());
    EXPECT_EQ(cruas_, QStringList());
    EXPECT_EQ(indisponiveis_, QStringList());
    // The buttons that used to do nothing on a first start each open a window
    // or show a notice now; the kit button shows its mode's picture.
    EXPECT_EQ(semJanela({"btobs", "btpromocao", "btmanufatura", "btcompra", "btorcamentos", "btbuscacomanda",
                         "btbuscaprevenda", "btbuscapedidos", "btromaneio", "btfechar_nfe", "btbalanca", "btncm",
                         "btcadastro"}),
              QStringList());
    auto* kit = janela_->findChild<QAbstractButton*>(QStringLiteral("btkit"));
    EXPECT_FALSE(kit->icon().isNull());
    EXPECT_EQ(colunasCruas(*janela_, QStringLiteral("Tfrmprinc")), QStringList());
    // One click of the client button opens one client picker.
    const size_t antes = respostas_->seen().size();
    janela_->findChild<QAbstractButton*>(QStringLiteral("btcliente"))->click();
    EXPECT_EQ(respostas_->seen().size(), antes + 1) << vistos(antes).join(u'\n').toStdString();
}

TEST_P(PrimeiraHora, EveryButtonOfTheTouchScreenAnswers)
{
    Tfrmtouch touch(janela_);
    touch.resize(1366, 768);
    touch.show();
    // "Sair" closes the screen: it answers by going. "=" takes the price
    // typed, so it answers only to one: walked apart below.
    EXPECT_EQ(mudos(touch, {QStringLiteral("btigual")}), QStringList());
    EXPECT_EQ(cruas_, QStringList());
    EXPECT_EQ(indisponiveis_, QStringList());
    EXPECT_EQ(semJanela({"btobs", "btcomandas", "btbalanca", "btveritens", "btutil"}), QStringList());
    EXPECT_EQ(colunasCruas(touch, QStringLiteral("Tfrmtouch")), QStringList());
    if (!touch.isVisible())
        touch.show();
    touch.edtref->setText(QStringLiteral("4,5"));
    touch.btigual->click();
    EXPECT_EQ(touch.lb_vlbruto_unit->text(), QStringLiteral("4,50"));
    // No product has a touch order yet: the empty area says how they get there.
    EXPECT_TRUE(touch.lbsemprodutos->isVisible());
}

TEST_P(PrimeiraHora, EveryEntryOfTheUtilitiesMenuAnswers)
{
    Tfrmutil menu(janela_);
    menu.show();
    EXPECT_EQ(mudos(menu, {QStringLiteral("btvolta")}), QStringList());
    EXPECT_EQ(cruas_, QStringList());
    EXPECT_EQ(indisponiveis_, QStringList());
    EXPECT_EQ(semJanela({"btprod", "btcompras", "btresumo", "btconvenio", "btgerenciadornfe", "btcp"}), QStringList());
}

// The shop's first bill: typed in the payables that the utilities menu opens,
// for the consumer the start registered, and paid in the shift the start
// opened with the payment form it made; the cash line, the expense and the
// paid title carry one posting number.
TEST_P(PrimeiraHora, ABillIsTypedAndPaidFromTheUtilitiesMenu)
{
    const int turno = janela_->Terminal_numero_do_turno;
    ASSERT_GT(turno, 0);
    QStringList avisos;
    DialogResponderScope dialogs([&avisos](DialogRequest& r) {
        if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
            QTest::keyClicks(menu->btvolta, "a");
        } else if (auto* cp = qobject_cast<Tfrmcp*>(r.dialog.data())) {
            QTest::keyClick(cp->dbgridcp, Qt::Key_Insert);
            QTest::keyClicks(cp->edtcodigocp, "1");
            QTest::keyClick(cp->edtcodigocp, Qt::Key_Return);
            QTest::keyClicks(cp->edtdescricaocp, "aluguel");
            cp->edtdoccp->setText("A1");
            cp->edtvlcp->setText("150,00");
            cp->btsalvar->click();
            QTest::keyClick(cp->dbgridcp, Qt::Key_F6);
            QTest::keyClick(cp->dbgridcp, Qt::Key_Escape);
        } else if (auto* b = qobject_cast<Tfrmbaixar*>(r.dialog.data())) {
            QTest::keyClick(b->edtforma, Qt::Key_Return);
            QTest::keyClick(b->edtpgto, Qt::Key_Return);
        } else if (auto* f = qobject_cast<Tfrmbuscaforma*>(r.dialog.data())) {
            ASSERT_TRUE(TabelaFormas().Locate(QStringLiteral("descricao"), QStringLiteral("DINHEIRO")));
            f->btokClick();
        } else if (r.dialog) {
            avisos << r.name + u':' + r.texts.value(0);
            QTest::keyClick(r.dialog, Qt::Key_Escape);
        }
    });
    janela_->findChild<QAbstractButton*>(QStringLiteral("btutil"))->click();
    EXPECT_EQ(dialogs.names(), (QStringList{"Tfrmutil", "Tfrmcp", "Tfrmbaixar", "Tfrmbuscaforma"}));
    EXPECT_EQ(avisos, QStringList());

    Database& b = dm().dbdados;
    const RowSet titulo = b.Select(
        QStringLiteral("select codigo,nome,descricao,baixado,vlpgto,forma,turno_numero,movimentocaixa from cp"));
    ASSERT_EQ(titulo.rows.size(), 1u);
    const Row& t = titulo.rows[0];
    EXPECT_EQ(t.value(0).toInt(), 1);
    EXPECT_FALSE(t.value(1).toString().isEmpty());
    EXPECT_EQ(t.value(2).toString(), QStringLiteral("ALUGUEL"));
    EXPECT_TRUE(t.value(3).toBool());
    EXPECT_EQ(t.value(4).toDouble(), 150);
    EXPECT_EQ(t.value(5).toString(), QStringLiteral("DINHEIRO"));
    EXPECT_EQ(t.value(6).toInt(), turno);
    const double m = t.value(7).toDouble();
    EXPECT_GT(m, 0);
    const RowSet caixa =
        b.Select(QStringLiteral("select tipo_lancamento,valor_saida,numero from pdv1 where movimento=?"), {m});
    ASSERT_EQ(caixa.rows.size(), 1u);
    EXPECT_EQ(caixa.rows[0].value(0).toInt(), 7);
    EXPECT_EQ(caixa.rows[0].value(1).toDouble(), 150);
    EXPECT_EQ(caixa.rows[0].value(2).toInt(), turno);
    EXPECT_EQ(b.SelectValue(QStringLiteral("select descricao from despesas where movimento=?"), {m}).toString(),
              QStringLiteral("PGTO ALUGUEL"));
}

// The sales window as the first start leaves it, at 1366 x 768.
TEST_P(PrimeiraHora, Screenshot)
{
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOTS") || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the picture";
    janela_->Relayout({1366, 768});
    janela_->showNormal();
    janela_->setGeometry(0, 0, 1366, 768);
    qvtest::Fotografar(*janela_, "primeiro_inicio.png");
}

QV_INSTANTIATE_BOTH_ENGINES(PrimeiraHora);

} // namespace
