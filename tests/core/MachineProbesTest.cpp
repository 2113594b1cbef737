// The machine and network probes, the certificate store's expiry and
// picker, and the LAN settings of the program on both engines (with a
// signed note carried through the file calls in both modes).
#include "core/CertificateChecks.h"
#include "core/ui/CertificatePicker.h"
#include "core/ComputerName.h"
#include "core/LanFiles.h"
#include "core/ui/ModalDialogs.h"
#include "core/NetworkProbes.h"
#include "core/ProcessMemory.h"
#include "core/ProgramFolder.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "fiscal/base/DFeSSL.h"
#include "tests/fiscal/base/SslTestSupport.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/SampleNoteXml.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/TestDatabases.h"
#include "tests/support/Fotografia.h"

#include <QFileInfo>
#include <QHostAddress>
#include <QLabel>
#include <QNetworkInterface>
#include <QPushButton>
#include <QTcpServer>
#include <QTest>
#include <QTreeWidget>

#include <gtest/gtest.h>

#include <algorithm>
#include <cctype>

using namespace qvtest;
namespace fs = std::filesystem;

namespace {

// Exercises what the program asks of its surroundings: computer name, addresses, open ports,
// certificates in a store folder, and the data folder and ports of its LAN settings. The probes
// run against listeners on the loopback address, and the certificate tests share a fixture that
// writes two PKCS#12 files into a temporary store. The ProgramLan tests run once per engine, where
// SQLite means local mode and PostgreSQL means client/server. The last of them signs a note, sends
// it through the file calls and checks that the signature survives.
TEST(Machine, ComputerNameIsUpperCaseAndShort)
{
    const QString name = NomeDoComputador();
    EXPECT_EQ(name, name.toUpper());
    EXPECT_LE(name.size(), 15);
    EXPECT_FALSE(name.contains('.'));
    // A name fixed for a scope is the one given, then the machine's again.
    {
        ComputerNameOverride fixo(QStringLiteral("CAIXA9"));
        EXPECT_EQ(NomeDoComputador(), "CAIXA9");
    }
    EXPECT_EQ(NomeDoComputador(), name);
}

TEST(Machine, AddressesAreIPv4)
{
    // The expected address is worked out separately through Qt: the first IPv4 address that is not
    // loopback, on an interface that is up. It stays empty on a machine without a network.
    QString firstInterfaceAddress;
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces())
        if (i.flags().testFlag(QNetworkInterface::IsUp) && !i.flags().testFlag(QNetworkInterface::IsLoopBack))
            for (const QNetworkAddressEntry& e : i.addressEntries())
                if (firstInterfaceAddress.isEmpty() && e.ip().protocol() == QAbstractSocket::IPv4Protocol
                    && !e.ip().isLoopback())
                    firstInterfaceAddress = e.ip().toString();
    const QString own = IPLocal();
    // With no such interface there is nothing to compare with, and just the address family is
    // checked below.
    if (!firstInterfaceAddress.isEmpty()) {
        EXPECT_EQ(own, firstInterfaceAddress);
    }
    EXPECT_TRUE(QHostAddress(own).protocol() == QAbstractSocket::IPv4Protocol) << own.toStdString();
    // An empty host name stands for this machine, so the answer equals IPLocal().
    EXPECT_EQ(IPDoHost(""), own);
    EXPECT_EQ(IPDoHost("127.0.0.9"), "127.0.0.9");
    EXPECT_EQ(IPDoHost("localhost"), "127.0.0.1");
    // An IPv6 literal is a valid address but has no IPv4 form here, so the result is empty, as it
    // is for a name that cannot be resolved.
    EXPECT_EQ(IPDoHost("::1"), "");
    // The .invalid top-level domain is reserved and never resolves, so this holds on any properly
    // configured network.
    EXPECT_EQ(IPDoHost("servidor-que-nao-existe.invalid"), "");
    EXPECT_EQ(NomeDoHostPorIP("127.0.0.1"), "localhost");
    EXPECT_EQ(NomeDoHostPorIP("nao e endereco"), "");
}

TEST(Machine, PortProbesAreBoundedByTheirTimeOut)
{
    QTcpServer aberto;
    // Port 0 lets the system pick a free port, so the test does not collide with services already
    // running.
    ASSERT_TRUE(aberto.listen(QHostAddress::LocalHost, 0));
    QTcpServer fechado;
    ASSERT_TRUE(fechado.listen(QHostAddress::LocalHost, 0));
    // The number has to be read before close(), because a server that is not listening reports
    // port 0. Afterwards it is a port where nobody answers.
    const int portaFechada = fechado.serverPort();
    fechado.close();

    EXPECT_TRUE(TestaPorta("127.0.0.1", aberto.serverPort(), 1000));
    EXPECT_FALSE(TestaPorta("127.0.0.1", portaFechada, 1000));
    // The port is open, so the empty host alone makes this probe fail.
    EXPECT_FALSE(TestaPorta("", aberto.serverPort(), 1000));

    int tentativas = 0;
    // Builds a probe that counts its own calls, which shows how often TemInternet tries: once when
    // the first attempt succeeds, three times when all of them fail.
    const auto contando = [&](int porta) {
        // porta is captured by value because the returned lambda outlives the parameter of the
        // outer one; the counter is shared by reference.
        return [&, porta] {
            ++tentativas;
            return TestaPorta("127.0.0.1", porta, kInternetProbeTimeoutMs);
        };
    };
    EXPECT_TRUE(TemInternet(contando(aberto.serverPort())));
    EXPECT_EQ(tentativas, 1);
    tentativas = 0;
    EXPECT_FALSE(TemInternet(contando(portaFechada)));
    EXPECT_EQ(tentativas, 3);
    LiberaMemoria(); // nothing to see; it must simply not fail
}

// A store folder with two certificates of the company (the second with the
// later expiry) and another company's.
class CertStore : public ::testing::Test {
protected:
    // The tests below rely on the resulting order: row 0 is the company's certificate and row 1 is
    // outra. Both files use the same password, which loja carries together with the folder.
    void SetUp() override
    {
        writeFile(folder / "store" / "a-empresa.pfx", empresaCertificate().pkcs12(kSenhaPfx));
        writeFile(folder / "store" / "b-outra.pfx", outra.pkcs12(kSenhaPfx));
        loja.pasta = QString::fromStdString((folder / "store").string());
        loja.senha = QString::fromUtf8(kSenhaPfx);
    }
    static std::string lower(std::string s)
    {
        // The unsigned char parameter matters: std::tolower is undefined for negative values other
        // than EOF, which a plain char could hold.
        std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
        return s;
    }

    TestProgramFolder folder;
    // GoogleTest builds a new fixture for each test, so this certificate is issued again each
    // time. Tests therefore compare with outra.serialHex() and not with a fixed serial.
    TestCertificate outra = testCa().issue(icpBrasilCompany("OUTRA EMPRESA SA", "99888777000100"));
    CertificateStoreAccess loja;
};

TEST_F(CertStore, ExpiryBySerialInAnyCase)
{
    // The serial goes in as lower case to show that the match ignores case.
    const QDateTime validade = ValidadeCertificado(QString::fromStdString(lower(outra.serialHex())), loja);
    EXPECT_GT(validade, QDateTime::currentDateTime());
    // Reads the same store through the facade to get an independent expiry for the certificate at
    // index 1. Seconds since the epoch are compared, so a different time zone representation
    // cannot make equal instants differ.
    qvfiscal::TDFeSSL ssl;
    ssl.SetSSLCryptLib(qvfiscal::TSSLCryptLib::cryCapicom);
    ssl.SetPastaCertificados((folder / "store").string());
    ssl.SetSenha(kSenhaPfx);
    ssl.LerCertificadosStore();
    EXPECT_EQ(validade.toSecsSinceEpoch(), FromModelDate(ssl.ListaCertificados()[1].DataVenc()).toSecsSinceEpoch());

    // A serial that is not in the store gives a fixed date, midnight on 1 January 1800, rather
    // than an invalid QDateTime. Code that compares it with today sees a certificate long expired.
    EXPECT_EQ(ValidadeCertificado("DEADBEEF", loja), QDateTime(QDate(1800, 1, 1), QTime(0, 0)));
    // The serial does exist here, but without the password its file cannot be opened, so the
    // expiry counts as unknown.
    CertificateStoreAccess semSenha = loja;
    semSenha.senha.clear();
    EXPECT_EQ(ValidadeCertificado(QString::fromStdString(outra.serialHex()), semSenha), ValidadeDesconhecida());
    CertificateStoreAccess semLoja;
    // This folder was never created; a missing store gives the same unknown expiry instead of an
    // error.
    semLoja.pasta = QString::fromStdString((folder / "nada").string());
    EXPECT_EQ(ValidadeCertificado(QString::fromStdString(outra.serialHex()), semLoja), ValidadeDesconhecida());
}

TEST_F(CertStore, PickerChoosesSignsAndReturnsTheSerial)
{
    InstalarSeletorCertificado();
    // The row texts are copied while the dialog is open and compared once SelecionaCertificado has
    // returned.
    QStringList seen;
    DialogResponderScope closes([&](DialogRequest& r) {
        auto* picker = qobject_cast<CertificatePicker*>(r.dialog);
        ASSERT_TRUE(picker);
        EXPECT_EQ(picker->windowTitle(), "Certificado(s) Digital(is) disponível(is)");
        EXPECT_EQ(picker->lbprompt->text(), "Selecione o Certificado Digital para uso no aplicativo");
        ASSERT_EQ(picker->gridcertificados->topLevelItemCount(), 2);
        seen << picker->gridcertificados->topLevelItem(1)->text(0) << picker->gridcertificados->topLevelItem(1)->text(1)
             << picker->gridcertificados->topLevelItem(1)->text(2);
        // Escape cancels the picker, which the caller receives as an empty serial.
        QTest::keyClick(picker, Qt::Key_Escape);
    });
    EXPECT_EQ(SelecionaCertificado(loja), "");
    EXPECT_EQ(seen[0], "OUTRA EMPRESA SA - 99888777000100");
    EXPECT_EQ(seen[1].toStdString(), outra.serialHex());
    EXPECT_EQ(seen[2], ValidadeCertificado(seen[1], loja).toString("dd/MM/yyyy"));

    // This responder is created while the first one is still in scope, and it is the one that
    // answers the second call.
    DialogResponderScope chooses([&](DialogRequest& r) {
        auto* picker = qobject_cast<CertificatePicker*>(r.dialog);
        picker->gridcertificados->setCurrentItem(picker->gridcertificados->topLevelItem(1));
        QTest::keyClick(picker, Qt::Key_Return);
    });
    EXPECT_EQ(SelecionaCertificado(loja).toStdString(), outra.serialHex());

    // The selector is a default shared by the whole process, so it is removed to keep later tests
    // from opening a picker.
    qvfiscal::TDFeSSL::DefinirSeletorCertificadoPadrao(nullptr);
}

TEST_F(CertStore, PickerScreenshot)
{
    // Written only when asked (scripts take it under Xvfb).
    const bool fotografar = !qEnvironmentVariableIsEmpty("QV_SCREENSHOTS");
    qvfiscal::TDFeSSL ssl;
    ssl.SetSSLCryptLib(qvfiscal::TSSLCryptLib::cryCapicom);
    ssl.SetPastaCertificados((folder / "store").string());
    ssl.SetSenha(kSenhaPfx);
    ssl.LerCertificadosStore();
    // The picker is built directly and shown without a modal loop, so keys can be sent to it from
    // here.
    CertificatePicker picker(ssl.ListaCertificados(), loja.pasta);
    EXPECT_TRUE(picker.lbpasta->text().contains(loja.pasta));
    picker.show();
    // Down lands on row 1, which also proves that the picker opens with row 0 current. Up then
    // returns there, so Return accepts the company's certificate.
    QTest::keyClick(picker.gridcertificados, Qt::Key_Down);
    EXPECT_EQ(picker.gridcertificados->currentItem(), picker.gridcertificados->topLevelItem(1));
    QTest::keyClick(picker.gridcertificados, Qt::Key_Up);
    if (fotografar) {
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&picker));
        qvtest::SalvarTela(picker, "certificate-picker.png");
    }
    QTest::keyClick(&picker, Qt::Key_Return);
    EXPECT_EQ(picker.numeroSerie().toStdString(), empresaCertificate().serialHex());
}

// The program's settings: local mode on SQLite, client/server on PostgreSQL.
class ProgramLan : public ProgramSchemaEngines {};

TEST_P(ProgramLan, ModeFolderAndPortsComeFromTheSettings)
{
    ProgramFolder::set(QString::fromStdString(databases().folder().str()));
    LanSettings s = LanSettings::doPrograma();
    // The engine decides the mode. The values that follow are those found before this test changes
    // any setting.
    EXPECT_EQ(s.clienteServidor, isPostgres());
    EXPECT_EQ(s.portaArquivos, 12003);
    EXPECT_EQ(s.portaBanco, 12005);
    EXPECT_EQ(s.portaEnvio, 80);
    EXPECT_EQ(s.internetHost, "1.1.1.1");
    EXPECT_EQ(s.internetPorta, 80);
    // In client/server mode the data folder is a Windows path on the server; in local mode it is
    // the folder holding the SQLite file.
    if (isPostgres()) {
        EXPECT_EQ(PastaDados(), "c:\\varnolt\\lorvex\\dados");
    } else {
        EXPECT_EQ(PastaDados(), QFileInfo(banco().params().file).absolutePath());
    }

    PathSettings path(dblocal());
    QTcpServer livre;
    ASSERT_TRUE(livre.listen(QHostAddress::LocalHost, 0));
    const int portaLivre = livre.serverPort();
    livre.close(); // nobody answers there
    // Storing a port that was just released makes the file server look down to ServidorAtivo() at
    // the end.
    path.set(PathField::LAN_Porta_Servidor_Arquivos, portaLivre);
    path.set(PathField::LAN_Porta_Servidor_BD, 15432);
    path.set(PathField::LAN_Porta_Envio_Arquivos, 8080);
    path.set(PathField::INTERNET_Teste_Host, QStringLiteral("127.0.0.1"));
    path.set(PathField::INTERNET_Teste_Porta, 1);
    path.set(PathField::Caminho_Servidor_de_Arquivos, QStringLiteral("d:\\loja\\dados"));
    // The settings have to be loaded again, because s still holds what was read before the
    // changes.
    s = LanSettings::doPrograma();
    EXPECT_EQ(s.portaArquivos, portaLivre);
    EXPECT_EQ(s.portaBanco, 15432);
    EXPECT_EQ(s.portaEnvio, 8080);
    EXPECT_EQ(s.internetHost, "127.0.0.1");
    EXPECT_EQ(s.internetPorta, 1);
    if (isPostgres()) {
        EXPECT_EQ(PastaDados(), "d:\\loja\\dados");
    }
    EXPECT_FALSE(TemInternet()); // nothing answers on port 1
    // Either engine must make this true: SQLite expects an active server (true != false),
    // PostgreSQL an inactive one (false != true).
    EXPECT_TRUE(ServidorAtivo() != isPostgres()); // local: always; remote: nobody on that port
}

// A signed note with accents, written and read back through the file calls
// of both modes, still verifies.
TEST_P(ProgramLan, ASignedNoteKeepsItsSignature)
{
    ProgramFolder::set(QString::fromStdString(databases().folder().str()));
    fs::create_directories(databases().folder() / "temp");
    fs::create_directories(databases().folder() / "qvd_log");
    qvfiscal::TDFeSSL ssl;
    configurarFacade(ssl);
    std::string nota = sampleNoteXml(1);
    const auto at = nota.find("<natOp>VENDA</natOp>");
    ASSERT_NE(at, std::string::npos);
    // The 20 is the length of "<natOp>VENDA</natOp>". The change has to come before signing, since
    // the signature covers the content of infNFe.
    nota.replace(at, 20, "<natOp>VENDA São João</natOp>");
    const std::string assinado = ssl.Assinar(nota, "NFe", "infNFe");
    writeFile(databases().folder() / "ca.pem", testCa().certificate().certificatePem());
    // Checks a note with an outside tool, trusting the test CA. The id-attr option tells xmlsec1
    // that Id on infNFe is an identifier; without it the signature's reference could not be
    // resolved.
    const auto verifica = [&](const std::string& xml) {
        writeFile(databases().folder() / "conferir.xml", xml);
        return runCommand("xmlsec1 --verify --id-attr:Id infNFe --trusted-pem "
                          + quoted(databases().folder() / "ca.pem") + " "
                          + quoted(databases().folder() / "conferir.xml"));
    };
    // Proving the signature before the note travels means that a later failure comes from the file
    // calls.
    ASSERT_EQ(verifica(assinado).exitCode, 0) << verifica(assinado).output;

    // The fake server exists in both modes, so the local run can prove that it was never
    // contacted.
    FakeFileServer fake(databases().folder() / "servidor");
    if (isPostgres()) {
        PathSettings path(dblocal());
        path.set(PathField::hostserver, QStringLiteral("127.0.0.1"));
        path.set(PathField::LAN_Porta_Servidor_Arquivos, fake.port());
    }
    const QString pasta = PastaDados() + "\\xml\\nfce";
    // In local mode the target folder is made by hand; caminhoLocal turns the backslash path into
    // one this system can use.
    if (!isPostgres())
        fs::create_directories(LanFiles::caminhoLocal(pasta).toStdString());
    ASSERT_TRUE(GravaTextoServidor(QString::fromStdString(assinado), pasta, "nota.xml"));
    const std::string lido = LeTextoServidor(pasta, "nota.xml").toStdString();
    // Equality has to be exact: re-encoding "São João" or altering characters inside infNFe could
    // break the digest.
    EXPECT_EQ(lido, assinado);
    const CommandResult r = verifica(lido);
    EXPECT_EQ(r.exitCode, 0) << r.output;
    const fs::path guardado = isPostgres() ? fake.local(pasta.toStdString(), "nota.xml")
                                           : fs::path(LanFiles::caminhoLocal(pasta, "nota.xml").toStdString());
    EXPECT_EQ(readFile(guardado), assinado);
    // Client/server mode makes two requests, one to write and one to read.
    EXPECT_EQ(fake.requests().size(), isPostgres() ? 2u : 0u);
}

QV_INSTANTIATE_BOTH_ENGINES(ProgramLan);

} // namespace
