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

// The test authority that issues the shops' certificates: in force long
// before the dates of the tests' notes.
inline const TestCertificateAuthority& ac()
{
    static const TestCertificateAuthority a("AC QUORVEL TESTE RFB v5", -10L * 365 * 86400);
    return a;
}

// A company certificate of `ac()` valid for the last five years and the next
// one, so that the notes the tests date in the past were signed while it was
// valid.
inline CertificateOptions empresaDesdeHaCincoAnos(const std::string& nome, const std::string& cnpj)
{
    CertificateOptions o = icpBrasilCompany(nome, cnpj);
    o.notBeforeSeconds = -5L * 365 * 86400;
    return o;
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
        static const TestCertificate c = ac().issue(empresaDesdeHaCincoAnos("LOJA TESTE LTDA", "11222333000181"));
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
