#pragma once
// The event reception service of the fake tax authority (envEvento →
// retEnvEvento). Each event of a batch has its signature checked on its own,
// with libxmlsec, and gets its own retEvento: registered (135, with a
// protocol) unless a test scripts another status for it; a bad signature is
// rejected with 297. The batch is answered with 128, or with a scripted
// batch status and no events.
#include "tests/support/FakeSefaz.h"

#include <deque>
#include <functional>
#include <mutex>
#include <string>
#include <vector>

namespace qvtest {

// What the fake saw of one event of a batch.
struct FakeEventoRecebido {
    std::string path; // the address the batch came to ("/ws/NFe_AN_H/RecepcaoEvento_4.00")
    std::string chNFe;
    std::string tpEvento;
    std::string nSeqEvento;
    std::string cOrgao;
    std::string detalhe; // the detEvento element as sent
    bool assinaturaPresente = false;
    bool assinaturaValida = false;
    std::string mensagemAssinatura;
};

class FakeEventService : public FakeSefazService {
public:
    explicit FakeEventService(std::string trustedCaPem);

    std::string verAplic = "QV-FAKE-EVENTOS";
    // Answers in reverse order of the events (matching must not rely on it).
    bool ordemInvertida = false;
    // Answers without tpEvento and nSeqEvento (some authorities do so).
    bool semTipoESequencia = false;

    // The status of the next events, one per event in the order they come
    // (135 when none is left); a status other than 135, 136 and 155 gets no
    // protocol.
    void roteiroDosEventos(std::vector<int> cStats);
    // Runs once, on the server's thread, when the next batch is answered
    // (before the answer leaves): a test arranges what the program meets next.
    std::function<void()> aoResponder;
    std::vector<FakeEventoRecebido> eventos() const;

    std::string name() const override { return "RecepcaoEvento"; }
    std::vector<std::string> requestRoots() const override { return {"envEvento"}; }
    std::string answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo) override;

private:
    std::string trustedCaPem_;
    mutable std::mutex mutex_;
    std::deque<int> roteiro_;
    std::vector<FakeEventoRecebido> eventos_;
    long long protocolo_ = 0;
};

} // namespace qvtest
