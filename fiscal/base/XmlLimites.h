#pragma once
// Limits of every XML text read from outside (notes, the authorities'
// answers, files of an import folder, distributed documents). They are
// checked by one linear pass over the bytes before libxml2 sees them, so a
// hostile text (thousands of attributes on one element, a million nested
// elements, a huge text) is refused in the time it takes to read it instead
// of stalling the parser or the schema validator. The largest real note
// (990 items with every group) is a few MB, some ten levels deep, with at
// most a handful of attributes per element.
#include <cstddef>
#include <iosfwd>
#include <string>
#include <string_view>

namespace qvfiscal {

struct TLimitesXml {
    std::size_t TamanhoMaximo = 16u << 20; // bytes of the whole document
    std::size_t AtributosPorElemento = 256; // namespace declarations included
    std::size_t Profundidade = 128; // elements nested in one another
    std::size_t TamanhoTexto = 8u << 20; // bytes of one text or CDATA run
};

inline constexpr TLimitesXml kLimitesXml{};

// "Documento XML excede o limite de <limit>." for the first limit the text
// passes, empty when it keeps within all of them. UTF-16 texts (with or
// without a byte-order mark) are scanned by 16-bit units.
std::string LimiteXmlExcedido(std::string_view xml, const TLimitesXml& limites = kLimitesXml);
// The same, raising EQvXmlException with the message.
void VerificaLimitesXml(std::string_view xml, const TLimitesXml& limites = kLimitesXml);
// The size check alone, for a file before it is read.
std::string LimiteTamanhoXmlExcedido(std::size_t bytes, const TLimitesXml& limites = kLimitesXml);

// Raises EQvXmlException when the file is larger than the document limit.
void VerificaTamanhoArquivoXml(const std::string& caminho);
// An XML file or stream as UTF-8 text (as CarregaArquivoTexto and
// TextoUtf8DeBytes read it); one larger than the document limit is refused
// with EQvXmlException before it is read whole.
std::string CarregaArquivoXml(const std::string& caminho);
std::string CarregaXml(std::istream& stream);

} // namespace qvfiscal
