#pragma once
// The non-fiscal receipt of a recorded sale, its credit-account summary and
// the commitment term, printed through the text printing layer. The sale is
// given by its number (`cupom.numero`); nothing is written to the database.
#include <QString>
#include <QStringList>

// Builds and prints the receipt of the sale: once, or twice for a
// credit-account sale with `CONVENIO_Imprimir_Via_Adicional`, then the term
// when `Nao_Fiscal_imprimir_adicional_convenio` asks for it.
void ImprimirComprovanteVenda(int numero);
// The receipt's lines, as printed inside the company frame.
QStringList LinhasComprovanteVenda(int numero);
// The account summary of the sale for the width `w`; empty when nothing of
// it was paid on the account (payment event 2).
QStringList ResumoConvenio(int numero, int w);
// The commitment term of a credit-account sale; nothing otherwise.
void ImprimirTermoCompromisso(int numero);
// The client's open balance: debit less its discount less credit over the
// account rows not settled; 0 for a client that does not exist.
double SaldoAbertoCliente(const QString& codigo);
// True when some character is 0 to 9.
bool TemAlgarismo(const QString& texto);
