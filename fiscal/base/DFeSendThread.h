#pragma once
// One exchange on a thread of its own, under the facade's send lock, so the
// caller can give up at a deadline. The thread's state is shared with the
// thread itself: an abandoned thread never touches freed memory, and whoever
// keeps the object (the facade) joins it when it is destroyed.
#include "fiscal/base/DFeSSLHttpClass.h"

#include <atomic>
#include <memory>
#include <mutex>
#include <string>
#include <thread>

namespace qvfiscal {

class TDFeSendThread {
public:
    // Starts at once. No lock, no strategy, an empty text or an empty address
    // raise "TDFeSendThread, parâmetros inválidos".
    TDFeSendThread(std::shared_ptr<std::mutex> travaEnvio, const TDFeSSLHttpClass* modelo,
                   const std::string& AConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                   const std::string& AMimeType);
    // Aborts an exchange still running and waits for the thread.
    ~TDFeSendThread();
    TDFeSendThread(const TDFeSendThread&) = delete;
    TDFeSendThread& operator=(const TDFeSendThread&) = delete;

    // The thread ended, or an answer or an error arrived.
    bool Done() const;
    bool Terminated() const;
    std::string Response() const;
    std::string ExceptMessage() const;
    // Asks the running exchange to stop (from any thread).
    void Abort();

private:
    struct Estado {
        std::shared_ptr<std::mutex> trava;
        std::unique_ptr<TDFeSSLHttpClass> http;
        std::string conteudo, url, soapAction, mimeType;
        mutable std::mutex m;
        std::string response, exceptMessage;
        std::atomic<bool> enviado{false}; // the exchange is over (or was given up)
        std::atomic<bool> terminou{false};
    };
    static void Execute(std::shared_ptr<Estado> estado);

    std::shared_ptr<Estado> FEstado;
    std::thread FThread;
};

} // namespace qvfiscal
