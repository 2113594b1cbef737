/*
 * Runs one exchange on a thread of its own while the caller polls for the outcome. The constructor
 * fills a shared state and starts the thread, Execute sends and leaves an answer or an error text
 * there, and the getters read both under the state's mutex.
 */
#include "fiscal/base/DFeSendThread.h"

#include "fiscal/base/QvException.h"

namespace qvfiscal {

TDFeSendThread::TDFeSendThread(std::shared_ptr<std::mutex> travaEnvio, const TDFeSSLHttpClass* modelo,
                               const std::string& AConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                               const std::string& AMimeType)
{
    if (!travaEnvio || !modelo || AConteudoXML.empty() || AURL.empty())
        throw EQvDFeException("TDFeSendThread, parâmetros inválidos");
    FEstado = std::make_shared<Estado>();
    FEstado->trava = std::move(travaEnvio);
    FEstado->http = modelo->CriarNovo();
    FEstado->conteudo = AConteudoXML;
    FEstado->url = AURL;
    FEstado->soapAction = ASoapAction;
    FEstado->mimeType = AMimeType;
    // Must come last, since the thread may read the state at once; the copied shared_ptr gives
    // Execute its own hold on it.
    FThread = std::thread(&TDFeSendThread::Execute, FEstado);
}

TDFeSendThread::~TDFeSendThread()
{
    Abort();
    if (FThread.joinable())
        FThread.join();
}

void TDFeSendThread::Execute(std::shared_ptr<Estado> e)
{
    try {
        std::lock_guard<std::mutex> trava(*e->trava);
        std::string resposta = e->http->Enviar(e->conteudo, e->url, e->soapAction, e->mimeType, "", true);
        // Taken only after Enviar returns, so polling never waits for the network.
        std::lock_guard<std::mutex> lock(e->m);
        e->response = std::move(resposta);
    } catch (const std::exception& ex) {
        std::lock_guard<std::mutex> lock(e->m);
        e->exceptMessage = ex.what();
    }
    e->enviado = true;
    e->terminou = true;
}

bool TDFeSendThread::Done() const
{
    std::lock_guard<std::mutex> lock(FEstado->m);
    // An empty answer leaves both texts blank; terminou is what reports it.
    return FEstado->terminou || !FEstado->response.empty() || !FEstado->exceptMessage.empty();
}

bool TDFeSendThread::Terminated() const { return FEstado->terminou; }

std::string TDFeSendThread::Response() const
{
    std::lock_guard<std::mutex> lock(FEstado->m);
    return FEstado->response;
}

std::string TDFeSendThread::ExceptMessage() const
{
    std::lock_guard<std::mutex> lock(FEstado->m);
    return FEstado->exceptMessage;
}

void TDFeSendThread::Abort()
{
    // The exchange lets Abortar run at most once, and not after Execute has set enviado.
    if (!FEstado->enviado.exchange(true))
        FEstado->http->Abortar();
}

} // namespace qvfiscal
