#pragma once
// The data module's tables of the NF-e documents (model 55) and what the
// routines on them share. `tblnfe` (table `nfe`) has the details `tblnfe1`
// (items), `tblnfe2` (installments), `tblnfe4` (referenced documents) and
// `tblcc` (correction letters, `nfe_cce`) on `numero`: they show only the
// rows of the current header, and a row appended to one of them takes that
// header's `numero`. `tblprodnfe` lists the item rows of one product (index
// `codigo`). The routines of this library work on a document by its key
// `numero`, with bound statements, and bring the tables that show it up to
// date afterwards.
#include <QList>
#include <QPair>
#include <QString>
#include <QVariant>

class DataSet;

DataSet& TabelaNFe(); // tblnfe, made on first use with its four details
DataSet& TabelaItensNFe(); // tblnfe1
DataSet& TabelaParcelasNFe(); // tblnfe2
DataSet& TabelaReferenciasNFe(); // tblnfe4
DataSet& TabelaCartasCorrecaoNFe(); // tblcc
DataSet& TabelaProdutoNFe(); // tblprodnfe
// tbloperacoes (table `operacao`, the NF-e operation models) with the
// display columns `desc_efeito` and `desc_finalidade`.
DataSet& TabelaOperacoesNFe();

// tbloperacoes reopened whole (a picker's cancel may have left it filtered
// to no row) and located on the model `codigo`; false when there is none
// (the table then stands on its first row).
bool LocalizarOperacaoNFe(int codigo);

// tblnfe stands on the document `numero` (so its details show that
// document's rows): located among the rows it shows, else filtered to that
// document alone. False when the document does not exist.
bool PosicionarTabelaNFe(int numero);

// The tables that are open read their rows again; `tblnfe` stays on (or
// goes back to) the document `numero` when it shows it.
void AtualizarTabelasNFe(int numero);

// The archive of the NF-e files: PastaDados() + "\xml\nfe".
QString PastaXMLNFe();

// The items in the order the items table shows them (the order they were
// added in): the ORDER BY of the statements that read a document's rows.
QString OrdemDasLinhasNFe();

// Columns of one row with their values, all bound.
using ColunasNFe = QList<QPair<QString, QVariant>>;

// "insert into <tabela> (<columns>) values (?, ...)" on the shop's database,
// in the caller's transaction; with `retorno`, that column of the new row
// (the engine's `numero` of an `nfe` row). Texts longer than their column
// are cut to its length (here and in the update).
QVariant InserirLinhaNFe(const char* tabela, const ColunasNFe& colunas, const char* retorno = nullptr);
// "update nfe set <columns> where numero=?", in the caller's transaction.
void AtualizarLinhaNFe(int numero, const ColunasNFe& colunas);
// "update nfe1 set <columns> where <hidden key>=?", in the caller's transaction.
void AtualizarItemNFe(const QVariant& chave, const ColunasNFe& colunas);
