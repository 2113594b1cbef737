// The print-outs' shared text rules: one table of rule, arguments and text.
#include "fiscal/base/DateTime.h"
#include "fiscal/services/TextoImpressao.h"

#include <gtest/gtest.h>

#include <functional>

using namespace qvfiscal;

// Checks the text rules one call at a time: amounts, column layout, padding and line wrapping,
// phone and document numbers, dates and output file names. Each row pairs a deferred call with the
// exact text it must give, and a single loop runs them all. The calls share no state, so rows can
// be added or reordered freely.
TEST(TextoImpressao, RegrasDeTexto)
{
    // In a mask the comma asks for thousands groups and the point marks the decimals, while the
    // result uses Brazilian signs: 1234.5 gives 1.234,50. Rounding must give 2,68 for 2.675,
    // although the nearest double lies slightly below that value, and -0.001 must lose its sign
    // once it rounds to zero.
    const struct {
        // Printed when a row fails, so it should tell apart rows that call the same function.
        const char* regra;
        // Wrapped in a function so that calls with different argument types fit one table; the
        // call runs in the loop, not while the table is built.
        std::function<std::string()> calcula;
        // Widths count characters, not bytes: "Crédito" and "1" take 8 of 10 columns, leaving two
        // blanks. Spare blanks that do not divide evenly go to the later gap, so "A|B|C" in 8 gets
        // two, then three. A postal code of 7 digits is padded on the left, 9500000 to 09500-000,
        // while one of 5 digits gets 000 added at the end.
        std::string esperado;
    } casos[] = {
        {"TextoValorBr sem máscara", [] { return TextoValorBr(1234567.891, ""); }, "1.234.567,89"},
        {"TextoValorBr 1234.5", [] { return TextoValorBr(1234.5); }, "1.234,50"},
        {"TextoValorBr com sinal", [] { return TextoValorBr(3, "+,0.00"); }, "+3,00"},
        {"TextoValorBr negativo", [] { return TextoValorBr(-1234.5, ",0.00"); }, "-1.234,50"},
        {"TextoValorBr zero negativo", [] { return TextoValorBr(-0.001, ",0.00"); }, "0,00"},
        {"TextoValorBr opcionais", [] { return TextoValorBr(2.5, "0.###"); }, "2,5"},
        {"TextoValorBr meio", [] { return TextoValorBr(2.675, ",0.00"); }, "2,68"},
        {"TextoValorBr inteiro", [] { return TextoValorBr(12345, "0"); }, "12345"},
        {"MascaraComDecimais 3", [] { return MascaraComDecimais(3, true); }, ",0.000"},
        {"MascaraComDecimais 0", [] { return MascaraComDecimais(0, true); }, "0"},
        {"EspalharColunas", [] { return EspalharColunas("Troco R$|5,00", 20); }, "Troco R$        5,00"},
        {"EspalharColunas três partes", [] { return EspalharColunas("A|B|C", 8); }, "A  B   C"},
        {"EspalharColunas cortado", [] { return EspalharColunas("Total dos produtos da nota|99,00", 20); },
         "Total dos produtos d"},
        {"EspalharColunas acento", [] { return EspalharColunas("Crédito|1", 10); }, "Crédito  1"},
        {"AjustarCentro", [] { return AjustarCentro("ab", 7, '*'); }, "**ab***"},
        {"AjustarEsquerda corta", [] { return AjustarEsquerda("abcdef", 3, '0'); }, "abc"},
        {"ZerosAEsquerda", [] { return ZerosAEsquerda(42, 6); }, "000042"},
        {"DividirEmLinhas", [] { return DividirEmLinhas("aaa bbb ccc", 7); }, "aaa bbb\r\nccc"},
        {"DividirEmLinhas sem branco", [] { return DividirEmLinhas("abcdefghij", 4); }, "abcd\r\nefgh\r\nij"},
        {"DividirEmLinhas mantém quebras", [] { return DividirEmLinhas("ab\r\ncd ef", 2); }, "ab\r\ncd\r\nef"},
        {"TextoTelefone fixo", [] { return TextoTelefone("(51) 3333-4444"); }, "(51)3333-4444"},
        {"TextoTelefone celular", [] { return TextoTelefone("51 99999-8888"); }, "(51)99999-8888"},
        {"TextoTelefone 0800", [] { return TextoTelefone("0800 123 4567"); }, "0800-123-4567"},
        {"TextoTelefone 8", [] { return TextoTelefone("3333444"); }, "0333-3444"},
        {"TextoTelefone vazio", [] { return TextoTelefone("000"); }, ""},
        {"TextoTelefone internacional", [] { return TextoTelefone("+55 51 3333-4444"); }, "+55(51)3333-4444"},
        {"TextoCEP 7", [] { return TextoCEP(9500000); }, "09500-000"},
        {"TextoCEP 5", [] { return TextoCEP("95000"); }, "95000-000"},
        {"TextoCEP 3", [] { return TextoCEP("950"); }, "00950-000"},
        {"TextoCNPJ", [] { return TextoCNPJ("12345678000195"); }, "12.345.678/0001-95"},
        {"TextoCPF", [] { return TextoCPF("1234567890"); }, "012.345.678-90"},
        {"TextoCNPJouCPF outro", [] { return TextoCNPJouCPF("123"); }, "123"},
        {"TextoIE isento", [] { return TextoIE(" isento ", "RS"); }, " isento "},
        {"TextoIE RS", [] { return TextoIE("0240000123", "RS"); }, "024/0000123"},
        {"SoNumerais", [] { return SoNumerais("NFe4320-12"); }, "432012"},
        {"TextoDataBr", [] { return TextoDataBr(EncodeDate(2024, 3, 5) + 0.5); }, "05/03/2024"},
        {"TextoDataHoraBr", [] { return TextoDataHoraBr(EncodeDate(2024, 3, 5) + EncodeTime(14, 7, 9)); },
         "05/03/2024 14:07:09"},
        {"NomeArquivoSaida padrão", [] { return NomeArquivoSaida("/notas", "123-nfe.pdf", "", "pdf"); },
         "/notas/123-nfe.pdf"},
        {"NomeArquivoSaida usuário com pasta",
         [] { return NomeArquivoSaida("/notas", "x.pdf", " /tmp/a.txt ", "pdf"); }, "/tmp/a.txt"},
        {"NomeArquivoSaida sem extensão", [] { return NomeArquivoSaida("/notas/", "x.pdf", "nota", "pdf"); },
         "/notas/nota.pdf"},
        {"PastaComBarra", [] { return PastaComBarra(" /notas "); }, "/notas/"},
        {"PastaComBarra vazio", [] { return PastaComBarra(""); }, ""},
    };
    // EXPECT_EQ does not stop the loop, so one run reports every row that differs.
    for (const auto& c : casos)
        EXPECT_EQ(c.calcula(), c.esperado) << c.regra;
}
