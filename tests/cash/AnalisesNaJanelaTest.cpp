// The analyses of the reports screen from the real sales window of a shop
// its first start made, on both engines: two sandwiches sold and paid in
// cash, then F11, key 4 of the utilities menu, "Estatística de venda" over
// the current month, "Estoque" and the other analyses. With
// QV_SCREENSHOTS=<folder> under xvfb-run it also saves their tabs.
#include "cash/ui/AbaAgrupamento.h"
#include "cash/ui/AbaComprados.h"
#include "cash/ui/AbaComprar.h"
#include "cash/ui/AbaEstatistica.h"
#include "cash/ui/AbaEstoque.h"
#include "cash/ui/AbaGerencial.h"
#include "cash/ui/AbaHorario.h"
#include "cash/ui/AbaSintetico.h"
#include "cash/ui/InstalarCaixa.h"
#include "cash/ui/uresumocaixa.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/ProgramExit.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/RadioGroup.h"
#include "pos/NeighbourServices.h"
#include "pos/uprinc.h"
#include "pos/uutil.h"
#include "tests/pos/PagamentoEmDinheiro.h"
#include "tests/pos/StartupFixture.h"
#include "tests/support/Fotografia.h"

#include <QLineEdit>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>

#include <gtest/gtest.h>

#include <memory>

namespace {

class AnalisesNaJanela : public qvtest::StartupEngines {
protected:
    // On PostgreSQL this returns before the window and the barcodes exist, so a test has to skip
    // that engine itself before it touches form_ or barras_.
    void SetUp() override
    {
        StartupEngines::SetUp();
        if (!HasDm() || isPostgres()) // client/server needs the file server of the reports' own test
            return;
        clearProgramExitRequest();
        SetTerminalState(nullptr);
        setPath("NFCE_Fiscal_NaoFiscal", 1);
        // The window is registered as the program's main form and as the parent window for dialogs
        // before FormActivate runs, since activation may already open dialogs.
        form_ = std::make_unique<Tfrmprinc>();
        setFrmprinc(form_.get());
        ModalDialogs::setMainWindow(form_.get());
        form_->Relayout({Tfrmprinc::kDesignWidth, Tfrmprinc::kDesignHeight});
        InstalarServicosDePagamento(&pagamento_);
        InstalarCaixa();
        {
            // Answers the dialogs of the first activation and ends with the block, so the test can
            // install its own responder later.
            DialogResponderScope primeiraVez;
            form_->FormActivate();
        }
        // Each product costs half its sale price and starts with 50 in stock, more than the test
        // sells.
        for (const auto& [codigo, descricao, venda] : std::initializer_list<std::tuple<int, const char*, double>>{
                 {101, "X-BURGUER", 25}, {102, "REFRIGERANTE LATA", 6}, {103, "BATATA FRITA", 12}}) {
            // EAN-13 needs twelve digits before its check digit: the eight fixed ones plus the
            // code padded to four, so 101 gives 789000000101. The weighted sum of those digits is
            // 46, which makes the check digit 4.
            const QString doze = QStringLiteral("78900000%1").arg(codigo, 4, 10, QLatin1Char('0'));
            barras_ << doze + DigitoEAN13(doze);
            dm().dbdados.Exec("insert into produtos (codigo,ref,descricao,un,barra,custo,venda,qtde,linha,apagado) "
                              "values (?,?,?,'UN',?,?,?,50,'LANCHES',false)",
                              {codigo, QStringLiteral("R%1").arg(codigo), QString::fromLatin1(descricao),
                               barras_.back(), venda / 2, venda});
        }
    }
    // The global pointers are cleared before form_ is destroyed, so nothing keeps pointing at a
    // window that is gone. This also runs after the early return of SetUp, where form_ is still
    // null and reset() does nothing.
    void TearDown() override
    {
        InstalarServicosDoCaixa(nullptr);
        InstalarServicosDePagamento(nullptr);
        ModalDialogs::setMainWindow(nullptr);
        setFrmprinc(nullptr);
        form_.reset();
        clearProgramExitRequest();
        StartupEngines::TearDown();
    }
    // Sells one unit for each entry of `linhas`, an index into barras_; repeating an index sells
    // the product again.
    void vender(const QList<int>& linhas)
    {
        for (int i : linhas) {
            // The key handler is called directly, so the loop does what the edit would do: it
            // inserts the character handed back, and nothing when the handler returns a null
            // character.
            for (QChar c : barras_.at(i)) {
                const QChar r = form_->edtrefKeyPress(c);
                if (!r.isNull())
                    form_->edtref->insert(QString(r));
            }
            // Enter submits the typed barcode, so it has to come after the last digit and before
            // the next product.
            form_->edtrefKeyPress(QChar(13));
        }
        // F5 is pressed once, after the whole list, so every unit goes into a single sale.
        form_->edtrefKeyDown(Qt::Key_F5);
    }

    std::unique_ptr<Tfrmprinc> form_;
    // Installed by address in SetUp, so it has to outlive its registration; TearDown removes it
    // first.
    qvtest::PagamentoEmDinheiro pagamento_;
    // In the order of the product list, so index 0 is X-BURGUER, 1 the soft drink and 2 the fries.
    QStringList barras_;
};

} // namespace

TEST_P(AnalisesNaJanela, TheMonthsSalesMakeTheCurveAndEveryProductHasItsStockRow)
{
    if (isPostgres())
        GTEST_SKIP() << "the reports screen's own first-start test covers client/server";
    {
        DialogResponderScope dialogos;
        // Four at 25, two at 6 and two at 12: 100 + 12 + 24 = 136, the total that the expectations
        // below rest on.
        vender({0, 0, 0, 0, 1, 1, 2, 2});
    }
    // The responder fills these while the screen is open; they are compared after it closes.
    QStringList curva;
    int estoque = 0, sugestoes = 0, receitas = 0;
    QString sintetico, orcamentos, noDia, foraDoDia;
    QStringList pares;
    // Called for each dialog as it opens. The utilities menu gets key 4, which leads to the
    // reports screen, and that screen is then driven through its tabs in the second branch.
    DialogResponderScope dialogos([&](DialogRequest& r) {
        if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
            menu->tecla(Qt::Key_4, QStringLiteral("4"));
            return;
        }
        if (auto* f = qobject_cast<Tfrmresumocaixa*>(r.dialog.data())) {
            f->pgc->setCurrentWidget(f->estatistica);
            f->estatistica->btprocessar_estatistica->click();
            // Read in table order, so the expected list checks the ranking by value as well as the
            // class of each product.
            DataSet& abc = f->estatistica->tblprodabc();
            for (abc.First(); !abc.Eof(); abc.Next())
                curva << abc.FieldByName(QStringLiteral("descricao")).AsString() + u' '
                             + abc.FieldByName(QStringLiteral("curva")).AsString();
            abc.First();
            if (qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
                qvtest::Fotografar(*f, "relatorios-estatistica-abc.png");
            f->pgc->setCurrentWidget(f->estoque);
            f->estoque->btokestoque->click();
            estoque = f->estoque->tblestoque().RecordCount();
            if (qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
                qvtest::Fotografar(*f, "relatorios-estoque.png");
            // The other analyses over the same month.
            f->pgc->setCurrentWidget(f->sintetico);
            f->sintetico->aplicar();
            sintetico = f->sintetico->edtliquido_liq->text();
            f->pgc->setCurrentWidget(f->gerencial);
            f->gerencial->processar();
            orcamentos = f->gerencial->edttotal_venda_nf->text();
            f->pgc->setCurrentWidget(f->comprar);
            f->comprar->processar();
            sugestoes = f->comprar->tblcomprar().RecordCount();
            f->pgc->setCurrentWidget(f->comprados);
            f->comprados->processar();
            // The tabs are visited a second time only for the pictures; the values checked below
            // were already read.
            if (qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
                for (const auto& [aba, arquivo] : std::initializer_list<std::pair<QWidget*, const char*>>{
                         {f->sintetico, "relatorios-sintetico.png"},
                         {f->gerencial, "relatorios-gerencial.png"},
                         {f->comprar, "relatorios-comprar.png"},
                         {f->comprados, "relatorios-comprados.png"}}) {
                    f->pgc->setCurrentWidget(aba);
                    // Showing these two tabs puts their results away.
                    if (aba == f->comprar)
                        f->comprar->processar();
                    if (aba == f->comprados)
                        f->comprados->processar();
                    qvtest::Fotografar(*f, arquivo);
                }
            // The products sold together, and what sold on the sale's
            // weekday and hour (whatever the machine's time zone).
            f->pgc->setCurrentWidget(f->agrupamento);
            f->agrupamento->btprocessaranalise->click();
            DataSet& conjuntos = f->agrupamento->qranalise();
            for (conjuntos.First(); !conjuntos.Eof(); conjuntos.Next())
                pares << conjuntos.FieldByName(QStringLiteral("produto_1")).AsString() + u' '
                             + conjuntos.FieldByName(QStringLiteral("produto_2")).AsString();
            // Back to the first set before the receipts are asked for. With a single sale holding
            // the three products, whichever pair is current leads to one receipt.
            conjuntos.First();
            if (qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
                qvtest::Fotografar(*f, "relatorios-agrupamento.png");
            f->agrupamento->verReceitas();
            receitas = f->agrupamento->qranalisecupom().RecordCount();
            if (qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
                qvtest::Fotografar(*f, "relatorios-agrupamento-receitas.png");
            const RowSet vendas = dm().dbdados.Select(QStringLiteral("select data,hora from cupom"));
            // With no sale stored, a row of two null values keeps the reads below within bounds,
            // and the test then fails on its expectations.
            const Row venda = vendas.rows.empty() ? Row(2) : vendas.rows.front();
            AbaHorario& horario = *f->horario;
            f->pgc->setCurrentWidget(&horario);
            // Qt numbers the days from Monday 1 to Sunday 7, and the remainder by 7 turns Sunday
            // into 0 while the others keep their number, giving an index from 0 to 6. The hour
            // needs no conversion.
            horario.rgdiaanalisehr->setItemIndex(venda.at(0).toDate().dayOfWeek() % 7);
            horario.rghoraanalisehr->setItemIndex(venda.at(1).toTime().hour());
            horario.btprocessaranalisehr->click();
            noDia = horario.edtvendaanalisehr->text();
            if (qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
                qvtest::Fotografar(*f, "relatorios-horario.png");
            // Moves to the following weekday with the hour unchanged: Saturday goes from 6 to 0
            // and Sunday from 0 to 1. The sale no longer matches, so the total has to drop to
            // zero.
            horario.rgdiaanalisehr->setItemIndex((venda.at(0).toDate().dayOfWeek() + 1) % 7);
            horario.btprocessaranalisehr->click();
            foraDoDia = horario.edtvendaanalisehr->text();
            // Closes the reports screen from inside the responder, so the F11 call below can
            // return.
            f->Fechar();
        }
    });
    // The menu and the reports screen are both handled during this call; what follows only
    // compares what was gathered.
    form_->edtrefKeyDown(Qt::Key_F11);

    // 100,00, 24,00 and 12,00 of 136,00: 73,5 % before nothing, 17,6 % after
    // 73,5 and 8,8 % after 91,2.
    EXPECT_EQ(curva, (QStringList{"X-BURGUER A", "BATATA FRITA A", "REFRIGERANTE LATA B"}));
    // Compared with the table itself and not with 3, so products other than those inserted in
    // SetUp are counted too.
    EXPECT_EQ(estoque, count("select count(*) from produtos"));
    // Without NFC-e every sale is a quote; each product sold gets its
    // suggestion.
    EXPECT_EQ(sintetico, "136,00");
    EXPECT_EQ(orcamentos, "136,00");
    EXPECT_EQ(sugestoes, 3);
    // Three products in one sale make three pairs, each once and with the lower code first,
    // although the units were entered one by one.
    EXPECT_EQ(pares, (QStringList{"101 102", "101 103", "102 103"}));
    EXPECT_EQ(receitas, 1);
    EXPECT_EQ(noDia, "136,00");
    EXPECT_EQ(foraDoDia, "0,00");
}

QV_INSTANTIATE_BOTH_ENGINES(AnalisesNaJanela);
