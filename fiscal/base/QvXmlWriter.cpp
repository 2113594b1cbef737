/*
 * Turns field values into XML elements and gathers the problems found as alert lines. PreparaCampo
 * formats and checks a field and decides whether it is written; CriaNoTipado then builds a DOM
 * wrapper node from its answer, and NoTipado a bare libxml2 element, so both give the same texts
 * and alerts. New elements are created against the writer's document but stay detached until a
 * parent takes them. The alert list and the options are shared by these calls, and alerts add up
 * in call order.
 */
#include "fiscal/base/QvXmlWriter.h"

#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/Signature.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlDsig.h"
#include "fiscal/base/XmlTexto.h"

#include <algorithm>

namespace qvfiscal {

namespace {

// Nothing for LimpaTextoCampo to do: printable ASCII only (no accent, no
// line break or other control), no blank at either end nor, when runs of
// spaces are collapsed, two in a row. Most fields are such (codes, numbers,
// plain descriptions).
bool TextoJaLimpo(std::string_view texto, bool retirarEspacos)
{
    // Also guards front() and back() below, which are undefined on an empty view.
    if (texto.empty())
        return true;
    if (texto.front() == ' ' || texto.back() == ' ')
        return false;
    char anterior = 0;
    for (const char c : texto) {
        // The two bounds together catch UTF-8 bytes whatever the sign of char: they are negative,
        // so below ' ', or above '~'.
        if (c < ' ' || c > '~' || (retirarEspacos && c == ' ' && anterior == ' '))
            return false;
        anterior = c;
    }
    return true;
}

// An optional field whose value is the empty one of its kind (no text, a
// whole zero, zero money) and whose layout sizes admit that value's text:
// formatted, it would be found empty with nothing to alert, so it makes no
// element. Most fields of a note are such (the discounts and charges an item
// has not, the codes of groups it leaves out): they skip the formatting.
bool OpcionalVazio(TQvTipoCampo tipo, const TQvVariant& valor, int min, int max, bool suprimirDecimais)
{
    static const TQvVariant semTexto{std::string()}, zero{0}, zeroEmDinheiro{Currency{}};
    const bool nulo = valor.IsNull();
    switch (tipo) {
    case tcStr:
    case tcStrOrig: return (nulo || valor == semTexto) && max >= 0;
    // Zero filling counts as length: with min 3 and max 2 the text would be "000", too long, so
    // such a field must take the full path and get its alert.
    case tcNumStr: return (nulo || valor == semTexto) && std::max(min, 0) <= max; // filled with zeros up to min
    case tcInt:
    case tcInt64: return (nulo || valor == zero) && std::max(min, 1) <= max; // "0", then filled up to min
    // With two places the text is "0.00", 4 characters, so 2 + 2 <= max + 1 needs a max of at
    // least 3. Kinds that are not decimal give false here and are formatted in full.
    default:
        // "0.00" with the kind's places, the sizes raised by one for the separator.
        return TipoDecimal(tipo) && !suprimirDecimais && valor == zeroEmDinheiro && CasasDecimais(tipo) + 2 <= max + 1
               && min <= max;
    }
}

} // namespace

std::string LimpaTextoCampo(bool retirarEspacos, const std::string& texto, bool retirarAcentos,
                            const std::string& quebraLinha)
{
    if (TextoJaLimpo(texto, retirarEspacos))
        return texto;
    // Most fields hold neither double blanks nor line breaks: no copies then.
    std::string s = retirarAcentos ? RemoveAcentos(texto) : texto;
    // Repeated until no pair is left, since replacing pairs once can leave new ones: four spaces
    // become two, then one.
    if (retirarEspacos)
        while (s.find("  ") != std::string::npos)
            s = ReplaceAll(std::move(s), "  ", " ");
    // A text that trims to nothing is left out, or its line breaks would come out as separators.
    if (s.find_first_of("\r\n") != std::string::npos && !Trim(s).empty()) {
        // The pair goes first so that it counts as one break: "a\r\nb" becomes "a\nb" and then
        // "a;b" with the default quebraLinha. Replacing "\r" first would give "a;;b".
        s = ReplaceAll(std::move(s), "\r\n", "\n");
        s = ReplaceAll(std::move(s), "\r", "\n");
        if (quebraLinha != "\n")
            s = ReplaceAll(std::move(s), "\n", quebraLinha);
    }
    return Trim(s);
}

TQvXmlWriter::TQvXmlWriter() { document_.SetSaveOptions(soNoDeclaration | soNoEmptyTags); }

TQvXmlWriter::~TQvXmlWriter() = default;

TQvXmlWriterOptions& TQvXmlWriter::Opcoes()
{
    // Delayed until first use because CriaOpcoes is pure virtual and cannot be called while the
    // base constructor runs. For the same reason, do not call Opcoes from there.
    if (!opcoes_)
        opcoes_ = CriaOpcoes();
    return *opcoes_;
}

std::unique_ptr<TQvXmlNode> TQvXmlWriter::CriaElemento(const std::string& name, const std::string& ns,
                                                       const std::string& prefix)
{
    // PrefixoPadrao becomes part of the name, while the prefix argument goes along with ns. With
    // PrefixoPadrao "a", the name "CNPJ" is created as "a:CNPJ".
    return document_.CreateElement(PrefixoPadrao.empty() ? name : PrefixoPadrao + ":" + name, ns, prefix);
}

TQvXmlWriter::CampoDoNo TQvXmlWriter::PreparaCampo(TQvTipoCampo tipo, std::string_view idIn, std::string_view tagIn,
                                                   std::int16_t minIn, std::int16_t maxIn, std::int16_t ocorrencias,
                                                   const TQvVariant& valor, std::string_view descricao,
                                                   bool parseTextoXML, std::string_view atributoIn)
{
    CampoDoNo no;
    // Both cases leave without an alert. Only ocorrencias 0 may take the short cut: a required
    // field must still be formatted to report that it is empty, and values above 1 are formatted
    // too.
    if (ocorrencias < 0 || (ocorrencias == 0 && OpcionalVazio(tipo, valor, minIn, maxIn, Opcoes().SuprimirDecimais)))
        return no;
    const std::string_view id = TrimView(idIn), tag = TrimView(tagIn), atributo = TrimView(atributoIn);
    TQvXmlWriterOptions& op = Opcoes();
    int min = minIn, max = maxIn;
    // One pointer captured: the callback is held without an allocation of
    // its own (this runs for every field of a note).
    const struct {
        std::string_view id, tag, descricao;
    } nomes{id, tag, descricao};
    // The callback holds a pointer to nomes, which lives in this call's frame, so it is valid only
    // while FormataCampo runs.
    CampoFormatado campo =
        FormataCampo(tipo, valor, ocorrencias, min, max, op.DecimalChar, op.SuprimirDecimais,
                     [this, n = &nomes](const std::string& m) { AlertaDoCampo(n->id, n->tag, n->descricao, m); });
    // Called for every field that gets this far; AlertaDoCampo drops the empty message.
    AlertaDoCampo(id, tag, descricao, MensagemTamanho(campo, valor, ocorrencias, min, max, true));

    // Must come after the formatting and the size check, so that validation alone records their
    // alerts while nothing is written.
    if (op.SomenteValidar)
        return no;
    if (campo.vazio) {
        // Only a field required exactly once leaves an empty element; with 0, or with 2 and more,
        // an empty value leaves none.
        no.escrever = ocorrencias == 1;
        no.tag = tag;
        return no;
    }
    no.escrever = no.comTexto = true;
    no.tag = tag;
    // A text already clean is moved, not copied (most fields).
    no.texto = parseTextoXML && !TextoJaLimpo(campo.texto, op.RetirarEspacos)
                   ? LimpaTextoCampo(op.RetirarEspacos, campo.texto, op.RetirarAcentos, op.QuebraLinha)
                   : std::move(campo.texto);
    if (!atributo.empty()) {
        // Split at the first '=': "versao=4.00" gives the name "versao" and the value "4.00", and
        // "a=b=c" the value "b=c". Without '=', the whole text is the name and the value is empty.
        const auto eq = atributo.find('=');
        no.atributo = TrimView(atributo.substr(0, eq));
        no.valorAtributo = eq == std::string_view::npos ? std::string_view() : TrimView(atributo.substr(eq + 1));
    }
    return no;
}

void TQvXmlWriter::AlertaDoCampo(std::string_view id, std::string_view tag, std::string_view descricao,
                                 const std::string& alerta)
{
    if (!alerta.empty())
        RegistraAlerta(std::string(id), std::string(tag), std::string(descricao), alerta);
}

std::unique_ptr<TQvXmlNode> TQvXmlWriter::CriaNoTipado(TQvTipoCampo tipo, const std::string& id, const std::string& tag,
                                                       std::int16_t min, std::int16_t max, std::int16_t ocorrencias,
                                                       const TQvVariant& valor, const std::string& descricao,
                                                       bool parseTextoXML, const std::string& atributo)
{
    const CampoDoNo campo =
        PreparaCampo(tipo, id, tag, min, max, ocorrencias, valor, descricao, parseTextoXML, atributo);
    if (!campo.escrever)
        return nullptr;
    // CriaElemento is virtual, so a descendant's override shapes these nodes. NoTipado goes
    // through NovoElemento, which is not virtual and does not see such an override.
    auto node = CriaElemento(campo.tag);
    if (!campo.comTexto)
        return node;
    node->SetContent(campo.texto);
    if (!campo.atributo.empty())
        node->SetAttribute(campo.atributo, campo.valorAtributo);
    return node;
}

// Mirrors CriaNoTipado step by step; a change to how a field is written there has to be made here
// too.
TNoEscrito TQvXmlWriter::NoTipado(TQvTipoCampo tipo, std::string_view id, std::string_view tag, std::int16_t min,
                                  std::int16_t max, std::int16_t ocorrencias, const TQvVariant& valor,
                                  std::string_view descricao, bool parseTextoXML, std::string_view atributo)
{
    const CampoDoNo campo =
        PreparaCampo(tipo, id, tag, min, max, ocorrencias, valor, descricao, parseTextoXML, atributo);
    if (!campo.escrever)
        return {};
    TNoEscrito node = NovoElemento(campo.tag);
    if (!campo.comTexto)
        return node;
    node->SetContent(campo.texto);
    if (!campo.atributo.empty())
        node->SetAttribute(campo.atributo, campo.valorAtributo);
    return node;
}

TNoEscrito TQvXmlWriter::NovoElemento(const std::string& name, const std::string& ns, const std::string& prefix)
{
    // The name is copied only when a prefix goes in front (every element).
    std::string prefixado;
    if (!PrefixoPadrao.empty())
        prefixado = PrefixoPadrao + ":" + name;
    const std::string& nome = PrefixoPadrao.empty() ? name : prefixado;
    if (nome.empty())
        throw EQvXmlException("XmlNode não pode ser nulo.");
    // Owned at once, so the throws below free the element. It refers to document_, and libxml2
    // consults that document when freeing a node, so a detached element must not outlive the
    // writer.
    TNoEscrito no(xmlNewDocNode(document_.xmlDocInternal(), nullptr, X(nome), nullptr));
    if (!no)
        throw EQvXmlException("XmlNode não pode ser nulo.");
    if (!ns.empty()) {
        // An empty ns means no declaration; one made only of blanks is an error.
        if (Trim(ns).empty())
            throw EQvXmlException("Erro Namespace não pode ser vazio ou nulo");
        // A blank prefix is passed as null, which declares ns as the default namespace.
        if (!xmlNewNs(no.get(), X(ns), Trim(prefix).empty() ? nullptr : X(prefix)))
            throw EQvXmlException("Erro ao adicionar namespace");
    }
    return no;
}

// ---- elements built straight on libxml2 ------------------------------------

TNoEscrito::~TNoEscrito()
{
    // Null after release(), so an element already handed to a parent is not freed twice. The
    // unlinking comes first because xmlFreeNode does not detach the node from its surroundings.
    if (no_) {
        xmlUnlinkNode(no_);
        xmlFreeNode(no_);
    }
}

TNoEscrito& TNoEscrito::operator=(TNoEscrito&& o) noexcept
{
    // Without this test, assigning an element to itself would move it into velho and free it.
    // Otherwise velho frees the element held before, at the end of the block.
    if (this != &o) {
        TNoEscrito velho(release());
        no_ = o.release();
    }
    return *this;
}

TElementoEscrito TElementoEscrito::AppendChild(TNoEscrito filho)
{
    if (!filho)
        return {};
    // filho keeps ownership until the insertion has worked, so the throw below frees it.
    // Afterwards it must let go, as the parent now frees the node. The returned pointer is the one
    // to use, since xmlAddChild may merge a text node into its neighbour and free the one passed.
    xmlNodePtr adicionado = xmlAddChild(no_, filho.get());
    if (!adicionado)
        throw EQvXmlException("Erro ao adicionar nó");
    filho.release();
    return TElementoEscrito(adicionado);
}

TElementoEscrito TElementoEscrito::AppendChild(std::unique_ptr<TQvXmlNode> filho)
{
    if (!filho || !filho->xmlNodeInternal())
        return {};
    // The deep copy (1) is made for this element's own document, so the node may come from another
    // one. The wrapper's original is freed when filho goes out of scope.
    return AppendChild(TNoEscrito(xmlDocCopyNode(filho->xmlNodeInternal(), no_->doc, 1)));
}

TElementoEscrito TElementoEscrito::AddChild(const std::string& nome)
{
    if (nome.empty())
        throw EQvXmlException("XmlNode não pode ser nulo.");
    return AppendChild(TNoEscrito(xmlNewDocNode(no_->doc, nullptr, X(nome), nullptr)));
}

void TElementoEscrito::SetAttribute(const std::string& nome, const std::string& valor)
{
    // xmlSetProp replaces the value of an attribute that already exists, so setting a name twice
    // keeps the last value.
    if (nome.empty() || !xmlSetProp(no_, X(nome), X(valor)))
        throw EQvXmlException("Erro ao adicionar atributo");
}

void TElementoEscrito::SetContent(const std::string& texto)
{
    static const std::string abre = "<![CDATA[", fecha = "]]>";
    const auto inicio = texto.find(abre);
    // Only the inside of the first CDATA section is written: "<![CDATA[a<b]]>" gives a CDATA child
    // holding "a<b". Text around the section is not carried over, and a section never closed gives
    // an empty child.
    if (inicio != std::string::npos) {
        const auto de = inicio + abre.size();
        const auto fim = texto.find(fecha, de);
        const std::string dentro = fim == std::string::npos ? std::string() : texto.substr(de, fim - de);
        AppendChild(TNoEscrito(xmlNewCDataBlock(no_->doc, X(dentro), static_cast<int>(dentro.size()))));
        return;
    }
    // Takes raw text, so '<' and '&' need no escaping beforehand. It appends: a second call adds
    // to the text already there.
    xmlNodeAddContent(no_, X(texto));
}

void TQvXmlWriter::RegistraAlerta(const std::string& id, const std::string& tag, const std::string& descricao,
                                  const std::string& alerta)
{
    if (Trim(alerta).empty())
        return;
    // Formatted when recorded, so a later change of FormatoAlerta affects only the alerts that
    // follow.
    alertas_.push_back(FormataAlerta(Opcoes().FormatoAlerta, id, tag, descricao, alerta));
}

std::unique_ptr<TQvXmlNode> TQvXmlWriter::CriaNoCNPJouCPF(const std::string& id1, const std::string& id2,
                                                          const std::string& cnpjcpf, bool obrigatorio,
                                                          bool preencheZeros)
{
    // DecideCNPJouCPF settles which element is written, the number to write and which checks
    // apply. The alerts below do not hold the node back: a number that fails its check is still
    // returned in its element.
    const DecisaoCNPJouCPF d = DecideCNPJouCPF(cnpjcpf, obrigatorio, preencheZeros);
    const std::int16_t ocorrencias = obrigatorio ? 1 : 0;
    std::unique_ptr<TQvXmlNode> node;
    if (d.cnpj) {
        node = CriaNoTipado(tcStr, id1, "CNPJ", 0, 14, ocorrencias, d.numero, "", true, "");
        if (d.validar && !CNPJValido(d.numero))
            RegistraAlerta(id1, "CNPJ", "CNPJ", MsgConteudoInvalido);
    } else {
        node = CriaNoTipado(tcStr, id2, "CPF", 0, 11, ocorrencias, d.numero, "", true, "");
        if (d.validar && !CPFValido(d.numero))
            RegistraAlerta(id2, "CPF", "CPF", MsgConteudoInvalido);
    }
    // This alert names both ids, joined: "E1" and "E2" give "E1-E2".
    if (d.tamanhoInvalido)
        RegistraAlerta(id1 + "-" + id2, "CNPJ-CPF", "CNPJ/CPF", MsgConteudoInvalido);
    return node;
}

std::unique_ptr<TQvXmlNode> TQvXmlWriter::CriaNoCNPJ(const std::string& id, const std::string& cnpj, int cPais,
                                                     bool obrigatorio)
{
    // For other values of cPais the number given is ignored and a required field with empty text
    // is requested, which PreparaCampo answers with an empty CNPJ element unless SomenteValidar is
    // set.
    if (cPais != 1058)
        return CriaNoTipado(tcStr, id, "CNPJ", 0, 0, 1, "", "", true, "");
    // Reduced before the field is made, because the size must be exactly 14, and the same reduced
    // text goes to CNPJValido.
    const std::string numero = OnlyNumber(Trim(cnpj));
    auto node = CriaNoTipado(tcEsp, id, "CNPJ", 14, 14, obrigatorio ? 1 : 0, numero, "CNPJ(MF)", true, "");
    if (!CNPJValido(numero))
        RegistraAlerta(id, "CNPJ", "CNPJ(MF)", MsgConteudoInvalido);
    return node;
}

std::unique_ptr<TQvXmlNode> TQvXmlWriter::CriaNoAssinatura(const TSignature& signature)
{
    // Created directly on the document, so PrefixoPadrao is not applied. The children are added in
    // the order the XMLDSig schema fixes: SignedInfo, SignatureValue, KeyInfo. Digest, signature
    // value and certificate are taken from the record as they are; nothing is computed here.
    auto sig = document_.CreateElement("Signature", xmldsig::Namespace, "");
    TQvXmlNode* signedInfo = sig->AddChild("SignedInfo");
    signedInfo->AddChild("CanonicalizationMethod")->SetAttribute("Algorithm", xmldsig::C14N);
    signedInfo->AddChild("SignatureMethod")->SetAttribute("Algorithm", xmldsig::RsaSha1);
    TQvXmlNode* reference = signedInfo->AddChild("Reference");
    reference->SetAttribute("URI", signature.URI);
    TQvXmlNode* transforms = reference->AddChild("Transforms");
    // Transforms apply in document order, each working on the result of the one before: the
    // signature is removed first and the rest is then canonicalized. Swapping the two would change
    // what is digested.
    transforms->AddChild("Transform")->SetAttribute("Algorithm", xmldsig::EnvelopedSignature);
    transforms->AddChild("Transform")->SetAttribute("Algorithm", xmldsig::C14N);
    reference->AddChild("DigestMethod")->SetAttribute("Algorithm", xmldsig::Sha1);
    reference->AddChild("DigestValue")->SetContent(signature.DigestValue);
    sig->AddChild("SignatureValue")->SetContent(signature.SignatureValue);
    sig->AddChild("KeyInfo")->AddChild("X509Data")->AddChild("X509Certificate")->SetContent(signature.X509Certificate);
    return sig;
}

} // namespace qvfiscal
