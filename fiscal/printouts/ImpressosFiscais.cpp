/*
 * Builds the program's print-out components once, gives them their settings and publishes them by
 * name in RegistroImpressosFiscais. InstalarImpressosFiscais is the entry point: it registers the
 * form classes, creates the single ImpressosFiscais and stores its address, through which
 * ImpressoraDANFCe finds the receipt printer. The registry gets raw pointers while
 * ImpressosFiscais keeps ownership, so the registrations are withdrawn on destruction.
 */
#include "fiscal/printouts/ImpressosFiscais.h"

#include "fiscal/printouts/QvNFeDAInutRL.h"
#include "fiscal/printouts/QvNFeDANFeEventoRL.h"
#include "fiscal/printouts/QvNFeDANFeRLEtiqueta.h"
#include "fiscal/printouts/QvNFeDANFeRLPaisagem.h"
#include "fiscal/printouts/QvNFeDANFeRLRetrato.h"
#include "fiscal/printouts/QvNFeDANFeRLSimplificado.h"
#include "fiscal/services/RegistroImpressosFiscais.h"

namespace qvfiscal {

// Members are initialised in the order they are declared, whatever the order in this list.
// Fimpressora is declared before Fdanfece_ESC_POS and so is destroyed after it, which keeps the
// driver alive as long as the component that points to it.
ImpressosFiscais::ImpressosFiscais()
    : Fdanfe(std::make_unique<TQvNFeDANFeRL>()), Fdanfece(std::make_unique<TQvNFeDANFCeFortes>()),
      Fdanfeceqr(std::make_unique<TQvNFeDANFCeFortesA4>()), Fimpressora(std::make_unique<qvescpos::PosPrinter>()),
      Fdanfece_ESC_POS(std::make_unique<TQvNFeDANFeESCPOS>())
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
    // The name is the lookup key and has to match the one the destructor uses. Each component is
    // registered only after its settings are in place.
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

    qvescpos::PosPrinter& p = *Fimpressora;
    p.setModelo(qvescpos::Modelo::EscPosEpson);
    p.EspacoEntreLinhas = 30;
    p.QRCode.Tipo = 2;
    p.QRCode.LarguraModulo = 4;
    p.QRCode.ErrorLevel = 0;
    p.CortaPapel = false;

    TQvNFeDANFeESCPOS& esc = *Fdanfece_ESC_POS;
    esc.SetTipoDANFE(tiNFCe);
    esc.ImprimeNomeFantasia = true;
    esc.ImprimeDescAcrescItem = false;
    esc.SetFormularioContinuo(true);
    esc.MargemSuperior = 0.8;
    esc.MargemInferior = 0.8;
    esc.MargemEsquerda = 0.3;
    esc.MargemDireita = 0.3;
    // Passes a plain pointer: the driver still belongs to this class, and the same object is what
    // ImpressoraDANFCe hands out, so a port set there applies to this component.
    esc.SetPosPrinter(Fimpressora.get());
    RegistroImpressosFiscais::Registrar("danfece_ESC_POS", Fdanfece_ESC_POS.get());
}

ImpressosFiscais::~ImpressosFiscais()
{
    // The entry is cleared only if it still points to this object's component, so one registered
    // later under the same name by someone else stays. This runs before the members are destroyed,
    // so the pointers compared are still valid.
    if (RegistroImpressosFiscais::Impresso("danfe") == Fdanfe.get())
        RegistroImpressosFiscais::Registrar("danfe", nullptr);
    if (RegistroImpressosFiscais::Impresso("danfece") == Fdanfece.get())
        RegistroImpressosFiscais::Registrar("danfece", nullptr);
    if (RegistroImpressosFiscais::Impresso("danfeceqr") == Fdanfeceqr.get())
        RegistroImpressosFiscais::Registrar("danfeceqr", nullptr);
    if (RegistroImpressosFiscais::Impresso("danfece_ESC_POS") == Fdanfece_ESC_POS.get())
        RegistroImpressosFiscais::Registrar("danfece_ESC_POS", nullptr);
}

void InstalarFormulariosDANFe()
{
    // The text is the key a form is looked up by, so renaming a class here means checking the
    // places that ask for it by name.
    RegistrarFormularioDANFe<TfrlDANFeRLRetrato>("TfrlDANFeRLRetrato");
    RegistrarFormularioDANFe<TfrlDANFeRLPaisagem>("TfrlDANFeRLPaisagem");
    RegistrarFormularioDANFe<TfrlDANFeRLSimplificado>("TfrlDANFeRLSimplificado");
    RegistrarFormularioDANFe<TfrlDANFeRLEtiqueta>("TfrlDANFeRLEtiqueta");
    RegistrarFormularioEvento<TfrlDANFeEventoRLRetrato>("TfrlDANFeEventoRLRetrato");
    RegistrarFormularioInutilizacao<TfrmNFeDAInutRLRetrato>("TfrmNFeDAInutRLRetrato");
}

namespace {

// Returns a reference to the pointer so that the installer can assign it. Being a local static, it
// is already null on the first call, however early that happens.
ImpressosFiscais*& Impressos()
{
    static ImpressosFiscais* impressos = nullptr;
    return impressos;
}

} // namespace

void InstalarImpressosFiscais()
{
    InstalarFormulariosDANFe();
    // Constructed on the first call only; later calls repeat the form registrations and store the
    // same address, leaving settings changed since then untouched.
    static ImpressosFiscais impressos;
    Impressos() = &impressos;
}

qvescpos::PosPrinter* ImpressoraDANFCe() { return Impressos() ? &Impressos()->impressora() : nullptr; }

} // namespace qvfiscal
