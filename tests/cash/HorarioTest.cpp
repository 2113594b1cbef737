// "Análise de produtos vendidos - horário" on both engines: the weekday's
// dates, the hour ranges, the filters that narrow every summary, and the tab
// over the products report's grids with its own print.
#include "cash/AnaliseHorario.h"
#include "cash/ui/AbaHorario.h"
#include "cash/ui/AbaProdutosPeriodo.h"
#include "cash/ui/uresumocaixa.h"
#include "clients/ui/RelatorioLista.h"
#include "core/DataSet.h"
#include "core/ui/RadioGroup.h"
#include "tests/cash/AnalisesFixture.h"

#include <QLineEdit>

#include <gtest/gtest.h>

namespace {

const QDate kInicioHorario(2024, 3, 1);
const QDate kFimHorario(2024, 3, 31);

class HorarioTest : public qvtest::AnalisesEngines {
protected:
    void SetUp() override
    {
        AnalisesEngines::SetUp();
        if (!dbs_)
            return;
        produto(20, "ARROZ");
        produto(21, "FEIJAO");
        produto(22, "SACO 5KG");
        exec("update produtos set linha='GRAOS' where codigo in (20,21)");
        // Product 20 is sold in a bag (22) of its own group.
        exec("insert into prod1 (codigo, codigo_da_composicao, qtde) values (20, 22, 1)");
        // Monday 4 March, a quote late at night and an NFC-e an hour
        // before; Friday 8 March by telephone; a reversed Friday sale.
        vendaDe(6001, "2024-03-04", 20, 2, 10, 6);
        vendaDe(6002, "2024-03-04", 21, 1, 5, 3);
        vendaDe(6003, "2024-03-08", 20, 1, 10, 6);
        vendaDe(6004, "2024-03-08", 21, 9, 5, 3, false, true);
        exec("update cupom set hora='23:59:59' where numero=6001");
        exec("update cupom set hora='22:59:59', nfce_numero=71, tem_nfce=true where numero=6002");
        exec("update cupom set tipo_de_venda=case when numero=6003 then 2 else 0 end where numero>=6001");
    }
    // "code quantity" of each product of movprod1.
    QStringList produtos(const FiltroHorario& f)
    {
        ProcessarAnaliseHorario(banco(), dblocal(), f);
        QStringList l;
        for (const Row& r : dblocal().Select("select codigo,qtde from movprod1 order by codigo").rows)
            l << QStringLiteral("%1 %2").arg(r.at(0).toInt()).arg(r.at(1).toDouble());
        return l;
    }
    static FiltroHorario filtro(std::optional<int> dia, std::optional<int> hora, const QDate& inicio = kInicioHorario,
                                const QDate& fim = kFimHorario)
    {
        FiltroHorario f;
        f.produtos.inicio = inicio;
        f.produtos.fim = fim;
        f.diaDaSemana = dia;
        f.hora = hora;
        return f;
    }
};

TEST_P(HorarioTest, TheWeekdayAndTheHourSelectTheSales)
{
    EXPECT_EQ(DatasDoDiaDaSemana(kInicioHorario, kFimHorario, 7),
              (QList<QDate>{{2024, 3, 3}, {2024, 3, 10}, {2024, 3, 17}, {2024, 3, 24}, {2024, 3, 31}}));
    EXPECT_EQ(DatasDoDiaDaSemana(kInicioHorario, QDate(2024, 3, 15), 5),
              (QList<QDate>{{2024, 3, 1}, {2024, 3, 8}, {2024, 3, 15}}));

    const struct {
        const char* caso;
        FiltroHorario filtro;
        QStringList esperado;
    } casos[] = {
        {"every day, all day", filtro({}, {}), {"20 3", "21 1"}},
        {"23h takes 23:59:59", filtro({}, 23), {"20 2"}},
        {"22h ends before 23:00", filtro({}, 22), {"21 1"}},
        {"Monday", filtro(1, {}), {"20 2", "21 1"}},
        {"Friday", filtro(5, {}), {"20 1"}},
        {"Monday at 10h", filtro(1, 10), {}},
        // Monday 4 to Tuesday 5 holds no Friday: nothing, not the 8th.
        {"no Friday in the period", filtro(5, {}, QDate(2024, 3, 4), QDate(2024, 3, 5)), {}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(produtos(c.filtro), c.esperado) << c.caso;
}

TEST_P(HorarioTest, TheProductAndGroupFiltersNarrowTheSaleTypesAndPackages)
{
    const auto tipos = [](const ProdutosPeriodo& r) {
        QStringList l;
        for (const TipoVendaReceitas& t : r.tipos)
            l << QStringLiteral("%1 %2 %3").arg(t.descricao).arg(t.qtde).arg(t.total.toDouble());
        return l;
    };
    FiltroHorario f = filtro({}, {});
    ProdutosPeriodo r = ProcessarAnaliseHorario(banco(), dblocal(), f);
    EXPECT_EQ(tipos(r), (QStringList{"Local 2 25", "Tele Atendimento 1 10"}));
    ASSERT_EQ(r.embalagens.size(), 1);
    EXPECT_EQ(r.embalagens.front().codigo, 22);
    EXPECT_DOUBLE_EQ(r.embalagens.front().qtde, 3);

    // Only the sales that hold product 21 (the NFC-e of Monday).
    f.produtos.produto = 21;
    r = ProcessarAnaliseHorario(banco(), dblocal(), f);
    EXPECT_EQ(tipos(r), QStringList{"Local 1 5"});
    EXPECT_TRUE(r.embalagens.isEmpty());
    EXPECT_EQ(r.valor, Moeda(5));

    // The group is the sold product's: the bag of another group still
    // counts for the rice.
    exec("update produtos set linha='EMBALAGENS' where codigo=22");
    f.produtos.produto.reset();
    f.produtos.grupo = QStringLiteral("GRAOS");
    f.hora = 23;
    r = ProcessarAnaliseHorario(banco(), dblocal(), f);
    EXPECT_EQ(tipos(r), QStringList{"Local 1 20"});
    ASSERT_EQ(r.embalagens.size(), 1);
    EXPECT_DOUBLE_EQ(r.embalagens.front().qtde, 2);
    EXPECT_EQ(r.custo, Moeda(12));
}

TEST_P(HorarioTest, TheTabFillsTheProductsReportAndPrintsItsOwnPeriod)
{
    Tfrmresumocaixa tela;
    tela.FormActivate();
    AbaHorario& a = *tela.horario;
    tela.pgc->setCurrentWidget(&a);
    a.edtdtianalisehr->setText("01/03/2024");
    a.edtdtfanalisehr->setText("31/03/2024");
    a.rgdiaanalisehr->setItemIndex(5); // "Sexta-Feira"
    a.processar();
    EXPECT_EQ(a.edtcustoanalisehr->text(), "6,00");
    EXPECT_EQ(a.edtvendaanalisehr->text(), "10,00");
    EXPECT_EQ(a.edtlucroanalisehr->text(), "4,00");
    DataSet& movprod1 = tela.produtosPeriodo->tblmovprod1();
    ASSERT_EQ(movprod1.RecordCount(), 1);
    EXPECT_EQ(movprod1.FieldByName("descricao").AsString(), "ARROZ");
    // "Domingo" is Sunday, the seventh day: nothing on the 3rd.
    a.rgdiaanalisehr->setItemIndex(0);
    a.processar();
    EXPECT_EQ(movprod1.RecordCount(), 0);
    EXPECT_EQ(a.edtvendaanalisehr->text(), "0,00");

    a.rgdiaanalisehr->setItemIndex(7); // "Todos"
    a.processar();
    const RelatorioLista r = a.relatorio();
    EXPECT_TRUE(r.cabecalho.contains("Do período de 01/03/2024 a 31/03/2024"));
    ASSERT_EQ(r.linhas.size(), 2u);
    EXPECT_EQ(r.rodape.front(), (std::pair<QString, QString>{"Valor R$", "35,00"}));

    // A group drill-down of the products report narrows this tab until that
    // report's tab is shown again.
    tela.grupo = QStringLiteral("GRAOS");
    exec("update produtos set linha='FEIJOES' where codigo=21");
    a.processar();
    EXPECT_EQ(a.edtvendaanalisehr->text(), "30,00");
    tela.pgc->setCurrentWidget(tela.produtosPeriodo);
    EXPECT_TRUE(tela.grupo.isEmpty());
}

QV_INSTANTIATE_BOTH_ENGINES(HorarioTest);

} // namespace
