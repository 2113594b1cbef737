#pragma once
// The shop fixture with the real recording of a sale: the charges, the
// cancellations, the NFC-e issuing, the savers and the print-outs are
// scripted fakes that record each call.
#include "core/DataSet.h"
#include "core/SharedRecords.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/NeighbourServices.h"
#include "pos/ServicosImpressao.h"
#include "tests/support/SaleFixture.h"

#include <QStringList>

#include <deque>
#include <functional>

namespace qvtest {

class RecordingServices : public FakeSaleServices, public NeutralNFCeServices, public NeutralTabServices {
public:
    RecordingServices()
    {
        InstalarServicosDaNFCe(this);
        InstalarServicosDasAbas(this);
    }
    ~RecordingServices() override
    {
        InstalarServicosDaNFCe(nullptr);
        InstalarServicosDasAbas(nullptr);
    }

    // Answers of the charges in order ("APPROVED" when none is left).
    std::deque<QString> payGoStatus;
    std::deque<QString> pixStatus;
    std::deque<QString> payerStatus;
    QString brand = QStringLiteral("VISA");
    QString acquirer = QStringLiteral("REDE");
    bool payerCancelled = true;
    // What EmitirNFCe answers (0 authorised) and the payment screen's answer.
    int nfceAnswer = 0;
    std::function<TPagamento(const TPagamento&)> paymentScreen = [](const TPagamento& p) { return p; };
    QStringList documentNumbers;
    std::function<void()> onPix; // runs while a PIX charge waits
    std::function<void()> onRecord; // runs before the real recording
    std::function<void()> onNfce; // runs while the note is issued
    int payGoCount = 0;
    int pixCount = 0;

    bool RecordSale(bool imprimir) override
    {
        calls << QStringLiteral("RecordSale imprimir=%1").arg(imprimir ? 1 : 0);
        if (onRecord)
            onRecord();
        // The screens' own recording, not FakeSaleServices' scripted answer.
        return SaleScreens::RecordSale(imprimir); // NOLINT(bugprone-parent-virtual-call)
    }
    void FinishSale(bool imprimir) override
    {
        calls << QStringLiteral("FinishSale imprimir=%1").arg(imprimir ? 1 : 0);
        // The screens' own end of the sale, not FakeSaleServices' record of it.
        SaleScreens::FinishSale(imprimir); // NOLINT(bugprone-parent-virtual-call)
    }
    TPagamento ShowPaymentScreen(const TPagamento& entrada) override
    {
        calls << QStringLiteral("ShowPaymentScreen");
        return paymentScreen(entrada);
    }
    TTEF_PAYGO_Req ChargePayGo(const TTEF_PAYGO_Req& p) override
    {
        ++payGoCount;
        calls << QStringLiteral("ChargePayGo %1 %2").arg(p.Forma_Pagamento, p.Requisicao_documentNumber);
        documentNumbers << p.Requisicao_documentNumber;
        TTEF_PAYGO_Req r = p;
        r.Retorno_TEF.statusTransaction = next(payGoStatus);
        r.Retorno_TEF.idPaygo = QStringLiteral("PG%1").arg(payGoCount);
        r.Retorno_TEF.acquirer = acquirer;
        r.Retorno_TEF.flag = brand;
        r.Retorno_TEF.authorizerId = QStringLiteral("AUT%1").arg(payGoCount);
        return r;
    }
    TPIX_Req ChargePix(const TPIX_Req& p) override
    {
        ++pixCount;
        if (onPix)
            onPix();
        calls << QStringLiteral("ChargePix %1 cliente=%2").arg(p.Forma_Pagamento).arg(p.cod_cliente);
        TPIX_Req r = p;
        r.Retorno_PIX.statusTransaction = next(pixStatus);
        r.Retorno_PIX.TxID = QStringLiteral("TX%1").arg(pixCount);
        r.Retorno_PIX.E2E = QStringLiteral("E2E%1").arg(pixCount);
        return r;
    }
    TTEF_PAYER_Req ChargePayer(const TTEF_PAYER_Req& p) override
    {
        calls << QStringLiteral("ChargePayer %1 %2").arg(p.Forma_Pagamento, p.Requisicao_documentNumber);
        TTEF_PAYER_Req r = p;
        r.Retorno_TEF.statusTransaction = next(payerStatus);
        r.Retorno_TEF.idPayer = QStringLiteral("PY1");
        r.Retorno_TEF.flag = brand;
        r.Retorno_TEF.acquirerCNPJ = QStringLiteral("11222333000181");
        return r;
    }
    bool CancelPayer(const QString& idPayer, const QString& authorizerId, const QString& forma, double valor,
                     const QString& data, const QString& hora) override
    {
        (void)data, (void)hora;
        calls << QStringLiteral("CancelPayer %1 %2 %3 %4").arg(idPayer, authorizerId, forma).arg(valor);
        return payerCancelled;
    }
    int EmitirNFCe(int numero, int venda) override
    {
        calls << QStringLiteral("EmitirNFCe numero=%1 venda=%2").arg(numero).arg(venda);
        if (onNfce)
            onNfce();
        return nfceAnswer;
    }
    // The authority's answer to the cancellation of an undone sale's note:
    // registered, the row is cancelled as the issuing subsystem records it.
    bool nfceCancelled = true;
    bool CancelarNFCeDaVenda(int venda, int nfce_numero) override
    {
        calls << QStringLiteral("CancelarNFCeDaVenda venda=%1 nfce=%2").arg(venda).arg(nfce_numero);
        if (nfceCancelled)
            dm().dbdados.Exec(QStringLiteral("update nfce set nfce_cancelada=true where nfce_numero=?"), {nfce_numero});
        return nfceCancelled;
    }
    void CheckPendingContingencies() override { calls << QStringLiteral("CheckPendingContingencies"); }
    void GerarOrcamento() override { calls << QStringLiteral("GerarOrcamento"); }
    void GravarPedido() override { calls << QStringLiteral("GravarPedido"); }
    void IdentificarComanda(TComanda& c) override
    {
        calls << QStringLiteral("IdentificarComanda");
        c.id1 = QStringLiteral("12");
    }
    void GravarComanda(TComanda& c) override { calls << QStringLiteral("GravarComanda ") + c.id1; }
    void LimparComandaCarregada() override { calls << QStringLiteral("LimparComandaCarregada"); }
    void LimparPreVendaCarregada() override { calls << QStringLiteral("LimparPreVendaCarregada"); }
    void LimparPedidoCarregado() override { calls << QStringLiteral("LimparPedidoCarregado"); }

private:
    static QString next(std::deque<QString>& q)
    {
        if (q.empty())
            return QStringLiteral("APPROVED");
        QString s = q.front();
        q.pop_front();
        return s;
    }
};

// The first line of every dialog seen, in order.
inline QStringList texts(const DialogResponderScope& dialogs)
{
    QStringList out;
    for (const auto& s : dialogs.seen())
        out << s.texts.value(0);
    return out;
}

// The shop with a shift, the recording services and the print-outs
// recorded as text lines.
class RecordingEngines : public SaleEngines {
protected:
    void SetUp() override
    {
        SaleEngines::SetUp();
        if (!dbs_)
            return;
        state_.Terminal_numero_do_turno = 7;
        state_.Terminal_Codigo_vendedor = 3;
        dm().dbdados.Exec(QStringLiteral("update sistema set CUPOM_Seq_Numero=1531,numero_nfce=40,movimento=900"));
        setPath("NFCE_Fiscal_NaoFiscal", 1); // not fiscal unless a test says so
        // The shop's certificate (its serial number) is in the settings: a
        // fiscal terminal finishes its sales into notes.
        dm().dbdados.Exec(QStringLiteral("update confignf set serie='4A3F9C21',PAYER_login='caixa@loja.com.br'"));
        setPath("paygotef", true); // and its card agents: PayGo and the Payer Checkout
        ServicosImpressao& p = servicosImpressao();
        p.ImprimirTextoComCabecalho = [this](const QStringList& l, bool) { printed << l; };
        p.ImprimirComprovanteVenda = [this](int venda) {
            recorded.calls << QStringLiteral("Comprovante %1").arg(venda);
        };
        p.ImprimirComprovanteCancelamento = [this](int venda) {
            recorded.calls << QStringLiteral("ComprovanteCancelamento %1").arg(venda);
        };
    }
    void TearDown() override
    {
        servicosImpressao() = ServicosImpressao{};
        SaleEngines::TearDown();
    }

    int count(const QString& table, const QString& where = QString())
    {
        return dm()
            .dbdados
            .SelectValue(QStringLiteral("select count(*) from ") + table
                         + (where.isEmpty() ? QString() : QStringLiteral(" where ") + where))
            .toInt();
    }
    double value(const QString& sql) { return dm().dbdados.SelectValue(sql).toDouble(); }

    // A payment line of the payment screen.
    static TPgto pgto(const QString& forma, int evento, double valor, int forma_nfe = 0)
    {
        TPgto p;
        p.ok = true;
        p.forma = forma;
        p.evento = evento;
        p.valor = Moeda(valor);
        p.liquido = Moeda(valor);
        p.forma_nfe = forma_nfe;
        return p;
    }

    RecordingServices recorded;
    QList<QStringList> printed;
};

} // namespace qvtest
