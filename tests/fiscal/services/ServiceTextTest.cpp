// Outside text in the web services: escaping, names from answers, masked
// tokens, and the cutting of result elements out of answers.
#include "fiscal/base/MascaraToken.h"
#include "fiscal/base/QvException.h"
#include "fiscal/services/DFeWebService.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/SafeText.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

// The five markup characters turn into entities, while tab, CR, LF and the UTF-8 bytes of accented
// letters pass through unchanged. Other control characters are not dropped or replaced: the call
// throws.
TEST(ServiceText, EscapesMarkupAndRefusesControlCharacters)
{
    struct Caso {
        std::string texto, esperado;
    };
    const Caso casos[] = {
        {"Servico em Operacao", "Servico em Operacao"},
        {"A & B <c> \"d\"", "A &amp; B &lt;c&gt; &quot;d&quot;"},
        {"linha\r\nseguinte\tx 'aspas'", "linha\r\nseguinte\tx &#39;aspas&#39;"},
        {"Operação", "Operação"},
    };
    for (const auto& c : casos)
        EXPECT_EQ(EscapeXmlEstrito(c.texto), c.esperado) << c.texto;

    // The first sample is split in two literals because a hex escape takes in every hex digit
    // after it, so an unsplit one would mean the single byte 0x1b. The last sample gives its
    // length, 3, since otherwise the string would end at the NUL and hold just "a".
    for (const std::string& ruim : {std::string("a\x01"
                                                "b"),
                                    std::string("a\x7f"), std::string("a\0b", 3)}) {
        try {
            EscapeXmlEstrito(ruim, "xJust");
            ADD_FAILURE() << "accepted a control character";
        } catch (const EQvDFeException& e) {
            EXPECT_NE(std::string(e.what()).find("Caractere de controle não permitido em xJust"), std::string::npos);
        }
    }
}

TEST(ServiceText, OnlyAllDigitNamesOfTheExpectedLengthBecomeFileNames)
{
    const std::string chave = "35260312345678000195650010000000011123456789";
    struct Caso {
        std::string nome;
        size_t tamanho;
        bool valido;
    };
    // Both the length and the digits must fit. The path with "etc" is exactly 16 characters long,
    // so only the digit rule refuses it, while the key without its first digit has 43 and fails on
    // length alone. An empty name is refused even when the expected length is 0.
    const Caso casos[] = {
        {chave, 44, true},
        {"351234567890123", 15, true},
        {chave.substr(1), 44, false},
        {"../../etc/passwd", 16, false},
        {"35126789012345a", 15, false},
        {"", 0, false},
        {"3512345678901/3", 15, false},
    };
    for (const auto& c : casos)
        EXPECT_EQ(NomeNumericoValido(c.nome, c.tamanho), c.valido) << c.nome;

    EXPECT_EQ(CaminhoComNomeNumerico("/tmp/docs", chave, 44, "-nfe.xml"),
              std::filesystem::path("/tmp/docs") / (chave + "-nfe.xml"));
    // "../x" has the 4 characters asked for, so the exception comes from the digit rule and not
    // from the length.
    EXPECT_THROW(CaminhoComNomeNumerico("/tmp/docs", "../x", 4, ".xml"), EQvDFeException);
}

TEST(ServiceText, MasksEveryTokenValue)
{
    struct Caso {
        std::string texto, esperado;
    };
    // The name matches in either case and also as the tail of a longer one, as in cIdToken, and
    // keeps its spelling. The value ends at an ampersand or a line break, and an empty value gets
    // no asterisks.
    const Caso casos[] = {
        {"https://a/b?token=ABC123&x=1", "https://a/b?token=****&x=1"},
        {"URL: https://a/b?Token=S3CR3T\r\nErro", "URL: https://a/b?Token=****\r\nErro"},
        {"p?cIdToken=000001&TOKEN=z", "p?cIdToken=****&TOKEN=****"},
        {"sem nada", "sem nada"},
        {"token=", "token="},
    };
    for (const auto& c : casos)
        EXPECT_EQ(MascaraToken(c.texto), c.esperado) << c.texto;

    // Every line the component logs goes through the mask.
    TQvNFe nfe;
    std::string linha;
    // The hook sees the line as the component hands it out, so a mask applied later than this call
    // would fail the check.
    nfe.OnGerarLog = [&](const std::string& l, bool&) { linha = l; };
    bool tratado = false;
    nfe.FazerLog("SendData: URI=https://nfce.exemplo/consulta?token=ABC123&p=1", tratado);
    EXPECT_EQ(linha, "SendData: URI=https://nfce.exemplo/consulta?token=****&p=1");
}

TEST(ServiceText, CutsResultElementsOutOfAnswers)
{
    const std::string plano = "<soap:Body><nfeResultMsg xmlns=\"urn:x\"><ret>1</ret></nfeResultMsg></soap:Body>";
    const std::string prefixado =
        "<env:Body><ns2:nfeResultMsg xmlns:ns2=\"urn:x\"><ret>2</ret></ns2:nfeResultMsg></env:Body>";
    struct Caso {
        std::string texto, nome;
        bool manterTags;
        std::string esperado;
    };
    // The name is matched without regard to case or namespace prefix, but as a whole, so
    // nfeResultMsgX does not count. A name that brings its own prefix, such as soap:Body, works
    // too. An absent element and one with no closing tag both give an empty string, not an
    // exception.
    const Caso casos[] = {
        {plano, "nfeResultMsg", false, "<ret>1</ret>"},
        {plano, "NFERESULTMSG", false, "<ret>1</ret>"},
        {plano, "nfeResultMsg", true, "<nfeResultMsg xmlns=\"urn:x\"><ret>1</ret></nfeResultMsg>"},
        {prefixado, "nfeResultMsg", false, "<ret>2</ret>"},
        {prefixado, "nfeResultMsg", true, "<ns2:nfeResultMsg xmlns:ns2=\"urn:x\"><ret>2</ret></ns2:nfeResultMsg>"},
        {"<a><nfeResultMsgX>1</nfeResultMsgX></a>", "nfeResultMsg", false, ""},
        {"<a><b/></a>", "nfeResultMsg", false, ""},
        {"<soap:Body>x</soap:Body>", "soap:Body", false, "x"},
        {"<x><ret>semFim</x>", "ret", false, ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(ExtrairElemento(c.texto, c.nome, c.manterTags), c.esperado) << c.texto << " / " << c.nome;
}
