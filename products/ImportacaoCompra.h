#pragma once
// A supplier's authorized NF-e becomes an open purchase, and the purchase's
// items are matched to the catalogue: by barcode (at the import), by the
// supplier's own code in earlier purchases, through the maker's product
// service, or by registering a new product. Counters are taken before each
// transaction; every statement binds its values.
//
// One note's import is one transaction: the replaced open purchase, the new
// supplier, the header, the items with the barcode matches, and the
// installments; the archive `xml\compras\<chave>.xml` is written after the
// commit. A failure leaves nothing of the note. The header is inserted only
// when no purchase holds the key, so two workstations importing the same
// note leave one purchase.
#include <QString>

#include <functional>

// The archive of the suppliers' XML in the data folder.
QString PastaXmlCompras();

enum class ResultadoImportacao {
    Importada, // a new open purchase (its number in `numero`)
    Mantida, // the operator kept the open purchase, or another workstation has just imported it
    JaLancada, // posted already: "A compra já foi carregada e lançada !" was shown
    Declinada, // addressed to another company and not taken
    Recusada, // no file, a file too large, not an authorized note of its issuer, a consumer's note, or a key
              // that is not 44 figures: nothing written
};

struct ImportacaoCompra {
    ResultadoImportacao resultado = ResultadoImportacao::Recusada;
    int numero = 0;
    QString motivo; // why it was refused (empty when there was no file)
    bool nota = false; // the file held an NF-e: a refusal is about the note, not the file
    QString aviso; // what was said of an imported note (installments that miss the total)
};

// Imports one file. The questions of the import (an open purchase of the
// same key, a note addressed to another company) go to the operator; a file
// the note list cannot read raises the NF-e component's error. A note whose
// signer cannot be judged without the ICP-Brasil roots is taken only when a
// query of its key at the authority confirms it. Installments that do not
// add up to the note's total are said once it is imported. Silent, no
// question is asked (each taken as declined) and nothing is shown.
ImportacaoCompra ImportarCompraNFe(const QString& arquivo, bool silencioso = false);
// The same as a yes/no: true when a purchase was created or the operator
// kept the open one.
bool ImportarXMLCompra(const QString& arquivo);

// The product of the supplier's last earlier item with that reference, when
// that product exists and is not deleted; 0 otherwise.
int ProdutoPeloHistorico(int fornecedor, const QString& referencia);
// `produtos.venda`, 0 when not set.
double PrecoVendaProduto(int codigo);

// "Associar por histórico": every item without a product takes the
// product its supplier's reference had (and its price). The items matched.
int AssociarPorHistorico(int numero);
// The maker's product service for an item without a product whose barcode
// is a valid GTIN: a product it knows is registered and associated. True
// when the item got a product.
bool CadastrarItemPelaConsulta(int numero, int item);
// The same for every item of the purchase; the items matched.
int ConsultarItensCompra(int numero);
// An item without a product and with a valid GTIN: registered from its own
// data unless some product (deleted ones included) has that barcode.
bool CadastrarItemPelaBarra(int numero, int item);
// An item without a product: the non-deleted product of its barcode, else
// of its supplier's reference in earlier purchases, else a new product (its
// GTIN, or an internal "50" barcode; the NCM and CEST only when the NCM is
// known). The item's product; 0 when it already had one.
int CadastrarItemCompra(int numero, int item);
// Automatic registration of every item without a product: by barcode for a
// valid GTIN, else as CadastrarItemCompra; `progresso` hears each item's
// description. The items registered.
int CadastrarItensCompra(int numero, const std::function<void(const QString&)>& progresso = {});
// "F9 - Cadastrar tudo": CadastrarItemCompra for every item without a
// product. The items registered.
int CadastrarTodosItensCompra(int numero);

// Sets the item's product when that product exists and is not deleted
// (its price stays as it was); false otherwise.
bool AssociarItemCompra(int numero, int item, int codigo);
// Clears the item's product (its price stays).
void DesassociarItemCompra(int numero, int item);
// Every item of the purchase, each in a transaction of its own.
int DesassociarTodosItensCompra(int numero);
// Sets the item's price to its product's current price.
void AtualizarPrecoItemCompra(int numero, int item);
