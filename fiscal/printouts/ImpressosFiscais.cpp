#include "fiscal/printouts/ImpressosFiscais.h"

#include "fiscal/printouts/QvNFeDANFeRLRetrato.h"
#include "fiscal/services/RegistroImpressosFiscais.h"

namespace qvfiscal {

ImpressosFiscais::ImpressosFiscais() : Fdanfe(std::make_unique<TQvNFeDANFeRL>())
{
    TQvNFeDANFeRL& d = *Fdanfe;
    d.PosCanhoto = prRodape;
    d.ExibeCampoFatura = false;
    d.MargemSuperior = 5;
    d.MargemInferior = 5;
    d.MargemEsquerda = 7.5;
    d.MargemDireita = 7.5;
    d.CasasDecimais().SetqCom(4);
    d.CasasDecimais().SetvUnCom(5);
    d.CasasDecimais().MaskqCom = ",0.00000";
    d.CasasDecimais().MaskvUnCom = ",0.00000";
    RegistroImpressosFiscais::Registrar("danfe", Fdanfe.get());
}

ImpressosFiscais::~ImpressosFiscais()
{
    if (RegistroImpressosFiscais::Impresso("danfe") == Fdanfe.get())
        RegistroImpressosFiscais::Registrar("danfe", nullptr);
}

void RegistrarFormulariosDANFe() { RegistrarFormularioDANFe<TfrlDANFeRLRetrato>("TfrlDANFeRLRetrato"); }

void RegistrarImpressosFiscais()
{
    RegistrarFormulariosDANFe();
    static ImpressosFiscais impressos;
    (void)impressos;
}

} // namespace qvfiscal
