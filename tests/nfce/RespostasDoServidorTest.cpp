// A fiscal sale recorded on the screen (two of the rice, 20,00 in cash)
// whose note meets, in place of the authority's answer, each HTTP status a
// server or a proxy in front of it may give, through the shop's own fiscal
// set-up (the settings' HTTP library), on both engines. A status that says
// the service will never take the request as it is (a redirection not
// followed, the 4xx family but 408 and 429) is a fault of the
// configuration: told on screen with its cause, no offline note, the sale
// back on the screen and its number voided at the authority. The rest is an
// outage: the note is issued offline, its justification naming the status.
#include "core/ProgramFolder.h"
#include "core/ScriptJournal.h"
#include "core/SettingsRow.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/InstalarNFCe.h"
#include "payments/udmfiscal.h"
#include "pos/GravacaoVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "tests/nfce/IssuingFixture.h"

#include <gtest/gtest.h>

using qvtest::FakeSefazStep;
using qvtest::SaleCatalogue;

namespace {

class RespostasDoServidor : public qvtest::IssuingShop {
protected:
    void SetUp() override
    {
        IssuingShop::SetUp();
        if (!dbs_)
            return;
        ::dm().dbdados.Exec("update produtos set qtde=100 where codigo=?", {SaleCatalogue::kArroz});
        ::dm().dbdados.Exec("update sistema set numero_nfce=41");
        InstalarNFCe();
        conf("retentativas", 1);
        setConfignf("NFCE_Emitir_em_Contingencia", true);
        setConfignf("NFCE_Serie", 1);
    }
    void TearDown() override
    {
        InstalarServicosDaNFCe(nullptr);
        IssuingShop::TearDown();
    }

    // A sale brought back stays on the screen for another attempt; the next
    // case starts with an empty one.
    static void limparTela()
    {
        for (const char* t : {"vendanfce", "vendanfce1", "vendagravada"})
            ::dm().dblocal.Exec(QStringLiteral("delete from %1").arg(QLatin1String(t)));
    }
    static int contar(const QString& sql, const QVariantList& p = {})
    {
        return ::dm().dbdados.SelectValue(sql, SqlParams(p)).toInt();
    }
    static double estoque()
    {
        return ::dm()
            .dbdados.SelectValue("select qtde from produtos where codigo=?", {SaleCatalogue::kArroz})
            .toDouble();
    }
};

struct Resposta {
    int status;
    bool configuracao; // told, else issued offline
};

// A server's own refusals, the proxy's (407, 495: its client certificate,
// 511: the network asks to log in) and the answers of a server in trouble.
const Resposta kRespostas[] = {
    {301, true}, {400, true},  {401, true},  {403, true},  {404, true},  {405, true},
    {407, true}, {408, false}, {410, true},  {413, true},  {415, true},  {429, false},
    {495, true}, {500, false}, {502, false}, {503, false}, {504, false}, {511, false},
};

TEST_P(RespostasDoServidor, EachStatusIsToldOrIssuedOfflineAndLeavesNothingBehind)
{
    for (const Resposta& c : kRespostas) {
        SCOPED_TRACE(c.status);
        limparTela();
        vendaNaTela();
        FakeSefazStep passo;
        passo.fault = FakeSefazStep::Fault::HttpStatus;
        passo.httpStatus = c.status;
        // A fault of the configuration is met once; an outage at each of the two tries.
        for (int i = c.configuracao ? 1 : 2; i > 0; --i)
            sefaz_->script("NfeAutorizacao", passo);
        const int vendas = contar("select count(*) from cupom");
        const double antes = estoque();
        const int numero = contar("select numero_nfce from sistema") + 1;
        const size_t envios = pedidos("enviNFe").size();
        const size_t inutilizacoes = pedidos("inutNFe").size();

        DialogResponderScope dialogos;
        GravarVenda(false);

        const QString causa = QStringLiteral("o servidor 127.0.0.1 respondeu HTTP %1").arg(c.status);
        const RowSet nota = ::dm().dbdados.Select(
            "select NFCe_Transmitida,NFCE_Emitida_em_Contingencia,NFCE_Numero_Inutilizado,arquivo_XML_Inutilizacao "
            "from nfce where nfce_numero=?",
            {numero});
        ASSERT_EQ(nota.rows.size(), 1u);
        EXPECT_FALSE(nota.rows[0].value(0).toBool()) << "never authorized";
        EXPECT_TRUE(ScriptJournal::pendentes().isEmpty());
        if (c.configuracao) {
            // Told once, with the service and the cause (the undoing of the
            // sale asks its own question after); one try, never offline.
            ASSERT_FALSE(dialogos.seen().empty());
            const QString dito = dialogos.seen()[0].texts.join(u'\n');
            EXPECT_EQ(dialogos.seen()[0].texts.value(0), "A NFCe não foi transmitida !");
            for (size_t i = 1; i < dialogos.seen().size(); ++i)
                EXPECT_NE(dialogos.seen()[i].texts.value(0), "A NFCe não foi transmitida !");
            EXPECT_TRUE(dito.contains("Falha de configuração no serviço NFeAutorizacao4 da SEFAZ: " + causa))
                << dito.toStdString();
            EXPECT_TRUE(dito.contains(QStringLiteral("O número %1 da NFCe foi inutilizado na SEFAZ.").arg(numero)))
                << dito.toStdString();
            EXPECT_EQ(pedidos("enviNFe").size() - envios, 1u);
            // The sale is back on the screen, the recorded one gone with its
            // stock and cash line; the number is voided, not left pending.
            EXPECT_GT(::dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 0);
            EXPECT_EQ(contar("select count(*) from cupom"), vendas);
            EXPECT_EQ(estoque(), antes);
            EXPECT_FALSE(nota.rows[0].value(1).toBool());
            EXPECT_TRUE(nota.rows[0].value(2).toBool());
            EXPECT_EQ(nota.rows[0].value(3).toString(), QStringLiteral("inut-nfce-%1.xml").arg(numero));
            const auto inut = pedidos("inutNFe");
            ASSERT_EQ(inut.size() - inutilizacoes, 1u);
            EXPECT_EQ(inut.back().requestField("nNFIni"), std::to_string(numero));
            EXPECT_EQ(inut.back().requestField("nNFFin"), std::to_string(numero));
            EXPECT_EQ(inut.back().requestField("mod"), "65");
        } else {
            // Offline after the second try: the sale stands (two of the rice
            // out of stock) with its contingency note and items.
            EXPECT_TRUE(dialogos.seen().empty()) << dialogos.seen()[0].texts.join(u'|').toStdString();
            EXPECT_EQ(pedidos("enviNFe").size() - envios, 2u);
            EXPECT_EQ(pedidos("inutNFe").size(), inutilizacoes);
            EXPECT_EQ(::dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 0);
            EXPECT_EQ(contar("select count(*) from cupom"), vendas + 1);
            EXPECT_EQ(estoque(), antes - 2);
            EXPECT_TRUE(nota.rows[0].value(1).toBool());
            EXPECT_FALSE(nota.rows[0].value(2).toBool());
            EXPECT_EQ(contar("select count(*) from nfce1 n1 join nfce n on n.numero=n1.numero where n.nfce_numero=?",
                             {numero}),
                      1);
            const std::string xJust = dmfiscal().nfce().NotasFiscais().Items(0).NFe().Ide.xJust;
            EXPECT_EQ(xJust, "FALHA NA COMUNICACAO COM A SEFAZ: " + causa.toUpper().toStdString());
        }
    }
}

QV_INSTANTIATE_BOTH_ENGINES(RespostasDoServidor);

} // namespace
