#include "nfe55/ItemTax.h"

#include "core/AbntRounding.h"
#include "nfe55/LeituraNFe.h"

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

ItemTaxResult calc(const ItemTaxInput& in)
{
    ItemTaxResult r;
    r.qtde = ArredondaABNT(in.qtde, 3);
    r.valor = ArredondaABNT(in.valor, 5);
    r.descontoPerc = ArredondaABNT(in.descontoPerc, 3);
    const double ipiPerc = R2(in.ipiPerc), reducao = R2(in.reducaoPerc), icmsPerc = R2(in.icmsPerc);
    const double destino = R2(in.destinoPerc), mva = R2(in.mvaPerc), fcpPerc = R2(in.fcpPerc);
    const double pisPerc = ArredondaABNT(in.pisPerc, 3), cofinsPerc = ArredondaABNT(in.cofinsPerc, 3);
    const double partilha = R2(in.partilhaDestinoPerc), tributosPerc = R2(in.tributosPerc);

    r.bruto = R2(r.qtde * r.valor);
    r.desconto = R2(r.bruto * r.descontoPerc / 100);
    r.liquido = R2(r.bruto - r.desconto);
    r.tributos = R2(r.liquido * tributosPerc / 100);
    r.ipi = R2(r.bruto * ipiPerc / 100);
    if (icmsPerc > 0) {
        r.baseIcms = R2(r.bruto + (in.incluirIpi ? r.ipi : 0) + in.freteBaseIcms);
        if (reducao > 0)
            r.baseIcms = R2(r.baseIcms - r.baseIcms * reducao / 100);
    }
    r.icms = R2(r.baseIcms * icmsPerc / 100);
    r.icmsDestino = R2(r.baseIcms * destino / 100);
    r.diferenca = r.icms >= r.icmsDestino ? 0 : R2(r.icmsDestino - r.icms);
    r.substituicao = CodigoComSubstituicao(in.cst);
    if (r.substituicao) {
        r.baseST = R2(r.baseIcms * mva / 100 + r.baseIcms + in.freteBaseST);
        r.icmsST = R2(r.baseST * destino / 100);
    }
    r.totalItem = R2(r.bruto + r.ipi + r.icmsST);
    r.pis = R2(r.bruto * pisPerc / 100);
    r.cofins = R2(r.bruto * cofinsPerc / 100);
    r.fcp = R2(r.bruto * fcpPerc / 100);
    r.partilhaDestino = R2(r.diferenca * partilha / 100);
    r.partilhaOrigemPerc = R2(100 - partilha);
    r.partilhaOrigem = R2(r.diferenca - r.partilhaDestino);
    return r;
}
