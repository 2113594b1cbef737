#pragma once
// "Produtos comprados": the products of the written-off purchase lines of a
// range of purchase dates, summed per product (quantity and cost in full
// precision) into the workstation's `movprod1`, which the products report
// of the period shares; a product no longer registered reads
// "* * * >> CADASTRO EXCLUIDO << * * *". One local transaction; the dates
// are bound.
#include <QDate>

class Database;

// Runs the report: `movprod1` of `local` emptied and refilled; the total
// cost of the purchases ("Custo R$").
double ProcessarProdutosComprados(Database& banco, Database& local, const QDate& inicio, const QDate& fim);
