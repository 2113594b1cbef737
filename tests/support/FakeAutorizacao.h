#pragma once
// The fake tax authority's authorization services: batches of notes
// (enviNFe, plain or zipped), answered at once (indSinc 1: retEnviNFe 104
// with the protocol) or by receipt (indSinc 0: 103 with a receipt that
// consReciNFe polls: 105 while the batch is "in processing", then 104 with
// one protocol per note); and the protocol query (consSitNFe) of the notes
// it holds. Every note's signature is checked on its own with libxmlsec (a
// bad one gets 297). Notes are authorized (100) unless a test scripts their
// outcome; authorized and denied notes are kept for the query (a note sent
// again while held is a duplicate, 204; another key for a number it holds
// authorized is refused with 539 naming the held key), where a test
// can also register notes and cancel them.
#include "tests/support/FakeEventService.h"
#include "tests/support/FakeSefaz.h"

#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <vector>

namespace qvtest {

// What the authority answers for one note of a batch.
struct FakeDesfechoNota {
    int cStat = 100;
    std::string xMotivo; // empty: the usual text of the code
    std::string chaveNoProtocolo; // the protocol names this key instead
    std::string digVal; // empty: the digest of the note's signature
};

// An event the authority holds for a note (answered by the query).
struct FakeEventoDaNota {
    std::string tpEvento = "110111";
    int nSeqEvento = 1;
    std::string descEvento = "Cancelamento";
    std::string xJust = "Venda cancelada pelo cliente";
    std::string dhEvento = "2026-03-10T15:00:00-03:00";
    std::string dhRegEvento = "2026-03-10T15:00:05-03:00";
    std::string nProt; // empty: one is given
    // The detEvento element as the event carried it (a correction letter's
    // text); empty: one of descEvento, the note's protocol and xJust.
    std::string detEvento;
};

// A note the authority holds.
struct FakeNotaRegistrada {
    std::string chave{};
    int cStat = 100;
    std::string xMotivo{};
    std::string nProt{};
    std::string digVal{};
    std::string dhRecbto = "2026-03-10T14:00:05-03:00";
    std::string cnpj{};
    std::vector<FakeEventoDaNota> eventos{};
};

// One note of a batch as the authority received it.
struct FakeNotaRecebida {
    std::string chave;
    std::string digestValue;
    bool assinaturaValida = false;
    std::string mensagemAssinatura;
};

// The state the three services share.
class FakeAutorizadora {
public:
    // Outcome of the next batches' note of that key.
    void desfecho(const std::string& chave, FakeDesfechoNota d);
    // Receipt queries answered 105 before a batch is processed.
    void consultasEmProcessamento(int n);
    // Holds a note for the query (replacing one of the same key).
    void registrar(FakeNotaRegistrada nota);
    // Registers a cancellation event for a note it holds (record status 101).
    void cancelar(const std::string& chave, FakeEventoDaNota evento = {});
    // Registers any event for a note it holds (the query answers it).
    void registrarEvento(const std::string& chave, FakeEventoDaNota evento);
    bool temNota(const std::string& chave) const;
    FakeNotaRegistrada nota(const std::string& chave) const;
    // Forgets the notes it holds (a test that issues another sale's note
    // under a number used before).
    void esquecerNotas();
    // Every note of every batch, in order.
    std::vector<FakeNotaRecebida> notasRecebidas() const;

    std::string verAplic = "QV-FAKE-AUT-1.00";

private:
    friend class FakeAutorizacaoService;
    friend class FakeRetAutorizacaoService;
    friend class FakeConsultaProtocoloService;

    struct Protocolo {
        std::string chave, digVal, nProt, xMotivo;
        int cStat = 0;
    };
    struct Lote {
        int esperas = 0;
        std::vector<Protocolo> protocolos;
        std::string tpAmb;
    };
    std::string protNFe(const Protocolo& p, const std::string& tpAmb, const std::string& versao) const;
    std::string novoProtocolo(const std::string& chave);

    mutable std::mutex mutex_;
    std::map<std::string, FakeDesfechoNota> desfechos_;
    int esperas_ = 0;
    std::map<std::string, Lote> lotes_;
    std::map<std::string, FakeNotaRegistrada> notas_;
    std::vector<FakeNotaRecebida> recebidas_;
    long long contador_ = 0;
};

// enviNFe → retEnviNFe.
class FakeAutorizacaoService : public FakeSefazService {
public:
    FakeAutorizacaoService(std::shared_ptr<FakeAutorizadora> autorizadora, std::string trustedCaPem);
    std::string name() const override { return "NfeAutorizacao"; }
    std::vector<std::string> requestRoots() const override { return {"enviNFe"}; }
    std::string answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo) override;

private:
    std::shared_ptr<FakeAutorizadora> a_;
    std::string trustedCaPem_;
};

// consReciNFe → retConsReciNFe.
class FakeRetAutorizacaoService : public FakeSefazService {
public:
    explicit FakeRetAutorizacaoService(std::shared_ptr<FakeAutorizadora> autorizadora) : a_(std::move(autorizadora)) {}
    std::string name() const override { return "NfeRetAutorizacao"; }
    std::vector<std::string> requestRoots() const override { return {"consReciNFe"}; }
    std::string answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo) override;

private:
    std::shared_ptr<FakeAutorizadora> a_;
};

// consSitNFe → retConsSitNFe: 100 (or the note's denial) with its protocol,
// 101 with the protocol and the cancellation event, 217 for an unknown key.
class FakeConsultaProtocoloService : public FakeSefazService {
public:
    explicit FakeConsultaProtocoloService(std::shared_ptr<FakeAutorizadora> autorizadora) : a_(std::move(autorizadora))
    {}
    std::string name() const override { return "NfeConsultaProtocolo"; }
    std::vector<std::string> requestRoots() const override { return {"consSitNFe"}; }
    std::string answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo) override;

private:
    std::shared_ptr<FakeAutorizadora> a_;
};

// The event service of an authority that knows its notes: a registered
// cancellation makes the query answer 101 from then on, and a registered
// correction letter comes with the note's query as it was sent.
class EventosQueCancelam : public FakeEventService {
public:
    EventosQueCancelam(std::string trustedCaPem, std::shared_ptr<FakeAutorizadora> autorizadora)
        : FakeEventService(std::move(trustedCaPem)), autorizadora_(std::move(autorizadora))
    {}
    std::string answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo) override;

private:
    std::shared_ptr<FakeAutorizadora> autorizadora_;
};

// Puts the three services on a fake; the shared state is returned.
std::shared_ptr<FakeAutorizadora> addAuthorizationServices(FakeSefaz& fake, const std::string& trustedCaPem = {});

} // namespace qvtest
