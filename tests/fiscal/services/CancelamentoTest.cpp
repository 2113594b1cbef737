// A note authorized by the fake tax authority and then cancelled through
// the component: the protocol query first, then the signed cancellation
// event with the protocol the query gave.
#include "fiscal/services/NFeEnvEvento.h"
#include "tests/fiscal/services/EventoServicoSupport.h"
#include "tests/fiscal/services/ServicosNotaSupport.h"

#include <gtest/gtest.h>

#include <filesystem>

using namespace qvfiscal;

TEST(Cancelamento, NotaAutorizadaConsultadaECancelada)
{
    qvtest::ServicosNota s;
    qvtest::FakeEventService& eventos = qvtest::AcrescentaServicoDeEventos(s.fake);
    qvtest::InstalaSchemasDeEvento(s.folder / "Schemas");
    TQvNFe& nfe = s.comp.nfe;
    nfe.Configuracoes().Arquivos().SalvarEvento = true;

    NotaFiscal& nota = s.novaNota();
    ASSERT_TRUE(nfe.Enviar(1, false, true));
    ASSERT_TRUE(nota.Confirmada()) << nota.Msg();
    const std::string chave = nota.NumID();
    const std::string protocolo = s.autorizadora->nota(chave).nProt;
    ASSERT_FALSE(protocolo.empty());

    ASSERT_TRUE(nfe.Cancelamento("Venda cancelada a pedido do cliente", 2));
    const auto pedidos = s.fake.requests();
    ASSERT_GE(pedidos.size(), 3u);
    EXPECT_EQ(pedidos[pedidos.size() - 2].requestRoot, "consSitNFe");
    EXPECT_EQ(pedidos.back().requestRoot, "envEvento");
    EXPECT_EQ(pedidos.back().path, "/ws/NFCe_SP_H/RecepcaoEvento_4.00");

    const qvtest::FakeEventoRecebido recebido = eventos.eventos().back();
    EXPECT_EQ(recebido.chNFe, chave);
    EXPECT_NE(recebido.detalhe.find("<nProt>" + protocolo + "</nProt>"), std::string::npos);
    EXPECT_TRUE(recebido.assinaturaValida) << recebido.mensagemAssinatura;
    const TRetInfEvento& resposta = nfe.EventoNFe().Evento[0].RetInfEvento;
    EXPECT_EQ(resposta.cStat, 135);
    EXPECT_TRUE(std::filesystem::exists(resposta.NomeArquivo));
    EXPECT_EQ(nfe.WebServices().EnvEvento().EventoRetorno().retEvento[0].RetInfEvento.cStat, 135);

    // A key the authority does not know is refused by the query; nothing
    // more is sent.
    nfe.NotasFiscais().Clear();
    s.novaNota(43);
    nfe.NotasFiscais()[0].Assinar();
    const std::size_t antes = s.fake.requests().size();
    try {
        nfe.Cancelamento("Venda cancelada a pedido do cliente", 3);
        ADD_FAILURE() << "an unknown note was cancelled";
    } catch (const EQvDFeException& e) {
        EXPECT_NE(std::string(e.what()).find("Rejeicao"), std::string::npos) << e.what();
    }
    EXPECT_EQ(s.fake.requests().size(), antes + 1);
}
