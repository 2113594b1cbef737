#pragma once
// Further receipt-printer documents: the quote, the order voucher, the
// installment booklet, the delivery list and the cancellation voucher. Each
// takes its record's key (`pre.numero` or `cupom.numero`); nothing is written
// to the database. The `Linhas…` builders give the lines as printed inside
// the company frame (empty when there is nothing to print).
#include "printing/GanchosDaImpressao.h"

#include <QString>
#include <QStringList>

#include <functional>

// The quote asks "Deseja imprimir o orçamento ?!" and, after each copy,
// "Imprimir a <n>ª via do orçamento ?!" (n from 2) until declined; the order
// the same with "pedido/encomenda".
void ImprimirOrcamento(int numero);
void ImprimirPedidoEncomenda(int numero);
// Only a sale with installments on the client's receivables (`cupom2.evento`
// 1) prints a booklet.
void ImprimirCarne(int numero);
void ImprimirRomaneioEntrega(int numero);
void ImprimirComprovanteCancelamento(int numero);

QStringList LinhasOrcamento(int numero);
QStringList LinhasPedidoEncomenda(int numero);
QStringList LinhasCarne(int numero);
QStringList LinhasRomaneioEntrega(int numero);
QStringList LinhasComprovanteCancelamento(int numero);
