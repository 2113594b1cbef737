/*
 * Puts the payment functions behind the PaymentServices interface and registers them, together
 * with the store-credit screen. The adapter holds no state: its calls go to screens, to the fiscal
 * data module or to the Payer functions.
 */
#include "payments/InstalarPagamentos.h"

#include "core/NumberText.h"
#include "payments/FormasPagamento.h"
#include "payments/PagamentoPayer.h"
#include "payments/Parcelamento.h"
#include "payments/ubuscaforma.h"
#include "payments/ucadpgto.h"
#include "payments/udmfiscal.h"
#include "payments/uentrada.h"
#include "payments/upgto.h"
#include "pos/NeighbourServices.h"

namespace {

// The PayGo and Pix calls test HasDmfiscal() before they touch the module. Without it a
// cancellation answers false, a charge hands the request back unchanged, and the administrative
// call does nothing.
class ServicosPagamento : public PaymentServices {
public:
    TPagamento ShowPaymentScreen(const TPagamento& entrada) override { return TelaFinalizacaoVenda(entrada); }
    QString FindPaymentForm() override
    {
        QString descricao;
        BuscarFormaPagamento(descricao);
        return descricao;
    }
    bool ChoosePaymentForm(const QString& filtro) override { return EscolherForma(filtro); }
    bool ChooseInstallmentPlan() override { return EscolherParcelamento(); }
    bool EditInstallmentPlan(bool novo) override { return EditarParcelamento(novo); }
    bool CancelPayGo(const QString& nsu, const QString& codautoriza, double valor, const QString& rede) override
    {
        return HasDmfiscal() && dmfiscal().SA_Cancelar_tef_paygo(nsu, codautoriza, valor, rede);
    }
    TTEF_PAYGO_Req ChargePayGo(const TTEF_PAYGO_Req& pagamento) override
    {
        return HasDmfiscal() ? dmfiscal().SA_Efetuar_Pagamento_TEF_PAYGO(pagamento) : pagamento;
    }
    bool CancelPix(const QString& e2e, double valor) override
    {
        return HasDmfiscal() && dmfiscal().SA_Cancelar_pix(e2e, valor);
    }
    TPIX_Req ChargePix(const TPIX_Req& pagamento) override
    {
        return HasDmfiscal() ? dmfiscal().SA_Efetuar_Pagamento_PIX(pagamento) : pagamento;
    }
    void PayGoAdministrative() override
    {
        if (HasDmfiscal())
            dmfiscal().SA_administrativopaygo();
    }
    // The leading :: picks the free function; without it the method would call itself.
    bool LoginPayer() override { return ::LoginPayer(); }
    TTEF_PAYER_Req ChargePayer(const TTEF_PAYER_Req& pagamento) override
    {
        TTEF_PAYER_Req saida;
        EfetuarPagamentoPayer(pagamento, saida);
        return saida;
    }
    bool CancelPayer(const QString& idPayer, const QString& authorizerId, const QString& forma, double valor,
                     const QString& data, const QString& hora) override
    {
        // The cancellation screen is filled with text, so the amount is formatted here and its
        // padding removed.
        return CancelarPagamentoPayer(idPayer, authorizerId, forma, FormataValor(valor).trimmed(), data, hora);
    }
};

} // namespace

void InstalarPagamentos()
{
    // Static because its address is registered and used after this function returns; a second call
    // registers the same object.
    static ServicosPagamento servicos;
    InstalarServicosDePagamento(&servicos);
    InstalarTelaCrediario(&MostrarCrediario);
}
