/*
 * Turns item rows into typed lines and adds them up per product, keeping the sums as doubles until
 * `centavos` rounds each one once.
 */
#include "cash/SomaProdutos.h"

#include "core/AbntRounding.h"

namespace {

// A null and a stored zero both count as having no document number.
bool temNumero(const QVariant& v) { return !v.isNull() && v.toLongLong() != 0; }

} // namespace

LinhaItemVendida LerLinhaItem(const Row& r, bool menosArredondamento)
{
    LinhaItemVendida l;
    l.temProduto = !r.value(0).isNull();
    l.codigo = r.value(0).toInt();
    l.barra = r.value(1).toString();
    l.qtde = ArredondaABNT(r.value(2).toDouble(), 3);
    l.custo = r.value(3).toDouble() * l.qtde;
    const double unitario = ArredondaABNT(r.value(4).toDouble(), 3);
    const double desconto = unitario * ArredondaABNT(r.value(5).toDouble(), 3) / 100;
    const double arredondamento = menosArredondamento ? ArredondaABNT(r.value(6).toDouble(), 3) : 0;
    // A unit price of 10 with 5 percent discount and 0.02 rounding, quantity 2, gives 2 × (10 −
    // 0.02 − 0.5) = 18.96.
    l.valor = l.qtde * (unitario - arredondamento - desconto);
    l.nfce = temNumero(r.value(7));
    l.nfe = temNumero(r.value(8));
    return l;
}

CentavosDoProduto SomaProduto::centavos() const
{
    return {Centavos(custo), Centavos(valor), Centavos(vl_nfce), Centavos(vl_nfe), Centavos(vl_orcamento)};
}

void SomasProdutos::somar(const LinhaItemVendida& l)
{
    if (!l.temProduto)
        return;
    if (!posicao_.contains(l.codigo)) {
        // The size before the append is the index the new element will get.
        posicao_.insert(l.codigo, somas_.size());
        somas_ << SomaProduto{l.codigo, l.barra};
    }
    SomaProduto& s = somas_[posicao_.value(l.codigo)];
    s.qtde += l.qtde;
    s.custo += l.custo;
    s.valor += l.valor;
    ++s.linhas;
    if (l.nfce) {
        s.qtde_nfce += l.qtde;
        s.vl_nfce += l.valor;
    }
    // Not an else: a sale with both numbers counts in both shares, so the shares can add up to
    // more than the product's total.
    if (l.nfe) {
        s.qtde_nfe += l.qtde;
        s.vl_nfe += l.valor;
    }
    if (!l.nfce && !l.nfe) {
        s.qtde_orcamento += l.qtde;
        s.vl_orcamento += l.valor;
    }
}
