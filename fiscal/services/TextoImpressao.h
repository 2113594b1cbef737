#pragma once
// The text rules every fiscal print-out formats with: Brazilian number and
// date masks (never through the process locale), filling and spreading
// columns, wrapping, document, postal-code and phone formats, and the names
// of output files. Texts are UTF-8; widths count characters, not bytes.
// Paths use "/".
#include "fiscal/base/DateTime.h"

#include <string>
#include <string_view>

namespace qvfiscal {

// ",0.00" for 2, ",0.000" for 3; "0" below 1. Without thousands: "0.00".
std::string MascaraComDecimais(int casas, bool comMilhar = true);
// The value in the picture mask ("0" digit, "#" optional digit, "," thousands,
// "." decimal point, other characters literal) with "," as decimal and "."
// as thousands separator. An empty mask is ",0.00".
std::string TextoValorBr(double valor, std::string_view mascara = {});
// A date ("DD/MM/YYYY" by default; DD, MM, YYYY, YY, hh, nn, ss, zzz).
std::string TextoDataBr(TDateTime data, std::string_view mascara = "DD/MM/YYYY");
std::string TextoDataHoraBr(TDateTime momento, std::string_view mascara = "DD/MM/YYYY hh:nn:ss");

// Filled with `c` up to n characters (behind, in front, around); a longer
// text is cut to its first n characters.
std::string AjustarDireita(std::string_view texto, int n, char c = ' ');
std::string AjustarEsquerda(std::string_view texto, int n, char c = ' ');
std::string AjustarCentro(std::string_view texto, int n, char c = ' ');
std::string ZerosAEsquerda(long long numero, int n);
// A line of exactly n columns whose parts are separated by `separador`: the
// first part at the left edge, the last at the right, the blanks shared out
// over the gaps (the rightmost gaps get the remainder).
std::string EspalharColunas(std::string_view texto, int n, std::string_view separador = "|");
// Wraps at n columns (CR LF is one break; lines break at the last blank that
// fits, or are cut); the lines are joined with CR LF.
std::string DividirEmLinhas(std::string_view texto, int n);

std::string SoNumerais(std::string_view texto);
std::string TextoCNPJ(std::string_view texto);
std::string TextoCPF(std::string_view texto);
std::string TextoCNPJouCPF(std::string_view texto);
std::string TextoIE(std::string_view ie, std::string_view uf);
std::string TextoCEP(std::string_view cep);
std::string TextoCEP(long long cep);
std::string TextoTelefone(std::string_view fone);

// The output file of a print-out: the user's name (or the default one), in
// its own folder or in `pasta`, with its own extension or `extensao`.
std::string NomeArquivoSaida(std::string_view pasta, std::string_view nomePadrao, std::string_view nomeUsuario,
                             std::string_view extensao);
// The trimmed folder with a final "/" (empty stays empty).
std::string PastaComBarra(std::string_view texto);
// The program folder with a final "/".
std::string PastaDoExecutavel();

// Parts of a file name ("/" separated): the folder with its final "/", the
// name with and without its extension, and the extension with its dot.
std::string PastaDoArquivo(std::string_view nome);
std::string NomeDoArquivo(std::string_view nome);
std::string ExtensaoDoArquivo(std::string_view nome);

} // namespace qvfiscal
