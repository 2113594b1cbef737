/*
 * Plays the tax authority for NF-e notes: it judges submitted batches, hands out receipts, answers
 * queries by key and applies events. One FakeAutorizadora holds the notes, batches and scripted
 * outcomes, and the services share it through a shared_ptr, so a note authorized by one is found
 * by the others. An asynchronous batch is judged on arrival and its protocols wait under the
 * receipt number until the receipt service returns them. Tests script outcomes through the state's
 * public methods, which lock the mutex; the services lock it themselves and use the fields
 * directly.
 */
#include "tests/support/FakeAutorizacao.h"

#include "tests/support/TlsTestCertificates.h"
#include "tests/support/XmlSignatureCheck.h"

#include <cstdio>
#include <ctime>

namespace qvtest {

namespace {

const std::string kNs = kFakeNFeNamespace;

// Every "<NFe ...>...</NFe>" of a batch, as sent (notes never nest).
std::vector<std::string> notasDoLote(const std::string& xml)
{
    std::vector<std::string> notas;
    std::size_t de = 0;
    for (;;) {
        // "<NFe" also begins longer element names, so a hit counts only when a space or ">"
        // follows it. Otherwise the search goes on from the next character.
        std::size_t abre = xml.find("<NFe", de);
        while (abre != std::string::npos && xml.compare(abre, 5, "<NFe ") != 0 && xml.compare(abre, 5, "<NFe>") != 0)
            abre = xml.find("<NFe", abre + 1);
        if (abre == std::string::npos)
            return notas;
        // A note without its closing tag ends the scan, and the complete ones before it are still
        // returned.
        const std::size_t fecha = xml.find("</NFe>", abre);
        if (fecha == std::string::npos)
            return notas;
        // 6 is the length of "</NFe>". The slice has to keep the note's exact text, since its
        // signature is checked on it later.
        notas.push_back(xml.substr(abre, fecha + 6 - abre));
        de = fecha + 6;
    }
}

// The text of the first <tag>...</tag> (or <tag attr>...</tag>) of a text.
std::string textoDe(const std::string& xml, const std::string& tag)
{
    // Wraps the text in a request to reuse requestField, so the same lookup serves a single note
    // as well as a whole message.
    FakeSefazRequest r;
    r.requestXml = xml;
    return r.requestField(tag);
}

std::string chaveDaNota(const std::string& nfe)
{
    // The 7 skips Id="NFe and leaves the 44 digits of the key. A note without such an Id gives an
    // empty key.
    const std::size_t id = nfe.find("Id=\"NFe");
    return id == std::string::npos ? std::string() : nfe.substr(id + 7, 44);
}

std::string motivoDaNota(int cStat)
{
    // Standard texts for the statuses used here. Any other number a test scripts gets the general
    // refusal text, so an answer never carries an empty reason.
    switch (cStat) {
    case 100: return "Autorizado o uso da NF-e";
    case 101: return "Cancelamento de NF-e homologado";
    case 103: return "Lote recebido com sucesso";
    case 104: return "Lote processado";
    case 105: return "Lote em processamento";
    case 106: return "Lote nao localizado";
    case 110: return "Uso Denegado";
    case 135: return "Evento registrado e vinculado a NF-e";
    case 150: return "Autorizado o uso da NF-e, autorizacao fora de prazo";
    case 204: return "Rejeicao: Duplicidade de NF-e";
    case 217: return "Rejeicao: NF-e nao consta na base de dados da SEFAZ";
    case 539: return "Rejeicao: Duplicidade de NF-e com diferenca na Chave de Acesso";
    case 301: return "Uso Denegado: Irregularidade fiscal do emitente";
    case 302: return "Uso Denegado: Irregularidade fiscal do destinatario";
    case kFakeSignatureRejection: return "Rejeicao: Assinatura difere do calculado";
    default: return "Rejeicao: Nota recusada pelo roteiro do teste";
    }
}

// The part of a key that names the number: issuer, model, series and number
// (the emission type, the random code and the check digit follow it).
std::string numeroDaChave(const std::string& chave) { return chave.size() == 44 ? chave.substr(6, 28) : chave; }

// Authorized and denied notes get a protocol number and are kept.
bool comProtocolo(int cStat) { return cStat == 100 || cStat == 150 || cStat == 110 || cStat == 301 || cStat == 302; }

std::string versaoDe(const FakeSefazRequest& r) { return r.requestVersao.empty() ? "4.00" : r.requestVersao; }

} // namespace

// ---------------------------------------------------------------- state

void FakeAutorizadora::esquecerNotas()
{
    // Drops only the notes. Scripted outcomes, batches awaiting their receipt, the list of
    // received notes and the counter all stay.
    std::lock_guard<std::mutex> lock(mutex_);
    notas_.clear();
}

void FakeAutorizadora::desfecho(const std::string& chave, FakeDesfechoNota d)
{
    // The outcome stays in force for every later submission of the key, until another call
    // replaces it.
    std::lock_guard<std::mutex> lock(mutex_);
    desfechos_[chave] = std::move(d);
}

void FakeAutorizadora::consultasEmProcessamento(int n)
{
    // The number is copied into each batch as its receipt is issued, so a change affects later
    // batches and not those already waiting.
    std::lock_guard<std::mutex> lock(mutex_);
    esperas_ = n;
}

void FakeAutorizadora::registrar(FakeNotaRegistrada nota)
{
    // A protocol number is made up only when none was given and the status is one that carries it.
    // Registering a key again replaces the whole record, its events included.
    std::lock_guard<std::mutex> lock(mutex_);
    if (nota.nProt.empty() && comProtocolo(nota.cStat))
        nota.nProt = novoProtocolo(nota.chave);
    notas_[nota.chave] = std::move(nota);
}

void FakeAutorizadora::cancelar(const std::string& chave, FakeEventoDaNota evento)
{
    // Takes no lock here, because registrarEvento locks the same mutex and std::mutex cannot be
    // locked twice by one thread. The note's own cStat is left alone; the protocol query works out
    // the cancellation from the event.
    registrarEvento(chave, std::move(evento));
}

void FakeAutorizadora::registrarEvento(const std::string& chave, FakeEventoDaNota evento)
{
    std::lock_guard<std::mutex> lock(mutex_);
    if (evento.nProt.empty())
        evento.nProt = novoProtocolo(chave);
    notas_[chave].eventos.push_back(std::move(evento));
}

bool FakeAutorizadora::temNota(const std::string& chave) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return notas_.count(chave) > 0;
}

FakeNotaRegistrada FakeAutorizadora::nota(const std::string& chave) const
{
    // Returns a copy taken under the lock, so a test can read it while the server goes on
    // answering. An unknown key gives a default record, which temNota tells apart from a real one.
    std::lock_guard<std::mutex> lock(mutex_);
    auto it = notas_.find(chave);
    return it == notas_.end() ? FakeNotaRegistrada{} : it->second;
}

std::vector<FakeNotaRecebida> FakeAutorizadora::notasRecebidas() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return recebidas_;
}

std::string FakeAutorizadora::novoProtocolo(const std::string& chave)
{
    // The caller must hold the mutex. The result has 15 digits: "1", the first two of the key,
    // "26" and the counter in ten places, so a key starting with 35 and a counter reaching 1 give
    // 135260000000001. Receipts draw on the same counter, so gaps between protocol numbers are
    // normal.
    char buf[32];
    std::snprintf(buf, sizeof buf, "1%s26%010lld", chave.substr(0, 2).c_str(), ++contador_);
    return buf;
}

std::string FakeAutorizadora::protNFe(const Protocolo& p, const std::string& tpAmb, const std::string& versao) const
{
    // Shared by the batch, receipt and query answers so that all three show a protocol alike.
    // Without a protocol number, as for a rejected note, both the Id attribute and nProt are left
    // out; an empty digest leaves out digVal.
    std::string x = "<protNFe versao=\"" + versao + "\"><infProt";
    if (!p.nProt.empty())
        x += " Id=\"ID" + p.nProt + "\"";
    x += "><tpAmb>" + tpAmb + "</tpAmb><verAplic>" + verAplic + "</verAplic><chNFe>" + p.chave + "</chNFe><dhRecbto>"
         + fakeNowInBrasilia() + "</dhRecbto>";
    if (!p.nProt.empty())
        x += "<nProt>" + p.nProt + "</nProt>";
    if (!p.digVal.empty())
        x += "<digVal>" + p.digVal + "</digVal>";
    return x + "<cStat>" + std::to_string(p.cStat) + "</cStat><xMotivo>" + p.xMotivo + "</xMotivo></infProt></protNFe>";
}

// ---------------------------------------------------------- authorization

FakeAutorizacaoService::FakeAutorizacaoService(std::shared_ptr<FakeAutorizadora> autorizadora, std::string trustedCaPem)
    : a_(std::move(autorizadora)), trustedCaPem_(std::move(trustedCaPem))
{}

std::string FakeAutorizacaoService::answer(const FakeSefazRequest& request, int cStatLote,
                                           const std::string& xMotivoLote)
{
    const std::string tpAmb = textoDe(request.requestXml, "tpAmb").empty() ? "2" : textoDe(request.requestXml, "tpAmb");
    const std::vector<std::string> notas = notasDoLote(request.requestXml);
    // The state code comes from the first two digits of the first note's key, with 35 when the
    // batch has no readable key.
    const std::string primeiraChave = notas.empty() ? std::string() : chaveDaNota(notas.front());
    const std::string cUF = primeiraChave.size() >= 2 ? primeiraChave.substr(0, 2) : "35";
    std::string x = "<retEnviNFe versao=\"" + versaoDe(request) + "\" xmlns=\"" + kNs + "\"><tpAmb>"
                    + textoDe(notas.empty() ? std::string() : notas.front(), "tpAmb") + "</tpAmb><verAplic>"
                    + a_->verAplic + "</verAplic>";
    // A scripted batch status answers the batch alone (each note's
    // signature is judged below, not by the first one found).
    if (cStatLote != 0 && cStatLote != kFakeSignatureRejection)
        return x + "<cStat>" + std::to_string(cStatLote) + "</cStat><xMotivo>"
               + (xMotivoLote.empty() ? motivoDaNota(cStatLote) : xMotivoLote) + "</xMotivo><cUF>" + cUF
               + "</cUF><dhRecbto>" + fakeNowInBrasilia() + "</dhRecbto></retEnviNFe>";

    // Held until the answer is complete, as the code below touches the shared fields directly and
    // calls novoProtocolo, which relies on it. Calling registrar or another locking method from
    // here would deadlock.
    std::lock_guard<std::mutex> lock(a_->mutex_);
    FakeAutorizadora::Lote lote;
    lote.tpAmb = tpAmb;
    for (const std::string& nfe : notas) {
        FakeNotaRecebida recebida;
        recebida.chave = chaveDaNota(nfe);
        recebida.digestValue = textoDe(nfe, "DigestValue");
        // Each note is checked on its own text, so one bad signature rejects that note and leaves
        // the others in the batch alone. The verdict is recorded even for notes that end up
        // rejected.
        const XmlSignatureVerdict v = checkXmlSignature(nfe, trustedCaPem_);
        recebida.assinaturaValida = v.valid;
        recebida.mensagemAssinatura = v.message;
        a_->recebidas_.push_back(recebida);

        // A scripted outcome comes first, then 204 for a key already authorized, then 539 for its
        // number authorized under another key, and otherwise the default outcome. Denied notes do
        // not count as duplicates. As notes are stored inside this loop, a key repeated within one
        // batch meets its own first copy.
        FakeDesfechoNota d;
        auto it = a_->desfechos_.find(recebida.chave);
        if (it != a_->desfechos_.end())
            d = it->second;
        else if (const auto held = a_->notas_.find(recebida.chave);
                 held != a_->notas_.end() && (held->second.cStat == 100 || held->second.cStat == 150))
            d.cStat = 204; // a note it already holds is a duplicate
        else
            for (const auto& [chave, registrada] : a_->notas_)
                if (chave != recebida.chave && numeroDaChave(chave) == numeroDaChave(recebida.chave)
                    && (registrada.cStat == 100 || registrada.cStat == 150)) {
                    // Its number stands authorized under another key.
                    d.cStat = 539;
                    // Only characters 6 to 33 of the key are compared. Keys ending in
                    // 0000001231000001230 and 0000001231000009990 share number 000000123, so the
                    // second is refused and the text names the key that holds it.
                    d.xMotivo = motivoDaNota(539) + " [chNFe:" + chave + "]";
                    break;
                }
        FakeAutorizadora::Protocolo p;
        // A script may name another key in the protocol; the note is then stored under that key
        // too.
        p.chave = d.chaveNoProtocolo.empty() ? recebida.chave : d.chaveNoProtocolo;
        // A bad signature overrides every outcome, scripted ones included.
        p.cStat = v.valid ? d.cStat : kFakeSignatureRejection;
        // The scripted text is dropped when the signature fails, since it would describe a
        // different status.
        p.xMotivo = d.xMotivo.empty() || !v.valid ? motivoDaNota(p.cStat) : d.xMotivo;
        p.digVal = d.digVal.empty() ? recebida.digestValue : d.digVal;
        // Rejected notes are not stored, so a 204 leaves the earlier record and its protocol
        // number as they were.
        if (comProtocolo(p.cStat)) {
            p.nProt = a_->novoProtocolo(p.chave);
            FakeNotaRegistrada n;
            n.chave = p.chave;
            n.cStat = p.cStat;
            n.xMotivo = p.xMotivo;
            n.nProt = p.nProt;
            n.digVal = p.digVal;
            // Characters 6 to 19 of the key are the issuer's CNPJ: 35240511222333000181... gives
            // 11222333000181. The query service writes it into the note's events.
            n.cnpj = recebida.chave.substr(6, 14);
            a_->notas_[p.chave] = n;
        }
        lote.protocolos.push_back(p);
    }

    // A synchronous request gets its protocols in this same answer, and no receipt or stored batch
    // is made.
    if (textoDe(request.requestXml, "indSinc") == "1") {
        x += "<cStat>104</cStat><xMotivo>" + motivoDaNota(104) + "</xMotivo><cUF>" + cUF + "</cUF><dhRecbto>"
             + fakeNowInBrasilia() + "</dhRecbto>";
        for (const auto& p : lote.protocolos)
            x += a_->protNFe(p, tpAmb, versaoDe(request));
        return x + "</retEnviNFe>";
    }

    // The receipt has 15 digits: the state code, "1" and the shared counter in twelve places, for
    // example 351000000000002.
    char recibo[32];
    std::snprintf(recibo, sizeof recibo, "%s1%012lld", cUF.c_str(), ++a_->contador_);
    lote.esperas = a_->esperas_;
    a_->lotes_[recibo] = lote;
    return x + "<cStat>103</cStat><xMotivo>" + motivoDaNota(103) + "</xMotivo><cUF>" + cUF + "</cUF><dhRecbto>"
           + fakeNowInBrasilia() + "</dhRecbto><infRec><nRec>" + recibo + "</nRec><tMed>1</tMed></infRec></retEnviNFe>";
}

// ------------------------------------------------------------- receipts

std::string FakeRetAutorizacaoService::answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo)
{
    const std::string recibo = textoDe(request.requestXml, "nRec");
    const std::string tpAmb = textoDe(request.requestXml, "tpAmb");
    std::string x = "<retConsReciNFe versao=\"" + versaoDe(request) + "\" xmlns=\"" + kNs + "\"><tpAmb>" + tpAmb
                    + "</tpAmb><verAplic>" + a_->verAplic + "</verAplic><nRec>" + recibo + "</nRec>";
    // The receipt begins with the state code that the authorization service put there, so no batch
    // lookup is needed.
    const std::string cUF = recibo.size() >= 2 ? recibo.substr(0, 2) : "35";
    // Leaves the root element open, so that protocols can be appended after the header; each
    // caller closes it.
    auto fim = [&](int c, const std::string& m) {
        return x + "<cStat>" + std::to_string(c) + "</cStat><xMotivo>" + (m.empty() ? motivoDaNota(c) : m)
               + "</xMotivo><cUF>" + cUF + "</cUF><dhRecbto>" + fakeNowInBrasilia() + "</dhRecbto>";
    };
    // A scripted status answers before the batch is looked up, so it does not use up one of the
    // waiting turns.
    if (cStat != 0)
        return fim(cStat, xMotivo) + "</retConsReciNFe>";
    std::lock_guard<std::mutex> lock(a_->mutex_);
    auto it = a_->lotes_.find(recibo);
    if (it == a_->lotes_.end())
        return fim(106, "") + "</retConsReciNFe>";
    // With two turns set, the first two queries get 105 and the third gets the protocols. The
    // batch is kept afterwards, so asking again returns the same results.
    if (it->second.esperas > 0) {
        --it->second.esperas;
        return fim(105, "") + "</retConsReciNFe>";
    }
    std::string r = fim(104, "");
    // The environment is the one the batch was sent with, not the one in this query.
    for (const auto& p : it->second.protocolos)
        r += a_->protNFe(p, it->second.tpAmb, versaoDe(request));
    return r + "</retConsReciNFe>";
}

// ------------------------------------------------------- protocol query

std::string FakeConsultaProtocoloService::answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo)
{
    const std::string chave = textoDe(request.requestXml, "chNFe");
    const std::string tpAmb = textoDe(request.requestXml, "tpAmb");
    const std::string versao = versaoDe(request);
    std::string x = "<retConsSitNFe versao=\"" + versao + "\" xmlns=\"" + kNs + "\"><tpAmb>" + tpAmb
                    + "</tpAmb><verAplic>" + a_->verAplic + "</verAplic>";
    // Like the receipt header, this leaves the root open for the protocol and the events.
    auto cabecalho = [&](int c, const std::string& m) {
        return x + "<cStat>" + std::to_string(c) + "</cStat><xMotivo>" + (m.empty() ? motivoDaNota(c) : m)
               + "</xMotivo><cUF>" + chave.substr(0, 2) + "</cUF><dhRecbto>" + fakeNowInBrasilia()
               + "</dhRecbto><chNFe>" + chave + "</chNFe>";
    };
    if (cStat != 0)
        return cabecalho(cStat, xMotivo) + "</retConsSitNFe>";
    std::lock_guard<std::mutex> lock(a_->mutex_);
    auto it = a_->notas_.find(chave);
    if (it == a_->notas_.end())
        return cabecalho(217, "") + "</retConsSitNFe>";
    const FakeNotaRegistrada& n = it->second;
    // One cancelling event is enough, wherever it stands in the list; a correction letter (110110)
    // leaves the note's status as it is.
    bool cancelada = false;
    for (const auto& e : n.eventos)
        cancelada = cancelada || e.tpEvento == "110111" || e.tpEvento == "110112";
    // A cancelled note answers 101 at the top, while the protocol appended below still shows the
    // original status, such as 100. Clients therefore see both the authorization and its
    // cancellation.
    std::string r = cabecalho(cancelada ? 101 : n.cStat, cancelada ? "" : n.xMotivo);
    FakeAutorizadora::Protocolo p;
    p.chave = n.chave;
    p.cStat = n.cStat;
    // Notes registered by a test may have no text, so the standard one for their status fills in.
    p.xMotivo = n.xMotivo.empty() ? motivoDaNota(n.cStat) : n.xMotivo;
    p.nProt = n.nProt;
    p.digVal = n.digVal;
    r += a_->protNFe(p, tpAmb, versao);
    for (const auto& e : n.eventos) {
        // Two digits in the Id only, so sequence 1 gives an Id ending in "01" while nSeqEvento
        // says 1.
        const std::string seq = (e.nSeqEvento < 10 ? "0" : "") + std::to_string(e.nSeqEvento);
        const std::string id = "ID" + e.tpEvento + n.chave + seq;
        // A stored detEvento goes out verbatim. Without one, a detail is built from the
        // description, the justification and the protocol number of the note itself, not that of
        // the event. The answer half always reports 135, because only registered events are kept.
        r += "<procEventoNFe versao=\"1.00\"><evento versao=\"1.00\"><infEvento Id=\"" + id + "\"><cOrgao>"
             + n.chave.substr(0, 2) + "</cOrgao><tpAmb>" + tpAmb + "</tpAmb><CNPJ>" + n.cnpj + "</CNPJ><chNFe>"
             + n.chave + "</chNFe><dhEvento>" + e.dhEvento + "</dhEvento><tpEvento>" + e.tpEvento
             + "</tpEvento><nSeqEvento>" + std::to_string(e.nSeqEvento) + "</nSeqEvento><verEvento>1.00</verEvento>"
             + (e.detEvento.empty() ? "<detEvento versao=\"1.00\"><descEvento>" + e.descEvento + "</descEvento><nProt>"
                                          + n.nProt + "</nProt><xJust>" + e.xJust + "</xJust></detEvento>"
                                    : e.detEvento)
             + "</infEvento></evento><retEvento versao=\"1.00\"><infEvento Id=\"ID" + e.nProt + "\"><tpAmb>" + tpAmb
             + "</tpAmb><verAplic>" + a_->verAplic + "</verAplic><cOrgao>" + n.chave.substr(0, 2)
             + "</cOrgao><cStat>135</cStat><xMotivo>" + motivoDaNota(135) + "</xMotivo><chNFe>" + n.chave
             + "</chNFe><tpEvento>" + e.tpEvento + "</tpEvento><xEvento>" + e.descEvento
             + " registrado</xEvento><nSeqEvento>" + std::to_string(e.nSeqEvento) + "</nSeqEvento><dhRegEvento>"
             + e.dhRegEvento + "</dhRegEvento><nProt>" + e.nProt + "</nProt></infEvento></retEvento></procEventoNFe>";
    }
    return r + "</retConsSitNFe>";
}

std::shared_ptr<FakeAutorizadora> addAuthorizationServices(FakeSefaz& fake, const std::string& trustedCaPem)
{
    // The services belong to the fake server, while the returned pointer lets the test script and
    // inspect the same state. With no CA given, signatures are checked against the shared test CA.
    auto a = std::make_shared<FakeAutorizadora>();
    fake.addService(std::make_unique<FakeAutorizacaoService>(
        a, trustedCaPem.empty() ? TlsTestCertificates::shared().caPem : trustedCaPem));
    fake.addService(std::make_unique<FakeRetAutorizacaoService>(a));
    fake.addService(std::make_unique<FakeConsultaProtocoloService>(a));
    return a;
}

std::string EventosQueCancelam::answer(const FakeSefazRequest& request, int cStat, const std::string& xMotivo)
{
    // The base class records the event and answers, without touching the notes. Comparing the
    // counts before and after shows whether this request added an event.
    const size_t antes = eventos().size();
    std::string resposta = FakeEventService::answer(request, cStat, xMotivo);
    const auto vistos = eventos();
    // Both success statuses count, 135 and 155; a refused event must leave the note unchanged.
    const bool registrado = resposta.find("<cStat>135</cStat>") != std::string::npos
                            || resposta.find("<cStat>155</cStat>") != std::string::npos;
    if (vistos.size() != antes + 1 || !registrado)
        return resposta;
    // Exactly one event was added, so the last one is taken as the event this request brought.
    const FakeEventoRecebido& e = vistos.back();
    if (e.tpEvento == "110111") {
        autorizadora_->cancelar(e.chNFe);
    } else if (e.tpEvento == "110110") {
        // The letter keeps the detail exactly as received, so a later protocol query returns the
        // same correction text that was sent. Event types other than these two change nothing in
        // the notes.
        FakeEventoDaNota carta;
        carta.tpEvento = e.tpEvento;
        carta.nSeqEvento = std::stoi(e.nSeqEvento);
        carta.descEvento = "Carta de Correcao";
        carta.detEvento = e.detalhe;
        autorizadora_->registrarEvento(e.chNFe, carta);
    }
    return resposta;
}

} // namespace qvtest
