// The road of a sale on a program folder made by the program's own first
// start (nothing made by hand that a new installation lacks), on both
// engines: on PostgreSQL the shop's database and its file server are named in
// the settings after the first start, and the program is started again, as
// an installer does. A shop in Amazonas sells with F5 against the stand-in
// tax authority; the note's files are where its row names them, the NFC-e
// manager reprints it and the accountant export carries it.
#include "app/ProgramStartup.h"
#include "core/ClientLookups.h"
#include "core/DataSet.h"
#include "core/LanFiles.h"
#include "core/LanSettings.h"
#include "core/MakerSettings.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/base/ApplicationFolder.h"
#include "nfce/ExportacaoContabilidade.h"
#include "nfce/TabelaNFCe.h"
#include "nfce/ugerenciadornfce.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/ui/uedtnfe.h"
#include "payments/upgto.h"
#include "platform/rawspool/RawSpooler.h"
#include "pos/uid.h"
#include "printing/DocumentosVenda.h"
#include "pos/uprinc.h"
#include "tabs/VistasPre.h"
#include "tabs/ui/uidpedido.h"
#include "tabs/ui/upagped.h"
#include "tabs/ui/uutilpedidos.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/PostgresTestServer.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestDatabases.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"

#include <QDate>
#include <QDateEdit>
#include <QTableView>
#include <QToolButton>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QLabel>
#include <QRegularExpression>
#include <QTest>

#include <gtest/gtest.h>

#include <cmath>
#include <memory>

namespace {

const qvtest::TestCertificateAuthority& ac()
{
    static const qvtest::TestCertificateAuthority a;
    return a;
}

constexpr const char* kPastaServidor = "c:\\loja\\dados";

// Answers the alerts: ENTER for the listed questions, ESC otherwise; the
// payment screen pays 50,00 in cash.
DialogResponder responder(const QStringList& confirmar)
{
    return [confirmar](DialogRequest& r) {
        if (auto* pgto = qobject_cast<Tfrmpgto*>(r.dialog.data())) {
            pgto->edtpgto->setText("50");
            pgto->TeclaPgto(Qt::Key_D, "D");
        } else if (r.dialog) {
            QTest::keyClick(r.dialog, confirmar.contains(r.texts.value(0)) ? Qt::Key_Return : Qt::Key_Escape);
        }
    };
}

class PrimeiraPartida : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override
    {
        std::optional<qvtest::PostgresParams> servidor;
        if (GetParam() == SqlEngine::PostgreSQL) {
            QV_REQUIRE_POSTGRES(pg);
            servidor = pg;
        }
        ProgramFolder::set(QString::fromStdString(pasta_.str()));
        // The program runs in its folder, which is the fiscal component's too.
        qvfiscal::DefinirPastaAplicacao(pasta_.str() + "/");
        clearProgramExitRequest();
        iniciar();
        if (servidor) {
            // The shop's database server and file server, as the database
            // tab saves them; then the program starts again.
            banco_ = std::make_unique<qvtest::ScratchPostgresDatabase>(*servidor);
            arquivos_ = std::make_unique<qvtest::FakeFileServer>(pasta_ / "servidor");
            std::filesystem::create_directories(arquivos_->local(kPastaServidor));
            PathSettings path(dm().dblocal);
            path.set(PathField::local, true);
            path.set(PathField::hostserver,
                     QString::fromStdString(servidor->host) + QStringLiteral(":%1").arg(servidor->port));
            path.set(PathField::banco, banco_->name());
            path.set(PathField::user, QString::fromStdString(servidor->user));
            path.set(PathField::pw, SecretStore::protect(QString::fromStdString(servidor->password)));
            path.set(PathField::LAN_Porta_Servidor_Arquivos, arquivos_->port());
            path.set(PathField::Caminho_Servidor_de_Arquivos, QString::fromLatin1(kPastaServidor));
            startup_.reset();
            iniciar();
            ASSERT_EQ(dm().dbdados.engine(), SqlEngine::PostgreSQL);
        }
    }
    void TearDown() override
    {
        startup_.reset();
        arquivos_.reset();
        banco_.reset();
        qvfiscal::DefinirPastaAplicacao("");
        clearProgramExitRequest();
    }
    void iniciar()
    {
        startup_ = std::make_unique<ProgramStartup>();
        ASSERT_TRUE(startup_->createForms());
    }
    Tfrmprinc& janela() { return *frmprinc(); }
    void lojaQueEmite()
    {
        // A shop in Amazonas that issues its notes: the stand-in authority on
        // 127.0.0.1, its services list and CA in the program folder, the shop's
        // certificate; the receipt printer's jobs kept.
        qvtest::FakeSefazOptions opcoes;
        opcoes.tls.clientCaPem = ac().certificate().certificatePem();
        opcoes.signerCaPem = opcoes.tls.clientCaPem;
        sefaz_ = std::make_unique<qvtest::FakeSefaz>(opcoes);
        autorizadora_ = qvtest::addAuthorizationServices(*sefaz_, opcoes.signerCaPem);
        qvtest::writeFile(pasta_ / "QvNFeServicos.ini", sefaz_->servicesIni());
        qvtest::writeFile(pasta_ / "CA_Servidores.pem", qvtest::TlsTestCertificates::shared().caPem);
        const qvtest::TestCertificate loja =
            ac().issue(qvtest::icpBrasilCompany("LOJA DO NORTE LTDA", "11222333000181"));
        qvtest::writeFile(pasta_ / "loja.pfx", loja.pkcs12(""));
        impressora_ = std::make_shared<qvrawspool::CaptureSpooler>();
        impressora_->conhecidas = {QStringLiteral("recibos")};
        spooler_ = std::make_unique<qvrawspool::SpoolerScope>(impressora_);

        // The first activation of the sales window (the defaults, the shift).
        {
            DialogResponderScope dialogos(responder({QString::fromUtf8("Um turno foi aberto para operação !")}));
            janela().FormActivate();
            ASSERT_FALSE(programExitRequested());
        }
        // What the shop types on the settings window and the product it sells.
        Database& banco = dm().dbdados;
        banco.Exec("update sistema set cnpj='11.222.333/0001-81',ie='041522184',razao='LOJA DO NORTE LTDA',"
                   "fantasia='LOJA DO NORTE',endereco='AV EDUARDO RIBEIRO',nro='520',bairro='CENTRO',cidade='MANAUS',"
                   "uf='AM',cep='69010-001',telefone='9233334444'");
        ConfignfSettings confignf(banco);
        confignf.setValue("serie", ProgramFolder::file("loja.pfx"));
        confignf.setValue("senha", QString());
        confignf.setValue("operacao", 0);
        confignf.setValue("NFCE_Serie", 1);
        confignf.setValue("nfce_id_token", "000001");
        confignf.setValue("nfce_token", SecretStore::protect("0123456789ABCDEF0123456789ABCDEF", SecretKey::Shop));
        banco.Exec("insert into produtos (codigo,ref,descricao,un,venda,ncm,barra,origem) values "
                   "(1,'ARROZ5','ARROZ TIPO 1 5KG','UN',25,'10063021','7891000100103',0)");
        PathSettings path(dm().dblocal);
        path.set(PathField::NFCE_Fiscal_NaoFiscal, 0);
        path.set(PathField::NFCE_danfce_modelo, 2);
        path.set(PathField::nfce_porta_40, QStringLiteral("recibos"));
        path.set(PathField::INTERNET_Teste_Host, QStringLiteral("127.0.0.1"));
        path.set(PathField::INTERNET_Teste_Porta, sefaz_->port());
        path.set(PathField::SERVICOS_Nao_Enviar_XML_NFCe, true);
        DefineHost_qvd_ws(QString());
    }

    qvtest::TestProgramFolder pasta_;
    std::unique_ptr<qvtest::ScratchPostgresDatabase> banco_;
    std::unique_ptr<qvtest::FakeFileServer> arquivos_;
    std::unique_ptr<ProgramStartup> startup_;
    std::unique_ptr<qvtest::FakeSefaz> sefaz_;
    std::shared_ptr<qvtest::FakeAutorizadora> autorizadora_;
    std::shared_ptr<qvrawspool::CaptureSpooler> impressora_;
    std::unique_ptr<qvrawspool::SpoolerScope> spooler_;
};

// The first start (or the first on the server) fills the municipality table
// once, on its engine.
TEST_P(PrimeiraPartida, TheFirstStartKnowsEveryMunicipality)
{
    Database& banco = dm().dbdados;
    EXPECT_EQ(banco.SelectValue("select count(*) from cidades").toInt(), 5570);
    EXPECT_EQ(CodigoDaCidade("Manaus", "AM"), 1302603);
    EXPECT_EQ(CodigoDaCidade("São Paulo", "SP"), 3550308);
    EXPECT_EQ(CodigoDaCidade("Alta Floresta D'Oeste", "RO"), 1100015);
    EXPECT_EQ(banco.SelectValue("select cidade from cidades where id='5300108'").toString(), "BRASILIA");
    startup_.reset();
    iniciar();
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from cidades").toInt(), 5570) << "loaded once";
}

TEST_P(PrimeiraPartida, ASaleFinishedWithF5KeepsItsNoteFilesWhereTheRowNamesThem)
{
    ASSERT_NO_FATAL_FAILURE(lojaQueEmite());
    Database& banco = dm().dbdados;

    // Two items by barcode, then F5 through the payment screen.
    Tfrmprinc& f = janela();
    for (int i = 0; i < 2; ++i) {
        f.edtref->setText("7891000100103");
        f.edtrefKeyPress(QChar(13));
    }
    {
        DialogResponderScope dialogos(responder({}));
        f.edtrefKeyDown(Qt::Key_F5);
    }
    const RowSet nota = banco.Select("select numero,NFCe_Transmitida,arquivo_XML_Antes_de_Enviar,arquivo_XML_Enviado,"
                                     "nfce_numero from nfce");
    ASSERT_EQ(nota.rows.size(), 1u);
    EXPECT_TRUE(nota.rows[0].value(1).toBool());
    const QString antes = nota.rows[0].value(2).toString();
    const QString enviado = nota.rows[0].value(3).toString();
    ASSERT_FALSE(antes.isEmpty());
    ASSERT_FALSE(enviado.isEmpty());
    // Both files are where the row names them, in the data folder.
    EXPECT_NE(LeTextoServidor(PastaXMLNFCe(), antes).indexOf("<NFe"), -1);
    const QString autorizado = LeTextoServidor(PastaXMLNFCe(), enviado);
    ASSERT_NE(autorizado.indexOf("<protNFe"), -1);
    // An issuer outside São Paulo: its municipality and its state's offset.
    EXPECT_NE(autorizado.indexOf("<cMunFG>1302603</cMunFG>"), -1);
    EXPECT_NE(autorizado.indexOf("<cMun>1302603</cMun>"), -1);
    EXPECT_NE(autorizado.indexOf("-04:00</dhEmi>"), -1);
    EXPECT_EQ(banco.SelectValue("select count(*) from nfce1").toInt(), 2);
    EXPECT_TRUE(banco.SelectValue("select tem_nfce from cupom").toBool());

    // The NFC-e manager reprints it from its file.
    impressora_->trabalhos.clear();
    {
        DialogResponderScope dialogos(responder({}));
        Tfrmgerenciadornfce gerenciador;
        gerenciador.FormActivate();
        ASSERT_TRUE(TabelaNFCe().Locate("numero", nota.rows[0].value(0)));
        gerenciador.btdanfceClick();
    }
    ASSERT_EQ(impressora_->trabalhos.size(), 1u);
    const QString chave = enviado.left(44);
    EXPECT_NE(QString::fromLatin1(impressora_->trabalhos[0].dados).indexOf(chave.left(4)), -1);

    // The accountant export of the month carries it.
    ExportacaoContabilidade exportacao;
    exportacao.inicio = QDate::currentDate().addDays(1 - QDate::currentDate().day());
    exportacao.fim = exportacao.inicio.addMonths(1).addDays(-1);
    const ResultadoExportacao r = exportacao.Exportar(true, false);
    EXPECT_TRUE(r.ignorados.isEmpty()) << r.ignorados.join(u' ').toStdString();
    EXPECT_TRUE(QFile::exists(ProgramFolder::file("xml_temp/vendas/" + enviado)));
    EXPECT_FALSE(r.anexos.isEmpty());
}

// The shop's first sale to a company goes through the sales window's
// "NF-e" button, ENTER at every question the program asks: the client
// picked with F2, two rice at 25,00 (50,00) paid with 60,00 in cash. The
// sale's one document is its authorized NF-e: no NFC-e and no NFC-e number
// taken, the consumer's document never asked; the note tells the cash paid
// (the payments less the change stated make its 50,00, and a change stated
// is the 10,00 of the 60,00). "Emitir NFC-e" afterwards issues nothing, and
// the rice leaves the stock once.
TEST_P(PrimeiraPartida, ASaleSentToTheNFeIsItsOnlyDocument)
{
    ASSERT_NO_FATAL_FAILURE(lojaQueEmite());
    Database& banco = dm().dbdados;
    banco.Exec("update produtos set qtde=10 where codigo=1");
    banco.Exec("insert into cliente (codigo,nome,cnpj,endereco,numero,bairro,cidade,uf,cep,datacadastro,cliente,dados) "
               "values (2,'PADARIA RIO NEGRO LTDA','11.444.777/0001-61','RUA DEZ DE JULHO','200','CENTRO','MANAUS',"
               "'AM','69010-060',?,true,'PADARIA RIO NEGRO LTDA 11.444.777/0001-61')",
               {QDate::currentDate()});
    const int nfce = banco.SelectValue("select numero_nfce from sistema").toInt();
    QStringList vistos;
    DialogResponderScope dialogos([&vistos](DialogRequest& r) {
        vistos << r.name + u':' + r.texts.value(0);
        if (auto* pgto = qobject_cast<Tfrmpgto*>(r.dialog.data())) {
            pgto->edtpgto->setText("60");
            pgto->TeclaPgto(Qt::Key_D, "D");
        } else if (auto* e = qobject_cast<Tfrmedtnfe*>(r.dialog.data())) {
            e->bttransmitirClick();
        } else if (r.name == QLatin1String("Tfrmbuscacli") || r.name == QLatin1String("Tfrmbuscaoperacao")) {
            auto* grade = r.dialog->findChild<QTableView*>();
            if (r.name == QLatin1String("Tfrmbuscacli"))
                QTest::keyClicks(grade, "PADARIA");
            QTest::keyClick(grade, Qt::Key_Return);
        } else if (r.name == QLatin1String("Tfrmcpfcupom")) {
            QTest::keyClick(r.dialog->findChild<QLineEdit*>(QStringLiteral("edtcpf")), Qt::Key_Return);
        } else if (r.dialog) {
            QTest::keyClick(r.dialog, Qt::Key_Return);
        }
    });
    Tfrmprinc& f = janela();
    f.edtrefKeyDown(Qt::Key_F2);
    for (int i = 0; i < 2; ++i) {
        f.edtref->setText("7891000100103");
        f.edtrefKeyPress(QChar(13));
    }
    f.findChild<QAbstractButton*>(QStringLiteral("btfechar_nfe"))->click();

    const std::string vistoss = vistos.join(u'\n').toStdString();
    ASSERT_EQ(banco.SelectValue("select count(*) from cupom").toInt(), 1) << vistoss;
    const int venda = banco.SelectValue("select numero from cupom").toInt();
    EXPECT_EQ(banco.SelectValue("select codigo from cupom").toInt(), 2);
    EXPECT_FALSE(vistos.join(u'\n').contains(QLatin1String("Tfrmcpfcupom"))) << vistoss;
    EXPECT_EQ(banco.SelectValue("select count(*) from nfce").toInt(), 0) << vistoss;
    EXPECT_EQ(banco.SelectValue("select numero_nfce from sistema").toInt(), nfce);
    const RowSet nota = banco.Select("select enviada,Arquivo_XML_Enviado from nfe where cupom=?", {venda});
    ASSERT_EQ(nota.rows.size(), 1u) << vistoss;
    ASSERT_TRUE(nota.rows[0].value(0).toBool()) << vistoss;
    const QString xml = LeTextoServidor(PastaXMLNFe(), nota.rows[0].value(1).toString());
    EXPECT_NE(xml.indexOf("<dest><CNPJ>11444777000161</CNPJ>"), -1) << xml.toStdString();
    EXPECT_NE(xml.indexOf("<vNF>50.00</vNF>"), -1) << xml.toStdString();
    static const QRegularExpression detPag(QStringLiteral("<detPag>.*?<tPag>([0-9]+)</tPag>.*?<vPag>([0-9.]+)</vPag>"));
    static const QRegularExpression vTroco(QStringLiteral("<vTroco>([0-9.]+)</vTroco>"));
    long long pago = 0;
    for (auto m = detPag.globalMatch(xml); m.hasNext();) {
        const QRegularExpressionMatch p = m.next();
        EXPECT_EQ(p.captured(1), QStringLiteral("01")) << "cash";
        pago += std::llround(p.captured(2).toDouble() * 100);
    }
    const QRegularExpressionMatch t = vTroco.match(xml);
    const long long troco = t.hasMatch() ? std::llround(t.captured(1).toDouble() * 100) : 0;
    EXPECT_EQ(pago - troco, 5000) << xml.toStdString();
    EXPECT_TRUE(troco == 0 || (pago == 6000 && troco == 1000)) << xml.toStdString();
    EXPECT_DOUBLE_EQ(banco.SelectValue("select qtde from produtos where codigo=1").toDouble(), 8);

    vistos.clear();
    f.findChild<QAbstractButton*>(QStringLiteral("btnfce"))->click();
    EXPECT_EQ(vistos,
              QStringList{QStringLiteral("Tfrmalerta:Sistema em modo exclusivo NFCE. Operação não disponível !")});
    EXPECT_EQ(banco.SelectValue("select count(*) from nfce").toInt(), 0);
}

// An order terminal saves an order of 50,00 through the order
// identification; the cashier takes a 30,00 advance in cash on the orders
// utility and loads the order with ENTER; the payment screen offers the
// advance, 20,00 in cash records the sale and the order closes.
TEST_P(PrimeiraPartida, AnOrderWithAnAdvanceIsPaidWithTheRest)
{
    {
        DialogResponderScope dialogos(responder({QString::fromUtf8("Um turno foi aberto para operação !")}));
        janela().FormActivate();
        ASSERT_FALSE(programExitRequested());
    }
    Database& banco = dm().dbdados;
    banco.Exec("insert into produtos (codigo,ref,descricao,un,venda,barra,origem) values "
               "(1,'BOLO','BOLO DE CHOCOLATE','UN',25,'7891000100103',0)");
    PathSettings(dm().dblocal).set(PathField::NFCE_Fiscal_NaoFiscal, 1);
    const QString dinheiro = banco
                                 .SelectValue("select descricao from formas where forma_nfce=0 and "
                                              "coalesce(evento,0)=0 order by codigo")
                                 .toString();
    ASSERT_FALSE(dinheiro.isEmpty());
    Tfrmprinc& f = janela();

    f.Terminal_Tipo_de_Movimento = 11;
    for (int i = 0; i < 2; ++i) {
        f.edtref->setText("7891000100103");
        f.edtrefKeyPress(QChar(13));
    }
    {
        DialogResponderScope dialogos([](DialogRequest& r) {
            if (auto* id = qobject_cast<Tfrmidpedido*>(r.dialog.data())) {
                id->edtdata->setDate(QDate::currentDate().addDays(1));
                id->btlancarClick();
            } else if (auto* ident = qobject_cast<Tfrmid*>(r.dialog.data())) {
                // The field takes what the order keeps, and says how much.
                EXPECT_EQ(ident->lbidentificador->text(), "Identificador (até 20 caracteres)");
                QTest::keyClicks(ident->edtid, "aniversario da joana e do pedro");
                ident->tecla(Qt::Key_Return);
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        f.edtrefKeyDown(Qt::Key_F5);
    }
    ASSERT_EQ(
        banco.SelectValue("select count(*) from pre where tipo_movimento=3 and status=true and liquido=50").toInt(), 1);
    const int encomenda = banco.SelectValue("select numero from pre where tipo_movimento=3 and status=true").toInt();
    EXPECT_EQ(banco.SelectValue("select id_pre from pre where numero=?", {encomenda}).toString(),
              "ANIVERSARIO DA JOANA");
    EXPECT_TRUE(LinhasPedidoEncomenda(encomenda).contains("Identificacao = ANIVERSARIO DA JOANA"));

    f.Terminal_Tipo_de_Movimento = 0;
    QStringList vistos;
    {
        DialogResponderScope dialogos([&](DialogRequest& r) {
            vistos << r.name;
            if (auto* u = qobject_cast<Tfrmutilpedidos*>(r.dialog.data())) {
                u->btnovoadiantamentoClick();
                EXPECT_EQ(u->vistas().tblpre2.RecordCount(), 1);
                u->DBGridpedidos->setFocus();
                QTest::keyClick(u->DBGridpedidos, Qt::Key_Return);
            } else if (auto* a = qobject_cast<Tfrmpagped*>(r.dialog.data())) {
                a->edtforma->setText(dinheiro);
                a->edtvalor->setText("30");
                QTest::keyClick(a->edtvalor, Qt::Key_F3);
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        f.findChild<QToolButton*>("btbuscapedidos")->click();
    }
    EXPECT_EQ(vistos.mid(0, 2), (QStringList{"Tfrmutilpedidos", "Tfrmpagped"}));
    EXPECT_TRUE(f.pedido_geral_sistema.carregada);
    EXPECT_EQ(banco.SelectValue("select count(*) from pdv1 where tipo_lancamento=99 and valor_entrada=30").toInt(), 1);

    QList<TPgto> oferecidos;
    {
        DialogResponderScope dialogos([&](DialogRequest& r) {
            if (auto* pgto = qobject_cast<Tfrmpgto*>(r.dialog.data())) {
                oferecidos = pgto->pagamentos.pagamentos;
                pgto->edtpgto->setText("20");
                pgto->TeclaPgto(Qt::Key_D, "D");
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        f.edtrefKeyDown(Qt::Key_F5);
    }
    ASSERT_EQ(oferecidos.size(), 1);
    EXPECT_EQ(oferecidos[0].forma, dinheiro);
    EXPECT_DOUBLE_EQ(oferecidos[0].valor.toDouble(), 30);
    EXPECT_EQ(banco.SelectValue("select count(*) from cupom").toInt(), 1);
    EXPECT_EQ(banco.SelectValue("select count(*) from pre where tipo_movimento=3 and status=false").toInt(), 1);
    EXPECT_EQ(banco.SelectValue("select count(*) from pre1 where Status_item=2").toInt(), 2);
}

INSTANTIATE_TEST_SUITE_P(Engines, PrimeiraPartida, ::testing::Values(SqlEngine::SQLite, SqlEngine::PostgreSQL),
                         qvtest::EngineName);

} // namespace
