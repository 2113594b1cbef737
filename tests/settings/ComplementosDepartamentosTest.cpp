// Complements, departments and the plans' delete: values as money text,
// shared complement shortcuts, unique department shortcuts, the product
// picked that saves the department, and the plan asked without a beep.
#include "core/DataSet.h"
#include "core/ProductLookups.h"
#include "pos/NeighbourServices.h"
#include "settings/PaginaComplementos.h"
#include "settings/PaginaDepartamentos.h"
#include "settings/PaginaParcelamentos.h"
#include "tests/settings/SettingsFixture.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

// Takes the place of the product search window: the page asks it for a product, and it answers
// with the code the test put in escolha. Whatever else it is asked falls to
// NeutralProductServices.
class PickerDeProduto : public NeutralProductServices {
public:
    // 0 stands for a search closed without a choice.
    int escolha = 0;
    bool SearchProducts(const QString&) override
    {
        // The && skips the lookup when nothing was chosen. Otherwise the lookup's own result is
        // returned, so a test must first insert the product it wants picked.
        return escolha != 0 && LocalizaProdutoPorCodigo(QString::number(escolha));
    }
};

DialogResponder confirmando()
{
    // A request can come without a dialog, hence the check before a key is sent.
    return [](DialogRequest& r) {
        if (r.dialog)
            QTest::keyClick(r.dialog, Qt::Key_Return);
    };
}

} // namespace

class SmallTables : public SettingsEngines {
protected:
    void SetUp() override
    {
        SettingsEngines::SetUp();
        if (!HasDm())
            return;
        // The service keeps working through this pointer to a member of the fixture, so TearDown
        // has to withdraw it while produtos_ still exists.
        InstalarServicosDeProdutos(&produtos_);
    }
    void TearDown() override
    {
        InstalarServicosDeProdutos(nullptr);
        SettingsEngines::TearDown();
    }
    // Counts every beep recorded so far. Tests take the count before an action and compare the
    // difference.
    int beeps() { return static_cast<int>(std::count(sound_.played().begin(), sound_.played().end(), "beep")); }
    PickerDeProduto produtos_;
};

TEST_P(SmallTables, Complements)
{
    auto& p = static_cast<PaginaComplementos&>(pagina("tscomplementos"));
    p.Carregar();
    {
        DialogResponderScope dialogos;
        p.Novo();
        // A new complement opens with a point, "0.00", while a stored zero comes back as "0,00"
        // further down.
        EXPECT_EQ(p.edtvalor_complemento->text(), QStringLiteral("0.00"));
        // Shortcut and description are still empty here, so the save is refused and nothing
        // reaches the table.
        EXPECT_FALSE(p.SalvarComplemento());
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("Falta informação para salvar o dados !!")});
    }
    p.edtatalho->setText(QStringLiteral("QJO"));
    p.edtdesc_complemento->setText(QStringLiteral("QUEIJO"));
    ASSERT_TRUE(p.SalvarComplemento());
    // The same shortcut again, with a value typed with a point.
    p.Novo();
    // Four letters go in, but the row read below holds "QJO": the shortcut is cut to three and so
    // equals the first one, which complements allow.
    p.edtatalho->setText(QStringLiteral("QJOX"));
    p.edtdesc_complemento->setText(QStringLiteral("queijo duplo"));
    p.edtvalor_complemento->clear();
    p.edtvalor_complemento->setFocus();
    // Typed key by key so that the field's own input handling sees the point. Nothing moves the
    // focus away afterwards, so editingFinished is emitted by hand to get the "12,50" formatting.
    QTest::keyClicks(p.edtvalor_complemento, QStringLiteral("12.5"));
    emit p.edtvalor_complemento->editingFinished();
    EXPECT_EQ(p.edtvalor_complemento->text(), QStringLiteral("12,50"));
    ASSERT_TRUE(p.SalvarComplemento());
    const RowSet r = dm().dbdados.Select("select atalho,descricao,valor from complementos order by codigo");
    ASSERT_EQ(r.rows.size(), 2u);
    EXPECT_EQ(r.rows[0][0].toString(), QStringLiteral("QJO"));
    EXPECT_DOUBLE_EQ(r.rows[0][2].toDouble(), 0);
    EXPECT_EQ(r.rows[1][0].toString(), QStringLiteral("QJO"));
    EXPECT_EQ(r.rows[1][1].toString(), QStringLiteral("QUEIJO DUPLO"));
    EXPECT_DOUBLE_EQ(r.rows[1][2].toDouble(), 12.5);

    // Both rows have the shortcut "QJO", so only the description can pick one. Alterar and Apagar
    // then work on the row this makes current.
    ASSERT_TRUE(PaginaComplementos::tabela().Locate(QStringLiteral("descricao"), QStringLiteral("QUEIJO")));
    p.Alterar();
    EXPECT_EQ(p.edtvalor_complemento->text(), QStringLiteral("0,00"));
    {
        DialogResponderScope dialogos(confirmando());
        const int antes = beeps();
        p.Apagar();
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("O complemento selecionado será excluído ?!")});
        EXPECT_EQ(beeps(), antes + 1);
    }
    // Only the row located above is gone; its twin by shortcut stays.
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from complementos").toInt(), 1);
}

TEST_P(SmallTables, Departments)
{
    // Code 7 and reference "PAO" are both used below: the code by the picker and the hand-typed
    // department, the reference as a wrong entry in the code field.
    dm().dbdados.Exec("insert into produtos (codigo,ref,descricao,un,barra,venda) values (?,?,?,?,?,?)",
                      {7, QStringLiteral("PAO"), QStringLiteral("PAO FRANCES"), QStringLiteral("KG"),
                       QStringLiteral("7891234567895"), 14.9});
    auto& p = static_cast<PaginaDepartamentos&>(pagina("tsdepartamentos"));
    p.Carregar();
    p.Novo();
    p.edtatalhodep->setText(QStringLiteral("A"));
    // Picking the product saves at once and goes back to the list.
    produtos_.escolha = 7;
    // Runs PickerDeProduto::SearchProducts, which finds product 7. No call to SalvarDepartamento
    // is needed.
    p.BuscarProduto(QString());
    EXPECT_EQ(p.pgcdep->currentIndex(), 0);
    EXPECT_EQ(dm().dbdados.SelectValue("select codigo from dep where atalho='A'").toInt(), 7);
    EXPECT_EQ(PaginaDepartamentos::tabela().FieldByName(QStringLiteral("descricao")).AsString(),
              QStringLiteral("PAO FRANCES"));

    // A second "A" is refused; re-saving the first one is not.
    p.Novo();
    p.edtatalhodep->setText(QStringLiteral("A"));
    // A valid product code, which leaves the repeated shortcut as the only reason to refuse.
    p.edtcodigodep->setText(QStringLiteral("7"));
    {
        DialogResponderScope dialogos;
        EXPECT_FALSE(p.SalvarDepartamento());
        EXPECT_EQ(messages(dialogos),
                  QStringList{QString::fromUtf8("O atalho já existe. Não é possível duplicar atalho !")});
    }
    // A reference where the code belongs. The shortcut is still the duplicate "A" too, so the test
    // checks that one message appears, not which.
    p.edtcodigodep->setText(QStringLiteral("PAO"));
    {
        DialogResponderScope dialogos;
        EXPECT_FALSE(p.SalvarDepartamento());
        EXPECT_EQ(messages(dialogos).size(), 1);
    }
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from dep").toInt(), 1);
    p.Carregar();
    // The department holds the product's code; reference and unit shown here are those of product
    // 7.
    p.Alterar();
    EXPECT_EQ(p.edtrefdep->text(), QStringLiteral("PAO"));
    EXPECT_EQ(p.edtundep->text(), QStringLiteral("KG"));
    ASSERT_TRUE(p.SalvarDepartamento());
    // Still one row: saving after Alterar updates the department instead of adding another.
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from dep").toInt(), 1);
    {
        DialogResponderScope dialogos(confirmando());
        p.Apagar();
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("O departamento selecionado será excluído ?!")});
    }
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from dep").toInt(), 0);
}

TEST_P(SmallTables, PlanDeleteAsksWithoutABeep)
{
    dm().dbdados.Exec("insert into desdobra (descricao,parcelas,tipo) values ('30/60',2,0)");
    auto& p = static_cast<PaginaParcelamentos&>(pagina("tsparcelamentos"));
    p.Carregar();
    // The refusal goes first because the confirmed round deletes the only plan: the count is 1
    // after ESC and 0 after ENTER.
    for (bool confirma : {false, true}) {
        DialogResponderScope dialogos([confirma](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, confirma ? Qt::Key_Return : Qt::Key_Escape);
        });
        const int antes = beeps();
        p.Apagar();
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("O cadastro será excluido ?!")});
        // Unlike the complement's question, which adds exactly one beep, this one leaves the count
        // as it was.
        EXPECT_EQ(beeps(), antes);
        EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from desdobra").toInt(), confirma ? 0 : 1);
    }
}

QV_INSTANTIATE_BOTH_ENGINES(SmallTables);
