#pragma once
// The data module's table components that the shared lookups work on, made
// on first use (dm().Tabela) and then shared with every screen:
//   tblprod (produtos) and its detail tblprod6 (prod6, by codigo), the
//   second product cursor tblprodutos (produtos, for searches that must not
//   move the list's tblprod),
//   tblcli (cliente), tblcidades (cidades), tblcest (cest), tblanp (anp),
//   tblpre (pre), tblforma (formas), and the workstation's tblimpressoes
//   (local impressoes).
// And the routines that set a table up and find a row in it.
#include <QString>
#include <QVariant>

class DataSet;

DataSet& tblprod();
DataSet& tblprod6();
DataSet& tblprodutos();
DataSet& tblcli();
DataSet& tblcidades();
DataSet& tblcest();
DataSet& tblanp();
DataSet& tblpre();
DataSet& tblforma();
DataSet& tblimpressoes();

// Opens the table with this filter (empty: unfiltered) and index (empty: the
// primary index). An open table that already shows them stays as it is
// unless `releia` (the rows it shows are the answer); one that shows
// something else is read again once.
void AbreTabela(DataSet& tabela, const QString& filtro, const QString& indice, bool releia = false);

// Opens the table on only the rows whose `coluna` equals `valor` (bound)
// under this filter, in this index, and puts it on the first: one indexed
// select where AbreTabela + LocalizaNaTabela read the whole table. False,
// with the table open and empty, when there is none.
bool AbreTabelaNaChave(DataSet& tabela, const QString& filtro, const QString& indice, const QString& coluna,
                       const QVariant& valor);

// Puts the open table on its first row (in its order) whose `coluna` equals
// `valor`, as the database holds the rows now: a row that left the table's
// filter or the table since it was read is not found, one that came since
// is read in. False, with the table where it was, when there is none.
bool LocalizaNaTabela(DataSet& tabela, const QString& coluna, const QVariant& valor);

// Puts the table on the first row whose `coluna` equals `valor` under this
// filter, in this index, without reading the whole table: a table a screen
// already shows with that filter and index (AbreTabela's) is positioned
// among its rows (LocalizaNaTabela); any other, closed included, is opened
// on only that key's rows (AbreTabelaNaChave). False, with the table where
// it was, when there is none.
bool LocalizaNaChave(DataSet& tabela, const QString& filtro, const QString& indice, const QString& coluna,
                     const QVariant& valor);

// A code typed or stored as text: its whole number, or 0 when it is none.
qlonglong CodigoDoTexto(const QString& codigo);
