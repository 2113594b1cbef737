/*
 * Runs the Payer login, charge and cancellation, and prints their receipts. A charge and a
 * cancellation work alike: a modal screen is filled, run, and its answer read back from the form,
 * and receipts are printed only for the statuses APPROVED and CANCELLED. Both kinds of receipt
 * pass through the same splitting into lines. The database row of a payment is written by a
 * separate function, which neither flow calls here.
 */
#include "payments/PagamentoPayer.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "payments/ProtocoloPayer.h"
#include "payments/ucancelatef.h"
#include "payments/utef.h"
#include "platform/sound/Sound.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"

#include <QDateTime>
#include <QLineEdit>
#include <QRegularExpression>

#include <stdexcept>

namespace {

// HasDm() is tested first, so dm() is not reached without a data module.
bool temBanco() { return HasDm() && dm().dbdados.Connected(); }

// The agent's moment of the transaction; now when it does not read.
QDateTime momentoDaTransacao(const QString& texto)
{
    const QString t = texto.trimmed();
    // A text with a zone is converted: 15:00Z becomes 12:00 on a machine at UTC-3. Without a zone
    // it is taken as local time, as are the formats tried next.
    for (const Qt::DateFormat f : {Qt::ISODateWithMs, Qt::ISODate}) {
        const QDateTime d = QDateTime::fromString(t, f);
        if (d.isValid())
            return d.toLocalTime();
    }
    for (const char* formato : {"yyyy-MM-dd HH:mm:ss", "dd/MM/yyyy HH:mm:ss", "dd/MM/yyyy HH:mm"}) {
        const QDateTime d = QDateTime::fromString(t, QLatin1String(formato));
        if (d.isValid())
            return d;
    }
    return Clock::now();
}

// The shop receipt, then the customer's (asked for when the workstation
// says so).
void imprimirComprovantes(const TTEF_PAYER_Resp& r, bool perguntarSegundaVia)
{
    ImprimirComprovantePayer(r.reducedShopPaymentReceipt);
    // A missing customer receipt ends here, before any question is asked.
    if (r.reducedCustomerPaymentReceipt.isEmpty())
        return;
    if (perguntarSegundaVia) {
        currentSound().beep();
        if (!MostraAlerta(kPayerSegundaVia, 1))
            return;
    }
    ImprimirComprovantePayer(r.reducedCustomerPaymentReceipt);
}

} // namespace

bool LoginPayer()
{
    // A login already marked on the terminal is not repeated. The mark is only read here, not set.
    if (HasTerminalState() && terminal().TEF_Payer_Login)
        return true;
    QString email;
    QString senha;
    // Without a database both stay empty and the login is still tried, but it cannot succeed, as
    // an empty answer is refused below.
    if (temBanco()) {
        const ConfignfSettings confignf(dm().dbdados);
        email = confignf.get(ConfignfField::PAYER_login);
        senha = SecretStore::reveal(confignf.get(ConfignfField::PAYER_Senha));
    }
    // No value means the login got no answer, and the operator is told. A value is compared
    // exactly with the login that was sent, and a different one gives false without an alert.
    const std::optional<QString> resposta = ClientePayer().login(email, senha);
    if (!resposta) {
        currentSound().beep();
        MostraAlerta(kPayerSemLogin, 0);
        return false;
    }
    // An answer without the member is no acceptance, not even of an empty login.
    return !resposta->isEmpty() && *resposta == email;
}

void EfetuarPagamentoPayer(const TTEF_PAYER_Req& entrada, TTEF_PAYER_Req& saida)
{
    Tfrmtef form(ModalDialogs::mainWindow());
    form.pagamento_TEF = entrada;
    ModalDialogs::exec(form, {form.windowTitle(), entrada.Forma_Pagamento});
    // Copied before the status is tested, so the caller also receives a payment that was not
    // approved.
    saida = form.pagamento_TEF;
    if (saida.Retorno_TEF.statusTransaction != QLatin1String("APPROVED"))
        return;
    // When the local database is not connected the setting is not read, and the customer's receipt
    // is printed without asking.
    const bool perguntar =
        HasDm() && dm().dblocal.Connected() && PathSettings(dm().dblocal).get(PathField::perguntar_segunda_via_payer);
    imprimirComprovantes(saida.Retorno_TEF, perguntar);
}

bool CancelarPagamentoPayer(const QString& idPayer, const QString& authorizerId, const QString& forma,
                            const QString& valor, const QString& data, const QString& hora)
{
    Tfrmcancelatef form(ModalDialogs::mainWindow());
    form.idPayer = idPayer;
    form.authorizerId = authorizerId;
    form.edtdata->setText(data);
    form.edthora->setText(hora);
    form.edtforma->setText(forma);
    form.edtvalor->setText(valor);
    ModalDialogs::exec(form, {form.windowTitle(), forma, valor});
    // Any other status, also when the screen was closed with no cancellation done, gives false and
    // prints nothing.
    if (form.Cancelamento.statusTransaction != QLatin1String("CANCELLED"))
        return false;
    // The customer's copy of a cancellation is printed without a question.
    imprimirComprovantes(form.Cancelamento, false);
    return true;
}

void GravarTefPayer(const TTEF_PAYER_Resp& r)
{
    if (!temBanco())
        return;
    try {
        Transaction tx(dm().dbdados);
        // Nine values fill ten columns, as operacao takes the fixed 8 inside the statement; a new
        // column must keep the two lists in step. An absent amount is stored as 0.
        dm().dbdados.Exec(QStringLiteral("insert into tef(dh,NSU,valor,Rede_Adquirente,Pagamento_Tipo,Pagamento_Cartao,"
                                         "Codigo_de_Autorizacao,Documento_numero,operacao,cnpj_adquirente) "
                                         "values(?,?,?,?,?,?,?,?,8,?)"),
                          {momentoDaTransacao(r.transactionDateTime), r.idPayer, r.valor_numerico.value_or(0),
                           r.acquirer, r.paymentType, r.flag, r.authorizerId, r.documentNumber, r.acquirerCNPJ});
        tx.commit();
    } catch (const std::exception& e) {
        // The payment is approved all the same: the missing row is logged.
        GravaLogDiario(QStringLiteral("TEF PAYER NAO REGISTRADO NSU ") + r.idPayer + QStringLiteral(": ")
                       + QString::fromUtf8(e.what()));
    }
}

QStringList LinhasComprovantePayer(const QString& comprovante)
{
    // Splitting an empty text would give one empty line, and a blank receipt would be printed.
    if (comprovante.isEmpty())
        return {};
    // The first alternative is a backslash and an n written out as two characters. The CR LF pair
    // stands before the single CR, or each pair would count as two breaks and add an empty line.
    static const QRegularExpression quebra(QStringLiteral("\\\\n|\\r\\n|\\r|\\n"),
                                           QRegularExpression::CaseInsensitiveOption);
    QStringList linhas = comprovante.split(quebra);
    // One break is dropped, no more: a text ending in two keeps one blank line.
    if (linhas.size() > 1 && linhas.last().isEmpty())
        linhas.removeLast(); // a break at the end starts no line
    return linhas;
}

void ImprimirComprovantePayer(const QString& comprovante)
{
    QStringList linhas = LinhasComprovantePayer(comprovante);
    const ServicosImpressao& impressao = servicosImpressao();
    if (linhas.isEmpty() || !impressao.ImprimirLinhas)
        return;
    // Added after the test for an empty receipt, so the tag is never sent alone.
    if (impressao.TagGuilhotina)
        linhas << impressao.TagGuilhotina(QString(), QString());
    impressao.ImprimirLinhas(linhas, QString(), QString());
}
