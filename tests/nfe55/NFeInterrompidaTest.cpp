// An NF-e document whose transmission, cancellation or correction letter is
// killed on the way, on both engines: a child process of this test program
// opens the shop's folder and databases, does the operation against the fake
// tax authority of the parent and is killed with SIGKILL at the step under
// test (by its own hand at a step of the transmission; by the parent when
// the authority has done its part and its answer is about to leave). The
// row is then whole (authorized, cancelled) or as it was before, never
// between; the parent does the operation again, as the operator would, and
// the document ends with one number, one key and what the authority holds.
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/ProgramFolder.h"
#include "core/ReceiptPrinterHooks.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "nfe55/TransmissaoNFe.h"
#include "nfe55/ui/ucancelanfe.h"
#include "nfe55/ui/ucce.h"
#include "payments/udmfiscal.h"
#include "tests/nfe55/DANFeGravador.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/support/FakeEventService.h"
#include "tests/support/FilhoMorto.h"

#include <QCoreApplication>
#include <QDir>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QProcess>
#include <QProcessEnvironment>

#include <atomic>
#include <csignal>
#include <set>
#include <string>

#include <gtest/gtest.h>
#include <sys/types.h>
#include <unistd.h>

using qvtest::DocumentoTeste;

namespace {

constexpr const char* kVariavel = "QV_NFE_INTERROMPIDA";
// The parent kills when the authority has done its part (the note
// authorized, the event registered) and its answer is about to leave.
constexpr const char* kNaAutoridade = "autoridade";
constexpr const char* kMotivo = "MERCADORIA DEVOLVIDA PELO CLIENTE";
constexpr const char* kCorrecao = "ENDERECO DE ENTREGA: RUA TRES, 30";

// The operations as the operator does them: the transmission, and the
// cancellation and correction letter screens confirmed with their texts.
void transmitir(int numero) { TransmitirNFe(numero); }
bool cancelar(int numero)
{
    Tfrmcancelanfe tela(numero, ModalDialogs::mainWindow());
    tela.edtmotivo->setText(QString::fromLatin1(kMotivo));
    return tela.btokClick();
}
bool corrigir(int numero, const char* texto)
{
    Tfrmcce tela(numero, ModalDialogs::mainWindow());
    tela.edtcorrecao->setPlainText(QString::fromLatin1(texto));
    return tela.btokClick();
}

class NFeInterrompida : public qvtest::NFeShop {
protected:
    void SetUp() override
    {
        NFeShop::SetUp();
        if (!dbs_)
            return;
        danfe_ = std::make_unique<qvtest::DANFeGravador>();
        dmfiscal().nfe().SetDANFE(danfe_.get());
        auto eventos =
            std::make_unique<qvtest::EventosQueCancelam>(qvtest::ac().certificate().certificatePem(), autorizadora_);
        eventos_ = eventos.get();
        sefaz_->addService(std::move(eventos));
    }
    void TearDown() override
    {
        if (dbs_) {
            sefaz_->setObserver({});
            dmfiscal().nfe().SetDANFE(dmfiscal().danfe());
        }
        NFeShop::TearDown();
    }

    int documentoNovo()
    {
        DocumentoTeste d = documentoSimples();
        d.nfe["nNF"] = 0;
        d.parcelas = {parcela("DINHEIRO", 100, Clock::today())};
        return documento(d);
    }

    // Runs the child to its end or its kill; true when it was killed.
    // `raiz`: the request whose answer the parent keeps from it.
    bool noFilho(const char* operacao, int numero, const QString& etapa, const char* raiz)
    {
        qvtest::PedidoAoFilho pedido{ProgramFolder::path(),
                                     databases().sharedParams(),
                                     {QString::fromLatin1(operacao), QString::number(numero), etapa}};
        return qvtest::RodarFilho(kVariavel, pedido, QStringLiteral("NFeInterrompidaFilho.DISABLED_OperaAteSerMorto"),
                                  *sefaz_, etapa == QLatin1String(kNaAutoridade) ? raiz : nullptr);
    }

    QString arquivoLocal(const QString& nome) const
    {
        if (servidor_)
            return QString::fromStdString(servidor_->local(PastaXMLNFe().toStdString(), nome.toStdString()).string());
        return LanFiles::caminhoLocal(PastaXMLNFe(), nome);
    }
    QString arquivado(const QVariant& nome) const
    {
        return nome.toString().isEmpty() ? QString() : LeArquivoTexto(arquivoLocal(nome.toString()));
    }
    // The row authorized as a whole (its protocol, and its file holding the
    // authority's protocol of the note it holds), or not sent at all.
    std::string situacao(int numero) const
    {
        const bool enviada = coluna("nfe", "enviada", numero).toBool();
        const QString protocolo = coluna("nfe", "protocolo", numero).toString();
        const QString arquivo = arquivado(coluna("nfe", "Arquivo_XML_Enviado", numero));
        if (!enviada)
            return protocolo.isEmpty() && arquivo.isEmpty() ? "nao enviada" : "meio: protocolo sem envio";
        const std::string chave = coluna("nfe", "chave", numero).toString().toStdString();
        if (protocolo.isEmpty() || !arquivo.contains("<nProt>" + protocolo + "</nProt>"))
            return "meio: enviada sem protocolo ou arquivo";
        if (!autorizadora_->temNota(chave))
            return "meio: enviada e a autoridade sem a nota";
        const qvtest::FakeNotaRegistrada n = autorizadora_->nota(chave);
        if (n.nProt != protocolo.toStdString() || !arquivo.contains(QString::fromStdString("<DigestValue>" + n.digVal)))
            return "meio: outra nota que a autorizada";
        return "autorizada";
    }

    std::unique_ptr<qvtest::DANFeGravador> danfe_;
    qvtest::EventosQueCancelam* eventos_ = nullptr;
};

TEST_P(NFeInterrompida, KilledAtEachStepOfTheTransmissionTheNoteKeepsItsNumberAndKeyAndEndsAuthorizedOnce)
{
    DialogResponderScope dialogos;
    int numerados = dm().dbdados.SelectValue("select numero_nfe from sistema").toInt();
    // Each step in the order the transmission passes it; the last run is
    // not killed at all.
    for (const char* etapa : {"numerada", "preparada", "arquivada", kNaAutoridade, "autorizada", "gravada", ""}) {
        SCOPED_TRACE(etapa);
        const int numero = documentoNovo();
        const size_t recebidas = autorizadora_->notasRecebidas().size();
        EXPECT_EQ(noFilho("transmissao", numero, QString::fromLatin1(etapa), "enviNFe"), *etapa != '\0');

        // Whole or not sent; a number once taken is kept.
        const std::string depois = situacao(numero);
        EXPECT_TRUE(depois == "autorizada" || depois == "nao enviada") << depois;
        const int nNF = coluna("nfe", "nNF", numero).toInt();
        EXPECT_EQ(nNF, numerados + 1);
        const QString chave = coluna("nfe", "chave", numero).toString();

        // The operator transmits it again (the screens refuse a document
        // already transmitted).
        if (depois == "nao enviada")
            transmitir(numero);
        EXPECT_EQ(situacao(numero), "autorizada");
        EXPECT_EQ(coluna("nfe", "nNF", numero).toInt(), nNF);
        if (!chave.isEmpty()) {
            EXPECT_EQ(coluna("nfe", "chave", numero).toString(), chave);
        }
        ++numerados;
        EXPECT_EQ(dm().dbdados.SelectValue("select numero_nfe from sistema").toInt(), numerados);
        // Whatever reached the authority came under one key.
        std::set<std::string> chaves;
        const auto notas = autorizadora_->notasRecebidas();
        for (size_t i = recebidas; i < notas.size(); ++i)
            chaves.insert(notas[i].chave);
        EXPECT_EQ(chaves, (std::set<std::string>{coluna("nfe", "chave", numero).toString().toStdString()}));
    }
}

TEST_P(NFeInterrompida, ACancellationKilledOnceTheAuthorityRegisteredItIsTakenFromTheAuthority)
{
    DialogResponderScope dialogos(qvtest::responde(true));
    const int numero = documentoNovo();
    transmitir(numero);
    ASSERT_EQ(situacao(numero), "autorizada");
    const std::string chave = coluna("nfe", "chave", numero).toString().toStdString();

    EXPECT_TRUE(noFilho("cancelamento", numero, QString::fromLatin1(kNaAutoridade), "envEvento"));
    // The authority holds the note cancelled.
    const auto registrados = autorizadora_->nota(chave).eventos;
    ASSERT_EQ(registrados.size(), 1u);
    EXPECT_EQ(registrados[0].tpEvento, "110111");
    // The row was not touched: authorized, not cancelled.
    EXPECT_EQ(situacao(numero), "autorizada");
    EXPECT_FALSE(coluna("nfe", "cancelada", numero).toBool());

    // Asked again, the authority answers that it has the event already; its
    // query gives the cancellation registered.
    eventos_->roteiroDosEventos({573});
    EXPECT_TRUE(cancelar(numero)) << qvtest::alertas(dialogos).join(u'|').toStdString();
    EXPECT_TRUE(coluna("nfe", "cancelada", numero).toBool());
    EXPECT_EQ(coluna("nfe", "motivo_cancelamento", numero).toString(), kMotivo);
    const QString evento = arquivado(coluna("nfe", "Arquivo_XML_Cancelamento", numero));
    EXPECT_TRUE(evento.contains("<procEventoNFe")) << evento.left(300).toStdString();
    EXPECT_TRUE(evento.contains("<tpEvento>110111</tpEvento>"));
    EXPECT_TRUE(evento.contains(QString::fromStdString("<chNFe>" + chave + "</chNFe>")));
    EXPECT_TRUE(qvtest::alertas(dialogos).last().startsWith("101 ")) << qvtest::alertas(dialogos).last().toStdString();
    // The print-out is the registered event's.
    ASSERT_FALSE(danfe_->eventos.empty());
    EXPECT_EQ(danfe_->eventos.back(), 135);
}

TEST_P(NFeInterrompida, ACorrectionLetterKilledOnceTheAuthorityRegisteredItKeepsTheSequence)
{
    DialogResponderScope dialogos(qvtest::responde(true));
    const int numero = documentoNovo();
    transmitir(numero);
    ASSERT_EQ(situacao(numero), "autorizada");

    EXPECT_TRUE(noFilho("cce", numero, QString::fromLatin1(kNaAutoridade), "envEvento"));
    ASSERT_EQ(eventos_->eventos().size(), 1u);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe_cce where numero=?", {numero}).toInt(), 0);

    // Sent again under the same sequence: the authority has it already, so
    // the letter is kept and the next one takes the sequence after it.
    eventos_->roteiroDosEventos({573});
    EXPECT_FALSE(corrigir(numero, kCorrecao));
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe_cce where numero=?", {numero}).toInt(), 1);
    EXPECT_TRUE(corrigir(numero, "VOLUMES: 3 CAIXAS"));
    const auto eventos = eventos_->eventos();
    ASSERT_EQ(eventos.size(), 3u);
    EXPECT_EQ(eventos[1].nSeqEvento, "1");
    EXPECT_EQ(eventos[2].nSeqEvento, "2");
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe_cce where numero=?", {numero}).toInt(), 2);
    EXPECT_TRUE(arquivado(coluna("nfe", "Arquivo_XML_Carta_Correcao", numero)).contains("<nSeqEvento>2</nSeqEvento>"));
    EXPECT_EQ(situacao(numero), "autorizada");
}

QV_INSTANTIATE_BOTH_ENGINES(NFeInterrompida);

// The child: the parent's shop, opened as the program opens it, and the
// operation on the document until the step named dies.
TEST(NFeInterrompidaFilho, DISABLED_OperaAteSerMorto)
{
    const qvtest::PedidoAoFilho pedido = qvtest::PedidoAoFilho::ler(kVariavel);
    ASSERT_FALSE(pedido.pasta.isEmpty());
    Tdm banco;
    Tdmfiscal fiscal;
    qvtest::AbrirLojaDoPai(pedido, banco, fiscal);
    const QString operacao = pedido.campo(0);
    const int numero = pedido.campo(1).toInt();
    qvtest::UsarAutoridadeDoPai(fiscal.nfe().Configuracoes());
    qvtest::DANFeGravador danfe;
    fiscal.nfe().SetDANFE(&danfe);
    DialogResponderScope dialogos(qvtest::responde(true));
    const QByteArray alvo = pedido.campo(2).toLatin1();
    DefinirObservadorEtapasTransmissaoNFe([&alvo](const char* etapa) {
        if (alvo == etapa)
            ::kill(::getpid(), SIGKILL);
    });
    if (operacao == QLatin1String("transmissao"))
        transmitir(numero);
    else if (operacao == QLatin1String("cancelamento"))
        cancelar(numero);
    else
        corrigir(numero, kCorrecao);
    DefinirObservadorEtapasTransmissaoNFe({});
    fiscal.nfe().SetDANFE(fiscal.danfe());
    SetDmfiscal(nullptr);
    SetDm(nullptr);
}

} // namespace
