#pragma once
// The NFC-e of a recorded sale: its model filled from the shared database
// (`cupom`, `cupom1`, `cupom2`, the products with `prod6`/`prod9`, `cf`,
// `composic`, `sistema`, `confignf`) as a new note of the fiscal data
// module's NFC-e component, ready to be generated, signed and sent; and the
// small lookups the NF-e builders share.
#include <QString>

// Builds the note of sale `venda` (`cupom.numero`) with the note number
// `numero` (below 1: `sistema.numero_nfce` + 1, read, not reserved).
// tipo_emissao 0 is a normal emission, anything else offline contingency.
// The component is set up first (ConfigurarNFCe), which empties its
// collection; the note is its only one afterwards. The approximate taxes and
// the change of the note go to the terminal state (`valor_trib_*`,
// `valor_troco`); the sale's registered client becomes `Venda_cliente` and
// is asked for the consumer's document.
// Raises, leaving the collection empty, when the sale does not exist, when
// one of its items names a product that is not (or no longer) registered,
// and when a tax code is not in the code tables.
void MontarNFCe(int tipo_emissao, int numero, int venda);

// The NF-e payment kind (its ordinal, `fpDinheiro` 0 ... `fpPagamentoPosterior`
// 21) of the payment form so described: its `formas.forma_nfce` when that is
// 1 to 21, else 0 (cash), also when there is no such form.
int FormaNFCePorDescricao(const QString& descricao);

// The consumer identification dialog ("Identificação do consumidor - Nota
// Gaúcha") for the document given; the answer is left in
// `Venda_cliente.cnpj` (empty when the operator leaves with ESC).
void IdentificarConsumidorNFCe(const QString& cnpj_cpf);

// The CNPJ of the PIX provider of the workstation setting `pix_psp_atual`;
// empty for a number outside the table.
QString CNPJProvedorPix(int psp);
