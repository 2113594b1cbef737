#pragma once
// The NF-e component: the one object through which the program issues and
// manages NF-e (model 55) and NFC-e (model 65) documents. It owns the NF-e
// settings and the set of web services, publishes what it is doing (Status)
// and finds each service's address, namespace, action and version in the
// NF-e services list.
#include "fiscal/base/QvDFe.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/services/CartaCorrecao.h"
#include "fiscal/services/ConfiguracoesNFe.h"
#include "fiscal/services/EventoNFe.h"
#include "fiscal/services/InutNFe.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/ServiceClock.h"
#include "fiscal/services/WebServices.h"

#include <cstdint>
#include <memory>
#include <ostream>
#include <string>
#include <vector>

namespace qvfiscal {

class TQvDFeDANFeReport;

// The file name of an event type's detail schema in a folder, for a model
// ("NFe", "NFCe") and a version suffix ("_v1.00.xsd"): the program's own
// name, or the name the authority's package gives the same schema.
std::string ArquivoDeSchemaDeEvento(const std::string& pasta, TSchemaNFe schema, const std::string& modelo,
                                    const std::string& versao);

class TQvNFe : public TQvDFe {
public:
    TQvNFe();
    ~TQvNFe() override;

    TConfiguracoesNFe& Configuracoes() { return static_cast<TConfiguracoesNFe&>(TQvDFe::Configuracoes()); }
    TWebServices& WebServices() { return *FWebServices; }
    TNotasFiscais& NotasFiscais() { return *FNotasFiscais; }

    // The print-out (not owned); both sides of the link point at each other.
    TQvDFeDANFeReport* DANFE() const { return FDANFE; }
    void SetDANFE(TQvDFeDANFeReport* ADANFE);

    TStatusQvNFe Status() const { return FStatus; }
    // Stores the status and, when it changed, tells OnStatusChange.
    void SetStatus(TStatusQvNFe stNewStatus);

    // The clock of the services (the system's unless a test sets another;
    // not owned).
    ServiceClock& Relogio() const { return FRelogio ? *FRelogio : ServiceClock::Sistema(); }
    void SetRelogio(ServiceClock* relogio) { FRelogio = relogio; }

    // Address, namespace, action and version of a service for the configured
    // model, state (the contingency place "SVC-AN"/"SVC-RS" when emitting in
    // SVC), environment and layout version; Versao may come back lower.
    void LerServicoDeParams(TLayOut LayOutServico, double& Versao, std::string& URL, std::string& Servico,
                            std::string& SoapAction);
    // The version of a service for the configured model, state and
    // environment, as "4.00".
    std::string LerVersaoDeParams(TLayOut LayOutServico);
    using TQvDFe::LerServicoDeParams;
    using TQvDFe::LerVersaoDeParams;

    std::string SchemaDoLayOut(const std::string& NomeServico) override;
    // "NFe" or "NFCe".
    std::string GetNomeModeloDFe() override;
    std::string GetNameSpaceURI() override;

    // The event batch EnviarEvento sends (it keeps the answers), and the
    // holder of the correction letters EnviarCartaCorrecao sends.
    TEventoNFe& EventoNFe() { return *FEventoNFe; }
    TCartaCorrecao& CartaCorrecao() { return *FCartaCorrecao; }

    // Sends EventoNFe (1 to 20 events; a sequence 0 goes as 1, the
    // environment is the configured one). A batch the authority does not
    // process raises with its reason; each event's own answer is in its
    // RetInfEvento.
    bool EnviarEvento(std::int64_t idLote);
    // Sends the letters of CartaCorrecao.CCe as CC-e events.
    bool EnviarCartaCorrecao(std::int64_t idLote);
    // Cancels every loaded note: each note's protocol is queried first, then
    // its cancellation event is sent. The authority's reason raises when it
    // answered; a failure before any answer keeps its own text.
    bool Cancelamento(const std::string& AJustificativa, std::int64_t ALote = 0);
    // The request XML of EventoNFe (written when it has none yet).
    bool GravarStream(std::ostream& AStream);
    // The event print-out (printer or PDF) of EventoNFe through DANFE.
    void ImprimirEvento();
    void ImprimirEventoPDF();
    // Mails the first event's record (its request when it was not
    // registered) as "<Id digits>-procEventoNFe.xml" with its PDF.
    void EnviarEmailEvento(const std::string& sPara, const std::string& sAssunto,
                           const std::vector<std::string>* sMensagem = nullptr,
                           const std::vector<std::string>* sCC = nullptr,
                           const std::vector<std::string>* Anexos = nullptr,
                           const std::vector<std::string>* sReplyTo = nullptr);

    // Signs and validates the loaded notes, sends them as one batch
    // (synchronously or by receipt, zipped when asked) and prints the
    // authorized ones when a print-out is linked.
    bool Enviar(std::int64_t ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
    bool Enviar(const std::string& ALote, bool Imprimir = true, bool Sincrono = false, bool Zipado = false);
    // Protocol query of one key, or of every loaded note (which the answer
    // updates). Always true; failures raise.
    bool Consultar(const std::string& AChave = "", bool AExtrairEventos = false);

    // NFC-e QR-code address of a note (version 1, 2 or 3 by the settings),
    // and the same from explicit values.
    std::string GetURLQRCode(const TNFe& FNFe);
    std::string GetURLQRCode(int CUF, TQvTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                             const std::string& Destinatario, TDateTime DataHoraEmissao, Currency ValorTotalNF,
                             Currency ValorTotalICMS, const std::string& DigestValue, double Versao);
    // NFC-e consultation address (urlChave).
    std::string GetURLConsultaNFCe(int CUF, TQvTipoAmbiente TipoAmbiente, double Versao);
    // The 36-digit FS-DA contingency key.
    static std::string GerarChaveContingencia(const TNFe& FNFe);
    // The QR-code version a layout version allows.
    static TVersaoQrCode AjustarVersaoQRCode(TVersaoQrCode AVersaoQRCode, TVersaoDF AVersaoXML);
    // Whether a note goes to the authorization layout (else the reception one).
    static bool EhAutorizacao(TVersaoDF AVersao, TModeloDF AModelo, int AUFCodigo);
    static TSchemaNFe IdentificaSchema(const std::string& AXML);
    // Full path of a service layout's or an event's schema file.
    std::string GerarNomeArqSchema(TLayOut ALayOut, double VersaoServico);
    std::string GerarNomeArqSchemaEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico);
    // The schema that checks an event type's details inside the whole signed
    // batch, when the folder has no schema for them alone (the NFC-e EPEC);
    // empty for the others, or when the folder lacks it.
    std::string GerarNomeArqSchemaLoteDoEvento(TSchemaNFe ASchemaEventoNFe, double VersaoServico);

    void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                     const std::vector<std::string>* sMensagem = nullptr, const std::vector<std::string>* sCC = nullptr,
                     const std::vector<std::string>* Anexos = nullptr, std::istream* StreamNFe = nullptr,
                     const std::string& NomeArq = "", const std::vector<std::string>* sReplyTo = nullptr,
                     const std::vector<std::string>* sBCC = nullptr) override;

    // Refuses, before a note is signed, a QR code that needs the CSC when
    // none is configured.
    void VerificarCSCDoQRCode(TVersaoDF AVersaoXML);

    // The last number-voiding document (the voiding print-out reads it).
    TinutNFe& InutNFe() { return *FInutNFe; }
    // The voiding print-out of InutNFe on the printer or as PDF, through the
    // linked print-out; without one: "Componente DANFE não associado.".
    void ImprimirInutilizacao();
    void ImprimirInutilizacaoPDF();

    // Voids a number range of the configured model. Always true; failures
    // raise.
    bool Inutilizar(const std::string& ACNPJ, const std::string& AJustificativa, int AAno, int ASerie, int ANumInicial,
                    int ANumFinal);
    // Distribution queries (after a last NSU, one NSU, one key); true for
    // 137 and 138, any other answer raises with its reason.
    bool DistribuicaoDFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU,
                         const std::string& ANSU, const std::string& AchNFe);
    bool DistribuicaoDFePorUltNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AultNSU);
    bool DistribuicaoDFePorNSU(int AcUFAutor, const std::string& ACNPJCPF, const std::string& ANSU);
    bool DistribuicaoDFePorChaveNFe(int AcUFAutor, const std::string& ACNPJCPF, const std::string& AchNFe);
    // CSC query, creation or revocation; an answer outside 150..153 raises.
    bool AdministrarCSC(const std::string& ARaizCNPJ, TIndOperacao AIndOP, int AIdCSC, const std::string& ACodigoCSC);

    // Authorization-status sets of cStat.
    static bool CstatConfirmada(int AValue);
    static bool CstatProcessado(int AValue);
    static bool CstatCancelada(int AValue);

protected:
    std::unique_ptr<TConfiguracoes> CriaConfiguracoes() override;
    // The protocol of a note by its key, as the authority's protocol query
    // gives it; false with the reason when the query did not succeed.
    virtual bool ConsultarProtocolo(const std::string& AChave, std::string& AProtocolo, std::string& AMsg);

private:
    // Fills an event from its loaded note (key, author, a cancellation's
    // protocol); false when that failed and the failure was handled.
    bool CompletarComANota(TInfEvento& ev);
    // Now in the zone the event's times are written in (the component's
    // time-zone setting for the state of the event's authority).
    TDateTime AgoraNoFusoDoEvento(const TInfEvento& ev);
    // What the QR-code forms are made of.
    struct TPartesQRCode {
        int cUF = 0;
        TQvTipoAmbiente tpAmb = taProducao;
        std::string chave;
        std::string cDest;
        std::string tpIdDest;
        TDateTime dhEmi = 0;
        Currency vNF, vICMS;
        std::string digVal;
    };
    std::string BaseDoQRCode(int cUF, TQvTipoAmbiente tpAmb, int versao);
    std::string QRCodeVersao1(const TPartesQRCode& p);
    std::string QRCodeVersao2(const TPartesQRCode& p, int versao);
    std::string QRCodeVersao3(const TPartesQRCode& p);
    void ExigirCSC(int versaoQRCode);

    TStatusQvNFe FStatus = stIdle;
    ServiceClock* FRelogio = nullptr;
    std::unique_ptr<TCartaCorrecao> FCartaCorrecao;
    std::unique_ptr<TEventoNFe> FEventoNFe;
    TQvDFeDANFeReport* FDANFE = nullptr;
    std::unique_ptr<TNotasFiscais> FNotasFiscais;
    std::unique_ptr<TinutNFe> FInutNFe;
    std::unique_ptr<TWebServices> FWebServices;
};

} // namespace qvfiscal
