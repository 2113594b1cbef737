// "Relatórios" offscreen on both engines: which shift each shift tab lists,
// the screen's life beside the sales window (timer, agenda, layouts), the
// shift lists and the actions on a listed sale.
#include "cash/FigurasTurno.h"
#include "cash/ui/AbaMovimentosTurno.h"
#include "cash/ui/AbasTurno.h"
#include "cash/ui/AcoesVendaGravada.h"
#include "cash/ui/InstalarCaixa.h"
#include "cash/ui/uresumocaixa.h"
#include "cash/ui/uturno.h"
#include "core/ProgramFolder.h"
#include "pos/EtapasProducao.h"
#include "tests/cash/RelatoriosFixture.h"

#include <QFile>
#include <QHeaderView>
#include <QLineEdit>
#include <QTabWidget>
#include <QTableView>
#include <QTimer>

#include <gtest/gtest.h>

namespace {

using qvtest::RelatoriosEngines;

// Opens the reports screen on the fixture's shifts and checks what it lists and what its actions
// write. The shift list and the sales list are shared datasets reached through free functions, so
// a test picks a shift or a sale by moving their cursors, and the screen's tabs and actions work
// on that row. Questions are answered by the fixture's responder, which keeps the texts in lidos;
// the tests clear it between steps so that each comparison sees one step only. Rights are granted
// or withdrawn through vizinhos_.
enum class Aba { Movimentos, Vendedores, Perdas, Tipos, Valores };

class Relatorios : public RelatoriosEngines {
protected:
    // The shift a tab lists when it is shown.
    static int listado(Tfrmresumocaixa& f, Aba aba)
    {
        // Each case brings the tab forward, calls mostrar and then reads the shift back from what
        // the tab holds, not from what was asked for.
        switch (aba) {
        case Aba::Movimentos:
            f.pgccaixa->setCurrentWidget(f.movimentos);
            f.movimentos->mostrar();
            return turnoDasLinhas(tblcupomRelatorios(), "turno_numero");
        case Aba::Vendedores:
            f.pgccaixa->setCurrentWidget(f.vendedores);
            f.vendedores->mostrar();
            // The rows here are users, not lines of a shift, so the tab is asked for its shift.
            return f.vendedores->turno();
        case Aba::Perdas:
            f.pgccaixa->setCurrentWidget(f.perdas);
            f.perdas->mostrar();
            return turnoDasLinhas(f.perdas->qrperdas(), "turno");
        case Aba::Tipos:
            f.pgccaixa->setCurrentWidget(f.tiposVenda);
            f.tiposVenda->mostrar();
            // The summary is grouped by sale type, so shift 7 is recognised by its two types.
            // Shift 3 has a single sale and could give one row at most.
            return f.tiposVenda->qrresumotipovenda().RecordCount() == 2 ? 7 : -1;
        case Aba::Valores:
            f.pgccaixa->setCurrentWidget(f.turnos);
            f.turnos->mostrar();
            return turnoDasLinhas(f.turnos->qrpdv1(), "numero");
        }
        // Outside the listed tabs; no case expects -1, so it reads as a failure.
        return -1;
    }
    // The one shift every row belongs to; 0 for no rows, -1 for several.
    static int turnoDasLinhas(DataSet& d, const char* coluna)
    {
        // Rows 7, 7, 7 give 7, and rows 3, 7 give -1. The loop leaves the cursor at the end, so a
        // caller that needs a certain row has to locate it again.
        std::set<int> turnos;
        for (d.First(); !d.Eof(); d.Next())
            turnos.insert(d.FieldByName(QString::fromLatin1(coluna)).AsInteger());
        return turnos.empty() ? 0 : turnos.size() == 1 ? *turnos.begin() : -1;
    }
    // A failed ASSERT in this helper or in naVenda ends the helper only; the test is marked failed
    // but goes on.
    static void selecionar(int turno) { ASSERT_TRUE(tblpdvRelatorios().Locate(QStringLiteral("numero"), turno)); }
    // The screen on the shift's sales, standing on the sale `venda`.
    static void naVenda(Tfrmresumocaixa& f, int venda)
    {
        // A screen already activated is not activated again, so a shift selected beforehand stays
        // listed.
        if (!f.entrou)
            f.FormActivate();
        ASSERT_TRUE(tblcupomRelatorios().Locate(QStringLiteral("numero"), venda));
    }
    // Counts in shift 7 only, whichever shift the sale came from: a reversal is posted to the open
    // shift.
    int linhas(int tipo, int venda)
    {
        return inteiro(QStringLiteral("select count(*) from pdv1 where tipo_lancamento=? and cupom_numero=? and "
                                      "numero=7"),
                       {tipo, venda});
    }
};

} // namespace

// One run on a fresh screen. The steps share that screen, so an earlier tab can change what a
// later one lists.
struct Caso {
    const char* caso;
    // The terminal's open shift; 0 when there is none.
    int terminal;
    // Moves the shift list to the closed shift 3 after activation.
    bool seleciona3;
    std::vector<std::pair<Aba, int>> passos; // tab shown, shift it lists
};

// The sales and cash tabs follow the selected shift, while write-offs and sale types keep to the
// terminal's. The sellers depend on order: shown first they list 7, after the sales tab they list
// the selected 3.
TEST_P(Relatorios, EachShiftTabListsItsShift)
{
    const Caso casos[] = {
        {"sales first follow the selection", 7, true, {{Aba::Movimentos, 3}}},
        {"sellers first keep the terminal's shift", 7, true, {{Aba::Vendedores, 7}}},
        {"sellers after the sales keep the selected one", 7, true, {{Aba::Movimentos, 3}, {Aba::Vendedores, 3}}},
        {"write-offs and sale types stay on the terminal's shift",
         7,
         true,
         {{Aba::Movimentos, 3}, {Aba::Perdas, 7}, {Aba::Tipos, 7}}},
        {"the cash lines follow the selection", 7, true, {{Aba::Valores, 3}}},
        {"no open shift lists nothing", 0, false, {{Aba::Movimentos, 0}, {Aba::Vendedores, 0}, {Aba::Perdas, 0}}},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.caso);
        // Set before the activation, which takes the number over into the screen.
        principal_->Terminal_numero_do_turno = c.terminal;
        // A new screen for each case, since the shift remembered by one would change the next.
        Tfrmresumocaixa f;
        f.FormActivate();
        EXPECT_EQ(f.numero_do_turno, c.terminal);
        if (c.seleciona3)
            selecionar(3);
        for (const auto& [aba, turno] : c.passos)
            EXPECT_EQ(listado(f, aba), turno);
        // With no open shift the screen must stay at 0 and show a count of 0 after all the tabs
        // have been visited.
        if (c.terminal == 0) {
            EXPECT_EQ(f.numero_do_turno, 0);
            EXPECT_EQ(f.movimentos->edtqtdevendas->text(), "0");
        }
    }
}

// Opening the screen halts the sales window's timer and hides its agenda; closing must restore
// both, whether or not the shared delivery query was changed meanwhile.
TEST_P(Relatorios, ClosingGivesTheSalesWindowItsAgendaAndTimerBack)
{
    path("Entrega_Mostrar_Painel", true);
    for (bool entregasMostradas : {false, true}) {
        SCOPED_TRACE(entregasMostradas);
        // The counter belongs to the fixture and would carry the first pass into the second.
        vizinhos_.agendas = 0;
        // Running beforehand, so that the stop on entry can be seen.
        principal_->timer->start();
        // A filter left on the shared product table; activation has to lift it.
        tblprod().SetFilter(QStringLiteral("codigo=10"));
        tblprod().SetFiltered(true);
        Tfrmresumocaixa f;
        f.FormActivate();
        EXPECT_FALSE(principal_->timer->isActive());
        EXPECT_TRUE(principal_->dbgridagenda->isHidden());
        EXPECT_FALSE(tblprod().Filtered());
        // Stands for the deliveries tab, which puts its own text into the query the agenda uses.
        if (entregasMostradas)
            qrentregas().SetSQL(QStringLiteral("select * from cupom8 where numero=0"));
        f.Fechar();
        EXPECT_TRUE(qrentregas().SQL().contains(QStringLiteral("statuspd.usar_no_painel=true")));
        EXPECT_TRUE(qrentregas().Active());
        EXPECT_TRUE(principal_->timer->isActive());
        // In milliseconds: the timer comes back at 15 seconds.
        EXPECT_EQ(principal_->timer->interval(), 15000);
        EXPECT_EQ(vizinhos_.agendas, 1);
        // The sales list is closed together with the screen.
        EXPECT_FALSE(tblcupomRelatorios().Active());
    }
}

// Three screens in turn: one widens a column, the next must find that width, and the last opens
// after the layout file was removed.
TEST_P(Relatorios, GridLayoutsComeBackAndAMissingFileGivesTheDesignedColumns)
{
    const QString arquivo = ProgramFolder::file(QStringLiteral("dbgridcupomresumo.cnf"));
    // Finds the column by its heading, so the check does not depend on its index; -1 when no
    // column has it.
    const auto larguraTotal = [](Tfrmresumocaixa& f) {
        QTableView& g = *f.movimentos->DBGridcupom;
        for (int s = 0; s < g.model()->columnCount(); ++s)
            if (g.model()->headerData(s, Qt::Horizontal).toString() == QStringLiteral("Total R$"))
                return g.horizontalHeader()->sectionSize(s);
        return -1;
    };
    // Kept outside the block, as the later screens are measured against it.
    int desenhada = 0;
    {
        Tfrmresumocaixa f;
        f.FormActivate();
        desenhada = larguraTotal(f);
        QTableView& g = *f.movimentos->DBGridcupom;
        for (int s = 0; s < g.model()->columnCount(); ++s)
            if (g.model()->headerData(s, Qt::Horizontal).toString() == QStringLiteral("Total R$"))
                g.horizontalHeader()->resizeSection(s, desenhada + 123);
        // Closing is what writes the layout files checked next.
        f.Fechar();
    }
    for (const QString& a : Tfrmresumocaixa::ArquivosLayout().mid(0, 3))
        EXPECT_TRUE(QFile::exists(ProgramFolder::file(a))) << a.toStdString();
    {
        Tfrmresumocaixa f;
        f.FormActivate();
        // The extra 123 can only have come from the file, since this is a new screen.
        EXPECT_EQ(larguraTotal(f), desenhada + 123);
        f.Fechar();
    }
    // Must succeed, or the next screen would read the saved width instead of the designed one.
    ASSERT_TRUE(QFile::remove(arquivo));
    {
        Tfrmresumocaixa f;
        f.FormActivate();
        EXPECT_EQ(larguraTotal(f), desenhada);
        f.Fechar();
    }
    // Closing the last screen has written the file again.
    EXPECT_TRUE(QFile::exists(arquivo));
}

// Of the shift's four sales, 1001 to 1004, the reversed 1004 is missing, which leaves a count of
// 3.
TEST_P(Relatorios, TheSalesListLeavesReversedSalesOutAndMarksNFCeSales)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    DataSet& cupom = tblcupomRelatorios();
    EXPECT_EQ(f.movimentos->edtqtdevendas->text(), "3");
    EXPECT_FALSE(cupom.Locate(QStringLiteral("numero"), 1004));
    QTableView& g = *f.movimentos->DBGridcupom;
    ASSERT_TRUE(cupom.Locate(QStringLiteral("numero"), 1001));
    // RecNo counts from 1 and the model's rows from 0.
    const QModelIndex nfce = g.model()->index(cupom.RecNo() - 1, 0);
    EXPECT_EQ(g.model()->data(nfce, Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::darkBlue));
    EXPECT_TRUE(g.model()->data(nfce, Qt::FontRole).value<QFont>().bold());
    // Items and payments follow the cursor of the sales list: 1001 has two items and no payment
    // row.
    EXPECT_EQ(f.movimentos->tblcupom1().RecordCount(), 2);
    EXPECT_EQ(f.movimentos->tblcupom2().RecordCount(), 0);
    ASSERT_TRUE(cupom.Locate(QStringLiteral("numero"), 1003));
    // A sale without an NFC-e gets no colour of its own, not merely a different one.
    EXPECT_FALSE(g.model()->data(g.model()->index(cupom.RecNo() - 1, 0), Qt::ForegroundRole).isValid());
    EXPECT_EQ(f.movimentos->tblcupom2().FieldByName(QStringLiteral("forma")).AsString(), "DINHEIRO");

    // An item whose product was deleted since, in red.
    exec("update produtos set apagado=true where codigo=10");
    // Listed again so that the changed product is read; the sale is then located afresh, since the
    // list was rebuilt.
    f.movimentos->mostrar();
    ASSERT_TRUE(cupom.Locate(QStringLiteral("numero"), 1003));
    QTableView& itens = *f.movimentos->DBGridprodcupom;
    EXPECT_EQ(itens.model()->data(itens.model()->index(0, 0), Qt::ForegroundRole).value<QBrush>().color(),
              QColor(Qt::red));
}

TEST_P(Relatorios, SellersShowTheirProductsTotalsAndCommission)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    // The sales tab was not asked for first, so the sellers stand on shift 7.
    listado(f, Aba::Vendedores);
    AbaVendedoresTurno& v = *f.vendedores;
    EXPECT_EQ(f.pgcvendedores->currentIndex(), 0);
    struct Esperado {
        int codigo;
        const char *qtde, *custo, *venda, *lucro, *comissao;
        int linhas;
    };
    // ANA: 3 x (40 − 10) + 20 (the reversed 1004 left out); BRUNO: 10 + 150.
    const Esperado esperados[] = {{3, "4,00", "80,00", "110,00", "30,00", "2,20", 1},
                                  {4, "16,00", "94,00", "160,00", "66,00", "2,40", 1},
                                  {5, "0,00", "0,00", "0,00", "0,00", "0,00", 0}};
    // Profit is sale less cost and the commission a percentage of the sale: for ANA 110 - 80 = 30,
    // and 2,20 is 2% of 110; for BRUNO 160 - 94 = 66, and 2,40 is 1.5% of 160. CARLA has no sales,
    // so her totals are zeros and not blanks.
    for (const Esperado& e : esperados) {
        SCOPED_TRACE(e.codigo);
        ASSERT_TRUE(v.tblusuarios().Locate(QStringLiteral("codigo"), e.codigo));
        // Works on the seller under the cursor and brings the page with the products forward.
        v.mostrarVendas();
        EXPECT_EQ(f.pgcvendedores->currentIndex(), 1);
        EXPECT_EQ(v.qrresumovendasvendedor().RecordCount(), e.linhas);
        EXPECT_EQ(v.edttotalqtde->text(), e.qtde);
        EXPECT_EQ(v.edttotalcusto->text(), e.custo);
        EXPECT_EQ(v.edttotalvenda->text(), e.venda);
        EXPECT_EQ(v.edttotallucro->text(), e.lucro);
        EXPECT_EQ(v.edtcomisao->text(), e.comissao);
        // Without this the page checked in the next pass could be left over from this one.
        v.mostrarVendedores();
    }
    ASSERT_TRUE(v.tblusuarios().Locate(QStringLiteral("codigo"), 3));
    v.mostrarVendas();
    // The name holds a markup character and has to come through as it is stored.
    EXPECT_EQ(v.qrresumovendasvendedor().FieldByName(QStringLiteral("descricao")).AsString(), "A<B");
    EXPECT_EQ(v.qrresumovendasvendedor().FieldByName(QStringLiteral("lucro")).DisplayText().trimmed(), "30,00");
}

TEST_P(Relatorios, TheShiftListOpensCountsAndListsWriteOffsAndSaleTypes)
{
    Tfrmresumocaixa f;
    f.FormActivate();
    listado(f, Aba::Valores);
    selecionar(3);
    AbaTurnos& t = *f.turnos;
    // Shift 3 has two cash lines in the fixture, 50 of type 1 and the sale of 30.
    EXPECT_EQ(t.qrpdv1().RecordCount(), 2);
    ASSERT_EQ(t.tblpdv2().RecordCount(), 1);
    EXPECT_EQ(t.tblpdv2().FieldByName(QStringLiteral("diferenca")).DisplayText().trimmed(), "-80,00");
    // The cursor alone changes the detail lists; mostrar is not called again.
    selecionar(7);
    EXPECT_EQ(t.tblpdv2().RecordCount(), 0);
    EXPECT_EQ(t.qrpdv1().RecordCount(), 9);

    selecionar(3);
    // Stays 0 unless the shift dialog really opened, and is then read from the dialog itself.
    int aberto = 0;
    {
        DialogResponderScope scope([&](DialogRequest& r) {
            if (auto* turno = qobject_cast<Tfrmturno*>(r.dialog.data()))
                aberto = turno->numero_do_turno;
        });
        t.abrirTurno();
    }
    EXPECT_EQ(aberto, 3);
    // Without right 500 the refusal must be the only dialog.
    vizinhos_.concedidos.erase(500);
    {
        DialogResponderScope scope(respostas());
        t.abrirTurno();
    }
    EXPECT_EQ(lidos, QStringList{"Usuário não autorizado a efetuar a operação (500) !"});

    // Write-offs of the terminal's shift at today's prices.
    listado(f, Aba::Perdas);
    // QUEBRA is 2 units of product 10: 2 x 20 = 40 cost, 2 x 40 = 80 sale. CONSUMO is half a unit
    // of product 11: 3 and 5. The 9 units shift 3 wrote off under QUEBRA would raise that group if
    // they leaked in.
    DataSet& resumo = f.perdas->qrresumogrupoperda();
    ASSERT_EQ(resumo.RecordCount(), 2);
    ASSERT_TRUE(resumo.Locate(QStringLiteral("grupo"), QStringLiteral("QUEBRA")));
    EXPECT_EQ(resumo.FieldByName(QStringLiteral("custo")).DisplayText().trimmed(), "40,00");
    EXPECT_EQ(resumo.FieldByName(QStringLiteral("venda")).DisplayText().trimmed(), "80,00");
    ASSERT_TRUE(resumo.Locate(QStringLiteral("grupo"), QStringLiteral("CONSUMO")));
    EXPECT_EQ(resumo.FieldByName(QStringLiteral("custo")).DisplayText().trimmed(), "3,00");
    EXPECT_EQ(resumo.FieldByName(QStringLiteral("venda")).DisplayText().trimmed(), "5,00");

    // Sale types of the terminal's shift, the reversed sale left out.
    listado(f, Aba::Tipos);
    DataSet& tipos = f.tiposVenda->qrresumotipovenda();
    ASSERT_TRUE(tipos.Locate(QStringLiteral("tipo_de_venda"), 0));
    EXPECT_EQ(tipos.FieldByName(QStringLiteral("desc_tipo")).DisplayText(), "Local");
    // Two of the shift's three unreversed sales are local; the third is the delivery located
    // below.
    EXPECT_EQ(tipos.FieldByName(QStringLiteral("qtde")).AsInteger(), 2);
    EXPECT_EQ(tipos.FieldByName(QStringLiteral("total")).DisplayText().trimmed(), "120,00");
    ASSERT_TRUE(tipos.Locate(QStringLiteral("tipo_de_venda"), 3));
    EXPECT_EQ(tipos.FieldByName(QStringLiteral("desc_tipo")).DisplayText(), "Entrega a Domicilio");
}

// The same sale is tried without the right, then declined, then confirmed, so the early steps must
// leave it untouched for the last.
TEST_P(Relatorios, AReversalNeedsTheRightASaleAndTheOperatorsYes)
{
    Tfrmresumocaixa f;
    naVenda(f, 1003);
    vizinhos_.concedidos.erase(510);
    {
        // The responder would confirm the question; that only the refusal was read shows the right
        // is checked first.
        DialogResponderScope scope(respostas({QStringLiteral("A receita selecionada será cancelada ?!")}));
        // True although nothing was reversed: the key counts as handled.
        EXPECT_TRUE(f.movimentos->tecla(f.movimentos->DBGridcupom, Qt::Key_F6));
    }
    EXPECT_EQ(lidos, QStringList{"Usuário não autorizado a efetuar a operação (510) !"});
    vizinhos_.concedidos.insert(510);
    lidos.clear();
    {
        // No text is listed, so the question is declined.
        DialogResponderScope scope(respostas());
        f.movimentos->tecla(f.movimentos->DBGridcupom, Qt::Key_F6);
    }
    EXPECT_EQ(lidos, QStringList{"A receita selecionada será cancelada ?!"});
    EXPECT_FALSE(inteiro(QStringLiteral("select count(*) from cupom where numero=1003 and venda_estornada=true")));

    // F6 in the list: no voucher question; the sale of this shift gets a
    // reversal line of type 6 and leaves the list.
    lidos.clear();
    {
        DialogResponderScope scope(respostas({QStringLiteral("A receita selecionada será cancelada ?!")}));
        f.movimentos->tecla(f.movimentos->DBGridcupom, Qt::Key_F6);
    }
    EXPECT_EQ(lidos, QStringList{"A receita selecionada será cancelada ?!"});
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from cupom where numero=1003 and venda_estornada=true")), 1);
    EXPECT_EQ(linhas(6, 1003), 1);
    // The reversal also leaves a log entry with the number and amount of the sale.
    EXPECT_TRUE(logText().contains(QStringLiteral("ESTORNO DA VENDA NRo.1003 R$ 20,00")));
    f.movimentos->mostrar();
    // Three sales were listed, and one has gone.
    EXPECT_EQ(f.movimentos->edtqtdevendas->text(), "2");

    // A sale of an earlier shift, from the period list's button: the
    // voucher is offered; the reversal line is of type 8.
    selecionar(3);
    f.movimentos->mostrar();
    naVenda(f, 901);
    lidos.clear();
    {
        DialogResponderScope scope(respostas({QStringLiteral("A receita selecionada será cancelada ?!")}));
        // The argument asks for the voucher offer. That question is not in the list and is
        // declined, yet the reversal stands.
        EstornarVendaGravada(true);
    }
    EXPECT_EQ(lidos,
              (QStringList{"A receita selecionada será cancelada ?!", "Imprimir o comprovante de cancelamento ?!"}));
    // The line lands in the open shift 7, because shift 3 is already closed; type 8 sets it apart
    // from type 6.
    EXPECT_EQ(linhas(8, 901), 1);

    // No sale under the cursor.
    f.movimentos->listar(99);
    lidos.clear();
    {
        DialogResponderScope scope(respostas());
        f.movimentos->btestornar->click();
    }
    // Refused at once, without asking for a confirmation.
    EXPECT_EQ(lidos, QStringList{"Operação não possível de ser executada !"});
}

// The neighbours only record what they are asked to issue, so the test sees the requests and no
// document is made.
TEST_P(Relatorios, FiscalDocumentsOfARecordedSale)
{
    Tfrmresumocaixa f;
    naVenda(f, 1001);
    {
        DialogResponderScope scope(respostas({QStringLiteral("Emitir a NFCe desta receita ?!")}));
        f.movimentos->btemitirnfce->click();
    }
    // Sale 1001 already carries an NFC-e, so the refusal comes before the question.
    EXPECT_EQ(lidos, QStringList{"Esta venda já tem NFCe emitida !"});
    EXPECT_TRUE(vizinhos_.nfce.isEmpty());

    naVenda(f, 1003);
    lidos.clear();
    {
        DialogResponderScope scope(respostas(
            {QStringLiteral("Emitir a NFCe desta receita ?!"), QStringLiteral("Emitir a NFe desta venda ?!")}));
        f.movimentos->btemitirnfce->click();
        f.movimentos->btemitirnfe->click();
    }
    EXPECT_EQ(lidos, (QStringList{"Emitir a NFCe desta receita ?!", "Emitir a NFe desta venda ?!"}));
    // The pair is the number passed, 0, and the sale.
    EXPECT_EQ(vizinhos_.nfce, (QList<std::pair<int, int>>{{0, 1003}}));
    EXPECT_EQ(vizinhos_.nfe, QList<int>{1003});
}

// The states are tried in turn: no note, sent and standing, never sent, sent and cancelled.
TEST_P(Relatorios, TheNFCeLinkIsClearedOnlyWhileNoNoteStandsAuthorised)
{
    // Writes the note and links the sale to it, since the reset looks at both.
    const auto nota = [this](int venda, int numero, bool transmitida, bool cancelada) {
        banco().Exec(QStringLiteral("insert into nfce (nfce_numero, serie, NFCE_Numero_da_Venda, NFCe_Transmitida, "
                                    "nfce_cancelada, NFCE_Numero_Inutilizado) values (?,1,?,?,?,false)"),
                     {numero, venda, transmitida, cancelada});
        banco().Exec(QStringLiteral("update cupom set nfce_numero=?, tem_nfce=true where numero=?"), {numero, venda});
    };
    const QString pergunta = QStringLiteral("Deseja resetar a NFCe associada a esta venda ?!");
    // Opens a new screen each time, so that it reads the link just written, and confirms nothing
    // but the reset question.
    const auto resetar = [&](int venda) {
        Tfrmresumocaixa f;
        naVenda(f, venda);
        lidos.clear();
        DialogResponderScope scope(respostas({pergunta}));
        f.movimentos->btresetarnfce->click();
    };
    // Gives 1 only while both the flag and the number are set, so clearing either yields 0.
    const auto ligada = [this](int venda) {
        return inteiro(QStringLiteral("select count(*) from cupom where numero=? and tem_nfce=true and "
                                      "nfce_numero is not null"),
                       {venda});
    };

    resetar(1003);
    EXPECT_EQ(lidos, QStringList{"Este movimento não foi associado a nenhuma NFCe !"});

    nota(1003, 60, true, false); // authorised
    resetar(1003);
    // One message and not the question: the reset is refused before the operator can agree to it.
    ASSERT_EQ(lidos.size(), 1);
    EXPECT_NE(lidos.front(), pergunta);
    EXPECT_EQ(ligada(1003), 1);

    nota(1002, 61, false, false); // never sent
    resetar(1002);
    EXPECT_EQ(lidos, QStringList{pergunta});
    EXPECT_EQ(ligada(1002), 0);

    nota(1001, 55, true, true); // cancelled
    resetar(1001);
    // Cancelling outweighs having been sent, so this link may go.
    EXPECT_EQ(ligada(1001), 0);
}

// Takes the shift's figures before and after; a new payment form may alter the sale's payment but
// not the balance of any form in the shift.
TEST_P(Relatorios, APaymentsNewFormChangesTheSaleNotTheShiftsCash)
{
    const FigurasTurno antes(7);
    Tfrmresumocaixa f;
    naVenda(f, 1003);
    // The form the scripted picker answers.
    vizinhos_.forma = QStringLiteral("PIX");
    vizinhos_.concedidos.erase(510);
    f.movimentos->tecla(f.movimentos->dbgridpgto, Qt::Key_F9);
    // Without right 510 the payment stays as it was, even though the picker has an answer ready.
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select forma from cupom2 where numero=1003")).toString(), "DINHEIRO");

    vizinhos_.concedidos.insert(510);
    EXPECT_TRUE(f.movimentos->tecla(f.movimentos->dbgridpgto, Qt::Key_F9));
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select forma from cupom2 where numero=1003")).toString(), "PIX");
    // The list on the screen shows the new form without being listed again by the test.
    EXPECT_EQ(f.movimentos->tblcupom2().FieldByName(QStringLiteral("forma")).AsString(), "PIX");
    // The cash line written at the sale keeps its form.
    EXPECT_EQ(inteiro(QStringLiteral("select count(*) from pdv1 where cupom_numero=1003 and "
                                     "forma_pagamernto='DINHEIRO'")),
              1);
    const FigurasTurno depois(7);
    // Must hold before the loop, which indexes both lists by the same position.
    ASSERT_EQ(depois.formas.size(), antes.formas.size());
    for (int i = 0; i < antes.formas.size(); ++i)
        EXPECT_EQ(depois.formas[i].saldo, antes.formas[i].saldo);
}

// F7 is tried with an empty sales screen and then with the sale it has just put there.
TEST_P(Relatorios, RedoPutsTheSaleBackOnTheSalesScreenAndClosesTheMenuToo)
{
    // The local table holds the lines of the sale on the screen; it has to be empty for the redo
    // to be accepted.
    dm().dblocal.Exec(QStringLiteral("delete from vendanfce"));
    bool voltar = false;
    {
        DialogResponderScope scope([&](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmresumocaixa*>(r.dialog.data())) {
                naVenda(*f, 1001);
                EXPECT_TRUE(f->movimentos->tecla(f->movimentos->DBGridcupom, Qt::Key_F7));
                // An accepted redo closes the reports screen by itself.
                EXPECT_FALSE(f->isVisible());
            }
        });
        ServicosCaixa servicos;
        voltar = servicos.ShowReports();
    }
    // The true answer tells the caller that a sale went back, so the menu can close too.
    EXPECT_TRUE(voltar);
    // Both items of sale 1001.
    EXPECT_EQ(dm().dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt(), 2);

    // A sale on the screen is never merged with the one redone: refused,
    // the menu stays open and the screen's sale as it was.
    QStringList avisos;
    {
        DialogResponderScope scope([&](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmresumocaixa*>(r.dialog.data())) {
                naVenda(*f, 1001);
                EXPECT_TRUE(f->movimentos->tecla(f->movimentos->DBGridcupom, Qt::Key_F7));
                EXPECT_TRUE(f->isVisible());
                // The refused redo leaves the screen open, so it is closed here; ShowReports could
                // not return otherwise.
                f->reject();
            } else {
                avisos << r.texts.value(0);
            }
        });
        ServicosCaixa servicos;
        EXPECT_FALSE(servicos.ShowReports());
    }
    EXPECT_EQ(avisos, QStringList{QString::fromUtf8(
                          "Há uma venda em andamento na tela. Encerre-a ou cancele-a antes de refazer outra !")});
    // Still the two lines of the first redo; a merge would have made four.
    EXPECT_EQ(dm().dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt(), 2);
}

// Runs each test once for every engine of the fixture.
QV_INSTANTIATE_BOTH_ENGINES(Relatorios);
