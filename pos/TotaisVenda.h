#pragma once
// The totals of the sale in progress: what the screen shows (with the
// delivery and service fees) and the sums the recording and the payment
// screen read. Sums read the work tables with statements, so the current
// line of tblvenda stays where it is.
#include "core/Money.h"
#include "core/SharedRecords.h"

#include <QList>
#include <QString>
#include <QVariant>

struct TotalVenda {
    Currency total;
    // The service-fee label of the destination ("(+)Taxa de serviços -> R$
    // 10,00"); empty when no fee applies or the fee kind shows none.
    QString taxa_servicos;
};

// Applies the wholesale promotions, then: the items' net totals, plus the
// delivery fee on a delivery (type 3), plus 10 % of that as service fee when
// the fee is on and the movement is a sale (type below 5). `destino` 0 writes
// the fee label of the sales screen, 1 that of the touch screen's items
// form; other values write none.
TotalVenda CalcularTotalVenda(int destino);
// The same on lines the caller read, whose net totals sum to `liquido`
// (summed as TotaisDasLinhas does) and to which no wholesale promotion
// applies.
TotalVenda TotalVendaSobreItens(int destino, Currency liquido);
// The money text of the sum of the lines' quantities; "0.00" with no lines.
QString TotalQuantidadeTexto();
// That quantity as the window's "Qtde." counter shows it, whoever refreshes
// it: figures with a decimal comma and no trailing zeros ("3", "3,5").
QString ContadorDeItens(const QString& quantidade);
// CalcularTotalVenda(destino) and the lines' quantity as TotalQuantidadeTexto
// gives it, read together: without a wholesale promotion in the sale (none to
// apply) both sums come from one statement.
struct TotalEQuantidade {
    TotalVenda total;
    QString quantidade;
};
TotalEQuantidade CalcularTotalEQuantidade(int destino);
// The same for a sale whose lines the caller has just deleted: nothing to
// read.
TotalEQuantidade TotalEQuantidadeSemLinhas(int destino);
// The service fee to record: 10 % of the items (each net total rounded to 3
// decimals), rounded to 2; whether the fee is on is the recording's choice.
Currency TaxaServico();
// The sale's item totals from its lines' gross (`total_bruto`) and net
// (`total_liquido`) values: each line's gross and discount (gross - net) put
// in cents once, as its note item states them, and the sale's figures their
// sums; the net is gross less discount, a line without a net total left out.
struct TotaisDasLinhas {
    Currency bruto;
    Currency descontos;
    Currency liquido;
    void somar(const QVariant& bruto, const QVariant& liquido);
};
// Sum of the lines' gross totals, each in cents.
Currency TotalBrutoVenda();
// Sum of the lines' discounts (gross - net), each in cents.
Currency TotalDescontosVenda();
// Sum of the lines' net values, each in cents: what CalcularTotalVenda
// charges for the items (the payment screen's total).
Currency TotalLiquidoVenda();
// Sums of the payment lines' `valor_pgto_nfe` and `acrescimo_v` (0 with none).
Currency TotalPagamentosNFe();
Currency TotalAcrescimosPagamentos();
// Some payment line of the sale goes to the client's account (evento 2).
bool VendaComConvenio();
// Some line of the payment screen goes to the client's account.
bool PagamentoComConvenio(const QList<TPgto>& tblpgto);
// The change form with the change.
void MostrarTroco(Currency valor);
// The status line back to "Produto" (navy), as a new sale shows it: the change
// of a sale that was deleted again (its note refused) must not stay there.
void MostrarStatusProduto();
// The movement type's name in `lbtipo_de_venda`.
void MostrarTipoMovimento();
