// The NFC-e of a recorded sale issued against the fake tax authority on
// both engines: the whole road of an authorized note (rows, archive, upload,
// the status panel, the wait that keeps the window alive and the keys away),
// a table of what the authority does and what the note becomes (retries,
// rejection, denial, time-out and HTTP failures, no Internet, contingency,
// a duplicate after a lost answer), the set-up errors, and the resend loop
// of a contingency note.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/base/ResolucaoDeNomes.h"
#include "fiscal/base/SslEncoding.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/EmissaoNFCe.h"
#include "nfce/InstalarNFCe.h"
#include "nfce/ListaDeServicosNFCe.h"
#include "nfce/MontagemNFCe.h"
#include "nfce/PendenciasNFCe.h"
#include "nfce/TabelaNFCe.h"
#include "tests/nfce/IssuingFixture.h"
#include "tests/support/FusoDaMaquina.h"
#include "tests/support/XmlSignatureCheck.h"

#include <QCoreApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QTimeZone>
#include <QTimer>

#include <gtest/gtest.h>

#include <openssl/evp.h>
#include <openssl/x509.h>

#include <functional>
#include <optional>

using namespace qvfiscal;
using qvtest::FakeSefazStep;
using qvtest::Item;
using qvtest::Pago;
using qvtest::SaleCatalogue;
using qvtest::Venda;

namespace {

using Fault = FakeSefazStep::Fault;

class NFCeIssuing : public qvtest::IssuingShop {
public:
    using IssuingShop::arquivado;
    using IssuingShop::autorizadora_;
    using IssuingShop::conf;
    using IssuingShop::envios;
    using IssuingShop::internet;
    using IssuingShop::pedidos;
    using IssuingShop::sefaz_;
    using IssuingShop::setConfignf;
    using IssuingShop::uploads;

    // A sale of one line to client JOAO (CPF 123.456.789-09), recorded; its number.
    int venda(bool comCliente = true)
    {
        dm().dbdados.Exec("update cliente set nome='JOAO',cnpj='123.456.789-09' where codigo=?",
                          {SaleCatalogue::kClienteLimite});
        dm().dbdados.Exec("insert into pdv1 (cupom_numero) values (?)", {vendas_ + 1});
        qvtest::RecordedSale v = Venda({Item(SaleCatalogue::kArroz, 2, 10)}, {Pago(QStringLiteral("DINHEIRO"), 20)});
        v.cliente = comCliente ? SaleCatalogue::kClienteLimite : 0;
        return record(v);
    }
    void roteiro(std::initializer_list<FakeSefazStep> passos, const char* servico = "NfeAutorizacao")
    {
        for (const FakeSefazStep& p : passos)
            sefaz_->script(servico, p);
    }
    static FakeSefazStep falha(Fault f, int atraso = 0)
    {
        FakeSefazStep p;
        p.fault = f;
        p.delayMs = atraso;
        return p;
    }
    QString chaveDaNota() const { return QString::fromStdString(dmfiscal().nfce().NotasFiscais().Items(0).NumID()); }
    static QVariantList linhaDaNota()
    {
        const RowSet rs = ::dm().dbdados.Select("select NFCe_Transmitida,NFCE_Emitida_em_Contingencia,NFCE_protocolo,"
                                                "NFCE_chave,arquivo_XML_Enviado from nfce");
        return rs.rows.empty() ? QVariantList() : rs.rows.front();
    }
    // Note 42 of a new sale issued in contingency (the authority out of
    // reach) and left loaded, as the resend finds it; its retorno.
    int notaEmContingencia()
    {
        setConfignf("NFCE_Emitir_em_Contingencia", true);
        internet(false);
        const int numero = venda();
        MontarNFCe(0, 42, numero);
        TRetorno_NFe_Sefaz r;
        TransmitirNFCe(r, numero);
        internet(true);
        return r.retorno;
    }
    static int itens() { return ::dm().dbdados.SelectValue("select count(*) from nfce1").toInt(); }
    static QString log() { return LeArquivoTexto(DailyLog::fileFor(QDate::currentDate())); }
};

TEST_P(NFCeIssuing, AuthorizedNoteIsStoredArchivedUploadedWhileTheWindowWaits)
{
    const int numero = venda();
    // The window keeps running while the authority takes its time: the row
    // and the pre-send file are there when the POST arrives, and a key typed
    // meanwhile reaches nothing.
    roteiro({falha(Fault::SlowAnswer, 800)});
    QLineEdit campo;
    std::optional<QVariantList> quandoChegou;
    bool arquivoQuandoChegou = false;
    QTimer espia;
    QObject::connect(&espia, &QTimer::timeout, [&] {
        if (quandoChegou || !sefaz_->waitForRequests(1, 0))
            return;
        quandoChegou = linhaDaNota();
        arquivoQuandoChegou = !arquivado(QStringLiteral("nfce_42.xml")).isEmpty();
        QCoreApplication::postEvent(&campo, new QKeyEvent(QEvent::KeyPress, Qt::Key_A, Qt::NoModifier, "a"));
    });
    espia.start(10);
    DialogResponderScope dialogos;

    TRetorno_NFe_Sefaz resultado;
    EXPECT_EQ(EmitirNFCe(0, numero, &resultado), 0)
        << resultado.xMotivo.toStdString() << " | " << resultado.mensagem.join(u'|').toStdString();
    QCoreApplication::processEvents();
    ASSERT_TRUE(quandoChegou.has_value());
    EXPECT_FALSE(quandoChegou->value(0).toBool());
    EXPECT_TRUE(arquivoQuandoChegou);
    EXPECT_EQ(campo.text(), "");

    const QString chave = chaveDaNota();
    const QVariantList n = linhaDaNota();
    EXPECT_TRUE(n.value(0).toBool());
    EXPECT_FALSE(n.value(1).toBool());
    EXPECT_FALSE(n.value(2).toString().isEmpty());
    EXPECT_EQ(n.value(3).toString(), chave);
    EXPECT_EQ(n.value(4).toString(), chave + ".xml");
    EXPECT_EQ(itens(), 1);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfce2").toInt(), 1);
    EXPECT_TRUE(dm().dbdados.SelectValue("select tem_nfce from cupom where numero=?", {numero}).toBool());
    EXPECT_TRUE(dm().dbdados.SelectValue("select Emitido_NFCe from pdv1 where cupom_numero=?", {numero}).toBool());
    EXPECT_EQ(dm().dbdados.SelectValue("select numero_nfce from sistema").toInt(), 42);

    const std::string arquivo = arquivado(chave + ".xml").toStdString();
    EXPECT_NE(arquivo.find("<nfeProc"), std::string::npos);
    EXPECT_TRUE(qvtest::checkXmlSignature(arquivo, qvtest::ac().certificate().certificatePem()).valid);
    EXPECT_TRUE(jornais().isEmpty());
    ASSERT_EQ(uploads().size(), 1u);
    EXPECT_EQ(envios().size(), 1u);
    EXPECT_TRUE(dialogos.seen().empty());
    ASSERT_EQ(impressoes_.size(), 1);
    EXPECT_TRUE(impressoes_[0].contains(QStringLiteral("42"))) << impressoes_[0].toStdString();
    EXPECT_EQ(view_.notices, (QStringList{"PREPARANDO TRANSMISSÂO @38", "Montando NFC-e... @38",
                                          "TRANSMITINDO NFCe 42... @38", "Salvando NFCe 42 @38",
                                          "Transmitindo NFCe 42 - Tentativa 1 @38", "IMPRIMINDO NFCe 42... @52"}));
    EXPECT_FALSE(view_.visible.value("pnaviso"));
}

// Whatever zone the machine keeps (UTC, São Paulo's, Manaus'), the note and a
// contingency note name the true instant in the issuer state's offset
// (São Paulo: -03:00); the books keep the program clock's time, as the sale.
TEST_P(NFCeIssuing, TheNoteNamesTheTrueInstantWhateverTheMachinesZone)
{
    const QDateTime instante(QDate(2026, 3, 10), QTime(15, 4, 5), QTimeZone::utc());
    const QString esperado = instante.toOffsetFromUtc(-3 * 3600).toString("yyyy-MM-ddTHH:mm:ss") + "-03:00";
    const auto elemento = [](const std::string& xml, const std::string& nome) {
        const std::size_t a = xml.find("<" + nome + ">");
        const std::size_t b = xml.find("</" + nome + ">");
        return a == std::string::npos || b == std::string::npos
                   ? QString()
                   : QString::fromStdString(xml.substr(a + nome.size() + 2, b - a - nome.size() - 2));
    };
    for (const char* zona : qvtest::kFusosDasMaquinas) {
        SCOPED_TRACE(zona);
        qvtest::FusoDaMaquina maquina(zona);
        ClockOverride relogio(instante.toLocalTime());
        dm().dbdados.Exec("delete from nfce");
        const int numero = venda();
        DialogResponderScope dialogos;
        ASSERT_EQ(EmitirNFCe(0, numero), 0);
        EXPECT_EQ(elemento(arquivado(chaveDaNota() + ".xml").toStdString(), "dhEmi"), esperado);
        const RowSet linha = dm().dbdados.Select("select nfce_data_emissao,nfce_hora_emissao from nfce");
        ASSERT_EQ(linha.rows.size(), 1u);
        EXPECT_EQ(linha.rows[0].value(0).toDate(), instante.toLocalTime().date());
        EXPECT_EQ(linha.rows[0].value(1).toTime().toString("hh:mm:ss"), instante.toLocalTime().time().toString());

        ASSERT_EQ(notaEmContingencia(), 1);
        const std::string contingencia = dmfiscal().nfce().NotasFiscais().Items(0).XMLOriginal();
        EXPECT_EQ(elemento(contingencia, "dhEmi"), esperado);
        EXPECT_EQ(elemento(contingencia, "dhCont"), esperado);
    }
}

// A shop on Fernando de Noronha keeps UTC-2, not its state's UTC-3: the note
// names the islands' wall time and offset, on a machine in any zone.
TEST_P(NFCeIssuing, AShopOnTheIslandsNamesItsMunicipalitysZone)
{
    dm().dbdados.Exec("delete from cidades where id='2605459'");
    dm().dbdados.Exec("insert into cidades (id,uf,cidade) values ('2605459','PE','FERNANDO DE NORONHA')");
    dm().dbdados.Exec("update sistema set uf='PE',cidade='FERNANDO DE NORONHA'");
    const QDateTime instante(QDate(2026, 3, 10), QTime(15, 4, 5), QTimeZone::utc());
    for (const char* zona : qvtest::kFusosDasMaquinas) {
        SCOPED_TRACE(zona);
        qvtest::FusoDaMaquina maquina(zona);
        ClockOverride relogio(instante.toLocalTime());
        dm().dbdados.Exec("delete from nfce");
        DialogResponderScope dialogos;
        ASSERT_EQ(EmitirNFCe(0, venda()), 0);
        const std::string xml = arquivado(chaveDaNota() + ".xml").toStdString();
        EXPECT_NE(xml.find("<dhEmi>2026-03-10T13:04:05-02:00</dhEmi>"), std::string::npos) << xml.substr(0, 600);
        EXPECT_EQ(chaveDaNota().left(2), "26");
    }
}

// The note's file must be stored before it is sent: when it cannot be, the
// authority hears nothing and the sale is told the note was not issued.
TEST_P(NFCeIssuing, ANoteWhoseFileCannotBeStoredIsNotSent)
{
    const int numero = venda();
    if (servidor_)
        servidor_->enqueue(qvtest::FakeFileServer::reply("<status>FALHA</status>"));
    else // a folder in the file's place
        QDir().mkpath(LanFiles::caminhoLocal(PastaXMLNFCe(), QStringLiteral("nfce_42.xml")));
    DialogResponderScope dialogos;
    TRetorno_NFe_Sefaz r;
    EXPECT_EQ(EmitirNFCe(0, numero, &r), 2);
    EXPECT_TRUE(envios().empty());
    EXPECT_TRUE(r.mensagem.join(u'|').contains(QString::fromUtf8("Não foi possível gravar o arquivo XML da NFCe 42")))
        << r.mensagem.join(u'|').toStdString();
    EXPECT_FALSE(linhaDaNota().value(0).toBool());
}

// The shop that keeps its consumers' data from the maker still gets its
// note authorized and stored; the maker's service hears nothing.
TEST_P(NFCeIssuing, UploadSwitchedOffKeepsTheNoteFromTheMaker)
{
    setPath("SERVICOS_Nao_Enviar_XML_NFCe", true);
    DialogResponderScope dialogos;
    EXPECT_EQ(EmitirNFCe(0, venda()), 0);
    const QVariantList n = linhaDaNota();
    EXPECT_TRUE(n.value(0).toBool());
    EXPECT_FALSE(arquivado(n.value(4).toString()).isEmpty());
    EXPECT_TRUE(uploads().empty());
}

struct Cenario {
    const char* nome;
    int desfecho; // the note's status at the authority (0: authorized)
    std::function<void(NFCeIssuing&)> prepara;
    int retorno;
    int cStat;
    size_t envios;
    // Contingency row with items (1), pending row without items (0), no row (-1).
    int linha;
    std::function<void(NFCeIssuing&, const TRetorno_NFe_Sefaz&)> confere = {};
    std::function<void()> estraga = {}; // changes the note once built
};

FakeSefazStep status(int cStat)
{
    FakeSefazStep p;
    p.cStat = cStat;
    return p;
}

const Cenario kCenarios[] = {
    {"Autorizada150", 150, [](NFCeIssuing& f) { f.setConfignf("NFCE_Emitir_em_Contingencia", true); }, 0, 100, 1, 1,
     [](NFCeIssuing&, const TRetorno_NFe_Sefaz& r) { EXPECT_FALSE(r.nProt.isEmpty()); }},
    {"Rejeitada225",
     225,
     {},
     4,
     225,
     1,
     0,
     [](NFCeIssuing&, const TRetorno_NFe_Sefaz& r) { EXPECT_TRUE(r.nProt.isEmpty()); }},
    {"Denegada110", 110, {}, 5, 110, 1, 0},
    {"SemStatusTresTentativas", 0,
     [](NFCeIssuing& f) {
         f.conf("retentativas", 2);
         f.setConfignf("NFCE_Emitir_em_Contingencia", true);
         f.roteiro({NFCeIssuing::falha(Fault::NoResultElement), NFCeIssuing::falha(Fault::NoResultElement),
                    NFCeIssuing::falha(Fault::NoResultElement)});
     },
     6, 0, 3, 0,
     [](NFCeIssuing& f, const TRetorno_NFe_Sefaz&) {
         // The same note (the same Id) every time.
         const auto e = f.envios();
         ASSERT_GE(e.size(), 3u);
         for (size_t i = e.size() - 3; i < e.size(); ++i)
             EXPECT_NE(e[i].requestXml.find("NFe" + f.chaveDaNota().toStdString()), std::string::npos);
     }},
    {"TempoEsgotadoAutorizadaNaConsulta", 0,
     [](NFCeIssuing& f) {
         // The authority authorizes, its answer comes too late: the query
         // of the normal key finds the note, no offline note is made.
         f.conf("TimeOut", 3000);
         f.setConfignf("NFCE_Emitir_em_Contingencia", true);
         f.roteiro({NFCeIssuing::falha(Fault::SlowAnswer, 9000)});
     },
     0, 100, 1, 1,
     [](NFCeIssuing& f, const TRetorno_NFe_Sefaz& r) {
         EXPECT_EQ(f.chaveDaNota().at(34), u'1');
         EXPECT_EQ(r.nProt.toStdString(), f.autorizadora_->nota(f.chaveDaNota().toStdString()).nProt);
     }},
    {"TempoEsgotadoContingencia", 0,
     [](NFCeIssuing& f) {
         // Room for the handshake and the send on a slow (instrumented,
         // loaded) build: only the wait for the answer may run out.
         f.conf("TimeOut", 3000);
         f.setConfignf("NFCE_Emitir_em_Contingencia", true);
         f.roteiro({NFCeIssuing::falha(Fault::SlowAnswer, 9000)});
         f.roteiro({NFCeIssuing::falha(Fault::CloseConnection)}, "NfeConsultaProtocolo");
     },
     1, 9999, 1, 1,
     [](NFCeIssuing& f, const TRetorno_NFe_Sefaz& r) {
         EXPECT_EQ(r.xMotivo, "NFCe emitida em contingência (Transmitir depois)");
         EXPECT_TRUE(r.mensagem.isEmpty());
         EXPECT_EQ(f.chaveDaNota().at(34), u'9');
         const TNFe& n = NFCeIssuing::nota();
         EXPECT_EQ(n.Ide.xJust, "FALHA NA COMUNICACAO COM A SEFAZ: TEMPO ESGOTADO SEM RESPOSTA DA SEFAZ");
         EXPECT_NE(n.Ide.dhCont, 0);
         // The recipient only inside the additional information (its name
         // is the homologation text in this environment).
         const QString infCpl = QString::fromStdString(n.InfAdic.infCpl);
         EXPECT_TRUE(infCpl.contains(";12345678909 ") && infCpl.endsWith(u';')) << infCpl.toStdString();
         EXPECT_EQ(n.Dest.CNPJCPF, "");
         EXPECT_NE(NFCeIssuing::arquivado("nfce_42.xml").indexOf("<tpEmis>9</tpEmis>"), -1);
     }},
    {"ErroHTTPDuasVezes", 0,
     [](NFCeIssuing& f) {
         f.conf("retentativas", 1);
         f.setConfignf("NFCE_Emitir_em_Contingencia", true);
         f.roteiro({NFCeIssuing::falha(Fault::Http500), NFCeIssuing::falha(Fault::Http500)});
     },
     1, 9999, 2, 1},
    {"ErroHTTPSemRetentativas", 0,
     [](NFCeIssuing& f) {
         f.conf("retentativas", 0);
         f.setConfignf("NFCE_Emitir_em_Contingencia", true);
         f.roteiro({NFCeIssuing::falha(Fault::Http500)});
     },
     1, 9999, 1, 1},
    {"ErroHTTPDepoisAutorizada", 0,
     [](NFCeIssuing& f) {
         f.conf("retentativas", 1);
         f.roteiro({NFCeIssuing::falha(Fault::Http500)});
     },
     0, 100, 2, 1},
    {"SemInternetContingencia", 0,
     [](NFCeIssuing& f) {
         f.internet(false);
         f.setConfignf("NFCE_Emitir_em_Contingencia", true);
     },
     1, 9999, 0, 1,
     [](NFCeIssuing&, const TRetorno_NFe_Sefaz&) {
         EXPECT_EQ(NFCeIssuing::nota().Ide.xJust, "FALHA NA COMUNICACAO COM A SEFAZ: SEM ACESSO A INTERNET");
     }},
    // The authority's own word that it is out of service: offline at once,
    // the justification says so.
    {"SefazParalisada108", 0,
     [](NFCeIssuing& f) {
         f.conf("retentativas", 3);
         f.setConfignf("NFCE_Emitir_em_Contingencia", true);
         f.roteiro({status(108)});
     },
     1, 9999, 1, 1,
     [](NFCeIssuing&, const TRetorno_NFe_Sefaz&) {
         EXPECT_EQ(
             NFCeIssuing::nota().Ide.xJust.rfind("FALHA NA COMUNICACAO COM A SEFAZ: SEFAZ INDISPONIVEL, 108 - ", 0), 0u)
             << NFCeIssuing::nota().Ide.xJust;
     }},
    {"SemInternetSemContingencia", 0, [](NFCeIssuing& f) { f.internet(false); }, 6, 9999, 0, -1,
     [](NFCeIssuing&, const TRetorno_NFe_Sefaz& r) { EXPECT_EQ(r.xMotivo, "Nota não enviada - Sem comunicação"); }},
    {"SchemaRecusa",
     0,
     {},
     3,
     0,
     0,
     -1,
     [](NFCeIssuing&, const TRetorno_NFe_Sefaz& r) { EXPECT_FALSE(r.mensagem.isEmpty()); },
     [] { NFCeIssuing::nota().Ide.natOp = std::string(70, 'X'); }},
    {"RespostaPerdidaDuplicidade", 0,
     [](NFCeIssuing& f) {
         f.conf("retentativas", 1);
         f.roteiro({NFCeIssuing::falha(Fault::AnswerThenClose)});
     },
     0, 100, 2, 1,
     [](NFCeIssuing& f, const TRetorno_NFe_Sefaz& r) {
         EXPECT_EQ(r.nProt.toStdString(), f.autorizadora_->nota(f.chaveDaNota().toStdString()).nProt);
         EXPECT_EQ(NFCeIssuing::linhaDaNota().value(2).toString(), r.nProt);
     }},
};

TEST_P(NFCeIssuing, WhatTheAuthorityDoesDecidesTheNote)
{
    for (const Cenario& c : kCenarios) {
        SCOPED_TRACE(c.nome);
        dm().dbdados.Exec("delete from nfce");
        dm().dbdados.Exec("delete from nfce1");
        dm().dbdados.Exec("update sistema set numero_nfce=41");
        autorizadora_->esquecerNotas(); // every case issues its own number 42
        conf("retentativas", 0);
        conf("TimeOut", 10000);
        setConfignf("NFCE_Emitir_em_Contingencia", false);
        internet(true);
        const int numero = venda();
        if (c.prepara)
            c.prepara(*this);
        MontarNFCe(0, 42, numero);
        if (c.estraga)
            c.estraga();
        if (c.desfecho) {
            qvtest::FakeDesfechoNota d;
            d.cStat = c.desfecho;
            dmfiscal().nfce().NotasFiscais().GerarNFe(); // the writer makes the key
            autorizadora_->desfecho(dmfiscal().nfce().NotasFiscais().Items(0).NumID(), d);
        }
        const size_t antes = envios().size();
        const size_t uploadsAntes = uploads().size();
        TRetorno_NFe_Sefaz r;
        TransmitirNFCe(r, numero);
        EXPECT_EQ(r.retorno, c.retorno);
        if (c.retorno != 3) {
            EXPECT_EQ(r.cStat, c.cStat);
        }
        EXPECT_EQ(envios().size() - antes, c.envios);
        const QVariantList linha = linhaDaNota();
        EXPECT_EQ(linha.isEmpty(), c.linha < 0);
        if (c.linha >= 0) {
            EXPECT_EQ(itens(), c.linha == 1 ? 1 : 0);
            EXPECT_EQ(linha.value(1).toBool(), c.retorno == 1);
        }
        EXPECT_EQ(uploads().size() - uploadsAntes, c.retorno == 0 ? 1u : 0u); // authorized notes only
        if (c.confere)
            c.confere(*this, r);
    }
}

// A fault of the configuration is no outage: the note is not issued, never
// offline (contingency allowed, even without the Internet), and the
// operator reads the service and the cause.
TEST_P(NFCeIssuing, AConfigurationFaultIsToldAndNeverMadeAContingencyNote)
{
    TConfiguracoesNFe& c = dmfiscal().nfce().Configuracoes();
    const QString lista = ProgramFolder::file("QvNFeServicos.ini");
    const auto instalaLista = [&c, &lista](const std::string& texto) {
        qvtest::writeFile(lista.toStdString(), texto);
        c.WebServices().LerParams();
        dmfiscal().nfce().CarregaParamsServicos(false);
    };
    // A stand-in that takes only client certificates of another CA than the shop's.
    qvtest::FakeSefaz outra;
    struct Caso {
        const char* nome;
        std::function<void()> prepara;
        std::string causa;
        bool linhaPendente; // the note was stored before the send that met the fault
    };
    const Caso casos[] = {
        {"list not installed",
         [&] {
             std::string texto = sefaz_->servicesIni();
             const std::string host = "https://127.0.0.1:" + std::to_string(sefaz_->port());
             for (size_t p; (p = texto.find(host)) != std::string::npos;)
                 texto.replace(p, host.size(), "https://servico-nao-instalado.invalid");
             instalaLista(texto);
             internet(false);
         },
         "Falha de configuração no serviço NFeAutorizacao4 da SEFAZ: a lista de serviços da SEFAZ não está instalada",
         false},
        {"server of an unknown CA",
         [&] { c.WebServices().SetArquivoCAServidor(ProgramFolder::file("nenhuma.pem").toStdString()); },
         "Falha de configuração no serviço NFeAutorizacao4 da SEFAZ: o certificado do servidor 127.0.0.1 não é de uma "
         "autoridade certificadora confiável",
         true},
        {"shop's certificate refused", [&] { instalaLista(outra.servicesIni()); },
         "Falha de configuração no serviço NFeAutorizacao4 da SEFAZ: o servidor 127.0.0.1 recusou o certificado "
         "digital da loja",
         true},
        // While other names resolve, one that does not is a wrong address.
        {"a name that does not resolve",
         [&] {
             std::string texto = sefaz_->servicesIni();
             const std::string host = "https://127.0.0.1:";
             for (size_t p; (p = texto.find(host)) != std::string::npos;)
                 texto.replace(p, host.size(), "https://sefaz-inexistente.test:");
             instalaLista(texto);
             DefinirNomesDeReferencia({"localhost"});
         },
         "Falha de configuração no serviço NFeAutorizacao4 da SEFAZ: o endereço sefaz-inexistente.test não foi "
         "encontrado (nome desconhecido)",
         true},
    };
    for (const Caso& k : casos) {
        SCOPED_TRACE(k.nome);
        dm().dbdados.Exec("delete from nfce");
        dm().dbdados.Exec("update sistema set numero_nfce=41");
        instalaLista(sefaz_->servicesIni());
        c.WebServices().SetArquivoCAServidor(ProgramFolder::file("CA_Servidores.pem").toStdString());
        internet(true);
        conf("retentativas", 2);
        setConfignf("NFCE_Emitir_em_Contingencia", true);
        const int numero = venda();
        k.prepara();
        const size_t antes = envios().size();
        DialogResponderScope dialogos;
        TRetorno_NFe_Sefaz r;
        EXPECT_EQ(EmitirNFCe(0, numero, &r), 6);
        EXPECT_EQ(r.xMotivo, "Nota não enviada - Falha de configuração");
        ASSERT_FALSE(r.mensagem.isEmpty());
        EXPECT_TRUE(r.mensagem[0].startsWith(QString::fromStdString(k.causa))) << r.mensagem[0].toStdString();
        // Told once, on screen, with the cause.
        ASSERT_EQ(dialogos.seen().size(), 1u);
        EXPECT_EQ(dialogos.seen()[0].texts.value(0), "A NFCe não foi transmitida !");
        EXPECT_TRUE(dialogos.seen()[0].texts.join('\n').contains(QString::fromStdString(k.causa)));
        // One try at most, no offline note.
        EXPECT_EQ(envios().size(), antes);
        EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfce where NFCE_Emitida_em_Contingencia=true").toInt(),
                  0);
        EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfce").toInt(), k.linhaPendente ? 1 : 0);
        if (!k.linhaPendente)
            continue;
        // The voiding of the stored note's number meets the same fault: the
        // row is left pending, and the operator is told when it goes.
        EXPECT_TRUE(r.mensagem.contains(
            "O número 42 da NFCe será inutilizado no processamento das pendências, depois de corrigida a "
            "configuração."))
            << r.mensagem.join(u'|').toStdString();
        EXPECT_EQ(dm().dbdados
                      .SelectValue("select count(*) from nfce where nfce_numero=42 and "
                                   "coalesce(NFCE_Numero_Inutilizado,false)=false")
                      .toInt(),
                  1);
        // Once the configuration is mended, the sweep finds the authority
        // does not know the note and voids its number.
        instalaLista(sefaz_->servicesIni());
        c.WebServices().SetArquivoCAServidor(ProgramFolder::file("CA_Servidores.pem").toStdString());
        DefinirNomesDeReferencia({});
        const size_t inutilizacoes = pedidos("inutNFe").size();
        {
            ClockOverride depois(QDateTime::currentDateTime().addSecs(qint64{11} * 60));
            ResolverPendenciasNFCe();
        }
        EXPECT_EQ(dm().dbdados
                      .SelectValue("select count(*) from nfce where nfce_numero=42 and "
                                   "NFCE_Numero_Inutilizado=true and coalesce(NFCe_Transmitida,false)=false")
                      .toInt(),
                  1);
        const auto inut = pedidos("inutNFe");
        ASSERT_EQ(inut.size(), inutilizacoes + 1);
        EXPECT_EQ(inut.back().requestField("nNFIni"), "42");
    }
    instalaLista(sefaz_->servicesIni());
    c.WebServices().SetArquivoCAServidor(ProgramFolder::file("CA_Servidores.pem").toStdString());
    DefinirNomesDeReferencia({});
}

// A name that does not resolve where no name resolves (the machine has no
// name service): the authority is out of reach, and the offline note's
// justification says why.
TEST_P(NFCeIssuing, WhereNoNameResolvesTheNoteIsIssuedOffline)
{
    TConfiguracoesNFe& c = dmfiscal().nfce().Configuracoes();
    const auto instalaLista = [&c](const std::string& texto) {
        qvtest::writeFile(ProgramFolder::file("QvNFeServicos.ini").toStdString(), texto);
        c.WebServices().LerParams();
        dmfiscal().nfce().CarregaParamsServicos(false);
    };
    std::string texto = sefaz_->servicesIni();
    const std::string host = "https://127.0.0.1:";
    for (size_t p; (p = texto.find(host)) != std::string::npos;)
        texto.replace(p, host.size(), "https://sefaz-inexistente.test:");
    instalaLista(texto);
    DefinirNomesDeReferencia({"nenhum-nome-resolve.test"});
    conf("retentativas", 0);
    setConfignf("NFCE_Emitir_em_Contingencia", true);
    const int numero = venda();
    DialogResponderScope dialogos;
    TRetorno_NFe_Sefaz r;
    EXPECT_EQ(EmitirNFCe(0, numero, &r), 1);
    EXPECT_TRUE(dialogos.seen().empty());
    EXPECT_EQ(nota().Ide.xJust, "FALHA NA COMUNICACAO COM A SEFAZ: NENHUM NOME DE SERVIDOR PODE SER RESOLVIDO NESTE "
                                "COMPUTADOR (SEM DNS OU SEM ACESSO A INTERNET): O ENDERECO SEFAZ-INEXISTENTE.TEST NAO "
                                "FOI ENCONTRADO");
    EXPECT_EQ(linhaDaNota().value(1).toBool(), true) << "a contingency row";
    DefinirNomesDeReferencia({});
    instalaLista(sefaz_->servicesIni());
}

// The status query of start-up and of the settings' save: a fault of the
// configuration is shown with its service and cause; an outage is only
// logged (the notes go offline meanwhile).
TEST_P(NFCeIssuing, TheStatusCheckShowsOnlyConfigurationFaults)
{
    TConfiguracoesNFe& c = dmfiscal().nfce().Configuracoes();
    const auto instalaLista = [&c](const std::string& texto) {
        qvtest::writeFile(ProgramFolder::file("QvNFeServicos.ini").toStdString(), texto);
        c.WebServices().LerParams();
        dmfiscal().nfce().CarregaParamsServicos(false);
    };
    {
        DialogResponderScope dialogos;
        EXPECT_EQ(VerificarServicosDaSefaz(), "");
        EXPECT_TRUE(dialogos.seen().empty());
        EXPECT_TRUE(log().contains("STATUS DA SEFAZ: 107"));
    }
    {
        sefaz_->setRefuseTls(true);
        DialogResponderScope dialogos;
        EXPECT_EQ(VerificarServicosDaSefaz(), "");
        EXPECT_TRUE(dialogos.seen().empty());
        sefaz_->setRefuseTls(false);
    }
    {
        std::string texto = sefaz_->servicesIni();
        const std::string host = "https://127.0.0.1:" + std::to_string(sefaz_->port());
        for (size_t p; (p = texto.find(host)) != std::string::npos;)
            texto.replace(p, host.size(), "https://servico-nao-instalado.invalid");
        instalaLista(texto);
        DialogResponderScope dialogos;
        const QString falha = VerificarServicosDaSefaz();
        EXPECT_TRUE(falha.startsWith("Falha de configuração no serviço NFeStatusServico4 da SEFAZ: a lista de "
                                     "serviços da SEFAZ não está instalada"))
            << falha.toStdString();
        ASSERT_EQ(dialogos.seen().size(), 1u);
        EXPECT_EQ(dialogos.seen()[0].texts.value(0), "A NFCe não pode ser transmitida !");
        EXPECT_TRUE(dialogos.seen()[0].texts.contains(falha));
    }
    instalaLista(sefaz_->servicesIni());
}

// The QR-code version the settings choose reaches the note: version 3
// carries no CSC hash online, and offline the issuer's signature of the
// text (RSA-SHA1, base 64), which the note's own certificate verifies.
TEST_P(NFCeIssuing, QrCodeVersion3FromTheSettingsSignsTheOfflineNote)
{
    setConfignf("NFCE_Versao_QRCode", 3);
    const auto elemento = [](const std::string& xml, const std::string& nome) {
        const std::size_t a = xml.find("<" + nome + ">");
        const std::size_t b = xml.find("</" + nome + ">");
        EXPECT_TRUE(a != std::string::npos && b != std::string::npos) << nome;
        std::string v = xml.substr(a + nome.size() + 2, b - a - nome.size() - 2);
        if (v.rfind("<![CDATA[", 0) == 0)
            v = v.substr(9, v.size() - 12);
        return v;
    };
    const auto partes = [](const std::string& qr) {
        std::vector<std::string> p;
        std::string resto = qr.substr(qr.find("?p=") + 3);
        for (size_t i; (i = resto.find('|')) != std::string::npos; resto = resto.substr(i + 1))
            p.push_back(resto.substr(0, i));
        p.push_back(resto);
        return p;
    };

    DialogResponderScope dialogos;
    ASSERT_EQ(EmitirNFCe(0, venda()), 0);
    const std::vector<std::string> online = partes(elemento(arquivado(chaveDaNota() + ".xml").toStdString(), "qrCode"));
    EXPECT_EQ(online, (std::vector<std::string>{chaveDaNota().toStdString(), "3", "2"}));

    ASSERT_EQ(notaEmContingencia(), 1);
    const std::string xml = dmfiscal().nfce().NotasFiscais().Items(0).XMLOriginal();
    const std::vector<std::string> p = partes(elemento(xml, "qrCode"));
    ASSERT_EQ(p.size(), 8u);
    EXPECT_EQ(p[0], chaveDaNota().toStdString());
    EXPECT_EQ(p[1], "3");
    EXPECT_EQ(p[3].size(), 2u); // the day of issue
    EXPECT_EQ(p[4], "20.00");
    const std::string texto = p[0] + "|" + p[1] + "|" + p[2] + "|" + p[3] + "|" + p[4] + "|" + p[5] + "|" + p[6];
    const std::string der = Base64Decode(elemento(xml, "X509Certificate"));
    const unsigned char* d = reinterpret_cast<const unsigned char*>(der.data());
    X509* cert = d2i_X509(nullptr, &d, static_cast<long>(der.size()));
    ASSERT_NE(cert, nullptr);
    EVP_PKEY* chave = X509_get_pubkey(cert);
    EVP_MD_CTX* ctx = EVP_MD_CTX_new();
    const std::string assinatura = Base64Decode(p[7]);
    EVP_DigestVerifyInit(ctx, nullptr, EVP_sha1(), nullptr, chave);
    EXPECT_EQ(EVP_DigestVerify(ctx, reinterpret_cast<const unsigned char*>(assinatura.data()), assinatura.size(),
                               reinterpret_cast<const unsigned char*>(texto.data()), texto.size()),
              1);
    EVP_MD_CTX_free(ctx);
    EVP_PKEY_free(chave);
    X509_free(cert);
}

TEST_P(NFCeIssuing, ContingencyWithoutRecipientKeepsTheSeparators)
{
    internet(false);
    setConfignf("NFCE_Emitir_em_Contingencia", true);
    MontarNFCe(0, 42, venda(false));
    TRetorno_NFe_Sefaz r;
    TransmitirNFCe(r, vendas_);
    EXPECT_EQ(r.retorno, 1);
    EXPECT_TRUE(QString::fromStdString(nota().InfAdic.infCpl).endsWith("; ;"));
}

TEST_P(NFCeIssuing, FailureIsToldAndSetUpErrorsStoreNothing)
{
    const int numero = venda();
    roteiro({status(225)});
    DialogResponderScope dialogos;
    ServicosNFCe servicos;
    // A rejected batch: the operator hears and reads it; the row stays pending.
    EXPECT_EQ(servicos.EmitirNFCe(0, numero), 4);
    EXPECT_EQ(sound_.played().back(), "tone 1000 500");
    ASSERT_EQ(dialogos.seen().size(), 1u);
    EXPECT_EQ(dialogos.seen()[0].texts.value(0), "A NFCe não foi transmitida !");
    EXPECT_EQ(itens(), 0);

    // No certificate, then a wrong password: the set-up's error reaches the
    // caller of the issuing, nothing is stored or sent.
    dm().dbdados.Exec("delete from nfce");
    const size_t enviados = envios().size();
    for (const char* caso : {"sem", "senha"}) {
        SCOPED_TRACE(caso);
        if (std::string(caso) == "sem") {
            QFile::remove(ProgramFolder::file("loja.pfx"));
        } else {
            pfx("loja.pfx", "outra");
        }
        EXPECT_ANY_THROW(EmitirNFCe(0, numero));
        EXPECT_EQ(servicos.EmitirNFCe(0, numero), 2);
        EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfce").toInt(), 0);
        EXPECT_EQ(envios().size(), enviados);
        EXPECT_FALSE(view_.visible.value("pnaviso"));
    }
}

TEST_P(NFCeIssuing, ResendOfALoadedNote)
{
    ASSERT_EQ(notaEmContingencia(), 1);
    DialogResponderScope dialogos;

    // Sent and authorized; sent again: the authority already holds it.
    conf("retentativas", 3);
    EXPECT_EQ(ReenviarNFCeComTentativas(), 0);
    EXPECT_FALSE(nota().procNFe.nProt.empty());
    EXPECT_EQ(ReenviarNFCeComTentativas(), 0);
    EXPECT_EQ(log().count("TRANSMITIDA NFCE NRo.42"), 2);
    EXPECT_EQ(view_.text("NFCe_Titulo"), "Transmitindo - 1ª Tentativa...");
    EXPECT_EQ(envios().size(), 2u);
    EXPECT_TRUE(dialogos.seen().empty());
}

TEST_P(NFCeIssuing, ResendAfterALostAnswerQueriesAndSendsUntilTheDuplicate)
{
    ASSERT_EQ(notaEmContingencia(), 1);
    conf("retentativas", 3);
    roteiro({falha(Fault::AnswerThenClose)});
    EXPECT_EQ(ReenviarNFCeComTentativas(), 0);
    EXPECT_EQ(envios().size(), 2u);
    EXPECT_TRUE(log().contains("CONSULTANDO A NFCE NRo.42"));
    EXPECT_TRUE(log().contains("RESPOSTA DA CONSULTA NFCE NRo.42 100"));
}

TEST_P(NFCeIssuing, ALostAnswerNeverLeavesTheNumberUnderTwoKeys)
{
    // Authorized, the answer lost and the query unanswered: the sale goes
    // out offline and the signed normal note is kept.
    setConfignf("NFCE_Emitir_em_Contingencia", true);
    conf("TimeOut", 3000);
    roteiro({falha(Fault::SlowAnswer, 9000)});
    roteiro({falha(Fault::CloseConnection)}, "NfeConsultaProtocolo");
    const size_t antes = envios().size();
    const int numero = venda();
    MontarNFCe(0, 42, numero);
    TRetorno_NFe_Sefaz r;
    TransmitirNFCe(r, numero);
    ASSERT_EQ(r.retorno, 1);
    ASSERT_EQ(envios().size(), antes + 1);
    const std::string enviado = envios().back().requestXml; // envios() returns a temporary
    const std::string normal = enviado.substr(enviado.find("Id=\"NFe") + 7, 44);
    const std::string offline = chaveDaNota().toStdString();
    ASSERT_EQ(autorizadora_->nota(normal).cStat, 100);
    EXPECT_NE(normal, offline);
    EXPECT_NE(arquivado(QString::fromStdString("n-" + normal + ".xml")).indexOf("<tpEmis>1</tpEmis>"), -1);

    // The sweep's resend: the authority refuses the offline note for the
    // number it holds under the normal key, and the row takes that note.
    InstalarEnvioContingenciaNFCe(ReenviarNFCeComTentativas);
    struct Solta {
        ~Solta() { InstalarEnvioContingenciaNFCe({}); }
    } solta;
    DataSet& t = TabelaNFCe();
    t.Close();
    t.Open();
    ASSERT_TRUE(t.Locate(QStringLiteral("nfce_numero"), 42));
    DialogResponderScope dialogos;
    ReenviarContingenciaNFCe();
    EXPECT_FALSE(autorizadora_->temNota(offline));
    const RowSet rs = dm().dbdados.Select("select NFCe_Transmitida,NFCE_Emitida_em_Contingencia,NFCE_protocolo,"
                                          "NFCE_chave,arquivo_XML_Enviado from nfce where nfce_numero=42");
    ASSERT_EQ(rs.rows.size(), 1u);
    const QVariantList linha = rs.rows.front();
    EXPECT_TRUE(linha.value(0).toBool());
    EXPECT_FALSE(linha.value(1).toBool());
    EXPECT_EQ(linha.value(2).toString().toStdString(), autorizadora_->nota(normal).nProt);
    EXPECT_EQ(linha.value(3).toString().toStdString(), normal);
    EXPECT_EQ(linha.value(4).toString().toStdString(), normal + ".xml");
    EXPECT_NE(arquivado(QString::fromStdString(normal + ".xml")).indexOf("<protNFe"), -1);
    EXPECT_TRUE(log().contains(QStringLiteral("NFCE NRo.42 AUTORIZADA COM A CHAVE NORMAL")));
    t.Close();
}

TEST_P(NFCeIssuing, ResendOfAnUnreachableNoteTriesAtLeastOnce)
{
    ASSERT_EQ(notaEmContingencia(), 1);
    conf("retentativas", 0);
    roteiro({falha(Fault::CloseConnection)});
    roteiro({falha(Fault::CloseConnection)}, "NfeConsultaProtocolo");
    DialogResponderScope dialogos;
    EXPECT_EQ(ReenviarNFCeComTentativas(), 3);
    EXPECT_EQ(envios().size(), 1u);
    ASSERT_EQ(dialogos.seen().size(), 1u);
    const QStringList textos = dialogos.seen()[0].texts;
    EXPECT_EQ(textos.value(0), "Problemas com a emissão !");
    EXPECT_TRUE(textos.contains("Falha na conexão com a SEFAZ.")) << textos.join(u'|').toStdString();
}

QV_INSTANTIATE_BOTH_ENGINES(NFCeIssuing);

} // namespace
