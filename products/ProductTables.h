#pragma once
// The data module's product components that only the product screens use,
// made on first use (dm().Tabela) beside the shared ones of
// core/LookupTables.h: the details of `tblprod` by `codigo` (the package row
// `tblprod1`, the kit components `tblprod2`, the add-on links `tblprod3` by
// `codigo_produto`, the images `tblprod4`, the promotions `tblprod7`, the
// tax-reform row `tblprod9`), the whole of `prod1` as `tblcomposicao`, the
// CFOP list `tblcfop`, and the group query `qrlinhas` (the add-on catalogue
// `tblcomplementos` is the sales screen's, pos/ubuscacomplementos.h). The details with columns of other tables (the
// component's description, the add-on's value...) show them through the
// display vocabulary.
class DataSet;

DataSet& tblprod1();
DataSet& tblprod2();
DataSet& tblprod3();
DataSet& tblprod4();
DataSet& tblprod7();
DataSet& tblprod9();
DataSet& tblcomposicao();
DataSet& tblcfop();
// Closes and opens a table of the product screens (a detail shows its
// master's current product again) with its display vocabulary, hooked the
// first time.
DataSet& Reabre(DataSet& tabela);
// Reopens dm().qrlinhas: every non-empty group with its product count (an
// empty text counts as none, as NULL did).
DataSet& AbreQrLinhas();
// Hooks the display vocabulary of `produtos` (money and quantity texts, the
// margin, the printer's name...) into `tblprod`, once; opens it when closed.
void LigaExibicaoProdutos();
