/*
 * Computes the tax figures of one NF-e item from its typed rates and codes, without touching the
 * database or any shared state. Small predicates on the CST or CSOSN decide which groups an item
 * writes, and calc asks them before filling each group. The order inside calc matters: the IPI
 * comes before the ICMS base that may include it, the own ICMS before the interstate difference
 * and the ST deduction, and the ST base before its fund.
 */
#include "nfe55/ItemTax.h"

#include "core/AbntRounding.h"
#include "core/ValoresNFe.h"
#include "nfe55/LeituraNFe.h"

#include <algorithm>

namespace {

using leituranfe::R2;

} // namespace

bool CodigoComSubstituicao(const QString& cst)
{
    const QString t = cst.trimmed();
    if (t == u"201" || t == u"202" || t == u"203")
        return true;
    bool ok = false;
    const int n = t.toInt(&ok);
    return ok && (n == 10 || n == 30 || n == 70);
}

bool CodigoComSubstituicao(int codigo)
{
    return codigo == 10 || codigo == 30 || codigo == 70 || codigo == 201 || codigo == 202 || codigo == 203;
}

// An empty or non-numeric code must not read as 0, because 0 is CST 00, which has ICMS of its own;
// -1 belongs to none of the code lists here.
int CodigoIcmsDoItem(const QString& cst)
{
    bool ok = false;
    const int n = cst.trimmed().toInt(&ok);
    return ok ? n : -1;
}

bool CodigoComIcmsProprio(int codigo)
{
    return codigo == 0 || codigo == 10 || codigo == 20 || codigo == 51 || codigo == 70 || codigo == 90 || codigo == 900;
}

bool CodigoComDiferimento(int codigo) { return codigo == 51 || codigo == 90 || codigo == 900; }

bool CstIpiTributado(const QString& cstIpi)
{
    const QString t = cstIpi.trimmed();
    return t == u"00" || t == u"49" || t == u"50" || t == u"99";
}

bool CstPisCofinsTributado(const QString& cst)
{
    const QString t = cst.trimmed();
    return t == u"01" || t == u"02" || t == u"03" || t == u"49";
}

bool ItemComDifal(int codigo, bool simples, bool consumidorOutraUF)
{
    // 900 is ruled out by name because CodigoComIcmsProprio accepts it.
    return consumidorOutraUF && !simples && codigo != 900 && CodigoComIcmsProprio(codigo);
}

DestinoFCP DestinoDoFCP(int codigo, bool simples, bool consumidorOutraUF)
{
    // ST is tested first, so an item of CST 10 or 70 sold to a consumer of another state puts its
    // fund with the substitution although ItemComDifal is also true for it.
    if (CodigoComSubstituicao(codigo))
        return DestinoFCP::Substituicao;
    return ItemComDifal(codigo, simples, consumidorOutraUF) ? DestinoFCP::UFDestino : DestinoFCP::Nenhum;
}

// A share that rounds to zero counts as not typed: 0.004 becomes 0.00 and gives 100, while 60
// stays 60.
double PartilhaDestinoDoItem(double digitada) { return R2(digitada) > 0 ? R2(digitada) : 100; }

bool ConsumidorDeOutraUF(const QString& ieNota, const QString& ufNota, const QString& ufEmitente)
{
    // A single digit marks a registered recipient, so an empty field and a word such as "ISENTO"
    // both count as no registration. A blank recipient state gives false.
    for (const QChar c : ieNota)
        if (c.isDigit())
            return false;
    return !ufNota.trimmed().isEmpty() && ufNota.trimmed() != ufEmitente.trimmed();
}

ItemTaxResult calc(const ItemTaxInput& in)
{
    ItemTaxResult r;
    r.qtde = ArredondaABNT(in.qtde, 3);
    r.valor = ArredondaABNT(in.valor, 5);
    r.descontoPerc = ArredondaABNT(in.descontoPerc, 3);
    const double ipiPerc = R2(in.ipiPerc), reducao = R2(in.reducaoPerc), icmsPerc = R2(in.icmsPerc);
    const double reducaoST = R2(in.reducaoSTPerc), creditoPerc = R2(in.creditoSNPerc);
    const double destino = R2(in.destinoPerc), mva = R2(in.mvaPerc), fcpPerc = R2(in.fcpPerc);
    const double diferimento = R2(in.diferimentoPerc);
    const double pisPerc = ArredondaABNT(in.pisPerc, 3), cofinsPerc = ArredondaABNT(in.cofinsPerc, 3);
    const double tributosPerc = R2(in.tributosPerc);
    const int codigo = CodigoIcmsDoItem(in.cst);
    const Currency rateio = Centavos(in.rateio);
    // A base less its reduction: the reduced base is put in cents, not the
    // part taken off.
    const auto reduzida = [](Currency base, double perc) {
        // A base of 200.00 with a 10% reduction gives 180.00; without a reduction the base passes
        // through unchanged.
        return perc > 0 ? Centavos(base.toDouble() - base.toDouble() * perc / 100) : base;
    };
    const Currency nada;

    r.bruto = ValorBrutoTotalItemNFe(r.qtde, r.valor);
    r.desconto = ValorDescontoTotalItemNFe(r.qtde, r.valor, r.descontoPerc);
    r.liquido = r.bruto - r.desconto;
    r.tributos = Percentual(r.liquido, tributosPerc);
    if (CstIpiTributado(in.cstIpi)) {
        // The operation's value with the freight and other expenses the
        // buyer pays, less the unconditional discount.
        r.baseIpi = ipiPerc > 0 ? r.liquido + rateio : nada;
        r.ipi = Percentual(r.baseIpi, ipiPerc);
    }
    const Currency operacao = r.liquido + (in.rateioNaBaseIcms ? rateio : nada);

    r.pCredSN = creditoPerc;
    // CSOSN 101 leaves out the base reduction and the IPI: its base is the plain operation value,
    // and the credit doubles as the item's ICMS.
    if (codigo == 101) {
        // The Simples credit over the operation's value; an item typed
        // before the credit had a field of its own carries its rate as ICMS.
        r.pCredSN = creditoPerc > 0 ? creditoPerc : icmsPerc;
        r.baseIcms = r.pCredSN > 0 ? operacao : nada;
        r.creditoSN = r.icms = Percentual(r.baseIcms, r.pCredSN);
    } else if (icmsPerc > 0) {
        // Computed for codes without ICMS of their own too, since the ST deduction below needs the
        // value; only the baseIcmsNota step filters by code.
        r.baseIcms = reduzida(operacao + (in.incluirIpi || in.consumidorFinal ? r.ipi : nada), reducao);
        r.icms = Percentual(r.baseIcms, icmsPerc);
    }
    // The credit of 201 stays apart from r.icms, which here holds the own ICMS that the ST value
    // deducts.
    if (codigo == 201)
        r.creditoSN = Percentual(operacao, r.pCredSN);
    if (CodigoComIcmsProprio(codigo)) {
        r.baseIcmsNota = r.baseIcms;
        // An ICMS of 18.00 with a 50% deferral is written as 9.00, while r.icms keeps the full
        // 18.00 for the later steps.
        r.icmsNota = CodigoComDiferimento(codigo) ? r.icms - Percentual(r.icms, diferimento) : r.icms;
    }

    r.icmsDestino = Percentual(r.baseIcms, destino);
    r.difal = ItemComDifal(codigo, in.simples, in.consumidorOutraUF);
    r.partilhaDestinoPerc = r.difal ? PartilhaDestinoDoItem(in.partilhaDestinoPerc) : R2(in.partilhaDestinoPerc);
    r.partilhaOrigemPerc = R2(100 - r.partilhaDestinoPerc);
    if (r.difal) {
        r.diferenca = r.icms >= r.icmsDestino ? nada : r.icmsDestino - r.icms;
        r.partilhaDestino = Percentual(r.diferenca, r.partilhaDestinoPerc);
        // Taken by subtraction, not by its own percentage, so that both shares add up to the
        // difference to the cent.
        r.partilhaOrigem = r.diferenca - r.partilhaDestino;
    }

    r.substituicao = CodigoComSubstituicao(in.cst);
    r.pRedBCST = reducaoST;
    if (r.substituicao) {
        const Currency operacaoST = r.liquido + r.ipi + (in.rateioNaBaseST ? rateio : nada);
        // An operation of 100.00 with an MVA of 40 grows to 140.00, and a 10% reduction leaves
        // 126.00. At a destination rate of 18 that is 22.68, less an own ICMS of 12.00: an ST
        // value of 10.68.
        r.baseST = reduzida(Centavos(operacaoST.toDouble() * mva / 100 + operacaoST.toDouble()), reducaoST);
        r.pICMSST = destino;
        // The ICMS owed on the substitute's own operation is taken off: none
        // where that operation is exempt or not taxed.
        const Currency proprio = codigo == 30 ? nada : r.icms;
        // Floored at zero, because the own ICMS can exceed the ST amount when the MVA is small or
        // the ST base is reduced.
        r.icmsST = std::max(nada, Percentual(r.baseST, destino) - proprio);
    }

    r.destinoFCP = DestinoDoFCP(codigo, in.simples, in.consumidorOutraUF);
    if (r.destinoFCP == DestinoFCP::UFDestino)
        r.fcp = Percentual(r.baseIcms, fcpPerc);
    else if (r.destinoFCP == DestinoFCP::Substituicao)
        r.fcp = Percentual(r.baseST, fcpPerc);

    if (CstPisCofinsTributado(in.cstPisCofins)) {
        r.basePisCofins = r.liquido + rateio;
        r.pis = Percentual(r.basePisCofins, pisPerc);
        r.cofins = Percentual(r.basePisCofins, cofinsPerc);
    }
    // Only the fund that goes with the substitution adds to the item; the destination's fund and
    // the interstate shares stay outside this total.
    r.totalItem = r.bruto + r.ipi + r.icmsST + (r.destinoFCP == DestinoFCP::Substituicao ? r.fcp : nada);
    return r;
}
