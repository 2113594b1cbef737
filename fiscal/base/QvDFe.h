#pragma once
// Base component of every fiscal document kind: owns the settings tree and
// the SSL facade, resolves service addresses and versions from the services
// text, picks schema files, saves XML files, routes log lines and errors
// through one handler and sends documents by mail.
#include "fiscal/base/Configuracoes.h"
#include "fiscal/base/DFeMail.h"
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/IniFile.h"

#include <exception>
#include <functional>
#include <istream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace qvfiscal {

// Receives every log line; setting Tratado takes an error over.
using TQvGravarLog = std::function<void(const std::string& ALogLine, bool& Tratado)>;

class TQvDFe {
public:
    TQvDFe();
    virtual ~TQvDFe();
    TQvDFe(const TQvDFe&) = delete;
    TQvDFe& operator=(const TQvDFe&) = delete;

    // Created on first use through CriaConfiguracoes; the facade then takes
    // the settings it shares with the tree.
    TConfiguracoes& Configuracoes();
    TDFeSSL& SSL() { return *FSSL; }
    TDFeSSL* SSLOuNada() { return FSSL.get(); }

    // Mail transport (not owned); without one EnviarEmail refuses.
    TDFeMail* MAIL = nullptr;

    // Handlers of the web-service layer.
    std::function<void(const std::string& Dados, const std::string& URL, const std::string& SoapAction,
                       const std::string& MimeType, std::string& Resposta, int& HTTPResultCode, int& InternalErrorCode)>
        OnTransmit;
    std::function<void(int HttpError, int InternalError, const std::string& URL, const std::string& DadosEnviados,
                       const std::string& SoapAction, bool& Retentar, bool& Tratado)>
        OnTransmitError;
    std::function<void(const std::string& XML, int HTTPResultCode)> OnTransmitted;
    std::function<void()> OnStatusChange;
    TQvGravarLog OnGerarLog;
    const TDFeSSLAntesDeAssinar& OnAntesDeAssinar() const { return FSSL->AntesDeAssinar(); }
    void SetOnAntesDeAssinar(TDFeSSLAntesDeAssinar v) { FSSL->SetAntesDeAssinar(std::move(v)); }

    // Saves an XML text under the file's folder, aPath or PathSalvar.
    bool Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML, const std::string& aPath = "",
                bool ConteudoEhUTF8 = true);
    virtual void EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const std::vector<std::string>* sMensagem = nullptr,
                             const std::vector<std::string>* sCC = nullptr,
                             const std::vector<std::string>* Anexos = nullptr, std::istream* StreamNFe = nullptr,
                             const std::string& NomeArq = "", const std::vector<std::string>* sReplyTo = nullptr,
                             const std::vector<std::string>* sBCC = nullptr);
    void FazerLog(const std::string& Msg, bool& Tratado);
    // Logs "ERRO: " + the text and raises it unless the handler took it over.
    void GerarException(const std::string& Msg, const std::exception* E = nullptr);

    virtual void CarregaParamsServicos(bool SomenteSeNaoCarregado = true);
    void LerServicoChaveDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                                 std::string& URL);
    void LerDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                     std::string& Servico);
    void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TQvTipoAmbiente TipoAmbiente,
                            const std::string& NomeServico, double& Versao, std::string& URL, std::string& Servico,
                            std::string& SoapAction);
    void LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TQvTipoAmbiente TipoAmbiente,
                            const std::string& NomeServico, double& Versao, std::string& URL);
    virtual double LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF, TQvTipoAmbiente TipoAmbiente,
                                     const std::string& NomeServico, double VersaoBase);
    virtual std::string LerURLDeParams(const std::string& ModeloDFe, const std::string& UF,
                                       TQvTipoAmbiente TipoAmbiente, const std::string& NomeServico, double VersaoBase);

    virtual std::string SchemaDoLayOut(const std::string& NomeServico) { return {}; }
    virtual std::string VersaoDoNomeSchema(const std::string& NomeSchema);
    virtual std::string VersaoParaTexto(double Versao);
    virtual double TextoParaVersao(const std::string& Texto);
    virtual void ArquivoSchemaDaVersao(const std::string& Base, double& Versao, std::string& Arquivo);
    virtual std::string GetNomeModeloDFe() { return {}; }
    virtual std::string GetNameSpaceURI() { return {}; }

protected:
    virtual std::unique_ptr<TConfiguracoes> CriaConfiguracoes();

private:
    void PassarConfiguracoesAoSSL();

    std::unique_ptr<TDFeSSL> FSSL;
    std::unique_ptr<TConfiguracoes> FConfiguracoes;
    std::vector<std::string> FListaDeSchemas;
    std::string FPastaDaListaDeSchemas;
    TIniFile FIniParams;
    bool FIniParamsCarregado = false;
    // Addresses read from FIniParams (LerURLDeParams), by what was asked:
    // every note asks for the same two; forgotten whenever FIniParams is read
    // anew.
    std::map<std::string, std::string> FURLsLidas;
    std::string FPSeparadorVersaoSchema = "_v";
};

// The current date-time in the zone of the component's settings.
TDateTime DataHoraNoFusoConfigurado(TQvDFe& componente);

} // namespace qvfiscal
