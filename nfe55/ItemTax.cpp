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
    return consumidorOutraUF && !simples && codigo != 900 && CodigoComIcmsProprio(codigo);
}

DestinoFCP DestinoDoFCP(int codigo, bool simples, bool consumidorOutraUF)
{
    if (CodigoComSubstituicao(codigo))
        return DestinoFCP::Substituicao;
    return ItemComDifal(codigo, simples, consumidorOutraUF) ? DestinoFCP::UFDestino : DestinoFCP::Nenhum;
}

double PartilhaDestinoDoItem(double digitada) { return R2(digitada) > 0 ? R2(digitada) : 100; }

bool ConsumidorDeOutraUF(const QString& ieNota, const QString& ufNota, const QString& ufEmitente)
{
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
    const double rateio = R2(in.rateio);
    const auto reduzida = [](double base, double perc) { return perc > 0 ? R2(base - base * perc / 100) : base; };

    r.bruto = ValorBrutoTotalItemNFe(r.qtde, r.valor);
    r.desconto = ValorDescontoTotalItemNFe(r.qtde, r.valor, r.descontoPerc);
    r.liquido = R2(r.bruto - r.desconto);
    r.tributos = R2(r.liquido * tributosPerc / 100);
    if (CstIpiTributado(in.cstIpi)) {
        // The operation's value with the freight and other expenses the
        // buyer pays, less the unconditional discount.
        r.baseIpi = ipiPerc > 0 ? R2(r.liquido + rateio) : 0;
        r.ipi = R2(r.baseIpi * ipiPerc / 100);
    }
    const double operacao = R2(r.liquido + (in.rateioNaBaseIcms ? rateio : 0));

    r.pCredSN = creditoPerc;
    if (codigo == 101) {
        // The Simples credit over the operation's value; an item typed
        // before the credit had a field of its own carries its rate as ICMS.
        r.pCredSN = creditoPerc > 0 ? creditoPerc : icmsPerc;
        r.baseIcms = r.pCredSN > 0 ? operacao : 0;
        r.creditoSN = r.icms = R2(r.baseIcms * r.pCredSN / 100);
    } else if (icmsPerc > 0) {
        r.baseIcms = reduzida(R2(operacao + (in.incluirIpi || in.consumidorFinal ? r.ipi : 0)), reducao);
        r.icms = R2(r.baseIcms * icmsPerc / 100);
    }
    if (codigo == 201)
        r.creditoSN = R2(operacao * r.pCredSN / 100);
    if (CodigoComIcmsProprio(codigo)) {
        r.baseIcmsNota = r.baseIcms;
        r.icmsNota = CodigoComDiferimento(codigo) ? R2(r.icms - R2(r.icms * diferimento / 100)) : r.icms;
    }

    r.icmsDestino = R2(r.baseIcms * destino / 100);
    r.difal = ItemComDifal(codigo, in.simples, in.consumidorOutraUF);
    r.partilhaDestinoPerc = r.difal ? PartilhaDestinoDoItem(in.partilhaDestinoPerc) : R2(in.partilhaDestinoPerc);
    r.partilhaOrigemPerc = R2(100 - r.partilhaDestinoPerc);
    if (r.difal) {
        r.diferenca = r.icms >= r.icmsDestino ? 0 : R2(r.icmsDestino - r.icms);
        r.partilhaDestino = R2(r.diferenca * r.partilhaDestinoPerc / 100);
        r.partilhaOrigem = R2(r.diferenca - r.partilhaDestino);
    }

    r.substituicao = CodigoComSubstituicao(in.cst);
    r.pRedBCST = reducaoST;
    if (r.substituicao) {
        const double operacaoST = R2(r.liquido + r.ipi + (in.rateioNaBaseST ? rateio : 0));
        r.baseST = reduzida(R2(operacaoST * mva / 100 + operacaoST), reducaoST);
        r.pICMSST = destino;
        // The ICMS owed on the substitute's own operation is taken off: none
        // where that operation is exempt or not taxed.
        const double proprio = codigo == 30 ? 0 : r.icms;
        r.icmsST = std::max(0.0, R2(R2(r.baseST * destino / 100) - proprio));
    }

    r.destinoFCP = DestinoDoFCP(codigo, in.simples, in.consumidorOutraUF);
    if (r.destinoFCP == DestinoFCP::UFDestino)
        r.fcp = R2(r.baseIcms * fcpPerc / 100);
    else if (r.destinoFCP == DestinoFCP::Substituicao)
        r.fcp = R2(r.baseST * fcpPerc / 100);

    if (CstPisCofinsTributado(in.cstPisCofins)) {
        r.basePisCofins = R2(r.liquido + rateio);
        r.pis = R2(r.basePisCofins * pisPerc / 100);
        r.cofins = R2(r.basePisCofins * cofinsPerc / 100);
    }
    r.totalItem = R2(r.bruto + r.ipi + r.icmsST + (r.destinoFCP == DestinoFCP::Substituicao ? r.fcp : 0));
    return r;
}
