/*
 * Turns nodes and attributes of a parsed document into trimmed, typed values. The child readers
 * chain: FilhoEmQualquerNs finds the element, ConteudoTipado converts its text, and a null passes
 * down the chain to end as an empty value, so callers need not test for a missing group. The
 * loaders only store the text in Arquivo; parsing it is left to LerXml.
 */
#include "fiscal/base/QvXmlReader.h"

#include "fiscal/base/Signature.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlLimites.h"

#include <istream>

namespace qvfiscal {

TQvVariant ConteudoTipado(const TQvXmlNode* node, TQvTipoCampo tipo)
{
    // A null node is read as an empty string, so LeValorTipado settles its value just as for an
    // element without text.
    const std::string s = node ? Trim(node->Content()) : std::string();
    const bool floatIsInt = node ? node->FloatIsIntString() : false;
    return *LeValorTipado(s, tipo, OrigemDoTexto::NoDoDocumento, floatIsInt);
}

std::string NormalizaTextoBooleano(const std::string& texto) { return LowerAscii(texto) == "true" ? "True" : "False"; }

std::string ConteudoDoAtributo(const TQvXmlAttribute* attribute)
{
    return attribute ? Trim(attribute->Content()) : std::string();
}

const TQvXmlNode* FilhoEmQualquerNs(const TQvXmlNode* grupo, const std::string& nome)
{
    return grupo ? grupo->Childrens().FindAnyNs(nome) : nullptr;
}

TQvVariant ConteudoDoFilho(const TQvXmlNode* grupo, const std::string& nome, TQvTipoCampo tipo)
{
    return ConteudoTipado(FilhoEmQualquerNs(grupo, nome), tipo);
}

std::string TextoDoFilho(const TQvXmlNode* grupo, const std::string& nome)
{
    return ConteudoDoFilho(grupo, nome, tcStr).AsString();
}

std::string CNPJouCPFDoGrupo(const TQvXmlNode* node)
{
    if (!node)
        return {};
    std::string r = ConteudoTipado(node->Childrens().Find("CNPJ"), tcStr).AsString();
    // CPF is looked up only when CNPJ is missing or blank; with neither, the result is empty.
    if (Trim(r).empty())
        r = ConteudoTipado(node->Childrens().Find("CPF"), tcStr).AsString();
    return r;
}

void PreencheAssinaturaDoNo(const TQvXmlNode* node, TSignature& signature)
{
    if (!node)
        return;
    const TQvXmlNode* reference = FilhoEmQualquerNs(FilhoEmQualquerNs(node, "SignedInfo"), "Reference");
    const TQvXmlNode* x509 = FilhoEmQualquerNs(FilhoEmQualquerNs(node, "KeyInfo"), "X509Data");
    // The four fields set from here on are overwritten even when parts are missing: without
    // SignedInfo, reference is null and both URI and DigestValue become empty.
    signature.URI = reference ? ConteudoDoAtributo(reference->Attributes().ItemPorNome("URI")) : std::string();
    signature.DigestValue = TextoDoFilho(reference, "DigestValue");
    signature.SignatureValue = TextoDoFilho(node, "SignatureValue");
    signature.X509Certificate = TextoDoFilho(x509, "X509Certificate");
}

TQvXmlReader::TQvXmlReader() = default;
TQvXmlReader::~TQvXmlReader() = default;

bool TQvXmlReader::CarregarArquivo(const std::string& caminhoArquivo)
{
    Arquivo = CarregaArquivoXml(caminhoArquivo);
    return true;
}

bool TQvXmlReader::CarregarArquivo(std::istream& stream)
{
    Arquivo = CarregaXml(stream);
    return true;
}

std::string TQvXmlReader::ObterCNPJCPF(const TQvXmlNode* node) const { return CNPJouCPFDoGrupo(node); }

} // namespace qvfiscal
