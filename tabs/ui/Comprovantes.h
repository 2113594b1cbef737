#pragma once
// What the sales screen prints for a saved tab, quote or order, by the
// shop's receipt layout `path.NFCE_danfce_modelo`: layouts 0 and 2 print
// text documents on the receipt printer, layout 1 previews the page voucher
// Tqrpre_canhoto (tabs/uqrpre_canhoto.h); other values print nothing.
#include <QtGlobal>

// The consumption extract of the tab `numero`; layout 1 has none ("Impressão
// de comanda, não suportada na ipressora configurada!").
void ImprimirExtratoComanda(qint64 numero);
// The extract as text (tabs/ExtratoComanda.h) for the workstation's receipt
// printer: "Deseja imprimir o extrato da comanda ?!", then each copy with
// the company header and "Imprimir a <n>ª via do extrato da comanda ?!"
// (n from 2) until declined.
void ImprimirExtratoComandaTexto(qint64 numero);
// The quote (title "ORCAMENTO Nr.:") and the order (title "PEDIDO Nr.:").
void ImprimirComprovanteOrcamento(qint64 numero);
void ImprimirComprovantePedido(qint64 numero);
// The quote's page voucher previewed, whatever the layout.
void PreviaOrcamento(qint64 numero);
