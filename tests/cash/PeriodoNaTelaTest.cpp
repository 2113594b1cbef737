// The period tabs of "Relatórios" offscreen on both engines: what the
// operator keys into "Movimentos" and "Relação geral de produtos", what the
// edits show after each run, the drill-downs and the two page reports as
// PDF text; the payment-form boxes; the shift's expenses corrected and
// deleted under their rights; the shift's deliveries with their colours,
// their actions and their statement (golden text at 48 columns).
#include "cash/FormasPeriodo.h"
#include "cash/ui/AbaAgrupamento.h"
#include "cash/ui/AbaComprados.h"
#include "cash/ui/AbaEntregas.h"
#include "cash/ui/AbaEstatistica.h"
#include "cash/ui/AbaEstoque.h"
#include "cash/ui/AbaFormasPeriodo.h"
#include "cash/ui/AbaGerencial.h"
#include "cash/ui/AbaHorario.h"
#include "cash/ui/AbaMovimentosPeriodo.h"
#include "cash/ui/AbaMovimentosTurno.h"
#include "cash/ui/AbaProdutosPeriodo.h"
#include "cash/ui/AbasDespesas.h"
#include "cash/ui/udespesa.h"
#include "core/ui/GradeColunas.h"
#include "cash/ui/uresumocaixa.h"
#include "clients/ui/RelatorioLista.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/ui/RadioGroup.h"
#include "platform/report/PdfOutput.h"
#include "tests/cash/PeriodoFixture.h"
#include "pos/EtapasProducao.h"
#include "tests/support/Fotografia.h"
#include "tests/support/GoldenFile.h"
#include "tests/support/PdfTools.h"

#include <QAbstractItemModel>
#include <QCheckBox>
#include <QLayout>
#include <QComboBox>
#include <QLineEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRegularExpression>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

#include <functional>

namespace {

// Drives the report window as an operator would: each test builds Tfrmresumocaixa over the July
// 2024 data, selects a tab, fills its edits, runs it and reads back edits, grids and datasets. The
// same totals are reached by several routes (sales, products, groups, sale types), so a filter
// applied to one summary and forgotten in another shows up as a difference. Selecting a tab is
// part of the behaviour under test, since it loads the shift's tabs and resets the products
// report. Dialogs are answered by a DialogResponderScope, and the texts they showed are compared
// through lidos.
class PeriodoNaTela : public qvtest::PeriodoEngines {
protected:
    // Writes the report to a PDF and returns its text. The folder is static, so it lasts until the
    // program ends, and each call writes to the same file name; the text is therefore extracted
    // before returning.
    static QString pdf(const RelatorioLista& r)
    {
        static QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("relatorio.pdf"));
        qvreport::writePdf(PaginasRelatorioLista(r), arquivo);
        return qvtest::pdfText(arquivo);
    }
    // Adds up a column by walking the dataset, which leaves the cursor at the end. A caller that
    // then needs a certain row has to Locate it again.
    static double somaDaColuna(DataSet& d, const char* coluna)
    {
        double s = 0;
        for (d.First(); !d.Eof(); d.Next())
            s += d.FieldByName(QLatin1String(coluna)).AsFloat();
        return s;
    }
};

// The report window, shown: the whole window, its frame included, fits a
// 1366 x 768 screen.
TEST_P(PeriodoNaTela, TheWholeWindowFitsTheScreen)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    f.show();
    // The frame is measured next, and the window system gives a window its frame only when it is
    // shown, hence the wait.
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(qvtest::MolduraCabeNaTela(f));
    f.Fechar();
}

// Until a report is processed its results are hidden, and its filters stay
// together at the top of the tab, each row at its own height, instead of
// spreading over the empty window; once processed the results take the room.
TEST_P(PeriodoNaTela, ReportsKeepTheirFiltersTogetherUntilProcessed)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    // Each tab with the panel that holds its results.
    const std::pair<QWidget*, QWidget*> relatorios[] = {
        {f.movimentosPeriodo, f.movimentosPeriodo->pnvendas},
        {f.produtosPeriodo, f.produtosPeriodo->pnresumoprodgeral},
        {f.comprados, f.comprados->pncompras},
        {f.gerencial, f.gerencial->pngerencial},
        {f.estoque, f.estoque->pnestoque},
        {f.formasPeriodo, f.formasPeriodo->pnresumoformas},
        {f.estatistica, f.estatistica->pnestatistico},
        {f.agrupamento, f.agrupamento->Panel1},
        {f.horario, f.horario->Panel2},
    };
    for (const auto& [aba, resultados] : relatorios) {
        SCOPED_TRACE(aba->objectName().toStdString());
        f.pgc->setCurrentWidget(aba);
        // Lets the pending layout events run, so the geometries read below belong to the tab just
        // selected.
        QCoreApplication::processEvents();
        // isHidden tells that the panel itself was hidden; isVisible would also be false merely
        // because a parent is not shown.
        ASSERT_TRUE(resultados->isHidden());
        QLayout* l = resultados->parentWidget()->layout();
        ASSERT_NE(l, nullptr);
        const int fim = l->indexOf(resultados);
        // The layout items before the results are the filter rows. Index 0 would mean no filters
        // above the panel, and -1 that the panel is not in this layout at all.
        ASSERT_GT(fim, 0);
        int baixo = 0;
        for (int i = 0; i < fim; ++i) {
            QLayoutItem* item = l->itemAt(i);
            // Items with nothing visible in them take no room and would only distort the measures.
            if (item->isEmpty())
                continue;
            // A row may be as tall as its hint or its minimum, whichever is larger; anything above
            // that is empty space the layout spread into it.
            EXPECT_LE(item->geometry().height(), std::max(item->sizeHint().height(), item->minimumSize().height()))
                << "row " << i;
            baixo = std::max(baixo, item->geometry().bottom());
        }
        // The lowest edge of the filters stays in the upper half of the tab.
        EXPECT_LT(baixo, resultados->parentWidget()->height() / 2);
        // Pictures are saved on request only, and from a single engine, so that the second run
        // does not write the same files again.
        if (qEnvironmentVariableIsSet("QV_SCREENSHOTS") && GetParam() == SqlEngine::SQLite
            && (aba == f.formasPeriodo || aba == f.horario))
            qvtest::SalvarTela(f,
                               aba == f.horario ? "relatorios-horario-filtros.png" : "relatorios-formas-filtros.png");
    }
    // Processed, the stock's results fill what the filters leave.
    f.pgc->setCurrentWidget(f.estoque);
    f.estoque->processar();
    QCoreApplication::processEvents();
    EXPECT_GT(f.estoque->pnestoque->height(), f.estoque->height() * 3 / 4);
    f.Fechar();
}

// The kinds of payment of "Movimento de Formas" read in words, as the
// DANFCe prints them, never as names written together.
TEST_P(PeriodoNaTela, TheKindsOfPaymentReadInWords)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    QStringList juntos;
    // A small letter followed directly by a capital marks two words run together, as in
    // "CartaoCredito". The offending captions are collected so that a failure lists them together.
    for (const QCheckBox* c : f.formasPeriodo->tipos)
        if (c->text().contains(QRegularExpression(QStringLiteral("[a-z][A-Z]"))))
            juntos << c->text();
    EXPECT_EQ(juntos, QStringList());
    EXPECT_EQ(f.formasPeriodo->tipos.value(2)->text(), "Cartão de Crédito");
    f.Fechar();
}

TEST_P(PeriodoNaTela, MovimentosListsTotalsAndPrintsThePeriod)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    AbaMovimentosPeriodo& m = *f.movimentosPeriodo;
    f.pgc->setCurrentWidget(&m);
    EXPECT_FALSE(m.pnvendas->isVisibleTo(&f));
    m.edtdtivendas->setText("01/07/2024");
    m.edtdtfvendas->setText("31/07/2024");
    ASSERT_TRUE(m.processar());
    EXPECT_TRUE(m.pnvendas->isVisibleTo(&f));
    DataSet& cupom = tblcupomRelatorios();
    // Sales 901, 1001, 1002, 1003, 2001, 2002 and 2005. The reversed 1004 and 2003 are left out,
    // and 2004 falls in August.
    EXPECT_EQ(cupom.RecordCount(), 7);
    EXPECT_EQ(f.movimentos->edtqtdevendas->text(), "7");
    // Money reconciles: the listed sales, the shift page and the sale types.
    EXPECT_EQ(m.edtliquido->text(), "343,25");
    EXPECT_EQ(FormataValor(somaDaColuna(cupom, "total")).trimmed(), "343,25");
    EXPECT_EQ(FormataValor(somaDaColuna(m.tblresumoprodturno(), "valor")).trimmed(), "343,25");
    EXPECT_EQ(FormataValor(somaDaColuna(m.qrresumotipovenda(), "total")).trimmed(), "343,25");
    // The two reversed sales of the month: 20 of 1004 and 45 of 2003.
    EXPECT_EQ(m.edtvlcancelamento->text(), "65,00");
    EXPECT_EQ(m.edtqtde_cancelamento->text(), "2");

    QV_REQUIRE_PDF_TOOLS();
    const QString texto = pdf(m.relatorio());
    for (const char* t : {"Relação de Receitas Realizadas", "Do período de 01/07/2024 a 31/07/2024",
                          "Cancelamentos Qtd.", "Receitas ativas Qtd.", "2001", "20 JOANA", "343,25"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;

    // The client's local sales: none, and no cancellation either, although
    // the previous run had some.
    m.edtcodigoclireceitas->setText("20");
    // Client 20 has only sales of type 2, one of them reversed, so asking for type 0 must empty
    // the list and the cancellations alike.
    m.rgtipovenda->setItemIndex(0);
    ASSERT_TRUE(m.processar());
    EXPECT_EQ(cupom.RecordCount(), 0);
    EXPECT_EQ(m.edtvlcancelamento->text(), "0,00");
    EXPECT_EQ(m.edtqtde_cancelamento->text(), "0");
    EXPECT_EQ(m.edtliquido->text(), "0,00");
    f.Fechar();
}

TEST_P(PeriodoNaTela, ACodeThatIsNotANumberIsRefused)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    AbaMovimentosPeriodo& m = *f.movimentosPeriodo;
    m.edtdtivendas->setText("01/07/2024");
    m.edtdtfvendas->setText("31/07/2024");
    // The text begins with a valid digit, so reading just the leading number would accept it as
    // client 1; the whole text has to be a number.
    m.edtcodigoclireceitas->setText("1 or 1=1");
    DialogResponderScope dialogos(respostas());
    EXPECT_FALSE(m.processar());
    // One message and no more: the run stops at the code, clears it and leaves the results hidden.
    EXPECT_EQ(lidos, QStringList{"Código inválido, digite somente números !"});
    EXPECT_TRUE(m.edtcodigoclireceitas->text().isEmpty());
    EXPECT_FALSE(m.pnvendas->isVisibleTo(&f));
    f.Fechar();
}

TEST_P(PeriodoNaTela, ProductsCorrectTheDatesNarrowByGroupAndSellerAndPrint)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    AbaProdutosPeriodo& p = *f.produtosPeriodo;
    f.pgc->setCurrentWidget(&p);
    // A day that does not exist and an empty date: both are replaced by the limits of the current
    // month instead of stopping the run.
    p.edtdti->setText("31/02/2024");
    p.edtdtf->setText("");
    p.processar();
    // The clock stands in July 2024.
    EXPECT_EQ(p.edtdti->text(), "01/07/2024");
    EXPECT_EQ(p.edtdtf->text(), "31/07/2024");
    // Sale 2005 has three lines of 0,125 x 3,333 = 0,416625, together 1,249875 or 1,25. Rounding
    // each line to 0,42 first would give 1,26 and a total of 343,26.
    EXPECT_EQ(p.edtvendageral->text(), "343,25");
    EXPECT_EQ(FormataValor(somaDaColuna(p.qrresumolinhas(), "valor")).trimmed(), "343,25");
    // Seller 9 sold in sale 2001 but has no user record: the row must remain, under a substitute
    // name and with no commission, or the sellers would no longer add up to the sales.
    ASSERT_TRUE(p.tbllistavendedor().Locate("codigo", 9));
    EXPECT_EQ(p.tbllistavendedor().FieldByName("nome").AsString(), "VENDEDOR EXCLUIDO");
    EXPECT_EQ(p.tbllistavendedor().FieldByName("vl_comissao").DisplayText(), "0,00");
    // Every figure of a column in reais reads as money, whole amounts too.
    {
        const QAbstractItemModel* m = p.dbgridresumoprodgeral->model();
        // Accepts "30,00" and "1.234,50", but neither "30" nor "1234,50".
        const QRegularExpression dinheiro(QStringLiteral("^-?\\d{1,3}(\\.\\d{3})*,\\d\\d$"));
        int colunasEmReais = 0;
        for (int c = 0; c < m->columnCount(); ++c) {
            if (!m->headerData(c, Qt::Horizontal).toString().contains("R$"))
                continue;
            ++colunasEmReais;
            for (int r = 0; r < m->rowCount(); ++r)
                EXPECT_TRUE(dinheiro.match(m->index(r, c).data().toString()).hasMatch())
                    << m->headerData(c, Qt::Horizontal).toString().toStdString() << ": "
                    << m->index(r, c).data().toString().toStdString();
        }
        // Without these two checks the loops above would pass on a grid with no such columns or no
        // rows.
        EXPECT_GE(colunasEmReais, 3);
        EXPECT_GT(m->rowCount(), 0);
    }

    QV_REQUIRE_PDF_TOOLS();
    const QString texto = pdf(p.relatorio());
    for (const char* t : {"Relação do resumo de produtos vendidos", "Do período de 01/07/2024 a 31/07/2024",
                          "CAFE CX 12", "Lucro bruto R$", "343,25"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t;

    // The group, then the seller.
    ASSERT_TRUE(p.qrresumolinhas().Locate("linha", "BEBIDAS"));
    p.detalharGrupo();
    EXPECT_EQ(f.grupo, "BEBIDAS");
    EXPECT_EQ(p.edtvendageral->text(), "203,25");
    ASSERT_TRUE(p.tbllistavendedor().Locate("codigo", 4));
    p.detalharVendedor();
    // Of the group's 203,25 the seller leaves out 13,25: the 12,00 of sale 2002, which has no
    // seller, and the 1,25 of seller 5 in sale 2005.
    EXPECT_EQ(p.edtvendageral->text(), "190,00");
    EXPECT_EQ(p.tblmovprod1().RecordCount(), 1);

    // Showing the tab again clears both.
    f.pgc->setCurrentIndex(0);
    // Selecting the tab that is already current changes nothing, hence the detour through the
    // first tab.
    f.pgc->setCurrentWidget(&p);
    EXPECT_TRUE(f.grupo.isEmpty());
    EXPECT_TRUE(f.vendedor.isEmpty());
    EXPECT_FALSE(p.pnresumoprodgeral->isVisibleTo(&f));
    p.processar();
    EXPECT_EQ(p.edtvendageral->text(), "343,25");
    f.Fechar();
}

// A report whose reading fails (here a table it reads is missing) gives the
// error to the window's handler and its button back, its bar hidden: the
// operator can run it again once the fault is mended.
TEST_P(PeriodoNaTela, AReportThatFailsGivesItsButtonBack)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    // One failure to provoke: the table to take away, the tab that reads it, how to run it, and
    // the button and bar that must recover.
    struct Caso {
        const char* tabela;
        QWidget* aba;
        std::function<void()> processar;
        QPushButton* botao;
        QProgressBar* barra;
    };
    const Caso casos[] = {
        {"cupom1", f.produtosPeriodo, [&] { f.produtosPeriodo->processar(); }, f.produtosPeriodo->btprocessar,
         f.produtosPeriodo->barra},
        {"inventario", f.estoque, [&] { f.estoque->processar(); }, f.estoque->btokestoque, f.estoque->barra_estoque},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.tabela);
        f.pgc->setCurrentWidget(c.aba);
        const QString tabela = QString::fromLatin1(c.tabela);
        // Renaming keeps the rows, so the table can be put back as it was.
        banco().Exec(QStringLiteral("alter table %1 rename to %1_fora").arg(tabela));
        // An EXPECT and not an ASSERT: even if nothing is thrown, the test goes on to the line
        // that restores the table.
        EXPECT_ANY_THROW(c.processar());
        banco().Exec(QStringLiteral("alter table %1_fora rename to %1").arg(tabela));
        EXPECT_TRUE(c.botao->isEnabled());
        EXPECT_FALSE(c.barra->isVisibleTo(&f));
    }
    f.Fechar();
}

TEST_P(PeriodoNaTela, FormsStartWithCardsOfSalesAndReceiptsAndMarkAll)
{
    Tfrmresumocaixa f;
    AbaFormasPeriodo& a = *f.formasPeriodo;
    f.pgc->setCurrentWidget(&a);
    FiltroFormas filtro = a.filtro();
    EXPECT_EQ(filtro.tipos, (QList<int>{2, 3}));
    // Operations are held by code, not by position in the list of boxes.
    EXPECT_EQ(filtro.operacoes, (QList<int>{0, 2, 99}));
    a.cbmarcarformas->setChecked(true);
    a.cbmarcaroperacoes->setChecked(true);
    EXPECT_EQ(a.filtro().tipos.size(), 21);
    EXPECT_EQ(a.filtro().operacoes.size(), 9);
    // Unmarking empties the selection; it does not bring back the boxes marked at the start.
    a.cbmarcaroperacoes->setChecked(false);
    EXPECT_TRUE(a.filtro().operacoes.isEmpty());
    a.edtdtiresumoformas->setText("99/99/9999");
    // Runs with no operation marked: the impossible date is corrected and the results panel still
    // appears.
    a.processar();
    EXPECT_EQ(a.edtdtiresumoformas->text(), "01/07/2024");
    EXPECT_TRUE(a.pnresumoformas->isVisibleTo(&f));
}

TEST_P(PeriodoNaTela, ShiftExpensesAreCorrectedAndDeletedUnderTheirRights)
{
    exec("insert into despesas (numero, data, valor, turno_numero, grupo, movimento, descricao) values "
         "(1, '2024-07-10', 12.5, 7, 'LIMPEZA', 41, 'DETERGENTE')");
    // The number 41 ties the expense to its line in pdv1. The other lines of the shift get 0, so
    // deleting by that number can reach only the expense's own line.
    exec("update pdv1 set movimento=41 where numero=7 and tipo_lancamento=5");
    exec("update pdv1 set movimento=0 where numero=7 and tipo_lancamento<>5");
    Tfrmresumocaixa f;
    f.FormActivate();
    f.pgccaixa->setCurrentWidget(f.despesasTurno);
    AbaDespesasTurno& d = *f.despesasTurno;
    EXPECT_EQ(d.edttotaldesp->text(), "12,50");
    EXPECT_EQ(tbldespesas().RecordCount(), 1);
    {
        DialogResponderScope dialogos(respostas({"O registro selecionado será excluído ?!"}));
        d.alterar();
        d.apagar();
    }
    // The confirmation is not among the texts read: the right is checked before the question is
    // asked. Correcting needs right 80 and deleting right 70.
    EXPECT_EQ(lidos, (QStringList{"Usuário não autorizado a efetuar a operação (80) !",
                                  "Usuário não autorizado a efetuar a operação (70) !"}));
    vizinhos_.concedidos.insert(70);
    lidos.clear();
    {
        DialogResponderScope dialogos(respostas({"O registro selecionado será excluído ?!"}));
        d.apagar();
    }
    EXPECT_EQ(lidos, QStringList{"O registro selecionado será excluído ?!"});
    EXPECT_EQ(banco().SelectValue("select count(*) from despesas").toInt(), 0);
    // The expense's cash line goes with it, and the shift's other eight stay.
    EXPECT_EQ(banco().SelectValue("select count(*) from pdv1 where numero=7").toInt(), 8);
    EXPECT_TRUE(d.edttotaldesp->text().isEmpty());
    f.Fechar();
}

TEST_P(PeriodoNaTela, DeliveriesTakeTheirStageColoursAndPrintTheirStatement)
{
    entregas();
    Tfrmresumocaixa f;
    f.FormActivate();
    f.pgccaixa->setCurrentWidget(f.entregas);
    AbaEntregas& e = *f.entregas;
    // One entry more than the three stages that entregas() creates.
    EXPECT_EQ(e.cbetapa_entrega->count(), 4);
    DataSet& q = qrentregas();
    // Order 901 has delivery steps too, but belongs to shift 3 and is not listed.
    ASSERT_EQ(q.RecordCount(), 2);
    // 105 of order 1001, its freight of 5 included, and 150 of order 1002.
    EXPECT_EQ(e.edttotal_entrega->text(), "255,00");
    // 1001 is late (due 18:00): the late colours; 1002's step is not due yet.
    auto* modelo = qobject_cast<GradeColunas*>(e.dbgridentregas->model());
    ASSERT_NE(modelo, nullptr);
    EXPECT_EQ(modelo->data(modelo->index(0, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(modelo->data(modelo->index(1, 0), Qt::BackgroundRole).value<QColor>(), QColor(Qt::cyan));

    e.edtgarcom->setText("4");
    EXPECT_EQ(e.edtnomegarcom->text(), "BRUNO & FILHOS");
    e.filtrar();
    ASSERT_EQ(q.RecordCount(), 1);
    // Readable marks stand in for the printer codes, so the golden text shows where each one
    // falls. The join puts no line end after the last line, so one is added.
    qvtest::ExpectGolden("tests/cash/golden/extrato_entregas_48.txt",
                         e.linhasExtrato(48, {"<n>", "</n>", "<c>", "</c>"}).join(u'\n').toStdString() + "\n");

    // A deliverer picker that returns nobody writes nothing.
    e.edtgarcom->clear();
    e.filtrar();
    // The actions below work on the selected order, and filtering has rebuilt the list.
    ASSERT_TRUE(q.Locate("numero", 1001));
    {
        // Closes the picker through its back button; a dialog without that button is left alone.
        DialogResponderScope dialogos([](DialogRequest& r) {
            if (auto* voltar = r.dialog ? r.dialog->findChild<QPushButton*>("btvolta") : nullptr)
                voltar->click();
        });
        e.trocarEntregador();
    }
    // Still null, as entregas() inserted it, and not 0 or an empty code.
    EXPECT_TRUE(banco().SelectValue("select entregador from cupom8 where numero=1001").isNull());
    {
        DialogResponderScope dialogos(respostas({"O pedido selecionado será finalizado ?!"}));
        e.finalizar();
    }
    // Finishing takes the order from stage 1 straight to 3, the last one, without stopping at 2.
    EXPECT_EQ(banco().SelectValue("select etapa from cupom8 where numero=1001").toInt(), 3);
    f.Fechar();
}

QV_INSTANTIATE_BOTH_ENGINES(PeriodoNaTela);

} // namespace
