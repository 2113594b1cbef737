#pragma once
// Settings tree of a fiscal-document component: general, web services,
// certificates, files and technical responsible. Setters that the SSL
// facade shares forward the value to the owning component's facade; the
// tree is saved to and read from INI sections.
#include "fiscal/base/CurlHttpEngine.h"
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/DFeSSLTypes.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/base/IniFile.h"
#include "fiscal/base/SecureString.h"
#include "fiscal/base/TimeZoneConf.h"

#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace qvfiscal {

class TQvDFe;
class TDFeSSL;
class TConfiguracoes;

enum class TSSLLib { libNone, libOpenSSL, libCapicom, libCapicomSoap, libWinCrypt, libCustom };
enum class TTagOrdenacaoPath { opNenhum, opCNPJ, opModelo, opData, opLiteral, opIE };

class TGeralConf {
public:
    explicit TGeralConf(TConfiguracoes* AConfiguracoes);
    virtual ~TGeralConf() = default;

    TSSLLib SSLLib() const { return FSSLLib; }
    void SetSSLLib(TSSLLib v);
    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib v);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    void SetSSLHttpLib(TSSLHttpLib v);
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    void SetSSLXmlSignLib(TSSLXmlSignLib v);

    TQvTipoEmissao FormaEmissao = teNormal;
    int FormaEmissaoCodigo() const;
    bool Salvar = true;
    bool ExibirErroSchema = true;
    // The stored pattern, or the default one when it names no field.
    std::string FormatoAlerta() const;
    void SetFormatoAlerta(const std::string& v) { FFormatoAlerta = v; }
    bool RetirarAcentos = true;
    bool RetirarEspacos = true;
    bool IdentarXML = false;
    bool ValidarDigest = true;

    virtual void Assign(const TGeralConf& De);
    virtual void GravarIni(TIniFile& AIni) const;
    virtual void LerIni(const TIniFile& AIni);

    static constexpr const char* kFormatoAlertaPadrao = "TAG:%TAGNIVEL% ID:%ID%/%TAG%(%DESCRICAO%) - %MSG%.";

protected:
    TConfiguracoes* FConfiguracoes;

private:
    void CalcSSLLib();

    TSSLLib FSSLLib = TSSLLib::libNone;
    TSSLCryptLib FSSLCryptLib = TSSLCryptLib::cryNone;
    TSSLHttpLib FSSLHttpLib = TSSLHttpLib::httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = TSSLXmlSignLib::xsNone;
    std::string FFormatoAlerta = kFormatoAlertaPadrao;
    bool FCalcSSLLib = true;
};

class TWebServicesConf {
public:
    explicit TWebServicesConf(TConfiguracoes* AConfiguracoes);
    virtual ~TWebServicesConf() = default;

    bool Visualizar = false;
    const std::string& UF() const { return FUF; }
    // One of the 27 abbreviations (exact case); anything else is ignored.
    void SetUF(const std::string& v);
    int UFCodigo() const { return FUFCodigo; }
    TQvTipoAmbiente Ambiente = taHomologacao;
    int AmbienteCodigo() const;

    const std::string& ProxyHost() const { return FProxyHost; }
    void SetProxyHost(const std::string& v);
    const std::string& ProxyPort() const { return FProxyPort; }
    void SetProxyPort(const std::string& v);
    const std::string& ProxyUser() const { return FProxyUser; }
    void SetProxyUser(const std::string& v);
    const std::string& ProxyPass() const { return FProxyPass; }
    void SetProxyPass(const std::string& v);

    unsigned AguardarConsultaRet = 0;
    int Tentativas() const { return FTentativas; }
    void SetTentativas(int v) { FTentativas = v <= 0 ? 5 : v; }
    unsigned IntervaloTentativas() const { return FIntervaloTentativas; }
    void SetIntervaloTentativas(unsigned v) { FIntervaloTentativas = v <= 1000 ? 1000 : v; }
    bool AjustaAguardaConsultaRet = false;
    bool Salvar = false;

    const std::vector<std::string>& Params() const { return FParams; }
    void SetParams(const std::vector<std::string>& v) { FParams = v; }

    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int v);
    bool TimeOutPorThread() const { return FTimeOutPorThread; }
    void SetTimeOutPorThread(bool v);
    std::string QuebradeLinha = "|";
    TQvTimeZoneConf TimeZoneConf;
    TSSLType SSLType() const { return FSSLType; }
    void SetSSLType(TSSLType v);
    std::string ResourceName = "QvServicos";

    // Server certificate checks of the HTTPS exchanges (on by default); the
    // CA file adds to the system's bundle (default: "CA_Servidores.pem" of
    // the program folder).
    bool VerificarCertificadoServidor() const { return FVerificarCertificadoServidor; }
    void SetVerificarCertificadoServidor(bool v);
    std::string ArquivoCAServidor() const;
    void SetArquivoCAServidor(const std::string& v);
    // Least speed (bytes/s over a TimeOut) and largest answer (bytes) of an
    // exchange before it ends as a time-out; 0 switches either off.
    long VelocidadeMinima() const { return FVelocidadeMinima; }
    void SetVelocidadeMinima(long v);
    std::size_t TamanhoMaximoResposta() const { return FTamanhoMaximoResposta; }
    void SetTamanhoMaximoResposta(std::size_t v);

    // Loads the services text into Params: the services file, or the text
    // built into the program.
    virtual void LerParams();
    virtual void Assign(const TWebServicesConf& De);
    virtual void GravarIni(TIniFile& AIni) const;
    virtual void LerIni(const TIniFile& AIni);
    // The services file's text (empty when there is none) and the text
    // built into the program.
    virtual std::string LerParamsDoArquivo();
    virtual std::string LerParamsDoRecurso();

protected:
    TConfiguracoes* FConfiguracoes;

private:
    std::string FUF = "SP";
    int FUFCodigo = 35;
    std::string FProxyHost, FProxyPort, FProxyUser, FProxyPass;
    int FTentativas = 5;
    unsigned FIntervaloTentativas = 1000;
    std::vector<std::string> FParams;
    int FTimeOut = 5000;
    bool FTimeOutPorThread = false;
    TSSLType FSSLType = TSSLType::LT_TLSv1_2;
    bool FVerificarCertificadoServidor = true;
    long FVelocidadeMinima = CurlHttpEngine::kVelocidadeMinimaPadrao;
    std::size_t FTamanhoMaximoResposta = CurlHttpEngine::kTamanhoMaximoRespostaPadrao;
    std::string FArquivoCAServidor;
};

class TCertificadosConf {
public:
    explicit TCertificadosConf(TConfiguracoes* AConfiguracoes);
    virtual ~TCertificadosConf();

    const std::string& URLPFX() const { return FURLPFX; }
    void SetURLPFX(const std::string& v);
    const std::string& ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const std::string& v);
    std::string_view DadosPFX() const { return FDadosPFX.view(); }
    void SetDadosPFX(std::string_view v);
    const std::string& NumeroSerie() const { return FNumeroSerie; }
    void SetNumeroSerie(const std::string& v);
    // An A3 token's certificate ("pkcs11:..."); Senha is its PIN.
    const std::string& URIPKCS11() const { return FURIPKCS11; }
    void SetURIPKCS11(const std::string& v);
    // Held scrambled under a key made when it is set (in wiped memory, as
    // the PFX bytes).
    std::string Senha() const;
    void SetSenha(std::string_view v);
    bool VerificarValidade = true;
    // Folder of the PKCS#12 files that play the certificate store (empty:
    // the default folder of the store's location and name).
    const std::string& PastaCertificados() const { return FPastaCertificados; }
    void SetPastaCertificados(const std::string& v);

    virtual void Assign(const TCertificadosConf& De);
    virtual void GravarIni(TIniFile& AIni) const;
    virtual void LerIni(const TIniFile& AIni);

protected:
    TConfiguracoes* FConfiguracoes;

private:
    std::string FURLPFX, FArquivoPFX, FNumeroSerie, FPastaCertificados, FURIPKCS11;
    SecureString FDadosPFX, FSenha, FK;
};

struct TDownloadConf {
    std::string PathDownload;
    bool SepararPorNome = false;
};

class TArquivosConf {
public:
    explicit TArquivosConf(TConfiguracoes* AConfiguracoes);
    virtual ~TArquivosConf() = default;

    // Folders get their defaults (program folder + "Docs"/"Schemas") when
    // first read and end with a separator.
    std::string PathSalvar() const;
    void SetPathSalvar(const std::string& v) { FPathSalvar = v; }
    std::string PathSchemas() const;
    void SetPathSchemas(const std::string& v) { FPathSchemas = v; }
    std::string IniServicos() const;
    void SetIniServicos(const std::string& v) { FIniServicos = v; }
    bool Salvar = true;
    bool AdicionarLiteral = false;
    bool SepararPorCNPJ = false, SepararPorIE = false, SepararPorModelo = false;
    std::vector<TTagOrdenacaoPath> OrdenacaoPath;
    bool SepararPorAno = false;
    bool SepararPorMes() const { return FSepararPorMes; }
    void SetSepararPorMes(bool v);
    bool SepararPorDia() const { return FSepararPorDia; }
    void SetSepararPorDia(bool v);
    TDownloadConf DownloadDFe;

    // The folder of a document, created when missing.
    virtual std::string GetPath(const std::string& APath, const std::string& ALiteral, const std::string& CNPJ = "",
                                const std::string& IE = "", TDateTime Data = 0, const std::string& ModeloDescr = "");
    std::string GetPathDownload(const std::string& xNome = "", const std::string& CNPJ = "", const std::string& IE = "",
                                TDateTime Data = 0);
    std::string GetPathDownloadEvento(TQvTipoEvento tipoEvento, const std::string& xNome = "",
                                      const std::string& CNPJ = "", const std::string& IE = "", TDateTime Data = 0);

    virtual void Assign(const TArquivosConf& De);
    virtual void GravarIni(TIniFile& AIni) const;
    virtual void LerIni(const TIniFile& AIni);

    static std::string NomeOrdenacaoPath(TTagOrdenacaoPath t);

protected:
    // The folder followed by the event type's own sub-folder when
    // AdicionarLiteral is on (created when missing).
    std::string ComPastaDoEvento(const std::string& APath, TQvTipoEvento tipoEvento) const;

    TConfiguracoes* FConfiguracoes;

private:
    std::string PastaPadrao(std::string& campo, const std::string& nome) const;
    std::string BaseDownload(const std::string& xNome);

    mutable std::string FPathSalvar, FPathSchemas, FIniServicos;
    bool FSepararPorMes = false, FSepararPorDia = false;
};

class TRespTecConf {
public:
    explicit TRespTecConf(TConfiguracoes* AConfiguracoes) : FConfiguracoes(AConfiguracoes) {}
    virtual ~TRespTecConf() = default;

    int IdCSRT = 0;
    std::string CSRT;

    virtual void Assign(const TRespTecConf& De);
    virtual void GravarIni(TIniFile& AIni) const;
    virtual void LerIni(const TIniFile& AIni);

protected:
    TConfiguracoes* FConfiguracoes;
};

class TConfiguracoes {
public:
    // The owner is the component whose SSL facade receives the forwarded
    // settings; without one nothing is forwarded. Call Criar() after
    // construction (the factories are virtual).
    explicit TConfiguracoes(TQvDFe* AOwner = nullptr);
    // With the INI section of the document-specific keys already named
    // (CreateNomearSessao).
    TConfiguracoes(TQvDFe* AOwner, std::string aSessaoIni);
    virtual ~TConfiguracoes();
    TConfiguracoes(const TConfiguracoes&) = delete;
    TConfiguracoes& operator=(const TConfiguracoes&) = delete;

    // Creates the groups through the factories (once).
    void Criar();

    TGeralConf& Geral() { return *FGeral; }
    TWebServicesConf& WebServices() { return *FWebServices; }
    TCertificadosConf& Certificados() { return *FCertificados; }
    TArquivosConf& Arquivos() { return *FArquivos; }
    TRespTecConf& RespTec() { return *FRespTec; }
    const TGeralConf& Geral() const { return *FGeral; }
    const TWebServicesConf& WebServices() const { return *FWebServices; }
    const TCertificadosConf& Certificados() const { return *FCertificados; }
    const TArquivosConf& Arquivos() const { return *FArquivos; }
    const TRespTecConf& RespTec() const { return *FRespTec; }

    std::string SessaoIni;
    // Key of the passwords and PFX bytes in the INI; without it they are not written.
    std::string ChaveCryptINI;

    TQvDFe* Owner() const { return FOwner; }
    // The owner's facade, or none.
    TDFeSSL* SSL() const;

    virtual void Assign(const TConfiguracoes& De);
    virtual void GravarIni(TIniFile& AIni) const;
    virtual void LerIni(const TIniFile& AIni);
    // Loads a services file into WebServices.Params.
    void LerParams(const std::string& NomeArqParams);

protected:
    virtual std::unique_ptr<TGeralConf> CriaGeral();
    virtual std::unique_ptr<TWebServicesConf> CriaWebServices();
    virtual std::unique_ptr<TCertificadosConf> CriaCertificados();
    virtual std::unique_ptr<TArquivosConf> CriaArquivos();
    virtual std::unique_ptr<TRespTecConf> CriaRespTec();

private:
    TQvDFe* FOwner;
    std::unique_ptr<TGeralConf> FGeral;
    std::unique_ptr<TWebServicesConf> FWebServices;
    std::unique_ptr<TCertificadosConf> FCertificados;
    std::unique_ptr<TArquivosConf> FArquivos;
    std::unique_ptr<TRespTecConf> FRespTec;
};

// The services text built into the program (sections and redirections; the
// shop installs the file with the authorities' addresses).
const std::string& TextoServicosEmbutido();

} // namespace qvfiscal
