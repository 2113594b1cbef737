/*
 * Talks to a bank's PIX API over HTTPS: it turns charge, refund and query requests into JSON,
 * sends them and reads the answers into the qvpix records. These operations go through chamar,
 * which builds the address, has obterToken supply a bearer token and hands the exchange to trocar;
 * the token request passes through trocar too. The token and its expiry are kept between calls,
 * while problema_ describes the current call's failure and is cleared when the next call begins. A
 * non-empty problema_.json means the failure is already described, so later steps leave it alone.
 * A free function at the end rewrites Banco do Brasil's query answers.
 */
#include "payments/pixapi/ProvedorPixApi.h"

#include "fiscal/base/CurlHttpEngine.h"

#include <QFile>
#include <QDeadlineTimer>
#include <QUrl>
#include <nlohmann/json.hpp>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/x509.h>

#include <memory>

using json = nlohmann::json;
using namespace qvpix;

namespace {

std::string utf8(const QString& s) { return s.toStdString(); }

// Reads a field as text whatever its JSON type: a string comes without quotes, a number as written
// by dump (3600 gives "3600"), and a missing or null field, or an `o` that is no object, gives "".
// The readers below lean on this and do not check each field.
QString texto(const json& o, const char* chave)
{
    if (!o.is_object())
        return {};
    const auto it = o.find(chave);
    if (it == o.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    return QString::fromStdString(it->dump());
}

// With exceptions turned off, a body that is not JSON parses to a discarded value; it becomes a
// null value here, from which texto reads only empty fields.
json ler(const QString& corpo)
{
    json j = json::parse(corpo.toStdString(), nullptr, false);
    return j.is_discarded() ? json() : j;
}

// Fields the answer lacks stay empty, and a missing "revisao" becomes 0 through toInt. The
// contains tests are needed because operator[] on a const json requires the key to exist.
Cobranca lerCobranca(const json& o)
{
    Cobranca c;
    c.txId = texto(o, "txid");
    c.revisao = texto(o, "revisao").toInt();
    c.status = StatusCobrancaDeTexto(texto(o, "status"));
    c.location = texto(o, "location");
    // The address may stand at the top level or inside "loc"; the nested one is read only when the
    // first is empty.
    if (c.location.isEmpty() && o.is_object() && o.contains("loc"))
        c.location = texto(o["loc"], "location");
    c.pixCopiaECola = texto(o, "pixCopiaECola");
    if (o.is_object() && o.contains("valor"))
        c.valorOriginal = texto(o["valor"], "original");
    if (o.is_object() && o.contains("calendario"))
        c.criacao = texto(o["calendario"], "criacao");
    // Of the payments received only the end-to-end ids are kept; ConsultarPix fetches the details
    // of one of them.
    if (o.is_object() && o.contains("pix") && o["pix"].is_array())
        for (const json& p : o["pix"])
            c.pixRecebidos.push_back(texto(p, "endToEndId"));
    return c;
}

Devolucao lerDevolucao(const json& o)
{
    Devolucao d;
    d.id = texto(o, "id");
    d.rtrId = texto(o, "rtrId");
    d.valor = texto(o, "valor");
    d.status = StatusDevolucaoDeTexto(texto(o, "status"));
    return d;
}

// Reads a whole (small) file; false when it cannot.
bool lerArquivo(const QString& nome, QByteArray& dados)
{
    QFile f(nome);
    if (nome.isEmpty() || !f.open(QIODevice::ReadOnly))
        return false;
    dados = f.readAll();
    return true;
}

// One deleter with an overload per OpenSSL type, so that unique_ptr frees each handle with its own
// function on every return path.
struct Liberar {
    void operator()(BIO* b) const { BIO_free(b); }
    void operator()(X509* x) const { X509_free(x); }
    void operator()(EVP_PKEY* k) const { EVP_PKEY_free(k); }
    void operator()(PKCS12* p) const { PKCS12_free(p); }
};

// PEM certificate and key as PKCS#12 bytes under `senha`; empty when they
// do not read.
std::string pfxDePem(const QByteArray& certificado, const QByteArray& chave, const std::string& senha)
{
    // The memory BIOs read straight from the byte arrays without copying them, so both arrays must
    // outlive the BIOs.
    std::unique_ptr<BIO, Liberar> bc(BIO_new_mem_buf(certificado.constData(), static_cast<int>(certificado.size())));
    std::unique_ptr<BIO, Liberar> bk(BIO_new_mem_buf(chave.constData(), static_cast<int>(chave.size())));
    // The PEM readers skip blocks of other kinds, which is why the same file contents can be
    // passed as certificate and as key.
    std::unique_ptr<X509, Liberar> x(PEM_read_bio_X509(bc.get(), nullptr, nullptr, nullptr));
    std::unique_ptr<EVP_PKEY, Liberar> k(PEM_read_bio_PrivateKey(bk.get(), nullptr, nullptr, nullptr));
    if (!x || !k)
        return {};
    // The zeros leave the encryption and iteration choices to OpenSSL's defaults; the null before
    // them means that no further chain certificates are packed.
    std::unique_ptr<PKCS12, Liberar> p12(
        PKCS12_create(senha.c_str(), nullptr, k.get(), x.get(), nullptr, 0, 0, 0, 0, 0));
    if (!p12)
        return {};
    // With a null pointer i2d_PKCS12 allocates the buffer itself, so the bytes are copied out and
    // the buffer is released with OPENSSL_free.
    unsigned char* der = nullptr;
    const int n = i2d_PKCS12(p12.get(), &der);
    if (n <= 0)
        return {};
    std::string out(reinterpret_cast<const char*>(der), static_cast<std::size_t>(n));
    OPENSSL_free(der);
    return out;
}

} // namespace

ProvedorPixApi::ProvedorPixApi(ConfiguracaoPixApi configuracao) : cfg_(std::move(configuracao)) {}

// The sign is taken apart first because integer division would lose it: -5 cents gives 0 whole and
// 5 hundredths, hence "-0.05". The cents are padded to two digits, so 2505 gives "25.05".
QString ProvedorPixApi::ValorTexto(qint64 centavos)
{
    const QString sinal = centavos < 0 ? QStringLiteral("-") : QString();
    const qint64 a = centavos < 0 ? -centavos : centavos;
    return sinal + QString::number(a / 100) + QLatin1Char('.') + QStringLiteral("%1").arg(a % 100, 2, 10, QChar(u'0'));
}

// The json type keeps its keys sorted, so the text comes out in alphabetical key order whatever
// the order of the assignments; a comparison of the body has to expect that.
QString ProvedorPixApi::CorpoCobranca(const CobSolicitada& cob)
{
    json o = json::object();
    // A braced list of pairs whose first item is a string becomes a JSON object, so this is
    // {"expiracao": n} and not an array.
    o["calendario"] = {{"expiracao", cob.expiracao}};
    // The payer is sent when a name, a CPF or a CNPJ is given. "nome" then goes along even when
    // empty, whereas an empty document number is left out.
    if (!cob.devedorNome.isEmpty() || !cob.devedorCpf.isEmpty() || !cob.devedorCnpj.isEmpty()) {
        json d = json::object();
        if (!cob.devedorCpf.isEmpty())
            d["cpf"] = utf8(cob.devedorCpf);
        if (!cob.devedorCnpj.isEmpty())
            d["cnpj"] = utf8(cob.devedorCnpj);
        d["nome"] = utf8(cob.devedorNome);
        o["devedor"] = d;
    }
    o["valor"] = {{"original", utf8(ValorTexto(cob.valorCentavos))}};
    o["chave"] = utf8(cob.chave);
    if (!cob.solicitacaoPagador.isEmpty())
        o["solicitacaoPagador"] = utf8(cob.solicitacaoPagador);
    return QString::fromStdString(o.dump());
}

// Success rests on the HTTP status alone; `gerada` is written only then, and fields the body lacks
// come out empty. The other operations follow the same pattern.
bool ProvedorPixApi::CriarCobrancaImediata(const CobSolicitada& cob, Cobranca& gerada)
{
    const Resposta r = chamar(QStringLiteral("POST"), QStringLiteral("/cob"), CorpoCobranca(cob));
    if (!r.ok)
        return false;
    gerada = lerCobranca(ler(r.corpo));
    return true;
}

bool ProvedorPixApi::ConsultarCobrancaImediata(const QString& txId, int revisao, Cobranca& completa)
{
    // Ids are percent-encoded so that a "/" or "?" in one cannot change the path.
    QString caminho = QStringLiteral("/cob/") + QString::fromLatin1(QUrl::toPercentEncoding(txId));
    // Zero or less asks for no particular revision. With one, the path already holds a "?", which
    // chamar takes into account when it adds the application key.
    if (revisao > 0)
        caminho += QStringLiteral("?revisao=") + QString::number(revisao);
    const Resposta r = chamar(QStringLiteral("GET"), caminho, {});
    if (!r.ok)
        return false;
    completa = lerCobranca(ler(r.corpo));
    return true;
}

bool ProvedorPixApi::RevisarCobrancaImediata(const QString& txId, StatusCobranca status, Cobranca& revisada)
{
    const json corpo = {{"status", utf8(TextoStatusCobranca(status))}};
    const Resposta r =
        chamar(QStringLiteral("PATCH"), QStringLiteral("/cob/") + QString::fromLatin1(QUrl::toPercentEncoding(txId)),
               QString::fromStdString(corpo.dump()));
    if (!r.ok)
        return false;
    revisada = lerCobranca(ler(r.corpo));
    return true;
}

// The refund's id is chosen by the caller and is part of the address; the amount goes as decimal
// text, and "natureza" and "descricao" only when filled.
bool ProvedorPixApi::SolicitarDevolucaoPix(const QString& e2eid, const QString& idDevolucao,
                                           const DevolucaoSolicitada& pedido, Devolucao& devolucao)
{
    json corpo = {{"valor", utf8(ValorTexto(pedido.valorCentavos))}};
    if (!pedido.natureza.isEmpty())
        corpo["natureza"] = utf8(pedido.natureza);
    if (!pedido.descricao.isEmpty())
        corpo["descricao"] = utf8(pedido.descricao);
    const Resposta r =
        chamar(QStringLiteral("PUT"),
               QStringLiteral("/pix/") + QString::fromLatin1(QUrl::toPercentEncoding(e2eid))
                   + QStringLiteral("/devolucao/") + QString::fromLatin1(QUrl::toPercentEncoding(idDevolucao)),
               QString::fromStdString(corpo.dump()));
    if (!r.ok)
        return false;
    devolucao = lerDevolucao(ler(r.corpo));
    return true;
}

bool ProvedorPixApi::ConsultarPix(const QString& e2eid, PixRecebido& pix)
{
    const Resposta r = chamar(QStringLiteral("GET"),
                              QStringLiteral("/pix/") + QString::fromLatin1(QUrl::toPercentEncoding(e2eid)), {});
    if (!r.ok)
        return false;
    const json o = ler(r.corpo);
    // Cleared only after a good answer, so a failed query leaves the caller's record untouched,
    // and old refunds do not mix with the ones appended below.
    pix = {};
    pix.endToEndId = texto(o, "endToEndId");
    pix.txid = texto(o, "txid");
    pix.valor = texto(o, "valor");
    pix.horario = texto(o, "horario");
    if (o.is_object() && o.contains("devolucoes") && o["devolucoes"].is_array())
        for (const json& d : o["devolucoes"])
            pix.devolucoes.push_back(lerDevolucao(d));
    return true;
}

// Every operation passes here. Without a base address it fails before anything is sent.
ProvedorPixApi::Resposta ProvedorPixApi::chamar(const QString& metodo, const QString& caminho, const QString& corpo)
{
    problema_.Clear();
    if (cfg_.urlBase.trimmed().isEmpty()) {
        problemaLocal(QString::fromUtf8("PSP não configurado"),
                      QString::fromUtf8("Informe o endereço da API do PSP %1").arg(cfg_.nome));
        return {};
    }
    QString url = cfg_.urlBase.trimmed();
    // The paths begin with "/", so trailing slashes are dropped from the base: ".../v2//" with
    // "/cob" becomes ".../v2/cob".
    while (url.endsWith(QLatin1Char('/')))
        url.chop(1);
    url += caminho;
    if (!cfg_.developerApplicationKey.isEmpty())
        url += (url.contains(QLatin1Char('?')) ? QStringLiteral("&") : QStringLiteral("?"))
               + QStringLiteral("gw-dev-app-key=")
               + QString::fromLatin1(QUrl::toPercentEncoding(cfg_.developerApplicationKey));
    // Two rounds at most: a 401 in the first discards the token, which makes obterToken fetch a
    // new one, and a 401 in the second is reported like any other error.
    for (int tentativa = 0; tentativa < 2; ++tentativa) {
        if (!obterToken())
            return {};
        Resposta r = trocar(metodo, url, corpo, QStringLiteral("application/json"),
                            {QStringLiteral("Authorization: Bearer ") + token_});
        // A token the provider no longer takes is asked for once more.
        if (r.codigo == 401 && tentativa == 0) {
            token_.clear();
            continue;
        }
        // When trocar failed before getting an answer it has already set a local problem, and this
        // test keeps that text from being replaced by one built from an empty answer.
        if (!r.ok && problema_.json.isEmpty())
            problemaDaResposta(r);
        return r;
    }
    return {};
}

// Reuses the kept token until its time runs out; otherwise asks for one with the client
// credentials. On failure problema_ is filled and chamar gives up.
bool ProvedorPixApi::obterToken()
{
    if (!token_.isEmpty() && !validadeToken_.hasExpired())
        return true;
    QString url = cfg_.urlToken.trimmed();
    if (url.isEmpty()) {
        url = cfg_.urlBase.trimmed();
        while (url.endsWith(QLatin1Char('/')))
            url.chop(1);
        url += QStringLiteral("/oauth/token");
    }
    // HTTP Basic authentication: "id:secret" as UTF-8 bytes in Base64.
    const QString basic =
        QString::fromLatin1((cfg_.clientId + QLatin1Char(':') + cfg_.clientSecret).toUtf8().toBase64());
    const Resposta r = trocar(
        QStringLiteral("POST"), url,
        QStringLiteral("grant_type=client_credentials&scope=")
            + QString::fromLatin1(QUrl::toPercentEncoding(QStringLiteral("cob.write cob.read pix.write pix.read"))),
        QStringLiteral("application/x-www-form-urlencoded"), {QStringLiteral("Authorization: Basic ") + basic});
    if (!r.ok) {
        if (problema_.json.isEmpty())
            problemaDaResposta(r);
        return false;
    }
    const json o = ler(r.corpo);
    token_ = texto(o, "access_token");
    if (token_.isEmpty()) {
        problemaLocal(QString::fromUtf8("Falha na autenticação"),
                      QString::fromUtf8("O PSP não devolveu o token de acesso"));
        return false;
    }
    // A lifetime of 3600 seconds is kept for 3540, so that a token does not end between this check
    // and its use. An answer without "expires_in" reads as 0 and gets 3000; should the token end
    // earlier, the 401 round in chamar renews it.
    const int segundos = texto(o, "expires_in").toInt();
    validadeToken_.setRemainingTime(std::chrono::seconds(segundos > 60 ? segundos - 60 : 3000));
    return true;
}

// A configured PFX wins over the PEM files. True with `pfx` left empty means that no client
// certificate is configured, which trocar accepts.
bool ProvedorPixApi::identidade(std::string& pfx, std::string& senha)
{
    QByteArray dados;
    if (!cfg_.arquivoPfx.isEmpty()) {
        if (!lerArquivo(cfg_.arquivoPfx, dados)) {
            problemaLocal(QString::fromUtf8("Certificado não encontrado"),
                          QString::fromUtf8("Não foi possível ler o arquivo PFX %1").arg(cfg_.arquivoPfx));
            return false;
        }
        pfx = dados.toStdString();
        senha = utf8(cfg_.senhaPfx);
        return true;
    }
    if (cfg_.arquivoCertificado.isEmpty() && cfg_.arquivoChavePrivada.isEmpty())
        return true; // no client certificate
    // Without a key file the certificate file holds the key too.
    const QString arquivoChave =
        cfg_.arquivoChavePrivada.isEmpty() ? cfg_.arquivoCertificado : cfg_.arquivoChavePrivada;
    QByteArray chave;
    if (!lerArquivo(cfg_.arquivoCertificado, dados) || !lerArquivo(arquivoChave, chave)) {
        problemaLocal(QString::fromUtf8("Certificado não encontrado"),
                      QString::fromUtf8("Não foi possível ler o certificado %1 ou a chave privada %2")
                          .arg(cfg_.arquivoCertificado, cfg_.arquivoChavePrivada));
        return false;
    }
    // The engine is given PKCS#12 only, so PEM files are converted in memory; the password merely
    // has to be the same for pfxDePem and for the engine.
    senha = "qvpix";
    pfx = pfxDePem(dados, chave, senha);
    if (pfx.empty()) {
        problemaLocal(QString::fromUtf8("Certificado inválido"),
                      QString::fromUtf8("O certificado %1 ou a chave privada %2 não são PEM válidos")
                          .arg(cfg_.arquivoCertificado, cfg_.arquivoChavePrivada));
        return false;
    }
    return true;
}

// One HTTP exchange with an engine of its own, so no headers or settings carry over from the
// previous one. The certificate files are read each time, and a replaced file therefore counts
// from the next exchange. `r.codigo` stays 0 when no answer came.
ProvedorPixApi::Resposta ProvedorPixApi::trocar(const QString& metodo, const QString& url, const QString& corpo,
                                                const QString& mime, const QStringList& cabecalhos)
{
    Resposta r;
    std::string pfx, senha;
    if (!identidade(pfx, senha))
        return r;
    qvfiscal::CurlHttpEngine http(qvfiscal::HttpEngineProfile::OpenSSL);
    http.SetURL(utf8(url));
    http.Method = utf8(metodo);
    http.MimeType = utf8(mime);
    http.Data = utf8(corpo);
    for (const QString& c : cabecalhos)
        http.HeaderReq.push_back(utf8(c));
    if (!pfx.empty()) {
        http.ClientPFX = qvfiscal::SecureString(pfx);
        http.ClientPFXPassword = qvfiscal::SecureString(senha);
    }
    if (cfg_.timeoutMs > 0)
        http.TimeOut = cfg_.timeoutMs;
    http.ExtraCAFile = utf8(cfg_.arquivoCA);
    if (!cfg_.proxyHost.isEmpty()) {
        http.ProxyHost = utf8(cfg_.proxyHost);
        http.ProxyPort = cfg_.proxyPorta > 0 ? std::to_string(cfg_.proxyPorta) : std::string();
        http.ProxyUser = utf8(cfg_.proxyUsuario);
        http.ProxyPass = utf8(cfg_.proxySenha);
    }
    std::string resposta;
    bool executou = false;
    // An exception and a false result from the engine both end as a local problem, so the callers
    // need to check only `ok`.
    try {
        executou = http.Execute(resposta);
    } catch (const std::exception& e) {
        problemaLocal(QString::fromUtf8("Falha na comunicação com o PSP"), QString::fromUtf8(e.what()));
        return r;
    }
    if (!executou) {
        problemaLocal(QString::fromUtf8("Falha na comunicação com o PSP"),
                      QString::fromStdString(http.LastErrorText()));
        return r;
    }
    r.codigo = http.HttpResultCode();
    r.corpo = QString::fromStdString(resposta);
    // The hook may change the body in place before anybody parses it. It sees the token answers
    // too, so it has to tell them apart by address and method; `ok` still follows the status
    // received.
    if (cfg_.QuandoReceberRespostaHttp) {
        QStringList linhas;
        for (const std::string& l : http.HeaderResp)
            linhas << QString::fromStdString(l);
        cfg_.QuandoReceberRespostaHttp(url, metodo, r.corpo, r.codigo, linhas);
    }
    r.ok = r.codigo >= 200 && r.codigo < 300;
    return r;
}

// Fills problema_ from an error answer. An OAuth error carries its text in "error_description",
// used when "detail" is empty; without a title a 503 becomes "Erro HTTP 503".
void ProvedorPixApi::problemaDaResposta(const Resposta& r)
{
    const json o = ler(r.corpo);
    problema_.status = r.codigo;
    problema_.title = semSegredos(texto(o, "title"));
    problema_.detail = semSegredos(texto(o, "detail"));
    if (problema_.title.isEmpty())
        problema_.title = QStringLiteral("Erro HTTP %1").arg(r.codigo);
    if (problema_.detail.isEmpty() && o.is_object())
        problema_.detail = semSegredos(texto(o, "error_description"));
    // A body that is no JSON object, such as a proxy's HTML page, is replaced by a small object
    // made from the fields above, so the json is never left empty.
    problema_.json = o.is_object()
                         ? semSegredos(r.corpo)
                         : QString::fromStdString(json{
                             {"status", r.codigo}, {"title", utf8(problema_.title)}, {"detail", utf8(problema_.detail)}}
                                                      .dump());
}

void ProvedorPixApi::problemaLocal(const QString& titulo, const QString& detalhe)
{
    problema_.Clear();
    problema_.title = semSegredos(titulo);
    problema_.detail = semSegredos(detalhe);
    problema_.json =
        QString::fromStdString(json{{"title", utf8(problema_.title)}, {"detail", utf8(problema_.detail)}}.dump());
}

// Blanks the configured secrets and the current token wherever they occur in a text. The length
// test also skips settings left empty: replacing an empty text would put the stars between all the
// characters.
QString ProvedorPixApi::semSegredos(QString texto) const
{
    for (const QString& s : {cfg_.clientSecret, cfg_.senhaPfx, cfg_.proxySenha, cfg_.developerApplicationKey, token_})
        if (s.size() >= 4)
            texto.replace(s, QStringLiteral("***"));
    return texto;
}

// The method test also leaves the token answers, which come from a POST, as they are.
QString ReescreverRespostaBB(const QString& url, const QString& metodo, const QString& corpo, int codigo)
{
    if (metodo.compare(QLatin1String("GET"), Qt::CaseInsensitive) != 0 || codigo != 200
        || !url.contains(QLatin1String("/pix")))
        return corpo;
    json raiz = json::parse(corpo.toStdString(), nullptr, false);
    if (raiz.is_discarded() || !raiz.is_object())
        return corpo;
    // With "infoPagador" as "Pedido 7" and a payer with cnpj "123" and nome "LOJA" the result is
    // "Pedido 7 123 - LOJA". Fields that are missing or not strings count as empty, but the
    // separators stay.
    auto infoPagador = [](json& o) {
        if (!o.is_object())
            return;
        std::string info;
        const auto p = o.find("pagador");
        if (p != o.end() && p->is_object()) {
            auto t = [](const json& j, const char* c) {
                const auto it = j.find(c);
                return it != j.end() && it->is_string() ? it->get<std::string>() : std::string();
            };
            info = t(o, "infoPagador") + " " + t(*p, "cpf") + t(*p, "cnpj") + " - " + t(*p, "nome");
        }
        o["infoPagador"] = info;
    };
    // A missing or empty "pix" array sends the root object itself through the rewriting, which
    // suits the answer for a single payment.
    const auto pix = raiz.find("pix");
    if (pix != raiz.end() && pix->is_array() && !pix->empty())
        for (json& e : *pix)
            infoPagador(e);
    else
        infoPagador(raiz);
    return QString::fromStdString(raiz.dump());
}
