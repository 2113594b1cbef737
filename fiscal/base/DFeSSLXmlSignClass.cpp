/*
 * Supplies the answers of a signature back-end that implements nothing: signing, validation and
 * signature checks throw with the name of the actual class. The one working piece is the static
 * ObterDigestDoXML, which derived classes use to learn from a signature's text which digest to
 * check it with.
 */
#include "fiscal/base/DFeSSLXmlSignClass.h"

#include "fiscal/base/QvException.h"

#include <algorithm>
#include <cctype>

namespace qvfiscal {

std::string TDFeSSLXmlSignClass::Assinar(const std::string&, const std::string&, const std::string&, const std::string&,
                                         const std::string&, const std::string&, const std::string&, const std::string&)
{
    throw EQvDFeException(ClassName() + ".Assinar, não implementado");
}

bool TDFeSSLXmlSignClass::Validar(const std::string&, const std::string&, std::string& MsgErro)
{
    // Cleared before throwing, so a caller that reuses its string does not show the message of an
    // earlier validation.
    MsgErro.clear();
    throw EQvDFeException("\"Validar\" não suportado em: " + ClassName());
}

void TDFeSSLXmlSignClass::AssinarDocumento(xmlDocPtr, const std::string&, const std::string&, const std::string&,
                                           const std::string&, const std::string&, const std::string&,
                                           const std::string&)
{
    throw EQvDFeException(ClassName() + ".Assinar, não implementado");
}

bool TDFeSSLXmlSignClass::ValidarDocumento(xmlDocPtr, const std::string&, std::string& MsgErro)
{
    MsgErro.clear();
    throw EQvDFeException("\"Validar\" não suportado em: " + ClassName());
}

bool TDFeSSLXmlSignClass::VerificarAssinatura(const std::string&, std::string&, const std::string&, const std::string&,
                                              const std::string&, const std::string&, const std::string&)
{
    throw EQvDFeException("\"ValidarAssinatura\" não suportado em: " + ClassName());
}

TSSLDgst TDFeSSLXmlSignClass::ObterDigestDoXML(const std::string& ConteudoXML)
{
    // Returns what stands between the lead and the next double quote, in lower case, or an empty
    // string when the lead is absent. The match is on exact text, so spacing and quote style
    // count.
    auto valueAfter = [&](const std::string& lead) {
        auto p = ConteudoXML.find(lead);
        if (p == std::string::npos)
            return std::string();
        p += lead.size();
        auto e = ConteudoXML.find('"', p);
        std::string v = ConteudoXML.substr(p, e == std::string::npos ? std::string::npos : e - p);
        std::transform(v.begin(), v.end(), v.begin(), [](unsigned char c) { return std::tolower(c); });
        return v;
    };
    // For an Algorithm ending in xmldsig-more#rsa-sha256 this first search finds nothing, the
    // second yields "rsa-sha256", and the result is dgstSHA256.
    std::string alg = valueAfter("SignatureMethod Algorithm=\"http://www.w3.org/2000/09/xmldsig#");
    if (alg.empty())
        alg = valueAfter("SignatureMethod Algorithm=\"http://www.w3.org/2001/04/xmldsig-more#");
    if (alg.empty())
        throw EQvDFeException("Não foi possivel recuperar o \"Digest Algorithm\" do XML");
    if (alg == "rsa-sha1")
        return TSSLDgst::dgstSHA1;
    if (alg == "rsa-sha256")
        return TSSLDgst::dgstSHA256;
    if (alg == "rsa-sha512")
        return TSSLDgst::dgstSHA512;
    throw EQvDFeException("Digest Algorithm, \"" + alg + "\" não suportado");
}

} // namespace qvfiscal
