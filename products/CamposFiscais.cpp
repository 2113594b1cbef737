/*
 * Fills the NCM and CEST fields of a form from the maker's history or from the NCM alone, and
 * supplies the origin texts. The functions work directly on the caller's line edits and keep no
 * state.
 */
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
    // The history also receives what is typed now. An empty part of its answer leaves that field
    // as it was.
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
    // Overwrites the CEST even with an empty answer, so the code of an earlier NCM does not stay
    // behind. With an empty NCM the function has already returned and the CEST is untouched.
    cest->setText(BuscaCESTPorNCM(ncm->text()));
    if (avisa && cest->text().isEmpty()) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Este NCM não possui nenhum código CEST para vincular !"), 0);
    }
}

QStringList TextosOrigemMercadoria()
{
    // Inserting or moving an entry would shift the codes of those after it.
    return {QStringLiteral("0 - Nacional, exceto as indicadas nos códigos 3 a 5"),
            QStringLiteral("1 - Estrangeira - Importação direta, exceto a indicada no código 6"),
            QStringLiteral("2 - Estrangeira - Adquirida no mercado interno, exceto a indicada no código 7"),
            QStringLiteral("3 - Nacional, mercadoria ou bem com Conteúdo de Importação superior a 40%"),
            QStringLiteral("4 - Nacional, cuja produção tenha sido feita em conformidade com os processos "
                           "produtivos básicos"),
            QStringLiteral("5 - Nacional, mercadoria ou bem com Conteúdo de Importação inferior ou igual a 40%"),
            QStringLiteral("6 - Estrangeira - Importação direta, sem similar nacional, constante em lista "
                           "de Resolução CAMEX"),
            QStringLiteral("7 - Estrangeira - Adquirida no mercado interno, sem similar nacional, constante "
                           "em listade Resolução CAMEX")};
}
