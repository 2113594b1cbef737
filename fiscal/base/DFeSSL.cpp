/*
 * Gives the fiscal components one front for certificates, XML signatures, digests and HTTP, and
 * hands the work to three replaceable strategies. The facade keeps the settings (certificate
 * source, scrambled password, proxy, timeouts), and the strategies read them back through a
 * reference to it or through ConfigHttp. Choosing a library replaces the matching strategy, while
 * a new certificate source or password unloads the current certificate so that the next use loads
 * the right one. Enviar sends either directly or on a thread that is given up when its time runs
 * out.
 */
#include "fiscal/base/DFeSSL.h"

#include "fiscal/base/DFeHttpIndy.h"
#include "fiscal/base/DFeHttpOpenSSL.h"
#include "fiscal/base/DFeHttpWinHttp.h"
#include "fiscal/base/DFeCapicom.h"
#include "fiscal/base/DFeOpenSSL.h"
#include "fiscal/base/DFeSSLXmlSignLibXml2.h"
#include "fiscal/base/OpenSslRuntime.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/SchemaFolder.h"
#include "fiscal/base/SslEncoding.h"
#include "fiscal/base/XmlDeclaracao.h"
#include "platform/validator/DocumentValidator.h"

#include <openssl/hmac.h>
#include <openssl/rand.h>

#include <algorithm>
#include <chrono>
#include <thread>
#include <cctype>
#include <filesystem>
#include <fstream>
#include <sstream>

namespace qvfiscal {

namespace {

// One selector for the whole program, used by each TDFeSSL without its own. Being a local static,
// it is built on first use, whatever the order in which other globals start.
TSeletorCertificado& seletorPadrao()
{
    static TSeletorCertificado seletor;
    return seletor;
}

// Keeps the password out of plain sight in memory dumps: XOR with a random
// key of the same length, both wiped when replaced.
SecureString embaralhar(std::string_view valor, const SecureString& chave)
{
    // XOR with the same key undoes itself, so this both hides and reveals: 0x41 with key byte 0x5A
    // gives 0x1B, and 0x1B with 0x5A gives 0x41 again. Bytes beyond the key's length pass
    // unchanged, which is why SetSenha makes the key as long as the password.
    SecureString out(valor);
    for (std::size_t i = 0; i < out.size() && i < chave.size(); ++i)
        out.data()[i] = static_cast<char>(out.data()[i] ^ chave.data()[i]);
    return out;
}

std::string saida(const std::string& raw, TSSLHashOutput modo)
{
    switch (modo) {
    case TSSLHashOutput::outHexa: return HexaMaiusculo(raw);
    case TSSLHashOutput::outBase64: return Base64Encode(raw);
    case TSSLHashOutput::outBinary: return raw;
    }
    // Reached only with a mode outside the three values; the raw bytes are then returned.
    return raw;
}

// Leaves the stream rewound, ready for reading. A stream that cannot be positioned reports -1 and
// so counts as empty.
bool streamVazio(std::istream& s)
{
    s.clear();
    s.seekg(0, std::ios::end);
    auto size = s.tellg();
    s.seekg(0);
    return size <= 0;
}

} // namespace

// OpenSSL's providers are loaded by the first use of a certificate or a
// digest, not here: the program makes its components at start, which would
// otherwise read OpenSSL's configuration and load its legacy module then.
TDFeSSL::TDFeSSL() { Clear(); }

TDFeSSL::~TDFeSSL()
{
    // Given-up send threads are aborted and joined before anything they use goes.
    FEnviosAbandonados.clear();
    // Unloaded while the facade is still whole, since the back-end holds a reference to it.
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
}

// Serves as the constructor's body and as a later reset, so it must cope with a back-end that does
// not exist yet. It drops the loaded certificate and puts the base classes in place of all three
// strategies; the libraries have to be chosen again afterwards.
void TDFeSSL::Clear()
{
    FArquivoPFX.clear();
    FDadosPFX.clear();
    FURLPFX.clear();
    FNumeroSerie.clear();
    FSenhaEmbaralhada.clear();
    FChaveSenha.clear();
    FProxyHost.clear();
    FProxyPort.clear();
    FProxyUser.clear();
    FProxyPass.clear();
    FNameSpaceURI.clear();
    // Assigned directly and not through the setters: those for certificates and XML return early
    // on an unchanged value and would leave the old object, or none, in place.
    FSSLCryptLib = TSSLCryptLib::cryNone;
    FSSLHttpLib = TSSLHttpLib::httpNone;
    FSSLXmlSignLib = TSSLXmlSignLib::xsNone;
    FTimeOut = 5000;
    FTimeOutPorThread = false;
    FSSLType = TSSLType::LT_TLSv1_2;
    FSSLDgst = TSSLDgst::dgstSHA1;
    FStoreLocation = TSSLStoreLocation::slCurrentUser;
    FStoreName = "My";
    FPastaCertificados.clear();
    FUseCertificateHTTP = true;
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
    FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this);
    FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this);
    FSSLHttpClass = NovaEstrategiaHttp(TSSLHttpLib::httpNone);
}

// Changing the library unloads the certificate, but its source and password stay in the facade, so
// the new back-end can load it again when needed.
void TDFeSSL::SetSSLCryptLib(TSSLCryptLib v)
{
    if (v == FSSLCryptLib)
        return;
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
    FSSLCryptClass.reset();
    switch (v) {
    case TSSLCryptLib::cryOpenSSL: FSSLCryptClass = std::make_unique<TDFeOpenSSL>(*this); break;
    // The Windows store back-ends: here the store is a folder of PKCS#12 files.
    case TSSLCryptLib::cryCapicom: FSSLCryptClass = std::make_unique<TDFeCapicom>(*this); break;
    case TSSLCryptLib::cryWinCrypt: FSSLCryptClass = std::make_unique<TDFeWinCrypt>(*this); break;
    case TSSLCryptLib::cryNone: FSSLCryptClass = std::make_unique<TDFeSSLCryptClass>(*this); break;
    }
    FSSLCryptLib = v;
}

// An unavailable library raises before the object or FSSLXmlSignLib changes, so the former choice
// stays in force.
void TDFeSSL::SetSSLXmlSignLib(TSSLXmlSignLib v)
{
    if (v == FSSLXmlSignLib)
        return;
    switch (v) {
    case TSSLXmlSignLib::xsXmlSec: throw EQvDFeException("Suporte a XmlSec (xsXmlSec) desativado nesta compilação");
    case TSSLXmlSignLib::xsMsXml: throw EQvDFeException("Suporte a MsXml (xsMsXml) desativado nesta compilação");
    case TSSLXmlSignLib::xsMsXmlCapicom:
        throw EQvDFeException("Suporte a MsXmlCapicom (xsMsXmlCapicom) desativado nesta compilação: "
                              "disponível apenas em compilações Windows com MSXML");
    case TSSLXmlSignLib::xsLibXml2: FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignLibXml2>(*this); break;
    case TSSLXmlSignLib::xsNone: FSSLXmlSignClass = std::make_unique<TDFeSSLXmlSignClass>(*this); break;
    }
    FSSLXmlSignLib = v;
}

// A non-empty file name discards the serial number, the bytes and the PKCS#11 URI and unloads the
// certificate. FURLPFX is left alone, as SetURLPFX leaves the file name, so these two can stand
// together. An empty name only clears this field: the other sources and a loaded certificate
// remain.
void TDFeSSL::SetArquivoPFX(const std::string& v)
{
    if (v == FArquivoPFX)
        return;
    FArquivoPFX = v;
    if (!v.empty()) {
        FURIPKCS11.clear();
        FNumeroSerie.clear();
        FDadosPFX.clear();
        DescarregarCertificado();
    }
}

// Bytes given directly exclude every other source, file name and URL included. As with the file
// name, an empty value unloads nothing.
void TDFeSSL::SetDadosPFX(std::string_view v)
{
    if (v == FDadosPFX.view())
        return;
    FDadosPFX.assign(v);
    if (!v.empty()) {
        FURIPKCS11.clear();
        FArquivoPFX.clear();
        FURLPFX.clear();
        FNumeroSerie.clear();
        DescarregarCertificado();
    }
}

void TDFeSSL::SetURLPFX(const std::string& v)
{
    if (v == FURLPFX)
        return;
    FURLPFX = v;
    if (!v.empty()) {
        FURIPKCS11.clear();
        FNumeroSerie.clear();
        FDadosPFX.clear();
        DescarregarCertificado();
    }
}

// The serial is kept without blanks and in upper case, so "0a 1b 2c" is stored as "0A1B2C" and
// giving it again in either form changes nothing and keeps the certificate loaded.
void TDFeSSL::SetNumeroSerie(const std::string& v)
{
    std::string s;
    // The casts are needed because isspace and toupper are undefined for negative values, which a
    // plain char can hold for accented bytes.
    for (char c : v)
        if (!std::isspace(static_cast<unsigned char>(c)))
            s += static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    if (s == FNumeroSerie)
        return;
    FNumeroSerie = s;
    if (!s.empty()) {
        FURIPKCS11.clear();
        FArquivoPFX.clear();
        FDadosPFX.clear();
        FURLPFX.clear();
        DescarregarCertificado();
    }
}

void TDFeSSL::SetURIPKCS11(const std::string& v)
{
    if (v == FURIPKCS11)
        return;
    FURIPKCS11 = v;
    if (!v.empty()) {
        FArquivoPFX.clear();
        FDadosPFX.clear();
        FURLPFX.clear();
        FNumeroSerie.clear();
    }
    // Stands outside the condition: clearing the URI also unloads the certificate, unlike an empty
    // value in the other source setters.
    DescarregarCertificado();
}

// Returns the password in clear, in a SecureString of the caller's own; hold it no longer than
// needed.
SecureString TDFeSSL::Senha() const { return embaralhar(FSenhaEmbaralhada.view(), FChaveSenha); }

// An unchanged password is recognised by scrambling the new value with the current key, so the
// stored one is not revealed for the comparison, and the certificate stays loaded. A different one
// gets a fresh random key of its own length.
void TDFeSSL::SetSenha(std::string_view v)
{
    if (v.size() == FSenhaEmbaralhada.size() && embaralhar(v, FChaveSenha) == FSenhaEmbaralhada)
        return;
    SecureString chave;
    chave.resize(v.size());
    // Raises before either member is touched, so the former password and its key still fit each
    // other.
    if (!v.empty() && RAND_bytes(reinterpret_cast<unsigned char*>(chave.data()), static_cast<int>(v.size())) != 1)
        throw EQvDFeException("Falha ao gerar números aleatórios: " + UltimoErroOpenSSL());
    FChaveSenha = std::move(chave);
    FSenhaEmbaralhada = embaralhar(v, FChaveSenha);
    DescarregarCertificado();
}

const TSeletorCertificado& TDFeSSL::SeletorCertificado() const
{
    return FSeletorCertificado ? FSeletorCertificado : seletorPadrao();
}

// Takes effect at once for existing objects too, as the default is looked up at each call and not
// copied.
void TDFeSSL::DefinirSeletorCertificadoPadrao(TSeletorCertificado v) { seletorPadrao() = std::move(v); }

// ---- certificate -------------------------------------------------------------

void TDFeSSL::CarregarCertificado(const std::string& origem) { FSSLCryptClass->CarregarCertificado(origem); }

// Kept by the back-end beside its loaded certificate, so that every road
// that unloads it (also the back-end's own) drops the origin as well.
std::string TDFeSSL::OrigemCertificado() const
{
    return FSSLCryptClass ? FSSLCryptClass->OrigemCertificado() : std::string();
}

// Makes loading lazy: a certificate already read is kept, so repeated sends do not open its source
// again.
void TDFeSSL::CarregarCertificadoSeNecessario()
{
    if (!CertificadoLido())
        CarregarCertificado();
}

void TDFeSSL::DescarregarCertificado()
{
    if (FSSLCryptClass)
        FSSLCryptClass->DescarregarCertificado();
}

void TDFeSSL::LerCertificadosStore() { FSSLCryptClass->LerCertificadosStore(); }

// An empty serial means that nothing was chosen; in that case nothing is loaded.
std::string TDFeSSL::SelecionarCertificado()
{
    std::string serie = FSSLCryptClass->SelecionarCertificado();
    if (!serie.empty())
        CarregarCertificado();
    return serie;
}

bool TDFeSSL::CarregarCertificadoPublico(const std::string& DadosX509Base64)
{
    // Done before the input is looked at, so a false result never leaves the former certificate in
    // use.
    DescarregarCertificado();
    if (DadosX509Base64.empty())
        return false;
    return FSSLCryptClass->CarregarCertificadoPublico(DadosX509Base64);
}

// Compares only the first eight digits, the company's root, so a branch may use the certificate of
// its head office: 12345678000100 and 12345678000200 agree in 12345678. Punctuation is removed
// from both sides first. The check passes quietly when either side has no digits; otherwise the
// document number must also be a valid CNPJ.
void TDFeSSL::ValidarCNPJCertificado(const std::string& CNPJDocumento)
{
    const std::string doc = qvvalidator::onlyDigits(CNPJDocumento);
    if (doc.empty())
        return;
    const std::string cert = qvvalidator::onlyDigits(CertCNPJ());
    if (cert.empty())
        return;
    const qvvalidator::Verdict v = qvvalidator::validate(qvvalidator::DocumentKind::Cnpj, doc);
    if (!v.valid)
        throw EQvDFeException("Erro CNPJ Documento: " + v.message);
    if (doc.substr(0, 8) != cert.substr(0, 8))
        throw EQvDFeException("O CNPJ do Documento é diferente do CNPJ do Certificado Digital");
}

bool TDFeSSL::CertificadoLido() const { return FSSLCryptClass && FSSLCryptClass->CertificadoLido(); }

std::string TDFeSSL::CertNumeroSerie() { return FSSLCryptClass->CertNumeroSerie(); }
TDateTime TDFeSSL::CertDataVenc() { return FSSLCryptClass->CertDataVenc(); }
std::string TDFeSSL::CertCertificadora() { return FSSLCryptClass->CertCertificadora(); }
std::string TDFeSSL::CertIssuerName() { return FSSLCryptClass->CertIssuerName(); }
std::string TDFeSSL::CertSubjectName() { return FSSLCryptClass->CertSubjectName(); }
std::string TDFeSSL::CertRazaoSocial() { return FSSLCryptClass->CertRazaoSocial(); }
std::string TDFeSSL::CertCNPJ() { return FSSLCryptClass->CertCNPJ(); }
TSSLTipoCertificado TDFeSSL::CertTipo() { return FSSLCryptClass->CertTipo(); }
TDadosCertificado& TDFeSSL::DadosCertificado() { return FSSLCryptClass->DadosCertificado(); }
TListaCertificados& TDFeSSL::ListaCertificados() { return FSSLCryptClass->ListaCertificados(); }

const TDadosCertificado& TDFeSSL::DadosCertificadoAssinatura() const
{
    // Asks the XML signature strategy, whereas DadosCertificado asks the certificate back-end; the
    // two need not describe the same certificate.
    return FSSLXmlSignClass->DadosCertificadoAssinatura();
}

const std::string& TDFeSSL::DigestAssinaturaVerificada() const { return FSSLXmlSignClass->DigestVerificado(); }

// ---- XML -----------------------------------------------------------------------

std::string TDFeSSL::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                             const std::string& infElement, const std::string& SignatureNode,
                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                             const std::string& IdAttr, const std::string& IdSignatureValue)
{
    // Noted before signing so that the result can carry the very same declaration. A text that
    // does not declare UTF-8 leaves this empty, and the signer's output is then returned as it
    // comes.
    const std::string declaracao = XmlDeclaraUTF8(ConteudoXML) ? PrimeiraDeclaracaoXml(ConteudoXML) : std::string();

    if (FAntesDeAssinar) {
        // The hook gets a copy. If it changes the copy, that text is returned as the signed
        // document and the built-in signer is skipped; if it leaves it alone, signing goes on as
        // usual.
        std::string copia = ConteudoXML;
        FAntesDeAssinar(copia, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature);
        if (copia != ConteudoXML)
            return copia;
    }

    std::string assinado = FSSLXmlSignClass->Assinar(ConteudoXML, docElement, infElement, SignatureNode,
                                                     SelectionNamespaces, IdSignature, IdAttr, IdSignatureValue);
    if (declaracao.empty())
        return assinado;
    // The signer may have dropped the declaration or written it differently, for example with
    // other quotes; it is then added in front or replaced in place. XML canonicalization leaves
    // the declaration out, so this does not disturb a canonicalized signature.
    const std::string atual = PrimeiraDeclaracaoXml(assinado);
    if (atual.empty())
        return declaracao + assinado;
    if (atual != declaracao) {
        auto p = assinado.find(atual);
        assinado.replace(p, atual.size(), declaracao);
    }
    return assinado;
}

namespace {

// Schema names come from tables written for a case-insensitive file
// system; the file opened is the one actually in the folder.
std::string ArquivoDoSchema(const std::string& ArqSchema)
{
    if (ArqSchema.empty())
        throw EQvDFeException("Arquivo de Schema não especificado");
    // An empty result means that no file matched. The path found is what goes on to the validator,
    // since its letter case can differ from the name asked for.
    const std::string arquivo = LocalizarArquivoSchema(ArqSchema);
    if (arquivo.empty())
        throw EQvDFeException("Arquivo \n" + ArqSchema + "\nNão encontrado");
    return arquivo;
}

} // namespace

// An unnamed or missing schema raises instead of returning false, so a caller can tell a setup
// problem from a rejected document. MsgErro is emptied first so that no text of an earlier check
// remains.
bool TDFeSSL::Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro)
{
    MsgErro.clear();
    const std::string arquivo = ArquivoDoSchema(ArqSchema);
    return FSSLXmlSignClass->Validar(ConteudoXML, arquivo, MsgErro);
}

void TDFeSSL::AssinarDocumento(xmlDocPtr Documento, const std::string& docElement, const std::string& infElement)
{
    // The hook takes text and cannot work on a parsed tree; raising keeps the document from being
    // signed without it unnoticed.
    if (FAntesDeAssinar)
        throw EQvDFeException("AntesDeAssinar trabalha sobre o texto: assine o texto do documento");
    FSSLXmlSignClass->AssinarDocumento(Documento, docElement, infElement, "", "", "", "", "");
}

bool TDFeSSL::ValidarDocumento(xmlDocPtr Documento, const std::string& ArqSchema, std::string& MsgErro)
{
    MsgErro.clear();
    const std::string arquivo = ArquivoDoSchema(ArqSchema);
    return FSSLXmlSignClass->ValidarDocumento(Documento, arquivo, MsgErro);
}

bool TDFeSSL::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement,
                                  const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                  const std::string& IdSignature, const std::string& IdAttr)
{
    MsgErro.clear();
    return FSSLXmlSignClass->VerificarAssinatura(ConteudoXML, MsgErro, infElement, SignatureNode, SelectionNamespaces,
                                                 IdSignature, IdAttr);
}

// ---- digests -------------------------------------------------------------------

std::string TDFeSSL::CalcHash(std::istream* AStream, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    if (!AStream)
        throw EQvDFeException("Stream inválido");
    // The check also rewinds the stream, so content is digested from its start wherever the caller
    // left it. The string, list and file forms all end here and share both refusals.
    if (streamVazio(*AStream))
        throw EQvDFeException("Stream vazio");
    return saida(FSSLCryptClass->CalcHash(*AStream, Digest, Assina), ModoSaida);
}

std::string TDFeSSL::CalcHash(const std::string& BinaryString, TSSLDgst Digest, TSSLHashOutput ModoSaida, bool Assina)
{
    std::istringstream s(BinaryString);
    return CalcHash(&s, Digest, ModoSaida, Assina);
}

std::string TDFeSSL::CalcHash(const std::vector<std::string>& AStringList, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                              bool Assina)
{
    return CalcHash(JuntarLinhas(AStringList), Digest, ModoSaida, Assina);
}

std::string TDFeSSL::CalcHashArquivo(const std::string& NomeArquivo, TSSLDgst Digest, TSSLHashOutput ModoSaida,
                                     bool Assina)
{
    // Binary mode keeps line ends as they are on disk; a translated byte would change the digest.
    std::ifstream in(NomeArquivo, std::ios::binary);
    if (!in)
        throw EQvDFeException("Arquivo: " + NomeArquivo + " não encontrado");
    return CalcHash(&in, Digest, ModoSaida, Assina);
}

// Hash is passed on unchanged, so what CalcHash returned as outBinary fits, while its hexadecimal
// or Base64 forms must be decoded first.
bool TDFeSSL::ValidarHash(std::istream* AStream, TSSLDgst Digest, const std::string& Hash, bool Assinado)
{
    if (!AStream)
        throw EQvDFeException("Stream inválido");
    if (streamVazio(*AStream))
        throw EQvDFeException("Stream vazio");
    if (Hash.empty())
        throw EQvDFeException("Hash vazio");
    return FSSLCryptClass->ValidarHash(*AStream, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const std::string& SourceString, TSSLDgst Digest, const std::string& Hash, bool Assinado)
{
    std::istringstream s(SourceString);
    return ValidarHash(&s, Digest, Hash, Assinado);
}

bool TDFeSSL::ValidarHash(const std::vector<std::string>& AStringList, TSSLDgst Digest, const std::string& Hash,
                          bool Assinado)
{
    return ValidarHash(JuntarLinhas(AStringList), Digest, Hash, Assinado);
}

// Works without a certificate back-end, so the library chosen in SetSSLCryptLib does not matter.
// The result is raw bytes, 20 of them for SHA-1, not hexadecimal text.
std::string TDFeSSL::CalcHMAC(const std::string& BinaryString, const std::string& AKey, TSSLDgst Digest)
{
    const EVP_MD* md = DigestOpenSSL(Digest);
    unsigned char out[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    if (!HMAC(md, AKey.data(), static_cast<int>(AKey.size()),
              reinterpret_cast<const unsigned char*>(BinaryString.data()), BinaryString.size(), out, &len))
        throw EQvDFeException("Erro ao calcular HMAC: " + NomeDigestOpenSSL(Digest) + "\r\n" + UltimoErroOpenSSL());
    return std::string(reinterpret_cast<char*>(out), len);
}

// Each line gets a line break, the last one too: "a" and "b" become "a\r\nb\r\n". A digest of the
// list therefore differs from one of the same text without the final break.
std::string TDFeSSL::JuntarLinhas(const std::vector<std::string>& linhas)
{
    std::string texto;
    for (const auto& l : linhas)
        texto += l + "\r\n";
    return texto;
}

// ---- HTTP ----------------------------------------------------------------------

HttpConexaoConfig TDFeSSL::ConfigHttp()
{
    // Strategies call this through the source function they were given whenever they configure a
    // request, so a changed setting counts from the next request on, with no new strategy needed.
    HttpConexaoConfig c;
    c.ProxyHost = FProxyHost;
    c.ProxyPort = FProxyPort;
    c.ProxyUser = FProxyUser;
    c.ProxyPass = FProxyPass;
    c.TimeOut = FTimeOut;
    // Converted by position: both enumerations must keep the same protocols under the same
    // numbers, and a value added to one needs its match in the other.
    c.SSLType = static_cast<TlsProtocolChoice>(static_cast<int>(FSSLType));
    c.UseCertificateHTTP = FUseCertificateHTTP;
    // Certificate, password and device key are passed as functions, so the certificate is loaded
    // only when the engine asks for it. They capture this object, which must outlive any use of
    // the configuration.
    c.CertPFXData = [this] {
        CarregarCertificadoSeNecessario();
        return FSSLCryptClass->GetCertPFXData();
    };
    c.Senha = [this] { return Senha(); };
    c.ChaveDispositivo = [this] {
        CarregarCertificadoSeNecessario();
        return FSSLCryptClass->ChaveEmDispositivo();
    };
    c.VerificarCertificadoServidor = FVerificarCertificadoServidor;
    c.ArquivoCAServidor = FArquivoCAServidor;
    c.VelocidadeMinima = FVelocidadeMinima;
    c.TamanhoMaximoResposta = FTamanhoMaximoResposta;
    c.OnLog = FOnLog;
    return c;
}

std::unique_ptr<TDFeSSLHttpClass> TDFeSSL::NovaEstrategiaHttp(TSSLHttpLib lib)
{
    // Captures the facade itself and not its present settings; a strategy, or one created from it
    // with the same source, must not outlive the facade.
    auto fonte = [this] { return ConfigHttp(); };
    switch (lib) {
    case TSSLHttpLib::httpWinINet: return std::make_unique<TDFeHttpWinHttp>(fonte, true);
    case TSSLHttpLib::httpWinHttp: return std::make_unique<TDFeHttpWinHttp>(fonte, false);
    case TSSLHttpLib::httpOpenSSL: return std::make_unique<TDFeHttpOpenSSL>(fonte);
    case TSSLHttpLib::httpIndy: return std::make_unique<TDFeHttpIndy>(fonte);
    case TSSLHttpLib::httpNone: break;
    }
    return std::make_unique<TDFeSSLHttpClass>(fonte);
}

void TDFeSSL::SetSSLHttpLib(TSSLHttpLib v)
{
    // The object is tested too, so that asking for the current library still builds a strategy
    // when there is none.
    if (v == FSSLHttpLib && FSSLHttpClass)
        return;
    FSSLHttpClass.reset();
    FSSLHttpLib = v;
    FSSLHttpClass = NovaEstrategiaHttp(v);
}

std::string TDFeSSL::Enviar(const std::string& ConteudoXML, const std::string& AURL, const std::string& ASoapAction,
                            std::string AMimeType, const std::string& AAuthorizationHeader, bool AValidateReturnCode)
{
    // Loaded here in the calling thread, so a failure raises with its own message instead of being
    // wrapped as a send-thread error.
    if (FUseCertificateHTTP)
        CarregarCertificadoSeNecessario();
    if (AMimeType.empty())
        AMimeType = "application/soap+xml; charset=utf-8";

    if (!FTimeOutPorThread) {
        // Lets one direct send at a time use the shared strategy; the send threads below are given
        // the same mutex.
        std::lock_guard<std::mutex> trava(*FTravaEnvio);
        return FSSLHttpClass->Enviar(ConteudoXML, AURL, ASoapAction, AMimeType, AAuthorizationHeader,
                                     AValidateReturnCode);
    }

    // Threads given up earlier that have ended are let go now.
    std::erase_if(FEnviosAbandonados, [](const auto& t) { return t->Terminated(); });

    using relogio = std::chrono::steady_clock;
    // The limit counts whole seconds, as the division drops the rest: 5000 gives 5 seconds and
    // 5500 gives 5 as well. The steady clock keeps a change of the system time from stretching or
    // cutting the wait.
    const auto limite = relogio::now() + std::chrono::seconds(FTimeOut / 1000);
    auto envio =
        std::make_unique<TDFeSendThread>(FTravaEnvio, FSSLHttpClass.get(), ConteudoXML, AURL, ASoapAction, AMimeType);
    // Looks every 50 ms, so an answer can be noticed up to about that much after it arrives.
    while (!envio->Done() && relogio::now() <= limite)
        std::this_thread::sleep_for(std::chrono::milliseconds(50));

    const std::string resposta = envio->Response();
    const std::string erro = envio->ExceptMessage();
    // A thread still running is aborted and set aside instead of being waited for, so the caller
    // gets its timeout promptly. It stays in FEnviosAbandonados until a later send finds it ended
    // or the destructor clears the list.
    if (!envio->Done()) {
        envio->Abort();
        FEnviosAbandonados.push_back(std::move(envio));
    }
    // Destroys a finished thread now; after the move above the pointer is already null and this
    // does nothing.
    envio.reset();
    // Tested before the empty answer, because a thread that failed may have no response either and
    // would be reported as a timeout, hiding the cause.
    if (!erro.empty())
        throw EQvDFeException("Erro na thread de envio: " + erro);
    if (resposta.empty())
        throw EQvDFeException("Timeout - Não foi possível obter a resposta do servidor");
    return resposta;
}

void TDFeSSL::HTTPMethod(const std::string& AMethod, const std::string& AURL)
{
    // There is no Clear here, unlike in HTTPGet and HTTPPost, so fields the caller has set on the
    // strategy are not reset by this method.
    FSSLHttpClass->HTTPMethod(AMethod, AURL);
}

std::string TDFeSSL::HTTPGet(const std::string& AURL)
{
    // Cleared first so that data set for an earlier request does not go along with this one.
    FSSLHttpClass->Clear();
    FSSLHttpClass->HTTPMethod("GET", AURL);
    return FSSLHttpClass->DataResp;
}

std::string TDFeSSL::HTTPPost(const std::string& ADataToSend, const std::string& AURL)
{
    FSSLHttpClass->Clear();
    // Set after Clear, so the new body is not wiped along with the old fields.
    FSSLHttpClass->DataReq = ADataToSend;
    FSSLHttpClass->HTTPMethod("POST", AURL);
    return FSSLHttpClass->DataResp;
}

// Reads the code the strategy kept from its last request, which is also there after a request that
// raised; 0 when there is no strategy.
int TDFeSSL::HTTPResultCode() const { return FSSLHttpClass ? FSSLHttpClass->HTTPResultCode() : 0; }

int TDFeSSL::InternalErrorCode() const { return FSSLHttpClass ? FSSLHttpClass->InternalErrorCode() : 0; }

FalhaDeConexao TDFeSSL::Falha() const { return FSSLHttpClass ? FSSLHttpClass->Falha() : FalhaDeConexao{}; }

} // namespace qvfiscal
