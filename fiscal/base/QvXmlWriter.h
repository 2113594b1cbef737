#pragma once
// Base of the writers that build a fiscal XML document as a DOM. Every leaf
// element goes through CriaNoTipado, which formats the value by its field
// kind, checks size and occurrence and records findings as alert lines
// instead of raising: the document writer decides what to do with them.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/QvVariant.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/TypedField.h"

#include <cstdint>
#include <memory>
#include <string>
#include <vector>

namespace qvfiscal {

class TSignature;

class TQvXmlWriterOptions {
public:
    virtual ~TQvXmlWriterOptions() = default;

    char DecimalChar = '.';
    bool SomenteValidar = false; // record alerts only, CriaNoTipado returns nothing
    bool RetirarEspacos = true;
    bool RetirarAcentos = true;
    bool IdentarXML = false; // carried for the document writers
    bool SuprimirDecimais = false;
    std::string FormatoAlerta = FormatoAlertaPadrao;
    std::string QuebraLinha = ";";
};

// The text cleaning of typed fields: accents removed, runs of spaces
// collapsed, line breaks turned into quebraLinha, trimmed. Nothing is escaped
// here (the document escapes markup when it is written).
std::string LimpaTextoCampo(bool retirarEspacos, const std::string& texto, bool retirarAcentos,
                            const std::string& quebraLinha);

class TQvXmlWriter {
public:
    TQvXmlWriter();
    virtual ~TQvXmlWriter();
    TQvXmlWriter(const TQvXmlWriter&) = delete;
    TQvXmlWriter& operator=(const TQvXmlWriter&) = delete;

    std::vector<std::string>& ListaDeAlertas() { return alertas_; }
    const std::vector<std::string>& ListaDeAlertas() const { return alertas_; }
    TQvXmlDocument& Document() { return document_; }
    // Created on first use by the descendant's CriaOpcoes.
    TQvXmlWriterOptions& Opcoes();

    // Namespace prefix given to every element made by CriaElemento.
    std::string PrefixoPadrao;

    virtual std::string ObterNomeArquivo() const { return {}; }
    virtual bool GerarXml() = 0;

    virtual std::unique_ptr<TQvXmlNode> CriaElemento(const std::string& name, const std::string& ns = {},
                                                     const std::string& prefix = {});
    // The element of one field, or null (not written). min, max and
    // ocorrencias follow the layout: ocorrencias < 0 never, 0 optional,
    // 1 required, above 1 optional.
    virtual std::unique_ptr<TQvXmlNode> CriaNoTipado(TQvTipoCampo tipo, const std::string& id, const std::string& tag,
                                                     std::int16_t min, std::int16_t max, std::int16_t ocorrencias,
                                                     const TQvVariant& valor, const std::string& descricao = {},
                                                     bool parseTextoXML = true, const std::string& atributo = {});
    void RegistraAlerta(const std::string& id, const std::string& tag, const std::string& descricao,
                        const std::string& alerta);
    std::unique_ptr<TQvXmlNode> CriaNoCNPJouCPF(const std::string& id1, const std::string& id2,
                                                const std::string& cnpjcpf, bool obrigatorio, bool preencheZeros);
    std::unique_ptr<TQvXmlNode> CriaNoCNPJ(const std::string& id, const std::string& cnpj, int cPais, bool obrigatorio);
    // The XMLDSig enveloped-signature element of the record, detached.
    std::unique_ptr<TQvXmlNode> CriaNoAssinatura(const TSignature& signature);

protected:
    virtual std::unique_ptr<TQvXmlWriterOptions> CriaOpcoes() = 0;

private:
    std::vector<std::string> alertas_;
    std::unique_ptr<TQvXmlWriterOptions> opcoes_;
    TQvXmlDocument document_;
};

} // namespace qvfiscal
