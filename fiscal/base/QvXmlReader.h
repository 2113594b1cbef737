#pragma once
// Reading fiscal XML into values: the typed content reader (a node's text
// converted by its field kind), small readers for attributes, the CNPJ-or-CPF
// pair and the XML signature, and the base of the document readers.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/QvVariant.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/TypedValueReader.h"

#include <iosfwd>
#include <string>

namespace qvfiscal {

class TSignature;

// The node's text (trimmed) converted by the field kind; a null node gives the
// kind's empty value. Date and time parts that do not convert raise
// EQvConvertError.
TQvVariant ConteudoTipado(const TQvXmlNode* node, TQvTipoCampo tipo);
// The first child element of that local name, whatever its namespace; null
// when the group is null or has none (answers mix prefixed and plain names).
const TQvXmlNode* FilhoEmQualquerNs(const TQvXmlNode* grupo, const std::string& nome);
// ConteudoTipado of that child.
TQvVariant ConteudoDoFilho(const TQvXmlNode* grupo, const std::string& nome, TQvTipoCampo tipo);
// The child's text, trimmed; empty when it is missing.
std::string TextoDoFilho(const TQvXmlNode* grupo, const std::string& nome);
// "True" when the text is "true" in any letter case, else "False".
std::string NormalizaTextoBooleano(const std::string& texto);
std::string ConteudoDoAtributo(const TQvXmlAttribute* attribute);
// The child CNPJ of the group, or its child CPF when that is empty.
std::string CNPJouCPFDoGrupo(const TQvXmlNode* node);
// Fills the record from a Signature element (any prefix); null leaves it.
void PreencheAssinaturaDoNo(const TQvXmlNode* node, TSignature& signature);

class TQvXmlReader {
public:
    TQvXmlReader();
    virtual ~TQvXmlReader();
    TQvXmlReader(const TQvXmlReader&) = delete;
    TQvXmlReader& operator=(const TQvXmlReader&) = delete;

    std::string Arquivo;
    TQvXmlDocument& Document() { return document_; }

    // The file's text as UTF-8 (see CarregaArquivoTexto); errors propagate.
    bool CarregarArquivo(const std::string& caminhoArquivo);
    bool CarregarArquivo(std::istream& stream);

    TQvVariant ObterConteudo(const TQvXmlNode* node, TQvTipoCampo tipo) const { return ConteudoTipado(node, tipo); }
    std::string ObterCNPJCPF(const TQvXmlNode* node) const;

    // Parses Arquivo into Document and fills the descendant's objects.
    virtual bool LerXml() = 0;

private:
    TQvXmlDocument document_;
};

} // namespace qvfiscal
