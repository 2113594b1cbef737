#include "fiscal/services/NotasFiscais.h"

#include "fiscal/base/DFeSSLXmlSignLibXml2.h"
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/DFeXmlUtil.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/QvXmlReader.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlDeclaracao.h"
#include "fiscal/nfe/NFeValidacaoRegras.h"
#include "fiscal/nfe/NFeXmlReader.h"
#include "fiscal/nfe/NFeXmlWriter.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/QvDFeDANFeReport.h"
#include "fiscal/services/QvNFe.h"

#include <filesystem>
#include <fstream>
#include <iterator>
#include <sstream>

namespace fs = std::filesystem;

namespace qvfiscal {

namespace {

// The layout version of a note as the code-table member (a number outside
// the table counts as the nearest layout below or 4.00).
TVersaoDF VersaoDaNota(double versao)
{
    bool ok = false;
    const TVersaoDF v = NumeroParaVersaoDF(ok, versao);
    if (ok)
        return v;
    if (versao >= 4.0)
        return ve400;
    if (versao >= 3.1)
        return ve310;
    return versao >= 3.0 ? ve300 : ve200;
}

TModeloDF ModeloDaNota(int modelo) { return modelo == 65 ? moNFCe : moNFe; }

std::string LinhasComQuebra(const std::vector<std::string>& linhas)
{
    std::string texto;
    for (const auto& l : linhas)
        texto += l + "\r\n";
    return texto;
}

} // namespace

// --------------------------------------------------------------------- note

NotaFiscal::NotaFiscal(TNotasFiscais& Colecao)
    : FColecao(Colecao), FNFe(std::make_unique<TNFe>()), FNFeW(std::make_unique<TNFeXmlWriter>(*FNFe)),
      FNFeR(std::make_unique<TNFeXmlReader>(FNFe.get()))
{
    AplicarPadroes();
}

void NotaFiscal::AplicarPadroes()
{
    TNFe& n = *FNFe;
    TConfiguracoesNFe& c = Configuracoes();
    n.Ide.tpNF = tnSaida;
    n.Ide.indPag = ipVista;
    n.Ide.verProc = "QvNFe";
    n.Emit.EnderEmit.xPais = "BRASIL";
    n.Emit.EnderEmit.cPais = 1058;
    n.Dest.EnderDest.xPais = "BRASIL";
    n.Dest.EnderDest.cPais = 1058;
    n.Emit.EnderEmit.nro = "SEM NUMERO";
    n.Ide.modelo = c.Geral().ModeloDFCodigo();
    n.infNFe.Versao = VersaoDFParaNumero(c.Geral().VersaoDF);
    n.Ide.tpAmb = c.WebServices().Ambiente;
    n.Ide.tpEmis = c.Geral().FormaEmissao;
    if (TQvDFeDANFeReport* danfe = Componente().DANFE())
        n.Ide.tpImp = danfe->TipoDANFE();
}

NotaFiscal::~NotaFiscal() = default;

TQvNFe& NotaFiscal::Componente() const { return FColecao.QvNFe(); }

TConfiguracoesNFe& NotaFiscal::Configuracoes() const { return FColecao.Configuracoes(); }

int NotaFiscal::Index() const { return FColecao.IndexOf(this); }

void NotaFiscal::SetXMLOriginal(const std::string& AValue)
{
    // Kept as UTF-8 with its declaration; a text declared in another
    // encoding (or none) is taken as UTF-8 when valid, else as Windows-1252.
    if (!AValue.empty() && !XmlDeclaraUTF8(AValue))
        FXMLOriginal = kDeclaracaoXmlUTF8 + RemoverDeclaracaoXml(TextoUtf8DeBytes(AValue));
    else
        FXMLOriginal = AValue;
    FXMLAssinado = XmlTemAssinatura(FXMLOriginal) ? FXMLOriginal : std::string();
    FArvoreAssinada = false;
}

const std::string& NotaFiscal::XMLAssinado()
{
    if (FXMLAssinado.empty())
        Assinar();
    return FXMLAssinado;
}

bool NotaFiscal::Confirmada() const { return TQvNFe::CstatConfirmada(FNFe->procNFe.cStat); }
bool NotaFiscal::Processada() const { return TQvNFe::CstatProcessado(FNFe->procNFe.cStat); }
bool NotaFiscal::Cancelada() const { return TQvNFe::CstatCancelada(FNFe->procNFe.cStat); }
int NotaFiscal::cStat() const { return FNFe->procNFe.cStat; }
std::string NotaFiscal::Msg() const { return FNFe->procNFe.xMotivo; }
std::string NotaFiscal::NumID() const { return OnlyNumber(FNFe->infNFe.ID); }

void NotaFiscal::GerarArvore()
{
    const std::string idAnterior = FNFe->infNFe.ID;
    TConfiguracoesNFe& c = Configuracoes();
    TNFeXmlWriterOptions& o = FNFeW->Opcoes();
    o.FormatoAlerta = c.Geral().FormatoAlerta();
    o.RetirarAcentos = c.Geral().RetirarAcentos;
    o.RetirarEspacos = c.Geral().RetirarEspacos;
    o.IdentarXML = c.Geral().IdentarXML;
    o.NormatizarMunicipios = c.Arquivos().NormatizarMunicipios;
    o.PathArquivoMunicipios = c.Arquivos().PathArquivoMunicipios;
    o.CamposFatObrigatorios = c.Geral().CamposFatObrigatorios;
    o.ForcarGerarTagRejeicao938 = c.Geral().ForcarGerarTagRejeicao938;
    o.ForcarGerarTagRejeicao906 = c.Geral().ForcarGerarTagRejeicao906;
    o.QuebraLinha = c.WebServices().QuebradeLinha;
    TimeZoneConfGlobal().Assign(c.WebServices().TimeZoneConf);
    FNFeW->IdCSRT = c.RespTec().IdCSRT;
    FNFeW->CSRT = c.RespTec().CSRT;

    FArvoreAssinada = false;
    FNFeW->GerarXml();

    // A new key gives the file its new default name, in the same folder.
    if (!FNomeArq.empty() && idAnterior != FNFe->infNFe.ID)
        FNomeArq = CalcularNomeArquivoCompleto("", fs::path(FNomeArq).parent_path().string());

    FAlertas = LinhasComQuebra(FNFeW->ListaDeAlertas());
}

std::string NotaFiscal::GerarXML()
{
    GerarArvore();
    SetXMLOriginal(FNFeW->Document().Xml());
    return FXMLOriginal;
}

void NotaFiscal::Assinar()
{
    TQvNFe& nfe = Componente();
    if (!nfe.OnAntesDeAssinar())
        nfe.SSL().ValidarCNPJCertificado(FNFe->Emit.CNPJCPF);
    // The QR code of an NFC-e is made after signing; a missing CSC is
    // refused before anything is signed or saved.
    if (FNFe->Ide.modelo == 65)
        nfe.VerificarCSCDoQRCode(VersaoDaNota(FNFe->infNFe.Versao));

    if (!AssinarNaArvore())
        AssinarPeloTexto();

    TConfiguracoesNFe& c = Configuracoes();
    if (c.Arquivos().Salvar && !c.Arquivos().SalvarApenasNFeProcessadas)
        nfe.Gravar(FNomeArq.empty() ? CalcularNomeArquivoCompleto() : FNomeArq, FXMLAssinado);
}

void NotaFiscal::AssinarPeloTexto()
{
    TQvNFe& nfe = Componente();
    const std::string xml = GerarXML();
    SetXMLOriginal(nfe.SSL().Assinar(xml, "NFe", "infNFe"));
    FXMLAssinado = FXMLOriginal;

    {
        TQvXmlDocument doc;
        doc.LoadFromXml(FXMLAssinado);
        const TQvXmlNode* raiz = doc.Root();
        const TQvXmlNode* assinatura = FilhoEmQualquerNs(raiz, "Signature");
        PreencheAssinaturaDoNo(assinatura, FNFe->signature);
    }

    if (FNFe->Ide.modelo == 65) {
        PreencherQRCode();
        // Written again with the supplement after infNFe and the signature
        // from the values read back: the signed part stays as it was.
        GerarXML();
    }
}

void NotaFiscal::PreencherQRCode()
{
    TQvNFe& nfe = Componente();
    FNFe->infNFeSupl.qrCode = nfe.GetURLQRCode(*FNFe);
    if (FNFe->infNFe.Versao >= 4.0)
        FNFe->infNFeSupl.urlChave = nfe.GetURLConsultaNFCe(FNFe->Ide.cUF, FNFe->Ide.tpAmb, FNFe->infNFe.Versao);
}

namespace {

std::string ConteudoDe(xmlNodePtr no)
{
    xmlChar* c = no ? xmlNodeGetContent(no) : nullptr;
    std::string s = c ? Trim(reinterpret_cast<const char*>(c)) : std::string();
    xmlFree(c);
    return s;
}

xmlNodePtr FilhoElemento(xmlNodePtr pai, const char* nome)
{
    for (xmlNodePtr n = pai ? pai->children : nullptr; n; n = n->next)
        if (n->type == XML_ELEMENT_NODE && xmlStrEqual(n->name, BAD_CAST nome))
            return n;
    return nullptr;
}

// The four values of the Signature element, as PreencheAssinaturaDoNo reads
// them from a parsed text.
void PreencheAssinaturaDoElemento(xmlNodePtr assinatura, TSignature& s)
{
    xmlNodePtr reference = FilhoElemento(FilhoElemento(assinatura, "SignedInfo"), "Reference");
    xmlChar* uri = reference ? xmlGetProp(reference, BAD_CAST "URI") : nullptr;
    s.URI = uri ? Trim(reinterpret_cast<const char*>(uri)) : std::string();
    xmlFree(uri);
    s.DigestValue = ConteudoDe(FilhoElemento(reference, "DigestValue"));
    s.SignatureValue = ConteudoDe(FilhoElemento(assinatura, "SignatureValue"));
    s.X509Certificate =
        ConteudoDe(FilhoElemento(FilhoElemento(FilhoElemento(assinatura, "KeyInfo"), "X509Data"), "X509Certificate"));
}

} // namespace

// A note is signed on the document the writer built: the signature goes
// into that tree (for an NFC-e the QR supplement after infNFe), and the
// tree is written out once (what is stored and sent) and validated as it
// stands. The text way (write, sign the text, read the signature back; an
// NFC-e written again with its supplement) stays for what the tree cannot
// stand for: a hook that may change the text before signing, a processed
// note, or a text the signer's reading would change.
bool NotaFiscal::AssinarNaArvore()
{
    TQvNFe& nfe = Componente();
    if (nfe.OnAntesDeAssinar())
        return false;
    GerarArvore();
    // The writer's tree is libxml2's alone (no wrapper asked for): it is
    // read and changed through libxml2.
    xmlDocPtr doc = FNFeW->Document().xmlDocInternal();
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    if (!raiz || !xmlStrEqual(raiz->name, BAD_CAST "NFe"))
        return false;
    // What a previous signature left (its QR supplement and Signature) goes;
    // the signer and the writer put the new ones in.
    for (const char* velho : {"infNFeSupl", "Signature"})
        if (xmlNodePtr no = FilhoElemento(raiz, velho)) {
            xmlUnlinkNode(no);
            xmlFreeNode(no);
        }
    // Each element in the namespace a parser would give it, as the schema
    // validator expects (the text written does not change); done in the same
    // walk as the check (a tree that fails it is built again for the text
    // way).
    if (!ArvoreIgualAoTextoAssinado(raiz, true))
        return false;
    try {
        nfe.SSL().AssinarDocumento(doc, "NFe", "infNFe");
        PreencheAssinaturaDoElemento(FilhoElemento(raiz, "Signature"), FNFe->signature);
        if (FNFe->Ide.modelo == 65) {
            PreencherQRCode();
            AdotaNamespacePadrao(FNFeW->AcrescentarInfNFeSupl());
            FAlertas = LinhasComQuebra(FNFeW->ListaDeAlertas());
            SetXMLDaArvoreAssinada();
        } else {
            // An NF-e's text is the signer's: on one line, line breaks
            // dropped (the tree holds none but the one that ends the text).
            std::string texto = FNFeW->Document().Xml();
            std::erase_if(texto, [](char c) { return c == '\r' || c == '\n'; });
            SetXMLOriginal(texto);
        }
    } catch (...) {
        // What was made of the note so far stays its text.
        try {
            SetXMLOriginal(FNFeW->Document().Xml());
        } catch (...) {}
        throw;
    }
    FArvoreAssinada = true;
    return true;
}

// What SetXMLOriginal makes of the signed tree's text, read off what is
// known of it instead of searched for through the whole note: libxml2 writes
// it without a declaration, so the UTF-8 one goes in front, written first;
// it holds the Signature element (written "<Signature"). Only a text that is
// not valid UTF-8 or holds a "<?" (which SetXMLOriginal would take for a
// declaration) goes through SetXMLOriginal itself.
void NotaFiscal::SetXMLDaArvoreAssinada()
{
    std::string texto = kDeclaracaoXmlUTF8;
    FNFeW->Document().AcrescentarXml(texto);
    const std::string_view corpo = std::string_view(texto).substr(kDeclaracaoXmlUTF8.size());
    const xmlNodePtr assinatura = FilhoElemento(xmlDocGetRootElement(FNFeW->Document().xmlDocInternal()), "Signature");
    bool pedeLeitura = !assinatura || (assinatura->ns && assinatura->ns->prefix) || corpo.empty() || !IsValidUtf8(corpo)
                       || XmlDeclaraUTF8(std::string(corpo.substr(0, 50)));
    // '?' is rare in a note: found first, then looked behind.
    for (std::size_t p = corpo.find('?'); !pedeLeitura && p != std::string_view::npos; p = corpo.find('?', p + 1))
        pedeLeitura = p > 0 && corpo[p - 1] == '<';
    if (pedeLeitura) {
        SetXMLOriginal(std::string(corpo));
        return;
    }
    FXMLOriginal = std::move(texto);
    FXMLAssinado = FXMLOriginal;
    FArvoreAssinada = false;
}

std::string NotaFiscal::NFeParaValidar(std::string& erro) const
{
    const std::string& texto = FXMLAssinado.empty() ? FXMLOriginal : FXMLAssinado;
    std::string nfe = ExtraiGrupoComNamespace(texto, "NFe", NAME_SPACE_NFE_URI);
    if (nfe.empty())
        erro = "NFe não encontrada no XML";
    return nfe;
}

void NotaFiscal::Validar()
{
    TQvNFe& nfe = Componente();
    const TLayOut layout =
        TQvNFe::EhAutorizacao(VersaoDaNota(FNFe->infNFe.Versao), ModeloDaNota(FNFe->Ide.modelo), FNFe->Ide.cUF)
            ? LayNfeAutorizacao
            : LayNfeRecepcao;
    std::string erro;
    bool ok = false;
    if (FArvoreAssinada) {
        // The signed note is still the writer's document: checked as it is.
        ok = nfe.SSL().ValidarDocumento(FNFeW->Document().xmlDocInternal(),
                                        nfe.GerarNomeArqSchema(layout, FNFe->infNFe.Versao), erro);
        // A valid note's tree has done its work: its text is XMLOriginal
        // (which reads back as the same tree, for a later check). It is freed
        // now, while the processor's caches still hold it, not when the next
        // note is built.
        if (ok) {
            FNFeW->Document().Clear();
            FArvoreAssinada = false;
        }
    } else {
        const std::string xml = NFeParaValidar(erro);
        if (!xml.empty())
            ok = nfe.SSL().Validar(xml, nfe.GerarNomeArqSchema(layout, FNFe->infNFe.Versao), erro);
    }
    if (ok)
        return;
    FErroValidacao = "Falha na validação dos dados da nota: " + std::to_string(FNFe->Ide.nNF) + "\r\n" + FAlertas;
    FErroValidacaoCompleto = FErroValidacao + "\r\n" + erro;
    throw EQvNFeException(Configuracoes().Geral().ExibirErroSchema ? FErroValidacaoCompleto : FErroValidacao);
}

bool NotaFiscal::VerificarAssinatura()
{
    std::string erro;
    const std::string xml = NFeParaValidar(erro);
    if (!xml.empty() && Componente().SSL().VerificarAssinatura(xml, erro, "infNFe"))
        return true;
    FErroValidacao = "Falha na validação da assinatura da nota: " + std::to_string(FNFe->Ide.nNF) + "\r\n" + erro;
    return false;
}

bool NotaFiscal::ValidarRegrasdeNegocios()
{
    TConfiguracoesNFe& c = Configuracoes();
    TNFeValidarRegras regras(*FNFe);
    regras.FVersaoDF = c.Geral().VersaoDF;
    regras.FAmbiente = c.WebServices().Ambiente;
    regras.FtpEmis = c.Geral().FormaEmissaoCodigo();
    regras.FCodigoUF = c.WebServices().UFCodigo();
    regras.FUF = c.WebServices().UF();
    const TDateTime agora =
        DataHoraNoFuso(c.WebServices().TimeZoneConf, c.WebServices().UF(), Componente().Relogio().Agora());
    const bool ok = regras.Validar(agora);
    FErroRegrasdeNegocios = regras.Erros();
    return ok;
}

bool NotaFiscal::LerXML(const std::string& AXML)
{
    SetXMLOriginal(AXML);
    // Read into a fresh note: the reader adds to lists and never clears.
    *FNFe = TNFe();
    AplicarPadroes();
    FNFeR->Arquivo = FXMLOriginal;
    FNFeR->Avisos.clear();
    // Times are read into the zone the writer will name (the component's).
    TimeZoneConfGlobal().Assign(Configuracoes().WebServices().TimeZoneConf);
    FNFeR->LerXml();
    return true;
}

std::string NotaFiscal::CalcularNomeArquivoCompleto(std::string NomeArquivo, std::string PathArquivo)
{
    if (NomeArquivo.empty()) {
        const std::string id = NumID();
        if (id.empty())
            throw EQvNFeException("ID Inválido. Impossível Salvar XML");
        NomeArquivo = id + "-nfe.xml";
    }
    if (fs::path(NomeArquivo).has_parent_path())
        return NomeArquivo;
    if (PathArquivo.empty()) {
        TConfiguracoesNFe& c = Configuracoes();
        const TDateTime data = c.Arquivos().EmissaoPathNFe ? FNFe->Ide.dEmi : Componente().Relogio().Agora();
        PathArquivo = c.Arquivos().GetPathNFe(data, FNFe->Emit.CNPJCPF, FNFe->Emit.IE, FNFe->Ide.modelo);
    }
    if (!PathArquivo.empty() && PathArquivo.back() != '/')
        PathArquivo += '/';
    return PathArquivo + NomeArquivo;
}

bool NotaFiscal::GravarXML(const std::string& NomeArquivo, const std::string& PathArquivo)
{
    if (FXMLOriginal.empty())
        GerarXML();
    FNomeArq = CalcularNomeArquivoCompleto(NomeArquivo, PathArquivo);
    return Componente().Gravar(FNomeArq, FXMLOriginal);
}

bool NotaFiscal::GravarStream(std::ostream& AStream)
{
    if (FXMLOriginal.empty())
        GerarXML();
    AStream << FXMLOriginal;
    return true;
}

void NotaFiscal::Imprimir()
{
    TQvDFeDANFeReport* danfe = Componente().DANFE();
    if (!danfe)
        throw EQvNFeException("Componente DA" + Componente().GetNomeModeloDFe() + " não associado.");
    danfe->ImprimirDANFE(FNFe.get());
}

void NotaFiscal::ImprimirPDF()
{
    TQvDFeDANFeReport* danfe = Componente().DANFE();
    if (!danfe)
        throw EQvNFeException("Componente DA" + Componente().GetNomeModeloDFe() + " não associado.");
    danfe->IndexImpressaoIndividual = Index();
    danfe->ImprimirDANFEPDF(FNFe.get());
}

bool NotaFiscal::ImprimirPDF(std::ostream& AStream)
{
    TQvDFeDANFeReport* danfe = Componente().DANFE();
    if (!danfe)
        throw EQvNFeException("Componente DA" + Componente().GetNomeModeloDFe() + " não associado.");
    danfe->ImprimirDANFEPDF(AStream, FNFe.get());
    return true;
}

void NotaFiscal::EnviarEmail(const std::string& sPara, const std::string& sAssunto,
                             const std::vector<std::string>* sMensagem, bool EnviaPDF,
                             const std::vector<std::string>* sCC, const std::vector<std::string>* Anexos,
                             const std::vector<std::string>* sReplyTo, bool ManterPDFSalvo,
                             const std::vector<std::string>* sBCC)
{
    TQvNFe& nfe = Componente();
    if (!nfe.MAIL)
        throw EQvNFeException("Componente QvMail não associado");
    std::vector<std::string> anexos;
    if (Anexos)
        anexos = *Anexos;
    std::stringstream xml;
    GravarStream(xml);
    std::string pdf;
    TQvDFeDANFeReport* danfe = nfe.DANFE();
    if (EnviaPDF && danfe) {
        danfe->ImprimirDANFEPDF(FNFe.get());
        pdf = danfe->ArquivoPDF();
        anexos.push_back(pdf);
    }
    struct ApagaPDF {
        const std::string& arquivo;
        bool manter;
        ~ApagaPDF()
        {
            std::error_code ec;
            if (!manter && !arquivo.empty())
                fs::remove(arquivo, ec);
        }
    } apaga{pdf, ManterPDFSalvo};
    nfe.EnviarEmail(sPara, sAssunto, sMensagem, sCC, &anexos, &xml, NumID() + "-nfe.xml", sReplyTo, sBCC);
}

// --------------------------------------------------------------- collection

TNotasFiscais::TNotasFiscais(TQvDFe* AOwner) : FQvNFe(dynamic_cast<TQvNFe*>(AOwner))
{
    if (!FQvNFe)
        throw EQvNFeException("AOwner deve ser do tipo TQvNFe");
}

TNotasFiscais::~TNotasFiscais() = default;

TConfiguracoesNFe& TNotasFiscais::Configuracoes() const { return FQvNFe->Configuracoes(); }

NotaFiscal& TNotasFiscais::Items(int Index) const
{
    if (Index < 0 || Index >= Count())
        throw EListError::IndiceForaDosLimites(Index);
    return *FItens[static_cast<std::size_t>(Index)];
}

int TNotasFiscais::IndexOf(const NotaFiscal* Nota) const
{
    for (std::size_t i = 0; i < FItens.size(); ++i)
        if (FItens[i].get() == Nota)
            return static_cast<int>(i);
    return -1;
}

NotaFiscal& TNotasFiscais::Add()
{
    FItens.push_back(std::make_unique<NotaFiscal>(*this));
    return *FItens.back();
}

NotaFiscal& TNotasFiscais::Insert(int Index)
{
    if (Index < 0 || Index > Count())
        throw EListError::IndiceForaDosLimites(Index);
    auto it = FItens.insert(FItens.begin() + Index, std::make_unique<NotaFiscal>(*this));
    return **it;
}

void TNotasFiscais::Delete(int Index)
{
    Items(Index);
    FItens.erase(FItens.begin() + Index);
}

void TNotasFiscais::Clear() { FItens.clear(); }

void TNotasFiscais::GerarNFe()
{
    for (auto& n : FItens)
        n->GerarXML();
}

void TNotasFiscais::Assinar()
{
    for (auto& n : FItens)
        n->Assinar();
}

void TNotasFiscais::Validar()
{
    for (auto& n : FItens)
        n->Validar();
}

bool TNotasFiscais::VerificarAssinatura(std::string& Erros)
{
    Erros.clear();
    if (FItens.empty()) {
        Erros = "Nenhuma " + FQvNFe->GetNomeModeloDFe() + " carregada";
        return false;
    }
    bool ok = true;
    for (auto& n : FItens)
        if (!n->VerificarAssinatura()) {
            Erros += n->ErroValidacao() + "\r\n";
            ok = false;
        }
    return ok;
}

bool TNotasFiscais::ValidarRegrasdeNegocios(std::string& Erros)
{
    Erros.clear();
    bool ok = true;
    for (auto& n : FItens)
        if (!n->ValidarRegrasdeNegocios()) {
            if (Erros.find(n->ErroRegrasdeNegocios()) == std::string::npos)
                Erros += n->ErroRegrasdeNegocios() + "\r\n";
            ok = false;
        }
    return ok;
}

bool TNotasFiscais::LoadFromFile(const std::string& CaminhoArquivo, bool AGerarNFe)
{
    std::ifstream in(CaminhoArquivo, std::ios::binary);
    if (!in)
        throw EQvNFeException("Arquivo não encontrado: " + CaminhoArquivo);
    std::string bytes((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    // Bytes that are not UTF-8 are taken as Windows-1252 (the mark is dropped).
    std::string texto = TextoUtf8DeBytes(bytes);
    if (TrimLeft(texto).rfind("<?xml", 0) != 0)
        texto = kDeclaracaoXmlUTF8 + texto;
    const int antes = Count();
    const bool resultado = LoadFromString(texto, AGerarNFe);
    if (resultado)
        for (int i = antes; i < Count(); ++i)
            Items(i).SetNomeArq(CaminhoArquivo);
    return resultado;
}

bool TNotasFiscais::LoadFromStream(std::istream& AStream, bool AGerarNFe)
{
    AStream.clear();
    AStream.seekg(0);
    std::string texto((std::istreambuf_iterator<char>(AStream)), std::istreambuf_iterator<char>());
    return LoadFromString(texto, AGerarNFe);
}

bool TNotasFiscais::LoadFromString(std::string AXMLString, bool AGerarNFe)
{
    if (!Trim(AXMLString).empty() && AXMLString.rfind("\xEF\xBB\xBF", 0) == 0)
        AXMLString.erase(0, 3);
    if (XmlDeclaraUTF8(AXMLString))
        AXMLString = RemoverDeclaracaoXml(TextoUtf8DeBytes(AXMLString));

    while (AXMLString.find("</NFe>") != std::string::npos) {
        std::string fim = "</nfeProc>";
        std::size_t p = AXMLString.find(fim);
        if (p == std::string::npos) {
            fim = "</procNFe>";
            p = AXMLString.find(fim);
        }
        if (p == std::string::npos) {
            fim = "</NFe>";
            p = AXMLString.find(fim);
        }
        const std::string documento = AXMLString.substr(0, p + fim.size());
        AXMLString = Trim(AXMLString.substr(p + fim.size()));

        Add();
        try {
            FItens.back()->LerXML(documento);
            if (AGerarNFe)
                FItens.back()->GerarXML();
        } catch (...) {
            // A text that is not a note leaves no half-read note behind.
            FItens.pop_back();
            throw;
        }
    }
    return Count() > 0;
}

bool TNotasFiscais::GravarXML(const std::string& APathNomeArquivo)
{
    const fs::path caminho(APathNomeArquivo);
    const std::string nome = caminho.filename().string();
    if (!nome.empty() && Count() > 1)
        throw EQvNFeException("Um nome de arquivo (" + nome + ") não pode receber " + std::to_string(Count())
                              + " notas: informe só a pasta para gravar cada nota com o seu nome.");
    const std::string pasta = caminho.parent_path().string();
    for (auto& n : FItens)
        if (!n->GravarXML(nome, pasta))
            return false;
    return true;
}

namespace {

TQvDFeDANFeReport& DANFEDoComponente(TQvNFe& nfe)
{
    if (!nfe.DANFE())
        throw EQvNFeException("Componente DANFE não associado.");
    return *nfe.DANFE();
}

} // namespace

void TNotasFiscais::Imprimir() { DANFEDoComponente(*FQvNFe).ImprimirDANFE(nullptr); }
void TNotasFiscais::ImprimirCancelado() { DANFEDoComponente(*FQvNFe).ImprimirDANFECancelado(nullptr); }
void TNotasFiscais::ImprimirResumido() { DANFEDoComponente(*FQvNFe).ImprimirDANFEResumido(nullptr); }
void TNotasFiscais::ImprimirPDF() { DANFEDoComponente(*FQvNFe).ImprimirDANFEPDF(nullptr); }
void TNotasFiscais::ImprimirPDF(std::ostream& AStream)
{
    DANFEDoComponente(*FQvNFe).ImprimirDANFEPDF(AStream, nullptr);
}
void TNotasFiscais::ImprimirResumidoPDF() { DANFEDoComponente(*FQvNFe).ImprimirDANFEResumidoPDF(nullptr); }
void TNotasFiscais::ImprimirResumidoPDF(std::ostream& AStream)
{
    DANFEDoComponente(*FQvNFe).ImprimirDANFEResumidoPDF(AStream, nullptr);
}

} // namespace qvfiscal
