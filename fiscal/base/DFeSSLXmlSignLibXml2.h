#pragma once
// XML-signature back-end on libxml2: the enveloped signature of a fiscal
// document (inclusive C14N, RSA with SHA-1 or SHA-256 from the facade's
// certificate back-end), its check, and XSD validation.
#include "fiscal/base/DFeSSLXmlSignClass.h"

#include <string>

namespace qvfiscal {

class TDFeSSLXmlSignLibXml2 : public TDFeSSLXmlSignClass {
public:
    explicit TDFeSSLXmlSignLibXml2(TDFeSSL& ADFeSSL);

    std::string ClassName() const override { return "TDFeSSLXmlSignLibXml2"; }
    std::string Assinar(const std::string& ConteudoXML, const std::string& docElement, const std::string& infElement,
                        const std::string& SignatureNode, const std::string& SelectionNamespaces,
                        const std::string& IdSignature, const std::string& IdAttr,
                        const std::string& IdSignatureValue) override;
    bool Validar(const std::string& ConteudoXML, const std::string& ArqSchema, std::string& MsgErro) override;
    void AssinarDocumento(xmlDocPtr Documento, const std::string& docElement, const std::string& infElement,
                          const std::string& SignatureNode, const std::string& SelectionNamespaces,
                          const std::string& IdSignature, const std::string& IdAttr,
                          const std::string& IdSignatureValue) override;
    bool ValidarDocumento(xmlDocPtr Documento, const std::string& ArqSchema, std::string& MsgErro) override;
    bool VerificarAssinatura(const std::string& ConteudoXML, std::string& MsgErro, const std::string& infElement,
                             const std::string& SignatureNode, const std::string& SelectionNamespaces,
                             const std::string& IdSignature, const std::string& IdAttr) override;

    // The signature element looked for, whatever the caller asks: Signature
    // in the XML-signature namespace.
    virtual void AjustarNoAssinatura(std::string& SignatureNode, std::string& SelectionNamespaces);

private:
    void PrepararLibXml2();
    // Both ways of signing and of validating end here, on a parsed or a
    // built document.
    void AssinarArvore(xmlDocPtr doc, const std::string& docElement, const std::string& infElement,
                       const std::string& SignatureNode, const std::string& SelectionNamespaces,
                       const std::string& IdSignature, const std::string& IdAttr, const std::string& IdSignatureValue);
    bool ValidarArvore(xmlDocPtr doc, const std::string& ArqSchema, std::string& MsgErro);
    bool FLibXml2Inicializada = false;
};

// True when the elements from `no` on (it, its siblings and what is below
// them) would come back the same from the text Assinar signs (its line
// breaks and blanks between tags dropped, then parsed): valid UTF-8, no line
// feed, no control character other than tab and CR, no text of blanks
// alone, nothing but elements, texts and CDATA. Such a document, built in
// memory, is signed as it stands with the same digest. With
// `adotaNamespacePadrao` the same walk does what AdotaNamespacePadrao does
// for each element it passes (up to where a check fails).
bool ArvoreIgualAoTextoAssinado(xmlNodePtr no, bool adotaNamespacePadrao = false);

} // namespace qvfiscal
