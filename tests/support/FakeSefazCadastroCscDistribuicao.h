#pragma once
// Services of the fake tax authority for number voiding (inutNFe), the
// taxpayer registry (ConsCad), the NFC-e CSC administration (admCscNFCe)
// and the distribution of documents (distDFeInt). Each answers from what the
// request carried, with fields a test may set; addVoidingRegistryServices
// puts all four on a fake.
#include "tests/support/DistributedDocuments.h"
#include "tests/support/FakeSefaz.h"

#include <string>
#include <vector>

namespace qvtest {

// inutNFe → retInutNFe, cStat 102 unless scripted; echoes the range.
class FakeInutilizacaoService : public FakeSefazService {
public:
    std::string nProt = "135240000009999";
    std::string dhRecbto = "2026-03-10T14:30:20-03:00";
    std::string name() const override { return "NfeInutilizacao"; }
    std::vector<std::string> requestRoots() const override { return {"inutNFe"}; }
    std::string resultElement(const FakeSefazRequest& request) const override;
    std::string answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo) override;
};

// ConsCad → retConsCad, cStat 111 with one entry for the key asked (112
// with every entry of `entradas` when it holds more than one).
class FakeCadastroService : public FakeSefazService {
public:
    // infCad elements of the answer; empty: one made from the key asked.
    std::vector<std::string> entradas;
    std::string name() const override { return "NfeConsultaCadastro"; }
    std::vector<std::string> requestRoots() const override { return {"ConsCad"}; }
    std::string answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo) override;
};

// admCscNFCe → retAdmCscNFCe: 150 with the active CSCs for a query, 151
// with a new one, 152 for a revocation (of the idCsc asked).
class FakeCscService : public FakeSefazService {
public:
    std::string name() const override { return "AdministrarCSCNFCe"; }
    std::vector<std::string> requestRoots() const override { return {"admCscNFCe"}; }
    std::string resultElement(const FakeSefazRequest&) const override { return "admCscNFCeResult"; }
    std::string answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo) override;
};

// distDFeInt → retDistDFeInt with the documents queued here: 138 with
// them, 137 when there are none.
class FakeDistribuicaoService : public FakeSefazService {
public:
    std::vector<DocZip> documentos;
    std::string ultNSU = "000000000000010";
    std::string maxNSU = "000000000000020";
    std::string name() const override { return "NFeDistribuicaoDFe"; }
    std::vector<std::string> requestRoots() const override { return {"distDFeInt"}; }
    std::string resultElement(const FakeSefazRequest&) const override { return "nfeDistDFeInteresseResult"; }
    std::string answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo) override;
};

struct FakeVoidingRegistryServices {
    FakeInutilizacaoService* inutilizacao;
    FakeCadastroService* cadastro;
    FakeCscService* csc;
    FakeDistribuicaoService* distribuicao;
};
FakeVoidingRegistryServices addVoidingRegistryServices(FakeSefaz& fake);

} // namespace qvtest
