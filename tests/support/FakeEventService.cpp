/*
 * Cuts a batch of events out of the request as plain text, judges each one and builds the answer
 * by joining strings. Each event is recorded first, then takes its status from the script or the
 * default, and a bad signature overrides both. The script, the record and the protocol counter
 * share one mutex, since tests read and feed them while the server answers.
 */
#include "tests/support/FakeEventService.h"

#include "tests/support/XmlSignatureCheck.h"

#include <algorithm>
#include <cstdio>
#include <utility>

namespace qvtest {

namespace {

// The element texts "<nome ...>...</nome>" of the text, in order (the
// events of a batch are never nested).
std::vector<std::string> elementos(const std::string& xml, const std::string& nome)
{
    std::vector<std::string> r;
    const std::string fecha = "</" + nome + ">";
    for (std::size_t p = xml.find("<" + nome); p != std::string::npos; p = xml.find("<" + nome, p + 1)) {
        // The character after the name tells "<evento>" or "<evento Id=" from a longer name that
        // merely starts the same way, which is skipped.
        const char c = p + 1 + nome.size() < xml.size() ? xml[p + 1 + nome.size()] : '\0';
        if (c != ' ' && c != '>')
            continue;
        const std::size_t f = xml.find(fecha, p);
        // An element that is never closed ends the search; those found before it are still
        // returned.
        if (f == std::string::npos)
            break;
        r.push_back(xml.substr(p, f + fecha.size() - p));
        p = f;
    }
    return r;
}

// Text of the first element of that name, found only when its opening tag has no attributes. A
// missing, unclosed or empty element gives an empty string, so callers can't tell these apart.
std::string campo(const std::string& xml, const std::string& nome)
{
    const std::size_t p = xml.find("<" + nome + ">");
    if (p == std::string::npos)
        return {};
    const std::size_t inicio = p + nome.size() + 2;
    const std::size_t f = xml.find("</" + nome + ">", inicio);
    return f == std::string::npos ? std::string() : xml.substr(inicio, f - inicio);
}

// The event's description as the schema of the answer takes it (5 to 60
// characters): "EPEC" grows, the long tax-reform texts are cut on a
// character boundary.
std::string descricaoRegistrada(const std::string& evento)
{
    std::string d = campo(evento, "descEvento");
    if (d.size() < 5)
        d = "Evento " + d;
    // Counts characters but advances in bytes: each round takes a lead byte and the UTF-8
    // continuation bytes (10xxxxxx) after it. A two-byte "ç" is one of the 60 characters, and the
    // cut never splits it.
    std::size_t bytes = 0;
    for (int caracteres = 0; bytes < d.size() && caracteres < 60; ++caracteres)
        do
            ++bytes;
        while (bytes < d.size() && (static_cast<unsigned char>(d[bytes]) & 0xC0) == 0x80);
    return d.substr(0, bytes);
}

std::string motivoDoEvento(int cStat)
{
    switch (cStat) {
    case 135: return "Evento registrado e vinculado a NF-e";
    case 136: return "Evento registrado, mas nao vinculado a NF-e";
    case 155: return "Cancelamento homologado fora de prazo";
    case 573: return "Rejeicao: Duplicidade de Evento";
    case kFakeSignatureRejection: return "Rejeicao: Assinatura difere do calculado";
    default: return "Rejeicao: Evento recusado pelo roteiro do teste";
    }
}

} // namespace

FakeEventService::FakeEventService(std::string trustedCaPem) : trustedCaPem_(std::move(trustedCaPem)) {}

void FakeEventService::roteiroDosEventos(std::vector<int> cStats)
{
    std::lock_guard<std::mutex> lock(mutex_);
    // Adds to what is still queued, so two calls script one longer sequence.
    roteiro_.insert(roteiro_.end(), cStats.begin(), cStats.end());
}

std::vector<FakeEventoRecebido> FakeEventService::eventos() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return eventos_;
}

std::string FakeEventService::answer(const FakeSefazRequest& request, int cStatLote, const std::string& xMotivoLote)
{
    const std::string ns = kFakeNFeNamespace;
    const std::string versao = request.requestVersao.empty() ? "1.00" : request.requestVersao;
    const std::vector<std::string> lote = elementos(request.requestXml, "evento");
    std::string cabecalho = "<retEnvEvento versao=\"" + versao + "\" xmlns=\"" + ns + "\"><idLote>"
                            + campo(request.requestXml, "idLote") + "</idLote><tpAmb>"
                            + (lote.empty() ? "2" : campo(lote.front(), "tpAmb")) + "</tpAmb><verAplic>" + verAplic
                            + "</verAplic><cOrgao>" + (lote.empty() ? "" : campo(lote.front(), "cOrgao")) + "</cOrgao>";
    // The signature verdict of the whole request means nothing here: each
    // event is judged on its own below.
    if (cStatLote != 0 && cStatLote != kFakeSignatureRejection)
        return cabecalho + "<cStat>" + std::to_string(cStatLote) + "</cStat><xMotivo>" + xMotivoLote
               + "</xMotivo></retEnvEvento>";

    std::vector<std::string> respostas;
    // Held until the method returns, aoResponder included, so that callback must not call
    // eventos() or roteiroDosEventos() on this object: the mutex is not recursive.
    std::lock_guard<std::mutex> lock(mutex_);
    for (const std::string& evento : lote) {
        FakeEventoRecebido recebido;
        recebido.path = request.path;
        recebido.chNFe = campo(evento, "chNFe");
        recebido.tpEvento = campo(evento, "tpEvento");
        recebido.nSeqEvento = campo(evento, "nSeqEvento");
        recebido.cOrgao = campo(evento, "cOrgao");
        const std::vector<std::string> det = elementos(evento, "detEvento");
        recebido.detalhe = det.empty() ? std::string() : det.front();
        const XmlSignatureVerdict v = checkXmlSignature(evento, trustedCaPem_);
        recebido.assinaturaPresente = v.present;
        recebido.assinaturaValida = v.valid;
        recebido.mensagemAssinatura = v.message;
        eventos_.push_back(recebido);

        int cStat = 135;
        // Each event takes its script entry even when its signature is bad. With 136 and 573
        // queued and a bad first signature, the first event gets the rejection and the second gets
        // 573, not 136.
        if (!roteiro_.empty()) {
            cStat = roteiro_.front();
            roteiro_.pop_front();
        }
        if (!v.valid)
            cStat = kFakeSignatureRejection;
        const bool registrado = cStat == 135 || cStat == 136 || cStat == 155;
        char protocolo[32] = "";
        // The counter moves only for registered events, so rejections leave no gaps. For cOrgao 41
        // the first number is "1", "41", "25" and "0000000001": 141250000000001, 15 digits.
        if (registrado)
            std::snprintf(protocolo, sizeof protocolo, "1%s25%010lld", recebido.cOrgao.c_str(), ++protocolo_);

        std::string inf = std::string("<retEvento versao=\"") + versao + "\"><infEvento"
                          + (registrado ? std::string(" Id=\"ID") + protocolo + "\"" : std::string()) + "><tpAmb>"
                          + campo(evento, "tpAmb") + "</tpAmb><verAplic>" + verAplic + "</verAplic><cOrgao>"
                          + recebido.cOrgao + "</cOrgao><cStat>" + std::to_string(cStat) + "</cStat><xMotivo>"
                          + motivoDoEvento(cStat) + "</xMotivo><chNFe>" + recebido.chNFe + "</chNFe>";
        if (!semTipoESequencia)
            inf += "<tpEvento>" + recebido.tpEvento + "</tpEvento><xEvento>" + descricaoRegistrada(evento)
                   + "</xEvento><nSeqEvento>" + recebido.nSeqEvento + "</nSeqEvento>";
        // The EPEC answer names the author's authority too.
        if (recebido.tpEvento == "110140")
            inf += "<cOrgaoAutor>" + campo(evento, "cOrgaoAutor") + "</cOrgaoAutor>";
        inf += "<dhRegEvento>" + fakeNowInBrasilia() + "</dhRegEvento>";
        if (registrado)
            inf += std::string("<nProt>") + protocolo + "</nProt>";
        respostas.push_back(inf + "</infEvento></retEvento>");
    }
    if (ordemInvertida)
        std::reverse(respostas.begin(), respostas.end());
    std::string x = cabecalho + "<cStat>128</cStat><xMotivo>Lote de Evento Processado</xMotivo>";
    for (const std::string& r : respostas)
        x += r;
    // The callback is taken out of the field before it runs, which makes it run once and lets it
    // set a new one for the following batch.
    if (aoResponder)
        std::exchange(aoResponder, nullptr)();
    return x + "</retEnvEvento>";
}

} // namespace qvtest
