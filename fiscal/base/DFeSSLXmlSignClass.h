#pragma once
// Base of the XML-signature back-ends: signing, schema validation and
// signature checks, and the reading of a signature's digest kind.
#include "fiscal/base/DFeSSLTypes.h"
#include "fiscal/base/DadosCertificado.h"

#include <libxml/tree.h>

#include <string>

namespace qvfiscal {

class TDFeSSL;

class TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}
    virtual ~TDFeSSLXmlSignClass() = default;
    TDFeSSLXmlSignClass(const TDFeSSLXmlSignClass&) = delete;
    TDFeSSLXmlSignClass& operator=(const TDFeSSLXmlSignClass&) = delete;

    virtual std::string ClassName() const { return "TDFeSSLXmlSignClass"; }

    virtual std::string Assinar(const std::string& ConteudoXML, const std::string& docElement,
                                const std::string& infElement, const std::string& SignatureNode,
                                const std::string& SelectionNamespaces, const std::string& IdSignature,
                                const std::string& IdAttr, const std::string& IdSignatureValue);
    virtual bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro);
    // The same on a document already in memory (one the program built, not
    // outside text): signed in place, or checked against the schema as it
    // stands, without writing it out and reading it back.
    virtual void AssinarDocumento(xmlDocPtr Documento, const std::string& docElement, const std::string& infElement,
                                  const std::string& SignatureNode, const std::string& SelectionNamespaces,
                                  const std::string& IdSignature, const std::string& IdAttr,
                                  const std::string& IdSignatureValue);
    virtual bool ValidarDocumento(xmlDocPtr Documento, const std::string& ArqSchema, std::string& MsgErro);
    virtual bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro,
                                     const std::string& infElement, const std::string& SignatureNode,
                                     const std::string& SelectionNamespaces, const std::string& IdSignature,
                                     const std::string& IdAttr);

    // The certificate that the last checked signature carried (empty when
    // the check did not get that far); callers compare its CNPJ root with
    // the issuer's.
    const TDadosCertificado& DadosCertificadoAssinatura() const { return FpDadosCertificadoAssinatura; }
    // The digest (its bytes) of the element the last check found unchanged:
    // what an authority's protocol names as the document it authorized.
    // Empty when the check failed.
    const std::string& DigestVerificado() const { return FpDigestVerificado; }

    // The digest kind named by the SignatureMethod of a signature text.
    static TSSLDgst ObterDigestDoXML(const std::string& ConteudoXML);

protected:
    TDFeSSL& FpDFeSSL;
    TDadosCertificado FpDadosCertificadoAssinatura;
    std::string FpDigestVerificado;
};

} // namespace qvfiscal
