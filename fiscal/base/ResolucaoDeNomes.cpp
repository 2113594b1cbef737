/*
 * Decides whether name lookup works by asking the reference names in parallel, each in a detached
 * thread that runs the blocking getaddrinfo. The threads and the waiting caller share one
 * heap-allocated Consultas, whose mutex guards the counter and the outcome. The configured list
 * has a mutex of its own and is copied before the lookups start.
 */
#include "fiscal/base/ResolucaoDeNomes.h"

#include <condition_variable>
#include <memory>
#include <mutex>
#include <thread>

#include <netdb.h>
#include <sys/socket.h>

namespace qvfiscal {

namespace {

const std::vector<std::string>& NomesPadrao()
{
    static const std::vector<std::string> nomes = {"www.nfe.fazenda.gov.br", "nfe.svrs.rs.gov.br",
                                                   "www.sefazvirtual.fazenda.gov.br"};
    return nomes;
}

std::mutex& TravaDosNomes()
{
    static std::mutex m;
    return m;
}

std::vector<std::string>& NomesDefinidos()
{
    static std::vector<std::string> nomes;
    return nomes;
}

// What the lookups tell the one who waits for them; shared with every
// lookup, which may outlive the wait.
struct Consultas {
    std::mutex m;
    std::condition_variable cv;
    size_t pendentes = 0;
    bool resolveu = false;
};

bool Resolve(const std::string& nome)
{
    addrinfo dicas{};
    dicas.ai_socktype = SOCK_STREAM;
    addrinfo* resultado = nullptr;
    const int erro = ::getaddrinfo(nome.c_str(), nullptr, &dicas, &resultado);
    if (resultado)
        ::freeaddrinfo(resultado);
    return erro == 0;
}

} // namespace

void DefinirNomesDeReferencia(std::vector<std::string> nomes)
{
    const std::lock_guard<std::mutex> trava(TravaDosNomes());
    NomesDefinidos() = std::move(nomes);
}

std::vector<std::string> NomesDeReferencia()
{
    const std::lock_guard<std::mutex> trava(TravaDosNomes());
    // Returned by value, so the copy is made while the lock is held.
    return NomesDefinidos().empty() ? NomesPadrao() : NomesDefinidos();
}

bool AlgumNomeResolve(std::chrono::milliseconds limite)
{
    const std::vector<std::string> nomes = NomesDeReferencia();
    auto estado = std::make_shared<Consultas>();
    estado->pendentes = nomes.size();
    // Each thread holds its own copy of the pointer and of the name, since this function may
    // return before the lookup does.
    for (const std::string& nome : nomes)
        std::thread([estado, nome] {
            const bool ok = Resolve(nome);
            const std::lock_guard<std::mutex> trava(estado->m);
            --estado->pendentes;
            estado->resolveu = estado->resolveu || ok;
            estado->cv.notify_all();
        }).detach();
    std::unique_lock<std::mutex> trava(estado->m);
    // The condition is tested before sleeping too, so lookups that have already ended are not
    // missed; once every name has failed the wait ends before the limit.
    estado->cv.wait_for(trava, limite, [&estado] { return estado->resolveu || estado->pendentes == 0; });
    return estado->resolveu;
}

} // namespace qvfiscal
