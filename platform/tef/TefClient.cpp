/*
 * Holds what any TEF client shares, namely the session's answers, the search through them and the
 * log event, plus a client that refuses every operation. Answers are kept in order of arrival, so
 * the last one in the list is the latest.
 */
#include "platform/tef/TefClient.h"

namespace qvtef {

QString NomeOperacaoAPI(TefOperacaoAPI operacao)
{
    switch (operacao) {
    case TefOperacaoAPI::opapiIniciando: return QStringLiteral("opapiIniciando");
    case TefOperacaoAPI::opapiEsperandoCartao: return QStringLiteral("opapiEsperandoCartao");
    case TefOperacaoAPI::opapiLendoCartao: return QStringLiteral("opapiLendoCartao");
    case TefOperacaoAPI::opapiProcessando: return QStringLiteral("opapiProcessando");
    case TefOperacaoAPI::opapiFinalizando: return QStringLiteral("opapiFinalizando");
    }
    return QString();
}

QString NomeFinanciamento(TefFinanciamento financiamento)
{
    // Indexed by the enumeration's value, so the order must match TefFinanciamento, and a new
    // member needs its name here.
    static const char* const nomes[] = {"tefmfNaoDefinido",      "tefmfAVista",
                                        "tefmfParceladoEmissor", "tefmfParceladoEstabelecimento",
                                        "tefmfPredatado",        "tefmfCreditoEmissor"};
    return QString::fromLatin1(nomes[static_cast<int>(financiamento)]);
}

// The reference points into the list or to a shared empty answer. Copy it before storing or
// clearing answers, since either may invalidate it.
const TefResposta& TefClient::UltimaRespostaTEF() const
{
    static const TefResposta vazia;
    return respostas_.isEmpty() ? vazia : respostas_.last();
}

// All three texts must match exactly; with duplicates the oldest answer wins.
int TefClient::AcharTransacao(const QString& rede, const QString& nsu, const QString& finalizacao) const
{
    for (int i = 0; i < respostas_.size(); ++i) {
        const TefResposta& r = respostas_.at(i);
        if (r.Rede == rede && r.NSU == nsu && r.Finalizacao == finalizacao)
            return i;
    }
    return -1;
}

void TefClient::GravarLog(const QString& linha)
{
    // The handler may set this flag, but nothing here reads it.
    bool tratado = false;
    if (Eventos.QuandoGravarLog)
        Eventos.QuandoGravarLog(linha, tratado);
}

namespace {

// Initialising only logs a line and changes no state, so Inicializado stays false. Operations
// return false without raising events or storing an answer.
class ClientePayGoWeb : public TefClient {
public:
    void Inicializar() override
    {
        GravarLog(QStringLiteral("PayGo Web: biblioteca cliente não disponível neste sistema"));
    }
    bool Inicializado() const override { return false; }
    void DesInicializar() override {}
    bool EfetuarPagamento(const QString&, double, TefModalidade, TefTipoCartao, TefFinanciamento, int,
                          const QDate&) override
    {
        return false;
    }
    bool EfetuarAdministrativa(TefOperacao) override { return false; }
    bool CancelarTransacao(const QString&, const QString&, const QDate&, double, const QString&,
                           const QString&) override
    {
        return false;
    }
    void ResolverTransacaoPendente(TefStatus) override {}
    void ConfirmarTransacao(const TefResposta&) override {}
};

} // namespace

std::unique_ptr<TefClient> CriarClientePayGoWeb() { return std::make_unique<ClientePayGoWeb>(); }

} // namespace qvtef
