#pragma once
// The recorded sale as a full-page receipt (order): the shop's header with
// its logo, the sale with its client, delivery address and notes, one line
// per item, the totals and the payments with the change. It prints on the
// workstation's page printer, opens in the preview, or goes to a customer as
// a PDF through the e-mail composer.
#include "platform/report/PageModel.h"
#include "platform/report/Report.h"

#include <QString>
#include <QStringList>

class Tqrcupomv {
public:
    // Reads the sale `numero` (`cupom`, `cupom1`, `cupom2`, `cupom6`, the
    // client and the delivery address, `sistema`).
    explicit Tqrcupomv(int numero);

    // The lines of the memo `obs`: one per payment (the form in 20
    // characters, a blank, the amount handed over), then the change when
    // there is any.
    QStringList obs;

    qvreport::PageDocument Paginas();

private:
    void Cabecalho();
    void Venda();
    void Itens();
    void Resumo();

    int numero_;
    qvreport::Report report_;
};

// The payment lines of the sale's memo.
QStringList LinhasPagamentoPedido(int numero);

// With a file name: the receipt as that PDF, the e-mail composer with it
// attached ("PEDIDO - " + the shop's CNPJ and name), then the file deleted,
// sent or not. Without: the preview when the terminal's `nfce_preview` is
// on, else one job on the workstation's default printer.
void ImprimeCupomPedido(int numero, const QString& pdf);
// The receipt as PDF, nothing else.
void SalvarCupomPedidoPDF(int numero, const QString& pdf);
