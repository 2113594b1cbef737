#pragma once
// A small shop's month as data, and the figures it must give worked out from
// the scenario alone: the prices on the shelf, the quantities and weights,
// the discounts and fees agreed, the money handed over, and the tax rules as
// the public texts write them. Nothing here reads the program's tables or
// calls its arithmetic; amounts are whole cents, quantities thousandths.
#include <cstdint>
#include <map>
#include <string>
#include <vector>

namespace mes {

using Centavos = std::int64_t;
using Milesimos = std::int64_t; // a quantity in thousandths (1 unit = 1000, 1 kg = 1000 g)

// value × num / den rounded to the nearest whole, a tie to the even one (the
// rounding of ABNT NBR 5891 at the last figure kept).
inline std::int64_t arredonda(std::int64_t valor, std::int64_t num, std::int64_t den)
{
    const bool negativo = (valor < 0) != (num < 0);
    const std::int64_t a = (valor < 0 ? -valor : valor) * (num < 0 ? -num : num);
    std::int64_t q = a / den;
    const std::int64_t r = a % den;
    if (r * 2 > den || (r * 2 == den && q % 2 == 1))
        ++q;
    return negativo ? -q : q;
}
// A rate in hundredths of a percent (18 % = 1800) of an amount.
inline Centavos porcento(Centavos valor, std::int64_t centesimosDePorcento)
{
    return arredonda(valor, centesimosDePorcento, 10000);
}

// The shop's products as the shelf and the registry show them: price in
// cents, whether the scale weighs it, its NCM's approximate tax rates of the
// shop's IBPT table (federal + state, hundredths of a percent), and a kit's
// components.
struct Produto {
    int codigo;
    const char* descricao;
    Centavos preco;
    bool pesado = false;
    std::int64_t tributosAprox = 3145; // 13,45 % federal + 18,00 % state
};
const std::map<int, Produto>& catalogo();
// What the shelves and the storeroom held when the month began, by product
// (the demonstration shop's opening stock; no count was made since).
const std::map<int, Milesimos>& estoqueInicial();
// Water's price from six bottles on.
inline constexpr int kAgua = 12;
inline constexpr Centavos kAguaPromocao = 200;
inline constexpr Milesimos kAguaPromocaoDesde = 6000;
// The basic basket kit and what one takes from stock.
inline constexpr int kCesta = 60;
const std::vector<std::pair<int, Milesimos>>& componentesCesta();

// How a line reaches the sale.
enum class Entrada {
    Barra, // its barcode (with "q*" when qtde is not one unit, "p-" with a discount)
    Codigo, // its code
    Busca, // a word that opens the search; the product picked there
    Balanca, // weighed on the checkout scale, then its barcode
    PesoDigitado, // "0,845*" and its barcode
};
struct Linha {
    int produto;
    Milesimos qtde = 1000;
    Entrada entrada = Entrada::Barra;
    int descontoPercentual = 0; // typed before the barcode ("5-")
    const char* busca = nullptr; // the word typed for Entrada::Busca
    // After every line is keyed: the line double-clicked on the items grid
    // and this discount (percent) typed in its dialog; or the line clicked
    // and deleted with "Apagar ítem".
    int descontoNoDialogo = 0;
    bool apagada = false;
    // That line reached from the keyboard: the arrows on the grid from the
    // line it highlights, then Enter (the dialog) or Delete.
    bool pelaTecla = false;
};

// The payment forms of the shop (the first start's and the demo's).
enum class Forma { Dinheiro, CartaoDebito, Pix, Crediario, Convenio };
const char* nomeDaForma(Forma f);

struct Pagamento {
    Forma forma;
    Centavos entregue = 0; // typed on the payment screen; 0: what is left to pay
    // A surcharge typed before the line ("10" then "+"): on the part of the
    // sale the line pays, never on change, in cents.
    int acrescimoPercentual = 0;
};

// One sale at the counter.
struct Venda {
    const char* nome; // how the scenario calls it
    std::vector<Linha> linhas;
    std::vector<Pagamento> pagamentos;
    int cliente = 0; // picked with F2 (0: none)
    int descontoTotalPercentual = 0; // typed "p" then "-" on the payment screen
    Centavos descontoTotalValor = 0; // typed then F2 on the payment screen
    int plano = 0; // the store credit's plan picked (its order in the picker)
    const char* cpf = nullptr; // typed on the consumer identification
    Centavos frete = 0; // a delivery's fee
    Centavos adiantamento = 0; // an order's advance taken in cash before, offered as paid
    // A delivery at the counter: the fee typed on the confirmation, or the
    // client's additional address picked (its fee as registered).
    enum class Entrega { Nenhuma, TaxaDigitada, EnderecoAdicional } entrega = Entrega::Nenhuma;
};

// What a sale must come to.
struct FigurasVenda {
    Centavos produtos = 0; // the lines at their prices
    Centavos descontos = 0; // line discounts and the whole sale's
    Centavos frete = 0;
    Centavos acrescimos = 0; // the payment lines' surcharges
    Centavos total = 0; // what the customer owes: the products less the discounts, with the fee and surcharges
    Centavos troco = 0;
    std::map<Forma, Centavos> porForma; // what each form paid (cash less the change)
    // Each payment line as the note's `detPag` says it: its form and what
    // was handed over (cash with its change) or charged (the card).
    std::vector<std::pair<Forma, Centavos>> linhasPagas;
    std::map<int, Milesimos> saidas; // stock leaving, by product (a kit by its components)
    Centavos tributosAprox = 0; // the note's vTotTrib, each item's share rounded
    std::vector<Centavos> liquidoDasLinhas; // each line's value after its discounts
    // By product, as the lines sold it (a kit as itself): the quantity and
    // the value after every discount.
    std::map<int, Milesimos> vendido;
    std::map<int, Centavos> liquidoPorProduto;
};
FigurasVenda calcular(const Venda& v);

// The value of a line at its shelf price (weighed lines at the kg price),
// and its discount (typed, or the quantity price's).
Centavos valorDaLinha(const Linha& l);
Centavos descontoDaLinha(const Linha& l);

// A store-credit plan: its installments' due days from the sale.
struct Plano {
    const char* descricao;
    int parcelas;
    int partida; // days to the first
    int periodo; // days between the others
};
const std::vector<Plano>& planosCrediario();
// The installments of a total: equal cents, the leftover on the first.
std::vector<Centavos> parcelas(Centavos total, int quantas);

// --- Purchases -----------------------------------------------------------

// A supplier's note: its items at the supplier's prices with their
// unconditional discounts, and its installments (equal, the leftover cents
// on the first).
struct ItemCompra {
    int produto;
    Milesimos qtde;
    Centavos unitario;
    Centavos desconto = 0;
};
struct NotaCompra {
    const char* fornecedorCnpj;
    int numero;
    std::vector<ItemCompra> itens;
    int parcelas;
};
// vNF: the items less their discounts (no freight, IPI or ST here).
Centavos valorDaNota(const NotaCompra& n);
// An item typed on the express entry: it enters stock at once at its cost.
struct ItemExpresso {
    int produto;
    Milesimos qtde;
    Centavos custo;
};

// --- NF-e (model 55): one item's taxes by the public rules -----------------
//
// Each value is rounded to cents before the next step reads it, as the note
// writes it.
struct ItemNFe {
    int produto;
    Milesimos qtde;
    Centavos unitario;
    int descontoPercentual = 0; // unconditional, on the item's gross
    // The normal regime's ICMS (CST 00/10) and its substitution.
    std::int64_t aliqIcms = 0; // hundredths of a percent
    std::int64_t aliqIpi = 0; // IPI on the value less the discount, in the ST base (and a consumer's ICMS base)
    std::int64_t mva = 0; // added value margin of the substitution (0: none)
    std::int64_t aliqIcmsSt = 0; // the destination's internal rate of the ST
    // Simples Nacional, CSOSN 101: the credit rate on the operation's value.
    std::int64_t aliqCreditoSn = 0;
    // A consumer in another state: the destination's internal rate, its
    // poverty fund, the interstate rate of the operation.
    std::int64_t aliqInternaDestino = 0;
    std::int64_t aliqFcpDestino = 0;
    std::int64_t aliqInterestadual = 0;
    // Sold to a final consumer: the IPI is part of the operation's value.
    bool consumidorFinal = false;
};
struct ImpostosItem {
    Centavos bruto = 0, desconto = 0, ipi = 0;
    Centavos bcIcms = 0, icms = 0;
    Centavos bcSt = 0, icmsSt = 0;
    Centavos creditoSn = 0;
    Centavos bcDestino = 0, fcpDestino = 0, icmsDestino = 0, icmsRemetente = 0;
};
ImpostosItem impostos(const ItemNFe& i);
struct TotaisNFe {
    Centavos vProd = 0, vDesc = 0, vBC = 0, vICMS = 0, vBCST = 0, vST = 0, vIPI = 0, vFCPUFDest = 0, vICMSUFDest = 0,
             vICMSUFRemet = 0, vCredICMSSN = 0, vNF = 0;
};
TotaisNFe totais(const std::vector<ItemNFe>& itens);

// Money as the screens write it ("1.234,56").
inline std::string reais(Centavos c)
{
    const bool negativo = c < 0;
    if (negativo)
        c = -c;
    std::string inteiro = std::to_string(c / 100);
    for (int i = static_cast<int>(inteiro.size()) - 3; i > 0; i -= 3)
        inteiro.insert(static_cast<size_t>(i), ".");
    const Centavos resto = c % 100;
    return (negativo ? "-" : "") + inteiro + "," + (resto < 10 ? "0" : "") + std::to_string(resto);
}

} // namespace mes
