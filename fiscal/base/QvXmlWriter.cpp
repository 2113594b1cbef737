#include "fiscal/base/QvXmlWriter.h"

#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/Signature.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/XmlDsig.h"

namespace qvfiscal {

std::string LimpaTextoCampo(bool retirarEspacos, const std::string& texto, bool retirarAcentos,
                            const std::string& quebraLinha)
{
    // Most fields hold neither double blanks nor line breaks: no copies then.
    std::string s = retirarAcentos ? RemoveAcentos(texto) : texto;
    if (retirarEspacos)
        while (s.find("  ") != std::string::npos)
            s = ReplaceAll(std::move(s), "  ", " ");
    if (s.find_first_of("\r\n") != std::string::npos && !Trim(s).empty()) {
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
    if (!opcoes_)
        opcoes_ = CriaOpcoes();
    return *opcoes_;
}

std::unique_ptr<TQvXmlNode> TQvXmlWriter::CriaElemento(const std::string& name, const std::string& ns,
                                                       const std::string& prefix)
{
    return document_.CreateElement(PrefixoPadrao.empty() ? name : PrefixoPadrao + ":" + name, ns, prefix);
}

std::unique_ptr<TQvXmlNode> TQvXmlWriter::CriaNoTipado(TQvTipoCampo tipo, const std::string& idIn,
                                                       const std::string& tagIn, std::int16_t minIn, std::int16_t maxIn,
                                                       std::int16_t ocorrencias, const TQvVariant& valor,
                                                       const std::string& descricao, bool parseTextoXML,
                                                       const std::string& atributoIn)
{
    if (ocorrencias < 0)
        return nullptr;
    const std::string id = Trim(idIn), tag = Trim(tagIn), atributo = Trim(atributoIn);
    TQvXmlWriterOptions& op = Opcoes();
    int min = minIn, max = maxIn;
    const CampoFormatado campo = FormataCampo(tipo, valor, ocorrencias, min, max, op.DecimalChar, op.SuprimirDecimais,
                                              [&](const std::string& m) { RegistraAlerta(id, tag, descricao, m); });
    RegistraAlerta(id, tag, descricao, MensagemTamanho(campo, valor, ocorrencias, min, max, true));

    if (op.SomenteValidar)
        return nullptr;
    if (campo.vazio)
        return ocorrencias == 1 ? CriaElemento(tag) : nullptr;

    auto node = CriaElemento(tag);
    node->SetContent(parseTextoXML ? LimpaTextoCampo(op.RetirarEspacos, campo.texto, op.RetirarAcentos, op.QuebraLinha)
                                   : campo.texto);
    if (!atributo.empty()) {
        const auto eq = atributo.find('=');
        const std::string nome = Trim(atributo.substr(0, eq));
        const std::string valorAtributo = eq == std::string::npos ? std::string() : Trim(atributo.substr(eq + 1));
        node->SetAttribute(nome, valorAtributo);
    }
    return node;
}

void TQvXmlWriter::RegistraAlerta(const std::string& id, const std::string& tag, const std::string& descricao,
                                  const std::string& alerta)
{
    if (Trim(alerta).empty())
        return;
    alertas_.push_back(FormataAlerta(Opcoes().FormatoAlerta, id, tag, descricao, alerta));
}

std::unique_ptr<TQvXmlNode> TQvXmlWriter::CriaNoCNPJouCPF(const std::string& id1, const std::string& id2,
                                                          const std::string& cnpjcpf, bool obrigatorio,
                                                          bool preencheZeros)
{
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
    if (d.tamanhoInvalido)
        RegistraAlerta(id1 + "-" + id2, "CNPJ-CPF", "CNPJ/CPF", MsgConteudoInvalido);
    return node;
}

std::unique_ptr<TQvXmlNode> TQvXmlWriter::CriaNoCNPJ(const std::string& id, const std::string& cnpj, int cPais,
                                                     bool obrigatorio)
{
    if (cPais != 1058)
        return CriaNoTipado(tcStr, id, "CNPJ", 0, 0, 1, "", "", true, "");
    const std::string numero = OnlyNumber(Trim(cnpj));
    auto node = CriaNoTipado(tcEsp, id, "CNPJ", 14, 14, obrigatorio ? 1 : 0, numero, "CNPJ(MF)", true, "");
    if (!CNPJValido(numero))
        RegistraAlerta(id, "CNPJ", "CNPJ(MF)", MsgConteudoInvalido);
    return node;
}

std::unique_ptr<TQvXmlNode> TQvXmlWriter::CriaNoAssinatura(const TSignature& signature)
{
    auto sig = document_.CreateElement("Signature", xmldsig::Namespace, "");
    TQvXmlNode* signedInfo = sig->AddChild("SignedInfo");
    signedInfo->AddChild("CanonicalizationMethod")->SetAttribute("Algorithm", xmldsig::C14N);
    signedInfo->AddChild("SignatureMethod")->SetAttribute("Algorithm", xmldsig::RsaSha1);
    TQvXmlNode* reference = signedInfo->AddChild("Reference");
    reference->SetAttribute("URI", signature.URI);
    TQvXmlNode* transforms = reference->AddChild("Transforms");
    transforms->AddChild("Transform")->SetAttribute("Algorithm", xmldsig::EnvelopedSignature);
    transforms->AddChild("Transform")->SetAttribute("Algorithm", xmldsig::C14N);
    reference->AddChild("DigestMethod")->SetAttribute("Algorithm", xmldsig::Sha1);
    reference->AddChild("DigestValue")->SetContent(signature.DigestValue);
    sig->AddChild("SignatureValue")->SetContent(signature.SignatureValue);
    sig->AddChild("KeyInfo")->AddChild("X509Data")->AddChild("X509Certificate")->SetContent(signature.X509Certificate);
    return sig;
}

} // namespace qvfiscal
