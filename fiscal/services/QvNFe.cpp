/*
 * Sets up and tears down the NF-e component and puts most of its requests through the parts it
 * owns. The settings choose the model, state, environment and layout version, and the base class
 * lookups turn these into a service's address and version. Distribution and CSC requests fill a
 * service object held by the web-service set, run it and turn a false result into an exception
 * carrying that object's message. The print-out is linked from both sides but not owned, so the
 * link has to be undone before the component goes away.
 */
#include "fiscal/services/QvNFe.h"

#include "fiscal/services/AdministrarCSCNFCe.h"
#include "fiscal/services/DistribuicaoDFe.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "fiscal/services/NFeStatusServico.h"
#include "fiscal/services/NFeWebService.h"

namespace qvfiscal {

TQvNFe::TQvNFe()
{
    FNotasFiscais = std::make_unique<TNotasFiscais>(this);
    FCartaCorrecao = std::make_unique<TCartaCorrecao>();
    FEventoNFe = std::make_unique<TEventoNFe>();
    FInutNFe = std::make_unique<TinutNFe>();
    FWebServices = std::make_unique<TWebServices>(this);
}

TQvNFe::~TQvNFe()
{
    // The print-out is not owned and may outlive this object, so its back pointer is cleared while
    // the component is still whole.
    SetDANFE(nullptr);
    // Explicit resets fix the order: the notes go first and the web services last. Left to the
    // members' declaration order, the web services would be destroyed first.
    FNotasFiscais.reset();
    FCartaCorrecao.reset();
    FEventoNFe.reset();
    FInutNFe.reset();
    FWebServices.reset();
}

void TQvNFe::SetDANFE(TQvDFeDANFeReport* ADANFE)
{
    if (ADANFE == FDANFE)
        return;
    TQvDFeDANFeReport* antigo = FDANFE;
    // The new pointer is stored before either print-out is called, so a call back into this method
    // with the same pointer stops at the equality test instead of recursing.
    FDANFE = ADANFE;
    // An old print-out that already points at another component keeps that link.
    if (antigo && antigo->QvNFe() == this)
        antigo->SetQvNFe(nullptr);
    if (FDANFE && FDANFE->QvNFe() != this)
        FDANFE->SetQvNFe(this);
}

void TQvNFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                         const std::vector<std::string>* sMensagem, const std::vector<std::string>* sCC,
                         const std::vector<std::string>* Anexos, std::istream* StreamNFe, const std::string& NomeArq,
                         const std::vector<std::string>* sReplyTo, const std::vector<std::string>* sBCC)
{
    SetStatus(stNFeEmail);
    // The destructor puts the status back to idle on a normal return and also when the base
    // class's sending throws.
    struct Volta {
        TQvNFe* nfe;
        ~Volta() { nfe->SetStatus(stIdle); }
    } volta{this};
    TQvDFe::EnviarEmail(sPara, sAssunto, sMensagem, sCC, Anexos, StreamNFe, NomeArq, sReplyTo, sBCC);
}

std::unique_ptr<TConfiguracoes> TQvNFe::CriaConfiguracoes() { return std::make_unique<TConfiguracoesNFe>(this); }

void TQvNFe::SetStatus(TStatusQvNFe stNewStatus)
{
    const bool mudou = stNewStatus != FStatus;
    // Stored before the callback runs, so a handler that reads Status() sees the new value.
    FStatus = stNewStatus;
    if (mudou && OnStatusChange)
        OnStatusChange();
}

void TQvNFe::LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL, std::string& Servico,
                                std::string& SoapAction)
{
    TConfiguracoesNFe& c = Configuracoes();
    std::string uf;
    switch (c.Geral().FormaEmissao) {
    case teSVCAN: uf = "SVC-AN"; break;
    case teSVCRS: uf = "SVC-RS"; break;
    default: uf = c.WebServices().UF(); break;
    }
    // Whatever the caller had in Versao is overwritten: the lookup starts from the configured
    // layout version.
    Versao = VersaoDFParaNumero(c.Geral().VersaoDF);
    // Cleared so that texts from an earlier lookup cannot pass for this one's result.
    URL.clear();
    Servico.clear();
    SoapAction.clear();
    TQvDFe::LerServicoDeParams(GetNomeModeloDFe(), uf, c.WebServices().Ambiente, LayOutParaServico(LayOutServico),
                               Versao, URL, Servico, SoapAction);
}

std::string TQvNFe::LerVersaoDeParams(TLayOut LayOutServico)
{
    // The configured state is used here even when emitting in SVC, unlike LerServicoDeParams,
    // which switches to the contingency place.
    TConfiguracoesNFe& c = Configuracoes();
    const double versao =
        TQvDFe::LerVersaoDeParams(GetNomeModeloDFe(), c.WebServices().UF(), c.WebServices().Ambiente,
                                  LayOutParaServico(LayOutServico), VersaoDFParaNumero(c.Geral().VersaoDF));
    return VersaoServicoParaTexto(versao);
}

std::string TQvNFe::SchemaDoLayOut(const std::string& NomeServico)
{
    bool ok = false;
    const TLayOut layout = ServicoParaLayOut(ok, NomeServico);
    // A name that matches no layout gives an empty text, and the layout value returned with it is
    // not used.
    return ok ? SchemaNFeParaTexto(LayOutParaSchemaNFe(layout)) : std::string();
}

std::string TQvNFe::GetNomeModeloDFe() { return ModeloDFParaNome(Configuracoes().Geral().ModeloDF()); }

std::string TQvNFe::GetNameSpaceURI() { return NAME_SPACE_NFE_URI; }

void TQvNFe::ImprimirInutilizacao()
{
    if (!FDANFE)
        GerarException("Componente DANFE não associado.");
    else
        FDANFE->ImprimirINUTILIZACAO(nullptr);
}

void TQvNFe::ImprimirInutilizacaoPDF()
{
    if (!FDANFE)
        GerarException("Componente DANFE não associado.");
    else
        FDANFE->ImprimirINUTILIZACAOPDF(nullptr);
}

bool TQvNFe::Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie,
                        int ANumInicial, int ANumFinal)
{
    WebServices().Inutiliza(ACNPJ, AJustificativa, AAno, Configuracoes().Geral().ModeloDFCodigo(), ASerie, ANumInicial,
                            ANumFinal);
    return true;
}

bool TQvNFe::DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                             const std::string& ANSU, const std::string& AchNFe)
{
    // The service object is reached by reference and outlives the call, so all five fields are
    // assigned each time; a key query, for instance, blanks the NSU left by an earlier one.
    TDistribuicaoDFe& dist = WebServices().DistribuicaoDFe();
    dist.cUFAutor = AcUFAutor;
    dist.CNPJCPF = ACNPJCPF;
    dist.ultNSU = AultNSU;
    dist.NSU = ANSU;
    dist.chNFe = AchNFe;
    const bool ok = dist.Executar();
    if (!ok)
        GerarException(dist.Msg);
    return ok;
}

bool TQvNFe::DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU)
{
    // Each of the three shortcuts fills one selector and passes the other two empty.
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, AultNSU, "", "");
}

bool TQvNFe::DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, "", ANSU, "");
}

bool TQvNFe::DistribuicaoDFePorChaveNFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchNFe)
{
    return DistribuicaoDFe(AcUFAutor, ACNPJCPF, "", "", AchNFe);
}

bool TQvNFe::AdministrarCSC(const std::string& ARaizCNPJ, TIndOperacao AIndOP, int AIdCSC,
                            const std::string& ACodigoCSC)
{
    TAdministrarCSCNFCe& csc = WebServices().AdministrarCSCNFCe();
    csc.RaizCNPJ = ARaizCNPJ;
    csc.indOP = AIndOP;
    csc.idCsc = AIdCSC;
    csc.codigoCsc = ACodigoCSC;
    const bool ok = csc.Executar();
    if (!ok)
        GerarException(csc.Msg);
    return ok;
}

// Accepts the same two codes as CstatProcessado, so both give the same answer for any value.
bool TQvNFe::CstatConfirmada(int AValue) { return AValue == 100 || AValue == 150; }

bool TQvNFe::CstatProcessado(int AValue) { return AValue == 100 || AValue == 150; }

// Shares no code with the other two sets: 101 is true here and false there, 100 the reverse, so no
// status counts as both confirmed and cancelled.
bool TQvNFe::CstatCancelada(int AValue) { return AValue == 101 || AValue == 135 || AValue == 151 || AValue == 155; }

} // namespace qvfiscal
