// fake-psp: runs the fake PIX provider of the tests for manual checks. It
// writes the test CA, the client certificate (PFX, and PEM certificate and
// key) into a folder, prints the addresses and credentials to type on the
// settings screen's PIX tab, then one line per request; each charge is paid
// at its third query and each refund returned at its second. Ctrl-C stops it.
//
//   fake-psp [<folder>]          (default: ./fake-psp)
#include "tests/support/FakePsp.h"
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
        std::cerr << "usage: fake-psp [<folder>]\n";
        return 2;
    }
    try {
        const std::filesystem::path folder = argc == 2 ? argv[1] : "fake-psp";
        std::filesystem::create_directories(folder);
        const auto& certs = qvtest::TlsTestCertificates::shared();
        qvtest::writeFile(folder / "ca.pem", certs.caPem);
        qvtest::writeFile(folder / "cliente.pfx", certs.clientPfx);
        qvtest::writeFile(folder / "cliente-cert.pem", certs.client.certPem);
        qvtest::writeFile(folder / "cliente-chave.pem", certs.client.keyPem);
        qvtest::FakePsp psp;
        psp.estados = {"ATIVA", "ATIVA", "CONCLUIDA"};
        psp.estadosDevolucao = {"EM_PROCESSAMENTO", "DEVOLVIDO"};
        std::signal(SIGINT, [](int) { stopRequested = true; });
        std::signal(SIGTERM, [](int) { stopRequested = true; });
        std::cout << "fake-psp API " << psp.base() << "\n  token " << psp.tokenUrl() << "\n  client id " << psp.clientId
                  << ", client secret " << psp.clientSecret << "\n  CA " << (folder / "ca.pem").string() << ", PFX "
                  << (folder / "cliente.pfx").string() << " (password " << certs.clientPfxPassword << ")" << std::endl;
        std::size_t vistos = 0;
        while (!stopRequested) {
            const auto pedidos = psp.requests();
            for (; vistos < pedidos.size(); ++vistos)
                std::cout << pedidos[vistos].method << ' ' << pedidos[vistos].target << std::endl;
            std::this_thread::sleep_for(std::chrono::milliseconds(200));
        }
        return 0;
    } catch (const std::exception& e) {
        std::cerr << "fake-psp: " << e.what() << "\n";
        return 1;
    }
}
