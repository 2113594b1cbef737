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
    if (!consumidorOutraUF)
        return DestinoFCP::Nenhum;
    if (codigo == 30 || codigo == 202)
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
    const double destino = R2(in.destinoPerc), mva = R2(in.mvaPerc), fcpPerc = R2(in.fcpPerc);
    const double diferimento = R2(in.diferimentoPerc);
    const double pisPerc = ArredondaABNT(in.pisPerc, 3), cofinsPerc = ArredondaABNT(in.cofinsPerc, 3);
    const double tributosPerc = R2(in.tributosPerc);
    const int codigo = CodigoIcmsDoItem(in.cst);
    const double rateio = R2(in.rateio);
    const auto reduzida = [reducao](double base) { return reducao > 0 ? R2(base - base * reducao / 100) : base; };

    r.bruto = ValorBrutoTotalItemNFe(r.qtde, r.valor);
    r.desconto = ValorDescontoTotalItemNFe(r.qtde, r.valor, r.descontoPerc);
    r.liquido = R2(r.bruto - r.desconto);
    r.tributos = R2(r.liquido * tributosPerc / 100);
    r.ipi = CstIpiTributado(in.cstIpi) ? R2(r.bruto * ipiPerc / 100) : 0;
    const double operacao = R2(r.liquido + (in.rateioNaBaseIcms ? rateio : 0));

    if (codigo == 101) {
        // The Simples credit: its rate over the operation's value.
        r.pCredSN = icmsPerc;
        r.baseIcms = icmsPerc > 0 ? operacao : 0;
        r.creditoSN = r.icms = R2(r.baseIcms * icmsPerc / 100);
    } else if (icmsPerc > 0) {
        r.baseIcms = reduzida(R2(operacao + (in.incluirIpi || in.consumidorFinal ? r.ipi : 0)));
        r.icms = R2(r.baseIcms * icmsPerc / 100);
    }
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
    if (r.substituicao) {
        const double operacaoST = reduzida(R2(r.liquido + r.ipi + (in.rateioNaBaseST ? rateio : 0)));
        r.baseST = R2(operacaoST * mva / 100 + operacaoST);
        r.pICMSST = destino;
        r.icmsST = std::max(0.0, R2(R2(r.baseST * destino / 100) - r.icms));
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
