/*
 * Sets up the component's DANFE report from the workstation and shop settings, then prints through
 * the note list.
 */
#include "nfe55/ImpressaoDANFe.h"

#include "core/SettingsRow.h"
#include "core/udm.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "fiscal/services/QvNFe.h"
#include "payments/udmfiscal.h"

void ImprimirDANFENFe(bool preview)
{
    qvfiscal::TQvNFe& componente = dmfiscal().nfe();
    qvfiscal::TQvDFeDANFeReport* danfe = componente.DANFE();
    // With no report attached or no note loaded it returns silently, so the caller gets no sign
    // that nothing was printed.
    if (!danfe || componente.NotasFiscais().Count() == 0)
        return;
    const PathSettings path(dm().dblocal);
    danfe->MostraPreview = preview || path.get(PathField::NFe_DANFE_Mostrar_preview);
    danfe->Impressora = path.get(PathField::NFe_Impressora_Padrao_Nome).toStdString();
    danfe->ChaveTributos = SistemaSettings(dm().dbdados).get(SistemaField::ibpt_chave).toStdString();
    switch (path.get(PathField::NFe_DANFE_Modelo)) {
    case 0: danfe->SetTipoDANFE(qvfiscal::tiRetrato); break;
    case 1: danfe->SetTipoDANFE(qvfiscal::tiPaisagem); break;
    case 2: danfe->SetTipoDANFE(qvfiscal::tiSimplificado); break;
    default: break;
    }
    // Read back from the report after the switch, so a model outside 0 to 2 still gives the note
    // the layout that is really printed.
    componente.NotasFiscais().Items(0).NFe().Ide.tpImp = danfe->TipoDANFE();
    componente.NotasFiscais().Imprimir();
}
