#include "tests/acceptance/CenarioMes.h"

#include <algorithm>

namespace mes {

const std::map<int, Produto>& catalogo()
{
    // The shelf's price tags of the demonstration shop.
    static const std::map<int, Produto> c = {
        {1, {1, "ARROZ TIPO 1 5KG", 2790}},
        {2, {2, "FEIJAO CARIOCA 1KG", 849}},
        {3, {3, "ACUCAR REFINADO 1KG", 499}},
        {4, {4, "CAFE TORRADO 500G", 1890}},
        {5, {5, "OLEO DE SOJA 900ML", 749}},
        {6, {6, "MACARRAO ESPAGUETE 500G", 429}},
        {9, {9, "LEITE UHT INTEGRAL 1L", 519}},
        {11, {11, "REFRIGERANTE COLA 2L", 999}},
        {12, {12, "AGUA MINERAL 500ML", 250}},
        {13, {13, "SUCO DE UVA 1L", 1190}},
        {14, {14, "CERVEJA LATA 350ML", 459}},
        {21, {21, "BANANA PRATA KG", 698, true}},
        {22, {22, "TOMATE KG", 890, true}},
        {23, {23, "BATATA KG", 599, true}},
        {24, {24, "CEBOLA KG", 499, true}},
        {25, {25, "MACA GALA KG", 998, true}},
        {31, {31, "PAO FRANCES KG", 1690, true}},
        {41, {41, "QUEIJO MUSSARELA KG", 4990, true}},
        {33, {33, "BOLO DE CENOURA FATIA", 650}},
        {45, {45, "MANTEIGA 200G", 1290}},
        {51, {51, "X-BURGUER", 2200}},
        {54, {54, "SALGADO ASSADO", 700}},
        {61, {61, "DETERGENTE 500ML", 289}},
        {62, {62, "SABAO EM PO 1KG", 1490}},
        {64, {64, "PAPEL HIGIENICO 12 ROLOS", 1990}},
        {60, {60, "CESTA BASICA", 6200}},
    };
    return c;
}

const std::map<int, Milesimos>& estoqueInicial()
{
    // The counts on the shelf tags when the month began: the dry goods and
    // drinks by the unit, the weighed ones in kg, the kit and the dishes made
    // to order none of their own.
    static const std::map<int, Milesimos> e = {
        {1, 500'000},  {2, 500'000},  {3, 500'000},  {4, 500'000},  {5, 500'000},   {6, 500'000},  {7, 500'000},
        {8, 500'000},  {9, 500'000},  {10, 500'000}, {11, 500'000}, {12, 1000'000}, {13, 500'000}, {14, 1000'000},
        {15, 500'000}, {21, 300'000}, {22, 300'000}, {23, 300'000}, {24, 300'000},  {25, 300'000}, {31, 200'000},
        {32, 100'000}, {33, 200'000}, {34, 200'000}, {41, 100'000}, {42, 100'000},  {43, 100'000}, {44, 300'000},
        {45, 200'000}, {51, 0},       {52, 0},       {53, 0},       {54, 300'000},  {55, 0},       {61, 400'000},
        {62, 300'000}, {63, 300'000}, {64, 200'000}, {65, 400'000}, {60, 0},
    };
    return e;
}

const std::vector<std::pair<int, Milesimos>>& componentesCesta()
{
    // Rice, two beans, sugar, coffee and oil.
    static const std::vector<std::pair<int, Milesimos>> k = {{1, 1000}, {2, 2000}, {3, 1000}, {4, 1000}, {5, 1000}};
    return k;
}

const char* nomeDaForma(Forma f)
{
    switch (f) {
    case Forma::Dinheiro: return "DINHEIRO";
    case Forma::CartaoDebito: return "CARTAO DE DEBITO";
    case Forma::Pix: return "PIX";
    case Forma::Crediario: return "CREDIARIO";
    case Forma::Convenio: return "CONVENIO";
    }
    return "";
}

Centavos valorDaLinha(const Linha& l) { return arredonda(catalogo().at(l.produto).preco, l.qtde, 1000); }

Centavos descontoDaLinha(const Linha& l)
{
    const Centavos bruto = valorDaLinha(l);
    // The water's quantity price is a discount off its shelf price.
    if (l.produto == kAgua && l.qtde >= kAguaPromocaoDesde)
        return bruto - arredonda(kAguaPromocao, l.qtde, 1000);
    return porcento(bruto, std::int64_t{l.descontoPercentual + l.descontoNoDialogo} * 100);
}

FigurasVenda calcular(const Venda& v)
{
    FigurasVenda f;
    std::vector<Centavos> liquidos;
    std::vector<const Linha*> linhas;
    for (const Linha& l : v.linhas)
        if (!l.apagada) // a line deleted before the payment was never sold
            linhas.push_back(&l);
    for (const Linha* pl : linhas) {
        const Linha& l = *pl;
        const Centavos bruto = valorDaLinha(l);
        const Centavos desconto = descontoDaLinha(l);
        f.produtos += bruto;
        f.descontos += desconto;
        liquidos.push_back(bruto - desconto);
        // A kit leaves as itself and as its components.
        f.saidas[l.produto] += l.qtde;
        if (l.produto == kCesta)
            for (const auto& [componente, qtde] : componentesCesta())
                f.saidas[componente] += qtde * l.qtde / 1000;
    }
    // The whole sale's discount, on what the lines come to.
    const Centavos itens = f.produtos - f.descontos;
    const Centavos noTotal = v.descontoTotalValor + porcento(itens, std::int64_t{v.descontoTotalPercentual} * 100);
    f.descontos += noTotal;
    f.frete = v.frete;
    f.total = f.produtos - f.descontos + f.frete;
    // The approximate taxes (the transparency law): each line's value after
    // its share of every discount at its NCM's rates, the shares of the
    // whole sale's discount by the lines' values.
    Centavos repartido = 0;
    for (size_t i = 0; i < liquidos.size(); ++i) {
        const Centavos parte = itens > 0 ? arredonda(noTotal, liquidos[i], itens) : 0;
        repartido += parte;
        Centavos liquido = liquidos[i] - parte;
        if (i + 1 == liquidos.size())
            liquido -= noTotal - repartido;
        f.liquidoDasLinhas.push_back(liquido);
        f.vendido[linhas[i]->produto] += linhas[i]->qtde;
        f.liquidoPorProduto[linhas[i]->produto] += liquido;
        f.tributosAprox += porcento(liquido, catalogo().at(linhas[i]->produto).tributosAprox);
    }
    // The advance came in cash when it was taken; it pays first.
    f.porForma[Forma::Dinheiro] += v.adiantamento;
    if (v.adiantamento > 0)
        f.linhasPagas.emplace_back(Forma::Dinheiro, v.adiantamento);
    Centavos restante = f.total - v.adiantamento;
    for (const Pagamento& p : v.pagamentos) {
        // The line pays what was typed of the balance (all of it when more
        // was handed over) and the surcharge on that part; what was handed
        // over beyond both is change.
        const Centavos parte = p.entregue > 0 ? std::min(p.entregue, restante) : restante;
        const Centavos acrescimo = porcento(parte, std::int64_t{p.acrescimoPercentual} * 100);
        const Centavos pago = parte + acrescimo;
        if (p.entregue > pago)
            f.troco += p.entregue - pago;
        f.linhasPagas.emplace_back(p.forma, std::max(p.entregue, pago));
        f.porForma[p.forma] += pago;
        f.acrescimos += acrescimo;
        f.total += acrescimo;
        restante -= parte;
    }
    return f;
}

const std::vector<Plano>& planosCrediario()
{
    // The demo's store-credit plans, in the picker's order.
    static const std::vector<Plano> p = {{"30/60/90", 3, 30, 30}, {"2X DIA 10", 2, 0, 0}};
    return p;
}

std::vector<Centavos> parcelas(Centavos total, int quantas)
{
    std::vector<Centavos> r(static_cast<size_t>(quantas), total / quantas);
    r[0] += total - total / quantas * quantas;
    return r;
}

Centavos valorDaNota(const NotaCompra& n)
{
    Centavos total = 0;
    for (const ItemCompra& i : n.itens)
        total += arredonda(i.unitario, i.qtde, 1000) - i.desconto;
    return total;
}

ImpostosItem impostos(const ItemNFe& i)
{
    ImpostosItem r;
    r.bruto = arredonda(i.unitario, i.qtde, 1000);
    r.desconto = porcento(r.bruto, std::int64_t{i.descontoPercentual} * 100);
    const Centavos liquido = r.bruto - r.desconto;
    // IPI on the operation's value less the unconditional discount (RIPI,
    // Dec. 7.212/2010 art. 190 I "b" and §1; no freight in these notes).
    r.ipi = porcento(liquido, i.aliqIpi);
    // The own ICMS on the operation's value, the unconditional discount off
    // (LC 87/96, art. 13 §1 II a); IPI out of it only between contributors
    // buying to resell or to manufacture (art. 13 §2), in it when a final
    // consumer buys.
    const Centavos operacao = liquido + (i.consumidorFinal ? r.ipi : 0);
    if (i.aliqIcms > 0) {
        r.bcIcms = operacao;
        r.icms = porcento(r.bcIcms, i.aliqIcms);
    }
    // Substitution: (value + IPI) × (1 + MVA) at the internal rate, less the
    // own ICMS of the operation (LC 87/96 art. 8 II; Conv. ICMS 142/2018).
    if (i.mva > 0) {
        r.bcSt = porcento(liquido + r.ipi, 10000 + i.mva);
        r.icmsSt = std::max<Centavos>(0, porcento(r.bcSt, i.aliqIcmsSt) - r.icms);
    }
    // Simples Nacional, CSOSN 101: the credit the buyer may take (LC 123/2006
    // art. 23), on the operation's value; no ICMS of its own is written.
    if (i.aliqCreditoSn > 0)
        r.creditoSn = porcento(liquido, i.aliqCreditoSn);
    // A consumer of another state (EC 87/2015): the difference between the
    // destination's internal rate and the interstate rate, all of it to the
    // destination since 2019, and its poverty fund, on the operation's value.
    if (i.aliqInternaDestino > 0) {
        r.bcDestino = operacao;
        r.fcpDestino = porcento(r.bcDestino, i.aliqFcpDestino);
        r.icmsDestino = porcento(r.bcDestino, i.aliqInternaDestino - i.aliqInterestadual);
        r.icmsRemetente = 0;
    }
    return r;
}

TotaisNFe totais(const std::vector<ItemNFe>& itens)
{
    TotaisNFe t;
    for (const ItemNFe& i : itens) {
        const ImpostosItem r = impostos(i);
        t.vProd += r.bruto;
        t.vDesc += r.desconto;
        t.vBC += r.bcIcms;
        t.vICMS += r.icms;
        t.vBCST += r.bcSt;
        t.vST += r.icmsSt;
        t.vIPI += r.ipi;
        t.vFCPUFDest += r.fcpDestino;
        t.vICMSUFDest += r.icmsDestino;
        t.vICMSUFRemet += r.icmsRemetente;
        t.vCredICMSSN += r.creditoSn;
    }
    // vNF = vProd − vDesc + vST + vIPI (no freight, insurance or other costs
    // here); the difference due to the destination is not part of it.
    t.vNF = t.vProd - t.vDesc + t.vST + t.vIPI;
    return t;
}

} // namespace mes
