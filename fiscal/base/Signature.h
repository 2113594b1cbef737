#pragma once
// The record of an XML signature (reference URI, digest value, signature
// value, certificate) held by every note; written as text by GerarXML or as a
// DOM element by TQvXmlWriter::CriaNoAssinatura, filled back by
// PreencheAssinaturaDoNo.
#include "fiscal/base/Gerador.h"

#include <string>

namespace qvfiscal {

class TSignature {
public:
    TSignature() = default;
    TSignature(const TSignature& other) { Assign(other); }
    TSignature& operator=(const TSignature& other)
    {
        Assign(other);
        return *this;
    }

    TGerador Gerador;
    std::string URI;
    std::string DigestValue;
    std::string SignatureValue;
    std::string X509Certificate;

    void Clear();
    // Copies the four texts (the text writer stays as it is).
    void Assign(const TSignature& source);
    // Writes the Signature element into Gerador.ArquivoFormatoXML; true when
    // the writer recorded no alert (a certificate longer than 999 characters
    // records one, the text is written all the same).
    bool GerarXML();
};

} // namespace qvfiscal
