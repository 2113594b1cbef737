// qvtool routines of the certificate and signature layer: sign a file with a
// PFX, check a signed file, validate a file against a schema folder and
// print a certificate's data. Passwords are given as "-" (a line of standard
// input) or "env:NAME" (an environment variable) so they stay out of the
// process list; a literal password is accepted too.
#include "tools/qvtool/SslCommands.h"

#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/SchemaFolder.h"
#include "fiscal/base/SecureString.h"
#include "fiscal/base/SslEncoding.h"
#include "tools/qvtool/StandardStreams.h"

#include <libxml/parser.h>

#include <cstdlib>
#include <fstream>
#include <istream>
#include <sstream>
#include <stdexcept>

namespace qvtool {

using namespace qvfiscal;

namespace {

std::string readFileBytes(const std::string& path)
{
    std::ifstream in(path, std::ios::binary);
    if (!in)
        throw std::runtime_error("Arquivo: " + path + " não encontrado");
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

} // namespace

SecureString passwordArgument(const std::string& arg)
{
    if (arg == "-") {
        std::string line;
        std::getline(standardInput(), line);
        if (!line.empty() && line.back() == '\r')
            line.pop_back();
        SecureString s(line);
        OPENSSL_cleanse(line.data(), line.size());
        return s;
    }
    if (arg.rfind("env:", 0) == 0) {
        const char* v = std::getenv(arg.substr(4).c_str());
        return SecureString(v ? v : "");
    }
    return SecureString(arg);
}

namespace {

// One output line: line breaks of messages become blanks.
std::string oneLine(std::string s)
{
    while (!s.empty() && (s.back() == '\n' || s.back() == '\r'))
        s.pop_back();
    for (char& c : s)
        if (c == '\n' || c == '\r')
            c = ' ';
    return s;
}

// Options start with "--"; the rest are positional.
Args positional(const Args& a, bool& sha256)
{
    Args out;
    for (const auto& s : a) {
        if (s == "--sha256")
            sha256 = true;
        else if (s.rfind("--", 0) == 0)
            throw UsageError{"unknown option " + s};
        else
            out.push_back(s);
    }
    return out;
}

// The back-ends every routine uses.
void useOpenSslAndLibXml2(TDFeSSL& ssl)
{
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
}

// "OK[ detail]" with exit code 0, or "ERRO <why>" with 1, on one line.
// "ERRO" and the reason once: a reason that begins with the validator's own
// "Erro: " keeps only what follows it.
int verdict(std::ostream& out, bool ok, const std::string& detail, const std::string& why)
{
    if (ok) {
        out << "OK" << detail << '\n';
        return 0;
    }
    std::string motivo = oneLine(why);
    const std::string lead = "Erro: ";
    if (motivo.rfind(lead, 0) == 0)
        motivo = " " + motivo.substr(lead.size());
    out << "ERRO" << motivo << '\n';
    return 1;
}

// The Base64 DER of a certificate file without key: PEM or DER.
std::string publicCertificateBase64(const std::string& dados)
{
    const std::string begin = "-----BEGIN CERTIFICATE-----";
    if (auto b = dados.find(begin); b != std::string::npos) {
        b += begin.size();
        return dados.substr(b, dados.find("-----END", b) - b);
    }
    return Base64Encode(dados);
}

std::string certificateLine(const TDadosCertificado& d)
{
    return "NumeroSerie=" + d.NumeroSerie() + " | CNPJ=" + d.CNPJ() + " | RazaoSocial=" + d.RazaoSocial()
           + " | Certificadora=" + d.Certificadora() + " | Validade=" + FormatIsoDateTime(d.DataInicioValidade())
           + " a " + FormatIsoDateTime(d.DataVenc()) + " | Subject=" + d.SubjectName();
}

// The schema named after the document: <root>_v<versao>.xsd, where the
// version is the root's (or its first child's) "versao"; else <root>.xsd.
std::string schemaForDocument(const std::string& xml, const std::string& folder)
{
    // A text that does not parse (or passes the input limits) has no
    // schema here; the validation that follows reports why.
    xmlDocPtr doc = nullptr;
    try {
        doc = ParseXmlSeguro(xml);
    } catch (const std::exception&) {
        return {};
    }
    std::string root, version;
    if (xmlNodePtr r = xmlDocGetRootElement(doc)) {
        root = reinterpret_cast<const char*>(r->name);
        for (xmlNodePtr n : {r, xmlFirstElementChild(r)}) {
            if (!n || !version.empty())
                continue;
            if (xmlChar* v = xmlGetProp(n, reinterpret_cast<const xmlChar*>("versao"))) {
                version = reinterpret_cast<const char*>(v);
                xmlFree(v);
            }
        }
    }
    xmlFreeDoc(doc);
    if (root.empty())
        return {};
    std::string found;
    if (!version.empty())
        found = ArquivoNaPasta(folder, root + "_v" + version + ".xsd");
    return found.empty() ? ArquivoNaPasta(folder, root + ".xsd") : found;
}

} // namespace

void registerSslCommands(CommandRegistry& registry)
{
    registry.add(
        {"AssinarXml", "<arquivo.xml> <certificado.pfx> <senha|-|env:VAR> [infElement] [docElement] [--sha256]",
         "signs the document (infNFe by default) and prints it on one line",
         [](const Args& all, std::ostream& out, std::ostream&) {
             bool sha256 = false;
             Args a = positional(all, sha256);
             requireArgs(a, 3, 5);
             TDFeSSL ssl;
             useOpenSslAndLibXml2(ssl);
             ssl.SetSSLDgst(sha256 ? TSSLDgst::dgstSHA256 : TSSLDgst::dgstSHA1);
             ssl.SetArquivoPFX(a[1]);
             ssl.SetSenha(passwordArgument(a[2]).view());
             out << ssl.Assinar(readFileBytes(a[0]), a.size() > 4 ? a[4] : "", a.size() > 3 ? a[3] : "infNFe") << '\n';
             return 0;
         }});
    registry.add({"VerificarAssinaturaXml", "<arquivo.xml> [infElement]",
                  "checks the signature: OK with the signer's CNPJ and name, or ERRO and why",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 1, 2);
                      TDFeSSL ssl;
                      useOpenSslAndLibXml2(ssl);
                      std::string msg;
                      const bool ok = ssl.VerificarAssinatura(readFileBytes(a[0]), msg, a.size() > 1 ? a[1] : "infNFe");
                      const TDadosCertificado& d = ssl.DadosCertificadoAssinatura();
                      return verdict(out, ok, " CNPJ=" + d.CNPJ() + " | RazaoSocial=" + d.RazaoSocial(),
                                     " " + (msg.empty() ? std::string("Assinatura não confere") : msg));
                  }});
    registry.add({"ValidarXmlSchema", "<arquivo.xml> <pasta-schemas> [schema.xsd]",
                  "validates the document against its schema (by default <raiz>_v<versao>.xsd)",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 2, 3);
                      const std::string xml = readFileBytes(a[0]);
                      std::string schema = a.size() > 2 ? ArquivoNaPasta(a[1], a[2]) : schemaForDocument(xml, a[1]);
                      if (schema.empty())
                          schema = a[1] + "/" + (a.size() > 2 ? a[2] : std::string("?.xsd"));
                      TDFeSSL ssl;
                      useOpenSslAndLibXml2(ssl);
                      std::string msg;
                      const bool ok = ssl.Validar(xml, schema, msg);
                      return verdict(out, ok, "", msg);
                  }});
    registry.add({"DadosCertificado", "<certificado.pfx|.pem|.cer> [senha|-|env:VAR]",
                  "prints the certificate's serial, CNPJ, holder, authority, validity and subject",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 1, 2);
                      TDFeSSL ssl;
                      ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
                      const std::string dados = readFileBytes(a[0]);
                      if (a.size() > 1 || !ssl.CarregarCertificadoPublico(publicCertificateBase64(dados))) {
                          ssl.SetDadosPFX(dados);
                          ssl.SetSenha(a.size() > 1 ? passwordArgument(a[1]).view() : std::string_view());
                          ssl.CarregarCertificado();
                      }
                      out << certificateLine(ssl.DadosCertificado()) << '\n';
                      return 0;
                  }});
}

} // namespace qvtool
