#pragma once
// The product lookups of the sale road (the sales and touch screens, the
// price entry and the registration by barcode), on
// the sale's own product cursor `tblprodvenda` (produtos, a table
// component of the data module): each opens it on only the rows of the key
// it asks for (filter "apagado<>true" and the index the shared lookup would
// use, so the same product is found), one bound, indexed select per column
// tried, and leaves it on the product. A counter never reads the catalogue
// whole, and `tblprod` and what the product screens show stay as they were.
#include "core/DataSet.h"

#include <QString>
#include <QVariant>

// The cursor, on the product's columns the sale road reads (those of
// ColunasDoProdutoNaVenda: a column not there is no field of it; add it
// there first), with what an item line needs beside them read along in
// the same select: its tax row's "prod6_cst_icms",
// "prod6_cfop" and "prod6_anp" (its first row), the unit product a package
// holds ("prod1_existe", and "prod1_composicao" and "prod1_qtde" of its
// first row), whether it is a kit ("prod2_existe") and whether it has any
// promotion ("prod7_existe"), and the IBPT rates of its NCM ("cf_existe",
// "cf_fed", "cf_est", "cf_mun", "cf_imp" of the first `cf` row of the NCM as
// stored, JuncaoIBPTDoProduto); the first rows are joined (`juncoes`, after
// "from produtos"), in the form the shop's database engine runs best.
DataSet& tblprodvenda();
struct LeituraDaLinhaDoProduto {
    QVector<DataSet::ReadAlongColumn> colunas;
    QString juncoes;
};
const LeituraDaLinhaDoProduto& ColunasDaLinhaDoProduto(bool postgres);
const QStringList& ColunasDoProdutoNaVenda();
// Whether tblprodvenda stands on the product `codigo` as a lookup below
// read it, with nothing written since through the shop's connection (to the
// product, tax, package, kit, promotion or any other table): an item line
// may take the product's values from there instead of reading them again.
bool ProdutoVendaAtual(qlonglong codigo);

// By barcode, else by reference, else by scale code (exact match each).
bool LocalizaProdutoVenda(const QString& texto);
// Index "barra".
bool LocalizaProdutoVendaPelaBarra(const QString& barra);
// The scale code as a whole number ("00123" finds "123"); a code that is
// not a whole number raises the conversion error.
bool LocalizaProdutoVendaPelaBalanca(const QString& codigo);
// A code that is not a number counts as 0.
bool LocalizaProdutoVendaPorCodigo(const QString& codigo);
// The exact description, as the sales screen tries it after the codes.
bool LocalizaProdutoVendaPelaDescricao(const QString& descricao);
