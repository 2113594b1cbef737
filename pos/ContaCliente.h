#pragma once
// Client account checks of the sales screen: the open balance and available
// credit of a client, the due date of a purchase on account, the one-step
// sale on account, the settlement of a title by its document barcode and the
// description of a payment form. Client codes come as text (a text that is
// not a number counts as 0).
#include "core/Money.h"

#include <QString>

#include <array>

// Over the client's titles not settled: (debits less their `desconto` %)
// less (credits less their `desconto` %), in cents.
Currency SaldoContaCliente(const QString& codigo);
// The credit limit (1,000,000.00 when empty) less the open balance and the
// sale's account lines; negative: the sale would exceed the limit.
Currency CreditoDisponivelCliente(const QString& codigo);
// Sum of `liquido` of the sale's account lines (evento 2).
Currency TotalConvenioNaVenda();
// The due date of a purchase made today on the client's account:
// "'yyyy-mm-dd'" or the word null (no closing or due day).
void VencimentoCompraCliente(const QString& codigo, QString& vencimento);
// The month lengths of the current year (February 29 in years divisible by 4).
void PreencherDiasDosMeses(std::array<int, 13>& dias);
// The rules of a sale on the client's account, shared with the finishing:
// right 625 ("Usuário não autorizado a realizar venda para convênio !"),
// then, with `credito_disponivel` below 0, the question "O limite de credito
// do cliente será excedido. Deseja liberar ?!" and right 630.
bool AutorizarVendaConvenio(Currency credito_disponivel);
// Records the whole sale on the account of the sale's client through the
// form "CONVENIO", after the rules above; false when refused (nothing
// recorded) or when the recording fails.
bool VenderNoConvenio();
// Opens the settlement of the open title with this document barcode; "O
// título a receber não foi encontrado !" when there is none.
void ReceberTituloPorDocumento(const QString& documento);
// `formas.descricao` of the form `codigo`; empty when there is none.
void DescricaoFormaPagamento(const QString& codigo, QString& descricao);
