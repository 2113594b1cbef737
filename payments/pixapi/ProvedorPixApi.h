#pragma once
// The PIX provider on the published PIX API (POST /cob, GET /cob/{txid},
// PATCH /cob/{txid}, PUT /pix/{e2eid}/devolucao/{id}, GET /pix/{e2eid}) over
// the fiscal engine's HTTPS engine: OAuth2 client credentials at the token
// address, the provider's client certificate (PFX, or PEM certificate and key
// files), the server certificate checked (system bundle plus an extra CA
// file), the proxy applied. The providers whose credentials fit it map
// their settings onto ConfiguracaoPixApi.
#include "platform/pix/PixProvider.h"

#include <QDeadlineTimer>
#include <QString>
#include <QStringList>

#include <functional>

struct ConfiguracaoPixApi {
    QString nome; // for the operator's messages
    QString urlBase; // ".../v2": the API's base address
    QString urlToken; // empty: urlBase + "/oauth/token"
    QString clientId;
    QString clientSecret;
    QString developerApplicationKey; // sent as the query "gw-dev-app-key" when given
    QString arquivoPfx;
    QString senhaPfx;
    QString arquivoCertificado; // PEM, with arquivoChavePrivada, when there is no PFX
    QString arquivoChavePrivada;
    QString arquivoCA; // extra CA trusted for the provider's server
    int timeoutMs = 0; // 0: the engine's default
    QString proxyHost;
    int proxyPorta = 0;
    QString proxyUsuario;
    QString proxySenha;
    // Rewrites an answer before it is read (URL, method, body, HTTP code,
    // header lines).
    std::function<void(const QString& url, const QString& metodo, QString& corpo, int codigo,
                       const QStringList& cabecalhos)>
        QuandoReceberRespostaHttp;
};

class ProvedorPixApi : public qvpix::PixProvider {
public:
    explicit ProvedorPixApi(ConfiguracaoPixApi configuracao);
    QString Nome() const override { return cfg_.nome; }
    const ConfiguracaoPixApi& Configuracao() const { return cfg_; }

    bool CriarCobrancaImediata(const qvpix::CobSolicitada& cob, qvpix::Cobranca& gerada) override;
    bool ConsultarCobrancaImediata(const QString& txId, int revisao, qvpix::Cobranca& completa) override;
    bool RevisarCobrancaImediata(const QString& txId, qvpix::StatusCobranca status, qvpix::Cobranca& revisada) override;
    bool SolicitarDevolucaoPix(const QString& e2eid, const QString& idDevolucao,
                               const qvpix::DevolucaoSolicitada& pedido, qvpix::Devolucao& devolucao) override;
    bool ConsultarPix(const QString& e2eid, qvpix::PixRecebido& pix) override;

    // The body of a charge request as sent (tests compare it).
    static QString CorpoCobranca(const qvpix::CobSolicitada& cob);
    // "25.00" for 2500 cents.
    static QString ValorTexto(qint64 centavos);

private:
    struct Resposta {
        bool ok = false; // an answer with a 2xx status
        int codigo = 0;
        QString corpo;
    };
    Resposta chamar(const QString& metodo, const QString& caminho, const QString& corpo);
    Resposta trocar(const QString& metodo, const QString& url, const QString& corpo, const QString& mime,
                    const QStringList& cabecalhos);
    bool obterToken();
    // The client certificate as PKCS#12 bytes with its password; false
    // (problema_ set) when the files do not read.
    bool identidade(std::string& pfx, std::string& senha);
    void problemaDaResposta(const Resposta& r);
    void problemaLocal(const QString& titulo, const QString& detalhe);
    // Secrets never reach a problem text.
    QString semSegredos(QString texto) const;

    ConfiguracaoPixApi cfg_;
    QString token_;
    QDeadlineTimer validadeToken_; // the token is asked for again a minute before it ends
};

// Banco do Brasil's answers to a PIX query: for a "GET" answered 200 whose
// URL holds "/pix", every element of a non-empty "pix" array (or else the
// root object) gets "infoPagador": its old text, " ", the payer's "cpf" and
// "cnpj", " - " and the payer's "nome"; without "pagador", "". Anything else
// (or a body that is not JSON) comes back as it was.
QString ReescreverRespostaBB(const QString& url, const QString& metodo, const QString& corpo, int codigo);
