#include "fiscal/base/DFeSSLXmlSignLibXml2.h"

#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/DFeXmlUtil.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/SchemaCache.h"
#include "fiscal/base/SslEncoding.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlC14N.h"
#include "fiscal/base/XmlDeclaracao.h"
#include "fiscal/base/XmlDsig.h"
#include "fiscal/base/XmlLimites.h"
#include "fiscal/base/XmlTexto.h"

#include <libxml/parser.h>
#include <libxml/xmlIO.h>
#include <libxml/xmlerror.h>
#include <libxml/xmlsave.h>
#include <libxml/xmlschemas.h>

#include <algorithm>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace qvfiscal {

namespace {

constexpr const char* kDsig = xmldsig::Namespace;
const std::string kErroParse = "Erro: Falha ao interpretar o XML \"xmlParseDoc\"";

struct LibXmlFree {
    void operator()(xmlDoc* p) const { xmlFreeDoc(p); }
    void operator()(xmlSchemaValidCtxt* p) const { xmlSchemaFreeValidCtxt(p); }
    void operator()(xmlBuffer* p) const { xmlBufferFree(p); }
    void operator()(xmlChar* p) const { xmlFree(p); }
};
using DocPtr = std::unique_ptr<xmlDoc, LibXmlFree>;
using XmlCharPtr = std::unique_ptr<xmlChar, LibXmlFree>;

void ignorarErro(void*, xmlErrorPtr) {}

// libxml2 reports through process-wide handlers that print to stderr; while
// an operation runs its errors are only recorded, and the last one is read
// for the message.
class ErrosLibXml2 {
public:
    ErrosLibXml2() : handler_(xmlStructuredError), context_(xmlStructuredErrorContext)
    {
        xmlSetStructuredErrorFunc(nullptr, ignorarErro);
        xmlResetLastError();
    }
    ~ErrosLibXml2() { xmlSetStructuredErrorFunc(context_, handler_); }
    ErrosLibXml2(const ErrosLibXml2&) = delete;
    ErrosLibXml2& operator=(const ErrosLibXml2&) = delete;

private:
    xmlStructuredErrorFunc handler_;
    void* context_;
};

// lead + " --> " + code [+ " - " + message] of libxml2's last error.
std::string AnexarUltimoErroLibXml2(const std::string& lead)
{
    xmlErrorPtr e = xmlGetLastError();
    if (!e || e->code == 0)
        return lead;
    std::string out = lead + " --> " + std::to_string(e->code);
    if (e->message)
        out += std::string(" - ") + e->message;
    return out;
}

// Outside XML: within the input limits, no network, no DTD loading, no
// entity expansion, decoded once as every parse does; a DOCTYPE is refused
// outright.
DocPtr LerXml(const std::string& texto, std::string& erro)
{
    erro = LimiteXmlExcedido(texto);
    if (!erro.empty())
        return nullptr;
    const TEntradaXml entrada(texto);
    DocPtr doc(xmlReadMemory(entrada.texto.data(), static_cast<int>(entrada.texto.size()), nullptr, nullptr,
                             XML_PARSE_NONET | entrada.opcoes));
    if (!doc) {
        erro = AnexarUltimoErroLibXml2(kErroParse);
        return nullptr;
    }
    if (doc->intSubset || doc->extSubset) {
        erro = kErroParse + " --> DOCTYPE não é aceito em documentos fiscais";
        return nullptr;
    }
    return doc;
}

std::string NomeLocal(const std::string& nome)
{
    auto p = nome.find(':');
    return p == std::string::npos ? nome : nome.substr(p + 1);
}

bool Vazio(const std::string& s) { return s.find_first_not_of(' ') == std::string::npos; }

bool NoCorresponde(xmlNodePtr no, const std::string& nome, const std::string& ns)
{
    if (!no || no->type != XML_ELEMENT_NODE || nome != reinterpret_cast<const char*>(no->name))
        return false;
    if (ns.empty())
        return true;
    return no->ns && no->ns->href && ns == reinterpret_cast<const char*>(no->ns->href);
}

xmlNodePtr BuscarEmIrmaos(xmlNodePtr no, const std::string& nome, const std::string& ns)
{
    for (; no; no = no->next) {
        if (NoCorresponde(no, nome, ns))
            return no;
        if (xmlNodePtr r = BuscarEmIrmaos(no->children, nome, ns))
            return r;
    }
    return nullptr;
}

// The start node itself, or its first descendant in document order with
// that local name (and namespace, when one is given).
xmlNodePtr BuscarNo(xmlNodePtr inicio, const std::string& nome, const std::string& ns = {})
{
    if (!inicio || Vazio(nome) || NoCorresponde(inicio, nome, ns))
        return inicio;
    return BuscarEmIrmaos(inicio->children, nome, ns);
}

std::string ConteudoNo(xmlNodePtr no)
{
    if (!no)
        return {};
    XmlCharPtr c(xmlNodeGetContent(no));
    return c ? reinterpret_cast<const char*>(c.get()) : std::string();
}

std::string Atributo(xmlNodePtr no, const std::string& nome)
{
    XmlCharPtr v(xmlGetProp(no, reinterpret_cast<const xmlChar*>(nome.c_str())));
    return v ? reinterpret_cast<const char*>(v.get()) : std::string();
}

// The elements with that attribute value, in document order.
void BuscarPorAtributo(xmlNodePtr no, const std::string& atributo, const std::string& valor,
                       std::vector<xmlNodePtr>& achados)
{
    for (; no; no = no->next) {
        if (no->type == XML_ELEMENT_NODE) {
            XmlCharPtr v(xmlGetProp(no, reinterpret_cast<const xmlChar*>(atributo.c_str())));
            if (v && valor == reinterpret_cast<const char*>(v.get()))
                achados.push_back(no);
            BuscarPorAtributo(no->children, atributo, valor, achados);
        }
    }
}

// How many elements with that local name (and namespace, when given) the
// subtree of `no` and its following siblings hold.
int ContarNos(xmlNodePtr no, const std::string& nome, const std::string& ns = {})
{
    int n = 0;
    for (; no; no = no->next)
        if (no->type == XML_ELEMENT_NODE)
            n += (NoCorresponde(no, nome, ns) ? 1 : 0) + ContarNos(no->children, nome, ns);
    return n;
}

// How many siblings of `no` (itself included) carry that name and namespace.
int ContarIrmaos(xmlNodePtr no, const std::string& nome, const std::string& ns)
{
    int n = 0;
    for (xmlNodePtr i = no && no->parent ? no->parent->children : no; i; i = i->next)
        n += NoCorresponde(i, nome, ns) ? 1 : 0;
    return n;
}

// The signature templates, each parsed once per process and copied into
// every document signed with it. A template is the same text for every note
// but for the reference's URI: it is kept with an empty URI, and the URI is
// set on the copy. Templates are never changed once parsed; the lock guards
// the map (documents are signed from several threads).
class ModelosDeAssinatura {
public:
    // Appends copies of the template's elements to `alvo`; the Signature
    // element, or null when there is none. Raises when the template does
    // not parse.
    xmlNodePtr Inserir(xmlNodePtr alvo, const std::string& uri, const std::string& IdSignature, TSSLDgst digest,
                       const std::string& IdSignatureValue)
    {
        if (!UriComoNoTexto(uri)) {
            const DocPtr tpl = LerModelo(MontaModeloAssinatura(uri, true, IdSignature, digest, IdSignatureValue));
            return Copiar(tpl.get(), alvo, {});
        }
        std::string chave = MontaModeloAssinatura("", true, IdSignature, digest, IdSignatureValue);
        std::lock_guard<std::mutex> trava(trava_);
        auto it = modelos_.find(chave);
        if (it == modelos_.end()) {
            // The ids of an event's signature may differ from document to
            // document: a few templates are kept, not every one ever seen.
            if (modelos_.size() >= kMaximo)
                modelos_.clear();
            DocPtr tpl = LerModelo(chave);
            if (!tpl || !xmlDocGetRootElement(tpl.get()))
                throw EQvDFeException("Erro ao selecionar os elementos do XML.");
            it = modelos_.emplace(std::move(chave), std::move(tpl)).first;
        }
        return Copiar(it->second.get(), alvo, uri);
    }

private:
    static constexpr std::size_t kMaximo = 16;

    static DocPtr LerModelo(const std::string& modelo)
    {
        const std::string envolto = "<a>" + modelo + "</a>";
        return DocPtr(
            xmlReadMemory(envolto.data(), static_cast<int>(envolto.size()), nullptr, nullptr, XML_PARSE_NONET));
    }
    // A URI that reads back from the template's text as it stands (no
    // markup, reference or blank the parser would turn into something else).
    static bool UriComoNoTexto(const std::string& uri)
    {
        return std::all_of(uri.begin(), uri.end(), [](char c) {
            return (c >= '0' && c <= '9') || (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '-' || c == '_'
                   || c == '.' || c == ':';
        });
    }
    // The children of the template's wrapper, copied in order; the URI (when
    // given) goes on the Signature's reference.
    static xmlNodePtr Copiar(xmlDocPtr tpl, xmlNodePtr alvo, const std::string& uri)
    {
        xmlNodePtr envolto = tpl ? xmlDocGetRootElement(tpl) : nullptr;
        if (!envolto)
            throw EQvDFeException("Erro ao selecionar os elementos do XML.");
        xmlNodePtr assinatura = nullptr;
        for (xmlNodePtr filho = envolto->children; filho; filho = filho->next) {
            xmlNodePtr copia = xmlDocCopyNode(filho, alvo->doc, 1);
            if (!copia)
                throw EQvDFeException("Erro ao selecionar os elementos do XML.");
            xmlNodePtr adicionado = xmlAddChild(alvo, copia);
            if (!assinatura && NoCorresponde(adicionado, "Signature", kDsig))
                assinatura = adicionado;
        }
        if (assinatura && !uri.empty())
            if (xmlNodePtr referencia = BuscarNo(assinatura, "Reference"))
                xmlSetProp(referencia, reinterpret_cast<const xmlChar*>("URI"),
                           reinterpret_cast<const xmlChar*>(("#" + uri).c_str()));
        return assinatura;
    }

    std::mutex trava_;
    std::map<std::string, DocPtr> modelos_;
};

// Kept until the process ends (never freed behind a libxml2 already shut
// down by the program's exit).
ModelosDeAssinatura& Modelos()
{
    static auto* modelos = new ModelosDeAssinatura;
    return *modelos;
}

// Appends the signature template as the last child of docElement (or of
// the root); returns the Signature element.
xmlNodePtr InserirAssinatura(xmlDocPtr doc, const std::string& uri, const std::string& IdSignature, TSSLDgst digest,
                             const std::string& IdSignatureValue, const std::string& docElement)
{
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    xmlNodePtr alvo = docElement.empty() ? raiz : BuscarNo(raiz, NomeLocal(docElement));
    if (!alvo)
        throw EQvDFeException("Nenhum elemento encontrado");
    return Modelos().Inserir(alvo, uri, IdSignature, digest, IdSignatureValue);
}

std::string Serializar(xmlDocPtr doc)
{
    std::string texto;
    if (SalvarXmlEmTexto(doc, XML_SAVE_NO_EMPTY, texto) == SemContexto)
        throw EQvDFeException("Erro ao gravar o XML assinado");
    return texto;
}

void RemoverQuebrasDeLinha(std::string& s)
{
    std::erase_if(s, [](char c) { return c == '\r' || c == '\n'; });
}

// The declaration (the first <?...?>) taken out of the text itself.
void RemoverDeclaracaoNoTexto(std::string& s)
{
    const auto b = s.find("<?");
    if (b == std::string::npos)
        return;
    const auto e = s.find("?>", b);
    if (e != std::string::npos)
        s.erase(b, e + 2 - b);
}

// The text as it is signed, in one pass: without line breaks, and without
// the blanks and tabs that only separate two tags (indentation); a text of
// an element keeps its own.
std::string TextoParaAssinar(std::string_view s)
{
    std::string out;
    out.reserve(s.size());
    std::size_t i = 0;
    while (i < s.size()) {
        const char c = s[i++];
        if (c == '\r' || c == '\n')
            continue;
        out += c;
        if (c != '>')
            continue;
        std::size_t fim = i;
        while (fim < s.size() && (s[fim] == ' ' || s[fim] == '\t' || s[fim] == '\r' || s[fim] == '\n'))
            ++fim;
        if (fim < s.size() && s[fim] == '<')
            i = fim;
    }
    return out;
}

// A text or attribute value reads back as it is after TextoParaAssinar and
// a parse: every line feed would be dropped, a control character other than
// tab and CR (or U+FFFE, U+FFFF) refused, a text of blanks alone dropped.
bool ValorComoNoTexto(const xmlChar* valor, bool conteudo)
{
    if (!valor)
        return true;
    // Nearly every value is plain ASCII: judged in one pass; any other byte
    // sends the value through the whole check below.
    bool ascii = true;
    bool soBrancos = true;
    const xmlChar* p = valor;
    for (; *p; ++p) {
        const xmlChar u = *p;
        if (u >= 0x80) {
            ascii = false;
            break;
        }
        const bool branco = u == ' ' || u == '\t' || u == '\r';
        if (u < 0x20 && !branco)
            return false;
        soBrancos = soBrancos && branco;
    }
    if (ascii)
        return !conteudo || p == valor || !soBrancos;
    const std::string_view v(reinterpret_cast<const char*>(valor));
    if (!IsValidUtf8(v))
        return false;
    for (const char c : v) {
        const auto u = static_cast<unsigned char>(c);
        if (u < 0x20 && c != '\t' && c != '\r')
            return false;
    }
    if (v.find("\xEF\xBF\xBE") != std::string_view::npos || v.find("\xEF\xBF\xBF") != std::string_view::npos)
        return false;
    return !conteudo || v.empty() || v.find_first_not_of(" \t\r") != std::string_view::npos;
}

std::once_flag gLibXml2Once;

} // namespace

TDFeSSLXmlSignLibXml2::TDFeSSLXmlSignLibXml2(TDFeSSL& ADFeSSL) : TDFeSSLXmlSignClass(ADFeSSL) {}

void TDFeSSLXmlSignLibXml2::PrepararLibXml2()
{
    if (FLibXml2Inicializada)
        return;
    InicializaLibXml2();
    std::call_once(gLibXml2Once, [] {
        // Schemas may import others; they come from the schema folder, never
        // from the network.
        xmlSetExternalEntityLoader(xmlNoNetExternalEntityLoader);
    });
    FLibXml2Inicializada = true;
}

void TDFeSSLXmlSignLibXml2::AjustarNoAssinatura(std::string& SignatureNode, std::string& SelectionNamespaces)
{
    SignatureNode = "Signature";
    SelectionNamespaces = kDsig;
}

namespace {

// The current signature: after the signed element among its siblings, or
// else the last element of the root.
xmlNodePtr LocalizarNoAssinatura(TDFeSSLXmlSignLibXml2& self, xmlDocPtr doc, std::string SignatureNode,
                                 const std::string& infElement, std::string SelectionNamespaces)
{
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    if (!raiz)
        return nullptr;
    self.AjustarNoAssinatura(SignatureNode, SelectionNamespaces);
    if (!infElement.empty()) {
        xmlNodePtr assinado = BuscarNo(raiz, NomeLocal(infElement));
        if (assinado && assinado->parent && assinado->parent->type == XML_ELEMENT_NODE) {
            for (xmlNodePtr n = assinado->parent->last; n && n != assinado; n = n->prev)
                if (NoCorresponde(n, SignatureNode, SelectionNamespaces))
                    return n;
        }
    }
    xmlNodePtr ultimo = xmlLastElementChild(raiz);
    return NoCorresponde(ultimo, SignatureNode, SelectionNamespaces) ? ultimo : nullptr;
}

} // namespace

std::string TDFeSSLXmlSignLibXml2::Assinar(const std::string& ConteudoXML, const std::string& docElement,
                                           const std::string& infElement, const std::string& SignatureNode,
                                           const std::string& SelectionNamespaces, const std::string& IdSignature,
                                           const std::string& IdAttr, const std::string& IdSignatureValue)
{
    PrepararLibXml2();
    ErrosLibXml2 erros;

    // The result goes out on one line without indentation (the authority
    // refuses blanks between tags); the digest must be taken over that same
    // text, so both go before anything is digested.
    const bool declaracaoAcrescentada = !XmlDeclaraUTF8(ConteudoXML);
    const std::string texto = declaracaoAcrescentada
                                  ? TextoParaAssinar(kDeclaracaoXmlUTF8 + RemoverDeclaracaoXml(ConteudoXML))
                                  : TextoParaAssinar(ConteudoXML);

    std::string erro;
    DocPtr doc = LerXml(texto, erro);
    if (!doc)
        throw EQvDFeException(erro);
    AssinarArvore(doc.get(), docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttr,
                  IdSignatureValue);

    std::string resultado = Serializar(doc.get());
    if (declaracaoAcrescentada)
        RemoverDeclaracaoNoTexto(resultado);
    RemoverQuebrasDeLinha(resultado);
    return resultado;
}

void TDFeSSLXmlSignLibXml2::AssinarDocumento(xmlDocPtr Documento, const std::string& docElement,
                                             const std::string& infElement, const std::string& SignatureNode,
                                             const std::string& SelectionNamespaces, const std::string& IdSignature,
                                             const std::string& IdAttr, const std::string& IdSignatureValue)
{
    PrepararLibXml2();
    ErrosLibXml2 erros;
    AssinarArvore(Documento, docElement, infElement, SignatureNode, SelectionNamespaces, IdSignature, IdAttr,
                  IdSignatureValue);
}

void TDFeSSLXmlSignLibXml2::AssinarArvore(xmlDocPtr doc, const std::string& docElement, const std::string& infElement,
                                          const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                          const std::string& IdSignature, const std::string& IdAttr,
                                          const std::string& IdSignatureValue)
{
    xmlNodePtr raiz = xmlDocGetRootElement(doc);
    if (!raiz)
        throw EQvDFeException("Erro: Falha ao localizar o nó Raiz");

    if (xmlNodePtr antiga = LocalizarNoAssinatura(*this, doc, SignatureNode, infElement, SelectionNamespaces)) {
        xmlUnlinkNode(antiga);
        xmlFreeNode(antiga);
    }

    // The reference names the element that is digested: its own Id.
    xmlNodePtr assinado = nullptr;
    std::string uri;
    if (!NomeLocal(infElement).empty()) {
        assinado = BuscarNo(raiz, NomeLocal(infElement));
        if (assinado)
            uri = Atributo(assinado, IdAttr.empty() ? "Id" : IdAttr);
    }
    const std::string entradaDigest = CanonizarSubarvore(doc, uri.empty() ? nullptr : assinado);

    const TSSLDgst digest = FpDFeSSL.SSLDgst();
    xmlNodePtr assinatura = InserirAssinatura(doc, uri, IdSignature, digest, IdSignatureValue, docElement);

    xmlNodePtr noDigest = BuscarNo(assinatura, "DigestValue");
    if (!noDigest)
        throw EQvDFeException("Node DigestValue não encontrado");
    const std::string valorDigest = FpDFeSSL.CalcHash(entradaDigest, digest, TSSLHashOutput::outBase64, false);
    xmlNodeSetContent(noDigest, reinterpret_cast<const xmlChar*>(valorDigest.c_str()));

    xmlNodePtr signedInfo = BuscarNo(assinatura, "SignedInfo");
    if (!signedInfo)
        throw EQvDFeException("Node SignedInfo não encontrado");
    const std::string valorAssinatura =
        FpDFeSSL.CalcHash(CanonizarSubarvore(doc, signedInfo), digest, TSSLHashOutput::outBase64, true);
    xmlNodePtr noValor = BuscarNo(assinatura, "SignatureValue");
    if (!noValor)
        throw EQvDFeException("Node SignatureValue não encontrado");
    xmlNodeSetContent(noValor, reinterpret_cast<const xmlChar*>(valorAssinatura.c_str()));

    xmlNodePtr noCertificado = BuscarNo(assinatura, "X509Certificate");
    if (!noCertificado)
        throw EQvDFeException("Node X509Certificate não encontrado");
    const std::string der = FpDFeSSL.DadosCertificado().DERBase64();
    xmlNodeSetContent(noCertificado, reinterpret_cast<const xmlChar*>(der.c_str()));
}

bool TDFeSSLXmlSignLibXml2::Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro)
{
    PrepararLibXml2();
    ErrosLibXml2 erros;
    MsgErro.clear();

    DocPtr doc = LerXml(ConteudoXML, MsgErro);
    if (!doc)
        return false;
    return ValidarArvore(doc.get(), ArqSchema, MsgErro);
}

bool TDFeSSLXmlSignLibXml2::ValidarDocumento(xmlDocPtr Documento, const std::string& ArqSchema, std::string& MsgErro)
{
    PrepararLibXml2();
    ErrosLibXml2 erros;
    MsgErro.clear();
    return ValidarArvore(Documento, ArqSchema, MsgErro);
}

bool TDFeSSLXmlSignLibXml2::ValidarArvore(xmlDocPtr doc, const std::string& ArqSchema, std::string& MsgErro)
{
    if (!xmlDocGetRootElement(doc)) {
        MsgErro = AnexarUltimoErroLibXml2(kErroParse);
        return false;
    }
    // Parsed once per process; each call has its own validation context.
    bool semContexto = false;
    const SchemaCompilado schema = SchemaAnalisado(ArqSchema, &semContexto);
    if (!schema) {
        MsgErro =
            AnexarUltimoErroLibXml2(semContexto ? "Error: não foi possivel criar um contexto de validação para o Schema"
                                                : "Erro: Schema inválido");
        return false;
    }
    std::unique_ptr<xmlSchemaValidCtxt, LibXmlFree> valid(
        xmlSchemaNewValidCtxt(const_cast<xmlSchemaPtr>(schema.get())));
    if (!valid) {
        MsgErro = AnexarUltimoErroLibXml2("Erro: Não foi possivel criar um contexto para o Schema");
        return false;
    }
    xmlSchemaSetValidStructuredErrors(valid.get(), ignorarErro, nullptr);
    xmlResetLastError();
    if (xmlSchemaValidateDoc(valid.get(), doc) == 0)
        return true;
    MsgErro = AnexarUltimoErroLibXml2("");
    if (MsgErro.empty())
        MsgErro = "Erro indefinido, ao validar o Documento com o Schema";
    return false;
}

bool TDFeSSLXmlSignLibXml2::VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                                const std::string& infElement, const std::string& SignatureNode,
                                                const std::string& SelectionNamespaces, const std::string&,
                                                const std::string& IdAttr)
{
    PrepararLibXml2();
    ErrosLibXml2 erros;
    MsgErro.clear();
    FpDadosCertificadoAssinatura = TDadosCertificado();
    FpDigestVerificado.clear();

    struct Descarregar {
        TDFeSSL& ssl;
        ~Descarregar() { ssl.DescarregarCertificado(); }
    } descarregar{FpDFeSSL};

    DocPtr doc = LerXml(ConteudoXML, MsgErro);
    if (!doc)
        return false;
    xmlNodePtr raiz = xmlDocGetRootElement(doc.get());
    if (!raiz) {
        MsgErro = "Erro: Falha ao localizar o nó Raiz";
        return false;
    }
    // The element checked must be the one any reader of the document takes:
    // a second element of the signed name (the signed original moved into
    // another element beside a changed copy) leaves that open.
    const std::string nomeAssinado = NomeLocal(infElement);
    if (!nomeAssinado.empty() && ContarNos(raiz, nomeAssinado) > 1) {
        MsgErro =
            "O documento tem mais de um elemento \"" + nomeAssinado + "\": não se sabe qual deles a assinatura cobre";
        return false;
    }
    xmlNodePtr assinatura = LocalizarNoAssinatura(*this, doc.get(), SignatureNode, infElement, SelectionNamespaces);
    if (!assinatura) {
        MsgErro = "Erro: Falha ao localizar o nó de Assinatura";
        return false;
    }
    // One signature beside the signed element: with two, a reader may take
    // the one that was not checked.
    if (ContarIrmaos(assinatura, "Signature", kDsig) > 1) {
        MsgErro = "O documento tem mais de uma assinatura (Signature)"
                  + (nomeAssinado.empty() ? std::string() : " junto de \"" + nomeAssinado + "\"");
        return false;
    }

    // Every part of the check is read from this one Signature element.
    std::unique_ptr<xmlBuffer, LibXmlFree> dump(xmlBufferCreate());
    xmlNodeDump(dump.get(), doc.get(), assinatura, 0, 0);
    const std::string textoAssinatura(reinterpret_cast<const char*>(xmlBufferContent(dump.get())),
                                      static_cast<std::size_t>(xmlBufferLength(dump.get())));
    const TSSLDgst digest = ObterDigestDoXML(textoAssinatura);

    xmlNodePtr signedInfo = BuscarNo(assinatura, "SignedInfo", kDsig);
    xmlNodePtr referencia = BuscarNo(signedInfo, "Reference", kDsig);
    if (!signedInfo || !referencia) {
        MsgErro = "Node SignedInfo não encontrado";
        return false;
    }
    const std::string uri = Atributo(referencia, "URI");
    const std::string digestEsperado = Base64Decode(ConteudoNo(BuscarNo(referencia, "DigestValue", kDsig)));

    std::string entradaDigest;
    if (uri.empty()) {
        entradaDigest = CanonizarSubarvore(doc.get(), nullptr, assinatura);
    } else {
        const std::string atributoId = IdAttr.empty() ? "Id" : IdAttr;
        xmlNodePtr assinado = nullptr;
        if (!nomeAssinado.empty()) {
            assinado = BuscarNo(raiz, nomeAssinado);
            if (!assinado)
                throw EQvDFeException("Erro: Falha ao localizar o nó de Assinatura");
        } else if (uri[0] == '#') {
            std::vector<xmlNodePtr> achados;
            BuscarPorAtributo(raiz, atributoId, uri.substr(1), achados);
            // An Id carried twice names no one element.
            if (achados.size() == 1)
                assinado = achados.front();
        }
        if (!assinado || uri != "#" + Atributo(assinado, atributoId)) {
            MsgErro = "Referência \"" + uri + "\" da assinatura não corresponde ao " + atributoId + " de \""
                      + (nomeAssinado.empty() ? std::string("documento") : nomeAssinado) + "\"";
            return false;
        }
        entradaDigest = CanonizarSubarvore(doc.get(), assinado, assinatura);
    }

    if (digestEsperado.empty() || !FpDFeSSL.ValidarHash(entradaDigest, digest, digestEsperado, false)) {
        MsgErro = "DigestValue não confere. Conteúdo de \"" + infElement + "\" foi alterado";
        return false;
    }

    // The signature is checked with the certificate the document carries;
    // whether that is the issuer's certificate is for the caller to judge
    // from DadosCertificadoAssinatura.
    if (!FpDFeSSL.CarregarCertificadoPublico(ConteudoNo(BuscarNo(assinatura, "X509Certificate", kDsig)))) {
        MsgErro = "Certificado da assinatura inválido ou ausente";
        return false;
    }
    FpDadosCertificadoAssinatura = FpDFeSSL.DadosCertificado();
    const std::string valorAssinatura = Base64Decode(ConteudoNo(BuscarNo(assinatura, "SignatureValue", kDsig)));
    if (valorAssinatura.empty())
        return false;
    if (!FpDFeSSL.ValidarHash(CanonizarSubarvore(doc.get(), signedInfo), digest, valorAssinatura, true))
        return false;
    FpDigestVerificado = digestEsperado;
    return true;
}

namespace {

// The tree is walked once (a note's tree is far larger than the processor's
// first cache).
bool IgualAoTexto(xmlNodePtr no, bool adota, xmlNsPtr herdada)
{
    for (; no; no = no->next) {
        switch (no->type) {
        case XML_ELEMENT_NODE: {
            for (xmlAttrPtr a = no->properties; a; a = a->next)
                for (xmlNodePtr v = a->children; v; v = v->next)
                    if (!ValorComoNoTexto(v->content, false))
                        return false;
            xmlNsPtr padrao = nullptr;
            if (adota) {
                padrao = NamespacePadraoDe(no, herdada);
                if (!no->ns)
                    no->ns = padrao;
            }
            if (!IgualAoTexto(no->children, adota, padrao))
                return false;
            break;
        }
        case XML_TEXT_NODE:
            if (!ValorComoNoTexto(no->content, true))
                return false;
            break;
        case XML_CDATA_SECTION_NODE:
            if (!ValorComoNoTexto(no->content, false))
                return false;
            break;
        default: return false;
        }
    }
    return true;
}

} // namespace

bool ArvoreIgualAoTextoAssinado(xmlNodePtr no, bool adotaNamespacePadrao)
{
    return IgualAoTexto(no, adotaNamespacePadrao, adotaNamespacePadrao ? NamespacePadraoAcima(no) : nullptr);
}

} // namespace qvfiscal
