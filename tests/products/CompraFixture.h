/*
 * Lets a test build a purchase row by row and so choose each value the posting code will meet. The
 * header, its items and its installments are tied by the purchase number alone, and the helpers do
 * not check that the header exists. SetUp must have run first, because the headers refer to the
 * supplier it inserts.
 */
#pragma once
// Purchases written straight into the shop's tables for the purchase tests:
// the supplier 15 "FORNECEDOR X", headers, items and installments.
#include "tests/products/ProductFixture.h"

namespace qvtest {

inline constexpr int kFornecedor = 15;

class ComprasEngines : public ProductEngines {
protected:
    void SetUp() override
    {
        ProductEngines::SetUp();
        if (!dbs_)
            return;
        exec("insert into cliente (codigo,nome) values (?,?)", {kFornecedor, QStringLiteral("FORNECEDOR X")});
    }
    void compra(int numero, const char* status = "A", double movimento = 77, bool expressa = false)
    {
        exec("insert into compra (numero,emissao,documento,status,data,CODIGO_FORNECEDOR,MOVIMENTO,Compra_expressa) "
             "values (?,?,?,?,?,?,?,?)",
             {numero, QDate(2025, 3, 1), QStringLiteral("1234"), QString::fromLatin1(status), QDate(2025, 3, 2),
              kFornecedor, movimento, expressa});
    }
    // The item starts as not yet in stock; codigo is a QVariant so that it can also be null.
    void item(int numero, int item, const QVariant& codigo, double qtde, double custo, double venda)
    {
        exec("insert into compra1 (numero,item,codigo,qtde,custo,vl_venda,compra_baixada) values (?,?,?,?,?,?,false)",
             {numero, item, codigo, qtde, custo, venda});
    }
    void parcela(int numero, const char* dup, const QDate& venc, double valor, const QVariant& mov,
                 const QVariant& movcx)
    {
        exec("insert into compra2 (numero,dup,venc,valor,movimento,movimentocaixa) values (?,?,?,?,?,?)",
             {numero, QString::fromLatin1(dup), venc, valor, mov, movcx});
    }
    double prod(int codigo, const char* coluna)
    {
        // A column name cannot be a bound parameter, so it goes into the text; the product code is
        // bound.
        return valor(QStringLiteral("select %1 from produtos where codigo=?").arg(QLatin1String(coluna)), {codigo})
            .toDouble();
    }
};

} // namespace qvtest
