// The fiscal data module's PIX charges: the provider from the workstation's
// settings, the charge, the refund and the Banco do Brasil answers.
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "payments/pixapi/ProvedorPixApi.h"
#include "payments/ProvedoresPix.h"
#include "payments/udmfiscal.h"
#include "payments/upix.h"

#include <QRegularExpression>

// Loads the PIX settings into the module's members and replaces `psp_`. An unknown code returns
// before anything is touched, so the earlier provider and settings stay in force.
void Tdmfiscal::ConfigurarPix(int psp)
{
    const ProvedorPix* p = ProvedorPixDoCodigo(psp);
    if (!p)
        return;
    SettingsRowData path("path", dm().dblocal);
    path.reload();
    // Each text column passes through SecretStore::reveal. The lambda holds `path` by reference,
    // so it must not be kept beyond this call.
    const LeitorColunas coluna = [&path](const QString& c) { return SecretStore::reveal(path.text(c)); };
    pixTimeOut = path.integer(QStringLiteral("pix_TimeOut"));
    pixExpiracaoCobranca = path.integer(QStringLiteral("pix_timeout_cobranca"));
    pixRecebedor = {coluna(QStringLiteral("pix_nomerecebedor")), coluna(QStringLiteral("pix_cidade")),
                    coluna(QStringLiteral("pix_cep")), coluna(QStringLiteral("pix_uf"))};
    pixChave = ChavePixDoProvedor(*p, coluna);
    // A provider without an API still gets an object, so `psp_` is not null after a known code.
    if (!p->api) {
        psp_ = std::make_unique<qvpix::ProvedorIndisponivel>(QString::fromUtf8(p->nome));
        return;
    }
    ConfiguracaoPixApi c = ConfiguracaoDoProvedor(*p, coluna);
    c.timeoutMs = pixTimeOut;
    c.proxyHost = coluna(QStringLiteral("pix_proxy_host")).trimmed();
    c.proxyPorta = path.integer(QStringLiteral("pix_proxy_porta"));
    c.proxyUsuario = coluna(QStringLiteral("pix_proxy_usuario"));
    c.proxySenha = coluna(QStringLiteral("pix_proxy_senha"));
    // Only code 1 has its answers rewritten before they are used. The callback captures `this`, so
    // the provider must not outlive this module.
    if (psp == 1)
        c.QuandoReceberRespostaHttp = [this](const QString& url, const QString& metodo, QString& corpo, int codigo,
                                             const QStringList& cabecalhos) {
            QvPSPBancoDoBrasil1QuandoReceberRespostaHttp(url, metodo, corpo, codigo, cabecalhos);
        };
    psp_ = std::make_unique<ProvedorPixApi>(std::move(c));
}

void Tdmfiscal::QvPSPBancoDoBrasil1QuandoReceberRespostaHttp(const QString& URL, const QString& metodo, QString& corpo,
                                                             int codigo, const QStringList& cabecalhos)
{
    (void)cabecalhos;
    corpo = ReescreverRespostaBB(URL, metodo, corpo, codigo);
}

// Creates the charge before opening the form: the form is shown only for a charge that exists, and
// a failure returns the request without `executado` being set here.
TPIX_Req Tdmfiscal::SA_Efetuar_Pagamento_PIX(const TPIX_Req& pagamento)
{
    Tfrmpix form(*this, ModalDialogs::mainWindow());
    form.pagamento_PIX = pagamento;
    qvpix::CobSolicitada cob;
    cob.Clear();
    cob.chave = pixChave;
    cob.expiracao = pixExpiracaoCobranca;
    // Codes 0 and 1 name no particular customer, so the charge goes out without a payer.
    if (pagamento.cod_cliente != 0 && pagamento.cod_cliente != 1) {
        const RowSet rs = dm().dbdados.Select(QStringLiteral("select nome,cnpj from cliente where codigo=?"),
                                              {pagamento.cod_cliente});
        if (!rs.rows.empty()) {
            cob.devedorNome = rs.rows.front().value(0).toString().trimmed();
            // Punctuation is dropped before the length decides the field: 11 digits go to the CPF,
            // 14 to the CNPJ. Anything under 12 digits, even none, lands in the CPF.
            const QString numeros =
                rs.rows.front().value(1).toString().remove(QRegularExpression(QStringLiteral("[^0-9]")));
            (numeros.size() < 12 ? cob.devedorCpf : cob.devedorCnpj) = numeros;
        }
    }
    // Rounds because a binary fraction can fall just short: 0.29 * 100 is 28.999..., which
    // truncation would turn into 28 centavos instead of 29.
    cob.valorCentavos = qRound64(pagamento.Requisicao_valor * 100);
    qvpix::Cobranca gerada;
    // `psp_` is null until ConfigurarPix has accepted a code; the fixed JSON below lets that case
    // use the same formatter as a provider's error.
    if (!psp_ || !psp_->CriarCobrancaImediata(cob, gerada)) {
        const QString json = psp_ ? psp_->UltimoProblema().json
                                  : QString::fromUtf8(R"({"title":"PSP não configurado","detail":"Nenhum PSP atual"})");
        MostraAlerta(FormatarJSONpix(json), 0);
        return form.pagamento_PIX;
    }
    TPIX_Resp& r = form.pagamento_PIX.Retorno_PIX;
    r.TxID = gerada.txId;
    // The provider's ready-made text is preferred; when it is blank, the code is built from the
    // charge's location and the recipient's data.
    r.QRCode = gerada.pixCopiaECola.trimmed();
    if (r.QRCode.isEmpty())
        r.QRCode = qvpix::GerarQRCodeDinamico(gerada.location, pixRecebedor);
    // The cast carries the number over unchanged, so both enums must keep their values in step.
    r.StatusCobranca = static_cast<TQvPIXStatusCobranca>(gerada.status);
    // Set before the form opens: it says the charge was created, not that it was paid.
    form.pagamento_PIX.executado = true;
    ModalDialogs::exec(form, {form.windowTitle(), form.pagamento_PIX.Forma_Pagamento});
    return form.pagamento_PIX;
}

// The form carries out the refund from the fields set here. Only a final state of `stdDEVOLVIDO`
// gives true; any other state counts as not refunded.
bool Tdmfiscal::SA_Cancelar_pix(const QString& e2e, double valor)
{
    Tfrmpix form(*this, ModalDialogs::mainWindow());
    form.pagamento_PIX_resposta.E2E = e2e;
    form.cancelamento = true;
    form.valor_devolucao = valor;
    form.pagamento_PIX.Forma_Pagamento = QStringLiteral("Estorno PIX");
    ModalDialogs::exec(form, {form.windowTitle(), QStringLiteral("Estorno PIX")});
    return form.pagamento_PIX_resposta.StatusDevolucao == TQvPIXStatusDevolucao::stdDEVOLVIDO;
}
