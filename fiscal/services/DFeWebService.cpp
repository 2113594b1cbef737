/*
 * Runs one SOAP call from preparation to saved answer, with Executar as the driver. The request in
 * DadosMsg is wrapped into EnvelopeSoap, the raw answer arrives in RetornoWS, and the element a
 * service looks for is cut out into RetWS. The steps that depend on the concrete service only
 * report an error in their form here. The owner supplies the transport, the log, the file saving
 * and the event handlers, and the settings decide what is saved and shown. Errors pass through
 * RelatarErro or RelancarFalhaDeTransporte, which mask their texts first.
 */
#include "fiscal/services/DFeWebService.h"

#include "fiscal/base/FalhaDeConexao.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/Gerador.h"
#include "fiscal/base/MascaraToken.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/QvXmlWriter.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlDeclaracao.h"
#include "fiscal/services/ConsStatServ.h"
#include "fiscal/services/SafeText.h"

#include <cstdio>

namespace qvfiscal {

namespace {

// Socket connect time-out and the WinHTTP request time-out of the HTTPS
// layer's two families of error codes.
constexpr int kSocketTimeOut = 10060;
constexpr int kWinHttpTimeOut = 12002;

// One displayer for the whole process, built on first use and returned by reference so that the
// setter and RegistrarLog work on the same object.
std::function<void(const std::string&)>& exibidorDeMensagens()
{
    static std::function<void(const std::string&)> exibidor;
    return exibidor;
}

// The tag is left open at its end so that attributes such as xmlns may follow the name; case is
// ignored.
bool temAssinatura(const std::string& texto) { return LowerAscii(texto).find("<signature") != std::string::npos; }

// Position of "<" + nome followed by a blank or ">", in the upper-cased text.
size_t aberturaDe(const std::string& maiusculo, const std::string& nome)
{
    const std::string procura = "<" + nome;
    size_t p = maiusculo.find(procura);
    while (p != std::string::npos) {
        const size_t depois = p + procura.size();
        if (depois < maiusculo.size()) {
            // The character after the name must end it: a search for "NFE" passes over "<NFEPROC>"
            // and goes on from the next position. A self-closed "<NFE/>" does not count as an
            // opening.
            const char c = maiusculo[depois];
            if (c == ' ' || c == '>' || c == '\t' || c == '\r' || c == '\n')
                return p;
        }
        p = maiusculo.find(procura, p + 1);
    }
    return std::string::npos;
}

// Positions are found in maiusculo and used to cut texto, so both must be the same text with equal
// length, differing only in case. An element that is not found gives an empty string.
std::string extrair(const std::string& texto, const std::string& maiusculo, const std::string& nome, bool manterTags,
                    bool procurarPrefixo)
{
    const std::string nomeMaiusculo = UpperAscii(nome);
    const size_t abre = aberturaDe(maiusculo, nomeMaiusculo);
    if (abre == std::string::npos) {
        if (!procurarPrefixo)
            return {};
        // The name was not found bare, so it is looked for behind a namespace prefix. The search
        // starts at 1 because a "<" has to stand before the colon.
        const size_t doisPontos = maiusculo.find(":" + nomeMaiusculo, 1);
        if (doisPontos == std::string::npos)
            return {};
        const size_t menor = maiusculo.rfind('<', doisPontos);
        if (menor == std::string::npos)
            return {};
        // In "<soap:Body>" the "<" is at 0 and the colon at 5, so four characters from position 1
        // give "soap". The second pass looks for "soap:Body" with the prefix search off, which
        // ends the recursion.
        const std::string prefixo = texto.substr(menor + 1, doisPontos - menor - 1);
        return extrair(texto, maiusculo, prefixo + ":" + nome, manterTags, false);
    }
    const size_t fimAbertura = maiusculo.find('>', abre);
    const std::string fechamento = "</" + nomeMaiusculo + ">";
    const size_t fecha = maiusculo.find(fechamento);
    if (fimAbertura == std::string::npos || fecha == std::string::npos)
        return {};
    // The comparison keeps the unsigned subtraction from wrapping round when the closing tag
    // stands before the opening one.
    if (manterTags)
        return fecha + fechamento.size() > abre ? texto.substr(abre, fecha + fechamento.size() - abre) : std::string();
    // For "<a>xy</a>" the opening ends at 2 and the closing starts at 5: two characters from
    // position 3 give "xy".
    return fecha > fimAbertura ? texto.substr(fimAbertura + 1, fecha - fimAbertura - 1) : std::string();
}

} // namespace

// The text is upper-cased once here and shared by both passes. An empty result can mean a missing
// element, a missing closing tag or, without the tags, an element with no content.
std::string ExtrairElemento(const std::string& texto, const std::string& nome, bool manterTags)
{
    if (nome.empty())
        return {};
    return extrair(texto, UpperAscii(texto), nome, manterTags, true);
}

// ----------------------------------------------------------------- creation

TDFeWebService::TDFeWebService(TQvDFe* AOwner)
    : FPDFeOwner(AOwner), FPConfiguracoes(AOwner ? &AOwner->Configuracoes() : nullptr)
{
    // Clear() is virtual: each concrete service's constructor calls it.
}

// Replaces the displayer for all services of the process; an empty function turns the display off.
void TDFeWebService::DefinirExibidorDeMensagens(std::function<void(const std::string&)> exibidor)
{
    exibidorDeMensagens() = std::move(exibidor);
}

// Drops the data of the previous call but leaves URL, Servico, SoapAction and EnvelopeSoap, which
// the later steps set again.
void TDFeWebService::Clear()
{
    DadosMsg.clear();
    RetornoWS.clear();
    RetWS.clear();
    Msg.clear();
    FFalhaDoEnvio = {};
}

// The writing options both kinds of writer take from the settings.
template <class Opcoes> static void copiarOpcoesDeEscrita(const TConfiguracoes& c, Opcoes& opcoes)
{
    opcoes.FormatoAlerta = c.Geral().FormatoAlerta();
    opcoes.RetirarAcentos = c.Geral().RetirarAcentos;
    opcoes.RetirarEspacos = c.Geral().RetirarEspacos;
    opcoes.IdentarXML = c.Geral().IdentarXML;
    opcoes.QuebraLinha = c.WebServices().QuebradeLinha;
}

void TDFeWebService::AplicarOpcoesGerador(TGeradorOpcoes& opcoes)
{
    // Without settings the caller's options and the process-wide time zone stay as they were.
    if (!FPConfiguracoes)
        return;
    copiarOpcoesDeEscrita(*FPConfiguracoes, opcoes);
    // Both writers take their offsets from the process-wide time-zone
    // setting: it becomes the component's, as for the notes, so a time moved
    // into the component's zone is written with that zone's offset.
    TimeZoneConfGlobal().Assign(FPConfiguracoes->WebServices().TimeZoneConf);
}

void TDFeWebService::AplicarOpcoesEscritor(TQvXmlWriterOptions& opcoes)
{
    if (!FPConfiguracoes)
        return;
    copiarOpcoesDeEscrita(*FPConfiguracoes, opcoes);
    TimeZoneConfGlobal().Assign(FPConfiguracoes->WebServices().TimeZoneConf);
}

// ------------------------------------------------------------ log and errors

void TDFeWebService::RegistrarLog(const std::string& AMsg, bool Exibir)
{
    if (AMsg.empty() || !FPDFeOwner)
        return;
    const std::string texto = MascaraToken(AMsg);
    // The owner's log comes first and can claim the message through tratado. Otherwise the
    // displayer shows it, provided that Exibir and the Visualizar setting are both on.
    bool tratado = false;
    FPDFeOwner->FazerLog(texto, tratado);
    if (!tratado && Exibir && FPConfiguracoes && FPConfiguracoes->WebServices().Visualizar && exibidorDeMensagens())
        exibidorDeMensagens()(texto);
}

void TDFeWebService::RelatarErro(const std::string& AMsg, const std::exception* E)
{
    // With no owner to raise the error, it is thrown from here, the message first and the text of
    // E on a second line.
    if (!FPDFeOwner) {
        std::string t = AMsg;
        if (E)
            t = AMsg.empty() ? std::string(E->what()) : AMsg + "\r\n" + E->what();
        throw EQvDFeException(MascaraToken(t));
    }
    if (E) {
        // The owner gets a new exception with only the masked text, so the original type is not
        // passed on. It lives on this stack frame and must not be kept after the call.
        const EQvDFeException mascarada(MascaraToken(E->what()));
        FPDFeOwner->GerarException(MascaraToken(AMsg), &mascarada);
    } else {
        FPDFeOwner->GerarException(MascaraToken(AMsg), nullptr);
    }
}

// -------------------------------------------------------------- preparation

void TDFeWebService::PrepararServico()
{
    // Clearing comes first so that no answer of an earlier call is left if one of the steps below
    // fails.
    Clear();
    DefinirURL();
    if (URL.empty())
        RelatarErro("URL não definida para: " + ClassName());
    DefinirServicoEAction();
    if (Servico.empty())
        RelatarErro("Servico não definido para: " + ClassName());
    if (SoapAction.empty())
        RelatarErro("SoapAction não definido para: " + ClassName());
    // "*" stands for a service without an action: it passes the check for an empty value and only
    // then becomes empty.
    if (SoapAction == "*")
        SoapAction.clear();
}

void TDFeWebService::DefinirServicoEAction()
{
    Servico.clear();
    SoapAction.clear();
    RelatarErro("DefinirServicoEAction não implementado para: " + ClassName());
}

void TDFeWebService::DefinirURL() { RelatarErro("DefinirURL não implementado para: " + ClassName()); }

void TDFeWebService::DefinirDadosMsg()
{
    DadosMsg.clear();
    RelatarErro("DefinirDadosMsg não implementado para: " + ClassName());
}

bool TDFeWebService::TratarResposta()
{
    RelatarErro("TratarResposta não implementado para: " + ClassName());
    return false;
}

std::string TDFeWebService::GerarVersaoDadosSoap()
{
    RelatarErro("GerarVersaoDadosSoap não implementado para: " + ClassName());
    return {};
}

std::string TDFeWebService::GerarCodigoUFSoap()
{
    return "<cUF>" + std::to_string(FPConfiguracoes ? FPConfiguracoes->WebServices().UFCodigo() : 0) + "</cUF>";
}

std::string TDFeWebService::MontarCabecalho() { return GerarCodigoUFSoap() + GerarVersaoDadosSoap(); }

std::string TDFeWebService::RaizWsdl()
{
    return (FPDFeOwner ? FPDFeOwner->GetNameSpaceURI() : std::string()) + "/wsdl/";
}

// The clock is read at each call, so the request and the answer of one transmission can carry
// different stamps when they are seconds apart.
std::string TDFeWebService::PrefixoDosArquivos() { return CarimboDeTempo(Relogio().Agora()); }

// ----------------------------------------------------------------- envelope

void TDFeWebService::MontarEnvelopeSoap()
{
    const std::string ns = EscapeXmlEstrito(Servico, "Servico");
    std::string e = "<" + SoapVersion + ":Envelope " + SoapEnvelopeAtributtes + ">";
    // A service with no HeaderElement sends an envelope without a Header.
    if (!HeaderElement.empty()) {
        e += "<" + SoapVersion + ":Header>";
        e += "<" + HeaderElement + " xmlns=\"" + ns + "\">" + MontarCabecalho() + "</" + HeaderElement + ">";
        e += "</" + SoapVersion + ":Header>";
    }
    e += "<" + SoapVersion + ":Body>";
    // DadosMsg is already markup and goes in unescaped; escaping it would turn the request into
    // plain text.
    e += "<" + BodyElement + " xmlns=\"" + ns + "\">" + DadosMsg + "</" + BodyElement + ">";
    e += "</" + SoapVersion + ":Body>";
    e += "</" + SoapVersion + ":Envelope>";
    EnvelopeSoap = e;
}

// -------------------------------------------------------------------- files

void TDFeWebService::GravarPedido()
{
    // An empty ArqEnv means that the service keeps no request files.
    if (ArqEnv.empty() || !FPDFeOwner || !FPConfiguracoes)
        return;
    const std::string prefixo = PrefixoDosArquivos();
    // The two Salvar settings are independent: the general one saves the bare message, the
    // web-services one the envelope. With ArqEnv "ped-sta" the names end in "-ped-sta.xml" and
    // "-ped-sta-soap.xml".
    if (FPConfiguracoes->Geral().Salvar)
        FPDFeOwner->Gravar(prefixo + "-" + ArqEnv + ".xml", DadosMsg, "", temAssinatura(DadosMsg));
    if (FPConfiguracoes->WebServices().Salvar)
        FPDFeOwner->Gravar(prefixo + "-" + ArqEnv + "-soap.xml", EnvelopeSoap, "", temAssinatura(EnvelopeSoap));
}

void TDFeWebService::GravarResposta()
{
    if (ArqResp.empty() || !FPDFeOwner || !FPConfiguracoes)
        return;
    const std::string prefixo = PrefixoDosArquivos();
    if (FPConfiguracoes->Geral().Salvar)
        FPDFeOwner->Gravar(prefixo + "-" + ArqResp + ".xml", RetWS, "", true);
    // RetornoWS is the whole answer as received, RetWS only the part cut out of it, so this file
    // can hold text when the other has none.
    if (FPConfiguracoes->WebServices().Salvar)
        FPDFeOwner->Gravar(prefixo + "-" + ArqResp + "-soap.xml", RetornoWS, "", true);
}

// ------------------------------------------------------------------ sending

void TDFeWebService::TransmitirEnvelope()
{
    RetWS.clear();
    RetornoWS.clear();
    FFalhaDoEnvio = {};
    TDFeSSL* ssl = FPDFeOwner ? FPDFeOwner->SSLOuNada() : nullptr;

    // A list without the authorities' addresses names no server: nothing is
    // sent, and the operator reads why.
    if (EnderecoNaoInstalado(URL))
        throw EQvDFeExceptionConfiguracao(
            FalhaDeConfiguracao("a lista de serviços da SEFAZ não está instalada (o endereço " + URL
                                + " é um marcador): instale a lista nas configurações da NFC-e"));

    // An expired certificate is refused before any connection is made.
    if (FPConfiguracoes && ssl) {
        const TCertificadosConf& cert = FPConfiguracoes->Certificados();
        if ((!cert.NumeroSerie().empty() || !cert.DadosPFX().empty() || !cert.ArquivoPFX().empty())
            && cert.VerificarValidade) {
            // The certificate has to be loaded before its expiry date can be read.
            ssl->CarregarCertificadoSeNecessario();
            const TDateTime vencimento = ssl->CertDataVenc();
            if (Relogio().Agora() > vencimento) {
                const DateTimeParts p = DecodeDateTime(vencimento);
                char data[16];
                std::snprintf(data, sizeof data, "%02d/%02d/%04d", p.day, p.month, p.year);
                throw EQvDFeExceptionConfiguracao(std::string("Data de Validade do Certificado já expirou: ") + data);
            }
        }
    }

    // The envelope goes out as UTF-8 with its declaration, unless it is
    // signed (then exactly as built).
    const std::string tipo = LowerAscii(MimeType);
    // An empty MimeType counts as XML.
    if ((MimeType.empty() || tipo.find("xml") != std::string::npos) && !EnvelopeSoap.empty()
        && !temAssinatura(EnvelopeSoap))
        EnvelopeSoap = ComDeclaracaoUTF8(EnvelopeSoap);

    // Each pass is one attempt, and only OnTransmitError can ask for another by setting retentar.
    // The loop keeps no count, so the handler has to decide when to stop. The checks above throw
    // outside the loop and never reach that handler.
    bool retentar = true;
    while (retentar) {
        retentar = false;
        RetWS.clear();
        RetornoWS.clear();
        int httpResultCode = 0;
        int internalErrorCode = 0;
        try {
            // An assigned OnTransmit takes the place of the HTTPS layer. It reports a failure by
            // throwing or by a non-zero internal code, which is turned into an exception below so
            // that both take the same path.
            if (FPDFeOwner && FPDFeOwner->OnTransmit) {
                std::string resposta;
                FPDFeOwner->OnTransmit(EnvelopeSoap, URL, SoapAction, MimeType, resposta, httpResultCode,
                                       internalErrorCode);
                RetornoWS = resposta;
                if (internalErrorCode != 0)
                    throw EQvDFeException("Erro ao Transmitir");
            } else if (ssl) {
                try {
                    RetornoWS =
                        ssl->Enviar(EnvelopeSoap, URL, SoapAction, MimeType, AuthorizationHeader, ValidateReturnCode);
                } catch (...) {
                    // The codes are copied before the exception leaves, because the outer handler
                    // needs them to choose between time-out, retry and failure.
                    httpResultCode = ssl->HTTPResultCode();
                    internalErrorCode = ssl->InternalErrorCode();
                    throw;
                }
                httpResultCode = ssl->HTTPResultCode();
                internalErrorCode = ssl->InternalErrorCode();
            } else {
                throw EQvDFeException("Componente DFe não associado");
            }
        } catch (const std::exception& e) {
            bool tratado = false;
            if (FPDFeOwner && FPDFeOwner->OnTransmitError)
                FPDFeOwner->OnTransmitError(httpResultCode, internalErrorCode, URL, EnvelopeSoap, SoapAction, retentar,
                                            tratado);
            // A socket time-out (10060) is thrown even if the handler asked for a retry or marked
            // it as handled. For other errors, retentar leads to a new attempt, and tratado alone
            // ends the loop without an exception, so Executar goes on to TratarResposta.
            if (internalErrorCode == kSocketTimeOut || (!retentar && !tratado)) {
                FalhaDeConexao falha = ssl ? ssl->Falha() : FalhaDeConexao{};
                // The server answered, with an HTTP error instead of the service.
                if (falha.natureza == NaturezaDaFalha::Nenhuma && httpResultCode != 0)
                    falha = FalhaDoStatusHttp(httpResultCode, HostDoEndereco(URL));
                // Stored before the next line, which does not return, so that the details of the
                // failure outlive the exception.
                FFalhaDoEnvio = falha;
                RelancarFalhaDeTransporte(e, internalErrorCode, falha);
            }
        }
    }
}

std::string TDFeWebService::FalhaDeConfiguracao(const std::string& causa) const
{
    // Only the last part of the service address is shown: ".../wsdl/NFeStatusServico4" gives
    // "NFeStatusServico4". Without a slash, npos + 1 wraps to 0 and the whole text is kept.
    const std::string nome = Servico.empty() ? ClassName() : Servico.substr(Servico.find_last_of('/') + 1);
    return MascaraToken("Falha de configuração no serviço " + nome + " da SEFAZ: " + causa + ".");
}

// Leaves by an exception on every path. The order counts: a configuration fault is recognised
// before the time-outs, whatever the error code says.
void TDFeWebService::RelancarFalhaDeTransporte(const std::exception& e, int internalErrorCode,
                                               const FalhaDeConexao& falha)
{
    // A fault of the configuration is told as what it is: the service and
    // the cause, never as a service down.
    if (falha.deConfiguracao())
        throw EQvDFeExceptionConfiguracao(FalhaDeConfiguracao(falha.causa));
    const std::string texto = TextoDeFalha(e);
    // Puts the explanation of the failure, when there is one, on the line before the technical
    // message.
    auto comFalha = [&](const std::string& mensagem) {
        return MascaraToken(texto.empty() ? mensagem : texto + "\r\n" + mensagem);
    };
    if (internalErrorCode == kSocketTimeOut)
        throw EQvDFeExceptionTimeOut(comFalha("Connection Time Out"));
    // The type is tested as well as the code, so a time-out raised without the WinHTTP code still
    // reaches the caller as a time-out.
    if (internalErrorCode == kWinHttpTimeOut || dynamic_cast<const EQvDFeExceptionTimeOut*>(&e))
        throw EQvDFeExceptionTimeOut(comFalha(e.what()));
    throw EQvDFeException(comFalha(e.what()));
}

// ----------------------------------------------------------------- answers

void TDFeWebService::ExigirResposta()
{
    // Tells two failures apart: nothing was received, or something came without the expected
    // element, in which case the raw answer is added to the message.
    if (!RetWS.empty())
        return;
    if (RetornoWS.empty())
        throw EQvDFeException("Erro ao obter resposta do webservice.");
    throw EQvDFeException(MascaraToken("Erro ao obter resposta do webservice.\r\n" + RetornoWS));
}

// Names are tried in the given order and the first with content wins, so the preferred element
// goes first. An element holding only blanks counts as absent, and when none is found
// ExigirResposta throws.
void TDFeWebService::ExtrairRetorno(std::initializer_list<const char*> elementos)
{
    RetWS.clear();
    for (const char* nome : elementos) {
        RetWS = Trim(ExtrairElemento(RetornoWS, nome));
        if (!RetWS.empty())
            break;
    }
    ExigirResposta();
}

void TDFeWebService::AssinarDados(const std::string& ConteudoXML, const std::string& docElement,
                                  const std::string& infElement, const std::string& MsgErro,
                                  const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                  const std::string& IdSignature)
{
    try {
        // Needs an owner. If signing throws, the assignment does not take place and DadosMsg keeps
        // its earlier content.
        DadosMsg = FPDFeOwner->SSL().Assinar(ConteudoXML, docElement, infElement, SignatureNode, SelectionNamespaces,
                                             IdSignature, "", "");
    } catch (const std::exception& e) {
        RelatarErro(MsgErro.empty() ? std::string(e.what()) : MsgErro + "\r\n" + e.what());
    }
}

// --------------------------------------------------------------------- call

bool TDFeWebService::Executar()
{
    RegistrarLog("Inicio " + ClassName(), false);
    // Runs before the guard below exists, so an error in the preparation leaves without
    // EncerrarServico.
    PrepararServico();

    // EncerrarServico runs on every exit from here on.
    struct Encerramento {
        TDFeWebService* servico;
        ~Encerramento()
        {
            // An exception leaving a destructor would end the program, so errors of the closing
            // step are swallowed.
            try {
                servico->EncerrarServico();
            } catch (...) {}
        }
    } encerramento{this};

    // The order is fixed: the envelope copies DadosMsg, and GravarPedido saves both before
    // anything is sent, so the request is on file even if the transmission fails. Errors up to
    // there are outside the try below and leave without the "ERRO: " log entry.
    DefinirDadosMsg();
    if (TemIntegrador())
        PrepararIntegrador();
    MontarEnvelopeSoap();
    GravarPedido();

    bool resultado = false;
    try {
        TransmitirEnvelope();
        // Holds an error from reading the answer, or from the OnTransmitted handler, until the
        // answer is on record. OnTransmitted is not called when TratarResposta throws.
        std::exception_ptr falha;
        try {
            resultado = TratarResposta();
            if (FPDFeOwner && FPDFeOwner->OnTransmitted)
                FPDFeOwner->OnTransmitted(EnvelopeSoap,
                                          FPDFeOwner->SSLOuNada() ? FPDFeOwner->SSLOuNada()->HTTPResultCode() : 0);
        } catch (...) {
            falha = std::current_exception();
        }
        // The answer is logged and saved even when reading it failed.
        RegistrarLog(TextoDeLog(), true);
        GravarResposta();
        // Thrown again inside the outer try, so the handlers below treat it like an error of the
        // transmission.
        if (falha)
            std::rethrow_exception(falha);
    } catch (const EQvDFeException& e) {
        // The log handler can settle the error by setting tratado. The method then returns
        // resultado, which is false unless TratarResposta had already returned true.
        bool tratado = false;
        if (FPDFeOwner)
            FPDFeOwner->FazerLog(MascaraToken(std::string("ERRO: ") + e.what()), tratado);
        if (!tratado)
            throw;
    } catch (const std::exception& e) {
        // Other exception types go through RelatarErro, which gives them the component's form; if
        // that returns, the call counts as failed.
        resultado = false;
        RelatarErro(TextoDeFalha(e), &e);
    }
    return resultado;
}

} // namespace qvfiscal
