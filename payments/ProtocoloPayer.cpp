/*
 * Speaks the Payer agent's HTTP protocol: the Corpo functions write the JSON bodies, ClientePayer
 * exchanges them with the agent, and LerRespostaPayer turns an answer into a TTEF_PAYER_Resp. A
 * payment or cancellation takes two steps, since `requisicao` only hands the command over and the
 * outcome is fetched afterwards with `resposta`. A failed exchange shows as false or an empty
 * optional, apart from an answer whose contents are a refusal.
 */
#include "payments/ProtocoloPayer.h"

#include "core/HttpClient.h"
#include "core/JsonField.h"
#include "core/NumberText.h"
#include "core/SettingsRow.h"
#include "core/udm.h"

#include <nlohmann/json.hpp>

#include <array>

namespace {

// The members the codes add (code 1 is the first of each list; a code
// outside its list adds nothing).
constexpr std::array kMetodos = {"CARD", "CASH", "PIX", "WALLET", "TYPED", "LINK", "RECURRENT", "PIX_LINK", "CREDIARY"};
// The position is the code: 2 sends CREDIT and 3 sends DEBIT, so reordering or inserting an entry
// changes what existing codes ask for.
constexpr std::array kTipos = {"CASH", "CREDIT", "DEBIT", "VOUCHER"};
constexpr std::array kSubtipos = {"FULL_PAYMENT",     "PREDATED_DEBIT",     "FINANCED_DEBIT",
                                  "FINANCED_NO_FEES", "FINANCED_WITH_FEES", "RECURRENT"};

// Writes its own leading comma, so `corpo` must already hold a member. The texts come from the
// fixed lists above and need no escaping.
template <std::size_t N>
void membroPorCodigo(QString& corpo, const char* nome, const std::array<const char*, N>& lista, int codigo)
{
    if (codigo < 1 || codigo > static_cast<int>(N))
        return;
    corpo += QStringLiteral(",\"%1\": \"%2\"").arg(QLatin1String(nome), QLatin1String(lista[codigo - 1]));
}

QByteArray bytes(const QString& texto) { return texto.toUtf8(); }

// A member of a parsed answer as text: a string as it is, a number or a
// Boolean as written, null or anything else as empty.
QString textoDoMembro(const nlohmann::json& objeto, const char* nome)
{
    const auto it = objeto.find(nome);
    if (it == objeto.end() || it->is_null())
        return {};
    if (it->is_string())
        return QString::fromStdString(it->get<std::string>());
    if (it->is_primitive())
        return QString::fromStdString(it->dump());
    return {};
}

} // namespace

// The result includes the surrounding quotes and has quotes, backslashes and control characters
// escaped, so callers insert it as it is.
QString TextoJSON(const QString& texto) { return QString::fromStdString(nlohmann::json(texto.toStdString()).dump()); }

QByteArray CorpoLoginPayer(const QString& email, const QString& senha)
{
    return bytes(QStringLiteral("{\"email\": ") + TextoJSON(email) + QStringLiteral(",\"password\": ")
                 + TextoJSON(senha) + u'}');
}

// The value goes unquoted and must therefore be text that JSON reads as a number. Method 1 with
// type 2 adds `"paymentMethod": "CARD"` and `"paymentType": "CREDIT"`; a code of 0 leaves its
// member out, as does an empty document number.
QByteArray CorpoPagamentoPayer(const TTEF_PAYER_Req& req)
{
    QString corpo = QStringLiteral("{ \"command\": \"payment\", \"value\": ") + ValorParaSQL(req.Requisicao_valor);
    membroPorCodigo(corpo, "paymentMethod", kMetodos, req.Requisicao_paymentMethod);
    membroPorCodigo(corpo, "paymentType", kTipos, req.Requisicao_paymentType);
    membroPorCodigo(corpo, "paymentMethodSubType", kSubtipos, req.Requisicao_paymentMethodSubType);
    if (!req.Requisicao_documentNumber.isEmpty())
        corpo += QStringLiteral(",\"documentNumber\": ") + TextoJSON(req.Requisicao_documentNumber);
    return bytes(corpo + QStringLiteral(" }"));
}

QByteArray CorpoCancelamentoPayer(const QString& idPayer, const QString& authorizerId)
{
    return bytes(QStringLiteral("{ \"command\": \"cancellment\", \"idPayer\": ") + TextoJSON(idPayer)
                 + QStringLiteral(", \"authorizerId\": ") + TextoJSON(authorizerId)
                 + QStringLiteral(", \"operationType\": \"CANCELLATION\" }"));
}

// Parses with exceptions turned off, so a malformed body does not throw: it yields a value that is
// not an object, and the members are then searched for in the raw text.
TTEF_PAYER_Resp LerRespostaPayer(const QByteArray& corpo)
{
    const QString texto = QString::fromUtf8(corpo);
    const nlohmann::json json =
        nlohmann::json::parse(corpo.constData(), corpo.constData() + corpo.size(), nullptr, false);
    const bool objeto = json.is_object();
    auto membro = [&](const char* nome) {
        return objeto ? textoDoMembro(json, nome) : LerCampoJSON(QLatin1String(nome), texto, 0);
    };
    // Reads from the raw text even when the parse worked; textoDoMembro would reduce an object or
    // array to empty text.
    auto bruto = [&](const char* nome) { return LerCampoJSON(QLatin1String(nome), texto, 1); };
    TTEF_PAYER_Resp r;
    r.idPayer = membro("idPayer");
    r.operationType = membro("operationType");
    r.companyId = membro("companyId");
    r.storeId = membro("storeId");
    r.terminalId = membro("terminalId");
    r.transactionDateTime = membro("transactionDateTime");
    r.value = bruto("value");
    r.paymentType = membro("paymentType");
    r.paymentMethod = membro("paymentMethod");
    r.paymentMethodSubType = membro("paymentMethodSubType");
    r.installments = membro("installments");
    r.statusTransaction = membro("statusTransaction");
    r.rejectionInfo = bruto("rejectionInfo");
    r.acquirer = membro("acquirer");
    r.flag = membro("flag");
    r.thirdPartyId = membro("thirdPartyId");
    r.authorizerId = membro("authorizerId");
    r.documentNumber = membro("documentNumber");
    r.reducedShopPaymentReceipt = membro("reducedShopPaymentReceipt");
    r.reducedCustomerPaymentReceipt = membro("reducedCustomerPaymentReceipt");
    r.acquirerCNPJ = membro("acquirerCNPJ");
    // The amount comes from the parsed number where there is one, and from its text otherwise. A
    // null or missing `value` in a parsed answer leaves `valor_numerico` untouched.
    if (!objeto) {
        r.valor_numerico = ValorRespostaPayer(r.value);
    } else if (const auto v = json.find("value"); v != json.end() && v->is_number()) {
        r.valor_numerico = v->get<double>();
    } else if (v != json.end() && v->is_string()) {
        r.valor_numerico = ValorRespostaPayer(QString::fromStdString(v->get<std::string>()));
    }
    return r;
}

// Accepts the value quoted or bare: both `"12.50"` and `12.50` give 12.5. Empty text, null and
// text that is no number give no value, which keeps them distinct from an amount of 0.
std::optional<double> ValorRespostaPayer(const QString& value)
{
    QString t = value.trimmed();
    if (t.size() >= 2 && t.startsWith(u'"') && t.endsWith(u'"'))
        t = t.mid(1, t.size() - 2).trimmed();
    if (t.isEmpty() || t == QLatin1String("null"))
        return std::nullopt;
    if (t.contains(u','))
        return TextoParaValor(t);
    bool ok = false;
    const double v = t.toDouble(&ok);
    return ok ? std::optional<double>(v) : std::nullopt;
}

ClientePayer::ClientePayer(QString endereco) : endereco_(std::move(endereco))
{
    // The paths appended later begin with a slash, so trailing ones are removed here to avoid a
    // double slash in the address.
    while (endereco_.endsWith(u'/'))
        endereco_.chop(1);
}

// Falls back to the default address when there is no data module, when the local database is not
// connected or when the setting is blank, so it can be called before start-up is complete.
QString ClientePayer::enderecoConfigurado()
{
    if (!HasDm() || !dm().dblocal.Connected())
        return kEnderecoPayerPadrao;
    const QString e = PathSettings(dm().dblocal).get(PathField::PAYER_Endereco).trimmed();
    return e.isEmpty() ? kEnderecoPayerPadrao : e;
}

namespace {
// Builds a client for one call, with the same limit for both of its timeouts; `resposta` can thus
// wait longer than the short calls.
std::unique_ptr<HttpClient> clienteJSON(int tempoMs)
{
    auto http = CriaHTTP();
    http->setTimeouts(tempoMs, tempoMs);
    http->setHeader("Content-Type", QStringLiteral("application/json"));
    return http;
}
} // namespace

// No value means the exchange failed; an empty text means the agent answered without an e-mail.
// The e-mail is returned for the caller to compare, so having a value is not yet a successful
// login.
std::optional<QString> ClientePayer::login(const QString& email, const QString& senha) const
{
    const HttpResponse r =
        clienteJSON(kTempoCurto)->post(endereco_ + QStringLiteral("/Client/login"), CorpoLoginPayer(email, senha));
    if (!r.ok)
        return std::nullopt;
    const nlohmann::json json =
        nlohmann::json::parse(r.body.constData(), r.body.constData() + r.body.size(), nullptr, false);
    return json.is_object() ? textoDoMembro(json, "email")
                            : LerCampoJSON(QStringLiteral("email"), QString::fromUtf8(r.body), 0);
}

// True says only that the post succeeded, not that the payment or cancellation was approved.
bool ClientePayer::requisicao(const QByteArray& corpo) const
{
    return clienteJSON(kTempoCurto)->post(endereco_ + QStringLiteral("/Client/request"), corpo).ok;
}

// The caller chooses how long to wait. The body is returned unparsed, ready for LerRespostaPayer,
// and no value means the request failed, which says nothing about the transaction's state.
std::optional<QByteArray> ClientePayer::resposta(int tempoMs) const
{
    const HttpResponse r = clienteJSON(tempoMs)->get(endereco_ + QStringLiteral("/Client/response"));
    if (!r.ok)
        return std::nullopt;
    return r.body;
}
