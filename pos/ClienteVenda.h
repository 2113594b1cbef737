#pragma once
// The client of the sale (terminal().Venda_cliente): the anonymous
// client, the client picker and loading the chosen client with its debt.
#include <QString>

// Back to the anonymous client 1 "CONSUMIDOR"; the status label says so.
void ClienteConsumidor();
// The current `tblcli` row becomes the sale's client, with its open account
// (debit less its discounts less credit over rows not settled) as `debito`.
void CarregaClienteVenda();
// The client `codigo` becomes the sale's client, shown in the status label;
// false (nothing changed) when there is no such client.
bool ClienteDaVenda(int codigo);
// The client picker of the sale (the client inquiry on a delivery terminal,
// the client search otherwise) with the filter text and sort order. A client
// other than the sale's also brings the chosen delivery address and fee.
// The status label, the movement caption and the total are shown again.
void SelecionaClienteVenda(const QString& filtro, int ordenacao);
// The consumer identification of the NFC-e: asks the consumer's CPF or CNPJ
// starting from `documento`; the answer is left in Venda_cliente.cnpj.
void IdentificarConsumidor(const QString& documento);
// The clients found by a phone number typed in the item field: each part
// of the number, and the last, as the start of a word of `dados`; one
// quoted literal, so nothing typed changes the condition itself.
QString FiltroBuscaTelefone(const QString& texto);
