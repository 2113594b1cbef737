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
    // Origins 3, 4, 5 and 8 are national goods, whatever their imported
    // content (the NF-e's origin table): they bear the national rate.
    switch (origem) {
    case 1: // foreign, imported directly
    case 2: // foreign, bought in the country
    case 6: // foreign without a national equivalent, imported directly
    case 7: // the same, bought in the country
        return true;
    default: return false;
    }
}

double AliquotaIBPT(const QString& ncm, int origem)
{
    const RowSet r = dm().dbdados.Select(
        QStringLiteral("select ibpt_aliq_fed,ibpt_aliq_est,ibpt_aliq_mun,ibpt_aliq_imp from cf where cf=?"), {ncm});
    if (r.rows.empty())
        return 0;
    const Row& p = r.rows.front();
    return AliquotaIBPTDasPartes(p.value(0), p.value(1), p.value(2), p.value(3), origem);
}

double AliquotaIBPTDasPartes(const QVariant& fed, const QVariant& est, const QVariant& mun, const QVariant& imp,
                             int origem)
{
    const auto parte = [](const QVariant& v) { return v.isNull() ? 0.0 : v.toDouble(); };
    const double federal = OrigemImportada(origem) && !imp.isNull() ? parte(imp) : parte(fed);
    return federal + parte(est) + parte(mun);
}

double AliquotaIBPTFederal(const QString& ncm, int origem) { return rate(ncm, federal(origem)); }

QString JuncaoIBPTDoProduto(bool postgres)
{
    // PostgreSQL takes it as a lateral join, which its planner always runs as
    // the NCM's index search; SQLite has none and finds the row by its key.
    return postgres
               ? QStringLiteral("LEFT JOIN LATERAL (SELECT qv_id AS qv_cf_id,ibpt_aliq_fed AS qv_cf_fed,"
                                "ibpt_aliq_est AS qv_cf_est,ibpt_aliq_mun AS qv_cf_mun,ibpt_aliq_imp AS qv_cf_imp "
                                "FROM cf WHERE cf.cf=coalesce(produtos.ncm,'') ORDER BY qv_id LIMIT 1) qv_cf ON true")
               : QStringLiteral("LEFT JOIN (SELECT qv_id AS qv_cf_id,ibpt_aliq_fed AS qv_cf_fed,ibpt_aliq_est AS "
                                "qv_cf_est,ibpt_aliq_mun AS qv_cf_mun,ibpt_aliq_imp AS qv_cf_imp FROM cf) qv_cf ON "
                                "qv_cf.qv_cf_id=(SELECT qv_id FROM cf WHERE cf.cf=coalesce(produtos.ncm,'') ORDER "
                                "BY qv_id LIMIT 1)");
}
