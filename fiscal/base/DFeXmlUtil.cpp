/*
 * Builds and cuts XML by plain text search, with no parser and no state kept between calls. The
 * signature template is assembled string by string, and the extractors return pieces copied out of
 * the caller's text. ExtraiGrupoComNamespace first looks for a group with its own xmlns and falls
 * back on innerOf, which matches names without regard to letter case or namespace prefix.
 */
#include "fiscal/base/DFeXmlUtil.h"

#include "fiscal/base/QvException.h"
#include "fiscal/base/SslEncoding.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlDsig.h"

#include <openssl/evp.h>

namespace qvfiscal {

namespace {

constexpr std::size_t npos = std::string::npos;

// The comparison with a blank also takes in tabs and line breaks; the cast keeps bytes above 127
// from turning negative and passing as blanks.
bool isTagEnd(char c) { return c == '>' || c == '/' || static_cast<unsigned char>(c) <= ' '; }

// The first element named `name` in the lowered text: position of its '<',
// or npos.
std::size_t findStart(const std::string& lower, const std::string& name, std::size_t from = 0)
{
    const std::string open = "<" + name;
    // A hit counts only when the name ends there: a search for infnfe passes over <infnfesupl and
    // goes on from the next character.
    for (std::size_t p = lower.find(open, from); p != npos; p = lower.find(open, p + 1))
        if (p + open.size() < lower.size() && isTagEnd(lower[p + open.size()]))
            return p;
    return npos;
}

// The content of the first element `name` (letter case ignored), without its
// own tags; empty when there is none.
std::string innerOf(const std::string& xml, const std::string& name)
{
    // Positions found in the lowered copy are used to cut the original xml, so lowering must keep
    // every byte in its place.
    const std::string lower = LowerAscii(xml);
    const std::string lname = LowerAscii(name);
    std::size_t start = findStart(lower, lname);
    std::string qualified = lname;
    if (start == npos) {
        // An element with a namespace prefix and that local name.
        for (std::size_t p = lower.find(":" + lname); p != npos; p = lower.find(":" + lname, p + 1)) {
            const std::size_t lt = lower.rfind('<', p);
            const std::size_t end = p + 1 + lname.size();
            if (lt == npos || end >= lower.size() || !isTagEnd(lower[end]))
                continue;
            // For <ds:signature> the prefix is ds. The text between '<' and the colon is refused
            // when it holds a slash or a blank, which rules out closing tags such as
            // </ds:signature> and colons inside attributes.
            const std::string prefix = lower.substr(lt + 1, p - lt - 1);
            if (prefix.empty() || prefix.find_first_of(" \t\r\n/<>") != npos)
                continue;
            start = lt;
            qualified = prefix + ":" + lname;
            break;
        }
    }
    if (start == npos)
        return {};
    const std::size_t gt = lower.find('>', start);
    // A self-closing element has no content and gives the same empty result as an absent one.
    if (gt == npos || lower[gt - 1] == '/')
        return {};
    // The closing tag must carry the same prefix as the start tag, hence the qualified name.
    const std::size_t close = lower.find("</" + qualified + ">", gt);
    if (close == npos)
        return {};
    return xml.substr(gt + 1, close - gt - 1);
}

} // namespace

std::string MontaModeloAssinatura(const std::string& uri, bool comX509, const std::string& idSignature, TSSLDgst digest,
                                  const std::string& idSignatureValue)
{
    const char* metodoAssinatura = xmldsig::RsaSha1;
    const char* metodoDigest = xmldsig::Sha1;
    if (digest == TSSLDgst::dgstSHA256) {
        metodoAssinatura = xmldsig::RsaSha256;
        metodoDigest = xmldsig::Sha256;
    } else if (digest == TSSLDgst::dgstSHA512) {
        metodoAssinatura = xmldsig::RsaSha512;
        metodoDigest = xmldsig::Sha512;
    }
    const std::string c14n = xmldsig::C14N;
    std::string s = std::string("<Signature xmlns=\"") + xmldsig::Namespace + "\"" + idSignature + ">";
    s += "<SignedInfo>";
    s += "<CanonicalizationMethod Algorithm=\"" + c14n + "\" />";
    s += std::string("<SignatureMethod Algorithm=\"") + metodoAssinatura + "\" />";
    s += "<Reference URI=\"" + (uri.empty() ? std::string() : "#" + uri) + "\">";
    // Transforms run in the order written: the Signature element must leave the node set before
    // canonicalization turns it into bytes.
    s += std::string("<Transforms><Transform Algorithm=\"") + xmldsig::EnvelopedSignature + "\" />";
    s += "<Transform Algorithm=\"" + c14n + "\" /></Transforms>";
    s += std::string("<DigestMethod Algorithm=\"") + metodoDigest + "\" />";
    s += "<DigestValue></DigestValue></Reference></SignedInfo>";
    s += "<SignatureValue" + idSignatureValue + "></SignatureValue>";
    s += "<KeyInfo>";
    if (comX509)
        s += "<X509Data><X509Certificate></X509Certificate></X509Data>";
    s += "</KeyInfo></Signature>";
    return s;
}

std::string ExtraiURI(const std::string& xml, const std::string& elemento, const std::string& atributoIn)
{
    const std::string atributo = atributoIn.empty() ? std::string("Id") : atributoIn;
    std::size_t inicio = 0;
    if (!elemento.empty()) {
        inicio = xml.find("<" + elemento);
        if (inicio == npos)
            return {};
    }
    const std::size_t p = xml.find(atributo + "=", inicio);
    if (p == npos)
        return {};
    // For Id= the search starts at the equals sign; with a longer attribute name the rest of the
    // name is simply scanned over.
    const std::size_t abre = xml.find('"', p + 2);
    if (abre == npos)
        throw EQvDFeException("Não encontrei inicio do URI: aspas inicial");
    const std::size_t fecha = xml.find('"', abre + 1);
    if (fecha == npos)
        throw EQvDFeException("Não encontrei inicio do URI: aspas final");
    return xml.substr(abre + 1, fecha - abre - 1);
}

std::string ExtraiGrupoComNamespace(const std::string& xml, const std::string& tag, const std::string& ns)
{
    // The declaration is copied with both its marks: in <?xml?> the end mark is at 5, so 5 + 2 - 0
    // gives all 7 characters.
    std::string declaracao;
    if (const std::size_t a = xml.find("<?"); a != npos)
        if (const std::size_t b = xml.find("?>", a); b != npos)
            declaracao = xml.substr(a, b + 2 - a);

    std::string resultado;
    // The search text stops right after xmlns, so r holds the namespace value, the rest of the
    // start tag and the content; joining abre, r and fecha gives the group back unchanged.
    const std::string abre = "<" + tag + " xmlns", fecha = "</" + tag + ">";
    std::string r;
    if (const std::size_t a = xml.find(abre); a != npos) {
        const std::size_t from = a + abre.size();
        const std::size_t b = xml.find(fecha, from);
        if (b != npos)
            r = xml.substr(from, b - from);
    }
    if (!r.empty()) {
        resultado = abre + r + fecha;
    } else {
        // innerOf leaves out the old start tag, so the new one with ns does not end up nested
        // around it.
        const std::string c = innerOf(xml, tag);
        if (!c.empty())
            resultado = "<" + tag + " xmlns=\"" + ns + "\">" + c + fecha;
    }
    // The declaration is never returned alone, so callers can test for an empty result.
    return resultado.empty() ? resultado : declaracao + resultado;
}

std::string HashCSRT(const std::string& csrt, const std::string& chave)
{
    const std::string dados = csrt + chave;
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // The raw digest bytes are encoded, not their hexadecimal text: 20 bytes of SHA-1 give 28
    // Base64 characters. The length is passed on because the digest may contain zero bytes.
    if (EVP_Digest(dados.data(), dados.size(), md, &len, EVP_sha1(), nullptr) != 1)
        throw EQvDFeException("Erro ao calcular o hashCSRT");
    return Base64Encode(std::string_view(reinterpret_cast<const char*>(md), len));
}

} // namespace qvfiscal
