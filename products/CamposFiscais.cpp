#include "products/CamposFiscais.h"

#include "core/ProductLookups.h"
#include "core/SharedRecords.h"
#include "core/ui/Alerts.h"
#include "core/ui/MakerHistories.h"
#include "platform/sound/Sound.h"

#include <QLineEdit>

void ConsultaHistoricoNCM(const QString& barra, const QString& descricao, QLineEdit* ncm, QLineEdit* cest)
{
    if (barra.trimmed().isEmpty()) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Falta o código de barras para fazer a consulta no servidor !"), 0);
        return;
    }
    const TNCM_CEST r = HistoricoNCM(barra, descricao, ncm->text(), cest->text());
    if (!r.NCM.isEmpty())
        ncm->setText(r.NCM);
    if (!r.CEST.isEmpty())
        cest->setText(r.CEST);
}

void BuscaCESTDoNCM(QLineEdit* ncm, QLineEdit* cest, bool avisa)
{
    if (ncm->text().isEmpty())
        return;
    cest->setText(BuscaCESTPorNCM(ncm->text()));
    if (avisa && cest->text().isEmpty()) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Este NCM não possui nenhum código CEST para vincular !"), 0);
    }
}
