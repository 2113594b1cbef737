#pragma once
// Base of the writers that build a fiscal XML document as a DOM. Every leaf
// element goes through CriaNoTipado, which formats the value by its field
// kind, checks size and occurrence and records findings as alert lines
// instead of raising: the document writer decides what to do with them.
#include "fiscal/base/DFeConversao.h"
#include "fiscal/base/QvVariant.h"
#include "fiscal/base/QvXmlDocument.h"
#include "fiscal/base/TypedField.h"

#include <cstddef>
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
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

// An element of a writer's tree, built straight on libxml2 (no wrapper
// object per element: a note of a thousand items has some 70,000 of them).
// The calls read as the DOM's (`e->AppendChild(...)`). Not owning: the
// element belongs to its parent, or to the TNoEscrito that holds it.
class TNoEscrito;
class TElementoEscrito {
public:
    TElementoEscrito() = default;
    explicit TElementoEscrito(xmlNodePtr no) : no_(no) {}

    explicit operator bool() const { return no_ != nullptr; }
    TElementoEscrito* operator->() { return this; }
    TElementoEscrito& operator*() { return *this; }
    xmlNodePtr get() const { return no_; }

    // The element becomes the last child; an empty one is ignored (and
    // gives an empty result).
    TElementoEscrito AppendChild(TNoEscrito filho);
    // A node made through the DOM is copied in (the wrapper then frees its
    // own).
    TElementoEscrito AppendChild(std::unique_ptr<TQvXmlNode> filho);
    TElementoEscrito AddChild(const std::string& nome);
    void SetAttribute(const std::string& nome, const std::string& valor);
    // As TQvXmlNode::SetContent (a "<![CDATA[" text becomes a CDATA child).
    void SetContent(const std::string& texto);

protected:
    xmlNodePtr no_ = nullptr;
};

// An element not yet in the tree: freed, with what is below it, unless a
// parent or the document takes it.
class TNoEscrito : public TElementoEscrito {
public:
    TNoEscrito() = default;
    TNoEscrito(std::nullptr_t) {} // NOLINT(google-explicit-constructor): "no element", as a null pointer reads
    explicit TNoEscrito(xmlNodePtr no) : TElementoEscrito(no) {}
    ~TNoEscrito();
    TNoEscrito(TNoEscrito&& o) noexcept : TElementoEscrito(o.release()) {}
    TNoEscrito& operator=(TNoEscrito&& o) noexcept;
    TNoEscrito(const TNoEscrito&) = delete;
    TNoEscrito& operator=(const TNoEscrito&) = delete;

    TNoEscrito* operator->() { return this; }
    xmlNodePtr release()
    {
        xmlNodePtr n = no_;
        no_ = nullptr;
        return n;
    }
};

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

    // CriaElemento and CriaNoTipado for a tree built straight on libxml2
    // (see TElementoEscrito): the same names, texts, alerts and namespace
    // declaration.
    TNoEscrito NovoElemento(const std::string& name, const std::string& ns = {}, const std::string& prefix = {});
    // The names are views: a field's layout gives them as constants, and a
    // text is made of them only for an alert.
    TNoEscrito NoTipado(TQvTipoCampo tipo, std::string_view id, std::string_view tag, std::int16_t min,
                        std::int16_t max, std::int16_t ocorrencias, const TQvVariant& valor,
                        std::string_view descricao = {}, bool parseTextoXML = true, std::string_view atributo = {});

private:
    // What CriaNoTipado writes for a field (alerts recorded on the way).
    struct CampoDoNo {
        bool escrever = false; // else no element at all
        bool comTexto = false; // else an empty element
        std::string tag, texto, atributo, valorAtributo;
    };
    CampoDoNo PreparaCampo(TQvTipoCampo tipo, std::string_view id, std::string_view tag, std::int16_t min,
                           std::int16_t max, std::int16_t ocorrencias, const TQvVariant& valor,
                           std::string_view descricao, bool parseTextoXML, std::string_view atributo);
    // RegistraAlerta for names given as views (texts made only when there
    // is an alert).
    void AlertaDoCampo(std::string_view id, std::string_view tag, std::string_view descricao,
                       const std::string& alerta);

    std::vector<std::string> alertas_;
    std::unique_ptr<TQvXmlWriterOptions> opcoes_;
    TQvXmlDocument document_;
};

} // namespace qvfiscal
