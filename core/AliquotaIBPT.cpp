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

const char* federal(int origem)
{
    return OrigemImportada(origem) ? "coalesce(ibpt_aliq_imp,ibpt_aliq_fed,0)" : "coalesce(ibpt_aliq_fed,0)";
}

} // namespace

double AliquotaIBPT(const QString& ncm)
{
    return rate(ncm, "coalesce(ibpt_aliq_fed,0)+coalesce(ibpt_aliq_est,0)+coalesce(ibpt_aliq_mun,0)");
}

double AliquotaIBPTFederal(const QString& ncm) { return rate(ncm, "ibpt_aliq_fed"); }

double AliquotaIBPTEstadual(const QString& ncm) { return rate(ncm, "ibpt_aliq_est"); }

double AliquotaIBPTMunicipal(const QString& ncm) { return rate(ncm, "ibpt_aliq_mun"); }

bool OrigemImportada(int origem)
{
    switch (origem) {
    case 1: // foreign, imported directly
    case 2: // foreign, bought in the country
    case 3: // national, 40% to 70% imported content
    case 6: // foreign without a national equivalent, imported directly
    case 7: // the same, bought in the country
    case 8: // national, more than 70% imported content
        return true;
    default: return false;
    }
}

double AliquotaIBPT(const QString& ncm, int origem)
{
    return rate(ncm, QStringLiteral("%1+coalesce(ibpt_aliq_est,0)+coalesce(ibpt_aliq_mun,0)")
                         .arg(QLatin1String(federal(origem)))
                         .toLatin1()
                         .constData());
}

double AliquotaIBPTFederal(const QString& ncm, int origem) { return rate(ncm, federal(origem)); }
