#pragma once
// The NF-e document of a recorded sale: made from an operation model the
// operator picks, with the sale's client as recipient, its freight, and one
// item per sale line whose product still exists, then opened in the NF-e
// editor; and the rest of the sales screen's "NF-e" button.
#include <optional>

// A new document from the recorded sale `venda` (`cupom.numero`): the
// operation picker first (nothing happens without a choice), the header
// from the model (NovaNFeDaOperacao) linked to the sale (`nfe.cupom`), the
// recipient, the items and the sale's payments as installments (`nfe2`, the
// note's payments) in one transaction, then the editor with the sale as
// `venda_numero`. A model that cannot be used is told ("Não foi possível
// gerar a NFe para edição !"). One sale, one document: a sale whose NFC-e
// stands is refused, and a sale that has its document already gets that one
// (opened in the editor, or refused once sent). With `modelo` the model was
// chosen beforehand and the picker is not shown. False when no document was
// made.
bool GerarNFeDasVendas(int venda, std::optional<int> modelo = std::nullopt);

// After the sales screen finished a sale for an NF-e: the last sale's
// document is opened in the editor (found by the sale's `NFe_numero` as the
// NF-e number and the series), refused when it was issued or voided, or made
// from the sale when it has none ("Não foi feito venda ainda depois que o
// sistema foi iniciado !" when no sale was recorded since start).
// `modelo` as above. False when the sale was left without a document.
bool EmitirNFeDaUltimaVenda(std::optional<int> modelo = std::nullopt);

// Whether the shop has an operation model for an NF-e of a sale (an exit).
bool ExisteModeloNFeDeSaida();
