/*
 * Copies, clears and writes out the four texts of an XML signature. GerarXML empties the writer's
 * output and then issues the elements in document order, so the sequence of calls is the nesting
 * of the XML. Nothing is computed here: digest, signature and certificate must be filled in
 * beforehand.
 */
#include "fiscal/base/Signature.h"

#include "fiscal/base/XmlDsig.h"

namespace qvfiscal {

void TSignature::Clear()
{
    URI.clear();
    DigestValue.clear();
    SignatureValue.clear();
    X509Certificate.clear();
}

void TSignature::Assign(const TSignature& source)
{
    if (&source == this)
        return;
    URI = source.URI;
    DigestValue = source.DigestValue;
    SignatureValue = source.SignatureValue;
    X509Certificate = source.X509Certificate;
}

bool TSignature::GerarXML()
{
    TGerador& g = Gerador;
    // The quote is left open; each use adds the identifier and the closing quote.
    const std::string alg = std::string(" Algorithm=\"");
    const std::string c14n = xmldsig::C14N;
    g.ArquivoFormatoXML.clear();
    g.Opcoes.TagVaziaNoFormatoResumido = false;
    // The canonicalisation Transform is matched up to the first path segment
    // of its identifier, so that the enveloped-signature Transform is not.
    g.IgnorarTagIdentacao = "|Reference URI|SignatureMethod|Transform" + alg + c14n.substr(0, c14n.find("/TR/") + 4)
                            + "|/Transforms|/Reference|";

    g.wGrupo(std::string("Signature xmlns=\"") + xmldsig::Namespace + "\"", "XS01");
    g.wGrupo("SignedInfo", "XS02");
    // The trailing slash makes an element without content, so no closing call follows for it.
    g.wGrupo("CanonicalizationMethod" + alg + c14n + "\"/", "XS03");
    g.wGrupo("SignatureMethod" + alg + xmldsig::RsaSha1 + "\"/", "XS05");
    g.wGrupo("Reference URI=\"" + URI + "\"", "XS07");
    g.wGrupo("Transforms", "XS10");
    g.wGrupo("Transform" + alg + xmldsig::EnvelopedSignature + "\"/", "SX12");
    g.wGrupo("Transform" + alg + c14n + "\"/", "SX12");
    // A leading slash closes the group of that name; each group opened without a trailing slash
    // needs one, innermost first.
    g.wGrupo("/Transforms");
    g.wGrupo("DigestMethod" + alg + xmldsig::Sha1 + "\"/", "XS15");
    g.wCampo(tcStr, "XS17", "DigestValue", 0, 999, 1, DigestValue, "Digest Value", false);
    g.wGrupo("/Reference");
    g.wGrupo("/SignedInfo");
    g.wCampo(tcStr, "XS18", "SignatureValue", 0, 999, 1, SignatureValue, "Signature Value", false);
    g.wGrupo("KeyInfo", "XS19");
    g.wGrupo("X509Data", "XS20");
    g.wCampo(tcStr, "XS21", "X509Certificate", 0, 999, 1, X509Certificate, "X509 Certificate", false);
    g.wGrupo("/X509Data");
    g.wGrupo("/KeyInfo");
    g.wGrupo("/Signature");
    return g.ListaDeAlertas.empty();
}

} // namespace qvfiscal
