/*
 * Holds the settings of the fiscal-document component in five parts (general, web services,
 * certificates, files, technical contact) owned by one TConfiguracoes. Criar has to run first,
 * because the other TConfiguracoes methods go straight through the parts it builds. Setters of the
 * first three parts keep the value and also pass it to the owner's TDFeSSL when there is one.
 * GravarIni and LerIni move the parts to and from an INI file, using shared sections plus one
 * named by SessaoIni; secrets that go through CifrarSegredoIni depend on ChaveCryptINI, so both
 * are set beforehand. The files part also works out and creates the folders for documents, and the
 * end of the code builds the built-in services text used when no services file can be read.
 */
#include "fiscal/base/Configuracoes.h"

#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/IniSecret.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvDFe.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <openssl/rand.h>
#include <sstream>

namespace qvfiscal {

namespace fs = std::filesystem;

namespace {

// INI section for keys that do not depend on SessaoIni; they are written and read even when no
// session name is set.
constexpr const char* kDFe = "DFe";

// Trims a path and makes it end in exactly the separator that later concatenation needs: " /a/b "
// gives "/a/b/", and "/a/b/" stays as it is. An empty path stays empty, since adding the slash
// would turn it into the root folder.
std::string comBarra(std::string p)
{
    p = Trim(p);
    if (!p.empty() && p.back() != '/')
        p += '/';
    return p;
}

// The in-memory scrambling of a held password: XOR with a key made when it
// is set (never stored, only keeps the plain text out of casual dumps), in
// memory that is wiped when released.
SecureString embaralharSeguro(std::string_view texto, std::string_view chave)
{
    SecureString out(texto);
    // The key repeats over the text: with 16 key bytes, text byte 17 meets key byte 1. An empty
    // key leaves the text as it is, and the test also prevents a modulo by zero. Running the same
    // key twice restores the text: 0x41 ^ 0x0F = 0x4E, and 0x4E ^ 0x0F = 0x41. That is why one
    // function serves both directions.
    if (!chave.empty())
        for (size_t i = 0; i < out.size(); ++i)
            out.data()[i] = static_cast<char>(out.data()[i] ^ chave[i % chave.size()]);
    return out;
}

// Makes a 16-byte key from OpenSSL's random generator. SetSenha asks for a new one each time the
// password really changes.
SecureString novaChave()
{
    SecureString k;
    k.resize(16);
    RAND_bytes(reinterpret_cast<unsigned char*>(k.data()), static_cast<int>(k.size()));
    return k;
}

} // namespace

// ---------------------------------------------------------------- TGeralConf

TGeralConf::TGeralConf(TConfiguracoes* AConfiguracoes) : FConfiguracoes(AConfiguracoes) {}

// Applies a named preset by setting the crypto, HTTP and XML-signature libraries together.
// libCustom has no preset: only the label is stored and the three choices stay as they are.
void TGeralConf::SetSSLLib(TSSLLib v)
{
    struct Preset {
        TSSLCryptLib c;
        TSSLHttpLib h;
        TSSLXmlSignLib x;
    };
    // Indexed directly by the value of TSSLLib, so the rows must keep that enum's order. The same
    // combinations are listed in CalcSSLLib, which maps them back to a name; a changed or added
    // preset has to be changed in both places.
    static const std::array<Preset, 5> presets = {{
        {TSSLCryptLib::cryNone, TSSLHttpLib::httpNone, TSSLXmlSignLib::xsNone},
        {TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL, TSSLXmlSignLib::xsLibXml2},
        {TSSLCryptLib::cryCapicom, TSSLHttpLib::httpWinINet, TSSLXmlSignLib::xsMsXmlCapicom},
        {TSSLCryptLib::cryCapicom, TSSLHttpLib::httpIndy, TSSLXmlSignLib::xsMsXmlCapicom},
        {TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp, TSSLXmlSignLib::xsLibXml2},
    }};
    if (v != TSSLLib::libCustom) {
        const Preset& p = presets[static_cast<size_t>(v)];
        // Each of the three setters would otherwise recompute FSSLLib from a half-applied
        // combination. The flag is raised again on the exception path too; if it stayed down,
        // later single changes would no longer update FSSLLib.
        FCalcSSLLib = false;
        try {
            SetSSLCryptLib(p.c);
            SetSSLHttpLib(p.h);
            SetSSLXmlSignLib(p.x);
        } catch (...) {
            FCalcSSLLib = true;
            throw;
        }
        FCalcSSLLib = true;
    }
    FSSLLib = v;
}

// The TDFeSSL object gets the value before the field does, so if it throws, FSSLCryptLib still
// holds the previous choice. The HTTP and signature setters follow the same order. This class
// accepts a null FConfiguracoes here, unlike the setters of the other parts.
void TGeralConf::SetSSLCryptLib(TSSLCryptLib v)
{
    if (TDFeSSL* ssl = FConfiguracoes ? FConfiguracoes->SSL() : nullptr)
        ssl->SetSSLCryptLib(v);
    FSSLCryptLib = v;
    if (FCalcSSLLib)
        CalcSSLLib();
}

void TGeralConf::SetSSLHttpLib(TSSLHttpLib v)
{
    if (TDFeSSL* ssl = FConfiguracoes ? FConfiguracoes->SSL() : nullptr)
        ssl->SetSSLHttpLib(v);
    FSSLHttpLib = v;
    if (FCalcSSLLib)
        CalcSSLLib();
}

void TGeralConf::SetSSLXmlSignLib(TSSLXmlSignLib v)
{
    if (TDFeSSL* ssl = FConfiguracoes ? FConfiguracoes->SSL() : nullptr)
        ssl->SetSSLXmlSignLib(v);
    FSSLXmlSignLib = v;
    if (FCalcSSLLib)
        CalcSSLLib();
}

// Derives the preset name from the three current choices, the reverse of SetSSLLib. A combination
// outside the list becomes libCustom: cryOpenSSL with httpWinHttp and xsLibXml2, for example,
// matches no row.
void TGeralConf::CalcSSLLib()
{
    auto is = [&](TSSLCryptLib c, TSSLHttpLib h, TSSLXmlSignLib x) {
        return FSSLCryptLib == c && FSSLHttpLib == h && FSSLXmlSignLib == x;
    };
    if (is(TSSLCryptLib::cryOpenSSL, TSSLHttpLib::httpOpenSSL, TSSLXmlSignLib::xsLibXml2))
        FSSLLib = TSSLLib::libOpenSSL;
    else if (is(TSSLCryptLib::cryNone, TSSLHttpLib::httpNone, TSSLXmlSignLib::xsNone))
        FSSLLib = TSSLLib::libNone;
    else if (is(TSSLCryptLib::cryCapicom, TSSLHttpLib::httpWinINet, TSSLXmlSignLib::xsMsXmlCapicom))
        FSSLLib = TSSLLib::libCapicom;
    else if (is(TSSLCryptLib::cryCapicom, TSSLHttpLib::httpIndy, TSSLXmlSignLib::xsMsXmlCapicom))
        FSSLLib = TSSLLib::libCapicomSoap;
    else if (is(TSSLCryptLib::cryWinCrypt, TSSLHttpLib::httpWinHttp, TSSLXmlSignLib::xsLibXml2))
        FSSLLib = TSSLLib::libWinCrypt;
    else
        FSSLLib = TSSLLib::libCustom;
}

// Goes through the official text code of the emission type, so the number returned is that code
// and not the position in the enum.
int TGeralConf::FormaEmissaoCodigo() const { return StrToInt(legTipoEmissaoParaTexto(FormaEmissao)); }

std::string TGeralConf::FormatoAlerta() const
{
    // A format without a single known field would give alerts with no content, so it is replaced
    // by the default on reading. "Erro: %MSG%" is returned as stored, while "Erro" yields
    // kFormatoAlertaPadrao. The stored text itself is not changed.
    for (const char* campo : {"%TAGNIVEL%", "%TAG%", "%ID%", "%MSG%", "%DESCRICAO%"})
        if (FFormatoAlerta.find(campo) != std::string::npos)
            return FFormatoAlerta;
    return kFormatoAlertaPadrao;
}

void TGeralConf::Assign(const TGeralConf& De)
{
    // The preset goes first and the three single choices after it. With a libCustom source the
    // first call copies no library, so the following three do the work, and the last of them
    // recomputes FSSLLib from the complete combination.
    SetSSLLib(De.SSLLib());
    SetSSLCryptLib(De.SSLCryptLib());
    SetSSLHttpLib(De.SSLHttpLib());
    SetSSLXmlSignLib(De.SSLXmlSignLib());
    FormaEmissao = De.FormaEmissao;
    Salvar = De.Salvar;
    ExibirErroSchema = De.ExibirErroSchema;
    SetFormatoAlerta(De.FormatoAlerta());
    RetirarAcentos = De.RetirarAcentos;
    RetirarEspacos = De.RetirarEspacos;
    ValidarDigest = De.ValidarDigest;
}

void TGeralConf::GravarIni(TIniFile& AIni) const
{
    // Only the three single choices are saved. The preset name is not, because LerIni calls the
    // setters and CalcSSLLib finds it again.
    AIni.WriteInteger(kDFe, "SSLCryptLib", static_cast<int>(FSSLCryptLib));
    AIni.WriteInteger(kDFe, "SSLHttpLib", static_cast<int>(FSSLHttpLib));
    AIni.WriteInteger(kDFe, "SSLXmlSignLib", static_cast<int>(FSSLXmlSignLib));
    const std::string& s = FConfiguracoes->SessaoIni;
    // Without a session name only the shared section is used; LerIni stops at the same point, so
    // both sides stay in step.
    if (s.empty())
        return;
    AIni.WriteInteger(s, "FormaEmissao", static_cast<int>(FormaEmissao));
    AIni.WriteBool(s, "SalvarGer", Salvar);
    AIni.WriteBool(s, "ExibirErroSchema", ExibirErroSchema);
    AIni.WriteString(s, "FormatoAlerta", FormatoAlerta());
    AIni.WriteBool(s, "RetirarAcentos", RetirarAcentos);
    AIni.WriteBool(s, "RetirarEspacos", RetirarEspacos);
    AIni.WriteBool(s, "IdentarXML", IdentarXML);
    AIni.WriteBool(s, "ValidarDigest", ValidarDigest);
}

void TGeralConf::LerIni(const TIniFile& AIni)
{
    // The current value is the fallback for each key, and the setters are used so that the TDFeSSL
    // object and FSSLLib follow what was read.
    SetSSLCryptLib(AIni.ReadEnum(kDFe, "SSLCryptLib", FSSLCryptLib, 3));
    SetSSLHttpLib(AIni.ReadEnum(kDFe, "SSLHttpLib", FSSLHttpLib, 4));
    SetSSLXmlSignLib(AIni.ReadEnum(kDFe, "SSLXmlSignLib", FSSLXmlSignLib, 4));
    const std::string& s = FConfiguracoes->SessaoIni;
    if (s.empty())
        return;
    FormaEmissao = AIni.ReadEnum(s, "FormaEmissao", FormaEmissao, static_cast<int>(teOffLine));
    Salvar = AIni.ReadBool(s, "SalvarGer", Salvar);
    ExibirErroSchema = AIni.ReadBool(s, "ExibirErroSchema", ExibirErroSchema);
    SetFormatoAlerta(AIni.ReadString(s, "FormatoAlerta", FormatoAlerta()));
    RetirarAcentos = AIni.ReadBool(s, "RetirarAcentos", RetirarAcentos);
    RetirarEspacos = AIni.ReadBool(s, "RetirarEspacos", RetirarEspacos);
    IdentarXML = AIni.ReadBool(s, "IdentarXML", IdentarXML);
    ValidarDigest = AIni.ReadBool(s, "ValidarDigest", ValidarDigest);
}

// ---------------------------------------------------------- TWebServicesConf

TWebServicesConf::TWebServicesConf(TConfiguracoes* AConfiguracoes) : FConfiguracoes(AConfiguracoes) {}

void TWebServicesConf::SetUF(const std::string& v)
{
    // Accepts a state only if its code converts back to the very same text, which rejects unknown
    // states and other spellings. A rejected value is ignored without an error, and FUF and
    // FUFCodigo keep their previous, matching pair.
    int codigo = UFParaCodigo(v);
    if (codigo <= 0 || CodigoParaUF(codigo) != v)
        return;
    FUF = v;
    FUFCodigo = codigo;
}

int TWebServicesConf::AmbienteCodigo() const { return StrToInt(legTipoAmbienteParaTexto(Ambiente)); }

void TWebServicesConf::SetProxyHost(const std::string& v)
{
    // An unchanged value returns early and does not reach the TDFeSSL object. The setters below
    // that start with this comparison work the same way. SSL() may be null, in which case the
    // value is just kept here.
    if (v == FProxyHost)
        return;
    FProxyHost = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetProxyHost(v);
}

void TWebServicesConf::SetProxyPort(const std::string& v)
{
    if (v == FProxyPort)
        return;
    FProxyPort = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetProxyPort(v);
}

void TWebServicesConf::SetProxyUser(const std::string& v)
{
    if (v == FProxyUser)
        return;
    FProxyUser = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetProxyUser(v);
}

void TWebServicesConf::SetProxyPass(const std::string& v)
{
    if (v == FProxyPass)
        return;
    FProxyPass = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetProxyPass(v);
}

void TWebServicesConf::SetTimeOut(int v)
{
    if (v == FTimeOut)
        return;
    FTimeOut = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetTimeOut(v);
}

void TWebServicesConf::SetTimeOutPorThread(bool v)
{
    if (v == FTimeOutPorThread)
        return;
    FTimeOutPorThread = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetTimeOutPorThread(v);
}

void TWebServicesConf::SetSSLType(TSSLType v)
{
    if (v == FSSLType)
        return;
    FSSLType = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetSSLType(v);
}

// Has no early return, so the choice reaches the TDFeSSL object on each call, even when it equals
// the stored one. The speed, response-size and CA-file setters behave likewise.
void TWebServicesConf::SetVerificarCertificadoServidor(bool v)
{
    FVerificarCertificadoServidor = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetVerificarCertificadoServidor(v);
}

void TWebServicesConf::SetVelocidadeMinima(long v)
{
    // Negative speeds become 0, so -5 is kept as 0, and the TDFeSSL object receives the corrected
    // field and not the raw argument.
    FVelocidadeMinima = v < 0 ? 0 : v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetVelocidadeMinima(FVelocidadeMinima);
}

void TWebServicesConf::SetTamanhoMaximoResposta(std::size_t v)
{
    FTamanhoMaximoResposta = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetTamanhoMaximoResposta(v);
}

// Resolves the default at each call without storing it, so FArquivoCAServidor can stay empty to
// mean "the file in the program folder".
std::string TWebServicesConf::ArquivoCAServidor() const
{
    return FArquivoCAServidor.empty() ? PastaAplicacao() + "CA_Servidores.pem" : FArquivoCAServidor;
}

void TWebServicesConf::SetArquivoCAServidor(const std::string& v)
{
    // The field keeps the raw text, possibly empty, while the TDFeSSL object gets the resolved
    // path from ArquivoCAServidor(). Setting an empty value therefore brings the default file
    // back.
    FArquivoCAServidor = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetArquivoCAServidor(ArquivoCAServidor());
}

std::string TWebServicesConf::LerParamsDoArquivo()
{
    // An empty result stands for no path, no regular file, or a file without content, and
    // LerParams treats all of these as a reason to use the built-in text. The error_code form
    // keeps a failed file check from throwing.
    std::string arq = Trim(FConfiguracoes->Arquivos().IniServicos());
    std::error_code ec;
    if (arq.empty() || !fs::is_regular_file(arq, ec))
        return {};
    std::ifstream in(arq, std::ios::binary);
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

std::string TWebServicesConf::LerParamsDoRecurso() { return TextoServicosEmbutido(); }

void TWebServicesConf::LerParams()
{
    // The services file wins over the built-in text as a whole; the two are not merged here.
    std::string texto = LerParamsDoArquivo();
    if (texto.empty())
        texto = LerParamsDoRecurso();
    std::vector<std::string> linhas;
    std::istringstream in(texto);
    std::string l;
    while (std::getline(in, l)) {
        // The text may have CRLF line ends: the file is opened in binary mode and the built-in
        // text is written with them. getline removes only the line feed, so "a\r\nb" would
        // otherwise leave "a\r" as the first line.
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        linhas.push_back(l);
    }
    FParams = linhas;
}

// Copies through the setters where they exist, so this object's own TDFeSSL learns the new values
// as well as the fields.
void TWebServicesConf::Assign(const TWebServicesConf& De)
{
    ResourceName = De.ResourceName;
    Visualizar = De.Visualizar;
    SetUF(De.UF());
    Ambiente = De.Ambiente;
    SetProxyHost(De.ProxyHost());
    SetProxyPort(De.ProxyPort());
    SetProxyUser(De.ProxyUser());
    SetProxyPass(De.ProxyPass());
    AguardarConsultaRet = De.AguardarConsultaRet;
    SetTentativas(De.Tentativas());
    SetIntervaloTentativas(De.IntervaloTentativas());
    AjustaAguardaConsultaRet = De.AjustaAguardaConsultaRet;
    Salvar = De.Salvar;
    QuebradeLinha = De.QuebradeLinha;
    SetSSLType(De.SSLType());
    SetTimeOut(De.TimeOut());
    SetTimeOutPorThread(De.TimeOutPorThread());
    FParams = De.FParams;
    TimeZoneConf.Assign(De.TimeZoneConf);
    SetVerificarCertificadoServidor(De.VerificarCertificadoServidor());
    // Takes the raw field and not the getter: an empty value stays empty and keeps meaning the
    // default file, where the getter would have fixed one path as if it had been chosen.
    SetArquivoCAServidor(De.FArquivoCAServidor);
    SetVelocidadeMinima(De.VelocidadeMinima());
    SetTamanhoMaximoResposta(De.TamanhoMaximoResposta());
}

void TWebServicesConf::GravarIni(TIniFile& AIni) const
{
    AIni.WriteString(kDFe, "UF", FUF);
    AIni.WriteInteger(kDFe, "TimeZone.Modo", static_cast<int>(TimeZoneConf.ModoDeteccao()));
    AIni.WriteString(kDFe, "TimeZone.Str", TimeZoneConf.TimeZone());
    AIni.WriteBool(kDFe, "VerificarCertificadoServidor", FVerificarCertificadoServidor);
    // Writes the raw field for the same reason as in Assign, so the INI does not pin the default
    // path when none was chosen.
    AIni.WriteString(kDFe, "ArquivoCAServidor", FArquivoCAServidor);
    AIni.WriteInteger(kDFe, "VelocidadeMinima", static_cast<int>(FVelocidadeMinima));
    AIni.WriteInteger(kDFe, "TamanhoMaximoResposta", static_cast<int>(FTamanhoMaximoResposta));
    AIni.WriteString("Proxy", "Servidor", FProxyHost);
    AIni.WriteString("Proxy", "Porta", FProxyPort);
    AIni.WriteString("Proxy", "Usuario", FProxyUser);
    // Never in clear: without the INI key the proxy password is not written.
    AIni.WriteString("Proxy", "Senha", CifrarSegredoIni(FProxyPass, FConfiguracoes->ChaveCryptINI));
    // From here on the keys belong to one session, so several document types can share one INI
    // file and still differ in environment, timeouts and retries. State, time zone, certificate
    // checking and proxy above are common to them.
    const std::string& s = FConfiguracoes->SessaoIni;
    if (s.empty())
        return;
    AIni.WriteInteger(s, "Ambiente", static_cast<int>(Ambiente));
    AIni.WriteBool(s, "SalvarWS", Salvar);
    AIni.WriteInteger(s, "Timeout", FTimeOut);
    AIni.WriteBool(s, "TimeoutPorThread", FTimeOutPorThread);
    AIni.WriteBool(s, "Visualizar", Visualizar);
    AIni.WriteBool(s, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    AIni.WriteInteger(s, "AguardarConsultaRet", static_cast<int>(AguardarConsultaRet));
    AIni.WriteInteger(s, "IntervaloTentativas", static_cast<int>(FIntervaloTentativas));
    AIni.WriteInteger(s, "Tentativas", FTentativas);
    AIni.WriteInteger(s, "SSLType", static_cast<int>(FSSLType));
    AIni.WriteString(s, "QuebradeLinha", QuebradeLinha);
}

void TWebServicesConf::LerIni(const TIniFile& AIni)
{
    SetUF(AIni.ReadString(kDFe, "UF", FUF));
    TimeZoneConf.SetModoDeteccao(AIni.ReadEnum(kDFe, "TimeZone.Modo", TimeZoneConf.ModoDeteccao(), 2));
    TimeZoneConf.SetTimeZone(AIni.ReadString(kDFe, "TimeZone.Str", TimeZoneConf.TimeZone()));
    SetVerificarCertificadoServidor(AIni.ReadBool(kDFe, "VerificarCertificadoServidor", FVerificarCertificadoServidor));
    SetArquivoCAServidor(AIni.ReadString(kDFe, "ArquivoCAServidor", FArquivoCAServidor));
    SetVelocidadeMinima(AIni.ReadInteger(kDFe, "VelocidadeMinima", static_cast<int>(FVelocidadeMinima)));
    const int tamanho = AIni.ReadInteger(kDFe, "TamanhoMaximoResposta", static_cast<int>(FTamanhoMaximoResposta));
    // A negative number is turned into 0 before the cast; -1 converted to size_t would become the
    // largest possible size.
    SetTamanhoMaximoResposta(tamanho < 0 ? 0 : static_cast<std::size_t>(tamanho));
    SetProxyHost(AIni.ReadString("Proxy", "Servidor", FProxyHost));
    SetProxyPort(AIni.ReadString("Proxy", "Porta", FProxyPort));
    SetProxyUser(AIni.ReadString("Proxy", "Usuario", FProxyUser));
    // The INI holds the encrypted form, so ChaveCryptINI must already carry the key used when
    // writing. The fallback is not FProxyPass as with its neighbours, because that field holds
    // plain text and this function takes encrypted text.
    SetProxyPass(DecifrarSegredoIni(AIni.ReadString("Proxy", "Senha", ""), FConfiguracoes->ChaveCryptINI));
    const std::string& s = FConfiguracoes->SessaoIni;
    if (s.empty())
        return;
    Ambiente = AIni.ReadEnum(s, "Ambiente", Ambiente, 1);
    Salvar = AIni.ReadBool(s, "SalvarWS", Salvar);
    SetTimeOut(AIni.ReadInteger(s, "Timeout", FTimeOut));
    SetTimeOutPorThread(AIni.ReadBool(s, "TimeoutPorThread", FTimeOutPorThread));
    Visualizar = AIni.ReadBool(s, "Visualizar", Visualizar);
    AjustaAguardaConsultaRet = AIni.ReadBool(s, "AjustaAguardaConsultaRet", AjustaAguardaConsultaRet);
    AguardarConsultaRet =
        static_cast<unsigned>(AIni.ReadInteger(s, "AguardarConsultaRet", static_cast<int>(AguardarConsultaRet)));
    SetIntervaloTentativas(
        static_cast<unsigned>(AIni.ReadInteger(s, "IntervaloTentativas", static_cast<int>(FIntervaloTentativas))));
    SetTentativas(AIni.ReadInteger(s, "Tentativas", FTentativas));
    SetSSLType(AIni.ReadEnum(s, "SSLType", FSSLType, 7));
    QuebradeLinha = AIni.ReadString(s, "QuebradeLinha", QuebradeLinha);
}

// --------------------------------------------------------- TCertificadosConf

TCertificadosConf::TCertificadosConf(TConfiguracoes* AConfiguracoes) : FConfiguracoes(AConfiguracoes) {}

TCertificadosConf::~TCertificadosConf() = default;

void TCertificadosConf::SetURLPFX(const std::string& v)
{
    if (v == FURLPFX)
        return;
    FURLPFX = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetURLPFX(v);
}

void TCertificadosConf::SetArquivoPFX(const std::string& v)
{
    if (v == FArquivoPFX)
        return;
    FArquivoPFX = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetArquivoPFX(v);
}

void TCertificadosConf::SetDadosPFX(std::string_view v)
{
    // Compares the bytes through a view, so an unchanged certificate does not reach the TDFeSSL
    // object again.
    if (v == FDadosPFX.view())
        return;
    FDadosPFX = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetDadosPFX(v);
}

void TCertificadosConf::SetNumeroSerie(const std::string& v)
{
    if (v == FNumeroSerie)
        return;
    // Serial numbers are often copied from certificate viewers with blanks between the bytes and
    // in lower case. Both differences are removed, so "12 ab 3f" is stored and passed on as
    // "12AB3F".
    std::string s;
    for (char c : v)
        if (c != ' ' && c != '\t')
            s += c;
    FNumeroSerie = Trim(UpperAscii(s));
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetNumeroSerie(FNumeroSerie);
}

void TCertificadosConf::SetURIPKCS11(const std::string& v)
{
    if (v == FURIPKCS11)
        return;
    FURIPKCS11 = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetURIPKCS11(v);
}

void TCertificadosConf::SetPastaCertificados(const std::string& v)
{
    if (v == FPastaCertificados)
        return;
    FPastaCertificados = v;
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetPastaCertificados(v);
}

// Undoes the scrambling by applying the same key again; FSenha can be read only together with the
// FK it was made with.
std::string TCertificadosConf::Senha() const { return std::string(embaralharSeguro(FSenha.view(), FK.view()).view()); }

void TCertificadosConf::SetSenha(std::string_view v)
{
    // Scrambles the candidate with the current key and compares the results, so the stored
    // password need not be unscrambled to find out that nothing changed.
    if (embaralharSeguro(v, FK.view()) == FSenha)
        return;
    // The new key has to exist before the text is scrambled, and FK and FSenha must change
    // together: with a key replaced on its own, Senha() would return garbage. The TDFeSSL object
    // receives the password itself, not the scrambled form.
    FK = novaChave();
    FSenha = embaralharSeguro(v, FK.view());
    if (TDFeSSL* ssl = FConfiguracoes->SSL())
        ssl->SetSenha(v);
}

void TCertificadosConf::Assign(const TCertificadosConf& De)
{
    SetDadosPFX(De.DadosPFX());
    // The password is passed in readable form because the two objects have different keys;
    // SetSenha scrambles it again with a new key of this object.
    SetSenha(De.Senha());
    SetNumeroSerie(De.NumeroSerie());
    SetArquivoPFX(De.ArquivoPFX());
    SetURLPFX(De.URLPFX());
    SetURIPKCS11(De.URIPKCS11());
    VerificarValidade = De.VerificarValidade;
    SetPastaCertificados(De.PastaCertificados());
}

void TCertificadosConf::GravarIni(TIniFile& AIni) const
{
    const std::string& chave = FConfiguracoes->ChaveCryptINI;
    AIni.WriteString(kDFe, "URLPFX", FURLPFX);
    AIni.WriteString(kDFe, "ArquivoPFX", FArquivoPFX);
    // PFX bytes and password only encrypted with the INI key; never in clear.
    AIni.WriteString(kDFe, "DadosPFX", CifrarSegredoIni(std::string(FDadosPFX.view()), chave));
    AIni.WriteString(kDFe, "Senha", CifrarSegredoIni(Senha(), chave));
    AIni.WriteString(kDFe, "NumeroSerie", FNumeroSerie);
    AIni.WriteString(kDFe, "URIPKCS11", FURIPKCS11);
    AIni.WriteBool(kDFe, "VerificarValidade", VerificarValidade);
    AIni.WriteString(kDFe, "PastaCertificados", FPastaCertificados);
}

void TCertificadosConf::LerIni(const TIniFile& AIni)
{
    // Must be the same key at writing and reading, and must be set before LerIni of TConfiguracoes
    // is called, since the certificate bytes and the password are decrypted right here.
    const std::string& chave = FConfiguracoes->ChaveCryptINI;
    SetURLPFX(AIni.ReadString(kDFe, "URLPFX", FURLPFX));
    SetArquivoPFX(AIni.ReadString(kDFe, "ArquivoPFX", FArquivoPFX));
    SetDadosPFX(DecifrarSegredoIni(AIni.ReadString(kDFe, "DadosPFX", ""), chave));
    SetSenha(DecifrarSegredoIni(AIni.ReadString(kDFe, "Senha", ""), chave));
    SetNumeroSerie(AIni.ReadString(kDFe, "NumeroSerie", FNumeroSerie));
    SetURIPKCS11(AIni.ReadString(kDFe, "URIPKCS11", FURIPKCS11));
    VerificarValidade = AIni.ReadBool(kDFe, "VerificarValidade", VerificarValidade);
    SetPastaCertificados(AIni.ReadString(kDFe, "PastaCertificados", FPastaCertificados));
}

// ------------------------------------------------------------- TArquivosConf

TArquivosConf::TArquivosConf(TConfiguracoes* AConfiguracoes) : FConfiguracoes(AConfiguracoes) {}

// Fills an empty folder setting with a default under the program folder and normalises it with
// comBarra. It writes back into the field it was given, although the method is const, so the first
// call fixes the value for later ones. Without an owner no default is made and an empty field
// stays empty. With the program in "/app/", an empty FPathSalvar becomes "/app/Docs/".
std::string TArquivosConf::PastaPadrao(std::string& campo, const std::string& nome) const
{
    if (campo.empty() && FConfiguracoes->Owner())
        campo = PastaAplicacao() + nome;
    campo = comBarra(campo);
    return campo;
}

std::string TArquivosConf::PathSalvar() const { return PastaPadrao(FPathSalvar, "Docs"); }

std::string TArquivosConf::PathSchemas() const
{
    // The program installs the authority's schemas into its folder's
    // "schemas"; that folder is the default when it exists and "Schemas"
    // does not (the two are one folder where names ignore letter case).
    // The folders are looked at only while no folder is set (each note asks).
    if (!FPathSchemas.empty())
        return PastaPadrao(FPathSchemas, {});
    // The error code makes a folder that cannot be examined count as absent instead of throwing.
    std::error_code erro;
    // "schemas" is chosen only when it exists and "Schemas" does not; with both or neither present
    // the result is "Schemas". PastaPadrao stores the choice when there is an owner, which ends
    // the disk checks.
    const bool minusculo = !std::filesystem::is_directory(PastaAplicacao() + "Schemas", erro)
                           && std::filesystem::is_directory(PastaAplicacao() + "schemas", erro);
    return PastaPadrao(FPathSchemas, minusculo ? "schemas" : "Schemas");
}

std::string TArquivosConf::IniServicos() const
{
    // The default name is built from ResourceName at the first call and then kept, so ResourceName
    // has to be set before something asks for this path. LerParamsDoArquivo and GravarIni both do.
    if (FIniServicos.empty() && FConfiguracoes->Owner())
        FIniServicos = PastaAplicacao() + FConfiguracoes->WebServices().ResourceName + ".ini";
    return FIniServicos;
}

// Together with SetSepararPorDia this keeps one rule: day folders exist only inside month folders.
// Turning months off turns days off, and turning days on turns months on.
void TArquivosConf::SetSepararPorMes(bool v)
{
    FSepararPorMes = v;
    if (!v)
        FSepararPorDia = false;
}

void TArquivosConf::SetSepararPorDia(bool v)
{
    FSepararPorDia = v;
    if (v)
        FSepararPorMes = true;
}

std::string TArquivosConf::NomeOrdenacaoPath(TTagOrdenacaoPath t)
{
    // Indexed by the enum value without a range check, so the entries must follow the order of
    // TTagOrdenacaoPath, and a new tag needs an entry here.
    static const char* nomes[] = {"(nenhum)", "CNPJ", "Modelo", "Data", "Literal", ""};
    return nomes[static_cast<int>(t)];
}

// A level made from document data must stay one plain folder name.
static std::string nivelSeguro(const std::string& nivel)
{
    std::string out;
    // Separators go first, then the dot pairs. The order matters: "./." turns into ".." only once
    // the slash is gone, and the loop below then removes it. In the same way "../x" ends as "x".
    for (char c : nivel)
        if (c != '/' && c != '\\' && c != ':' && c != '\0')
            out += c;
    while (out.find("..") != std::string::npos)
        out = ReplaceAll(out, "..", "");
    return out;
}

// Builds the folder for one document by adding a level per entry of OrdenacaoPath to the base
// path, then creates it. An empty APath means the general save folder.
std::string TArquivosConf::GetPath(const std::string& APath, const std::string& ALiteral, const std::string& CNPJ,
                                   const std::string& IE, TDateTime Data, const std::string& ModeloDescr)
{
    std::string p = APath.empty() ? PathSalvar() : APath;
    // The order is derived from the flags only while the list is empty, so an order set by the
    // caller is respected. The derived list is kept in the member: later calls reuse it. The
    // default sequence is CNPJ, IE, model, date, literal.
    if (OrdenacaoPath.empty()) {
        if (SepararPorCNPJ)
            OrdenacaoPath.push_back(TTagOrdenacaoPath::opCNPJ);
        if (SepararPorIE)
            OrdenacaoPath.push_back(TTagOrdenacaoPath::opIE);
        if (SepararPorModelo)
            OrdenacaoPath.push_back(TTagOrdenacaoPath::opModelo);
        if (SepararPorAno || FSepararPorMes || FSepararPorDia)
            OrdenacaoPath.push_back(TTagOrdenacaoPath::opData);
        if (AdicionarLiteral)
            OrdenacaoPath.push_back(TTagOrdenacaoPath::opLiteral);
    }
    // comBarra runs before each addition, so a level never sticks to the previous one, whether or
    // not the path already ended in a slash.
    auto nivel = [&](const std::string& texto) { p = comBarra(p) + texto; };
    for (TTagOrdenacaoPath item : OrdenacaoPath) {
        switch (item) {
        case TTagOrdenacaoPath::opCNPJ: {
            // Only the digits form the folder name. Without them the CNPJ of the certificate is
            // tried, and if that gives none either, the level is left out instead of producing an
            // empty folder name.
            std::string d = OnlyNumber(CNPJ);
            if (d.empty())
                if (TDFeSSL* ssl = FConfiguracoes->SSL())
                    d = OnlyNumber(ssl->CertCNPJ());
            if (!d.empty())
                nivel(d);
            break;
        }
        case TTagOrdenacaoPath::opModelo: {
            // An empty description is replaced by the owner's model name, which the download
            // methods rely on, as they pass none.
            std::string m = ModeloDescr;
            if (m.empty() && FConfiguracoes->Owner())
                m = FConfiguracoes->Owner()->GetNomeModeloDFe();
            nivel(nivelSeguro(m));
            break;
        }
        case TTagOrdenacaoPath::opData: {
            // A zero date stands for the current local time. For year 2031, month 5 and day 7, all
            // three flags give 2031/05/07. Without the year flag the month level carries the year
            // itself, 203105/07, so the same month of different years does not share a folder.
            DateTimeParts d = DecodeDateTime(Data == 0 ? DataHoraLocal() : Data);
            char ano[8], mes[4], dia[4];
            std::snprintf(ano, sizeof ano, "%04d", d.year);
            std::snprintf(mes, sizeof mes, "%02d", d.month);
            std::snprintf(dia, sizeof dia, "%02d", d.day);
            if (SepararPorAno)
                nivel(ano);
            if (FSepararPorMes) {
                nivel(SepararPorAno ? std::string(mes) : std::string(ano) + mes);
                if (FSepararPorDia)
                    nivel(dia);
            }
            break;
        }
        case TTagOrdenacaoPath::opLiteral: {
            std::string lit = nivelSeguro(ALiteral);
            // The literal is added only if the path does not already end in it. Trailing slashes
            // are cut from a copy for the comparison: with "/docs/NFe/" and the literal "NFe" the
            // path stays as it is, while "/docs/" becomes "/docs/NFe".
            std::string semBarra = p;
            while (!semBarra.empty() && semBarra.back() == '/')
                semBarra.pop_back();
            if (!lit.empty()
                && !(semBarra.size() >= lit.size()
                     && semBarra.compare(semBarra.size() - lit.size(), lit.size(), lit) == 0))
                nivel(lit);
            break;
        }
        case TTagOrdenacaoPath::opIE: {
            std::string d = OnlyNumber(IE);
            if (!d.empty())
                nivel(d);
            break;
        }
        case TTagOrdenacaoPath::opNenhum: break;
        }
    }
    std::error_code ec;
    // Creates all missing levels at once. A failure goes into ec and is not reported; the path is
    // returned all the same, so a result does not prove that the folder exists.
    fs::create_directories(p, ec);
    return p;
}

// Gives the starting folder for downloads, optionally with one level for the sender's name. An
// unset download folder takes over the general save folder at the first call and keeps it.
std::string TArquivosConf::BaseDownload(const std::string& xNome)
{
    if (DownloadDFe.PathDownload.empty())
        DownloadDFe.PathDownload = PathSalvar();
    if (!DownloadDFe.SepararPorNome || xNome.empty())
        return DownloadDFe.PathDownload;
    std::string nome;
    // Only letters and digits of the name are kept, so "Loja & Cia. 2" becomes "LojaCia2". The
    // cast is required because isalnum is undefined for negative char values, which bytes of
    // accented text can have.
    for (char c : xNome)
        if (std::isalnum(static_cast<unsigned char>(c)))
            nome += c;
    return comBarra(DownloadDFe.PathDownload) + nome;
}

std::string TArquivosConf::GetPathDownload(const std::string& xNome, const std::string& CNPJ, const std::string& IE,
                                           TDateTime Data)
{
    const std::string base = BaseDownload(xNome);
    // "Down" appears in the path only when the literal level is part of OrdenacaoPath; the base
    // folder replaces PathSalvar as the root.
    return GetPath(base, "Down", CNPJ, IE, Data, "");
}

std::string TArquivosConf::GetPathDownloadEvento(TQvTipoEvento tipoEvento, const std::string& xNome,
                                                 const std::string& CNPJ, const std::string& IE, TDateTime Data)
{
    const std::string base = BaseDownload(xNome);
    // Event downloads get two steps: the usual levels with "Evento" as the literal, then a folder
    // for the kind of event below it.
    return ComPastaDoEvento(GetPath(base, "Evento", CNPJ, IE, Data, ""), tipoEvento);
}

std::string TArquivosConf::ComPastaDoEvento(const std::string& APath, TQvTipoEvento tipoEvento) const
{
    // The event folder follows the same switch as the literal level; with it off, the path comes
    // back untouched and no folder is created here.
    if (!AdicionarLiteral)
        return APath;
    const std::string p = comBarra(APath) + nivelSeguro(TipoEventoParaLiteral(tipoEvento));
    std::error_code ec;
    fs::create_directories(p, ec);
    return p;
}

void TArquivosConf::Assign(const TArquivosConf& De)
{
    // The getters resolve the source's defaults first, so this object receives the folders the
    // source actually uses, even where none had been set there.
    FPathSalvar = De.PathSalvar();
    FPathSchemas = De.PathSchemas();
    FIniServicos = De.IniServicos();
    Salvar = De.Salvar;
    AdicionarLiteral = De.AdicionarLiteral;
    SepararPorCNPJ = De.SepararPorCNPJ;
    SepararPorIE = De.SepararPorIE;
    SepararPorModelo = De.SepararPorModelo;
    // Month before day: the month setter can clear the day flag, and the day setter then puts the
    // final value in place.
    SetSepararPorMes(De.SepararPorMes());
    SetSepararPorDia(De.SepararPorDia());
    DownloadDFe = De.DownloadDFe;
    OrdenacaoPath = De.OrdenacaoPath;
}

void TArquivosConf::GravarIni(TIniFile& AIni) const
{
    const std::string& s = FConfiguracoes->SessaoIni;
    // This part has no shared keys, so without a session name nothing is saved, and LerIni
    // likewise leaves the fields alone.
    if (s.empty())
        return;
    // Written through the getters, so a default folder is resolved and stored as a full path and
    // later read back like a chosen one.
    AIni.WriteString(s, "PathSalvar", PathSalvar());
    AIni.WriteString(s, "PathSchemas", PathSchemas());
    AIni.WriteString(s, "IniServicos", IniServicos());
    AIni.WriteBool(s, "SalvarArq", Salvar);
    AIni.WriteBool(s, "AdicionarLiteral", AdicionarLiteral);
    AIni.WriteBool(s, "SepararPorCNPJ", SepararPorCNPJ);
    AIni.WriteBool(s, "SepararPorIE", SepararPorIE);
    AIni.WriteBool(s, "SepararPorModelo", SepararPorModelo);
    AIni.WriteBool(s, "SepararPorAno", SepararPorAno);
    AIni.WriteBool(s, "SepararPorMes", FSepararPorMes);
    AIni.WriteBool(s, "SepararPorDia", FSepararPorDia);
    AIni.WriteString(s, "Download.PathDownload", DownloadDFe.PathDownload);
    AIni.WriteBool(s, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

void TArquivosConf::LerIni(const TIniFile& AIni)
{
    const std::string& s = FConfiguracoes->SessaoIni;
    if (s.empty())
        return;
    // Taken as written in the INI; trimming and the closing slash are added when PastaPadrao next
    // handles the folder fields.
    FPathSalvar = AIni.ReadString(s, "PathSalvar", FPathSalvar);
    FPathSchemas = AIni.ReadString(s, "PathSchemas", FPathSchemas);
    FIniServicos = AIni.ReadString(s, "IniServicos", FIniServicos);
    Salvar = AIni.ReadBool(s, "SalvarArq", Salvar);
    AdicionarLiteral = AIni.ReadBool(s, "AdicionarLiteral", AdicionarLiteral);
    SepararPorCNPJ = AIni.ReadBool(s, "SepararPorCNPJ", SepararPorCNPJ);
    SepararPorIE = AIni.ReadBool(s, "SepararPorIE", SepararPorIE);
    SepararPorModelo = AIni.ReadBool(s, "SepararPorModelo", SepararPorModelo);
    SepararPorAno = AIni.ReadBool(s, "SepararPorAno", SepararPorAno);
    // The setters keep the day-within-month rule for hand-edited files: month off with day on ends
    // with both on, because the day is applied last.
    SetSepararPorMes(AIni.ReadBool(s, "SepararPorMes", FSepararPorMes));
    SetSepararPorDia(AIni.ReadBool(s, "SepararPorDia", FSepararPorDia));
    DownloadDFe.PathDownload = AIni.ReadString(s, "Download.PathDownload", DownloadDFe.PathDownload);
    DownloadDFe.SepararPorNome = AIni.ReadBool(s, "Download.SepararPorNome", DownloadDFe.SepararPorNome);
}

// -------------------------------------------------------------- TRespTecConf

void TRespTecConf::Assign(const TRespTecConf& De)
{
    IdCSRT = De.IdCSRT;
    CSRT = De.CSRT;
}

void TRespTecConf::GravarIni(TIniFile& AIni) const
{
    // Both keys belong to the session section, so without its name there is nowhere to write them.
    const std::string& s = FConfiguracoes->SessaoIni;
    if (s.empty())
        return;
    AIni.WriteInteger(s, "IdCSRT", IdCSRT);
    AIni.WriteString(s, "CSRT", CSRT);
}

void TRespTecConf::LerIni(const TIniFile& AIni)
{
    const std::string& s = FConfiguracoes->SessaoIni;
    if (s.empty())
        return;
    IdCSRT = AIni.ReadInteger(s, "IdCSRT", IdCSRT);
    CSRT = AIni.ReadString(s, "CSRT", CSRT);
}

// ------------------------------------------------------------ TConfiguracoes

TConfiguracoes::TConfiguracoes(TQvDFe* AOwner) : FOwner(AOwner) {}

TConfiguracoes::TConfiguracoes(TQvDFe* AOwner, std::string aSessaoIni)
    : SessaoIni(std::move(aSessaoIni)), FOwner(AOwner)
{}

TConfiguracoes::~TConfiguracoes() = default;

// Second step of construction: the constructors only store the owner and session name. Assign,
// GravarIni, LerIni and LerParams use the parts without checking them, so this must run before
// those. FGeral stands for the whole set, and a repeated call does nothing.
void TConfiguracoes::Criar()
{
    if (FGeral)
        return;
    FGeral = CriaGeral();
    FWebServices = CriaWebServices();
    FCertificados = CriaCertificados();
    FArquivos = CriaArquivos();
    FRespTec = CriaRespTec();
}

// Null when there is no owner or the owner has no TDFeSSL to give. The setters therefore test the
// result at each use and do not keep the pointer.
TDFeSSL* TConfiguracoes::SSL() const { return FOwner ? FOwner->SSLOuNada() : nullptr; }

// Each factory hands the new part a pointer back to this object, through which it reaches SSL(),
// SessaoIni, the INI key and the other parts. The parts are owned here, so the pointer must not be
// used beyond this object's life.
std::unique_ptr<TGeralConf> TConfiguracoes::CriaGeral() { return std::make_unique<TGeralConf>(this); }
std::unique_ptr<TWebServicesConf> TConfiguracoes::CriaWebServices() { return std::make_unique<TWebServicesConf>(this); }
std::unique_ptr<TCertificadosConf> TConfiguracoes::CriaCertificados()
{
    return std::make_unique<TCertificadosConf>(this);
}
std::unique_ptr<TArquivosConf> TConfiguracoes::CriaArquivos() { return std::make_unique<TArquivosConf>(this); }
std::unique_ptr<TRespTecConf> TConfiguracoes::CriaRespTec() { return std::make_unique<TRespTecConf>(this); }

// Both objects must have been through Criar. Only the contents of the parts are copied: SessaoIni,
// ChaveCryptINI and the owner stay those of this object.
void TConfiguracoes::Assign(const TConfiguracoes& De)
{
    FGeral->Assign(*De.FGeral);
    FWebServices->Assign(*De.FWebServices);
    FCertificados->Assign(*De.FCertificados);
    FArquivos->Assign(*De.FArquivos);
    FRespTec->Assign(*De.FRespTec);
}

void TConfiguracoes::GravarIni(TIniFile& AIni) const
{
    FGeral->GravarIni(AIni);
    FWebServices->GravarIni(AIni);
    FCertificados->GravarIni(AIni);
    FArquivos->GravarIni(AIni);
    FRespTec->GravarIni(AIni);
}

// SessaoIni and ChaveCryptINI have to be set first, since the parts consult them while reading.
// Values are applied part by part, so an exception in one leaves the earlier ones already changed.
void TConfiguracoes::LerIni(const TIniFile& AIni)
{
    FGeral->LerIni(AIni);
    FWebServices->LerIni(AIni);
    FCertificados->LerIni(AIni);
    FArquivos->LerIni(AIni);
    FRespTec->LerIni(AIni);
}

void TConfiguracoes::LerParams(const std::string& NomeArqParams)
{
    std::error_code ec;
    // A file named explicitly must exist, so its absence is an error here, unlike
    // TWebServicesConf::LerParams, which falls back to the built-in text. The lines read replace
    // the whole parameter list.
    if (!fs::is_regular_file(NomeArqParams, ec))
        throw EQvDFeException("Arquivo de Parâmetro não encontrado: " + NomeArqParams);
    std::ifstream in(NomeArqParams, std::ios::binary);
    std::vector<std::string> linhas;
    std::string l;
    while (std::getline(in, l)) {
        if (!l.empty() && l.back() == '\r')
            l.pop_back();
        linhas.push_back(l);
    }
    FWebServices->SetParams(linhas);
}

// --------------------------------------------------- built-in services text

const std::string& TextoServicosEmbutido()
{
    // Each state's sections send the lookup to its authorizer's sections;
    // the authorizers' addresses come from the services file the shop
    // installs in the program folder (QvServicos.ini).
    static const std::string texto = [] {
        // One row per state: its code, then the authorizer for each of the two document models. A
        // state's own code in a column means that it authorizes that model itself.
        struct Uf {
            const char* uf;
            const char* nfe;
            const char* nfce;
        };
        static const Uf ufs[] = {
            {"AC", "SVRS", "SVRS"}, {"AL", "SVRS", "SVRS"}, {"AP", "SVRS", "SVRS"}, {"AM", "AM", "AM"},
            {"BA", "BA", "SVRS"},   {"CE", "SVRS", "SVRS"}, {"DF", "SVRS", "SVRS"}, {"ES", "SVRS", "SVRS"},
            {"GO", "GO", "GO"},     {"MA", "SVAN", "SVRS"}, {"MT", "MT", "MT"},     {"MS", "MS", "MS"},
            {"MG", "MG", "MG"},     {"PA", "SVRS", "SVRS"}, {"PB", "SVRS", "SVRS"}, {"PR", "PR", "PR"},
            {"PE", "PE", "SVRS"},   {"PI", "SVRS", "SVRS"}, {"RJ", "SVRS", "SVRS"}, {"RN", "SVRS", "SVRS"},
            {"RS", "RS", "RS"},     {"RO", "SVRS", "SVRS"}, {"RR", "SVRS", "SVRS"}, {"SC", "SVRS", "SVRS"},
            {"SP", "SP", "SP"},     {"SE", "SVRS", "SVRS"}, {"TO", "SVRS", "SVRS"},
        };
        // Built once, at the first call, and shared by reference afterwards; C++ guarantees that
        // the initialisation of a local static runs a single time even with several threads.
        std::string t = "; Servicos dos DFe: enderecos no arquivo QvServicos.ini da pasta do programa\r\n";
        for (const char* modelo : {"NFe", "NFCe"}) {
            for (const char* amb : {"P", "H"}) {
                // Starts empty for each pair of model and environment, because the section names
                // contain both.
                std::vector<std::string> autorizadores;
                for (const Uf& u : ufs) {
                    std::string aut = std::string(modelo) == "NFe" ? u.nfe : u.nfce;
                    // A state served by another gets a pointer to that one's section: BA with NFCe
                    // and P yields "[NFCe_BA_P]" and "Usar=NFCe_SVRS_P". A state serving itself
                    // gets a section without keys, such as "[NFe_SP_P]".
                    if (aut != u.uf) {
                        t += std::string("[") + modelo + "_" + u.uf + "_" + amb + "]\r\nUsar=" + modelo + "_" + aut
                             + "_" + amb + "\r\n\r\n";
                        // Many states share an authorizer, so each is noted once to avoid repeated
                        // sections. NFe collects SVRS and SVAN, NFCe only SVRS. With 27 states
                        // that makes 29 and 28 sections per environment, 114 in all.
                        if (std::find(autorizadores.begin(), autorizadores.end(), aut) == autorizadores.end())
                            autorizadores.push_back(aut);
                    } else {
                        t += std::string("[") + modelo + "_" + u.uf + "_" + amb + "]\r\n\r\n";
                    }
                }
                // Shared authorizers are not states and have no row of their own, so their
                // sections are added here; otherwise the Usar entries would name sections absent
                // from this text.
                for (const auto& aut : autorizadores)
                    t += "[" + std::string(modelo) + "_" + aut + "_" + amb + "]\r\n\r\n";
            }
        }
        return t;
    }();
    return texto;
}

} // namespace qvfiscal
