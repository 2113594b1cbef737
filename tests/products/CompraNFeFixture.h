#pragma once
// The shop that receives its suppliers' NF-e (both engines): the issuing
// shop of the NF-e tests (the fake tax authority, the maker's services, the
// data folder through the fake file server in client/server mode) with the
// distribution and event services of the authority, the maker's service
// knowing the coffee of the supplier's note (NotaFornecedor.h) and the
// client counter past the shop's clients.
#include "core/ProgramFolder.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/products/NotaFornecedor.h"
#include "tests/products/ProductFixture.h"
#include "tests/support/FakeEventService.h"
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"

#include <QFile>

#include <functional>
#include <memory>
#include <string>

namespace qvtest {

class CompraNFeShop : public NFeShop {
protected:
    void SetUp() override
    {
        NFeShop::SetUp();
        if (!dbs_)
            return;
        distribuicao_ = addVoidingRegistryServices(*sefaz_).distribuicao;
        // The suppliers' certificates come from another ICP-Brasil authority.
        const std::string raizes = ProgramFolder::file("CA_Servidores.pem").toStdString();
        writeFile(raizes, readFile(raizes) + autoridadeDosFornecedores().certificate().certificatePem());
        auto eventos = std::make_unique<FakeEventService>(ac().certificate().certificatePem());
        eventos_ = eventos.get();
        sefaz_->addService(std::move(eventos));
        // The shop's rice has no NCM nor CEST yet: the barcode match fills them.
        dm().dbdados.Exec("update produtos set ncm='',cest='' where codigo=?", {SaleCatalogue::kArroz});
        fabricante_.produtos[kBarraFabricante] = {{"desc", "Café Torrado Forte"},
                                                  {"un", "un"},
                                                  {"barra", kBarraFabricante},
                                                  {"marca", "Bom Dia"},
                                                  {"ref", "CF-500"},
                                                  {"ncm", "09012100"},
                                                  {"cest", "1709600"}};
        dm().dbdados.Exec("insert into cf (cf) values ('73181500')");
        // The client counter of a shop in use is past its clients.
        dm().dbdados.Exec("update sistema set CLIENTES_Seq_Codigo=100");
    }

    // The text as a file of the program folder; its full name.
    static QString arquivo(const std::string& texto, const char* nome = "nota_fornecedor.xml")
    {
        const QString caminho = ProgramFolder::file(QString::fromLatin1(nome));
        QFile f(caminho);
        f.open(QIODevice::WriteOnly | QIODevice::Truncate);
        f.write(texto.data(), static_cast<qint64>(texto.size()));
        return caminho;
    }
    QVariant valor(const QString& sql, const SqlParams& params = {}) { return dm().dbdados.SelectValue(sql, params); }
    void exec(const QString& sql, const SqlParams& params = {}) { dm().dbdados.Exec(sql, params); }
    int conta(const char* tabela)
    {
        return valor(QStringLiteral("select count(*) from %1").arg(QLatin1String(tabela))).toInt();
    }

    FakeDistribuicaoService* distribuicao_ = nullptr;
    FakeEventService* eventos_ = nullptr;
};

} // namespace qvtest
