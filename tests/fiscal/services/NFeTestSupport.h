#pragma once
// An NF-e component set up for the web-service tests: its own folder, a
// clock the test sets, the services list given by the test, the shared test
// client certificate, the test CA trusted for servers and the log lines it
// wrote.
#include "fiscal/base/DateTime.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/ServiceClock.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestCertificates.h"

#include <string>
#include <vector>

namespace qvtest {

class ManualClock : public qvfiscal::ServiceClock {
public:
    qvfiscal::TDateTime agora = qvfiscal::EncodeDateTime({2026, 3, 10, 14, 30, 15});
    std::vector<unsigned> esperas;
    qvfiscal::TDateTime Agora() override { return agora; }
    void Aguardar(unsigned ms) override
    {
        esperas.push_back(ms);
        agora += ms / 86400000.0;
    }
};

// Idle time (ms) the test components allow an exchange with the fakes.
inline constexpr int kTimeOutDosTestes = 30000;

// Componente is TQvNFe or a test's subclass of it.
template <class Componente> struct NFeTestComponentDe {
    // Files are saved under <folder>/Docs; the schema folder holds one
    // unrelated schema, so the lookups keep the versions of the list.
    NFeTestComponentDe(const TestProgramFolder& folder, const std::string& servicesIni)
    {
        nfe.SetRelogio(&clock);
        auto& c = nfe.Configuracoes();
        writeFile(folder / "QvNFeServicos.ini", servicesIni);
        writeFile(folder / "Schemas" / "outro_v1.00.xsd", "<xs:schema/>");
        writeFile(folder / "ca.pem", TlsTestCertificates::shared().caPem);
        c.Arquivos().SetIniServicos((folder / "QvNFeServicos.ini").string());
        c.Arquivos().SetPathSchemas((folder / "Schemas").string());
        c.Arquivos().SetPathSalvar((folder / "Docs").string());
        c.Geral().SetSSLLib(qvfiscal::TSSLLib::libOpenSSL);
        c.WebServices().SetUF("SP");
        c.WebServices().Ambiente = qvfiscal::taHomologacao;
        c.WebServices().Salvar = true;
        c.WebServices().SetArquivoCAServidor((folder / "ca.pem").string());
        // A loaded machine may leave an exchange idle for seconds: only the
        // tests of the time-out itself use a short one.
        c.WebServices().SetTimeOut(kTimeOutDosTestes);
        nfe.OnGerarLog = [this](const std::string& linha, bool& tratado) {
            log.push_back(linha);
            tratado = logTrata;
        };
    }

    void usarCertificado(const std::string& pfx, const std::string& senha)
    {
        nfe.Configuracoes().Certificados().SetDadosPFX(pfx);
        nfe.Configuracoes().Certificados().SetSenha(senha);
    }
    void usarCertificadoDeTeste()
    {
        const auto& certs = TlsTestCertificates::shared();
        usarCertificado(certs.clientPfx, certs.clientPfxPassword);
    }

    ManualClock clock;
    Componente nfe;
    std::vector<std::string> log;
    bool logTrata = false; // the log handler marks every line handled
};

using NFeTestComponent = NFeTestComponentDe<qvfiscal::TQvNFe>;

} // namespace qvtest
