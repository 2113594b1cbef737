// The NFC-e manager driven without a window on both engines: the filter
// and its totals, the row colours, F6 over every kind of row, the delete,
// the pending notes, the print and export keys, the CFOP list and the
// grid's layout file. The other NFC-e routines are scripted through
// OperacoesGerenciadorNFCe (GerenciadorNaAutorizadoraTest.cpp runs the real
// ones against the fake tax authority).
#include "core/Clock.h"
#include "core/DataSetModel.h"
#include "core/ProgramFolder.h"
#include "core/ui/GradeColunas.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/services/NFeEnvEvento.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/RetEventoNFe.h"
#include "fiscal/services/WebServices.h"
#include "nfce/OperacoesGerenciadorNFCe.h"
#include "nfce/ugerenciadornfce.h"
#include "platform/report/PrintJob.h"
#include "tests/nfce/ArquivoNFCeFixture.h"
#include "tests/nfce/NumerosListados.h"
#include "tests/pos/AlertTexts.h"

#include <QAbstractItemModelTester>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTemporaryDir>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using qvtest::alertas;

// Fixes today in the middle of March 2026. The screen opens on the current month, so the rows
// dated 2 to 9 March fall inside its period 01/03/2026 to 31/03/2026 and the one of 20 February
// falls outside.
const QDate kHoje(2026, 3, 15);

// Answers every question with `sim` and file dialogs with `arquivo`.
DialogResponder responde(bool sim, const QVariant& arquivo = {})
{
    // Both values are captured by copy, so the responder can outlive the call that made it. A
    // request without a dialog object is a file dialog and takes `arquivo` as its answer. With
    // `sim` false no button is pressed, so a question counts as not confirmed.
    return [sim, arquivo](DialogRequest& r) {
        if (!r.dialog) {
            r.answer = arquivo;
            return;
        }
        if (sim && r.name.startsWith(QStringLiteral("Tfrmalerta")))
            if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
                ok->click();
    };
}

// Opens the manager over nine notes, one for each situation it tells apart, on the database engine
// of the test parameter. Tests call the form's handlers directly or send keys to its grid, then
// compare the listed rows, the alerts and the calls recorded in `chamadas_`.
class Gerenciador : public qvtest::ArquivoNFCe {
protected:
    // The values are the `numero` key of the rows, which is what `listadas()` returns and
    // `vaiPara()` looks for. The fiscal number in `nfce_numero` is a different one: Pendente has
    // key 3 and fiscal number 44, so an expected call such as Inutilizar(44) concerns row 3.
    enum Linha {
        Transmitida = 1,
        Cancelada,
        Pendente,
        Contingencia,
        ContingenciaEnviada,
        Inutilizada,
        ComErro,
        MesPassado,
        CanceladaContingencia
    };

    void SetUp() override
    {
        ArquivoNFCe::SetUp();
        // When the base set-up leaves no database, nothing below is created. TearDown must cope
        // with that state, with no form, no clock and nothing saved.
        if (!dbs_)
            return;
        // The clock has to be fixed before the form exists, because the form takes its opening
        // period from the current date.
        relogio_ = std::make_unique<ClockOverride>(kHoje);
        // The operations are one set shared by the whole process. This copy lets a test replace
        // any of them and TearDown put them back for the next test.
        salvas_ = operacoesGerenciadorNFCe();
        const auto sim = [](bool b) { return QVariant(b); };
        auto dia = [](int d) { return QDate(2026, 3, d); };
        // The only row with a rounding value. The totals count it with the discounts: 5,00 + 0,50
        // gives 5,50, and 100,00 less that leaves 94,50 for this note.
        linha(Transmitida, 42, dia(2),
              {{"NFCe_Transmitida", sim(true)},
               {"destinatario_codigo", 10},
               {"total_vl_prod", 100.0},
               {"total_vl_desconto", 5.0},
               {"total_vl_arradondamento", 0.5},
               {"NFCE_protocolo", "135260000000001"},
               {"arquivo_XML_Enviado", "nota42.xml"}});
        linha(Cancelada, 43, dia(3),
              {{"NFCe_Transmitida", sim(true)},
               {"nfce_cancelada", sim(true)},
               {"destinatario_codigo", 11},
               {"total_vl_prod", 50.0},
               {"NFCE_protocolo", "135260000000002"}});
        // No situation flag and no protocol are given, so this is the plain pending note. It
        // shares client 10 with row 1, which lets the client filter be tried across two
        // situations.
        linha(Pendente, 44, dia(4), {{"destinatario_codigo", 10}, {"total_vl_prod", 30.0}, {"total_vl_desconto", 1.0}});
        linha(Contingencia, 45, dia(5),
              {{"NFCe_Transmitida", sim(false)}, {"NFCE_Emitida_em_Contingencia", sim(true)}, {"total_vl_prod", 20.0}});
        linha(ContingenciaEnviada, 46, dia(6),
              {{"NFCe_Transmitida", sim(true)},
               {"NFCE_Emitida_em_Contingencia", sim(true)},
               {"total_vl_prod", 40.0},
               {"NFCE_protocolo", "135260000000006"},
               {"arquivo_XML_Enviado", "nota46.xml"}});
        linha(Inutilizada, 47, dia(7), {{"NFCE_Numero_Inutilizado", sim(true)}});
        linha(ComErro, 48, dia(8), {{"NFCE_Com_Erro", sim(true)}});
        // Dated in the month before and given a total of 999,00, so that a period filter that let
        // it through would show at once in both the list and the totals.
        linha(MesPassado, 41, QDate(2026, 2, 20), {{"NFCe_Transmitida", sim(true)}, {"total_vl_prod", 999.0}});
        linha(CanceladaContingencia, 49, dia(9),
              {{"NFCe_Transmitida", sim(true)},
               {"nfce_cancelada", sim(true)},
               {"NFCE_Emitida_em_Contingencia", sim(true)}});
        // The rows are inserted before this point because the activation already loads the list.
        // FormActivate is called by hand since the window is never shown, except by the screenshot
        // test.
        form_ = std::make_unique<Tfrmgerenciadornfce>();
        form_->FormActivate();
    }
    void TearDown() override
    {
        // The form goes first, while the database, the clock and the operations it works with are
        // still in place. The base class is torn down last.
        form_.reset();
        // Without this condition a skipped test would assign the empty `salvas_` and leave the
        // tests after it without any operation.
        if (dbs_) // a skipped test saved nothing
            operacoesGerenciadorNFCe() = salvas_;
        relogio_.reset();
        ArquivoNFCe::TearDown();
    }

    // The `numero` of every listed row, in the list's order.
    QList<int> listadas() { return NumerosListados(form_->tblnfce()); }
    // Applies a filter as the user would, through the form's fields and its apply button. Status 0
    // lists cancelled notes, 1 transmitted, 2 not transmitted and 3 all of them. Leaving out
    // `cliente` clears the client of an earlier call, so filters don't add up.
    void filtra(int status, const QString& cliente = {})
    {
        form_->setStatus(status);
        form_->edtcodigo->setText(cliente);
        form_->btaplicarClick();
    }
    // The list's column with that caption.
    int coluna(const QString& titulo)
    {
        // The result is the logical index of the column. It stays the same when the user drags the
        // column elsewhere, unlike the header's visual index.
        for (int c = 0; c < form_->modeloNFCe().columnCount(); ++c)
            if (form_->modeloNFCe().headerData(c, Qt::Horizontal).toString() == titulo)
                return c;
        return -1;
    }
    // A failed ASSERT only leaves this helper, not the calling test, which then goes on with
    // whatever row is current.
    void vaiPara(int numero) { ASSERT_TRUE(form_->tblnfce().Locate(QStringLiteral("numero"), numero)); }
    bool flag(int numero, const char* coluna)
    {
        return dm()
            .dbdados
            .SelectValue(QStringLiteral("select %1 from nfce where numero=?").arg(QLatin1String(coluna)), {numero})
            .toBool();
    }

    // Scripted operations that record their calls.
    void roteiro()
    {
        // The reference changes the shared set itself. The lambdas use the fixture's members, so
        // they may not outlive it, which the restoring in TearDown ensures. They read the answer
        // flags at each call, so a test can change an answer between two clicks without scripting
        // again.
        OperacoesGerenciadorNFCe& op = operacoesGerenciadorNFCe();
        op.ConsultarNFCe = [this](bool exibir, bool marcar) {
            chamadas_ << QStringLiteral("Consultar(%1,%2)").arg(int(exibir)).arg(int(marcar));
            return 999;
        };
        op.InutilizarNumeroPendenteNFCe = [this](int numero) {
            chamadas_ << QStringLiteral("Inutilizar(%1)").arg(numero);
            return inutiliza_;
        };
        op.CancelarNFCe = [this](const QString& motivo, bool exibir) {
            chamadas_ << QStringLiteral("Cancelar(%1,%2)").arg(motivo).arg(int(exibir));
            if (cancela_) {
                // The manager's success message shows the protocol of the cancellation event, so
                // the script has to leave one in the component's return. Clearing first keeps a
                // single event there when several cases cancel in turn.
                qvfiscal::TRetEventoNFe& r = dmfiscal().nfce().WebServices().EnvEvento().EventoRetorno();
                r.retEvento.Clear();
                r.retEvento.New().RetInfEvento.nProt = "135260000000099";
            }
            return cancela_;
        };
        op.ReenviarContingenciaNFCe = [this] {
            chamadas_ << QStringLiteral("Reenviar");
            // A successful resend also changes the stored note, as later steps look at its flag
            // and protocol. The row is the list's current one, since the operation receives no
            // number. The two literals join into the protocol 135260000000045.
            if (reenvia_)
                dm().dbdados.Exec(QStringLiteral("update nfce set NFCe_Transmitida=true,NFCE_protocolo='1352600000000"
                                                 "45' where numero=?"),
                                  {form_->tblnfce().FieldByName(QStringLiteral("numero")).AsInteger()});
            return reenvia_;
        };
        // The operation gets no row, so the script records the `numero` the list stands on. That
        // shows which rows the pending pass visited.
        op.ResolverPendenciaNFCe = [this](bool exibir) {
            chamadas_ << QStringLiteral("Resolver(%1,%2)")
                             .arg(form_->tblnfce().FieldByName(QStringLiteral("numero")).AsInteger())
                             .arg(int(exibir));
        };
        op.MarcarVendaDaNFCe = [this] {
            chamadas_ << QStringLiteral("MarcarVenda");
            return vendaDePe_;
        };
        op.InutilizarVacanciasNFCe = [this] { chamadas_ << QStringLiteral("Vacancias"); };
        op.PreverListagem = [this](const ListagemNFCe&) { chamadas_ << QStringLiteral("Listagem"); };
    }

    std::unique_ptr<ClockOverride> relogio_;
    std::unique_ptr<Tfrmgerenciadornfce> form_;
    OperacoesGerenciadorNFCe salvas_;
    QStringList chamadas_;
    // The answers of the scripted operations, all successful unless a test says otherwise.
    // `vendaDePe_` is what MarcarVendaDaNFCe returns: true while the note's sale stands.
    bool inutiliza_ = true, cancela_ = true, reenvia_ = true, vendaDePe_ = true;
};

TEST_P(Gerenciador, EachSituationAndClientListExactlyTheirRowsWithTheirTotals)
{
    // Both testers stay attached for the whole test, so every reload caused by a filter is checked
    // for consistent model signals. Fatal mode aborts at the first broken rule. The second model
    // reads the same dataset without the grid's own columns.
    QAbstractItemModelTester grade(&form_->modeloNFCe(), QAbstractItemModelTester::FailureReportingMode::Fatal);
    DataSetModel modelo(&form_->tblnfce());
    QAbstractItemModelTester dados(&modelo, QAbstractItemModelTester::FailureReportingMode::Fatal);

    // The opening: this month, order by number, every situation.
    EXPECT_EQ(form_->edtdti->text(), QStringLiteral("01/03/2026"));
    EXPECT_EQ(form_->edtdtf->text(), QStringLiteral("31/03/2026"));
    EXPECT_EQ(form_->ordem(), 1);
    EXPECT_EQ(form_->tblnfce().RecNo(), form_->tblnfce().RecordCount()); // on the last row
    // Looked up by caption and compared by visual position, because this column is shown second
    // whatever its logical index.
    EXPECT_EQ(form_->dbgridnfce->horizontalHeader()->visualIndex(coluna(QStringLiteral("Transmissão"))), 1);

    // Status 1 as an example: rows 1 and 5 give products 100,00 + 40,00 = 140,00, discounts 5,00 +
    // 0,50 of rounding = 5,50, and a net total of 134,50. The last case types a condition into the
    // client field, which must match no row instead of widening the filter.
    const struct {
        int status;
        const char* cliente;
        QList<int> linhas;
        const char *produtos, *descontos, *total;
    } casos[] = {
        {3, "", {1, 2, 3, 4, 5, 6, 7, 9}, "240,00", "6,50", "233,50"},
        {0, "", {2, 9}, "50,00", "0,00", "50,00"},
        {1, "", {1, 5}, "140,00", "5,50", "134,50"},
        {2, "", {3, 4, 6, 7}, "50,00", "1,00", "49,00"},
        {3, "10", {1, 3}, "130,00", "6,50", "123,50"},
        {2, "10", {3}, "30,00", "1,00", "29,00"},
        {3, "10 or 1=1", {}, "0,00", "0,00", "0,00"},
    };
    for (const auto& c : casos) {
        filtra(c.status, QString::fromLatin1(c.cliente));
        EXPECT_EQ(listadas(), c.linhas) << c.status << " " << c.cliente;
        EXPECT_EQ(form_->edtvlprod->text().trimmed(), QLatin1String(c.produtos)) << c.status << " " << c.cliente;
        EXPECT_EQ(form_->edtvldesc->text().trimmed(), QLatin1String(c.descontos));
        EXPECT_EQ(form_->edttotalliquido->text().trimmed(), QLatin1String(c.total));
        // The box text is padded to 14 characters, which is why the comparisons above trim it.
        EXPECT_EQ(form_->edtvlprod->text().size(), 14);
    }

    // The orders: natural, by number, by issue date.
    dm().dbdados.Exec(QStringLiteral("update nfce set nfce_numero=50 where numero=1"));
    filtra(3);
    EXPECT_EQ(listadas(), (QList<int>{2, 3, 4, 5, 6, 7, 9, 1}));
    form_->setOrdem(2);
    form_->rgordemClick();
    EXPECT_EQ(listadas(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 9}));

    // An invalid start date becomes the month's first day; February then shows.
    form_->edtdti->setText(QStringLiteral("31/02/2026"));
    form_->btaplicarClick();
    EXPECT_EQ(form_->edtdti->text(), QStringLiteral("01/03/2026"));
    form_->edtdti->setText(QStringLiteral("01/02/2026"));
    form_->btaplicarClick();
    // The end date is still 31/03/2026, so moving the start to 1 February is enough to bring in
    // the row of 20 February.
    EXPECT_TRUE(listadas().contains(MesPassado));
}

TEST_P(Gerenciador, AnUnknownClientCodeIsRefusedAndAKnownOneFiltersTheList)
{
    DialogResponderScope dialogs(responde(false));
    form_->edtcodigo->setText(QStringLiteral("999"));
    // Return in the client field looks the code up by itself. An unknown code gives the message
    // and empties the field, so it can't remain as a filter.
    QTest::keyClick(form_->edtcodigo, Qt::Key_Return);
    EXPECT_EQ(alertas(dialogs), QStringList{QStringLiteral("Cliente não encontrado !!")});
    EXPECT_TRUE(form_->edtcodigo->text().isEmpty());
    form_->edtcodigo->setText(QString::number(qvtest::SaleCatalogue::kClienteLimite));
    QTest::keyClick(form_->edtcodigo, Qt::Key_Return);
    EXPECT_FALSE(form_->edtnome->text().isEmpty());
    // No apply click was made: accepting the client already filters the list. Rows 1 and 3 are the
    // two in the month that carry this client's code.
    EXPECT_EQ(listadas(), (QList<int>{1, 3}));
}

TEST(CoresNFCe, EachRowStateGivesItsBrushAndFont)
{
    // Two made-up colours in the palette prove that the error and selection backgrounds are taken
    // from it and are not constants.
    QPalette paleta;
    paleta.setColor(QPalette::Active, QPalette::Mid, QColor(1, 2, 3));
    paleta.setColor(QPalette::Active, QPalette::Highlight, QColor(4, 5, 6));
    const QColor azul(166, 202, 240), verde(0, 128, 0), marinho(0, 0, 128);
    // The five flags of a state stand for transmitted, voided, contingency, cancelled and error,
    // in that order. The cases fix the precedence: selection beats everything, and yellow for
    // cancelled beats the contingency blue while the contingency's green font stays. An empty
    // optional means that the row sets no colour of its own.
    const struct {
        const char* nome;
        EstadoLinhaNFCe estado;
        bool selecionada;
        std::optional<QColor> fundo, fonte;
    } casos[] = {
        {"transmitted", {true, false, false, false, false}, false, std::nullopt, std::nullopt},
        {"not transmitted", {false, false, false, false, false}, false, std::nullopt, QColor(Qt::red)},
        {"voided", {false, true, false, false, false}, false, QColor(Qt::red), QColor(Qt::white)},
        {"contingency to send", {false, false, true, false, false}, false, azul, QColor(Qt::red)},
        {"contingency sent", {true, false, true, false, false}, false, azul, verde},
        {"cancelled", {true, false, false, true, false}, false, QColor(Qt::yellow), std::nullopt},
        {"cancelled contingency", {true, false, true, true, false}, false, QColor(Qt::yellow), verde},
        {"error", {false, false, false, false, true}, false, QColor(1, 2, 3), marinho},
        {"selected", {false, true, true, true, true}, true, QColor(4, 5, 6), QColor(Qt::white)},
    };
    for (const auto& c : casos) {
        const CoresLinhaNFCe r = CoresDaLinhaNFCe(c.estado, c.selecionada, paleta);
        EXPECT_EQ(r.fundo, c.fundo) << c.nome;
        EXPECT_EQ(r.fonte, c.fonte) << c.nome;
    }
}

TEST_P(Gerenciador, TheRowStateIsReadFromTheListedRow)
{
    vaiPara(CanceladaContingencia);
    // RecNo counts from 1 and the function takes a row index from 0, hence the subtraction.
    const EstadoLinhaNFCe e = EstadoDaLinhaNFCe(form_->tblnfce(), form_->tblnfce().RecNo() - 1);
    EXPECT_TRUE(e.transmitida && e.contingencia && e.cancelada);
    EXPECT_FALSE(e.inutilizada || e.comErro);
    vaiPara(Pendente);
    const EstadoLinhaNFCe p = EstadoDaLinhaNFCe(form_->tblnfce(), form_->tblnfce().RecNo() - 1);
    // Pendente was inserted without any of these flags, so this also checks that a flag nobody set
    // reads as false.
    EXPECT_FALSE(p.transmitida || p.contingencia || p.cancelada || p.inutilizada || p.comErro);
}

TEST_P(Gerenciador, CancelOrVoidAnswersEveryKindOfRow)
{
    roteiro();
    // The reason comes from the settings and is handed to CancelarNFCe unchanged, so the expected
    // calls below repeat this text.
    setConfignf("NFCE_Motivo_Cancelamento", QStringLiteral("ERRO NA DIGITACAO DO PEDIDO"));
    const QString pergunta = QStringLiteral("O documento fiscal será cancelado / Inutilizado ?!");
    // The protocol decides the path. With one the note is cancelled; without one it is consulted
    // and its number voided. A contingency note is sent first and cancelled only if that worked. A
    // cancelled note leads to no operation, just the offer to print again.
    const struct {
        const char* nome;
        int linha; // 0: an empty list
        bool inutiliza, cancela, reenvia;
        QStringList chamadas, alertas;
    } casos[] = {
        {"no row", 0, true, true, true, {}, {"Não existe NF para cancelar !!"}},
        {"cancelled", Cancelada, true, true, true, {}, {"Documento fiscal já cancelado. Reimprimir o cancelamento ?!"}},
        {"no protocol",
         Pendente,
         true,
         true,
         true,
         {"Consultar(0,0)", "Inutilizar(44)"},
         {pergunta, "Numeração inutilizada !!"}},
        {"voided again",
         Inutilizada,
         true,
         true,
         true,
         {"Consultar(0,0)", "Inutilizar(47)"},
         {pergunta, "Numeração inutilizada !!"}},
        {"voiding refused", Pendente, false, true, true, {"Consultar(0,0)", "Inutilizar(44)"}, {pergunta}},
        {"protocol",
         Transmitida,
         true,
         true,
         true,
         {"Cancelar(ERRO NA DIGITACAO DO PEDIDO,1)"},
         {pergunta, "NF cancelada. 135260000000099 Imprimir evento ?!"}},
        {"refused",
         Transmitida,
         true,
         false,
         true,
         {"Cancelar(ERRO NA DIGITACAO DO PEDIDO,1)"},
         {pergunta, "Nota fiscal não foi cancelada !!"}},
        {"contingency sent first",
         Contingencia,
         true,
         true,
         true,
         {"Reenviar", "Cancelar(ERRO NA DIGITACAO DO PEDIDO,1)"},
         {pergunta, "NF cancelada. 135260000000099 Imprimir evento ?!"}},
        {"contingency not sent",
         Contingencia,
         true,
         true,
         false,
         {"Reenviar"},
         {pergunta, "A NFCe não foi transmitida !!"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        chamadas_.clear();
        inutiliza_ = c.inutiliza, cancela_ = c.cancela, reenvia_ = c.reenvia;
        // The scripted resend of an earlier case marks this row as sent and gives it a protocol.
        // Without the reset the case where sending fails would start from a note already
        // transmitted. It comes before the filter so that the list reads the restored values.
        dm().dbdados.Exec(QStringLiteral("update nfce set NFCe_Transmitida=false,NFCE_protocolo=null where numero=?"),
                          {int(Contingencia)});
        // No note has client 12345, which gives the empty list needed by the first case.
        filtra(3, c.linha == 0 ? QStringLiteral("12345") : QString());
        if (c.linha)
            vaiPara(c.linha);
        // Only the cancelled row gets no for an answer, because its question offers a reprint and
        // a yes would start printing.
        DialogResponderScope dialogs(responde(c.linha != Cancelada));
        sound_.clear();
        form_->btcancelarClick();
        EXPECT_EQ(chamadas_, c.chamadas);
        EXPECT_EQ(alertas(dialogs), c.alertas);
        EXPECT_EQ(static_cast<qsizetype>(sound_.played().size()), c.alertas.size()); // every message after a beep
    }
}

TEST_P(Gerenciador, ResolvingTheCurrentRowAndThePendingNotes)
{
    roteiro();
    DialogResponderScope dialogs(responde(true));
    vaiPara(Transmitida);
    form_->btprocessarpendenciaClick();
    vaiPara(Contingencia);
    form_->btprocessarpendenciaClick();
    vaiPara(Pendente);
    form_->btprocessarpendenciaClick();
    // The transmitted row causes no call at all. The consultation is asked to show its result
    // here, (1,0), while the cancel key consults silently with (0,0).
    EXPECT_EQ(chamadas_, (QStringList{"Reenviar", "Consultar(1,0)", "Inutilizar(44)"}));
    EXPECT_EQ(alertas(dialogs), (QStringList{"A NFCe selecionada não está sinalizada com nenhuma pendência !!",
                                             "A NFCe foi transmitida !!", "Numeração inutilizada !!"}));

    // A protocol (an authorized note): kept while its sale stands, else cancelled.
    setConfignf("NFCE_Motivo_Cancelamento", QStringLiteral("ERRO NA DIGITACAO DO PEDIDO"));
    dm().dbdados.Exec(QStringLiteral("update nfce set NFCE_protocolo='135260000000044' where numero=?"),
                      {int(Pendente)});
    // The protocol was written straight to the table, so the list has to be read again before the
    // form can see it.
    form_->btaplicarClick();
    // The scripted cancellation leaves the stored note as it was, so the second round starts from
    // the same pending note with a protocol and only the state of the sale differs.
    for (const bool dePe : {true, false}) {
        SCOPED_TRACE(dePe);
        chamadas_.clear();
        vendaDePe_ = dePe;
        vaiPara(Pendente);
        form_->btprocessarpendenciaClick();
        const QStringList esperadas =
            dePe ? QStringList{"MarcarVenda"} : QStringList{"MarcarVenda", "Cancelar(ERRO NA DIGITACAO DO PEDIDO,1)"};
        EXPECT_EQ(chamadas_, esperadas);
    }

    // Transmitted rows only: nothing but the vacancy pass.
    chamadas_.clear();
    filtra(1);
    form_->btprocessarpendenciasClick();
    EXPECT_EQ(chamadas_, QStringList{"Vacancias"});
    chamadas_.clear();
    filtra(3);
    form_->btprocessarpendenciasClick();
    // Only row 3 is handed over. Row 4 was marked as sent by the resend at the start of this test,
    // and the voided row and the one with an error are not taken as pending.
    EXPECT_EQ(chamadas_, (QStringList{"Resolver(3,0)", "Vacancias"}));
}

TEST_P(Gerenciador, OnlyAnUntransmittedNoteIsDeletedWithItsRowsInOneTransaction)
{
    Database& b = dm().dbdados;
    // Note 4 gets an item and a payment too, so that a delete reaching beyond the chosen note
    // would show in the counts.
    b.Exec(QStringLiteral("insert into nfce1 (numero,descricao) values (3,'A'),(3,'B'),(4,'C')"));
    b.Exec(QStringLiteral("insert into nfce2 (numero,forma,valor) values (3,'DINHEIRO',29),(4,'DINHEIRO',20)"));
    const struct {
        int linha;
        const char* alerta;
    } recusas[] = {
        {Transmitida, "Esta NF já foi transmitida ou inutilizada. Não é possível excluir !"},
        {Inutilizada, "Esta NF já foi transmitida ou inutilizada. Não é possível excluir !"},
        {Contingencia, "Esta NFCe foi emitida em contingência e ainda não foi transmitida. Não é possível excluir !"},
    };
    for (const auto& r : recusas) {
        // The responder would say yes to any question, so a refusal that still asked for
        // confirmation would delete the row and break the count below.
        DialogResponderScope dialogs(responde(true));
        vaiPara(r.linha);
        form_->btapagarClick();
        EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8(r.alerta)});
    }
    EXPECT_EQ(conta("select count(*) from nfce"), 9);

    // A failure at the third statement leaves all three.
    vaiPara(Pendente);
    // The note itself is deleted through the dataset, after its items and payments. Throwing in
    // this event therefore fails when those two deletes have already run, and only a rollback can
    // bring the counts back to 1, 2 and 1.
    form_->tblnfce().BeforeDelete = [](DataSet&) { throw std::runtime_error("falha injetada"); };
    {
        DialogResponderScope dialogs(responde(true));
        EXPECT_THROW(form_->btapagarClick(), std::runtime_error);
    }
    // The hook has to be removed here, or the delete that is meant to succeed would fail in the
    // same way.
    form_->tblnfce().BeforeDelete = nullptr;
    EXPECT_EQ(conta("select count(*) from nfce where numero=3"), 1);
    EXPECT_EQ(conta("select count(*) from nfce1 where numero=3"), 2);
    EXPECT_EQ(conta("select count(*) from nfce2 where numero=3"), 1);

    {
        DialogResponderScope dialogs(responde(true));
        vaiPara(Pendente);
        form_->btapagarClick();
        EXPECT_EQ(alertas(dialogs), QStringList{QStringLiteral("Apagar a NFCe ?!")});
    }
    EXPECT_EQ(conta("select count(*) from nfce where numero=3"), 0);
    EXPECT_EQ(conta("select count(*) from nfce1 where numero=3"), 0);
    EXPECT_EQ(conta("select count(*) from nfce2 where numero=3"), 0);
    // The item left is the one of note 4.
    EXPECT_EQ(conta("select count(*) from nfce1"), 1);
    EXPECT_FALSE(listadas().contains(Pendente));
}

TEST_P(Gerenciador, PrintAndExportKeysWorkOnTheAuthorizedFile)
{
    roteiro();
    // The files take the names stored in rows 1 and 5, the only rows of the month with an
    // authorized file. The first text is kept for the comparison after the export.
    qvtest::NotaXml nota;
    nota.nNF = 42;
    const std::string xml42 = qvtest::XmlNFCe(nota);
    arquiva(QStringLiteral("nota42.xml"), xml42);
    nota.nNF = 46;
    arquiva(QStringLiteral("nota46.xml"), qvtest::XmlNFCe(nota));
    QTemporaryDir destino;

    // F5 without the authorized file.
    {
        DialogResponderScope dialogs(responde(true));
        vaiPara(Pendente);
        QTest::keyClick(form_->dbgridnfce, Qt::Key_F5);
        EXPECT_EQ(alertas(dialogs),
                  QStringList{QStringLiteral("Não é possível imprimir o DANFCe. XML incompleto. Faça a consulta !")});
    }
    // F8: the suggested name, then the file as it was archived.
    {
        // The chosen path differs from the suggested one, so the test tells the suggestion, with
        // the number padded to six digits, from the place where the file is really written.
        const QString alvo = destino.filePath(QStringLiteral("saida.xml"));
        DialogResponderScope dialogs(responde(true, alvo));
        vaiPara(Transmitida);
        QTest::keyClick(form_->dbgridnfce, Qt::Key_F8);
        ASSERT_EQ(dialogs.names(), QStringList{QStringLiteral("SalvaArquivo")});
        EXPECT_TRUE(dialogs.seen()[0].texts.join(u'|').contains(ProgramFolder::file(QStringLiteral("NFCe-000042.xml"))))
            << dialogs.seen()[0].texts.join(u'|').toStdString();
        QFile f(alvo);
        ASSERT_TRUE(f.open(QIODevice::ReadOnly));
        EXPECT_EQ(f.readAll().toStdString(), xml42);
    }
    {
        // An empty answer means that no file name was chosen.
        DialogResponderScope dialogs(responde(true, QString()));
        vaiPara(Transmitida);
        form_->btexportarxmlClick();
        EXPECT_EQ(alertas(dialogs), QStringList{QStringLiteral("O nome do arquivo não foi informado !")});
    }
    // F9: only rows with a file.
    {
        const QString pasta = destino.filePath(QStringLiteral("todas"));
        QDir().mkpath(pasta);
        DialogResponderScope dialogs(responde(true, pasta));
        QTest::keyClick(form_->dbgridnfce, Qt::Key_F9);
        // The export of the whole list keeps the archived names and doesn't use the
        // NFCe-000042.xml pattern suggested for a single file.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files), (QStringList{"nota42.xml", "nota46.xml"}));
    }
}

TEST_P(Gerenciador, TheListReportSumsThePeriodByCfop)
{
    roteiro();
    Database& b = dm().dbdados;
    // For 5102 the quantities are 2 + 3 = 5 and the values 2 x 10 + 3 x 1 = 23,00, the cancelled
    // note 2 included. The item without a CFOP is summed under 0000. Note 8 belongs to February,
    // so its 100 x 100 must not appear.
    b.Exec(QStringLiteral("insert into nfce1 (numero,cfop,qtde,valor_liquido_unitario) values "
                          "(1,'5102',2,10),(1,'5405',1,7.5),(2,'5102',3,1),(8,'5102',100,100),(3,null,1,4)"));
    DialogResponderScope dialogs(responde(true));
    const ListagemNFCe l = form_->btlistagemClick();
    EXPECT_EQ(l.titulo, QStringLiteral("Relação de NFCe emitidas de 01/03/2026 a 31/03/2026 Modelo 65"));
    EXPECT_EQ(l.total, form_->edttotalliquido->text());
    EXPECT_EQ(l.resumo, (QStringList{"CFOP    Qt.Venda R$     Total R$   ",
                                     "====  ============== ==============", "0000            1,00           4,00",
                                     "5102            5,00          23,00", "5405            1,00           7,50"}));
    EXPECT_EQ(chamadas_, QStringList{"Listagem"});
    EXPECT_EQ(form_->lbtitulo->text(), QStringLiteral("Gerenciamento de NFCe"));

    // The button with the program's preview: Tqrlistanfce with them.
    operacoesGerenciadorNFCe() = salvas_;
    QStringList textos;
    qvreport::installPreview([&textos](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) {
        for (const qvreport::Page& p : doc.pages)
            textos << p.texts();
    });
    form_->btlistagem->click();
    // The installed preview holds a reference to the local `textos`, so it must be removed before
    // the test ends.
    qvreport::installPreview(nullptr);
    const QString texto = textos.join(u'\n');
    for (const QString& esperado : QStringList{l.titulo, l.total.trimmed(), l.resumo[2], l.resumo[3], l.resumo[4]})
        EXPECT_TRUE(texto.contains(esperado)) << esperado.toStdString() << "\n" << texto.toStdString();
}

TEST_P(Gerenciador, TheGridLayoutIsSavedOnCloseAndRestoredNextTime)
{
    QHeaderView* h = form_->dbgridnfce->horizontalHeader();
    const int chave = coluna(QStringLiteral("Chave"));
    ASSERT_EQ(h->visualIndex(chave), 12); // the last
    // moveSection takes visual positions while resizeSection takes the logical index, which is why
    // `chave` is translated in only one of the two calls.
    h->moveSection(h->visualIndex(chave), 0);
    h->resizeSection(chave, 321);
    // The layout is written by the close handler, called by hand because the window was never
    // opened. The file has to exist before the second form is activated.
    form_->FormClose();
    ASSERT_TRUE(QFile::exists(ProgramFolder::file(QStringLiteral("gridnfce.cnf"))));

    form_ = std::make_unique<Tfrmgerenciadornfce>();
    form_->FormActivate();
    // The header is fetched again because the first form, with its own header, was destroyed by
    // the assignment. `chave` stays valid, being a logical index.
    QHeaderView* h2 = form_->dbgridnfce->horizontalHeader();
    EXPECT_EQ(h2->visualIndex(chave), 0);
    EXPECT_EQ(h2->sectionSize(chave), 321);
}

TEST_P(Gerenciador, TheVoidingScreenOpensForOneNumberOrARangeAndTheListShowsWhatItVoided)
{
    // The NF-e documents' voiding screen, scripted: it voids the numbers 60
    // and 61, one a time.
    QList<bool> emMassa;
    // The flag is appended before the insert, so the size is already 1 at the first call: row 21
    // with number 60, then row 22 with number 61. These keys don't clash with rows 1 to 9, and the
    // date of today keeps the new rows inside the listed period.
    operacoesGerenciadorNFCe().MostrarInutilizacao = [this, &emMassa](bool massa) {
        emMassa << massa;
        dm().dbdados.Exec(QStringLiteral("insert into nfce (numero,nfce_numero,serie,nfce_data_emissao,"
                                         "NFCE_Numero_Inutilizado) values (?,?,1,?,?)"),
                          {20 + emMassa.size(), 59 + emMassa.size(), kHoje, true});
    };
    vaiPara(Pendente);
    form_->btinutilizar->click();
    // The new row appears without the apply button, so the handler must read the list again after
    // the voiding screen returns.
    EXPECT_EQ(listadas(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 9, 21}));
    form_->btinutilizarmassa->click();
    EXPECT_EQ(emMassa, (QList<bool>{false, true}));
    EXPECT_EQ(listadas(), (QList<int>{1, 2, 3, 4, 5, 6, 7, 9, 21, 22}));
}

TEST_P(Gerenciador, AnOperationNotThereDoesNothing)
{
    // Empties every operation at once. A key whose operation is missing must do nothing and show
    // no message. TearDown puts the saved set back.
    operacoesGerenciadorNFCe() = {};
    DialogResponderScope dialogs(responde(true));
    vaiPara(Transmitida);
    form_->btconsultarClick();
    EXPECT_EQ(alertas(dialogs), QStringList{});
}

// QV_SCREENSHOTS=<folder>: the manager with a row of every colour and the
// items of the current note, as the supervisor sees it.
TEST_P(Gerenciador, Screenshots)
{
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    // One engine is enough, as both would write the same picture file.
    if (pasta.isEmpty() || engine() == SqlEngine::PostgreSQL)
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the pictures";
    dm().dbdados.Exec(QStringLiteral(
        "update nfce set NFCE_Chave='35260311222333000181650010000000421123456780',nfce_hora_emissao='10:31:07'"));
    // The second item's values agree with each other: 40 less 10 percent is 36 net, and 1.25 x 40
    // = 50 gives the discount of 5.
    dm().dbdados.Exec(QStringLiteral(
        "insert into nfce1 (numero,codigo,ref,descricao,un,barra,ncm,qtde,valor_bruto_unitario,desconto_percentual,"
        "desconto_valor,valor_liquido_unitario,cfop) values "
        "(1,1,'ARROZ5','ARROZ D''AGUA 5KG','UN','7891234567895','10063021',2,25,0,0,25,'5102'),"
        "(1,3,'QJ1','QUEIJO MUSSARELA KG','KG','2000030000004','04061010',1.25,40,10,5,36,'5102')"));
    form_->btaplicarClick();
    vaiPara(Transmitida);
    form_->show();
    form_->dbgridnfce->setFocus();
    // Gives the event loop time to lay out and paint the window before it is captured.
    QTest::qWait(100);
    // The folder must already exist: saving doesn't create it and would return false.
    EXPECT_TRUE(form_->grab().save(pasta + QStringLiteral("/gerenciador_nfce.png")));
}

// Runs each TEST_P above once for each engine. The colour test is a plain TEST without a database
// and runs only once.
QV_INSTANTIATE_BOTH_ENGINES(Gerenciador);

} // namespace
