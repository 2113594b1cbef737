#pragma once
// The one object through which the fiscal engine loads the signing
// certificate, digests and signs bytes, signs and checks XML and validates
// it against schemas. The work is done by replaceable back-ends chosen by
// the three library settings; the settings keep the values stored by the
// Windows build (cryWinCrypt and cryCapicom select the folder store here).
#include "fiscal/base/DFeSSLCryptClass.h"
#include "fiscal/base/DFeSSLHttpClass.h"
#include "fiscal/base/DFeSendThread.h"
#include "fiscal/base/DFeSSLTypes.h"
#include "fiscal/base/DFeSSLXmlSignClass.h"
#include "fiscal/base/DadosCertificado.h"
#include "fiscal/base/SecureString.h"

#include <functional>
#include <istream>
#include <memory>
#include <string>
#include <string_view>
#include <mutex>
#include <vector>

namespace qvfiscal {

// Called before signing with a copy of the text it may change; a changed
// copy is taken as the signed result.
using TDFeSSLAntesDeAssinar = std::function<void(
    std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
    const std::string& SignatureNode, const std::string& SelectionNamespaces, const std::string& IdSignature)>;

// Shows the certificates of the store and returns the serial number chosen,
// or an empty text when the operator cancels. Supplied by the user interface.
using TSeletorCertificado = std::function<std::string(const TListaCertificados& certificados)>;

class TDFeSSL {
public:
    TDFeSSL();
    virtual ~TDFeSSL();
    TDFeSSL(const TDFeSSL&) = delete;
    TDFeSSL& operator=(const TDFeSSL&) = delete;

    // Every source, password, proxy and library back to its default.
    void Clear();

    // ---- back-ends -------------------------------------------------------
    TSSLCryptLib SSLCryptLib() const { return FSSLCryptLib; }
    void SetSSLCryptLib(TSSLCryptLib v);
    TSSLHttpLib SSLHttpLib() const { return FSSLHttpLib; }
    // Replaces the HTTP strategy (httpWinINet/httpWinHttp: the Windows
    // engine profiles, httpOpenSSL: the socket profile, httpIndy: the SOAP
    // transport's way), all over one libcurl engine.
    void SetSSLHttpLib(TSSLHttpLib v);
    TDFeSSLHttpClass& SSLHttpClass() { return *FSSLHttpClass; }
    TSSLXmlSignLib SSLXmlSignLib() const { return FSSLXmlSignLib; }
    // xsXmlSec, xsMsXml and xsMsXmlCapicom are refused; the previous
    // back-end and value stay.
    void SetSSLXmlSignLib(TSSLXmlSignLib v);
    TDFeSSLCryptClass& SSLCryptClass() { return *FSSLCryptClass; }
    TDFeSSLXmlSignClass& SSLXmlSignClass() { return *FSSLXmlSignClass; }

    // ---- plain settings --------------------------------------------------
    TSSLType SSLType() const { return FSSLType; }
    void SetSSLType(TSSLType v) { FSSLType = v; }
    TSSLDgst SSLDgst() const { return FSSLDgst; }
    void SetSSLDgst(TSSLDgst v) { FSSLDgst = v; }
    TSSLStoreLocation StoreLocation() const { return FStoreLocation; }
    void SetStoreLocation(TSSLStoreLocation v) { FStoreLocation = v; }
    const std::string& StoreName() const { return FStoreName; }
    void SetStoreName(const std::string& v) { FStoreName = v; }
    // Folder of PKCS#12 files that serves as the certificate store; empty
    // gives the default folder of StoreLocation and StoreName.
    const std::string& PastaCertificados() const { return FPastaCertificados; }
    void SetPastaCertificados(const std::string& v) { FPastaCertificados = v; }
    const std::string& ProxyHost() const { return FProxyHost; }
    void SetProxyHost(const std::string& v) { FProxyHost = v; }
    const std::string& ProxyPort() const { return FProxyPort; }
    void SetProxyPort(const std::string& v) { FProxyPort = v; }
    const std::string& ProxyUser() const { return FProxyUser; }
    void SetProxyUser(const std::string& v) { FProxyUser = v; }
    const std::string& ProxyPass() const { return FProxyPass; }
    void SetProxyPass(const std::string& v) { FProxyPass = v; }
    int TimeOut() const { return FTimeOut; }
    void SetTimeOut(int ms) { FTimeOut = ms; }
    bool TimeOutPorThread() const { return FTimeOutPorThread; }
    void SetTimeOutPorThread(bool v) { FTimeOutPorThread = v; }
    const std::string& NameSpaceURI() const { return FNameSpaceURI; }
    void SetNameSpaceURI(const std::string& v) { FNameSpaceURI = v; }
    bool UseCertificateHTTP() const { return FUseCertificateHTTP; }
    void SetUseCertificateHTTP(bool v) { FUseCertificateHTTP = v; }
    const TDFeSSLAntesDeAssinar& AntesDeAssinar() const { return FAntesDeAssinar; }
    void SetAntesDeAssinar(TDFeSSLAntesDeAssinar v) { FAntesDeAssinar = std::move(v); }

    // ---- certificate sources (a change unloads the certificate) ---------
    const std::string& ArquivoPFX() const { return FArquivoPFX; }
    void SetArquivoPFX(const std::string& v);
    const SecureString& DadosPFX() const { return FDadosPFX; }
    void SetDadosPFX(std::string_view v);
    const std::string& URLPFX() const { return FURLPFX; }
    void SetURLPFX(const std::string& v);
    // The company's CNPJ, when known: a downloaded certificate must belong to
    // the same company (first 8 digits), also when no copy is cached.
    const std::string& CNPJEmpresaPFX() const { return FCNPJEmpresaPFX; }
    void SetCNPJEmpresaPFX(const std::string& v) { FCNPJEmpresaPFX = v; }
    const std::string& NumeroSerie() const { return FNumeroSerie; }
    // Blanks removed, upper-cased.
    void SetNumeroSerie(const std::string& v);
    // A certificate on a PKCS#11 device (an A3 token or smart card):
    // "pkcs11:token=...;object=..." (Pkcs11Token.h); Senha is its PIN.
    const std::string& URIPKCS11() const { return FURIPKCS11; }
    void SetURIPKCS11(const std::string& v);
    // The password is held scrambled; reading it gives it back.
    SecureString Senha() const;
    void SetSenha(std::string_view v);

    // The store picker; without one the process-wide picker set by the user
    // interface at start-up is used.
    void SetSeletorCertificado(TSeletorCertificado v) { FSeletorCertificado = std::move(v); }
    const TSeletorCertificado& SeletorCertificado() const;
    static void DefinirSeletorCertificadoPadrao(TSeletorCertificado v);

    // ---- certificate -----------------------------------------------------
    // Loads from the first source set. `origem` is what the caller read the
    // certificate from (a file as it was then, say): OrigemCertificado gives
    // it back for as long as that certificate stays loaded, so the caller
    // learns whether a new read is due without keeping a record of its own.
    // Whatever lets the certificate go (a source or password changed,
    // DescarregarCertificado, another back-end, a failed load) drops it, and
    // a load by any other road (on demand, from the store) keeps none.
    void CarregarCertificado(const std::string& origem = {});
    std::string OrigemCertificado() const;
    void CarregarCertificadoSeNecessario();
    void DescarregarCertificado();
    void LerCertificadosStore();
    std::string SelecionarCertificado();
    virtual bool CarregarCertificadoPublico(const std::string& DadosX509Base64);
    // Raises when the document's CNPJ has another company root (first 8
    // digits) than the certificate's.
    void ValidarCNPJCertificado(const std::string& CNPJDocumento);

    bool CertificadoLido() const;
    std::string CertNumeroSerie();
    TDateTime CertDataVenc();
    std::string CertCertificadora();
    std::string CertIssuerName();
    std::string CertSubjectName();
    std::string CertRazaoSocial();
    std::string CertCNPJ();
    TSSLTipoCertificado CertTipo();
    TDadosCertificado& DadosCertificado();
    TListaCertificados& ListaCertificados();
    // The certificate carried by the signature last checked by
    // VerificarAssinatura (kept after that call unloads it).
    const TDadosCertificado& DadosCertificadoAssinatura() const;
    // The digest (bytes) of the element that check found unchanged; empty
    // when it failed.
    const std::string& DigestAssinaturaVerificada() const;

    // ---- XML ---------------------------------------------------------------
    std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                        const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                        const std::string& IdSignature = "", const std::string& IdAttr = "",
                        const std::string& IdSignatureValue = "");
    bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
    // A document the program built, signed in place and validated as it
    // stands (no text in between). AntesDeAssinar works on text only: with
    // it set, sign the text instead (AssinarDocumento raises).
    void AssinarDocumento(xmlDocPtr Documento, const std::string& docElement, const std::string& infElement);
    bool ValidarDocumento(xmlDocPtr Documento, const std::string& ArqSchema, std::string& MsgErro);
    bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement = "",
                             const std::string& SignatureNode = "", const std::string& SelectionNamespaces = "",
                             const std::string& IdSignature = "", const std::string& IdAttr = "");

    // ---- digests -----------------------------------------------------------
    std::string CalcHash(std::istream* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida = TSSLHashOutput::outHexa,
                         bool Assina = false);
    std::string CalcHash(const std::string& BinaryString, TSSLDgst Digest,
                         TSSLHashOutput ModoSaida = TSSLHashOutput::outHexa, bool Assina = false);
    // The lines as a saved list writes them: each followed by CR LF.
    std::string CalcHash(const std::vector<std::string>& AStringList, TSSLDgst Digest,
                         TSSLHashOutput ModoSaida = TSSLHashOutput::outHexa, bool Assina = false);
    std::string CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest,
                                TSSLHashOutput ModoSaida = TSSLHashOutput::outHexa, bool Assina = false);
    bool ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
    bool ValidarHash(const std::string& SourceString, TSSLDgst Digest, const std::string& Hash, bool Assinado = false);
    bool ValidarHash(const std::vector<std::string>& AStringList, TSSLDgst Digest, const std::string& Hash,
                     bool Assinado = false);
    // Raw HMAC of the bytes (RFC 2104 with the digest's own block size).
    std::string CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest);

    // ---- HTTP --------------------------------------------------------------
    // One SOAP exchange under the send lock (or on a send thread with a
    // deadline when TimeOutPorThread); the answer's body.
    std::string Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                       std::string AMimeType = "", const std::string& AAuthorizationHeader = "",
                       bool AValidateReturnCode = true);
    void HTTPMethod(const std::string& AMethod, const std::string& AURL);
    virtual std::string HTTPGet(const std::string& AURL);
    std::string HTTPPost(const std::string& ADataToSend, const std::string& AURL);
    virtual int HTTPResultCode() const;
    int InternalErrorCode() const;
    // The cause of the last exchange's failure (CurlHttpEngine::Falha).
    FalhaDeConexao Falha() const;

    // Server certificate checks of every exchange (on by default; switching
    // them off writes a log line at each exchange). The CA file adds to the
    // system's bundle.
    bool VerificarCertificadoServidor() const { return FVerificarCertificadoServidor; }
    void SetVerificarCertificadoServidor(bool v) { FVerificarCertificadoServidor = v; }
    const std::string& ArquivoCAServidor() const { return FArquivoCAServidor; }
    void SetArquivoCAServidor(const std::string& v) { FArquivoCAServidor = v; }
    // Besides TimeOut (each phase, any silence, three of them for the whole
    // exchange): the least speed in bytes per second over a TimeOut and the
    // largest answer in bytes (0 switches either off); an exchange that
    // passes one ends as a time-out.
    long VelocidadeMinima() const { return FVelocidadeMinima; }
    void SetVelocidadeMinima(long v) { FVelocidadeMinima = v < 0 ? 0 : v; }
    std::size_t TamanhoMaximoResposta() const { return FTamanhoMaximoResposta; }
    void SetTamanhoMaximoResposta(std::size_t v) { FTamanhoMaximoResposta = v; }
    // Receives the warnings of the exchanges (the owning component logs them).
    void SetOnLog(std::function<void(const std::string&)> v) { FOnLog = std::move(v); }

private:
    static std::string JuntarLinhas(const std::vector<std::string>& linhas);

    TSSLCryptLib FSSLCryptLib = TSSLCryptLib::cryNone;
    TSSLHttpLib FSSLHttpLib = TSSLHttpLib::httpNone;
    TSSLXmlSignLib FSSLXmlSignLib = TSSLXmlSignLib::xsNone;
    std::unique_ptr<TDFeSSLCryptClass> FSSLCryptClass;
    std::unique_ptr<TDFeSSLXmlSignClass> FSSLXmlSignClass;
    std::unique_ptr<TDFeSSLHttpClass> FSSLHttpClass;
    // Shared with the send threads, which may outlive a given-up exchange.
    std::shared_ptr<std::mutex> FTravaEnvio = std::make_shared<std::mutex>();
    // Threads given up at their deadline: aborted, joined when done or at the end.
    std::vector<std::unique_ptr<TDFeSendThread>> FEnviosAbandonados;
    bool FVerificarCertificadoServidor = true;
    std::string FArquivoCAServidor;
    long FVelocidadeMinima = CurlHttpEngine::kVelocidadeMinimaPadrao;
    std::size_t FTamanhoMaximoResposta = CurlHttpEngine::kTamanhoMaximoRespostaPadrao;
    std::function<void(const std::string&)> FOnLog;
    HttpConexaoConfig ConfigHttp();
    std::unique_ptr<TDFeSSLHttpClass> NovaEstrategiaHttp(TSSLHttpLib lib);

    TSSLType FSSLType = TSSLType::LT_TLSv1_2;
    TSSLDgst FSSLDgst = TSSLDgst::dgstSHA1;
    TSSLStoreLocation FStoreLocation = TSSLStoreLocation::slCurrentUser;
    std::string FStoreName = "My";
    std::string FPastaCertificados;
    std::string FArquivoPFX, FURLPFX, FNumeroSerie, FCNPJEmpresaPFX, FURIPKCS11;
    SecureString FDadosPFX;
    SecureString FSenhaEmbaralhada, FChaveSenha;
    std::string FProxyHost, FProxyPort, FProxyUser, FProxyPass;
    int FTimeOut = 5000;
    bool FTimeOutPorThread = false;
    std::string FNameSpaceURI;
    bool FUseCertificateHTTP = true;
    TDFeSSLAntesDeAssinar FAntesDeAssinar;
    TSeletorCertificado FSeletorCertificado;
};

} // namespace qvfiscal
