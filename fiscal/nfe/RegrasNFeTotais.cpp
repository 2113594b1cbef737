// Total rules (the model's totals against the sums of the items) and payment
// rules.
#include "fiscal/nfe/RegrasNFe.h"

#include "fiscal/base/CodeTable.h"

#include <string>

namespace qvfiscal::regras {

namespace {

using TRegraTotal = TRegra<TSomasItens>;

// Returns a reference into the note, so it costs no copy and is valid only as long as the note is.
const TICMSTot& Tot(const TDadosRegra& d) { return d.nfe.Total.ICMSTot; }

// Condition of rule 772: a note with fuel consumed in another state may be interstate although all
// the addresses are in the issuer's state.
bool SemCombustivelOutraUF(const TDadosRegra&, const TSomasItens& s) { return !s.combustivelOutraUF; }

// Condition of the three totals (FCP-ST, FCP-ST withheld earlier and returned IPI) that are
// compared for model 55 alone.
bool SoModelo55(const TDadosRegra& d, const TSomasItens&) { return Modelo55(d); }

// True only when the operation is marked interstate while both the recipient and the delivery
// place are in the issuer's state. A blank delivery UF does not equal the issuer's, so such a note
// passes, as does one where issuer and recipient have the same CNPJ.
bool InterestadualMesmaUF(const TDadosRegra& d, const TSomasItens&)
{
    const std::string& uf = d.nfe.Emit.EnderEmit.UF;
    return d.nfe.Ide.idDest == doInterestadual && IgualSemCaixa(d.nfe.Dest.EnderDest.UF, uf)
           && IgualSemCaixa(d.nfe.Entrega.UF, uf) && d.nfe.Dest.CNPJCPF != d.nfe.Emit.CNPJCPF;
}

// The note total the items add up to; direct billing of vehicles leaves the
// taxes collected by substitution out of it.
Currency TotalEsperado(const TDadosRegra& d, const TSomasItens& s)
{
    // Services come from the note's own ISSQNtot.vServ, since AcumulaItem normally keeps them out
    // of vProd. With products 100.00, freight 10.00, ICMS-ST 5.00 and a discount of 3.00, the
    // result is 112.00.
    Currency total =
        s.vProd + s.vFrete + s.vSeg + s.vOutro + s.vII + s.vIPI + d.nfe.Total.ISSQNtot.vServ + s.vPISST + s.vCOFINSST;
    // In the example above, direct billing would drop the 5.00 of ICMS-ST and give 107.00.
    if (!s.faturamentoDireto)
        total += s.vICMSST + s.vFCPST + s.vICMSMonoReten + s.vIPIDevol;
    // Discount and relieved ICMS are always taken off; TotalNFDifere allows for notes that did not
    // deduct the latter.
    return total - s.vDesc - s.vICMSDeson;
}

bool TotalNFDifere(const TDadosRegra& d, const TSomasItens& s)
{
    // One import item is enough to skip the comparison for the whole note.
    if (s.importacao)
        return false;
    const Currency esperado = TotalEsperado(d, s);
    const Currency vNF = Tot(d).vNF;
    // The total is accepted with the relieved ICMS deducted or not, within 0.009 in either case.
    // With products of 100.00 and 5.00 relieved, a vNF of 95.00 or 100.00 passes and 97.00 is
    // rejected.
    return !Igual(esperado, vNF) && !Igual(esperado, vNF, 0.009) && !Igual(esperado + s.vICMSDeson, vNF, 0.009);
}

// Builds the test of a total rule from two field names, because the sum and the total may be named
// differently, as vICMSST and vST are. The lambda captures nothing, so it can stand in a constexpr
// table.
#define QV_SOMA(campoSoma, campoTotal) \
    [](const TDadosRegra& d, const TSomasItens& s) { return !Igual(s.campoSoma, Tot(d).campoTotal); }

// All of these need the finished sums or flags of the items. Rule 772 compares no amount but is
// here because its condition reads `combustivelOutraUF`.
constexpr TRegraTotal kTotais[] = {
    {772, "Validar: 772-Op.Interestadual e UF igual", SemCombustivelOutraUF, InterestadualMesmaUF,
     "772-Rejeição: Operação Interestadual e UF de destino igual à UF do emitente"},
    {531, "Validar: 531-Total BC ICMS", nullptr, QV_SOMA(vBC, vBC),
     "531-Rejeição: Total da BC ICMS difere do somatório dos itens"},
    {532, "Validar: 532-Total ICMS", nullptr, QV_SOMA(vICMS, vICMS),
     "532-Rejeição: Total do ICMS difere do somatório dos itens"},
    {795, "Validar: 795-Total ICMS desonerado", nullptr, QV_SOMA(vICMSDeson, vICMSDeson),
     "795-Rejeição: Total do ICMS desonerado difere do somatório dos itens"},
    {533, "Validar: 533-Total BC ICMS-ST", nullptr, QV_SOMA(vBCST, vBCST),
     "533-Rejeição: Total da BC ICMS-ST difere do somatório dos itens"},
    {534, "Validar: 534-Total ICMS-ST", nullptr, QV_SOMA(vICMSST, vST),
     "534-Rejeição: Total do ICMS-ST difere do somatório dos itens"},
    {564, "Validar: 564-Total Produto/Serviço", nullptr, QV_SOMA(vProd, vProd),
     "564-Rejeição: Total do Produto / Serviço difere do somatório dos itens"},
    {535, "Validar: 535-Total Frete", nullptr, QV_SOMA(vFrete, vFrete),
     "535-Rejeição: Total do Frete difere do somatório dos itens"},
    {536, "Validar: 536-Total Seguro", nullptr, QV_SOMA(vSeg, vSeg),
     "536-Rejeição: Total do Seguro difere do somatório dos itens"},
    {537, "Validar: 537-Total Desconto", nullptr, QV_SOMA(vDesc, vDesc),
     "537-Rejeição: Total do Desconto difere do somatório dos itens"},
    {601, "Validar: 601-Total II", nullptr, QV_SOMA(vII, vII),
     "601-Rejeição: Total do II difere do somatório dos itens"},
    {538, "Validar: 538-Total IPI", nullptr, QV_SOMA(vIPI, vIPI),
     "538-Rejeição: Total do IPI difere do somatório dos itens"},
    {602, "Validar: 602-Total PIS", nullptr, QV_SOMA(vPIS, vPIS),
     "602-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ICMS"},
    {603, "Validar: 603-Total COFINS", nullptr, QV_SOMA(vCOFINS, vCOFINS),
     "603-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ICMS"},
    {604, "Validar: 604-Total vOutro", nullptr, QV_SOMA(vOutro, vOutro),
     "604-Rejeição: Total do vOutro difere do somatório dos itens"},
    {608, "Validar: 608-Total PIS ISSQN", nullptr,
     [](const TDadosRegra& d, const TSomasItens& s) { return !Igual(s.vPISServ, d.nfe.Total.ISSQNtot.vPIS); },
     "608-Rejeição: Total do PIS difere do somatório dos itens sujeitos ao ISSQN"},
    {609, "Validar: 609-Total COFINS ISSQN", nullptr,
     [](const TDadosRegra& d, const TSomasItens& s) { return !Igual(s.vCOFINSServ, d.nfe.Total.ISSQNtot.vCOFINS); },
     "609-Rejeição: Total da COFINS difere do somatório dos itens sujeitos ao ISSQN"},
    {861, "Validar: 861-Total do FCP", nullptr, QV_SOMA(vFCP, vFCP),
     "861-Rejeição: Total do FCP difere do somatório dos itens"},
    {862, "Validar: 862-Total do FCP ST", SoModelo55, QV_SOMA(vFCPST, vFCPST),
     "862-Rejeição: Total do FCP ST difere do somatório dos itens"},
    {859, "Validar: 859-Total do FCP ST retido anteriormente", SoModelo55, QV_SOMA(vFCPSTRet, vFCPSTRet),
     "859-Rejeição: Total do FCP retido anteriormente por Substituição Tributária difere do somatório dos itens"},
    {863, "Validar: 863-Total do IPI devolvido", SoModelo55, QV_SOMA(vIPIDevol, vIPIDevol),
     "863-Rejeição: Total do IPI devolvido difere do somatório dos itens"},
    {610, "Validar: 610-Total NF", nullptr, TotalNFDifere,
     "610-Rejeição: Total da NF difere do somatório dos Valores compõe o valor Total da NF."},
    {685, "Validar: 685-Total Tributos", nullptr, QV_SOMA(vTotTrib, vTotTrib),
     "685-Rejeição: Total do Valor Aproximado dos Tributos difere do somatório dos itens"},
};

#undef QV_SOMA

// Adds what was paid, with the change still in it; rule 869 subtracts vTroco itself. A note
// without payments gives zero.
Currency SomaPagamentos(const TDadosRegra& d)
{
    Currency soma;
    for (const TpagCollectionItem& pag : d.nfe.pag)
        soma += pag.vPag;
    return soma;
}

// The only payment rule for model 65 before layout 4.00. It wants the payments to equal the total,
// so paying more is rejected as well as paying less.
constexpr TRegra<> kSomaPagamentosNFCe[] = {
    {767, "Validar: 767-NFCe soma pagamentos", nullptr,
     [](const TDadosRegra& d) { return !Igual(SomaPagamentos(d), Tot(d).vNF); },
     "767-Rejeição: NFC-e com somatório dos pagamentos diferente do total da Nota Fiscal"},
};

// For normal and complementary notes of layout 4.00. Rules 866 and 869 never fire together, as the
// first needs a vTroco of zero and the second a positive one.
constexpr TRegra<> kPagamentos[] = {
    {899, "Validar: 899-NFCe sem pagamento", nullptr,
     [](const TDadosRegra& d) {
         // One payment marked "no payment" is enough, even next to others that are regular.
         for (const TpagCollectionItem& pag : d.nfe.pag)
             if (pag.tPag == fpSemPagamento)
                 return true;
         return false;
     },
     "899-Rejeição: Informado incorretamente o campo meio de pagamento"},
    {865, "Validar: 865-Total dos pagamentos NFCe", Modelo65,
     [](const TDadosRegra& d) { return Abaixo(SomaPagamentos(d), Tot(d).vNF); },
     "865-Rejeição: Total dos pagamentos menor que o total da nota"},
    {866, "Validar: 866-Ausência de troco", nullptr,
     [](const TDadosRegra& d) { return Igual(d.nfe.pag.vTroco, Currency()) && Acima(SomaPagamentos(d), Tot(d).vNF); },
     "866-Rejeição: Ausência de troco quando o valor dos pagamentos informados for maior que o total da nota"},
    {869, "Validar: 869-Valor do troco", nullptr,
     [](const TDadosRegra& d) {
         // Payments of 100.00 with 20.00 of change fit a total of 80.00; with a total of 85.00 the
         // change is wrong.
         return Positivo(d.nfe.pag.vTroco) && !Igual(SomaPagamentos(d) - d.nfe.pag.vTroco, Tot(d).vNF);
     },
     "869-Rejeição: Valor do troco incorreto"},
};

// Run for each payment of a return note, so every entry that is not "no payment" is tested. A
// return without payment entries gives nothing to test.
constexpr TRegra<TpagCollectionItem> kPagamentoDevolucao[] = {
    {871, "Validar: 871-Informações de Pagamento", nullptr,
     [](const TDadosRegra&, const TpagCollectionItem& pag) { return pag.tPag != fpSemPagamento; },
     "871-Rejeição: O campo Meio de Pagamento deve ser preenchido com a opção Sem Pagamento"},
};

} // namespace

// `s` must be the result of ValidarRegrasItens for the same note, or each comparison is made
// against the wrong items. The suffix is empty because these messages concern the whole note.
void ValidarRegrasTotais(const TDadosRegra& d, const TSomasItens& s, TSaidaRegras& saida)
{
    Executa(kTotais, d, saida, {}, s);
}

void ValidarRegrasPagamentos(const TDadosRegra& d, TSaidaRegras& saida)
{
    // Older model 65 notes get the single sum check and leave here, so the layout 4.00 rules are
    // never applied to them.
    if (Modelo65(d) && !Layout400(d)) {
        Executa(kSomaPagamentosNFCe, d, saida, {});
        return;
    }
    // What is left below layout 4.00 has no payment rule at all.
    if (!Layout400(d))
        return;
    const TFinalidadeNFe fin = d.nfe.Ide.finNFe;
    // The purpose picks the table: normal and complementary notes must show how they were paid,
    // while returns must show no payment. Other purposes, such as adjustments, run no payment
    // rule.
    if (fin == fnNormal || fin == fnComplementar)
        Executa(kPagamentos, d, saida, {});
    else if (fin == fnDevolucao)
        for (const TpagCollectionItem& pag : d.nfe.pag)
            Executa(kPagamentoDevolucao, d, saida, {}, pag);
}

} // namespace qvfiscal::regras
