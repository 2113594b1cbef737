/*
 * Joins a document component's settings, its SSL facade and the text that lists its web services.
 * Configuracoes() builds the settings on first use and pushes them into the facade; saving,
 * service look-ups and schema look-ups all go through it. A service look-up searches the INI
 * sections in FIniParams, follows their "Usar" entries until it has an address, and then lets the
 * schema folder settle the version. Failures while saving go to the log event first, and its
 * handler can mark them as handled, in which case no exception leaves.
 */
#include "fiscal/base/QvDFe.h"

#include "fiscal/base/CodeTable.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/MascaraToken.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/TimeZoneConf.h"
#include "fiscal/base/XmlDeclaracao.h"

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <fstream>

namespace qvfiscal {

namespace fs = std::filesystem;

namespace {

// Versions are compared as whole hundredths, 3.10 as 310, so the rounding of doubles cannot decide
// between two of them.
long centesimos(double v) { return std::lround(v * 100.0); }

// A name built from document data must not climb out of its folder.
bool nomeSeguro(const std::string& nome)
{
    // The test is made per path component: "a/../b" is refused, while "a..b" is an ordinary name.
    for (const auto& parte : fs::path(nome))
        if (parte == "..")
            return false;
    return nome.find('\\') == std::string::npos && nome.find('\0') == std::string::npos;
}

} // namespace

TQvDFe::TQvDFe() : FSSL(std::make_unique<TDFeSSL>()) {}

TQvDFe::~TQvDFe()
{
    // The settings forward to the facade: they go first.
    FConfiguracoes.reset();
    FSSL.reset();
}

std::unique_ptr<TConfiguracoes> TQvDFe::CriaConfiguracoes() { return std::make_unique<TConfiguracoes>(this); }

TConfiguracoes& TQvDFe::Configuracoes()
{
    // FConfiguracoes is set before the calls below: PassarConfiguracoesAoSSL dereferences it, and
    // a call back into this method from there finds the object instead of building a second one.
    if (!FConfiguracoes) {
        FConfiguracoes = CriaConfiguracoes();
        FConfiguracoes->Criar();
        PassarConfiguracoesAoSSL();
        FIniParams = TIniFile(FConfiguracoes->Arquivos().IniServicos());
        // Only the file name is known so far. The false flag makes the first look-up load the
        // services text.
        FIniParamsCarregado = false;
        FURLsLidas.clear();
    }
    return *FConfiguracoes;
}

void TQvDFe::PassarConfiguracoesAoSSL()
{
    // Uses the pointer directly instead of Configuracoes(), so the settings must exist before this
    // is called.
    TConfiguracoes& c = *FConfiguracoes;
    TDFeSSL& s = *FSSL;
    s.SetURLPFX(c.Certificados().URLPFX());
    s.SetArquivoPFX(c.Certificados().ArquivoPFX());
    s.SetDadosPFX(c.Certificados().DadosPFX());
    s.SetNameSpaceURI(GetNameSpaceURI());
    s.SetNumeroSerie(c.Certificados().NumeroSerie());
    s.SetSenha(c.Certificados().Senha());
    s.SetPastaCertificados(c.Certificados().PastaCertificados());
    s.SetProxyHost(c.WebServices().ProxyHost());
    s.SetProxyPort(c.WebServices().ProxyPort());
    s.SetProxyUser(c.WebServices().ProxyUser());
    s.SetProxyPass(c.WebServices().ProxyPass());
    s.SetTimeOut(c.WebServices().TimeOut());
    s.SetTimeOutPorThread(c.WebServices().TimeOutPorThread());
    s.SetVerificarCertificadoServidor(c.WebServices().VerificarCertificadoServidor());
    s.SetArquivoCAServidor(c.WebServices().ArquivoCAServidor());
    s.SetVelocidadeMinima(c.WebServices().VelocidadeMinima());
    s.SetTamanhoMaximoResposta(c.WebServices().TamanhoMaximoResposta());
    s.SetSSLCryptLib(c.Geral().SSLCryptLib());
    s.SetSSLHttpLib(c.Geral().SSLHttpLib());
    s.SetSSLXmlSignLib(c.Geral().SSLXmlSignLib());
    // The callback holds this component's address, which works because the component owns the
    // facade. The handled flag is dropped, as a plain log line has no exception to hold back.
    s.SetOnLog([this](const std::string& linha) {
        bool tratado = false;
        FazerLog(linha, tratado);
    });
}

// ------------------------------------------------------------ log and errors

void TQvDFe::FazerLog(const std::string& Msg, bool& Tratado)
{
    // Reset first, so that without a handler, or with an empty message, the caller sees an
    // unhandled error and throws.
    Tratado = false;
    // A token in a logged URL is never written in clear.
    if (!Msg.empty() && OnGerarLog)
        OnGerarLog(MascaraToken(Msg), Tratado);
}

// Logs the error and throws unless the log handler handled it, so callers need a valid path for
// the case where this returns. The text of E goes on a second line after Msg, or stands alone when
// Msg is empty.
void TQvDFe::GerarException(const std::string& Msg, const std::exception* E)
{
    std::string t = Msg;
    if (E)
        t = Msg.empty() ? std::string(E->what()) : Msg + "\r\n" + E->what();
    bool tratado = false;
    FazerLog("ERRO: " + t, tratado);
    if (!tratado)
        throw EQvDFeException(t);
}

// ------------------------------------------------------------------- saving

bool TQvDFe::Gravar(const std::string& NomeArquivo, const std::string& ConteudoXML, const std::string& aPath,
                    bool ConteudoEhUTF8)
{
    try {
        fs::path nome(NomeArquivo);
        std::string arquivo = nome.filename().string();
        if (arquivo.empty())
            throw EQvDFeException("Nome de arquivo não informado");
        if (!nomeSeguro(NomeArquivo))
            throw EQvDFeException("Nome de arquivo inválido: " + NomeArquivo);
        // The folder inside the name comes first, then aPath, then the configured PathSalvar:
        // "/x/a.xml" is saved in "/x" whatever aPath says.
        std::string pasta = nome.parent_path().string();
        if (pasta.empty())
            pasta = aPath;
        if (pasta.empty())
            pasta = Configuracoes().Arquivos().PathSalvar();
        // Checked again because the folder may have come from aPath or the settings, which the
        // test of the name did not cover.
        if (!nomeSeguro(pasta))
            throw EQvDFeException("Nome de arquivo inválido: " + pasta);
        if (pasta.back() != '/')
            pasta += '/';

        std::string texto = ReplaceAll(ConteudoXML, "<-><->", "");
        // The text is UTF-8 already; it keeps a UTF-8 declaration, any other
        // declaration is replaced (never a second one).
        (void)ConteudoEhUTF8;
        texto = ComDeclaracaoUTF8(texto);

        fs::create_directories(pasta);
        const fs::path destino = fs::path(pasta) / arquivo;
        // The text is written beside its target and then renamed. Being in the same folder, the
        // rename stays within one file system and replaces the target in one step, so a reader
        // never meets a half-written file.
        fs::path tmp = destino;
        tmp += ".tmp";
        {
            std::ofstream out(tmp, std::ios::binary | std::ios::trunc);
            out << texto;
            // close() flushes the last bytes and records a failure in the stream, so the test must
            // come after it.
            out.close();
            if (!out)
                throw EQvDFeException("Erro ao gravar o arquivo: " + destino.string());
        }
        fs::rename(tmp, destino);
        return true;
    } catch (const EQvDFeException& e) {
        // The component's own exceptions keep their text and type; other ones are wrapped under
        // "Erro ao salvar." below. In both cases false is returned only when the log handler
        // handled the error.
        bool tratado = false;
        FazerLog(std::string("ERRO: ") + e.what(), tratado);
        if (!tratado)
            throw;
    } catch (const std::exception& e) {
        GerarException("Erro ao salvar.", &e);
    }
    return false;
}

// --------------------------------------------------------------------- mail

void TQvDFe::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                         const std::vector<std::string>* sMensagem, const std::vector<std::string>* sCC,
                         const std::vector<std::string>* Anexos, std::istream* StreamNFe, const std::string& NomeArq,
                         const std::vector<std::string>* sReplyTo, const std::vector<std::string>* sBCC)
{
    if (!MAIL)
        throw EQvDFeException("Componente QvMail não associado");
    // The same mail object serves one message after another, so recipients and attachments of the
    // previous one are cleared before new ones are added.
    MAIL->Clear();
    MAIL->AddAddress(sPara);
    MAIL->SetSubject(sAssunto);
    if (sMensagem) {
        std::string corpo;
        for (size_t i = 0; i < sMensagem->size(); ++i)
            corpo += (*sMensagem)[i] + "\r\n";
        MAIL->SetBody(corpo);
        std::string texto;
        // Builds the plain-text body by leaving out what stands between "<" and ">". A ">" outside
        // a tag is kept: "<b>Oi</b> 1 > 0" gives "Oi 1 > 0". Entities are not decoded.
        bool dentro = false;
        for (char c : corpo) {
            if (c == '<')
                dentro = true;
            else if (c == '>' && dentro)
                dentro = false;
            else if (!dentro)
                texto += c;
        }
        MAIL->SetAltBody(texto);
    }
    MAIL->ClearAttachments();
    if (StreamNFe)
        MAIL->AddAttachment(*StreamNFe, NomeArq);
    if (Anexos)
        for (const auto& a : *Anexos)
            MAIL->AddAttachmentFile(a);
    if (sCC)
        for (const auto& a : *sCC)
            MAIL->AddCC(a);
    if (sBCC)
        for (const auto& a : *sBCC)
            MAIL->AddBCC(a);
    if (sReplyTo)
        for (const auto& a : *sReplyTo)
            MAIL->AddReplyTo(a);
    MAIL->Send();
}

// ----------------------------------------------------------- services text

void TQvDFe::CarregaParamsServicos(bool SomenteSeNaoCarregado)
{
    // With true the text is loaded once and then kept; with false it is set again from Params().
    // LerParams() runs only while that list is empty, so lines already present are used as they
    // are.
    if (SomenteSeNaoCarregado && FIniParamsCarregado)
        return;
    TWebServicesConf& ws = Configuracoes().WebServices();
    if (ws.Params().empty())
        ws.LerParams();
    FIniParams.SetStrings(ws.Params());
    FIniParamsCarregado = true;
    // The kept addresses came from the previous text.
    FURLsLidas.clear();
}

// Finds a service's entry in one section: first the key with the exact version, then the highest
// version below it, then the key without a version. Asked for 4.00 with keys for 2.00 and 3.10, it
// sets Versao to 3.10 and URL to that entry. With only the plain key Versao becomes 0, and a
// missing section leaves Versao as it was with an empty URL.
void TQvDFe::LerServicoChaveDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                                     std::string& URL)
{
    URL.clear();
    CarregaParamsServicos(true);
    if (!FIniParams.SectionExists(NomeSessao))
        return;
    const double W = Versao;
    const std::string P = UpperAscii(NomeServico) + "_";
    double A = W;
    std::string chave = P + VersaoParaTexto(A);
    if (FIniParams.ReadString(NomeSessao, chave, "").empty())
        A = 0;
    if (A == 0) {
        for (const auto& k : FIniParams.ReadSection(NomeSessao)) {
            std::string nome = UpperAscii(k);
            if (nome.rfind(P, 0) != 0)
                continue;
            // A suffix that is not a number gives 0 and is never chosen, which keeps out keys of
            // other services that merely begin with the same name.
            double v = TextoParaVersao(nome.substr(P.size()));
            if (centesimos(v) > centesimos(A) && centesimos(v) <= centesimos(W)) {
                A = v;
                chave = k;
            }
        }
    }
    Versao = A;
    URL = A > 0 ? FIniParams.ReadString(NomeSessao, chave, "") : FIniParams.ReadString(NomeSessao, NomeServico, "");
}

void TQvDFe::LerDeParams(const std::string& NomeSessao, const std::string& NomeServico, double& Versao,
                         std::string& Servico)
{
    LerServicoChaveDeParams(NomeSessao, NomeServico, Versao, Servico);
}

void TQvDFe::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TQvTipoAmbiente TipoAmbiente,
                                const std::string& NomeServico, double& Versao, std::string& URL, std::string& Servico,
                                std::string& SoapAction)
{
    if (ModeloDFe.empty())
        throw EQvDFeException("ModeloDFe não pode ser vazio");
    if (UF.empty())
        throw EQvDFeException("UF não pode ser vazia");
    CarregaParamsServicos(true);
    const std::string& recurso = Configuracoes().WebServices().ResourceName;
    // "NFe", "SP" and taHomologacao give the section "NFe_SP_H"; any other environment takes "P".
    std::string S = ModeloDFe + "_" + UF + "_" + (TipoAmbiente == taHomologacao ? "H" : "P");
    // The search works on the copy V, so Versao still holds the version asked for at each redirect
    // and for the schema.
    double V = Versao;

    auto lerSessao = [&] {
        LerServicoChaveDeParams(S, NomeServico, V, URL);
        // The version found is the address's: the namespace and action
        // sections are searched with it but do not change it.
        double versaoServico = V, versaoAcao = V;
        // The "WSDL" and "SoapAction" entries hold names of other sections, and the service is
        // looked up there in the same way.
        LerDeParams(FIniParams.ReadString(S, "WSDL", ""), NomeServico, versaoServico, Servico);
        LerDeParams(FIniParams.ReadString(S, "SoapAction", ""), NomeServico, versaoAcao, SoapAction);
    };
    lerSessao();

    std::string visitadas;
    // "Usar" is followed only while no address was found, so a section can define some services
    // itself and leave the others to the section it names.
    while (URL.empty()) {
        // Coming back to a section already searched would loop forever, so it ends in an
        // exception.
        if (visitadas.find(S) != std::string::npos)
            throw EQvDFeException("Redirecionamento circular detectado: Sessão \"" + S + "\" no arquivo \"" + recurso
                                  + "\"");
        visitadas += ";" + S;
        if (!FIniParams.SectionExists(S))
            throw EQvDFeException("Sessão \"" + S + "\", não encontrada no arquivo \"" + recurso + "\"");
        std::string R = FIniParams.ReadString(S, "Usar", "");
        if (R.empty())
            throw EQvDFeException("URL para o serviço \"" + NomeServico + "\" não encontrada na sessão \"" + S
                                  + "\" no arquivo \"" + recurso + "\"");
        S = R;
        // The failed search has changed V, to 0 when no versioned key was there; the next section
        // must be asked for the original version.
        V = Versao;
        lerSessao();
    }

    std::string schema = SchemaDoLayOut(NomeServico);
    if (!schema.empty()) {
        // The schema search starts again from the version asked for, and its result outranks the
        // address's: asked for 4.00, with an address key for 3.10 and a schema for 4.00, Versao
        // ends as 4.00. When neither yields a version, Versao keeps its value.
        double V2 = Versao;
        std::string arquivo;
        ArquivoSchemaDaVersao(schema, V2, arquivo);
        if (V2 > 0)
            V = V2;
    }
    if (V > 0)
        Versao = V;
}

void TQvDFe::LerServicoDeParams(const std::string& ModeloDFe, const std::string& UF, TQvTipoAmbiente TipoAmbiente,
                                const std::string& NomeServico, double& Versao, std::string& URL)
{
    std::string servico, acao;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, Versao, URL, servico, acao);
}

double TQvDFe::LerVersaoDeParams(const std::string& ModeloDFe, const std::string& UF, TQvTipoAmbiente TipoAmbiente,
                                 const std::string& NomeServico, double VersaoBase)
{
    // VersaoBase is the upper limit of the search. A service without an address raises the same
    // exceptions here, although only the version is returned.
    double v = VersaoBase;
    std::string url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, v, url);
    return v;
}

std::string TQvDFe::LerURLDeParams(const std::string& ModeloDFe, const std::string& UF, TQvTipoAmbiente TipoAmbiente,
                                   const std::string& NomeServico, double VersaoBase)
{
    // The address depends on the services text (the kept ones go when it
    // is read anew) and on what is asked alone; a service with a schema is
    // read each time (the schema folder may change what the reading finds or
    // refuses).
    // The version goes in as its bytes (a number written out costs more
    // than the look-up it saves).
    std::string chave(sizeof VersaoBase, '\0');
    std::memcpy(chave.data(), &VersaoBase, sizeof VersaoBase);
    // Version and environment have a fixed width and need no separator; the bars keep "AB" with
    // "C" apart from "A" with "BC".
    chave.append(1, static_cast<char>('0' + static_cast<int>(TipoAmbiente)));
    chave.append(ModeloDFe).append(1, '|').append(UF).append(1, '|').append(NomeServico);
    if (const auto it = FURLsLidas.find(chave); it != FURLsLidas.end())
        return it->second;
    double v = VersaoBase;
    std::string url;
    LerServicoDeParams(ModeloDFe, UF, TipoAmbiente, NomeServico, v, url);
    // Reached only after a successful look-up, so a failure is never kept and is searched again
    // next time.
    if (SchemaDoLayOut(NomeServico).empty())
        FURLsLidas.emplace(std::move(chave), url);
    return url;
}

// ------------------------------------------------------------------ schemas

std::string TQvDFe::VersaoDoNomeSchema(const std::string& NomeSchema)
{
    size_t i = NomeSchema.find(FPSeparadorVersaoSchema);
    if (i == std::string::npos)
        return {};
    // With "_v" as separator, "nfe_v4.00.xsd" gives "4.00".
    i += FPSeparadorVersaoSchema.size();
    size_t f = NomeSchema.find(".xsd", i);
    if (f == std::string::npos)
        f = NomeSchema.empty() ? 0 : NomeSchema.size() - 1;
    return f > i ? NomeSchema.substr(i, f - i) : std::string();
}

std::string TQvDFe::VersaoParaTexto(double Versao)
{
    // Zero means no version throughout these look-ups and gives an empty text; 4 gives "4.00", the
    // two-decimal form that keys and file names are matched with.
    if (Versao <= 0)
        return {};
    char buf[32];
    std::snprintf(buf, sizeof buf, "%.2f", Versao);
    return buf;
}

double TQvDFe::TextoParaVersao(const std::string& Texto)
{
    double v = 0;
    // A decimal comma is accepted, and a text that is not a number gives 0, which the searches
    // never choose.
    return TryStrToFloat(ReplaceAll(Trim(Texto), ",", "."), v) ? v : 0;
}

// Picks the schema file for a version: the exact name if present, letter case ignored, else the
// highest version below it. Asked for 3.50 with files for 3.10 and 4.00, it returns the 3.10 file
// and sets Versao to 3.1. With no match Versao becomes 0 and Arquivo empty; an empty Base changes
// neither.
void TQvDFe::ArquivoSchemaDaVersao(const std::string& Base, double& Versao, std::string& Arquivo)
{
    if (Base.empty())
        return;
    Arquivo.clear();
    const std::string pasta = Configuracoes().Arquivos().PathSchemas();
    // The listing is kept until the configured folder changes, so files added to the same folder
    // later are not noticed.
    if (pasta != FPastaDaListaDeSchemas) {
        FListaDeSchemas.clear();
        FPastaDaListaDeSchemas = pasta;
    }
    if (FListaDeSchemas.empty()) {
        // With the error code a folder that cannot be opened gives an empty listing instead of a
        // file system exception, and the clearer message below is raised.
        std::error_code ec;
        for (const auto& e : fs::directory_iterator(pasta, ec)) {
            std::string nome = e.path().filename().string();
            if (e.is_regular_file() && nome.size() > 4 && LowerAscii(nome.substr(nome.size() - 4)) == ".xsd")
                FListaDeSchemas.push_back(nome);
        }
        if (FListaDeSchemas.empty())
            throw EQvDFeException("Nenhum arquivo de Schema encontrado na pasta: \r\n" + pasta);
        // Directory order is arbitrary; sorting makes the choice the same on every run when two
        // names carry the same version.
        std::sort(FListaDeSchemas.begin(), FListaDeSchemas.end());
    }
    const std::string procurado =
        Versao > 0 ? Base + FPSeparadorVersaoSchema + VersaoParaTexto(Versao) + ".xsd" : Base + ".xsd";
    for (const auto& nome : FListaDeSchemas)
        if (IgualSemCaixa(nome, procurado)) {
            // Folder and name are simply joined, so PathSchemas() must end with a separator.
            Arquivo = pasta + nome;
            return;
        }
    double melhor = 0;
    std::string escolhido;
    const std::string prefixo = Base + FPSeparadorVersaoSchema;
    for (const auto& nome : FListaDeSchemas) {
        if (nome.rfind(prefixo, 0) != 0)
            continue;
        double v = TextoParaVersao(VersaoDoNomeSchema(nome));
        if (v > 0 && centesimos(v) > centesimos(melhor) && centesimos(v) <= centesimos(Versao)) {
            melhor = v;
            escolhido = nome;
        }
    }
    Versao = melhor;
    Arquivo = escolhido.empty() ? std::string() : pasta + escolhido;
}

// ---------------------------------------------------------------- time zone

TDateTime DataHoraNoFusoConfigurado(TQvDFe& componente)
{
    // Reading the settings here also creates them if the component has not been used yet.
    const TWebServicesConf& ws = componente.Configuracoes().WebServices();
    return DataHoraNoFuso(ws.TimeZoneConf, ws.UF(), DataHoraLocal());
}

} // namespace qvfiscal
