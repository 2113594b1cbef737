// The period tabs of "Relatórios" offscreen on both engines: what the
// operator keys into "Movimentos" and "Relação geral de produtos", what the
// edits show after each run, the drill-downs and the two page reports as
// PDF text.
#include "cash/ui/AbaMovimentosPeriodo.h"
#include "cash/ui/AbaMovimentosTurno.h"
#include "cash/ui/AbaProdutosPeriodo.h"
#include "cash/ui/uresumocaixa.h"
#include "clients/ui/RelatorioLista.h"
#include "core/DataSet.h"
#include "core/NumberText.h"
#include "core/ui/RadioGroup.h"
#include "platform/report/PdfOutput.h"
#include "tests/cash/PeriodoFixture.h"
#include "tests/support/PdfTools.h"

#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTemporaryDir>
#include <QWidget>

#include <gtest/gtest.h>

namespace {

class PeriodoNaTela : public qvtest::PeriodoEngines {
protected:
    static QString pdf(const RelatorioLista& r)
    {
        static QTemporaryDir dir;
        const QString arquivo = dir.filePath(QStringLiteral("relatorio.pdf"));
        qvreport::writePdf(PaginasRelatorioLista(r), arquivo);
        return qvtest::pdfText(arquivo);
    }
    static double somaDaColuna(DataSet& d, const char* coluna)
    {
        double s = 0;
        for (d.First(); !d.Eof(); d.Next())
            s += d.FieldByName(QLatin1String(coluna)).AsFloat();
        return s;
    }
};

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
    EXPECT_EQ(cupom.RecordCount(), 7);
    EXPECT_EQ(f.movimentos->edtqtdevendas->text(), "7");
    // Money reconciles: the listed sales, the shift page and the sale types.
    EXPECT_EQ(m.edtliquido->text(), "343,25");
    EXPECT_EQ(FormataValor(somaDaColuna(cupom, "total")).trimmed(), "343,25");
    EXPECT_EQ(FormataValor(somaDaColuna(m.tblresumoprodturno(), "valor")).trimmed(), "343,25");
    EXPECT_EQ(FormataValor(somaDaColuna(m.qrresumotipovenda(), "total")).trimmed(), "343,25");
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
    m.edtcodigoclireceitas->setText("1 or 1=1");
    DialogResponderScope dialogos(respostas());
    EXPECT_FALSE(m.processar());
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
    p.edtdti->setText("31/02/2024");
    p.edtdtf->setText("");
    p.processar();
    // The clock stands in July 2024.
    EXPECT_EQ(p.edtdti->text(), "01/07/2024");
    EXPECT_EQ(p.edtdtf->text(), "31/07/2024");
    EXPECT_EQ(p.edtvendageral->text(), "343,25");
    EXPECT_EQ(FormataValor(somaDaColuna(p.qrresumolinhas(), "valor")).trimmed(), "343,25");
    ASSERT_TRUE(p.tbllistavendedor().Locate("codigo", 9));
    EXPECT_EQ(p.tbllistavendedor().FieldByName("nome").AsString(), "VENDEDOR EXCLUIDO");
    EXPECT_EQ(p.tbllistavendedor().FieldByName("vl_comissao").DisplayText(), "0,00");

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
    EXPECT_EQ(p.edtvendageral->text(), "190,00");
    EXPECT_EQ(p.tblmovprod1().RecordCount(), 1);

    // Showing the tab again clears both.
    f.pgc->setCurrentIndex(0);
    f.pgc->setCurrentWidget(&p);
    EXPECT_TRUE(f.grupo.isEmpty());
    EXPECT_TRUE(f.vendedor.isEmpty());
    EXPECT_FALSE(p.pnresumoprodgeral->isVisibleTo(&f));
    p.processar();
    EXPECT_EQ(p.edtvendageral->text(), "343,25");
    f.Fechar();
}

QV_INSTANTIATE_BOTH_ENGINES(PeriodoNaTela);

} // namespace
