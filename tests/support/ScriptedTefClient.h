#pragma once
// A card client for tests: initialised or not as the test says; each
// operation runs the test's script, which raises the client's events
// (messages, menus, fields, QR codes, pending transactions) through the
// helpers below and ends with an answer. Every call is recorded.
#include "platform/tef/TefClient.h"

#include <QStringList>

#include <functional>

namespace qvtest {

class ScriptedTefClient : public qvtef::TefClient {
public:
    bool inicializado = true;
    // Whether Inicializar succeeds.
    bool inicializa = true;
    // The scripts; the result is what the operation returns. Without one an
    // operation returns false.
    std::function<bool(ScriptedTefClient&)> aoPagar;
    std::function<bool(ScriptedTefClient&)> aoAdministrar;
    std::function<bool(ScriptedTefClient&)> aoCancelar;
    // Calls, as "EfetuarPagamento id=1 valor=12.5 ..." lines.
    QStringList chamadas;
    // The parameters of the last payment.
    QMap<int, QString> parametrosDoPagamento;
    QList<qvtef::TefStatus> pendentesResolvidas;

    void Inicializar() override;
    bool Inicializado() const override { return inicializado; }
    void DesInicializar() override;
    bool EfetuarPagamento(const QString& identificadorVenda, double valorPagto, qvtef::TefModalidade modalidade,
                          qvtef::TefTipoCartao cartoesAceitos, qvtef::TefFinanciamento financiamento, int parcelas,
                          const QDate& dataPreDatado) override;
    bool EfetuarAdministrativa(qvtef::TefOperacao operacao) override;
    bool CancelarTransacao(const QString& nsu, const QString& codigoAutorizacao, const QDate& dataHora, double valor,
                           const QString& codigoFinalizacao, const QString& rede) override;
    void ResolverTransacaoPendente(qvtef::TefStatus status) override;
    void ConfirmarTransacao(const qvtef::TefResposta& resposta) override;

    // Events, as the client raises them.
    void mensagem(const QString& texto, qvtef::TefTela tela = qvtef::TefTela::telaTodas, int ms = 0);
    int menu(const QString& titulo, const QStringList& opcoes, int preselecionado = 0);
    struct Campo {
        QString resposta;
        bool validado = false;
        bool cancelado = false;
    };
    Campo campo(const qvtef::TefDefinicaoCampo& definicao);
    void qrCode(const QString& dados);
    void pendente(const qvtef::TefResposta& resposta, const QString& msgErro = QString());
    bool esperar(qvtef::TefOperacaoAPI operacao = qvtef::TefOperacaoAPI::opapiEsperandoCartao);
    // Keeps the answer as the last one and raises the finish events.
    void finalizar(const qvtef::TefResposta& resposta,
                   qvtef::TefStatus status = qvtef::TefStatus::tefstsSucessoAutomatico);

    // An approved card payment answer with both receipt copies.
    static qvtef::TefResposta aprovada(const QString& nsu, double valor);
    static qvtef::TefResposta recusada(const QString& texto);
};

} // namespace qvtest
