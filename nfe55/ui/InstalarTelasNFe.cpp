#include "nfe55/ui/InstalarTelasNFe.h"

#include "core/LookupScreens.h"
#include "nfce/OperacoesGerenciadorNFCe.h"
#include "nfe55/ImpressaoDANFe.h"
#include "nfe55/TelasNFe.h"
#include "nfe55/ui/uanular.h"
#include "nfe55/ui/ubuscaromaneio.h"
#include "nfe55/ui/uedtnfe.h"
#include "nfe55/ui/uedtprod.h"
#include "nfe55/ui/ugerenciador.h"
#include "products/GanchosDosProdutos.h"

void InstalarTelasNFe()
{
    InstalarEditorNFe(EditarNFe);
    InstalarEditorItemNFe(EditarItemNFe);
    InstalarGerenciadorNFe(MostrarGerenciadorNFe);
    LookupScreens::InstalarSeletorRomaneio(SelecionarRomaneio);
    // The purchases' DANFE of a supplier's note, printed as the workstation
    // says.
    InstalarImpressaoDANFeCompra([] { ImprimirDANFENFe(false); });
    // The NFC-e manager's voiding buttons: model 65, one number or a range.
    operacoesGerenciadorNFCe().MostrarInutilizacao = [](bool inutilizacaoemmassa) {
        MostrarInutilizacao(QStringLiteral("65"), inutilizacaoemmassa, QString());
    };
}
