// A fiscal sale whose recording is killed at each of its steps, on both
// engines: a child process of this test program opens the shop's folder and
// databases, records the sale on the screen (cash, one line) and issues its
// note against the fake tax authority of the parent, and is killed with
// SIGKILL at the step under test (by its own hand at a step of the
// recording; by the parent when the authority has authorized the note and
// its answer is about to leave). The parent then does what the next start
// does (the journals left in temp, the sale left half done) and finishes the
// sale still on the screen, if any: the sale is recorded once, its stock
// and cash line count once, and it has one authorized note, whatever the
// step.
#include "core/Database.h"
#include "core/ProgramFolder.h"
#include "core/ScriptJournal.h"
#include "core/SettingsRow.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "nfce/InstalarNFCe.h"
#include "payments/udmfiscal.h"
#include "pos/FinalizacaoVenda.h"
#include "pos/GravacaoVenda.h"
#include "pos/NeighbourServices.h"
#include "pos/TerminalState.h"
#include "tests/nfce/IssuingFixture.h"
#include "tests/support/FilhoMorto.h"

#include <QCoreApplication>
#include <QDir>
#include <QProcess>
#include <QProcessEnvironment>

#include <atomic>
#include <csignal>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

using qvtest::SaleCatalogue;

namespace {

constexpr const char* kVariavel = "QV_VENDA_INTERROMPIDA";
constexpr const char* kEnvio = "envio"; // the parent kills at the authority's answer

class VendaInterrompida : public qvtest::IssuingShop {
protected:
    void TearDown() override
    {
        DefinirObservadorEtapasGravacao({});
        InstalarServicosDaNFCe(nullptr);
        if (sefaz_)
            sefaz_->setObserver({});
        IssuingShop::TearDown();
    }

    // The sale on the screen for the client with a limit.
    void vendaNaTela()
    {
        state_.Venda_cliente.codigo = SaleCatalogue::kClienteLimite;
        IssuingShop::vendaNaTela();
    }

    // Runs the child to its end or its kill; true when it was killed.
    bool gravarNoFilho(const QString& etapa)
    {
        qvtest::PedidoAoFilho pedido{
            ProgramFolder::path(),
            databases().sharedParams(),
            {etapa, QString::number(state_.Terminal_numero_do_turno), QString::number(state_.Venda_cliente.codigo)}};
        return qvtest::RodarFilho(kVariavel, pedido, QStringLiteral("VendaInterrompidaFilho.DISABLED_GravaAteSerMorto"),
                                  *sefaz_, etapa == QLatin1String(kEnvio) ? "enviNFe" : nullptr);
    }

    int contar(const QString& sql, const QVariantList& p = {}) const
    {
        return ::dm().dbdados.SelectValue(sql, SqlParams(p)).toInt();
    }
    double estoque() const
    {
        return ::dm()
            .dbdados.SelectValue("select qtde from produtos where codigo=?", {SaleCatalogue::kArroz})
            .toDouble();
    }
    static int naTela(const char* tabela)
    {
        return ::dm().dblocal.SelectValue(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).toInt();
    }
};

TEST_P(VendaInterrompida, KilledAtEachStepTheNextStartKeepsTheSaleOnceWithOneNote)
{
    ::dm().dbdados.Exec("update cliente set nome='JOAO',cnpj='123.456.789-09' where codigo=?",
                        {SaleCatalogue::kClienteLimite});
    ::dm().dbdados.Exec("update produtos set qtde=100 where codigo=?", {SaleCatalogue::kArroz});
    InstalarNFCe();
    int mortes = 0;
    int inteiras = 0;
    // Each step in the order the recording passes it; the last run is not
    // killed at all.
    for (const char* etapa : {"marcada", "confirmada", "gravada", "pagamentos", kEnvio, "nota", "concluida", ""}) {
        SCOPED_TRACE(etapa);
        vendaNaTela();
        const int vendas = contar("select count(*) from cupom");
        const double antes = estoque();
        const size_t recebidas = autorizadora_->notasRecebidas().size();
        const bool morto = gravarNoFilho(QString::fromLatin1(etapa));
        EXPECT_EQ(morto, *etapa != '\0');
        mortes += morto ? 1 : 0;

        // The next start: the journals left in temp, then the sale left
        // half done; the operator finishes whatever is still on the screen.
        DialogResponderScope dialogos;
        ScriptJournal::removerJaExecutados();
        EXPECT_NE(RetomarVendaGravada(), RetomadaVenda::Pendente);
        if (naTela("vendanfce") > 0) {
            EXPECT_TRUE(GravarVenda(false));
        }

        const int numero = ::dm().dbdados.SelectValue("select max(numero) from cupom").toInt();
        const bool inteira =
            contar("select count(*) from cupom") == vendas + 1 && estoque() == antes - 2
            && contar("select count(*) from pdv1 where cupom_numero=?", {numero}) == 1
            && contar("select count(*) from nfce where NFCE_Numero_da_Venda=? and NFCe_Transmitida=true", {numero}) == 1
            && contar("select count(*) from cupom where numero=? and tem_nfce=true", {numero}) == 1
            && naTela("vendanfce") == 0 && naTela("vendanfce1") == 0 && naTela("vendagravada") == 0
            && ScriptJournal::pendentes().filter(QStringLiteral("cupom_%1_").arg(numero)).isEmpty();
        EXPECT_TRUE(inteira)
            << "sales " << contar("select count(*) from cupom") - vendas << ", stock " << antes - estoque()
            << ", cash lines " << contar("select count(*) from pdv1 where cupom_numero=?", {numero}) << ", notes "
            << contar("select count(*) from nfce where NFCE_Numero_da_Venda=?", {numero}) << ", lines on the screen "
            << naTela("vendanfce") << "/" << naTela("vendanfce1") << ", authorized "
            << contar("select count(*) from nfce where NFCE_Numero_da_Venda=? and NFCe_Transmitida=true", {numero})
            << ", marked " << contar("select count(*) from cupom where numero=? and tem_nfce=true", {numero})
            << ", journals " << ScriptJournal::pendentes().join(u' ').toStdString() << ", dialogs " << [&dialogos] {
                   QStringList t;
                   for (const auto& d : dialogos.seen())
                       t << d.texts.join(u'|');
                   return t.join(u'/').toStdString();
               }();
        // One note reached the authority under one key, however often it
        // was sent.
        std::set<std::string> chaves;
        const auto notas = autorizadora_->notasRecebidas();
        for (size_t i = recebidas; i < notas.size(); ++i)
            chaves.insert(notas[i].chave);
        EXPECT_EQ(chaves.size(), 1u);
        inteiras += inteira && chaves.size() == 1 ? 1 : 0;
    }
    std::printf("[ figures  ] %s: %d kills, %d of 8 sales whole\n",
                GetParam() == SqlEngine::PostgreSQL ? "PostgreSQL" : "SQLite", mortes, inteiras);
}

// A pre-sale and an order loaded into the sale and sold, killed at the
// steps around the recording's commit and the note: the record's item is
// paid and the record closed exactly when the sale stands, once.
TEST_P(VendaInterrompida, KilledWhileSellingAPreSaleOrAnOrderTheRecordAndTheSaleAgree)
{
    ::dm().dbdados.Exec("update produtos set qtde=100 where codigo=?", {SaleCatalogue::kArroz});
    InstalarNFCe();
    int registro = 900;
    for (const int tipo : {1, 3}) { // pre-sale, order
        for (const char* etapa : {"marcada", "confirmada", "pagamentos", kEnvio, "concluida", ""}) {
            SCOPED_TRACE(std::string(tipo == 1 ? "pre-sale " : "order ") + etapa);
            ++registro;
            const QString id1 = QString::number(5700000000000LL + registro);
            ::dm().dbdados.Exec("insert into pre (numero,id1,id2,tipo_movimento,status,codigo,nome) "
                                "values (?,?,?,?,true,1,'CONSUMIDOR')",
                                {registro, id1, id1, tipo});
            ::dm().dbdados.Exec("insert into pre1 (numero,codigo,descricao,un,qtde,valor_bruto_unitario,"
                                "desconto_percentual,valor_liquido_unitario,valor_bruto_total,valor_desconto_total,"
                                "valor_liquido_total,Status_item,pedido_numero,tipo_movimento) "
                                "values (?,?,'ARROZ','UN',2,10,0,10,20,0,20,0,1,?)",
                                {registro, SaleCatalogue::kArroz, tipo});
            const int item =
                ::dm().dbdados.SelectValue("select max(item) from pre1 where numero=?", {registro}).toInt();
            // The record's item on the screen, as its loading leaves it.
            vendaNaTela();
            ::dm().dblocal.Exec("update vendanfce set PRE_Numero=?,PRE_ID1=?,PRE_Item=?", {registro, id1, item});
            const int vendas = contar("select count(*) from cupom");

            EXPECT_EQ(gravarNoFilho(QString::fromLatin1(etapa)), *etapa != '\0');
            DialogResponderScope dialogos;
            ScriptJournal::removerJaExecutados();
            EXPECT_NE(RetomarVendaGravada(), RetomadaVenda::Pendente);
            if (naTela("vendanfce") > 0) {
                EXPECT_TRUE(GravarVenda(false));
            }

            const int numero = ::dm().dbdados.SelectValue("select max(numero) from cupom").toInt();
            EXPECT_EQ(contar("select count(*) from cupom"), vendas + 1);
            EXPECT_EQ(contar("select count(*) from cupom1 where numero=?", {numero}), 1);
            EXPECT_EQ(contar("select count(*) from pre1 where numero=? and Status_item=2", {registro}), 1);
            EXPECT_EQ(contar("select count(*) from pre where numero=? and status=false", {registro}), 1);
            EXPECT_EQ(
                contar("select count(*) from nfce where NFCE_Numero_da_Venda=? and NFCe_Transmitida=true", {numero}),
                1);
            EXPECT_EQ(naTela("vendanfce"), 0);
        }
    }
}

QV_INSTANTIATE_BOTH_ENGINES(VendaInterrompida);

// The child: the parent's shop, opened as the program opens it, and the
// sale on its screen recorded until the step named dies.
TEST(VendaInterrompidaFilho, DISABLED_GravaAteSerMorto)
{
    const qvtest::PedidoAoFilho pedido = qvtest::PedidoAoFilho::ler(kVariavel);
    ASSERT_FALSE(pedido.pasta.isEmpty());
    Tdm banco;
    Tdmfiscal fiscal;
    qvtest::AbrirLojaDoPai(pedido, banco, fiscal);
    qvtest::UsarAutoridadeDoPai(fiscal.nfce().Configuracoes());
    qvtest::BalcaoDoFilho();
    qvtest::ScriptedConsumerDialog consumidor;
    InstalarServicosDeClientes(&consumidor);
    InstalarNFCe();

    TerminalState estado;
    estado.login.Usuario_principal_codigo = 3;
    estado.login.Usuario_principal_Nome = QStringLiteral("MARIA");
    estado.Terminal_numero_do_turno = pedido.campo(1).toInt();
    estado.Venda_cliente.codigo = pedido.campo(2).toInt();
    SetTerminalState(&estado);
    DialogResponderScope dialogos;
    const QByteArray alvo = pedido.campo(0).toLatin1();
    DefinirObservadorEtapasGravacao([&alvo](const char* etapa) {
        if (alvo == etapa)
            ::kill(::getpid(), SIGKILL);
    });
    EXPECT_TRUE(GravarVenda(false));
}

} // namespace
