#pragma once
// The bench shop (LojaDeBancada, SQLite) with what building a note needs:
// the terminal state and the fiscal data module as the shared instances, a
// certificate of the test generator in the program folder named by
// `confignf`, the issuer of São Paulo, its city and the cash payment form.
#include "bench/LojaDeBancada.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "payments/udmfiscal.h"
#include "pos/TerminalState.h"
#include "tests/support/TestCertificates.h"

#include <QFile>

namespace qvbench {

struct LojaFiscalDeBancada : LojaDeBancada {
    TerminalState terminal;
    Tdmfiscal fiscal;

    explicit LojaFiscalDeBancada(const QString& prefixo) : LojaDeBancada(false, prefixo)
    {
        SetTerminalState(&terminal);
        SetDmfiscal(&fiscal);
        fiscal.DataModuleCreate();
        const qvtest::TestCertificateAuthority ac;
        const std::string pfx =
            ac.issue(qvtest::icpBrasilCompany("MERCEARIA MODELO LTDA", "11222333000181")).pkcs12("");
        QFile f(ProgramFolder::file(QStringLiteral("loja.pfx")));
        f.open(QIODevice::WriteOnly);
        f.write(pfx.data(), static_cast<qint64>(pfx.size()));
        f.close();
        Database& b = dm.dbdados;
        Transaction tx(b);
        b.Exec(QStringLiteral("update sistema set cnpj='11.222.333/0001-81',ie='110.042.490.114',"
                              "razao='MERCEARIA MODELO LTDA',fantasia='MERCEARIA MODELO',endereco='RUA UM',nro='100',"
                              "bairro='CENTRO',cidade='SAO PAULO',uf='SP',cep='01001-000'"));
        b.Exec(QStringLiteral("insert into cidades (id,uf,cidade) values ('3550308','SP','SAO PAULO')"));
        b.Exec(QStringLiteral("insert into formas (codigo,descricao,evento,forma_nfce) values (1,'DINHEIRO',0,1)"));
        ConfignfSettings(b).setValues(
            {{"serie", ProgramFolder::file(QStringLiteral("loja.pfx"))}, {"operacao", 0}, {"modalidade", 0}});
        tx.commit();
    }
    ~LojaFiscalDeBancada()
    {
        SetDmfiscal(nullptr);
        SetTerminalState(nullptr);
    }
    LojaFiscalDeBancada(const LojaFiscalDeBancada&) = delete;
    LojaFiscalDeBancada& operator=(const LojaFiscalDeBancada&) = delete;
};

} // namespace qvbench
