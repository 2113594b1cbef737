// "Resumo de Terminal" offscreen on both engines: the load, the details, the
// close with its refusals and its one close per shift, the print, the HTML
// files saved and mailed, the keys of the cash lines, and a month of shifts
// whose totals agree everywhere. QV_SCREENSHOTS=<folder> writes its picture.
#include "cash/ResumoCaixa.h"
#include "cash/ui/InstalarCaixa.h"
#include "cash/ui/uturno.h"
#include "core/NumberText.h"
#include "core/ProgramExit.h"
#include "core/TextRoutines.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uemailnfce.h"
#include "platform/desktop/Desktop.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "pos/ureceita.h"
#include "tests/cash/TurnoFixture.h"
#include "tests/support/Fotografia.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableWidget>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

#include <set>

namespace {

// The rights the operator holds; a right held makes its holder the
// secondary user, as the login dialog does.
class Direitos : public SaleScreens {
public:
    // The object registers itself for as long as it lives, so constructing it as a fixture member
    // is enough for the screens to ask it for rights.
    Direitos() { InstalarTelasDeVenda(this); }
    ~Direitos() override { InstalarTelasDeVenda(nullptr); }
    // A refusal returns before touching the login, so the secondary user stays as it was. A
    // granted right writes `secundario` even when it is 0, which the close reads as no secondary
    // user.
    bool CheckAccess(int codigo) override
    {
        if (!concedidos.count(codigo))
            return false;
        terminal().login.Usuario_secundario_codigo = secundario;
        return true;
    }
    // 520 is the right the close asks for; its number shows in the refusal text. Tests replace the
    // whole set to take it away.
    std::set<int> concedidos{520};
    int secundario = 0;
};

// Puts the shift fixture behind a terminal that holds shift 7 with operator 3, and records what
// the dialogs, the desktop and the e-mail composer receive. Dialog texts pile up in `textos` in
// the order they appear, so a test can check the last thing the operator read.
class TurnoTela : public qvtest::TurnoEngines {
protected:
    void SetUp() override
    {
        qvtest::TurnoEngines::SetUp();
        // The return inside the base SetUp does not end this one, so the missing databases must be
        // checked again here.
        if (!dbs_)
            return;
        estado_.Terminal_numero_do_turno = 7;
        estado_.login.Usuario_principal_codigo = 3;
        estado_.login.Usuario_principal_Nome = QStringLiteral("ANA");
        // The installed pointers refer to members of this fixture. TearDown withdraws them before
        // those members are destroyed.
        SetTerminalState(&estado_);
        installDesktop(&desktop_);
        // The exit request outlives a fixture. It is cleared here and in TearDown so that a close
        // in one test does not show up in the next.
        clearProgramExitRequest();
    }
    void TearDown() override
    {
        installDesktop(nullptr);
        SetTerminalState(nullptr);
        clearProgramExitRequest();
        qvtest::TurnoEngines::TearDown();
    }

    // Questions whose text is listed are confirmed; others declined. The
    // folder dialog answers `pasta`; the e-mail composer is recorded.
    DialogResponder responder(QStringList sim = {})
    {
        // `sim` is copied into the lambda, but the recordings go through `this`, so the responder
        // must not outlive the fixture.
        return [this, sim](DialogRequest& r) {
            // The text is recorded before any answer is given, so declined questions and plain
            // warnings are listed too.
            textos << r.texts.value(0);
            if (r.name == QLatin1String("Tfrmalerta") && sim.contains(r.texts.value(0)))
                r.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
            if (r.name == QLatin1String("SelecionaPasta"))
                r.answer = pasta;
            if (auto* email = qobject_cast<Tfrmemailnfce*>(r.dialog.data())) {
                assunto = email->assunto;
                painel = email->painel->text();
                anexos = email->arquivos_anexo;
                // Existence is checked while the composer is still open, because the files are
                // gone once it closes. One missing file keeps the flag false for the rest of the
                // test.
                for (const QString& a : anexos)
                    anexosExistiam = anexosExistiam && QFile::exists(a);
            }
        };
    }
    static void carregar(Tfrmturno& f) { f.FormActivate(); }
    // Reads shift 7 from the database, not from the window, so it shows what was really written.
    bool fechado() { return pdv("turno_fechado").toBool(); }

    TerminalState estado_;
    RecordingDesktop desktop_;
    Direitos direitos_;
    QStringList textos;
    QString pasta;
    QString assunto;
    QString painel;
    QStringList anexos;
    bool anexosExistiam = true;
};

TEST_P(TurnoTela, LoadsTheShiftAndItsDetailsOnce)
{
    Tfrmturno f;
    carregar(f);
    EXPECT_EQ(f.titulo->text(), "Resumo de Terminal e Caixa");
    // All nine lines count: entries of 442,00 less 82,50 paid out (50,00 + 12,50 + 20,00) give
    // 359,50.
    EXPECT_EQ(f.edttotal->text(), "359,50");
    EXPECT_EQ(f.edtvenda->text(), "270,00");
    EXPECT_EQ(f.edtencargos->text(), "0,00");
    EXPECT_EQ(f.edtcomputador->text(), "CAIXA01_AA");
    EXPECT_EQ(f.edtdata_fechamento->text(), "");
    ASSERT_EQ(f.dbgridlcto->rowCount(), 9);
    // Row 8 is the type 6 line, the last one inserted. It alone is checked for the red and yellow
    // colours; row 0, a plain sale, keeps no brush.
    EXPECT_EQ(f.dbgridlcto->item(8, 5)->text(), "Estorno/Cancelamento");
    EXPECT_EQ(f.dbgridlcto->item(8, 0)->background().color(), QColor(Qt::red));
    EXPECT_EQ(f.dbgridlcto->item(8, 0)->foreground().color(), QColor(Qt::yellow));
    EXPECT_EQ(f.dbgridlcto->item(0, 0)->background().style(), Qt::NoBrush);
    EXPECT_EQ(f.DBGrid1->rowCount(), 3);
    // The nine lines use six types: 0, 1, 2, 3, 5 and 6.
    EXPECT_EQ(f.dbgridresumo->rowCount(), 6);
    EXPECT_EQ(f.dbgridlcto->height(), 543);
    EXPECT_EQ(f.taxa_de_servico->text(), "* * *");

    f.btdetalhesClick();
    EXPECT_TRUE(f.calculou_detlhes);
    // The cash lines give up 320 pixels (543 − 223) when the details open.
    EXPECT_EQ(f.dbgridlcto->height(), 223);
    EXPECT_TRUE(f.btdetalhes->isHidden());
    EXPECT_EQ(f.edtnfce_turno->text(), "100,00");
    EXPECT_EQ(f.edtqtde_nfe_turno->text(), "1");
    EXPECT_EQ(f.edtorcamentos_turno->text(), "20,00");
    // Four sales are recorded in the shift, but the reversed 1004 is not counted.
    EXPECT_EQ(f.edtqtde_cupons->text(), "3");
    EXPECT_EQ(f.dbgridfunc->rowCount(), 2);
    // One row per pair of payment form and type. The two cash sales, 87,50 and 20,00, share a row,
    // so nine lines make eight.
    EXPECT_EQ(f.DBGridresumoformaoperacao->rowCount(), 8);
}

// One refused close: the state to set up, the questions to confirm and the text that must end the
// attempt.
struct Recusa {
    const char* caso;
    int mostrado; // the terminal holds shift 7
    bool direito;
    // Written to the status of the one row in `pre`; true makes it a tab still open.
    bool comanda;
    QStringList sim;
    const char* ultimo; // the last text the operator read
};

// "Mais Detalhes" opens the details inside the window: it stays on a
// 1366 x 768 screen with its frame, and "F6 - Fechar" and "ESC - Voltar"
// stay in it, in sight.
TEST_P(TurnoTela, TheExpandedSummaryFitsTheScreen)
{
    Tfrmturno f;
    carregar(f);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    f.btdetalhesClick();
    // Lets the event loop apply the new layout before the sizes are measured.
    QTest::qWait(50);
    EXPECT_LE(f.frameGeometry().height(), 768);
    EXPECT_LE(f.frameGeometry().width(), 1366);
    for (const QWidget* b : {static_cast<QWidget*>(f.btfechar), static_cast<QWidget*>(f.btcancela)}) {
        EXPECT_TRUE(b->isVisible());
        // The button's corner is mapped to window coordinates first, since it may sit inside
        // nested panels. The whole button must fit, not just its corner.
        EXPECT_TRUE(f.rect().contains(QRect(b->mapTo(&f, QPoint(0, 0)), b->size()))) << b->objectName().toStdString();
    }
    EXPECT_TRUE(f.dbgridfunc->isVisible());
    EXPECT_GE(f.dbgridfunc->height(), 90);
}

TEST_P(TurnoTela, RefusedClosesLeaveTheShiftOpenAndTheProgramRunning)
{
    const QString pergunta = QStringLiteral("O turno aberto será encerrado ?!");
    // Each case meets the other conditions for closing, so just the named reason can stop it. In
    // the last one the first question is confirmed and the one about open tabs, not being listed,
    // is declined.
    const Recusa casos[] = {
        {"another terminal's shift shown",
         8,
         true,
         false,
         {pergunta},
         "Este turno não pode ser fechado por este terminal !"},
        {"right refused", 7, false, false, {pergunta}, "Usuário não autorizado a efetuar a operação (520) !"},
        {"question declined", 7, true, false, {}, "O turno aberto será encerrado ?!"},
        {"open tab, declined",
         7,
         true,
         true,
         {pergunta},
         "Existem comandas que ainda não foram encerradas. Continuar a "
         "operação ?!"},
    };
    exec("insert into pre (numero, status, tipo_movimento) values (1, false, 2)");
    exec("insert into pdv (numero, data_abertura, hora_abertura, nome_do_computador) values (8, '2024-07-11', "
         "'08:00:00', 'CAIXA02_BB')");
    for (const Recusa& c : casos) {
        SCOPED_TRACE(c.caso);
        direitos_.concedidos = c.direito ? std::set<int>{520} : std::set<int>{};
        exec(QStringLiteral("update pre set status=%1 where numero=1").arg(c.comanda ? "true" : "false"));
        textos.clear();
        Tfrmturno f;
        // Must be set before the form is activated, as activation loads this shift. Tests that
        // leave it alone get the terminal's own shift 7.
        f.numero_do_turno = c.mostrado;
        carregar(f);
        {
            DialogResponderScope scope(responder(c.sim));
            EXPECT_FALSE(f.btfecharClick());
        }
        // With no dialog shown, `value(-1)` gives an empty string, so the comparison fails cleanly
        // instead of reading out of range.
        EXPECT_EQ(textos.value(textos.size() - 1), QString::fromUtf8(c.ultimo));
        EXPECT_FALSE(fechado());
        // Shift 8 is checked as well, because it is the one on screen in the first case.
        EXPECT_FALSE(pdv("turno_fechado", 8).toBool());
        EXPECT_FALSE(f.turno_encerrado);
        // No job at all means neither a printed summary nor an opened drawer.
        EXPECT_TRUE(trabalhos().empty());
    }
}

// Closes the shift through the service that opens the window modally, once with an authorising
// user and once without, and checks the row, the log, the drawer and the exit request.
TEST_P(TurnoTela, TheCloseWritesTheClosingColumnsLogsOpensTheDrawerAndEndsTheProgram)
{
    struct Caso {
        const char* caso;
        int secundario;
        int codigo_func;
    };
    // Without a secondary user (no password asked) the operator closes it.
    for (const Caso& c : {Caso{"authorising user", 5, 5}, Caso{"no secondary user", 0, 3}}) {
        SCOPED_TRACE(c.caso);
        // The first pass leaves the shift closed by user 5. Without this reset the second pass
        // would start from a closed shift.
        exec("update pdv set turno_fechado=false, data_fechamento=null, hora_fechamento=null, codigo_func=3");
        capture_->trabalhos.clear();
        clearProgramExitRequest();
        direitos_.secundario = c.secundario;
        // Cleared so that the user found at the close can come from nowhere but the rights check.
        estado_.login.Usuario_secundario_codigo = 0;
        ServicosCaixa servicos;
        {
            // ShowShiftSummary blocks until its window ends, so the close is driven from inside
            // the responder. The inner scope then answers the questions that the close itself
            // raises.
            DialogResponderScope scope([&](DialogRequest& r) {
                if (auto* f = qobject_cast<Tfrmturno*>(r.dialog.data())) {
                    DialogResponderScope dentro(responder({QStringLiteral("O turno aberto será encerrado ?!")}));
                    EXPECT_TRUE(f->btfecharClick());
                }
            });
            servicos.ShowShiftSummary();
        }
        EXPECT_TRUE(fechado());
        // Date and time come from the fixture's clock, 15/07/2024 18:30, five days after the
        // opening.
        EXPECT_EQ(pdv("data_fechamento").toDate(), QDate(2024, 7, 15));
        EXPECT_EQ(pdv("hora_fechamento").toTime(), QTime(18, 30));
        EXPECT_EQ(pdv("codigo_func").toInt(), c.codigo_func);
        EXPECT_TRUE(textos.contains("Imprimir resumo ?"));
        // "Imprimir resumo ?" declined: the drawer is the one job.
        ASSERT_EQ(trabalhos().size(), 1u);
        EXPECT_EQ(trabalhos().front().impressora, "recibos");
        EXPECT_TRUE(logText().contains("ENCERRAMENTO DE TURNO - ABERTO EM 10/07/2024 08:00:00 TOTAL R$        359,50"));
        EXPECT_TRUE(programExitRequested());
    }
}

// The window is loaded while the shift is still open and goes out of date when a second connection
// closes it. The close must go by the stored row, not by what was loaded.
TEST_P(TurnoTela, AShiftClosedElsewhereIsNotClosedAgain)
{
    Tfrmturno f;
    carregar(f);
    // Another terminal (another connection) closes it first.
    Database outra(QStringLiteral("outra"));
    outra.Open(databases().sharedParams());
    // A count of 1 proves that the shift was open until now and that this update closed it.
    EXPECT_EQ(outra.Exec(QStringLiteral("update pdv set turno_fechado=true, codigo_func=9 where numero=7 and "
                                        "turno_fechado<>true")),
              1);
    outra.Close();
    {
        DialogResponderScope scope(responder({QStringLiteral("O turno aberto será encerrado ?!")}));
        EXPECT_FALSE(f.btfecharClick());
    }
    EXPECT_EQ(textos.last(), "Este turno já foi encerrado !");
    // User 9 and the empty closing date are what the other connection left, so the refused close
    // wrote nothing over them.
    EXPECT_EQ(pdv("codigo_func").toInt(), 9);
    EXPECT_TRUE(pdv("data_fechamento").isNull());
    EXPECT_TRUE(trabalhos().empty());
    EXPECT_FALSE(f.turno_encerrado);
    EXPECT_FALSE(logText().contains("ENCERRAMENTO DE TURNO"));
}

TEST_P(TurnoTela, ThePrintLogsPrintsWithTheHeaderAndOpensTheDrawer)
{
    Tfrmturno f;
    carregar(f);
    f.btresumoClick();
    // The summary goes out first and the drawer second.
    ASSERT_EQ(trabalhos().size(), 2u);
    const QByteArray resumo = trabalhos()[0].dados;
    EXPECT_TRUE(resumo.contains("MERCADO BOM PRECO"));
    // The form is padded to 25 characters, then come a space and a 14 character value, filling the
    // 40 columns configured.
    EXPECT_TRUE(resumo.contains("DINHEIRO                          145,00"));
    EXPECT_TRUE(logText().contains("IMPRESSÃO DE RESUMO DE TURNO DE CAIXA"));
}

TEST_P(TurnoTela, SavedHtmlFilesAreOpenedAndMailedFilesAreDeleted)
{
    Tfrmturno f;
    carregar(f);
    QTemporaryDir destino;
    // The folder dialog is answered with this path; the directory and the saved files disappear
    // with `destino`.
    pasta = destino.path();
    {
        DialogResponderScope scope(responder());
        f.bthtmlClick();
    }
    const QString turno = QDir(pasta).filePath("resumo_7_CAIXA01_AA.htm");
    // The 7 here is the month of July; in the name above it is the shift number.
    const QString mes = QDir(pasta).filePath("resumo7-2024.htm");
    EXPECT_TRUE(QFile::exists(turno));
    EXPECT_TRUE(QFile::exists(mes));
    ASSERT_EQ(desktop_.urls.size(), 2);
    EXPECT_EQ(desktop_.urls[0].toLocalFile(), turno);
    EXPECT_EQ(desktop_.urls[1].toLocalFile(), mes);

    {
        DialogResponderScope scope(responder());
        f.btemmailfechamentoClick();
    }
    EXPECT_EQ(assunto, "RESUMO DE CAIXA E VENDAS POR TURNO12.345.678/0001-95 MERCADO BOM PRECO LTDA");
    EXPECT_EQ(painel, "RESUMO DE CAIXA E VENDAS POR TURNO");
    ASSERT_EQ(anexos.size(), 2);
    EXPECT_TRUE(anexos[0].endsWith("/resumo_7_CAIXA01_AA.htm"));
    // The month's file is mailed under a plain name, unlike the saved copy.
    EXPECT_TRUE(anexos[1].endsWith("/resumo.htm"));
    EXPECT_TRUE(anexosExistiam);
    for (const QString& a : anexos)
        EXPECT_FALSE(QFile::exists(a)) << a.toStdString();
    EXPECT_TRUE(logText().contains("ENVIO DE RESUMO DO TURNO POR EMAIL"));
}

TEST_P(TurnoTela, TheCashLinesOpenTheirSale)
{
    exec("insert into cupom2 (numero, forma, valor) values (1001, 'DINHEIRO', 87.5)");
    Tfrmturno f;
    carregar(f);
    DialogResponderScope scope(responder());
    // Row 4 is the SUPRIMENTO of 100,00, whose sale number is null.
    f.dbgridlcto->setCurrentCell(4, 0); // a supply: no sale
    // The key is reported as handled yet shows nothing. The warning comes just from the direct
    // call with true below, so it is the first text recorded.
    EXPECT_TRUE(f.tecla(f.dbgridlcto, Qt::Key_Return));
    EXPECT_TRUE(textos.isEmpty());
    f.abrirVendaDaLinha(true);
    EXPECT_EQ(textos.value(0), "Movimento não procedente de venda !");
    f.dbgridlcto->setCurrentCell(0, 0);
    // The key comes from another grid, but the sale opened is that of the current cash line, here
    // row 0 with sale 1001.
    EXPECT_TRUE(f.tecla(f.DBGridresumoformaoperacao, Qt::Key_Enter));
    EXPECT_EQ(scope.names().last(), "Tfrmreceita");
    // A sale number that is not recorded opens nothing.
    const qsizetype vistos = scope.names().size();
    AbrirVendaGravada(QStringLiteral("4321"));
    EXPECT_EQ(scope.names().size(), vistos);
}

// Loads thirty shifts whose amounts have more than two decimals, and checks that the window, the
// stored total, the printed rows and the HTML agree to the cent.
TEST_P(TurnoTela, AMonthOfShiftsAgreesOnEveryTotal)
{
    const char* formas[] = {"DINHEIRO", "PIX", "CARTAO DEBITO"};
    for (int s = 100; s < 130; ++s) {
        banco().Exec(QStringLiteral("insert into pdv (numero, data_abertura, hora_abertura, nome_do_computador) values "
                                    "(?, '2024-07-01', '08:00:00', 'CAIXA01_AA')"),
                     {s});
        // For shift 100, j = 0 enters (700 % 97) + 0,125 = 21,125 as PIX. j = 3 enters 60,1361 and
        // pays out 0,9999, also as PIX. Such fractions make a total rounded apart from its rows
        // likely to differ by a cent.
        for (int j = 0; j < 7; ++j)
            banco().Exec(QStringLiteral("insert into pdv1 (numero, forma_pagamernto, valor_entrada, valor_saida, "
                                        "tipo_lancamento) values (?,?,?,?,?)"),
                         {s, QString::fromLatin1(formas[(s + j) % 3]), (s * 7 + j * 13) % 97 + 0.125 + j * 0.0037,
                          j % 3 == 0 ? 0.3333 * j : 0.0, j % 4});
    }
    for (int s = 100; s < 130; ++s) {
        SCOPED_TRACE(s);
        Tfrmturno f;
        f.numero_do_turno = s;
        carregar(f);
        const FigurasTurno& fig = *f.figuras();
        // The insert gave no total, so the value read here was stored when the window loaded the
        // shift.
        const double total = pdv("total", s).toDouble();
        const QString texto = FormataValor(total);
        EXPECT_EQ(f.edttotal->text(), texto.trimmed());
        EmissaoResumo e;
        e.momento = Clock::now();
        const QStringList linhas = LinhasResumoCaixa(fig, e);
        // Whole cents are added so that the sum gathers no floating point error.
        qint64 centavos = 0;
        for (const SaldoForma& forma : fig.formas) {
            const QString linha = AlinhaEsquerda(forma.forma, 25) + u' ' + FormataValor(forma.saldo);
            ASSERT_TRUE(linhas.contains(linha));
            // The amount is read back from the printed text, its last 14 characters, so the sum is
            // that of the rows as they show.
            centavos += qRound64(TextoParaValor(linha.right(14)) * 100);
        }
        EXPECT_EQ(centavos, qRound64(total * 100));
        EXPECT_TRUE(linhas.contains(QStringLiteral("     Total                ") + texto));
        EXPECT_TRUE(LinhasResumoHTML(fig, {}, e)
                        .contains(QStringLiteral("<tr><th>Total</th><th>") + texto + QStringLiteral("</th></tr>")));
    }
}

TEST_P(TurnoTela, Screenshot)
{
    // Both engines would write the same file name, so the picture is taken on one of them, and
    // just on request.
    if (qgetenv("QV_SCREENSHOTS").isEmpty() || isPostgres())
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the picture";
    Tfrmturno f;
    f.show();
    f.btdetalhesClick();
    f.dbgridlcto->selectRow(2);
    qvtest::Fotografar(f, "turno.png");
}

QV_INSTANTIATE_BOTH_ENGINES(TurnoTela);

} // namespace
