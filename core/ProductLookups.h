#pragma once
// Shared lookups of products, NCM, CEST and ANP, and the stock and cost
// updates of packages and kits. Each product lookup puts `tblprod` on the
// product it found, deleted products hidden ("apagado<>true"), in the index
// it names, and never reads the whole catalogue for it: a list a screen
// shows under that filter and index is positioned among its rows; otherwise
// the table is opened on only the key's rows, one indexed select
// (LocalizaNaChave). A product not found leaves the table where it was.
#include <QString>

// By barcode, else by reference, else by scale code (exact match each).
bool LocalizaProduto(const QString& texto);
// Index "barra"; the product's tax row `tblprod6` is read again.
bool LocalizaProdutoPelaBarra(const QString& barra);
// Primary index; the scale code as a whole number ("00123" finds "123").
// A code that is not a whole number raises the conversion error.
bool LocalizaProdutoPelaBalanca(const QString& codigo);
// Primary index; a code that is not a number counts as 0.
bool LocalizaProdutoPorCodigo(const QString& codigo);
// Index "ref": the product's code, 0 when there is none.
int CodigoPelaReferencia(const QString& referencia);

// Read straight from `produtos` (a code that is not a number counts as 0):
// stock (NULL: 0), brand and line (NULL: "0").
double EstoqueDoProduto(const QString& codigo);
QString MarcaDoProduto(const QString& codigo);
QString LinhaDoProduto(const QString& codigo);

// The NCM is a row of the NCM table `cf` (read into `qrcf`).
bool NCMCadastrado(const QString& ncm);
// Clears NCM and CEST of every product whose NCM is not in `cf`, one
// product per transaction.
void LimpaNCMInexistentes();
// The description of a fuel code in `tblanp`, "GENERICO" when unknown.
QString DescricaoANP(const QString& codigo);

// The CEST of an NCM: `tblcest` is filtered on the NCM, shortened one
// character at a time down to 4 while nothing matches; one row gives its
// CEST, several open the CEST picker, none give "".
QString BuscaCESTPorNCM(const QString& ncm);
// Replaces the CEST table by the lines "cest;ncm;description" of the file
// (dots dropped, description in upper case), in one transaction. A missing
// file changes nothing.
void ImportaTabelaCEST(const QString& arquivo);

// Some package (prod1) is made of this product.
bool TemComposicoes(const QString& codigo);
// A purchase changed the product's unit cost: every package made of it costs
// the unit cost times its quantity (the unit cost when that is not set or not
// above 0), in one transaction.
void AtualizaCustoComposicoes(const QString& codigo, double custo);
// Adds (entrada) or removes stock. A package moves its base product by the
// quantity times the package's units; a kit also moves its components.
void MovimentaEstoque(int codigo, bool entrada, double qtde);
// Moves the components of a kit by the quantity times each component's
// quantity: modo 0 removes, 1 adds, any other sets the stock to that amount.
// All components in one transaction.
void MovimentaComposicao(const QString& codigo, int modo, double qtde);
