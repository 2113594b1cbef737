#pragma once
// The approximate tax-burden rates (IBPT) of an NCM, from the NCM table `cf`
// of the shop's database. Every subsystem that prints or stores the tax
// burden of an item reads them here.
#include <QString>
#include <QVariant>

// Federal + state + municipal rate in percent; 0 when the NCM is not in `cf`.
double AliquotaIBPT(const QString& ncm);
// The three parts of that rate (`ibpt_aliq_fed`, `ibpt_aliq_est`,
// `ibpt_aliq_mun`); 0 when the NCM is absent or the part is empty.
double AliquotaIBPTFederal(const QString& ncm);
double AliquotaIBPTEstadual(const QString& ncm);
double AliquotaIBPTMunicipal(const QString& ncm);

// Foreign goods: the ICMS origins 1, 2, 6 and 7. Goods made in the country
// are national whatever their imported content (origins 0, 3, 4, 5 and 8).
bool OrigemImportada(int origem);
// The same rates for goods of an ICMS origin: foreign ones take the federal
// rate of imported goods (`ibpt_aliq_imp`; the national one for a table
// loaded before it was kept).
double AliquotaIBPT(const QString& ncm, int origem);
double AliquotaIBPTFederal(const QString& ncm, int origem);
// The first `cf` row of the NCM of the product a select reads from
// `produtos` (the first in the order the rows were made; a product without
// an NCM takes the empty one's), joined after "from produtos" as `qv_cf`:
// its "qv_cf_id" (NULL when the NCM has no row) and the parts "qv_cf_fed",
// "qv_cf_est", "qv_cf_mun" and "qv_cf_imp". One search of the NCM per
// product, in the form the shop's database engine runs best.
QString JuncaoIBPTDoProduto(bool postgres);
// That rate from the parts of a `cf` row already read (`ibpt_aliq_fed`,
// `_est`, `_mun`, `_imp`; an empty part counts as 0).
double AliquotaIBPTDasPartes(const QVariant& fed, const QVariant& est, const QVariant& mun, const QVariant& imp,
                             int origem);
