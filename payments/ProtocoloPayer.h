#pragma once
// The client side of the Payer Checkout agent, a program of the workstation
// that takes JSON over HTTP: the request bodies with the agent's fixed
// spacing, the reading of its answers, and the four exchanges (login,
// request, state) with their time-outs. No screen here: the forms and the
// entry points are in PagamentoPayer.h.
#include "core/SharedRecords.h"

#include <QByteArray>
#include <QString>

#include <optional>

// Base address when `path.PAYER_Endereco` is empty.
inline const QString kEnderecoPayerPadrao = QStringLiteral("http://localhost:6060");

// "{"email": "...","password": "..."}": one space after each colon, none
// after the comma or inside the braces.
QByteArray CorpoLoginPayer(const QString& email, const QString& senha);
// "{ "command": "payment", "value": 12.5,"paymentMethod": ... }": the amount
// bare, then the members the codes give and the document number, each after
// a bare ","; one space inside the braces.
QByteArray CorpoPagamentoPayer(const TTEF_PAYER_Req& req);
// "{ "command": "cancellment", "idPayer": "...", "authorizerId": "...",
// "operationType": "CANCELLATION" }".
QByteArray CorpoCancelamentoPayer(const QString& idPayer, const QString& authorizerId);

// A text as a complete JSON string, quotes, backslashes and control
// characters escaped ("pw" stays "\"pw\"").
QString TextoJSON(const QString& texto);

// An answer body into the record. String members are read as JSON strings
// (escapes undone); `value` and `rejectionInfo` keep the raw text after the
// colon, so a null reads "null" and a blank before the value stays;
// `valor_numerico` is the parsed amount (a JSON number as it is, 12.50 is
// 12.5). A body that is no JSON object is read member by member with
// LerCampoJSON.
TTEF_PAYER_Resp LerRespostaPayer(const QByteArray& corpo);

// An amount's text as a number: with a comma by the money-text rule
// ("1.234,50"), without one as a plain number ("12.50"), quotes around it
// ignored; nothing when it holds no number. `valor_numerico` of an answer.
std::optional<double> ValorRespostaPayer(const QString& value);

// The agent at its base address (no "/" at the end).
class ClientePayer {
public:
    explicit ClientePayer(QString endereco = enderecoConfigurado());

    // The workstation's setting, or the default.
    static QString enderecoConfigurado();

    static constexpr int kTempoCurto = 800; // login, requests and the payment's state
    static constexpr int kTempoCancelamento = 5000; // the cancellation's state

    // POST /Client/login: the answer's "email" member; nothing when the
    // agent could not be reached or refused the request.
    std::optional<QString> login(const QString& email, const QString& senha) const;
    // POST /Client/request: true when the agent took it.
    bool requisicao(const QByteArray& corpo) const;
    // GET /Client/response: the body; nothing on a failure.
    std::optional<QByteArray> resposta(int tempoMs) const;

    const QString& endereco() const { return endereco_; }

private:
    QString endereco_;
};
