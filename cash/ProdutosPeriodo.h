#pragma once
// The products sold in a range of dates ("Relação geral de produtos" of the
// reports screen), optionally of one sale type, client, product, product
// group and seller: per product (the workstation's work table `movprod1`,
// written in one local transaction) its quantity, cost, net value, item
// lines and NFC-e, NF-e and quote shares; per group, per seller with the
// commission, per shift, per sale type and per package content. Reversed
// sales count in no figure. Every statement binds its dates, codes and texts.
#include "cash/ReceitasPeriodo.h"

#include <QDate>
#include <QList>
#include <QString>
#include <QTime>

#include <functional>
#include <optional>

class Database;

struct FiltroProdutos {
    QDate inicio;
    QDate fim;
    TipoMovimento tipo = TipoMovimento::Tudo;
    std::optional<int> cliente;
    std::optional<int> produto;
    QString grupo; // `produtos.linha`; empty: every group
    std::optional<int> vendedor; // `cupom1.codigo_func`
};

// A seller of the period: `vendas` is the sum of its products' values, each
// in cents as the products' rows are (what the report narrowed to the seller
// totals), its commission on that; a code no longer in `usuarios` is
// "VENDEDOR EXCLUIDO" with commission 0.
struct VendedorPeriodo {
    int codigo = 0;
    QString nome;
    double comissao = 0;
    Currency vendas;
    Currency vl_comissao; // at 3 decimals
};

// The groups' sums of the products' rows (each in cents).
struct GrupoProdutos {
    QString linha;
    double qtde = 0;
    Currency custo, valor;
    int qtde_cupom = 0;
    double qtde_nfce = 0;
    Currency vl_nfce;
    double qtde_orcamento = 0;
    Currency vl_orcamento;
};

// A product contained in the packages sold (`prod1.codigo_da_composicao`),
// its cost and sales in cents.
struct EmbalagemProdutos {
    int codigo = 0;
    QString ref, descricao, un;
    double qtde = 0;
    Currency custo, venda;
};

struct ProdutosPeriodo {
    int linhas = 0; // item lines read
    Currency custo; // "Custo R$": sum of movprod1.custo (each row in cents)
    Currency valor; // "Valor de venda R$": sum of movprod1.valor (each row in cents)
    QList<GrupoProdutos> grupos; // by group
    QList<VendedorPeriodo> vendedores; // in the order of their first line
    QList<TurnoPeriodo> turnos; // in the order of their first line; each line's value at 3 decimals
    QList<TipoVendaReceitas> tipos; // by sale type
    QList<EmbalagemProdutos> embalagens; // by contained product
};

// Products written to the work table so far, of `total`.
using ProgressoProdutos = std::function<void(int feitas, int total)>;

// Runs the report: `movprod1` of `local` emptied and refilled.
ProdutosPeriodo ProcessarProdutos(Database& banco, Database& local, const FiltroProdutos& f,
                                  const ProgressoProdutos& progresso = {});

// The conditions a products report selects with, for a report that builds
// its own (the analysis by hour).
struct CondicoesProdutos {
    // The item lines: `cupom1` joined to `cupom`, and to `produtos` by
    // `juncaoLinhas` when the condition needs it.
    CondicaoSql linhas;
    QString juncaoLinhas;
    // The sale-type summary: a condition on `cupom` alone.
    CondicaoSql tipos;
    // The package summary: `cupom1`, `prod1`, the contained product as
    // `produtos` and `cupom`, joined further by `juncaoEmbalagens`.
    CondicaoSql embalagens;
    QString juncaoEmbalagens;
};

ProdutosPeriodo ProcessarProdutos(Database& banco, Database& local, const CondicoesProdutos& c,
                                  const ProgressoProdutos& progresso = {});
