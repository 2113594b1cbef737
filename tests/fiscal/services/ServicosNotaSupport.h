#pragma once
// The fake tax authority with its authorization, receipt and protocol-query
// services, and an NF-e component pointed at it: the test client
// certificate, the note schema of the tests, CSC set, files saved under the
// test folder. Used by the authorization and query tests.
#include "tests/fiscal/services/NFeTestSupport.h"
#include "tests/fiscal/services/NotaTeste.h"
#include "tests/support/FakeAutorizacao.h"
#include "tests/support/FakeSefaz.h"

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

namespace qvtest {

struct ServicosNota {
    explicit ServicosNota(qvfiscal::TModeloDF modelo = qvfiscal::moNFCe)
        : autorizadora(addAuthorizationServices(fake)), comp(folder, fake.servicesIni())
    {
        InstalaSchemaNFe(folder / "Schemas");
        comp.usarCertificadoDeTeste();
        auto& g = comp.nfe.Configuracoes().Geral();
        g.SetModeloDF(modelo);
        g.SetCSC("A1B2C3D4E5F6");
        g.SetIdCSC("1");
    }

    // A new note of the collection, filled (not yet signed).
    qvfiscal::NotaFiscal& novaNota(int numero = 42)
    {
        qvfiscal::NotaFiscal& n = comp.nfe.NotasFiscais().Add();
        PreencheNota(n.NFe(), numero);
        return n;
    }

    // Names of the files saved under Docs (any depth), sorted; with
    // `pastas`, relative to Docs.
    std::vector<std::string> arquivos(bool pastas = false) const
    {
        std::vector<std::string> nomes;
        const auto docs = folder / "Docs";
        if (std::filesystem::exists(docs))
            for (const auto& e : std::filesystem::recursive_directory_iterator(docs))
                if (e.is_regular_file())
                    nomes.push_back(pastas ? std::filesystem::relative(e.path(), docs).string()
                                           : e.path().filename().string());
        std::sort(nomes.begin(), nomes.end());
        return nomes;
    }
    // The saved files whose names end with the text.
    std::vector<std::string> arquivosTerminadosEm(const std::string& fim, bool pastas = false) const
    {
        std::vector<std::string> r;
        for (const auto& n : arquivos(pastas))
            if (n.size() >= fim.size() && n.compare(n.size() - fim.size(), fim.size(), fim) == 0)
                r.push_back(n);
        return r;
    }

    TestProgramFolder folder;
    FakeSefaz fake;
    std::shared_ptr<FakeAutorizadora> autorizadora;
    NFeTestComponent comp;
};

} // namespace qvtest
