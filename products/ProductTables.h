#pragma once
// The data module's product components that only the product screens use,
// made on first use (dm().Tabela) beside the shared ones of
// core/LookupTables.h: the package rows of the current product `tblprod1`,
// its tax-reform row `tblprod9` (details of `tblprod` by `codigo`), the CFOP
// list `tblcfop`, and the group query `qrlinhas`.
class DataSet;

DataSet& tblprod1();
DataSet& tblprod9();
DataSet& tblcfop();
// Reopens dm().qrlinhas: every non-empty group with its product count (an
// empty text counts as none, as NULL did).
DataSet& AbreQrLinhas();
// Hooks the display vocabulary of `produtos` (money and quantity texts, the
// margin, the printer's name...) into `tblprod`, once; opens it when closed.
void LigaExibicaoProdutos();
