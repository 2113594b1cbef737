// "Etapas de pedidos": a new stage's defaults, the text order of `ordem`,
// colours outside the names kept as bytes and shown again, the whole id, the
// refusals, and ESC that saves in two check boxes and discards elsewhere.
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/ui/CorTexto.h"
#include "settings/PaginaEtapas.h"
#include "settings/SeletorCor.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/Fotografia.h"

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>
#include <QToolButton>

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

// Each test fills the stage editor's widgets, calls the page's methods or sends keys, and then
// reads `statuspd` back with SQL, so what is checked is the stored row and not only the screen.
// `etapas()` fetches the page and loads it; `Novo` or `Alterar` opens the editor, and
// `SalvarEtapa` or ESC leaves it. The list lives in the static `PaginaEtapas::tabela()`, so its
// current row is state shared between the page and the tests.
class OrderStages : public SettingsEngines {
protected:
    PaginaEtapas& etapas()
    {
        // The cast is unchecked: the tab name has to be the one of a `PaginaEtapas`. Each call
        // reloads the page, so the tests call this once and keep the reference.
        auto& p = static_cast<PaginaEtapas&>(pagina("tsetapas"));
        p.Carregar();
        return p;
    }
    RowSet linhas(const char* colunas)
    {
        // Ordered by code, so that `rows[0]` is the stage with the lowest one. The columns are
        // pasted into the statement, which suits literals only.
        return dm().dbdados.Select(
            QStringLiteral("select %1 from statuspd order by codigo").arg(QLatin1String(colunas)));
    }
    static QStringList avisos(const DialogResponderScope& d)
    {
        QStringList t;
        // `value(0)` gives an empty string for a dialog without texts, so such a dialog still
        // counts in the comparison.
        for (const auto& s : d.seen())
            t << s.texts.value(0);
        return t;
    }
};

TEST_P(OrderStages, ANewStageKeepsItsDefaultsAndItsWholeId)
{
    dm().dbdados.Exec("update sistema set cnpj='12345678000199'");
    // The id expected below is the CNPJ followed by this moment down to the milliseconds:
    // 12345678000199, 20260305, 093015, 250. Without the fixed clock it could not be compared.
    ClockOverride relogio(QDateTime(QDate(2026, 3, 5), QTime(9, 30, 15, 250)));
    PaginaEtapas& p = etapas();
    p.Novo();
    EXPECT_EQ(p.pgcstatus->currentIndex(), 1);
    {
        DialogResponderScope d;
        // The description is still empty, which is enough for the refusal; the count after it
        // shows that no row was left behind.
        EXPECT_FALSE(p.SalvarEtapa());
        EXPECT_EQ(avisos(d), QStringList{"Falta dados para salvar a etapa !"});
    }
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from statuspd").toInt(), 0);
    p.edtdescricaostatus->setText("PREPARO");
    ASSERT_TRUE(p.SalvarEtapa());
    const RowSet r =
        linhas("ordem,tempo_fixo,tempo_proporcional,usar_no_painel,comunicar_cliente,"
               "informar_responsavel,cor_etapa_letra,cor_etapa_fundo,cor_atraso_letra,cor_atraso_fundo,id");
    ASSERT_EQ(r.rows.size(), 1u);
    const Row& l = r.rows[0];
    EXPECT_EQ(l.value(0).toString(), "00");
    EXPECT_EQ(l.value(1).toInt(), 0);
    EXPECT_EQ(l.value(2).toInt(), 0);
    for (int i = 3; i < 6; ++i)
        EXPECT_FALSE(l.value(i).toBool()) << i;
    // Compared as one list, so a failure shows the four colours together.
    EXPECT_EQ((QStringList{l.value(6).toString(), l.value(7).toString(), l.value(8).toString(), l.value(9).toString()}),
              (QStringList{"clBlack", "clWindow", "clYellow", "clRed"}));
    // These 31 digits do not fit a 64-bit integer, so the id is read as text; a numeric conversion
    // would lose its end.
    EXPECT_EQ(l.value(10).toString(), "1234567800019920260305093015250");
    EXPECT_EQ(p.pgcstatus->currentIndex(), 0);
}

TEST_P(OrderStages, StagesListInTheTextOrderOfTheirOrder)
{
    PaginaEtapas& p = etapas();
    // Saved in an order that is neither the text order nor the numeric one (02, 5, 10), so only a
    // sort by characters gives the result: "0" before "1" before "5".
    for (const char* ordem : {"5", "10", "02"}) {
        p.Novo();
        p.edtordem->setText(ordem);
        p.edtdescricaostatus->setText(QStringLiteral("ETAPA %1").arg(ordem));
        ASSERT_TRUE(p.SalvarEtapa());
    }
    DataSet& t = PaginaEtapas::tabela();
    QStringList ordem;
    for (t.First(); !t.Eof(); t.Next())
        ordem << t.FieldByName("ordem").AsString();
    EXPECT_EQ(ordem, (QStringList{"02", "10", "5"}));
}

TEST_P(OrderStages, AColourOutsideTheNamesIsStoredAsBytesAndShownAgain)
{
    // Three different components, so that red and blue exchanged would show.
    const QColor laranja(255, 128, 16);
    PaginaEtapas& p = etapas();
    p.Novo();
    p.edtdescricaostatus->setText("SAIU");
    {
        DialogResponderScope d([&](DialogRequest& r) {
            if (r.name == "EscolheCor")
                r.answer = laranja;
        });
        p.cor_atraso_fundo->btoutras->click();
    }
    p.cor_etapa_fundo->findChild<QToolButton*>("clAqua")->click();
    EXPECT_EQ(p.cor_atraso_fundo->placa->styleSheet().contains(laranja.name()), true);
    ASSERT_TRUE(p.SalvarEtapa());
    const RowSet r = linhas("cor_atraso_fundo,cor_etapa_fundo");
    // The bytes run blue, green, red after "$00": 16 is 10, 128 is 80 and 255 is FF.
    EXPECT_EQ(r.rows[0].value(0).toString(), "$001080FF");
    EXPECT_EQ(r.rows[0].value(1).toString(), "clAqua");

    p.Alterar();
    EXPECT_EQ(p.cor_atraso_fundo->cor(), laranja);
    EXPECT_EQ(p.cor_etapa_fundo->texto(), "clAqua");
    EXPECT_EQ(p.cor_etapa_letra->texto(), "clBlack") << "an empty colour keeps the default";
}

TEST_P(OrderStages, EscSavesInTheTwoFlagsAndDiscardsElsewhere)
{
    PaginaEtapas& p = etapas();
    p.Novo();
    p.edtdescricaostatus->setText("ENTREGUE");
    p.cbcomunicado->setFocus();
    p.cbcomunicado->setChecked(true);
    // No save is called here: the stored flag can only come from the key, which is why the box is
    // checked before it.
    QTest::keyClick(p.cbcomunicado, Qt::Key_Escape);
    EXPECT_EQ(dm().dbdados.SelectValue("select comunicar_cliente from statuspd").toBool(), true);

    p.Alterar();
    p.edtdescricaostatus->setText("OUTRO NOME");
    QTest::keyClick(p.edtdescricaostatus, Qt::Key_Escape);
    EXPECT_EQ(p.pgcstatus->currentIndex(), 0);
    EXPECT_EQ(dm().dbdados.SelectValue("select descricao from statuspd").toString(), "ENTREGUE");
}

TEST_P(OrderStages, DeletingAsksAndNeedsAStage)
{
    PaginaEtapas& p = etapas();
    {
        DialogResponderScope d;
        // Nothing has been saved yet, so the page only tells and does not ask.
        p.Apagar();
        EXPECT_EQ(avisos(d), QStringList{"Não existe nenhuma estapa para excluir !"});
    }
    p.Novo();
    p.edtdescricaostatus->setText("PREPARO");
    ASSERT_TRUE(p.SalvarEtapa());
    {
        DialogResponderScope d([](DialogRequest& r) {
            // A request may come without a dialog, and the key needs a widget to go to.
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Return);
        });
        p.Apagar();
        EXPECT_EQ(avisos(d), QStringList{"A etapa selecionada será excluída ?!"});
    }
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from statuspd").toInt(), 0);
}

// With QV_SCREENSHOTS=<folder> under xvfb-run: the settings window on the
// stage editor ("etapas_pedidos.png").
TEST_P(OrderStages, Screenshot)
{
    if (!qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    PaginaEtapas& p = etapas();
    p.Novo();
    p.edtdescricaostatus->setText("SAIU PARA ENTREGA");
    p.edttempo_fixo_status->setText("15");
    p.cbpainel->setChecked(true);
    p.cbresponsavel->setChecked(true);
    ASSERT_TRUE(p.SalvarEtapa());
    p.Novo();
    p.edtordem->setText("01");
    p.edtdescricaostatus->setText("EM PREPARO");
    ASSERT_TRUE(p.SalvarEtapa());
    janela().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&janela()));
    janela().MostrarAba(QStringLiteral("tsetapas"));
    // Lets the event loop run, so that the tab just chosen is laid out and painted before the
    // picture is taken.
    QTest::qWait(50);
    // The stage saved last is another one; `Alterar` opens the current row of the shared table.
    PaginaEtapas::tabela().Locate(QStringLiteral("descricao"), QStringLiteral("SAIU PARA ENTREGA"));
    p.Alterar();
    SalvarTela(janela(), "etapas_pedidos.png");
    janela().hide();
}

QV_INSTANTIATE_BOTH_ENGINES(OrderStages);

} // namespace
