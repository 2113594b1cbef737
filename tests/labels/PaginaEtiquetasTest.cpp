// The settings window's "Etiquetas" tab: models with their defaults and
// stored values, the elements of a model in Tfrmedtitemetq, deletes.
#include "core/Transaction.h"
#include "labels/PaginaEtiquetas.h"
#include "labels/uedtitemetq.h"
#include "labels/uetiquetadora.h"
#include "labels/uetiquetadoragrafica.h"
#include "core/ui/RadioGroup.h"
#include "tests/labels/LabelFixture.h"
#include "tests/support/Fotografia.h"

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvtest;

// Tests drive the tab through its page object, calling the methods its buttons stand for, and then
// read the tables with SQL. A check therefore sees what was stored and not what the form still
// shows. As a TEST_P fixture, it runs each case once per engine.
class LabelModels : public LabelEngines {
protected:
    PaginaEtiquetas& aba()
    {
        auto* p = qobject_cast<PaginaEtiquetas*>(janela().Pagina(QStringLiteral("tsetiquetas")));
        EXPECT_NE(p, nullptr);
        return *p;
    }
    // A column name cannot be a bound parameter, so it is spliced into the statement; the tests
    // pass only literals. The model's code is bound.
    QVariant coluna(const char* c, int codigo)
    {
        return dm().dbdados.SelectValue(
            QStringLiteral("select %1 from etiquetas where codigo=?").arg(QString::fromLatin1(c)), {codigo});
    }
    // A new model saved with the description given.
    int novoModelo(const QString& descricao)
    {
        PaginaEtiquetas& p = aba();
        p.Carregar();
        p.Novo();
        p.edtdescricao_etiqueta->setText(descricao);
        EXPECT_TRUE(p.SalvarModelo());
        // Read after the save, from the edit that shows the model's code. It is the key that the
        // elements carry in etiq1.numero.
        return p.edtcodigo_etiqueta->text().toInt();
    }
    // The element window, answered by `acao` (null: cancelled).
    void elemento(const std::function<void(Tfrmedtitemetq&)>& acao, bool novo = true)
    {
        // The responder has to exist before NovoItem or AlterarItem runs, because the window is
        // answered while that call is still open. The cast lets other dialogs pass untouched, and
        // an empty `acao` tests false, so the element window then gets no input.
        DialogResponderScope dialogos([&](DialogRequest& r) {
            if (auto* w = qobject_cast<Tfrmedtitemetq*>(r.dialog.data()); w && acao)
                acao(*w);
        });
        novo ? aba().NovoItem() : aba().AlterarItem();
    }
};

TEST_P(LabelModels, NewModelDefaultsAndWhatTheSaveStores)
{
    PaginaEtiquetas& p = aba();
    p.Carregar();
    p.Novo();
    EXPECT_TRUE(janela().nova_etiqueta);
    EXPECT_EQ(p.pgcetiqueta->currentIndex(), 1);
    EXPECT_EQ(p.rgetq_modelo->itemIndex(), 1); // PPLA
    EXPECT_EQ(p.rgetq_resolucao->itemIndex(), 0); // 203 DPI
    EXPECT_EQ(p.cbetq_codigo_pagina->currentText(), QStringLiteral("Nenhum"));
    EXPECT_EQ(p.edtetq_Temperatura->text(), QStringLiteral("14"));
    EXPECT_EQ(p.edtetq_largura->text(), QStringLiteral("50"));
    EXPECT_EQ(p.edtetq_altura->text(), QStringLiteral("50"));
    for (QLineEdit* e : {p.edtetq_Margem_esquerda, p.edtetq_px, p.edtetq_py})
        EXPECT_EQ(e->text(), QStringLiteral("0"));
    EXPECT_TRUE(p.cbetq_ativar_avanco->isChecked());
    // isHidden reads the panel's own flag. isVisible would also be false whenever the window
    // around it is not on screen, and would prove nothing here.
    EXPECT_TRUE(p.pnetqitens->isHidden());

    p.edtdescricao_etiqueta->setText(QStringLiteral("GONDOLA"));
    p.cbetq_codigo_pagina->setCurrentIndex(2); // 850
    p.rgetq_resolucao->setItemIndex(1); // 300 DPI
    p.rgetq_modelo->setItemIndex(0); // EPL II
    ASSERT_TRUE(p.SalvarModelo());
    // The elements panel appears only once the model is stored, since an element row needs the
    // model's code.
    EXPECT_FALSE(p.pnetqitens->isHidden());
    const int codigo = p.edtcodigo_etiqueta->text().toInt();
    EXPECT_EQ(coluna("ETQ_PaginaDeCodigo", codigo).toInt(), 2);
    EXPECT_EQ(coluna("ETQ_DPI", codigo).toInt(), 1);
    // Code page and resolution are stored as their item index (2 and 1 above), but the language is
    // not: item 0 is stored as 4.
    EXPECT_EQ(coluna("ETQ_Modelo", codigo).toInt(), 4);
    // The test never touched the inputs behind these two columns, so 0 and true are what an
    // untouched form stores.
    EXPECT_EQ(coluna("ETQ_Avanco", codigo).toInt(), 0);
    EXPECT_TRUE(coluna("ETQ_BackFeed", codigo).toBool());
    // A second save edits the same row.
    p.rgetq_modelo->setItemIndex(3);
    ASSERT_TRUE(p.SalvarModelo());
    // Still one row: after the first save the page must treat the model as existing, or the second
    // save would insert a duplicate.
    EXPECT_EQ(count(QStringLiteral("select count(*) from etiquetas")), 1);
    // Item 3 is stored as 3, unlike item 0, which was stored as 4.
    EXPECT_EQ(coluna("ETQ_Modelo", codigo).toInt(), 3);
}

// The reverse of the mapping the save applies: 4 selects item 0, while 1 to 3 select the item of
// the same number. NULL, 0 and 9 fall back to item 1, the default of a new model. Note that a
// stored 0 does not select item 0.
TEST_P(LabelModels, LanguageReadAsTheDriversNumber)
{
    const struct {
        const char* guardado;
        int item;
    } casos[] = {{"4", 0}, {"1", 1}, {"2", 2}, {"3", 3}, {"NULL", 1}, {"0", 1}, {"9", 1}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.guardado);
        exec(QStringLiteral("delete from etiquetas"));
        // The value goes in as SQL text so that NULL arrives as a real null and not as a
        // four-letter string.
        exec(QStringLiteral("insert into etiquetas (codigo, descricao, ETQ_Modelo) values (1, 'X', %1)")
                 .arg(QString::fromLatin1(c.guardado)));
        // The row was replaced behind the page's back, so the list is read again before Alterar
        // opens it.
        aba().Carregar();
        aba().Alterar();
        EXPECT_EQ(aba().rgetq_modelo->itemIndex(), c.item);
    }
}

TEST_P(LabelModels, RefusedSavesStoreNothing)
{
    PaginaEtiquetas& p = aba();
    p.Carregar();
    p.Novo();
    {
        // Each refusal has its own responder scope, so the list compared holds that attempt's
        // message alone.
        DialogResponderScope dialogos;
        EXPECT_FALSE(p.SalvarModelo());
        EXPECT_EQ(messages(dialogos), QStringList{QStringLiteral("Falta dados para salvar a etiqueta !!")});
    }
    p.edtdescricao_etiqueta->setText(QStringLiteral("GONDOLA"));
    // setText bypasses whatever filters typed keys, so "1A" reaches the save and its own integer
    // check has to refuse it.
    p.edtetq_px->setText(QStringLiteral("1A"));
    {
        DialogResponderScope dialogos;
        EXPECT_FALSE(p.SalvarModelo());
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8(
                                          "O valor informado em \"Posição X\" não é um número inteiro válido !")});
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from etiquetas")), 0);
    EXPECT_TRUE(p.pnetqitens->isHidden());
}

TEST_P(LabelModels, ElementsOfAModel)
{
    const int codigo = novoModelo(QStringLiteral("GONDOLA"));
    PaginaEtiquetas& p = aba();
    // With no elements, altering and deleting answer with the same message, and neither opens the
    // element window.
    for (QPushButton* b : {p.btaltera_item, p.btapaga_item}) {
        DialogResponderScope dialogos;
        b->click();
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("Não existe nenhum item para alterar !")});
    }
    // Cancelled: nothing stored.
    elemento({});
    EXPECT_EQ(count(QStringLiteral("select count(*) from etiq1")), 0);
    // A new element: defaults, the field panel for a catalogue source, the
    // field's code from the item's first three figures.
    elemento([](Tfrmedtitemetq& w) {
        EXPECT_EQ(w.edtmultiplicadorv->text(), QStringLiteral("2"));
        EXPECT_EQ(w.edtalturacodbarras->text(), QStringLiteral("90"));
        EXPECT_TRUE(w.cbimprimirreverso->isChecked());
        EXPECT_FALSE(w.pntexto->isHidden());
        EXPECT_TRUE(w.pnbarras->isHidden());
        EXPECT_FALSE(w.pnliteral->isHidden());
        w.cbfonte_de_dados->setCurrentIndex(2); // clients
        EXPECT_TRUE(w.pnliteral->isHidden());
        EXPECT_FALSE(w.pncampo->isHidden());
        // Found by prefix because an entry starts with its three-digit code; the rest of its text
        // does not matter here. ASSERT_GE leaves only this lambda, and the row count below then
        // fails too.
        const int i = w.cbcampodados->findText(QStringLiteral("012"), Qt::MatchStartsWith);
        ASSERT_GE(i, 0);
        w.cbcampodados->setCurrentIndex(i);
        w.edtetq_px->clear();
        // Sent as key events, unlike a setText, so the edit's input filter applies and drops the
        // "x".
        QTest::keyClicks(w.edtetq_px, QStringLiteral("5x"));
        EXPECT_EQ(w.edtetq_px->text(), QStringLiteral("5"));
        w.btsalvar->click();
    });
    RowSet rs = dm().dbdados.Select(
        QStringLiteral("select numero, dado_campo, Horizontal, MultiplicadorV, AlturaCodBarras from etiq1"));
    ASSERT_EQ(rs.rows.size(), 1u);
    EXPECT_EQ(rs.rows[0].value(0).toInt(), codigo);
    // The prefix "012" is stored as the number 12.
    EXPECT_EQ(rs.rows[0].value(1).toInt(), 12);
    EXPECT_EQ(rs.rows[0].value(2).toInt(), 5);
    EXPECT_EQ(rs.rows[0].value(3).toInt(), 2);
    EXPECT_EQ(rs.rows[0].value(4).toInt(), 90); // the hidden bar-code panel is written too
    // Altering it opens on the stored field; a box hides the data-field's
    // source in the list.
    elemento(
        [](Tfrmedtitemetq& w) {
            EXPECT_TRUE(w.cbcampodados->currentText().startsWith(QStringLiteral("012 ")));
            w.rgtipocomponente->setItemIndex(2);
            w.AjustarPaineis();
            EXPECT_FALSE(w.pncaixa->isHidden());
            w.btsalvar->click();
        },
        false);
    DataSet& itens = PaginaEtiquetas::tbletiq1();
    ASSERT_EQ(itens.RecordCount(), 1);
    EXPECT_EQ(itens.FieldByName(QStringLiteral("desc_operacao")).AsString(), QString::fromUtf8("Retângulo"));
    EXPECT_TRUE(itens.FieldByName(QStringLiteral("desc_fonte")).AsString().isEmpty());

    // Deleting the model takes its elements.
    novoModelo(QStringLiteral("OUTRA"));
    // Saved with its defaults, this element belongs to OUTRA, the model created last. With the one
    // above, that makes two rows.
    elemento([](Tfrmedtitemetq& w) { w.btsalvar->click(); });
    EXPECT_EQ(count(QStringLiteral("select count(*) from etiq1")), 2);
    p.Carregar();
    // Apagar works on the current row of the shared list, so the cursor is moved to the first
    // model; otherwise the wrong one could go.
    ASSERT_TRUE(PaginaEtiquetas::tbletiquetas().Locate(QStringLiteral("codigo"), codigo));
    {
        DialogResponderScope dialogos([](DialogRequest& r) { QTest::keyClick(r.dialog, Qt::Key_Return); });
        p.Apagar();
    }
    EXPECT_EQ(count(QStringLiteral("select count(*) from etiquetas")), 1);
    EXPECT_EQ(count(QStringLiteral("select count(*) from etiq1")), 1);
    // One element is left and none carries the deleted code, so the survivor is OUTRA's.
    EXPECT_EQ(count(QStringLiteral("select count(*) from etiq1 where numero=%1").arg(codigo)), 0);
}

// ENTER in the element window: from a field that leaves it to the window it
// saves the element; on "ESC - Cancelar" while that has the focus it cancels.
TEST_P(LabelModels, EnterSavesAnElementOrPressesTheFocusedButton)
{
    novoModelo(QStringLiteral("GONDOLA"));
    elemento([](Tfrmedtitemetq& w) {
        w.btvolta->setFocus();
        QTest::keyClick(w.btvolta, Qt::Key_Return);
        // Checked inside the responder: the key press itself must close the window, before the
        // call that opened it returns.
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Rejected);
    });
    EXPECT_EQ(count(QStringLiteral("select count(*) from etiq1")), 0);
    elemento([](Tfrmedtitemetq& w) {
        QTest::keyClicks(w.edtliteral, QStringLiteral("oferta"));
        QTest::keyClick(w.edtliteral, Qt::Key_Return);
        EXPECT_FALSE(w.isVisible());
        EXPECT_EQ(w.result(), QDialog::Accepted);
    });
    // Typed as "oferta" and stored as "OFERTA": the literal is upper-cased on its way to the
    // table.
    EXPECT_EQ(dm().dbdados.SelectValue(QStringLiteral("select dado_literal from etiq1")).toString(),
              QStringLiteral("OFERTA"));
}

// QV_SCREENSHOTS=<folder>: both label screens, the "Etiquetas" tab with a
// model and its elements, and the element window, as an operator sees them.
TEST_P(LabelModels, Screenshots)
{
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    // One engine is enough, as both would write the same file names.
    if (pasta.isEmpty() || isPostgres())
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the pictures";
    auto salvar = [](QWidget& w, const char* nome) {
        w.show();
        // Waits until the window system has exposed the window, since a picture taken earlier
        // could be blank. The assertion leaves only this lambda, so later pictures are still
        // attempted.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&w));
        qvtest::SalvarTela(w, nome);
    };
    produto(1, QStringLiteral("PICANHA BOVINA KG"), QStringLiteral("7891234567895"), 59.9, QStringLiteral("P1"));
    layout(1, QStringLiteral("GONDOLA 40X25"));
    layout(2, QStringLiteral("PRATELEIRA 60X30"));
    exec("insert into modetq (descricao, margem_esquerda, margem_superior, distancia_lateral, "
         "distancia_vertical, qtde_colunas, largura, altura) values ('MANUAL', 5, 10, 3, 8, 2, 344, 142), "
         "('PIMACO 6180', 5, 12, 3, 0, 4, 0, 0)");
    lista(1);
    {
        Tfrmetiquetadora f;
        f.FormActivate();
        f.edtetq_impressora_nome->setText(QStringLiteral("Argox-OS214"));
        f.cbetq_etiqueta->setCurrentIndex(0);
        salvar(f, "etiquetadora.png");
    }
    {
        Tfrmetiquetadoragrafica f;
        f.FormActivate();
        f.EscolherModelo(1);
        salvar(f, "etiquetadora-grafica.png");
    }
    // There is no where clause, so both models leave the script mode that layout() gave them.
    exec("update etiquetas set ETQ_Impressao_por_Script=false, ETQ_Temperatura=14, ETQ_Largura=50, ETQ_Altura=50");
    // layout() already stored an element with operacao 0 for model 1; these add 1 and 2, so the
    // list shows three different kinds.
    exec("insert into etiq1 (numero, operacao, Horizontal, Vertical, TipoBarras, AlturaCodBarras, dado_fonte, "
         "dado_campo) values (1, 1, 20, 60, 0, 90, 1, 3), (1, 2, 5, 5, 0, 0, 0, 0)");
    janela().resize(1000, 700);
    janela().MostrarAba(QStringLiteral("tsetiquetas"));
    aba().Carregar();
    salvar(janela(), "configuracoes-etiquetas.png");
    aba().Alterar();
    salvar(janela(), "configuracoes-etiqueta-modelo.png");
    // The window is built by hand here, not through AlterarItem, so the test itself sets the
    // current element and clears `novo` before FormActivate fills the form.
    PaginaEtiquetas::tbletiq1().First();
    Tfrmedtitemetq w;
    w.novo = false;
    w.FormActivate();
    salvar(w, "edicao-item-etiqueta.png");
}

QV_INSTANTIATE_BOTH_ENGINES(LabelModels);
