#include "fiscal/printouts/ImpressosFiscais.h"

#include "fiscal/printouts/QvNFeDANFeRLRetrato.h"
#include "fiscal/services/RegistroImpressosFiscais.h"

namespace qvfiscal {

ImpressosFiscais::ImpressosFiscais()
    : Fdanfe(std::make_unique<TQvNFeDANFeRL>()), Fdanfece(std::make_unique<TQvNFeDANFCeFortes>()),
      Fdanfeceqr(std::make_unique<TQvNFeDANFCeFortesA4>())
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

    TQvNFeDANFCeFortes& ce = *Fdanfece;
    ce.LarguraBobina = 280;
    ce.MargemEsquerda = 0.2;
    ce.MargemDireita = 0.2;
    ce.MargemSuperior = 0.8;
    ce.MargemInferior = 0.9;
    ce.FonteLinhaItem.pixelSize = 9;
    ce.ImprimeNomeFantasia = true;
    ce.SetFormularioContinuo(true);
    RegistroImpressosFiscais::Registrar("danfece", Fdanfece.get());

    TQvNFeDANFCeFortesA4& qr = *Fdanfeceqr;
    qr.MargemEsquerda = 0.6;
    qr.MargemDireita = 0.51;
    qr.MargemSuperior = 0.8;
    qr.MargemInferior = 0.8;
    qr.CasasDecimais().SetqCom(2);
    qr.CasasDecimais().SetvUnCom(2);
    RegistroImpressosFiscais::Registrar("danfeceqr", Fdanfeceqr.get());
}

ImpressosFiscais::~ImpressosFiscais()
{
    if (RegistroImpressosFiscais::Impresso("danfe") == Fdanfe.get())
        RegistroImpressosFiscais::Registrar("danfe", nullptr);
    if (RegistroImpressosFiscais::Impresso("danfece") == Fdanfece.get())
        RegistroImpressosFiscais::Registrar("danfece", nullptr);
    if (RegistroImpressosFiscais::Impresso("danfeceqr") == Fdanfeceqr.get())
        RegistroImpressosFiscais::Registrar("danfeceqr", nullptr);
}

void RegistrarFormulariosDANFe() { RegistrarFormularioDANFe<TfrlDANFeRLRetrato>("TfrlDANFeRLRetrato"); }

void RegistrarImpressosFiscais()
{
    RegistrarFormulariosDANFe();
    static ImpressosFiscais impressos;
    (void)impressos;
}

} // namespace qvfiscal
