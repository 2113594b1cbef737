// fake-sefaz: runs the fake tax authority of the tests for manual checks.
// It writes the test CA, a client PFX of that CA and a services file that
// points every section at itself into a folder, prints its address and one
// line per request, and stops on Ctrl-C.
//
//   fake-sefaz [<folder>]        (default: ./fake-sefaz)
//   qvtool StatusServico <folder>/QvNFeServicos.ini SP H <folder>/cliente.pfx 1234 65 <folder>/ca.pem
//
// For the events it also writes the tax authority's schemas (the ones the
// program carries) into <folder>/Schemas and an authorized sample note,
// signed with the client certificate, <folder>/nota-autorizada.xml (the
// schema folder may be left out: qvtool then uses the program folder's):
//
//   qvtool CancelarNFe <folder>/nota-autorizada.xml "Pedido cancelado pelo cliente" <folder>/QvNFeServicos.ini
//          <folder>/cliente.pfx 1234 <folder>/Schemas <folder>/ca.pem
//   qvtool CartaCorrecaoNFe <folder>/nota-autorizada.xml 1 "Endereco de entrega corrigido" ... (the same)
//
// For the authorization, a note of the client certificate's company that is
// not yet signed, <folder>/nota-para-autorizar.xml (the authorized note is
// saved beside it as <key>-nfe.xml), and the protocol query of its key:
//
//   qvtool EnviarNFe <folder>/nota-para-autorizar.xml <folder>/QvNFeServicos.ini <folder>/cliente.pfx 1234
//          <folder>/Schemas <folder>/ca.pem
//   qvtool ConsultarNFe <key> H <folder>/QvNFeServicos.ini <folder>/cliente.pfx 1234 <folder>/ca.pem
#include "fiscal/base/DFeSSL.h"
#include "fiscal/services/SchemasOficiais.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeEventService.h"
#include "tests/support/FakeSefaz.h"
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"
#include "tests/support/SampleNoteXml.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"

#include <atomic>
#include <chrono>
#include <csignal>
#include <filesystem>
#include <iostream>
#include <thread>

namespace {

std::atomic<bool> stopRequested{false};

} // namespace

int main(int argc, char** argv)
{
    if (argc > 2 || (argc == 2 && std::string(argv[1]).rfind("-", 0) == 0)) {
        std::cerr << "usage: fake-sefaz [<folder>]\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argc == 2 ? argv[1] : "fake-sefaz";
        std::filesystem::create_directories(folder);
        const auto& certs = qvtest::TlsTestCertificates::shared();
        qvtest::FakeSefaz fake;
        fake.addService(std::make_unique<qvtest::FakeEventService>(certs.caPem));
        qvtest::addVoidingRegistryServices(fake);
        qvtest::addAuthorizationServices(fake, certs.caPem);
        qvtest::writeFile(folder / "ca.pem", certs.caPem);
        qvtest::writeFile(folder / "cliente.pfx", certs.clientPfx);
        qvtest::writeFile(folder / "cliente-outra-ac.pfx", certs.clientOtherCaPfx);
        qvtest::writeFile(folder / "QvNFeServicos.ini", fake.servicesIni());
        qvfiscal::InstalarSchemasOficiais((folder / "Schemas").string());
        qvfiscal::TDFeSSL ssl;
        ssl.SetSSLCryptLib(qvfiscal::TSSLCryptLib::cryOpenSSL);
        ssl.SetSSLXmlSignLib(qvfiscal::TSSLXmlSignLib::xsLibXml2);
        ssl.SetDadosPFX(certs.clientPfx);
        ssl.SetSenha(certs.clientPfxPassword);
        qvtest::writeFile(folder / "nota-autorizada.xml",
                          qvtest::sampleAuthorizedNoteXml(ssl.Assinar(qvtest::sampleNoteXml(1), "NFe", "infNFe")));
        qvtest::writeFile(folder / "nota-para-autorizar.xml", qvtest::sampleNoteXml(1, "12345678000195"));
        fake.setObserver([](const qvtest::FakeSefazRequest& r) {
            std::cout << r.method << ' ' << r.path << " root=" << r.requestRoot << " versao=" << r.requestVersao
                      << " service=" << (r.service.empty() ? "-" : r.service) << " http=" << r.httpStatus
                      << (r.signaturePresent ? (r.signatureValid ? " signature=valid" : " signature=invalid") : "")
                      << std::endl;
        });
        std::signal(SIGINT, [](int) { stopRequested = true; });
        std::signal(SIGTERM, [](int) { stopRequested = true; });
        std::cout << "fake-sefaz listening on " << fake.url("/") << " (files in " << folder.string()
                  << ", PFX password " << certs.clientPfxPassword << ")" << std::endl;
        while (!stopRequested)
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "fake-sefaz: " << e.what() << "\n";
        return 1;
    }
}
