#pragma once
// The 44-digit access key of the electronic fiscal documents: composition,
// check digit, validation, the parts inside it, and the draw of its numeric
// code; plus the formatting of note numbers and keys for print-outs.
#include "fiscal/base/DateTime.h"

#include <cstdint>
#include <functional>
#include <string>

namespace qvfiscal {

// Positions (1-based) for models 55/65: cUF 1-2, YYMM 3-6, issuer 7-20,
// model 21-22, series 23-25, number 26-34, emission type 35, numeric code
// 36-43, check digit 44. With an extra digit (0..9) position 36 holds it and
// the numeric code takes 37-43. A numeric code of 0 or -1 is drawn.
std::string CompoeChaveAcesso(int cUF, TDateTime dataEmissao, const std::string& cnpjCpfEmitente, int serie, int numero,
                              int tipoEmissao, int codigoNumerico, int modelo, int digitoExtra = -1);

// Draws a numeric code of up to `digitos` digits (zero-padded when written)
// that CodigoNumericoAceito accepts for the document number.
int SorteiaCodigoNumerico(int numero, int digitos);
// The code differs from the document number and from the repeated-digit and
// ascending-run values of its digit count (rows for 7 and 8 digits).
bool CodigoNumericoAceito(int codigo, int numero, int digitos);
// A document's own code when it is accepted for its number; otherwise the
// same code with its leading figure set (1 to 9, the first accepted), so that
// every build of the document gives the same key without a draw.
int CodigoNumericoAceitavel(int codigo, int numero, int digitos);
// The draw's random source: a uniform integer in [0, limite). The default
// reads the operating system's random source; tests set their own, and an
// empty function restores the default.
using GeradorAleatorio = std::function<std::uint32_t(std::uint32_t limite)>;
void DefineGeradorAleatorio(GeradorAleatorio gerador);

// Modulo-11 check digit of the first 43 digits; false when the text does
// not hold exactly 43 digits.
bool CalculaDigitoChave(int& digito, const std::string& chave43);
// 44 digits (blanks and punctuation ignored), right check digit, valid state
// code, month 01..12 and a valid issuer CPF or CNPJ.
bool ChaveAcessoValida(const std::string& chave);

std::string ModeloDaChave(const std::string& chave);
int CodigoUFDaChave(const std::string& chave);
int SerieDaChave(const std::string& chave);
// Raises EQvConvertError when the model positions are not a number.
int CodigoNumericoDaChave(const std::string& chave);
int TipoEmissaoDaChave(const std::string& chave);
int DigitoDaChave(const std::string& chave);
// The issuer's CNPJ (14 digits) or CPF (11 digits), by model and emission.
std::string DocumentoEmitenteDaChave(const std::string& chave);

// "123" -> "000.000.123".
std::string FormataNumeroNota(const std::string& numero);
// The key's digits in groups of four separated by one blank.
std::string ChaveEmBlocos(const std::string& chave);
// With ajusta, an all-digit address number of one or two digits gets leading
// zeros up to three ("7" -> "007"); anything else comes back trimmed.
std::string AjustaNumeroEndereco(bool ajusta, const std::string& numero);

} // namespace qvfiscal
