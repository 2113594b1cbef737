#pragma once
// A shop of a real size for the back-office benchmarks, on SQLite or on
// PostgreSQL: a year (2024) of 1,000,000 recorded sales (about 2.9 item
// lines each, three in four with their NFC-e and its lines), 100,000
// products with their inventory counts, 200,000 clients (one in ten with an
// account ledger, one in a hundred a supplier), 50,000 purchases of ten
// lines and 100,000 NF-e of three lines, 732 shifts and 40 sellers.
//
// The rows are made by a few bulk statements on the server, never row by
// row. The made database is kept as the model of the next shops of the same
// size and schema version: on SQLite a file beside the benchmark programs
// (QV_BENCH_CACHE names another folder), on PostgreSQL a database of the
// server (which lives as long as the server does); each shop starts as a
// copy of it.
#include "bench/LojaDeBancada.h"

#include <QDate>

namespace qvbench {

struct TamanhoDaLoja {
    int produtos = 100000;
    int clientes = 200000;
    int vendas = 1000000;
    int compras = 50000;
    int notas = 100000; // NF-e
};

// The whole shop, or a part of it when QV_LOJA_PARTE names a divisor ("10":
// a tenth of every figure), to see how a path grows with the shop.
TamanhoDaLoja TamanhoPedido();

// The shop's year.
inline QDate InicioDoAno() { return {2024, 1, 1}; }
inline QDate FimDoAno() { return {2024, 12, 31}; }

// Descriptions are two words of this vocabulary around the product's code
// ("CHAVE 123 VERDE"): words repeat as in a shop, and none starts "CHA VER".
inline constexpr const char* kPalavrasDosProdutos[] = {
    "ARROZ", "FEIJAO", "CHAVE",  "VERDE", "CHA",   "MATE", "VERMELHO", "AZUL", "CAFE",  "LEITE", "SABAO", "PAPEL",
    "COPO",  "PRATO",  "VERNIZ", "CHAPA", "MOLHO", "SAL",  "ACUCAR",   "OLEO", "VINHO", "SUCO",  "AGUA",  "PAO"};

class LojaGrande : public LojaDeBancada {
public:
    explicit LojaGrande(bool naPostgres, const TamanhoDaLoja& t = {});

    const TamanhoDaLoja tamanho;
};

// Fills a shop's database that has the schema and no rows.
void PreencherLojaGrande(Database& banco, const TamanhoDaLoja& t);

} // namespace qvbench
