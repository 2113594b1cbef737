#pragma once
// Which products sell together ("Análise de produtos vendidos -
// Agrupamento"): every set of two to five different products found in one
// sale of a range of dates, optionally of one client and one sale type,
// with the number of line combinations that form it (a product on two
// lines of a sale counts twice for its sets), and the sales that hold every
// product of a set. Codes of a set are ascending, so each set comes once
// and never holds a product twice; lines of products no longer registered
// take no part; reversed sales count nowhere. Every statement binds its
// dates and codes.
#include "cash/ReceitasPeriodo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QStringList>

#include <optional>

class Database;

struct FiltroAgrupamento {
    QDate inicio;
    QDate fim;
    TipoMovimento tipo = TipoMovimento::Tudo;
    std::optional<int> cliente;
    int produtos = 2; // the size of the sets, 2 to 5
};

struct ConjuntoVendido {
    int ocorrencias = 0;
    QList<int> codigos; // ascending, one per product of the set
    QStringList descricoes; // in the order of the codes
};

// The sets of the filter's size, the most frequent first (then by codes).
QList<ConjuntoVendido> AgruparProdutos(Database& banco, const FiltroAgrupamento& f);

// The condition on `cupom` of the sales of the dates (and client) that hold
// every product of `codigos`, of any sale type, reversed ones left out.
// `codigos` must not be empty.
CondicaoSql CondicaoReceitasDoConjunto(const QDate& inicio, const QDate& fim, std::optional<int> cliente,
                                       const QList<int>& codigos);
