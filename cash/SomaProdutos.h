#pragma once
// The products sold, summed line by line as the shift's product reports sum
// them: per product its quantity, cost, net value, item lines and the NFC-e,
// NF-e and quote shares, in the order the products first appear. An item
// line is read as the item grid shows it: quantity, gross unit price, unit
// rounding and discount percentage at three decimals (ABNT), the cost as
// stored. A line's cost and value are a quantity times a unit figure, more
// than cents: they are summed as read and each product's money is put in
// cents once (SomaProduto::centavos), so that a report's totals are the sums
// of its rows.
#include "core/Money.h"
#include "core/RowSet.h"

#include <QHash>
#include <QList>
#include <QString>

// The item columns every reader selects first, in this order (statements
// add theirs after them).
inline constexpr const char* kColunasLinhaItem =
    "cupom1.codigo,cupom1.barra,cupom1.qtde,cupom1.custo,cupom1.valor_bruto_unitario,cupom1.desconto_percentual,"
    "cupom1.valor_arredondamento_unitario,cupom.nfce_numero,cupom.NFe_numero";

struct LinhaItemVendida {
    bool temProduto = false;
    int codigo = 0;
    QString barra;
    double qtde = 0;
    double custo = 0; // the line's cost: unit cost × quantity
    double valor = 0; // quantity × net unit price
    bool nfce = false; // the sale has an NFC-e number
    bool nfe = false; // the sale has an NF-e number
};

// The line of a row that starts with kColunasLinhaItem; the unit rounding is
// deducted only when `menosArredondamento`.
LinhaItemVendida LerLinhaItem(const Row& r, bool menosArredondamento = true);

// A product's money in cents, as its row shows it.
struct CentavosDoProduto {
    Currency custo, valor, vl_nfce, vl_nfe, vl_orcamento;
};

struct SomaProduto {
    int codigo = 0;
    QString barra; // the first line's
    double qtde = 0, custo = 0, valor = 0;
    int linhas = 0;
    double qtde_nfce = 0, vl_nfce = 0, qtde_nfe = 0, vl_nfe = 0, qtde_orcamento = 0, vl_orcamento = 0;
    CentavosDoProduto centavos() const;
};

class SomasProdutos {
public:
    // Adds the line to its product (a line without a product is left out).
    void somar(const LinhaItemVendida& l);
    const QList<SomaProduto>& produtos() const { return somas_; }

private:
    QList<SomaProduto> somas_;
    QHash<int, qsizetype> posicao_;
};
