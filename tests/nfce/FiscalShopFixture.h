#pragma once
// The payment fixture's shop with the fiscal data module started and a
// certificate of the test authority in the settings, so that the NFC-e and
// NF-e components can be set up (ConfigurarNFCe / ConfigurarNFe).
#include "core/ProgramFolder.h"
#include "tests/payments/PaymentFixture.h"
#include "tests/support/TestCertificates.h"

#include <QFile>

#include <gtest/gtest.h>

namespace qvtest {

// The test authority that issues the shops' certificates.
inline const TestCertificateAuthority& ac()
{
    static const TestCertificateAuthority a;
    return a;
}

class FiscalShop : public PaymentEngines {
protected:
    void SetUp() override
    {
        PaymentEngines::SetUp();
        if (!dbs_)
            return;
        dmfiscal().DataModuleCreate();
        pfx("loja.pfx", "");
        setConfignf("serie", ProgramFolder::file("loja.pfx"));
        setConfignf("senha", QString());
        dm().dbdados.Exec("update sistema set uf='SP'");
    }
    static const TestCertificate& loja()
    {
        static const TestCertificate c = ac().issue(icpBrasilCompany("LOJA TESTE LTDA", "11222333000181"));
        return c;
    }
    // A certificate (the shop's by default) as a PKCS#12 file of the
    // program folder.
    void pfx(const char* nome, const std::string& senha, const TestCertificate& cert = loja())
    {
        QFile f(ProgramFolder::file(nome));
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        const std::string bytes = cert.pkcs12(senha);
        f.write(bytes.data(), static_cast<qint64>(bytes.size()));
    }
};

} // namespace qvtest
