// The sweep of the notes left pending, the contingency resend, the vacancy
// pass and the check of the newest note against the fake tax authority, on
// both engines: what each row state leads to, counted in the requests the
// fake took.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/Vocabulary.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/services/NotasFiscais.h"
#include "nfce/PendenciasNFCe.h"
#include "nfce/TelaNFCe.h"
#include "tests/nfce/NFCeAutorizadoraFixture.h"

#include <QFrame>
#include <QLabel>

#include <map>
#include <stdexcept>

#include <gtest/gtest.h>

namespace {

using qvtest::LinhaNFCe;

// The order is that of the expected strings: "2/0/1/0" means two queries, no authorization, one
// event and no voiding. The names are compared for equality with those the fake records.
const char* const kServicos[] = {"NfeConsultaProtocolo", "NfeAutorizacao", "RecepcaoEvento", "NfeInutilizacao"};

// The fake's list of requests grows through a whole test, so the cases are measured as
// differences: contagem() just before the call under test, desde() after it.
class PendenciasNFCe : public qvtest::NFCeNaAutorizadora {
protected:
    void TearDown() override
    {
        // The installed sender and the title screen refer to locals of the test body, which are
        // gone by the time TearDown runs. Both are dropped before the rest of the fixture is taken
        // down, so that nothing can reach them later.
        InstalarEnvioContingenciaNFCe({});
        DefinirTelaTituloNFCe(std::nullopt);
        NFCeNaAutorizadora::TearDown();
    }
    // A snapshot to hand to desde(); it has an entry for every name in kServicos, which the at()
    // there relies on.
    std::map<std::string, int> contagem() const
    {
        std::map<std::string, int> c;
        for (const char* s : kServicos)
            c[s] = pedidos(s);
        return c;
    }
    // Requests of each service since `antes`, as "consulta/autorizacao/evento/inutilizacao".
    std::string desde(const std::map<std::string, int>& antes) const
    {
        // With 3 queries in the snapshot and 5 now, the first figure is 2. Walking kServicos and
        // not the map keeps the columns in order, since the map sorts by name.
        std::string r;
        for (const char* s : kServicos)
            r += (r.empty() ? "" : "/") + std::to_string(pedidos(s) - antes.at(s));
        return r;
    }
    // First numbers of the voiding requests from index `inicio` on; pass the count taken before
    // the sweep to leave out those of earlier cases.
    std::vector<std::string> inutilizados(size_t inicio) const
    {
        std::vector<std::string> r;
        const auto p = pedidosDe("NfeInutilizacao");
        for (size_t i = inicio; i < p.size(); ++i)
            r.push_back(p[i].requestField("nNFIni"));
        return r;
    }
};

TEST_P(PendenciasNFCe, TheSweepBringsEachRowToAFinalStateByWhatItIs)
{
    // Where the row must end. Intocada means that its flags stay as inserted and that no key was
    // written to it.
    enum Fim { Intocada, Inutilizada, Cancelada, Transmitida };
    // `autorizada` says whether the authority holds the note, `comVenda` whether sale 500 has its
    // rows. The two last members have defaults, so a case that needs just vendaEstornada must
    // still spell out false for the one before it.
    struct Caso {
        const char* nome;
        LinhaNFCe linha;
        bool autorizada, comVenda;
        const char* pedidos; // consulta/autorizacao/evento/inutilizacao
        Fim fim;
        bool primeiraConsultaFalha = false;
        bool vendaEstornada = false;
    };
    // Ages count from the fixed clock, 13:05:09 on 12 March: a row left at the default 11:00 is
    // two hours old, one at 13:00 five minutes. A row with venda 500 but comVenda false stands for
    // a deleted sale. An unknown note costs two queries before its number is voided, while a
    // contingency note costs one query and one sending.
    const Caso casos[] = {
        {"transmitted", {.transmitida = true}, true, false, "0/0/0/0", Intocada},
        {"cancelled", {.transmitida = true, .cancelada = true}, true, false, "0/0/0/0", Intocada},
        {"voided", {.inutilizada = true}, false, false, "0/0/0/0", Intocada},
        {"voiding refused", {.erro = true}, false, false, "0/0/0/0", Intocada},
        // A note never sent is swept whatever its age.
        {"contingency six days old",
         {.dia = QDate(2026, 3, 6), .contingencia = true},
         false,
         false,
         "1/1/0/0",
         Transmitida},
        {"issued 5 minutes ago", {.hora = QTime(13, 0)}, false, false, "0/0/0/0", Intocada},
        {"unknown to the authority", {}, false, false, "2/0/0/1", Inutilizada},
        {"authorized, sale deleted", {.venda = 500}, true, false, "2/0/1/0", Cancelada},
        {"authorized, sale stands", {.venda = 500}, true, true, "2/0/0/0", Transmitida},
        {"contingency", {.contingencia = true}, false, false, "1/1/0/0", Transmitida},
        // The first query fails once: the second finds the authorization.
        {"authorized, sale deleted, first query failed", {.venda = 500}, true, false, "2/0/1/0", Cancelada, true},
        {"authorized, sale stands, first query failed", {.venda = 500}, true, true, "2/0/0/0", Transmitida, true},
        // Notes left to the sweep when their sale was undone: cancelled
        // whatever their age; never a note whose sale stands or that has none.
        {"left to cancel, sale reversed",
         {.hora = QTime(13, 0), .transmitida = true, .venda = 500, .estornar = true},
         true,
         true,
         "0/0/1/0",
         Cancelada,
         false,
         true},
        {"left to cancel, sale deleted",
         {.transmitida = true, .venda = 500, .estornar = true},
         true,
         false,
         "0/0/1/0",
         Cancelada},
        {"marked, sale stands", {.transmitida = true, .venda = 500, .estornar = true}, true, true, "0/0/0/0", Intocada},
        {"marked, no sale", {.transmitida = true, .estornar = true}, true, false, "0/0/0/0", Intocada},
        {"sale reversed, not marked",
         {.transmitida = true, .venda = 500},
         true,
         true,
         "0/0/0/0",
         Intocada,
         false,
         true},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts from empty tables. With a single row there is also no gap in the
        // numbering for the vacancy pass to void, so the counts belong to this row alone.
        dm().dbdados.Exec(QStringLiteral("delete from nfce"));
        dm().dbdados.Exec(QStringLiteral("delete from cupom"));
        dm().dbdados.Exec(QStringLiteral("delete from pdv1"));
        dm().dbdados.Exec(QStringLiteral("delete from nfce1"));
        dm().dbdados.Exec(QStringLiteral("delete from nfce2"));
        // Static, so the numbers go on rising across cases and engines. The fake and the archive
        // keep the notes of earlier cases; a number used again would have the same key and could
        // be found authorized when the case says it is unknown.
        static int n = 200;
        ++n;
        // Archives the signed XML under the name that goes into `antes` below.
        const std::string chave = nota(n, c.autorizada);
        LinhaNFCe l = c.linha;
        // The row key stays 1 for the checks below, while the note number changes with each case.
        l.numero = 1;
        l.nota = n;
        l.antes = QStringLiteral("nfce_%1.xml").arg(n);
        // Just a row already marked transmitted names its authorized file. An authorized note
        // without that mark is one whose answer never reached the shop.
        if (c.autorizada && c.linha.transmitida)
            l.enviado = QString::fromStdString(chave + ".xml");
        linha(l);
        if (c.comVenda)
            venda(500);
        // A reversed sale keeps its `cupom` row and is flagged there, so it needs comVenda as
        // well; a deleted sale has no row.
        if (c.vendaEstornada)
            dm().dbdados.Exec(QStringLiteral("update cupom set venda_estornada=true where numero=500"));
        if (c.primeiraConsultaFalha) {
            qvtest::FakeSefazStep falha;
            falha.fault = qvtest::FakeSefazStep::Fault::Http500;
            // One failing step, used up by the next query. The failed request counts too, hence
            // the 2 in those cases.
            fake_.script("NfeConsultaProtocolo", falha);
        }
        // Taken after the row and the script are ready, so that what follows is the sweep's own
        // traffic.
        const auto antes = contagem();
        const size_t eventosAntes = eventos_->eventos().size();

        ResolverPendenciasNFCe();

        EXPECT_EQ(desde(antes), c.pedidos);
        // Whatever path the row took, the sweep must leave no transaction open and neither add nor
        // remove a row.
        EXPECT_FALSE(dm().dbdados.InTransaction());
        EXPECT_EQ(dm().dbdados.SelectValue(QStringLiteral("select count(*) from nfce")).toInt(), 1);
        switch (c.fim) {
        case Intocada:
            // Compared with the case's own flags, since some rows start out transmitted, cancelled
            // or voided.
            EXPECT_EQ(marcada(1, "NFCe_Transmitida"), c.linha.transmitida);
            EXPECT_EQ(marcada(1, "nfce_cancelada"), c.linha.cancelada);
            EXPECT_EQ(marcada(1, "NFCE_Numero_Inutilizado"), c.linha.inutilizada);
            // linha() does not fill NFCE_Chave, so a null here shows that the sweep recorded no
            // key.
            EXPECT_TRUE(coluna(1, "NFCE_Chave").isNull());
            break;
        case Inutilizada:
            EXPECT_TRUE(marcada(1, "NFCE_Numero_Inutilizado"));
            EXPECT_FALSE(marcada(1, "NFCe_Transmitida"));
            EXPECT_EQ(coluna(1, "arquivo_XML_Inutilizacao").toString(), QStringLiteral("inut-nfce-%1.xml").arg(n));
            EXPECT_EQ(coluna(1, "NFCE_Chave").toString().toStdString(), chave);
            break;
        case Cancelada:
            EXPECT_TRUE(marcada(1, "NFCe_Transmitida"));
            EXPECT_TRUE(marcada(1, "nfce_cancelada"));
            EXPECT_FALSE(arquivado(QString::fromStdString("canc-" + chave + ".xml")).empty());
            // Stops the case before back() is used if no event arrived, and also catches a second
            // event for the same note.
            ASSERT_EQ(eventos_->eventos().size(), eventosAntes + 1);
            // The reason sent is the NFCE_Motivo_Cancelamento setting made in the fixture.
            EXPECT_NE(eventos_->eventos().back().detalhe.find("<xJust>NOTA EMITIDA SEM VENDA CORRESPONDENTE</xJust>"),
                      std::string::npos);
            break;
        case Transmitida:
            EXPECT_TRUE(marcada(1, "NFCe_Transmitida"));
            EXPECT_FALSE(marcada(1, "nfce_cancelada"));
            // The row must name the authorized file by its key, and that file must carry the
            // protocol, not just the signed note that was archived before sending.
            EXPECT_EQ(coluna(1, "arquivo_XML_Enviado").toString().toStdString(), chave + ".xml");
            EXPECT_FALSE(coluna(1, "NFCE_protocolo").toString().isEmpty());
            EXPECT_NE(arquivado(QString::fromStdString(chave + ".xml")).find("<protNFe"), std::string::npos)
                << arquivado(QString::fromStdString(chave + ".xml")).substr(0, 300);
            if (c.comVenda) {
                // The sale gets its marks from the sweep: note 209 gives "1/209/1".
                EXPECT_EQ(marcasDaVenda(500), QStringLiteral("1/%1/1").arg(n));
                // The kept note is booked whole, as the issuing books it.
                EXPECT_GT(dm().dbdados.SelectValue(QStringLiteral("select count(*) from nfce1 where numero=1")).toInt(),
                          0);
                EXPECT_GT(dm().dbdados.SelectValue(QStringLiteral("select count(*) from nfce2 where numero=1")).toInt(),
                          0);
            }
            break;
        }
    }
}

TEST_P(PendenciasNFCe, TheOldestPendingNotesAreSweptFirst)
{
    struct Pendente {
        int numero, nota;
        QDate dia;
        QTime hora;
    };
    // Neither row keys nor note numbers follow the dates, so an order by either would fail. Notes
    // 312 and 314 share a day and are told apart by the hour. The numbers are consecutive, which
    // leaves no gap to void.
    const Pendente pendentes[] = {
        {1, 311, QDate(2026, 3, 11), QTime(9, 0)},
        {2, 312, QDate(2026, 2, 1), QTime(18, 0)},
        {3, 313, QDate(2026, 3, 6), QTime(10, 0)},
        {4, 314, QDate(2026, 2, 1), QTime(8, 30)},
    };
    for (const Pendente& p : pendentes) {
        nota(p.nota, false);
        LinhaNFCe l;
        l.numero = p.numero;
        l.nota = p.nota;
        l.dia = p.dia;
        l.hora = p.hora;
        // Contingency notes are sent again, so the order of the sweep can be read from the nNF of
        // the authorization requests.
        l.contingencia = true;
        l.antes = QStringLiteral("nfce_%1.xml").arg(p.nota);
        linha(l);
    }
    const size_t antes = pedidosDe("NfeAutorizacao").size();

    ResolverPendenciasNFCe();

    const auto envios = pedidosDe("NfeAutorizacao");
    std::vector<std::string> ordem;
    for (size_t i = antes; i < envios.size(); ++i)
        ordem.push_back(envios[i].requestField("nNF"));
    // 1 February 08:30, 1 February 18:00, 6 March, 11 March.
    EXPECT_EQ(ordem, (std::vector<std::string>{"314", "312", "313", "311"}));
    for (const Pendente& p : pendentes)
        EXPECT_TRUE(marcada(p.numero, "NFCe_Transmitida")) << p.nota;
}

// Note 42 was authorized, its answer lost, and its sale recorded again under
// another note: the sweep finds it authorized with no standing sale. Its
// cancellation fails once; the row stays to be cancelled, the manager says
// so, and the next sweep cancels it.
TEST_P(PendenciasNFCe, AnOrphanNoteStaysToBeCancelledUntilItsCancellationIsConfirmed)
{
    const std::string chave = nota(42, true);
    // Not marked transmitted although the authority holds it, and sale 500 has no `cupom` row:
    // that is the orphan.
    linha({.numero = 1, .nota = 42, .antes = QStringLiteral("nfce_42.xml"), .venda = 500});
    qvtest::FakeSefazStep falha;
    falha.fault = qvtest::FakeSefazStep::Fault::Http500;
    // Fails one event request; the event of the next sweep gets the normal answer.
    fake_.script("RecepcaoEvento", falha);
    // Reads the row again at each call, so the same lambda gives the manager's text after each
    // sweep.
    const auto status = [this] {
        return StatusTransmissaoNFCe(coluna(1, "NFCE_Numero_Inutilizado"), coluna(1, "NFCe_Transmitida"),
                                     coluna(1, "nfce_cancelada"), coluna(1, "NFCE_Emitida_em_Contingencia"),
                                     coluna(1, "NFCE_Com_Erro"), coluna(1, "NFCE_A_Cancelar"));
    };

    auto antes = contagem();
    ResolverPendenciasNFCe();
    // Two queries find the authorization and one event is tried; the failed event counts as a
    // request.
    EXPECT_EQ(desde(antes), "2/0/1/0");
    // The authorization is recorded even though the cancellation failed. NFCE_A_Cancelar is what
    // brings the row back in the next sweep, as a transmitted row is otherwise left alone.
    EXPECT_TRUE(marcada(1, "NFCe_Transmitida"));
    EXPECT_FALSE(marcada(1, "nfce_cancelada"));
    EXPECT_TRUE(marcada(1, "NFCE_A_Cancelar"));
    EXPECT_EQ(status(), QStringLiteral("A cancelar"));

    // The next sweep asks again; the authority answers.
    antes = contagem();
    ResolverPendenciasNFCe();
    // No query this time: the row already says that the note is authorized, so just the event is
    // sent.
    EXPECT_EQ(desde(antes), "0/0/1/0");
    EXPECT_TRUE(marcada(1, "nfce_cancelada"));
    EXPECT_FALSE(arquivado(QString::fromStdString("canc-" + chave + ".xml")).empty());
    EXPECT_EQ(status(), QStringLiteral("Cancelada"));

    // Confirmed: nothing more is asked.
    antes = contagem();
    ResolverPendenciasNFCe();
    EXPECT_EQ(desde(antes), "0/0/0/0");
}

// The same orphan note, past the deadline to cancel: the authority answers
// 501. The refusal is logged with its code and reason, the operator is told
// once which note it is and what to do, and no later pass asks again.
TEST_P(PendenciasNFCe, ACancellationRefusedForGoodIsToldOnceAndNeverAskedAgain)
{
    nota(42, true);
    linha({.numero = 1, .nota = 42, .antes = QStringLiteral("nfce_42.xml"), .venda = 500});
    // The authority does answer here, with a refusal, unlike the HTTP failure of the test above.
    // That difference decides between trying again and giving up.
    eventos_->roteiroDosEventos({501});
    // Must be in place before the sweep, which shows a dialog; it keeps the texts of each one
    // shown.
    DialogResponderScope dialogos;
    auto antes = contagem();
    ResolverPendenciasNFCe();
    EXPECT_EQ(desde(antes), "2/0/1/0");
    // The note remains valid at the authority, so it stays transmitted and not cancelled; the
    // refusal has a flag of its own.
    EXPECT_TRUE(marcada(1, "NFCe_Transmitida"));
    EXPECT_FALSE(marcada(1, "nfce_cancelada"));
    EXPECT_TRUE(marcada(1, "NFCE_Cancelamento_Recusado"));
    // The seventh argument, not passed in the test above, is what turns the text into the refused
    // one.
    EXPECT_EQ(StatusTransmissaoNFCe(coluna(1, "NFCE_Numero_Inutilizado"), coluna(1, "NFCe_Transmitida"),
                                    coluna(1, "nfce_cancelada"), coluna(1, "NFCE_Emitida_em_Contingencia"),
                                    coluna(1, "NFCE_Com_Erro"), coluna(1, "NFCE_A_Cancelar"),
                                    coluna(1, "NFCE_Cancelamento_Recusado")),
              QStringLiteral("Canc. recusado"));
    // An assertion that stops the test, because the next line indexes the first dialog.
    ASSERT_EQ(dialogos.seen().size(), 1u);
    const QStringList dito = dialogos.seen()[0].texts;
    EXPECT_EQ(dito.value(0), QStringLiteral("A NFCe 42 não pode mais ser cancelada !"));
    EXPECT_TRUE(dito.join(u'\n').contains(QStringLiteral("A SEFAZ recusou o cancelamento: 501 ")))
        << dito.join(u'|').toStdString();
    EXPECT_TRUE(dito.join(u'\n').contains(QStringLiteral("da venda 500"))) << dito.join(u'|').toStdString();
    EXPECT_TRUE(dito.join(u'\n').contains(QStringLiteral("emita uma NF-e de entrada (devolução)")));
    // The log's day comes from the fixed clock, so it is the file of 12 March 2026 whatever day
    // the tests run.
    const QString log = LeArquivoTexto(DailyLog::fileFor(Clock::today()));
    EXPECT_TRUE(log.contains(QStringLiteral("CANCELAMENTO DA NFCE NRo.42 RECUSADO PELA SEFAZ: 501 ")))
        << log.toStdString();
    // Two separate entries are expected: the refusal as received and the decision that it is
    // final.
    EXPECT_TRUE(log.contains(QStringLiteral("CANCELAMENTO DA NFCE NRo.42 RECUSADO EM DEFINITIVO: 501 ")));

    // The next passes leave it: no event, nothing shown.
    antes = contagem();
    ResolverPendenciasNFCe();
    ResolverPendenciasNFCe();
    EXPECT_EQ(desde(antes), "0/0/0/0");
    // Still the one dialog of the first sweep, after two more passes.
    EXPECT_EQ(dialogos.seen().size(), 1u);
}

TEST_P(PendenciasNFCe, TheVacancyPassVoidsOnlyOldGapsWithNoRowAnywhere)
{
    // The members are in the order used by the one case written without names: number, hour,
    // series, day.
    struct Nota {
        int numero;
        QTime hora = QTime(11, 0);
        int serie = 1;
        QDate dia = QDate(2026, 3, 12);
    };
    // Notes 10, 11 and 14 leave 12 and 13 to void. A row with 13 in series 2, over a year old, is
    // enough to spare that number. With 16 issued at 13:03, about two minutes before the clock,
    // the gap at 15 is left for later while 11 to 13 are voided.
    const struct {
        const char* nome;
        std::vector<Nota> notas;
        std::vector<std::string> inutilizados;
    } casos[] = {
        {"gaps between old notes", {{.numero = 10}, {.numero = 11}, {.numero = 14}}, {"12", "13"}},
        {"13 stands in another series, long ago",
         {{.numero = 10}, {.numero = 11}, {.numero = 14}, {13, QTime(9, 0), 2, QDate(2025, 1, 2)}},
         {"12"}},
        {"one note", {{.numero = 10}}, {}},
        {"16 issued 2 minutes ago",
         {{.numero = 10}, {.numero = 14}, {.numero = 16, .hora = QTime(13, 3)}},
         {"11", "12", "13"}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dm().dbdados.Exec(QStringLiteral("delete from nfce"));
        int numero = 0;
        for (const Nota& n : c.notas) {
            // Marked transmitted so that the sweep has nothing to ask about these rows, and each
            // request counted is a voiding.
            LinhaNFCe l{.numero = ++numero,
                        .nota = n.numero,
                        .serie = n.serie,
                        .dia = n.dia,
                        .hora = n.hora,
                        .transmitida = true};
            linha(l);
        }
        const auto antes = contagem();
        const size_t inutAntes = pedidosDe("NfeInutilizacao").size();
        ResolverPendenciasNFCe();
        EXPECT_EQ(inutilizados(inutAntes), c.inutilizados);
        // One request per number, not one per range: 12 and 13 give "0/0/0/2".
        EXPECT_EQ(desde(antes), "0/0/0/" + std::to_string(c.inutilizados.size()));
        for (const std::string& n : c.inutilizados) {
            const RowSet r = dm().dbdados.Select(
                QStringLiteral(
                    "select NFCE_Numero_Inutilizado,arquivo_XML_Inutilizacao,serie from nfce where nfce_numero=?"),
                {QString::fromStdString(n).toInt()});
            // Each voided number gets exactly one row, which fills the gap; it goes into series 1,
            // even when another series has rows too.
            ASSERT_EQ(r.rows.size(), 1u) << n;
            EXPECT_TRUE(r.rows[0].value(0).toBool());
            EXPECT_EQ(r.rows[0].value(1).toString().toStdString(), "inut-nfce-" + n + ".xml");
            EXPECT_EQ(r.rows[0].value(2).toInt(), 1);
        }
        // Covers the voidings of earlier cases as well, since the fake keeps them all.
        for (const auto& p : pedidosDe("NfeInutilizacao"))
            EXPECT_EQ(p.requestField("xJust"), "FALHA NO GERENCIAMENTO DA SEQUENCIA");
    }
}

TEST_P(PendenciasNFCe, TheContingencyResendRecordsOnlyAnAuthorizationWithItsProtocol)
{
    QFrame painel;
    painel.setObjectName(QStringLiteral("painel_titulo"));
    painel.setStyleSheet(QStringLiteral("#painel_titulo { background: white; }"));
    // Declared after its parent so that it is destroyed first and detaches itself. In the other
    // order the panel would try to delete a label that lives on the stack.
    QLabel titulo(QStringLiteral("PDV NFC-e - Vendas"), &painel);
    titulo.setStyleSheet(QStringLiteral("color: navy"));
    DefinirTelaTituloNFCe(TituloNFCe{&titulo, &painel});

    // The authority holds the note in every case, so the outcome depends on what the sender
    // reports. Statuses 103 and 104 without a protocol return true but record nothing. A raised
    // 204 returns false, yet the row ends transmitted through the query. Another failure does not
    // lead to recording, though a query would have found the note.
    const struct {
        const char* nome;
        int cStat;
        const char* nProt;
        bool raises;
        bool resultado;
        bool transmitida;
    } casos[] = {
        {"batch received", 103, "", false, true, false},
        {"processed without protocol", 104, "", false, true, false},
        {"duplicate raised: the query records it", 204, "", true, false, true},
        {"other failure raised", 0, "", true, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        dm().dbdados.Exec(QStringLiteral("delete from nfce"));
        static int n = 300;
        ++n;
        const std::string chave = nota(n, true);
        linha({.numero = 1, .nota = n, .contingencia = true, .antes = QStringLiteral("nfce_%1.xml").arg(n)});
        // The resend works on the current row of `tblnfce`, so the table must stand on it first.
        naLinha(1);
        QString visto, estilo, fundo;
        // Stands in for the real sending. It copies the title's look while the resend is under
        // way, because the original look is back by the time the call returns.
        InstalarEnvioContingenciaNFCe([&]() -> int {
            visto = titulo.text();
            estilo = titulo.styleSheet();
            fundo = painel.styleSheet();
            // Items(0) must exist here: the resend has to load the note into the component before
            // it calls the sender.
            auto& prot = dmfiscal().nfce().NotasFiscais().Items(0).NFe().procNFe;
            prot.cStat = c.cStat;
            prot.nProt = c.nProt;
            prot.chNFe = chave;
            // The protocol is filled in before the throw, so the status can still be read once the
            // exception is caught.
            if (c.raises)
                throw std::runtime_error("Rejeicao: falha no envio");
            return 1;
        });
        EXPECT_EQ(ReenviarContingenciaNFCe(), c.resultado);
        EXPECT_EQ(visto, QStringLiteral("TRANSMITINDO CONTINGÊNCIA NFCe..."));
        EXPECT_TRUE(estilo.contains(QStringLiteral("yellow")));
        EXPECT_TRUE(fundo.contains(QStringLiteral("red")));
        // Text and both style sheets must come back exactly, also in the cases that raise.
        EXPECT_EQ(titulo.text(), QStringLiteral("PDV NFC-e - Vendas"));
        EXPECT_EQ(titulo.styleSheet(), QStringLiteral("color: navy"));
        EXPECT_EQ(painel.styleSheet(), QStringLiteral("#painel_titulo { background: white; }"));
        EXPECT_EQ(marcada(1, "NFCe_Transmitida"), c.transmitida);
        // A row without a recorded authorization must not name an authorized file.
        EXPECT_EQ(coluna(1, "arquivo_XML_Enviado").toString().toStdString(), c.transmitida ? chave + ".xml" : "");
    }

    // Without Internet nothing is sent.
    setPath("INTERNET_Teste_Porta", 1);
    bool enviou = false;
    InstalarEnvioContingenciaNFCe([&] {
        enviou = true;
        return 0;
    });
    EXPECT_FALSE(ReenviarContingenciaNFCe());
    EXPECT_FALSE(enviou);
}

TEST_P(PendenciasNFCe, TheNewestNoteCheckResendsQueriesAndCancelsButNeverVoids)
{
    setPath("NFCE_Validar_NFCe_ao_Consultar", false);
    // No case creates sale 77, so it counts as deleted throughout. With `validar` on, an
    // authorized note is recorded and kept; with it off, the same note is also cancelled. One
    // query is enough here, where the sweep makes two, and an unknown note stays as it is.
    const struct {
        const char* nome;
        bool validar, autorizada, contingencia;
        QTime hora;
        const char* pedidos;
        bool transmitida, cancelada;
    } casos[] = {
        {"authorized, sale deleted, kept", true, true, false, QTime(11, 0), "1/0/0/0", true, false},
        {"authorized, sale deleted, cancelled", false, true, false, QTime(11, 0), "1/0/1/0", true, true},
        {"unknown: never voided", false, false, false, QTime(11, 0), "1/0/0/0", false, false},
        {"contingency: resent", false, false, true, QTime(11, 0), "0/1/0/0", true, false},
        {"issued 2 minutes ago: left alone", false, true, false, QTime(13, 3), "0/0/0/0", false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        setPath("NFCE_Validar_NFCe_ao_Consultar", c.validar);
        dm().dbdados.Exec(QStringLiteral("delete from nfce"));
        static int n = 400;
        // Steps by two because each case uses two numbers: 401 for the earlier, transmitted note
        // and 402 for the one examined.
        n += 2;
        linha({.numero = 1, .nota = n - 1, .transmitida = true});
        nota(n, c.autorizada);
        linha({.numero = 2,
               .nota = n,
               .hora = c.hora,
               .contingencia = c.contingencia,
               .antes = QStringLiteral("nfce_%1.xml").arg(n),
               .venda = 77});
        const auto antes = contagem();
        ExaminarUltimaNFCe();
        EXPECT_EQ(desde(antes), c.pedidos);
        EXPECT_EQ(marcada(2, "NFCe_Transmitida"), c.transmitida);
        EXPECT_EQ(marcada(2, "nfce_cancelada"), c.cancelada);
        EXPECT_FALSE(marcada(2, "NFCE_Numero_Inutilizado"));
        // The check must leave the table without a filter and standing on the newest note, row 2.
        DataSet& t = TabelaNFCe();
        EXPECT_FALSE(t.Filtered());
        EXPECT_EQ(t.FieldByName(QStringLiteral("numero")).AsInteger(), 2);
    }
}

// The TEST_P bodies above run only through an instantiation; this one gives each of them both
// engines.
QV_INSTANTIATE_BOTH_ENGINES(PendenciasNFCe);

} // namespace
