#pragma once
// The recorded-sales shop set up to issue notes, on both engines: the fake
// tax authority (authorization and protocol query) on 127.0.0.1 trusting the
// shop's certificate, its services list and CA in the program folder, the
// authority's schemas, the Internet probe pointed at a listening or a closed
// loopback port, the maker's JSON service for the uploads, and the data
// folder's `xml\nfce` (through the fake file server in client/server mode),
// and the DANFCe on the receipt printer whose raw jobs are recorded.
#include "core/FileRoutines.h"
#include "core/LanFiles.h"
#include "core/MakerSettings.h"
#include "core/ReceiptPrinterHooks.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/services/SchemasOficiais.h"
#include "pos/FinalizacaoVenda.h"
#include "tests/nfce/RecordedSaleFixture.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/FakeMakerServices.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"

#include <QDir>
#include <QFileInfo>
#include <QTcpServer>

#include <memory>

namespace qvtest {

class IssuingShop : public RecordedSales {
protected:
    static constexpr const char* kPastaServidor = "c:\\loja\\dados";

    // The program's print-outs, registered before the data module links
    // its components to them.
    static void SetUpTestSuite() { qvfiscal::InstalarImpressosFiscais(); }
    void SetUp() override
    {
        RecordedSales::SetUp();
        if (!dbs_)
            return;
        FakeSefazOptions opcoes;
        opcoes.tls.clientCaPem = ac().certificate().certificatePem();
        opcoes.signerCaPem = opcoes.tls.clientCaPem;
        sefaz_ = std::make_unique<FakeSefaz>(opcoes);
        autorizadora_ = addAuthorizationServices(*sefaz_, opcoes.signerCaPem);
        auto inutilizacao = std::make_unique<FakeInutilizacaoService>();
        inutilizacao_ = inutilizacao.get();
        sefaz_->addService(std::move(inutilizacao));
        qvfiscal::DefinirPastaAplicacao(ProgramFolder::path().toStdString() + "/");
        writeFile(ProgramFolder::file("QvNFeServicos.ini").toStdString(), sefaz_->servicesIni());
        // The authorities the program trusts: the servers' and the shop's
        // certificate's (the ICP-Brasil roots of the tests).
        writeFile(ProgramFolder::file("CA_Servidores.pem").toStdString(),
                  TlsTestCertificates::shared().caPem + ac().certificate().certificatePem());
        qvfiscal::InstalarSchemasOficiais(ProgramFolder::file("schemas").toStdString());
        // The component was made before the program folder was set for it.
        qvfiscal::TConfiguracoesNFe& c = dmfiscal().nfce().Configuracoes();
        c.Arquivos().SetIniServicos(ProgramFolder::file("QvNFeServicos.ini").toStdString());
        c.WebServices().SetArquivoCAServidor(ProgramFolder::file("CA_Servidores.pem").toStdString());
        internet(true);

        // The receipt-printer layout on a named receipt printer, whose raw
        // jobs are caught here (with none named the DANFCe is previewed).
        setPath("NFCE_danfce_modelo", 2);
        setPath("nfce_porta_40", "recibo");
        ReceiptPrinterHooks::Services impressora;
        impressora.ImprimirArquivoRaw = [this](const QString& arquivo, const QString&) {
            impressoes_ << LeArquivoTexto(arquivo);
            return true;
        };
        impressora.AbrirGavetaDinheiro = [] {};
        impressora.CortarPapelImpressora = [] {};
        ReceiptPrinterHooks::InstalarImpressoraCupom(impressora);

        DefineHost_qvd_ws(QString::fromStdString(fabricante_.host()));
        setPath("SERVICOS_Porta_JSON", fabricante_.jsonPort());

        if (engine() == SqlEngine::PostgreSQL) {
            servidor_ = std::make_unique<FakeFileServer>(databases().folder() / "servidor");
            setPath("hostserver", "127.0.0.1");
            setPath("LAN_Porta_Servidor_Arquivos", servidor_->port());
            setPath("Caminho_Servidor_de_Arquivos", kPastaServidor);
        }
    }
    void TearDown() override
    {
        ReceiptPrinterHooks::InstalarImpressoraCupom({});
        DefineHost_qvd_ws(QString());
        qvfiscal::DefinirPastaAplicacao("");
        RecordedSales::TearDown();
    }

    // The Internet probe finds a listening port (the fake authority's) or a
    // closed one.
    void internet(bool acessivel)
    {
        setPath("INTERNET_Teste_Host", "127.0.0.1");
        setPath("INTERNET_Teste_Porta", acessivel ? sefaz_->port() : portaFechada());
    }
    static int portaFechada()
    {
        QTcpServer s;
        s.listen(QHostAddress::LocalHost);
        return s.serverPort(); // closed again when s goes
    }
    // A value of the fiscal transmission settings (confnf.xml).
    static void conf(const char* campo, int valor)
    {
        DataSet& t = dmfiscal().tblconf_nf;
        t.First();
        t.Edit();
        t.FieldByName(QLatin1String(campo)).SetAsInteger(valor);
        t.Post();
    }

    // The archive file of the data folder ("" when it is not there).
    static QString arquivado(const QString& nome)
    {
        return LeTextoServidor(PastaDados() + QStringLiteral("\\xml\\nfce"), nome);
    }
    // Journals left in temp.
    static QStringList jornais()
    {
        return QDir(ProgramFolder::file("temp")).entryList({QStringLiteral("NFCe_*.txt")}, QDir::Files);
    }
    // The requests the fake authority took whose root is `raiz` ("inutNFe").
    std::vector<FakeSefazRequest> pedidos(const char* raiz) const
    {
        std::vector<FakeSefazRequest> r;
        for (const FakeSefazRequest& q : sefaz_->requests())
            if (q.requestRoot == raiz)
                r.push_back(q);
        return r;
    }
    std::vector<FakeSefazRequest> envios() const { return pedidos("enviNFe"); }
    // The sale on the screen: two of the rice, paid 20,00 in cash.
    void vendaNaTela()
    {
        ASSERT_TRUE(sellProduct(SaleCatalogue::kArroz, 2));
        TPgto p;
        p.ok = true;
        p.forma = QStringLiteral("DINHEIRO");
        p.valor = p.valor_bruto = p.liquido = Moeda(20);
        GravarLinhasPagamento({p}, Moeda(0));
    }
    std::vector<FakeMakerRequest> uploads() const { return fabricante_.requests(FakeMakerServices::Service::Json); }

    std::unique_ptr<FakeSefaz> sefaz_;
    std::shared_ptr<FakeAutorizadora> autorizadora_;
    FakeInutilizacaoService* inutilizacao_ = nullptr; // the number voiding
    FakeMakerServices fabricante_;
    std::unique_ptr<FakeFileServer> servidor_;
    QStringList impressoes_; // the raw jobs' texts (danfce.txt)
};

} // namespace qvtest
