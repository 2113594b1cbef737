/*
 * Looks up a product's NCM or tax history and lets the operator choose from it on a form. Each
 * question has a short overload that adds the program's own settings and calls the full one. The
 * full one loads the rows and opens the form only when the count is not zero; otherwise it gives a
 * notice and returns a default record.
 */
#include "core/ui/MakerHistories.h"

#include "core/MakerLineService.h"
#include "core/MakerScreens.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"

namespace {

void avisaSemHistorico(const QString& texto)
{
    currentSound().tone(1000, 500);
    MostraAlerta(texto, 0);
}

} // namespace

TNCM_CEST HistoricoNCM(const MakerSettings& settings, const QString& barra, const QString& descricao,
                       const QString& ncm, const QString& cest)
{
    // The form receives the product's values but no rows, so the load has to come first.
    if (MakerLineService(settings).CarregaHistoricoNCM(barra) == 0) {
        avisaSemHistorico(kSemHistoricoNCM);
        return {};
    }
    return MakerScreens::showNcmHistory(barra, descricao, ncm, cest);
}

TNCM_CEST HistoricoNCM(const QString& barra, const QString& descricao, const QString& ncm, const QString& cest)
{
    return HistoricoNCM(MakerSettings::doPrograma(), barra, descricao, ncm, cest);
}

THistorico_tributos HistoricoTributos(const MakerSettings& settings, const QString& barra, const QString& ncm,
                                      const QString& ufOrigem, const QString& ufDestino)
{
    if (MakerLineService(settings).CarregaHistoricoTributos(barra, ncm, ufOrigem, ufDestino) == 0) {
        avisaSemHistorico(kSemHistoricoTributos);
        return {};
    }
    // Nothing is passed to the form, so it too relies on the load above.
    return MakerScreens::showTaxHistory();
}

THistorico_tributos HistoricoTributos(const QString& barra, const QString& ncm, const QString& ufOrigem,
                                      const QString& ufDestino)
{
    return HistoricoTributos(MakerSettings::doPrograma(), barra, ncm, ufOrigem, ufDestino);
}
