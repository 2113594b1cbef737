#pragma once
// The values of one NF-e item as the item form computes them while the
// operator moves between its fields, and as the note then writes them: gross
// value, discount, net value, approximate taxes, IPI, the ICMS base and value,
// the Simples Nacional credit, the ICMS at the destination rate and the
// interstate difference with its sharing, the substitution (ST) base and
// value, the poverty fund, PIS, COFINS and the item total. Every money value
// is an amount in cents, rounded by ABNT NBR 5891 as soon as it is computed,
// and the next step works on that amount (the form writes each one into its
// field and reads it back); sums and differences of them are exact. The
// typed rates and amounts enter rounded as their fields show them: quantity
// 3 decimals, unit price 5, discount, PIS and COFINS 3, every other rate 2.
//
// The figures follow the public rules an accountant applies:
// - the operation's value is the net value (the unconditional discount
//   taken off) plus the item's share of the note's freight and other
//   expenses where the document puts them in the base (it does unless the
//   operator took them out);
// - the IPI is charged on the net value with the freight and other
//   expenses the buyer pays, whatever the ICMS boxes say;
// - the ICMS base is the operation's value, with the IPI when the item says
//   so or the sale is to a final consumer (the IPI stays out only between
//   contributors buying to resell or to manufacture), less the base
//   reduction;
// - the ST base is the operation's value with the IPI, grown by the MVA and
//   less the ST base's own reduction; the ST value is that base at the ST
//   rate less the ICMS the item owes on its own operation (none where that
//   operation is exempt or not taxed, CST 30);
// - the poverty fund goes with the substitution wherever an item carries
//   ST (on the ST base, to any buyer); otherwise the destination's
//   difference and fund are charged only where the note writes them: a sale
//   to a consumer of another state, by a shop in the normal regime, of an
//   item that has ICMS of its own;
// - a Simples Nacional item of CSOSN 101 or 201 states the credit its buyer
//   may take: the credit rate over the operation's value;
// - PIS and COFINS are charged on the operation's value (net of the
//   discount, with the freight and expenses, without IPI and ST);
// - each value counts only where the item's code writes it, so the note's
//   totals are the sums of what its items write.
#include "core/Money.h"

#include <QString>

struct ItemTaxInput {
    double qtde = 0;
    double valor = 0; // unit price
    double descontoPerc = 0;
    double ipiPerc = 0;
    QString cstIpi; // the IPI code: only the taxed ones (00, 49, 50, 99) charge it
    bool incluirIpi = false; // "Incluir o IPI na base do ICMS"
    double icmsPerc = 0; // the own rate (CSOSN 201/202: the one the ST deduction takes)
    double creditoSNPerc = 0; // the Simples credit rate of CSOSN 101 and 201
    double reducaoPerc = 0; // base reduction
    double reducaoSTPerc = 0; // the ST base's reduction
    double diferimentoPerc = 0; // deferral (CST 51 and 90, CSOSN 900)
    double destinoPerc = 0; // ICMS rate of the destination (also the ST rate)
    double mvaPerc = 0;
    QString cst; // CST or CSOSN as typed
    QString cstPisCofins; // PIS/COFINS code: only 01, 02, 03 and 49 charge them
    double pisPerc = 0;
    double cofinsPerc = 0;
    double fcpPerc = 0;
    double partilhaDestinoPerc = 0; // the destination's share of the difference
    double tributosPerc = 0; // approximate taxes (IBPT)
    // The item's share of the note's freight and other expenses, and the
    // document's two boxes that put it into the ICMS and the ST base.
    double rateio = 0; // as typed or stored; taken in cents
    bool rateioNaBaseIcms = false;
    bool rateioNaBaseST = false;
    // The note: the issuer is in the Simples Nacional; a sale to a final
    // consumer; a sale to a consumer without state registration in another
    // state.
    bool simples = false;
    bool consumidorFinal = false;
    bool consumidorOutraUF = false;
};

// Where the item's poverty fund is written.
enum class DestinoFCP {
    Nenhum,
    UFDestino, // the destination's share group (ICMSUFDest)
    Substituicao // the ICMS group's FCP ST
};

// The amounts are in cents; the rates (…Perc, pCredSN, pRedBCST, pICMSST)
// and the typed quantity and unit price are doubles.
struct ItemTaxResult {
    // The typed values as their fields show them.
    double qtde = 0, valor = 0, descontoPerc = 0;
    Currency bruto; // G: quantity x unit price
    Currency desconto; // D
    Currency liquido; // G - D
    Currency tributos; // approximate taxes over the net value
    Currency baseIpi; // the net value with the freight and expenses, where IPI is charged
    Currency ipi;
    // The ICMS base and value the typed rate gives (the ST deduction and the
    // difference use them); with CSOSN 101 the credit's base and value.
    Currency baseIcms;
    Currency icms;
    // What the note writes as vBC and vICMS: 0 for a code without ICMS of
    // its own, the deferred part taken off for CST 51 and 90 and CSOSN 900.
    Currency baseIcmsNota;
    Currency icmsNota;
    // CSOSN 101 and 201: the credit the buyer may take (pCredSN,
    // vCredICMSSN). CSOSN 101 takes the ICMS rate as its credit rate when no
    // credit rate was typed; other codes keep the typed rate and no credit.
    double pCredSN = 0;
    Currency creditoSN;
    Currency icmsDestino; // the base at the destination rate
    bool difal = false; // the note writes the destination's share group
    Currency diferenca; // destination ICMS above the ICMS, else 0
    bool substituicao = false; // the code carries ST
    double pRedBCST = 0; // the ST base's reduction as written
    Currency baseST;
    Currency icmsST;
    DestinoFCP destinoFCP = DestinoFCP::Nenhum;
    Currency fcp;
    Currency basePisCofins;
    Currency pis, cofins;
    Currency totalItem; // G + IPI + ICMS ST + FCP ST
    double pICMSST = 0; // the ST rate written: the destination rate of an ST code
    double partilhaDestinoPerc = 0;
    Currency partilhaDestino;
    double partilhaOrigemPerc = 0;
    Currency partilhaOrigem;
};

// The CST 10, 30 or 70 (read as an integer, so "010" counts) or the CSOSN
// "201", "202" or "203": the codes that carry ICMS substitution.
bool CodigoComSubstituicao(const QString& cst);
bool CodigoComSubstituicao(int codigo);
// The CST or CSOSN as an integer; -1 when it is not a number.
int CodigoIcmsDoItem(const QString& cst);
// The codes whose group writes an ICMS base and value of the item's own:
// CST 00, 10, 20, 51, 70 and 90, CSOSN 900.
bool CodigoComIcmsProprio(int codigo);
// The codes whose ICMS is reduced by the deferral: CST 51 and 90, CSOSN 900.
bool CodigoComDiferimento(int codigo);
// The IPI codes that carry a base, rate and value: 00, 49, 50 and 99.
bool CstIpiTributado(const QString& cstIpi);
// The PIS/COFINS codes that carry a base, rate and value: 01, 02, 03, 49.
bool CstPisCofinsTributado(const QString& cst);
// Whether the note writes the destination's share group for an item of
// this code: a sale to a consumer of another state, by a shop in the
// normal regime, of an item with ICMS of its own.
bool ItemComDifal(int codigo, bool simples, bool consumidorOutraUF);
// Where the item's fund goes (see DestinoFCP): with the substitution of an
// ST code to any buyer, else to the destination where the item carries the
// difference.
DestinoFCP DestinoDoFCP(int codigo, bool simples, bool consumidorOutraUF);
// The destination's share of the difference: the typed one, or all of it
// (the share since 2019) when none was typed.
double PartilhaDestinoDoItem(double digitada);
// A note to a consumer of another state: the recipient has no state
// registration (no numerals in `ie`) and another state than the issuer.
bool ConsumidorDeOutraUF(const QString& ieNota, const QString& ufNota, const QString& ufEmitente);

ItemTaxResult calc(const ItemTaxInput& input);
