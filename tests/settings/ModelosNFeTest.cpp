// The NF-e operation models: list, editor, the two-step save of a new model,
// the old -1 values, the pickers and the refusals.
#include "core/DataSet.h"
#include "core/LookupScreens.h"
#include "settings/PaginaModelosNFe.h"
#include "settings/SettingsPickers.h"
#include "tests/settings/SettingsFixture.h"

#include <QCheckBox>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvtest;

// Fixture that opens the models page, already loaded, before each test. It also gives the tests
// direct reads of the operacao table, so that they compare stored values and not only what the
// page shows.
class OperationModels : public SettingsEngines {
protected:
    void SetUp() override
    {
        SettingsEngines::SetUp();
        // Without a data module the page is not fetched and pagina_ stays null. The test bodies
        // dereference it straight away, so they depend on this point being passed.
        if (!HasDm())
            return;
        pagina_ = static_cast<PaginaModelosNFe*>(janela().Pagina(QStringLiteral("tsmodelosnfe")));
        pagina_->Carregar();
    }
    void TearDown() override
    {
        // Both pickers are installed through static calls and outlive the test. One of the lambdas
        // refers to a local variable, so they are removed before the base class takes the rest
        // down.
        SettingsPickers::InstalarSeletorCfop({});
        LookupScreens::InstalarBuscaCliente({});
        SettingsEngines::TearDown();
    }
    // A bound parameter cannot stand for a column name, so the name goes into the SQL text and
    // only the code is bound. Pass column names written in the tests, not outside text.
    QVariant coluna(const char* c, int codigo)
    {
        return dm().dbdados.SelectValue(
            QStringLiteral("select %1 from operacao where codigo=?").arg(QString::fromLatin1(c)), {codigo});
    }
    // The highest code, taken as that of the row just inserted. On an empty table max() gives
    // NULL, which becomes 0.
    int ultimo() { return dm().dbdados.SelectValue("select max(codigo) from operacao").toInt(); }

    PaginaModelosNFe* pagina_ = nullptr;
};

TEST_P(OperationModels, NewModelWithOnlyADescription)
{
    PaginaModelosNFe& p = *pagina_;
    // Novo() raises novo_modelo on the window and turns to the editor, page 1. A successful save
    // turns back to the list, page 0.
    p.Novo();
    EXPECT_TRUE(janela().novo_modelo);
    EXPECT_EQ(p.pgcoperacao->currentIndex(), 1);
    p.edtdescricao->setText(QStringLiteral("VENDA D'AGUA"));
    ASSERT_TRUE(p.SalvarModelo());
    const int codigo = ultimo();
    // The code is not typed: it exists only once the row is saved, and the page must then show it.
    EXPECT_EQ(p.edtnumero->text(), QString::number(codigo));
    EXPECT_EQ(coluna("descricao", codigo).toString(), QStringLiteral("VENDA D'AGUA"));
    // Radio groups nobody touched read back as 0, the first item, and not as the -1 found in old
    // rows.
    EXPECT_EQ(coluna("efeito_entrada_saida", codigo).toInt(), 0);
    EXPECT_EQ(coluna("finalidade_da_emissao", codigo).toInt(), 0);
    EXPECT_EQ(coluna("transporte_frete_por_conta_de", codigo).toInt(), 0);
    // A missing carrier is NULL and not 0, so the row does not point to a customer with code 0.
    EXPECT_TRUE(coluna("transporte_codigo_transortador", codigo).isNull());
    EXPECT_DOUBLE_EQ(coluna("produtospdif", codigo).toDouble(), 0);
    EXPECT_DOUBLE_EQ(coluna("produtospdifinterest", codigo).toDouble(), 0);
    EXPECT_TRUE(coluna("produtos_cfop", codigo).toString().isEmpty());
    EXPECT_EQ(p.pgcoperacao->currentIndex(), 0);
    // Saving a new model takes two steps, and both must end in the same row. A second insert would
    // make this 2.
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from operacao").toInt(), 1);
}

TEST_P(OperationModels, EditorTable)
{
    // The customer must exist before the reload below: the carrier's name is not typed in the
    // editor but looked up from code 55.
    dm().dbdados.Exec("insert into cliente (codigo,nome) values (?,?)", {55, QStringLiteral("TRANSPORTES D'ALVA")});
    PaginaModelosNFe& p = *pagina_;
    p.Novo();
    // One line for each control: what is typed, the column, the value expected there and the text
    // shown after a reload. The last two can differ from what was typed: "1.234,5" is stored as
    // 1234.5 and comes back as "1.234,50".
    const struct {
        QWidget* controle;
        QVariant digitado;
        const char* coluna;
        QVariant guardado;
        QString recarregado;
    } linhas[] = {
        {p.edtdescricao, "REMESSA D'CONSERTO", "descricao", "REMESSA D'CONSERTO", "REMESSA D'CONSERTO"},
        {p.edtnatureza, "REMESSA", "natureza_da_operacao", "REMESSA", "REMESSA"},
        {p.rgfinalidade, 1, "finalidade_da_emissao", 1, "1"},
        {p.rgefeito, 1, "efeito_entrada_saida", 1, "1"},
        {p.rgfrete, 2, "transporte_frete_por_conta_de", 2, "2"},
        {p.edtobs1_nfe, "linha 1 d'obs", "obs_linha1", "linha 1 d'obs", "linha 1 d'obs"},
        {p.edtobs5_nfe, "linha 5", "obs_linha5", "linha 5", "linha 5"},
        {p.edtcodigotransp, "55", "transporte_codigo_transortador", 55, "55"},
        {p.edtcfop_modelo, "915", "produtos_cfop", "915", "915"},
        {p.edtcsosn_modelo, "400", "produtos_csosn", "400", "400"},
        {p.edtcstipi, "53", "produtos_cst_ipi", "53", "53"},
        {p.edtcstpiscofins, "49", "produtos_cst_pis_cofins", "49", "49"},
        {p.edtcfop_st_modelo, "403", "produtos_cfop_st", "403", "403"},
        {p.edtcsosn_anp_modelo_i, "500", "produtos_csosn_ANP_interestadual", "500", "500"},
        {p.edtdiferimento, "33,33", "produtospdif", 33.33, "33,33"},
        {p.edtdiferimentointerest, "1.234,5", "produtospdifinterest", 1234.5, "1.234,50"},
        {p.cbcreditoicms, true, "aproveitamento_de_credito_ICMS", true, "true"},
        {p.cbtributos, false, "tributos_transparencia_fiscal", false, "false"},
        {p.cbignorarprod6, true, "produtosignorarprod6", true, "true"},
    };
    for (const auto& l : linhas)
        preencher(l.controle, l.digitado);
    ASSERT_TRUE(p.SalvarModelo());
    const int codigo = ultimo();
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.coluna);
        const QVariant v = coluna(l.coluna, codigo);
        // The expected value's type picks the comparison. Fractions are compared as doubles.
        // Booleans need toBool(), since an engine may hand back a number whose text is "1" and not
        // "true". The rest is compared as text, so 55 and "55" match.
        if (l.guardado.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(v.toDouble(), l.guardado.toDouble());
        else if (l.guardado.typeId() == QMetaType::Bool)
            EXPECT_EQ(v.toBool(), l.guardado.toBool());
        else
            EXPECT_EQ(v.toString(), l.guardado.toString());
    }
    // A new model after this one shows none of its codes or deferrals.
    p.Novo();
    for (const auto& l : linhas) {
        // Only text fields must be empty; the cast gives null for radio groups and check boxes.
        // The two deferral fields are left out because their blank state is "0,00", checked below.
        if (qobject_cast<QLineEdit*>(l.controle) && l.controle != p.edtdiferimento
            && l.controle != p.edtdiferimentointerest) {
            EXPECT_TRUE(mostrado(l.controle).isEmpty()) << l.coluna;
        }
    }
    EXPECT_EQ(p.edtdiferimento->text(), QStringLiteral("0,00"));
    EXPECT_EQ(p.edtnometransp->text(), QString());
    // These groups were set to 1 and 2 above, so 0 shows that Novo() resets them.
    EXPECT_EQ(p.rgefeito->itemIndex(), 0);
    EXPECT_EQ(p.rgfrete->itemIndex(), 0);

    p.Carregar();
    // Alterar() edits the row the list's data set stands on. The list is therefore loaded again to
    // contain the new row, then moved to it, before the editor is opened.
    ASSERT_TRUE(PaginaModelosNFe::tbloperacoes().Locate(QStringLiteral("codigo"), codigo));
    p.Alterar();
    for (const auto& l : linhas)
        EXPECT_EQ(mostrado(l.controle), l.recarregado) << l.coluna;
    EXPECT_EQ(p.edtnometransp->text(), QStringLiteral("TRANSPORTES D'ALVA"));

    // A cleared carrier is stored as NULL.
    p.edtcodigotransp->clear();
    ASSERT_TRUE(p.SalvarModelo());
    EXPECT_TRUE(coluna("transporte_codigo_transortador", codigo).isNull());
}

// Rows written by older versions hold -1 in the radio columns.
TEST_P(OperationModels, OldMinusOneValues)
{
    // What each stored value selects. A -1 means something different in each column: item 0 for
    // the purpose, no item for the effect and item 3 for the freight. NULL gives item 0 for
    // purpose and freight, and ordinary values select the item of the same number.
    const struct {
        QVariant finalidade, efeito, frete;
        int itemFinalidade, itemEfeito, itemFrete;
    } casos[] = {
        {-1, -1, -1, 0, -1, 3},
        {QVariant(), 1, QVariant(), 0, 1, 0},
        {3, 0, 2, 3, 0, 2},
    };
    for (const auto& c : casos) {
        dm().dbdados.Exec("insert into operacao (descricao,finalidade_da_emissao,efeito_entrada_saida,"
                          "transporte_frete_por_conta_de) values (?,?,?,?)",
                          {QStringLiteral("M"), c.finalidade, c.efeito, c.frete});
        const int codigo = ultimo();
        // The row was inserted behind the page's back, so the list must be loaded again before
        // Locate can find it.
        pagina_->Carregar();
        ASSERT_TRUE(PaginaModelosNFe::tbloperacoes().Locate(QStringLiteral("codigo"), codigo));
        pagina_->Alterar();
        EXPECT_EQ(pagina_->rgfinalidade->itemIndex(), c.itemFinalidade);
        EXPECT_EQ(pagina_->rgefeito->itemIndex(), c.itemEfeito);
        EXPECT_EQ(pagina_->rgfrete->itemIndex(), c.itemFrete);
    }
}

TEST_P(OperationModels, PickersAndRefusals)
{
    PaginaModelosNFe& p = *pagina_;
    QString cfop;
    // The picker returns whatever cfop holds at that moment, so changing the variable between
    // calls plays the next answer.
    SettingsPickers::InstalarSeletorCfop([&] { return cfop; });
    p.Novo();
    p.edtcfop_modelo_i->setText(QStringLiteral("949"));
    cfop = QStringLiteral("5102");
    // Only the last three digits are kept: the chosen 5102 goes into the field as 102, the same
    // short form as the codes typed in the editor test.
    p.EscolherCfop(p.edtcfop_modelo);
    EXPECT_EQ(p.edtcfop_modelo->text(), QStringLiteral("102"));
    cfop.clear(); // cancelled
    // An empty answer means the picker was cancelled, and the 949 already in the field must
    // survive it.
    p.EscolherCfop(p.edtcfop_modelo_i);
    EXPECT_EQ(p.edtcfop_modelo_i->text(), QStringLiteral("949"));

    dm().dbdados.Exec("insert into cliente (codigo,nome) values (?,?)", {12, QStringLiteral("FRETES SA")});
    LookupScreens::InstalarBuscaCliente([](const PedidoCliente& pedido) {
        ClienteEscolhido c;
        // The customer is only returned when the request has consulta set, so the check below also
        // proves that the page asks in that mode.
        if (pedido.consulta)
            c.codigo = 12;
        return c;
    });
    p.EscolherTransportador();
    EXPECT_EQ(p.edtcodigotransp->text(), QStringLiteral("12"));
    EXPECT_EQ(p.edtnometransp->text(), QStringLiteral("FRETES SA"));

    {
        DialogResponderScope dialogos;
        p.edtdescricao->clear();
        // A refused save returns false, shows a single message and writes nothing, as the row
        // count after this block confirms.
        EXPECT_FALSE(p.SalvarModelo());
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("A operação não possui nome descritivo !!")});
    }
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from operacao").toInt(), 0);
    {
        DialogResponderScope dialogos;
        p.Carregar();
        // With an empty list there is no row to delete: the page says so and asks no question.
        p.Apagar();
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("Não existe ítem para excluir !!")});
    }
    // DEL asks first; confirmed, the row goes.
    dm().dbdados.Exec("insert into operacao (descricao) values (?)", {QStringLiteral("X")});
    p.Carregar();
    // Refusing comes first because it keeps the row for the second pass. Escape leaves the count
    // at 1, then Return brings it to 0.
    for (bool confirma : {false, true}) {
        DialogResponderScope dialogos([confirma](DialogRequest& r) {
            // The key goes to the dialog itself, as an operator would answer. A request may come
            // without a dialog widget, hence the check.
            if (r.dialog)
                QTest::keyClick(r.dialog, confirma ? Qt::Key_Return : Qt::Key_Escape);
        });
        QTest::keyClick(p.dbgridoperacao, Qt::Key_Delete);
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("O ítem selecionado será excluído ?!")});
        EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from operacao").toInt(), confirma ? 0 : 1);
    }
}

TEST_P(OperationModels, GridKeys)
{
    dm().dbdados.Exec("insert into operacao (descricao) values (?)", {QStringLiteral("PRIMEIRO")});
    PaginaModelosNFe& p = *pagina_;
    p.Carregar();
    // Insert on the list does the same as Novo(): the flag is raised and the editor shown.
    QTest::keyClick(p.dbgridoperacao, Qt::Key_Insert);
    EXPECT_TRUE(janela().novo_modelo);
    EXPECT_EQ(p.pgcoperacao->currentIndex(), 1);
    QTest::keyClick(p.edtdescricao, Qt::Key_Escape); // back to the list, nothing written
    EXPECT_EQ(p.pgcoperacao->currentIndex(), 0);
    // Return opens the selected row for editing. The flag raised by Insert must be down by now, or
    // the edit would still count as a new model.
    QTest::keyClick(p.dbgridoperacao, Qt::Key_Return);
    EXPECT_FALSE(janela().novo_modelo);
    EXPECT_EQ(p.edtdescricao->text(), QStringLiteral("PRIMEIRO"));
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from operacao").toInt(), 1);
}

QV_INSTANTIATE_BOTH_ENGINES(OperationModels);
