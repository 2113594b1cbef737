// The query, the cancellation and the voiding of NFC-e numbers against the
// fake tax authority, on both engines: what each answer does to the row and
// to the archive, and what the operator is told.
#include "core/ui/ModalDialogs.h"
#include "fiscal/services/NFeInutilizacao.h"
#include "fiscal/services/WebServices.h"
#include "nfce/CancelamentoNFCe.h"
#include "nfce/ConsultaNFCe.h"
#include "nfce/InutilizacaoNFCe.h"
#include "nfce/NumeracaoNFCe.h"
#include "tests/nfce/NFCeAutorizadoraFixture.h"
#include "tests/support/FusoDaMaquina.h"

#include <QTimeZone>

#include <gtest/gtest.h>

namespace {

using qvtest::LinhaNFCe;

// Sets up one NFC-e row against the fake tax authority, runs the query, cancellation or voiding on
// it, then reads back the row's columns, the archived XML, the requests received and the dialogs
// shown. The functions for the query, the cancellation and the silent voiding take no row number,
// so a test places the table with naLinha first and does so again after changing the row by direct
// SQL. Answers are scripted on the fake before the call that should meet them. A test that loops
// over cases deletes the rows each turn, because the same row numbers are inserted again.
class ConsultaCancelamentoNFCe : public qvtest::NFCeNaAutorizadora {
protected:
    // Row 1, note 101: signed (and authorized when asked) and pending.
    std::string pendente(bool autorizada, bool transmitida = false)
    {
        const std::string chave = nota(101, autorizada);
        LinhaNFCe l;
        l.numero = 1;
        l.nota = 101;
        l.transmitida = transmitida;
        l.antes = QStringLiteral("nfce_101.xml");
        // Only an authorized note gets a sent file, named by its key. A cancellation needs that
        // file, so a row made with autorizada false serves the query tests but not those that
        // cancel.
        if (autorizada)
            l.enviado = QString::fromStdString(chave + ".xml");
        linha(l);
        naLinha(1);
        return chave;
    }
};

TEST_P(ConsultaCancelamentoNFCe, TheQueryRecordsWhatTheAuthorityHoldsAndTellsAWaitingOperator)
{
    // Authorized: the nfeProc archived under its key, the row transmitted
    // with the reversal mark asked for, printed on the preview, no message.
    const std::string chave = pendente(true);
    DialogResponderScope dialogos;
    // The row starts untransmitted, so the marks checked below can only come from this query. The
    // return value is the authority's status, 100 here.
    EXPECT_EQ(ConsultarNFCe(true, true), 100);
    EXPECT_TRUE(dialogos.seen().empty());
    EXPECT_TRUE(marcada(1, "NFCe_Transmitida"));
    EXPECT_TRUE(marcada(1, "NFCe_Nota_Para_Estornar"));
    EXPECT_FALSE(marcada(1, "nfce_cancelada"));
    EXPECT_EQ(coluna(1, "NFCE_protocolo").toString(), QStringLiteral("135260000010101"));
    EXPECT_EQ(coluna(1, "NFCE_Chave").toString().toStdString(), chave);
    EXPECT_EQ(coluna(1, "arquivo_XML_Enviado").toString().toStdString(), chave + ".xml");
    EXPECT_NE(arquivado(QString::fromStdString(chave + ".xml")).find("<nProt>135260000010101</nProt>"),
              std::string::npos);
    EXPECT_EQ(danfce_.impressas, 1);
    EXPECT_TRUE(danfce_.comPreview);
    EXPECT_EQ(TabelaNFCe().FieldByName(QStringLiteral("numero")).AsInteger(), 1); // placed on it again

    // Cancelled at the authority: transmitted and cancelled.
    autorizadora_->cancelar(chave);
    // The same row is asked about again: the status goes from 100 to 101, and the row gains the
    // cancelled mark without losing the transmitted one.
    EXPECT_EQ(ConsultarNFCe(false, false), 101);
    EXPECT_TRUE(marcada(1, "nfce_cancelada"));
    EXPECT_TRUE(marcada(1, "NFCe_Transmitida"));
    // A transaction left open by the query would hold its changes uncommitted and spill into
    // whatever uses this connection next.
    EXPECT_FALSE(dm().dbdados.InTransaction());
}

TEST_P(ConsultaCancelamentoNFCe, AnUnknownNoteKeepsItsKeyAndAFailedQueryIsToldWithItsLines)
{
    // The row is marked transmitted although the authority does not hold the note. Starting from
    // false, the check that the mark is off would pass even if the query had written nothing.
    const std::string chave = pendente(false, true);
    DialogResponderScope dialogos;
    EXPECT_EQ(ConsultarNFCe(true, false), 217);
    EXPECT_FALSE(marcada(1, "NFCe_Transmitida"));
    EXPECT_EQ(coluna(1, "NFCE_Chave").toString().toStdString(), chave);
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_TRUE(dialogos.seen()[0].texts.join(u'|').contains(QStringLiteral(" Cod.217")))
        << dialogos.seen()[0].texts.join(u'|').toStdString();
    EXPECT_EQ(danfce_.impressas, 0);

    qvtest::FakeSefazStep falha;
    falha.fault = qvtest::FakeSefazStep::Fault::Http500;
    fake_.script("NfeConsultaProtocolo", falha);
    DialogResponderScope outra;
    // 999 is returned both when the request fails and, further down, when there is no file to ask
    // with. The first text of the dialog is what tells the two apart.
    EXPECT_EQ(ConsultarNFCe(true, false), 999);
    ASSERT_EQ(outra.seen().size(), 1u);
    EXPECT_EQ(outra.seen()[0].texts.value(0), QStringLiteral("Ocorreu dificuldade na consulta !"));
    EXPECT_GT(outra.seen()[0].texts.size(), 2) << "the error's lines";

    // No pre-send file: nothing is asked.
    const int antes = pedidos("NfeConsultaProtocolo");
    dm().dbdados.Exec(QStringLiteral("update nfce set arquivo_XML_Antes_de_Enviar=null"));
    naLinha(1);
    DialogResponderScope sem;
    EXPECT_EQ(ConsultarNFCe(true, false), 999);
    EXPECT_EQ(pedidos("NfeConsultaProtocolo"), antes);
    ASSERT_EQ(sem.seen().size(), 1u);
    EXPECT_EQ(sem.seen()[0].texts.value(0), QStringLiteral("A NFCe não possui um xml válido !"));
    ASSERT_FALSE(sound_.played().empty());
    EXPECT_EQ(sound_.played().back(), "tone 1000 500");
}

TEST_P(ConsultaCancelamentoNFCe, OnlyARegisteredCancellationCancelsTheRow)
{
    // The first two statuses count as a registered cancellation, the third as a refusal. All three
    // reach the authority, so the checks on the request at the end of the loop hold for the
    // refused case too.
    const struct {
        int cStat;
        bool cancelada;
    } casos[] = {{135, true}, {155, true}, {573, false}};
    for (const auto& c : casos) {
        SCOPED_TRACE(c.cStat);
        dm().dbdados.Exec(QStringLiteral("delete from nfce"));
        const std::string chave = pendente(true, true);
        eventos_->roteiroDosEventos({c.cStat});
        EXPECT_EQ(CancelarNFCe(QStringLiteral("Venda desfeita pelo cliente"), false), c.cancelada);
        EXPECT_EQ(marcada(1, "nfce_cancelada"), c.cancelada);
        const QString arquivo = QString::fromStdString("canc-" + chave + ".xml");
        // A null column reads as an empty string, so the refused case expects QString() here: no
        // file name may be recorded for a cancellation that did not happen.
        EXPECT_EQ(coluna(1, "arquivo_XML_Cancelamento").toString(), c.cancelada ? arquivo : QString());
        if (c.cancelada) {
            EXPECT_NE(arquivado(arquivo).find("procEventoNFe"), std::string::npos);
        }
        const auto vistos = eventos_->eventos();
        ASSERT_FALSE(vistos.empty());
        const auto& ev = vistos.back();
        EXPECT_EQ(pedidosDe("RecepcaoEvento").back().requestField("chNFe"), chave);
        EXPECT_EQ(ev.nSeqEvento, "1");
        EXPECT_NE(ev.detalhe.find("<nProt>135260000010101</nProt>"), std::string::npos);
        EXPECT_NE(ev.detalhe.find("<xJust>Venda desfeita pelo cliente</xJust>"), std::string::npos);
        // The lot number is the time of day run together: 13:05:09.123 gives 130509123, as
        // LoteDoEvento works it out.
        EXPECT_EQ(pedidosDe("RecepcaoEvento").back().requestField("idLote"), "130509123");
    }
}

// Whatever zone the machine keeps, the cancellation names the true instant
// in the state's offset (São Paulo: -03:00).
TEST_P(ConsultaCancelamentoNFCe, TheCancellationNamesTheTrueInstantWhateverTheMachinesZone)
{
    const QDateTime instante(QDate(2026, 3, 12), QTime(16, 5, 9), QTimeZone::utc());
    // The expected text is built from UTC, apart from the machine's zone: 16:05:09 UTC less three
    // hours is 2026-03-12T13:05:09-03:00.
    const QString esperado = instante.toOffsetFromUtc(-3 * 3600).toString("yyyy-MM-ddTHH:mm:ss") + "-03:00";
    for (const char* zona : qvtest::kFusosDasMaquinas) {
        SCOPED_TRACE(zona);
        qvtest::FusoDaMaquina maquina(zona);
        // The conversion must come after the zone is switched. The wall-clock reading then differs
        // from turn to turn while the instant stays the same, which is what would expose a local
        // time sent with a fixed -03:00.
        Clock::set(instante.toLocalTime());
        dm().dbdados.Exec(QStringLiteral("delete from nfce"));
        pendente(true, true);
        eventos_->roteiroDosEventos({135});
        EXPECT_TRUE(CancelarNFCe(QStringLiteral("Venda desfeita pelo cliente"), false));
        EXPECT_EQ(QString::fromStdString(pedidosDe("RecepcaoEvento").back().requestField("dhEvento")), esperado);
    }
    Clock::set(kAgora);
}

TEST_P(ConsultaCancelamentoNFCe, TooLateQueriesAnUntransmittedRowWithTheReversalMark)
{
    // The row begins untransmitted, so the transmitted and reversal marks checked below show that
    // the refused cancellation went on to query the note.
    pendente(true, false);
    eventos_->roteiroDosEventos({501});
    {
        // Final: the operator is told even where nothing is shown otherwise.
        DialogResponderScope dialogos;
        EXPECT_FALSE(CancelarNFCe(QStringLiteral("Venda desfeita pelo cliente"), false));
        ASSERT_EQ(dialogos.seen().size(), 1u);
        EXPECT_TRUE(dialogos.seen()[0].texts.value(0).endsWith(QStringLiteral("não pode mais ser cancelada !")));
    }
    EXPECT_FALSE(marcada(1, "nfce_cancelada"));
    EXPECT_TRUE(marcada(1, "NFCe_Transmitida"));
    EXPECT_TRUE(marcada(1, "NFCe_Nota_Para_Estornar"));
    EXPECT_TRUE(marcada(1, "NFCE_Cancelamento_Recusado"));

    // Without the authorized file nothing is sent; a waiting operator is told.
    dm().dbdados.Exec(QStringLiteral("update nfce set arquivo_XML_Enviado=null"));
    naLinha(1);
    const size_t enviados = eventos_->eventos().size();
    // The earlier responder ended with its block, so this one counts only the dialog of the second
    // call. Here the operator flag is true, whereas the final refusal above was told even with
    // false.
    DialogResponderScope dialogos;
    EXPECT_FALSE(CancelarNFCe(QStringLiteral("Venda desfeita pelo cliente"), true));
    EXPECT_EQ(eventos_->eventos().size(), enviados);
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_EQ(dialogos.seen()[0].texts.value(0), QStringLiteral("Não existe um XML válido para efetuar a operação !!"));
}

// A new install's empty reason: the event is refused before it is sent,
// and the operator reads why instead of a bare status zero.
TEST_P(ConsultaCancelamentoNFCe, ACancellationRefusedBeforeSendingSaysWhy)
{
    pendente(true, true);
    const size_t enviados = eventos_->eventos().size();
    DialogResponderScope dialogos;
    EXPECT_FALSE(CancelarNFCe(QString(), true));
    // No new event at the fake shows that the refusal came before sending. The text must name
    // xJust, the field left empty.
    EXPECT_EQ(eventos_->eventos().size(), enviados);
    EXPECT_FALSE(marcada(1, "nfce_cancelada"));
    ASSERT_EQ(dialogos.seen().size(), 1u);
    const QStringList textos = dialogos.seen()[0].texts;
    EXPECT_EQ(textos.value(0), QStringLiteral("O cancelamento não foi enviado !"));
    EXPECT_TRUE(textos.join(u'|').contains(QStringLiteral("xJust"))) << textos.join(u'|').toStdString();
}

TEST(LoteDoEvento, HoursMinutesSecondsAndMillisecondsAsOneNumber)
{
    // Hours weigh 10,000,000, minutes 100,000 and seconds 1,000: 130,000,000 + 500,000 + 9,000 +
    // 123 = 130509123. Leading zeros vanish, so seven milliseconds past midnight is just 7, and
    // the day's last value, 235959999, still fits a 32-bit integer. The date plays no part, so the
    // same time on another day gives the same number.
    EXPECT_EQ(LoteDoEvento(QTime(13, 5, 9, 123)), 130509123);
    EXPECT_EQ(LoteDoEvento(QTime(0, 0, 0, 7)), 7);
    EXPECT_EQ(LoteDoEvento(QTime(23, 59, 59, 999)), 235959999);
}

TEST_P(ConsultaCancelamentoNFCe, TheSilentVoidingReadsTheAuthoritysRefusals)
{
    // Each refusal carries the same status, 241, so only its wording can decide. Already voided or
    // already requested counts as success, with or without accents; already used marks the row
    // with an error; anything else leaves both marks off. Note that "inutilizada" contains
    // "utilizada", so a loose search for the latter would take a voided number for a used one.
    const struct {
        const char* motivo; // empty: voided (102)
        bool resultado;
        bool inutilizada; // the row of number 7, series 1
        bool erro;
    } casos[] = {
        {"", true, true, false},
        {"Rejeicao: Numero ja inutilizada na Base de dados da SEFAZ", true, true, false},
        {"Rejeicao: Ja existe pedido de inutilizacao com a mesma faixa", true, true, false},
        {"Rejeição: A faixa já está inutilizada", true, true, false},
        {"Rejeicao: Um numero da faixa ja foi utilizado", false, false, true},
        {"Rejeicao: CNPJ do emitente invalido", false, false, false},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.motivo);
        dm().dbdados.Exec(QStringLiteral("delete from nfce"));
        // Two rows share number 7 and differ in series. Row 2 must stay unmarked in every case,
        // which an update matching the number alone would break.
        LinhaNFCe outraSerie{.numero = 2, .nota = 7, .serie = 2};
        linha(outraSerie);
        LinhaNFCe l{.numero = 3, .nota = 7};
        linha(l);
        naLinha(3);
        if (*c.motivo) {
            qvtest::FakeSefazStep recusa;
            recusa.cStat = 241;
            recusa.xMotivo = c.motivo;
            fake_.script("NfeInutilizacao", recusa);
        }
        DialogResponderScope dialogos;
        EXPECT_EQ(InutilizarNumeroPendenteNFCe(7), c.resultado);
        EXPECT_TRUE(dialogos.seen().empty());
        EXPECT_EQ(marcada(3, "NFCE_Numero_Inutilizado"), c.inutilizada);
        EXPECT_EQ(marcada(3, "NFCE_Com_Erro"), c.erro);
        EXPECT_FALSE(marcada(2, "NFCE_Numero_Inutilizado"));
        EXPECT_FALSE(marcada(2, "NFCE_Com_Erro"));
        if (c.inutilizada) {
            EXPECT_EQ(coluna(3, "arquivo_XML_Inutilizacao").toString(), QStringLiteral("inut-nfce-7.xml"));
        }
        const auto pedido = pedidosDe("NfeInutilizacao").back();
        EXPECT_EQ(pedido.requestField("xJust"), "FALHA NO GERENCIAMENTO DA SEQUENCIA");
        EXPECT_EQ(pedido.requestField("nNFIni"), "7");
        EXPECT_EQ(pedido.requestField("nNFFin"), "7");
        EXPECT_EQ(pedido.requestField("mod"), "65");
        // Number 7 already has a row in the series, so voiding it updates that row and adds none.
        EXPECT_EQ(dm().dbdados.SelectValue(QStringLiteral("select count(*) from nfce")).toInt(), 2);
    }
    EXPECT_FALSE(arquivado(QStringLiteral("inut-nfce-7.xml")).empty());

    // A vacant number refused as used writes nothing; an empty series asks
    // and records series 1.
    setConfignf("NFCE_Serie", QVariant());
    qvtest::FakeSefazStep usado;
    usado.cStat = 241;
    usado.xMotivo = "Rejeicao: Um numero da faixa ja foi utilizado";
    fake_.script("NfeInutilizacao", usado);
    EXPECT_FALSE(InutilizarNumeroPendenteNFCe(8));
    EXPECT_EQ(dm().dbdados.SelectValue(QStringLiteral("select count(*) from nfce")).toInt(), 2);
    // The scripted refusal was used up by number 8, so number 9 meets the fake's normal answer and
    // is voided. It had no row, so one is added, under series 1 because the setting is empty.
    EXPECT_TRUE(InutilizarNumeroPendenteNFCe(9));
    EXPECT_EQ(pedidosDe("NfeInutilizacao").back().requestField("serie"), "1");
    EXPECT_EQ(dm().dbdados.SelectValue(QStringLiteral("select serie from nfce where nfce_numero=9")).toInt(), 1);
    EXPECT_FALSE(dm().dbdados.InTransaction());
}

TEST_P(ConsultaCancelamentoNFCe, TheVoidingOnDemandAddsARowOrTellsWhyNot)
{
    DialogResponderScope dialogos;
    EXPECT_TRUE(InutilizarNumeroNFCe(3, 55, QStringLiteral("Numero pulado por falha do sistema")));
    EXPECT_TRUE(dialogos.seen().empty());
    const RowSet r = dm().dbdados.Select(
        QStringLiteral("select serie,NFCE_Numero_Inutilizado,arquivo_XML_Inutilizacao,total_vl_prod,total_vl_desconto,"
                       "total_vl_cofins,total_base_st from nfce where nfce_numero=55"));
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].value(0).toInt(), 3);
    EXPECT_TRUE(r.rows[0].value(1).toBool());
    EXPECT_EQ(r.rows[0].value(2).toString(), QStringLiteral("inut-nfce-55.xml"));
    for (int i = 3; i < 7; ++i) {
        // The null check comes first because a null also converts to 0.0; the zero check alone
        // would not show that the totals were written.
        EXPECT_FALSE(r.rows[0].value(i).isNull()) << i;
        EXPECT_EQ(r.rows[0].value(i).toDouble(), 0.0);
    }
    EXPECT_EQ(pedidosDe("NfeInutilizacao").back().requestField("xJust"), "Numero pulado por falha do sistema");
    EXPECT_NE(arquivado(QStringLiteral("inut-nfce-55.xml")).find("ProcInutNFe"), std::string::npos);

    // A refusal raises: a 500 Hz tone and the alert with its lines.
    qvtest::FakeSefazStep recusa;
    recusa.cStat = 241;
    recusa.xMotivo = "Rejeicao: Um numero da faixa ja foi utilizado";
    fake_.script("NfeInutilizacao", recusa);
    EXPECT_FALSE(InutilizarNumeroNFCe(3, 56, QStringLiteral("Numero pulado por falha do sistema")));
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_EQ(dialogos.seen()[0].texts.value(0), QStringLiteral("Problemas na execução da inutilizacao !"));
    EXPECT_TRUE(dialogos.seen()[0].texts.join(u'|').contains(QStringLiteral("Um numero da faixa ja foi utilizado")));
    ASSERT_FALSE(sound_.played().empty());
    EXPECT_EQ(sound_.played().back(), "tone 500 500");

    // An answer the log handler took over returns: its status is told.
    dmfiscal().nfce().OnGerarLog = [](const std::string&, bool& tratado) { tratado = true; };
    qvtest::FakeSefazStep jaHomologada;
    jaHomologada.cStat = 563;
    jaHomologada.xMotivo = "Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa";
    fake_.script("NfeInutilizacao", jaHomologada);
    EXPECT_FALSE(InutilizarNumeroNFCe(3, 57, QStringLiteral("Numero pulado por falha do sistema")));
    dmfiscal().nfce().OnGerarLog = nullptr;
    // One responder serves the whole test, so its list grows: the first refusal is entry 0, this
    // one entry 1.
    ASSERT_EQ(dialogos.seen().size(), 2u);
    EXPECT_EQ(dialogos.seen()[1].texts.value(0),
              QStringLiteral("563 - Rejeicao: Ja existe pedido de Inutilizacao com a mesma faixa"));
    // Only number 55 left a row; the refused 56 and 57 added nothing.
    EXPECT_EQ(dm().dbdados.SelectValue(QStringLiteral("select count(*) from nfce")).toInt(), 1);
}

// A number of the shop's series voided ahead of the counter is never issued:
// voiding 9 with the counter at 8, the next note is 10. A number below the
// counter, or of another series, leaves the counter as it is.
TEST_P(ConsultaCancelamentoNFCe, ANumberVoidedAheadOfTheCounterIsNeverIssued)
{
    DialogResponderScope dialogos;
    setConfignf("NFCE_Serie", 1);
    dm().dbdados.Exec(QStringLiteral("update sistema set numero_nfce=8"));
    EXPECT_TRUE(InutilizarNumeroNFCe(1, 9, QStringLiteral("Numero pulado por falha do sistema")));
    EXPECT_TRUE(InutilizarNumeroNFCe(3, 20, QStringLiteral("Numero pulado por falha do sistema")));
    EXPECT_TRUE(InutilizarNumeroPendenteNFCe(5));
    // Each wrong rule would give another number: 9 if the voided one were ignored, 21 if series 3
    // moved the counter, 6 if voiding 5 pulled it back.
    EXPECT_EQ(ProximoNumeroNFCe(true), 10);
    EXPECT_TRUE(dialogos.seen().empty());
}

// The TEST_P bodies run only through this instantiation, once for each engine; the plain
// LoteDoEvento test needs no database and stands outside it.
QV_INSTANTIATE_BOTH_ENGINES(ConsultaCancelamentoNFCe);

} // namespace
