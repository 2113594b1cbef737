#include "core/AliquotaIBPT.h"

#include "core/udm.h"

namespace {

// The first `cf` row of the NCM (the value is bound); NULL parts count as 0.
double rate(const QString& ncm, const char* expression)
{
    const QVariant v =
        dm().dbdados.SelectValue(QStringLiteral("select %1 from cf where cf=?").arg(QLatin1String(expression)), {ncm});
    return v.isNull() ? 0.0 : v.toDouble();
}

} // namespace

double AliquotaIBPT(const QString& ncm)
{
    return rate(ncm, "coalesce(ibpt_aliq_fed,0)+coalesce(ibpt_aliq_est,0)+coalesce(ibpt_aliq_mun,0)");
}

double AliquotaIBPTFederal(const QString& ncm) { return rate(ncm, "ibpt_aliq_fed"); }

double AliquotaIBPTEstadual(const QString& ncm) { return rate(ncm, "ibpt_aliq_est"); }

double AliquotaIBPTMunicipal(const QString& ncm) { return rate(ncm, "ibpt_aliq_mun"); }
