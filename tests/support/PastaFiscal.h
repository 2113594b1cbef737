#pragma once
// A program folder with both databases (PastaComBancos) for the commands
// that build notes: the shop's certificate of the test authority as
// "loja.pfx" in the folder, named by `confignf` with the homologation
// environment; `preencher` then writes the rest of the rows.
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "tests/support/PastaComBancos.h"
#include "tests/support/TestCertificates.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>

#include <functional>

namespace qvtest {

inline void PastaFiscalComBancos(const TestProgramFolder& folder, const std::function<void(Tdm&)>& preencher)
{
    const QString program = QString::fromStdString(folder.str());
    const TestCertificateAuthority ac;
    writeFile(folder.path() / "loja.pfx",
              ac.issue(icpBrasilCompany("MERCEARIA MODELO LTDA", "11222333000181")).pkcs12(""));
    PastaComBancos(program, [&program, &preencher](Tdm& dm) {
        ConfignfSettings(dm.dbdados).setValues({{"serie", QDir(program).filePath("loja.pfx")}, {"operacao", 0}});
        preencher(dm);
    });
}

} // namespace qvtest
