#pragma once
// Validators of the codes that the fiscal layouts carry: state and
// municipality codes, country code, SUFRAMA registration, drawback act, RECOPI
// number, export registration, NVE, service-list item, referenced-note model
// and the document numbers (through the shared document validator).
#include <string>

namespace qvfiscal {

bool CodigoUFValido(int codigo);
bool SiglaUFValida(const std::string& sigla);
// Four digits "AAMM" whose month is 01..12 (the year is not checked).
bool AnoMesAAMMValido(const std::string& texto);
bool CodigoMunicipioValido(int codigo);
bool InscricaoSUFRAMAValida(const std::string& texto);
// The drawback act and the export registration carry a year that must be
// near the current one (anoAtual: four digits; 0 = the system clock's year).
bool NumeroDrawbackValido(const std::string& texto, int anoAtual = 0);
bool NumeroRECOPIValido(const std::string& texto);
bool RegistroExportacaoValido(const std::string& texto, int anoAtual = 0);
// 1 listed, 0 unlisted with a consistent check digit, -1 otherwise.
int VerificaCodigoPais(int codigo);
bool CodigoNVEValido(const std::string& texto);
bool ItemListaServicoValido(int codigo);
bool ModeloNFRefValido(int modelo, double versao);
// Not empty and every character a digit 0-9.
bool TextoNumerico(const std::string& texto);
bool XmlTemAssinatura(const std::string& xml);

bool CNPJValido(const std::string& texto);
bool CPFValido(const std::string& texto);
// CNPJ when the text has more than 11 digits, else CPF.
bool CNPJouCPFValido(const std::string& texto);
bool InscricaoEstadualValida(const std::string& inscricao, const std::string& uf);
bool GTINValido(const std::string& texto);
// The GTIN's prefix belongs to a GS1 member organisation (restricted
// circulation, coupon and unassigned ranges are refused).
bool PrefixoGTINValido(const std::string& texto);

// Check digit by the modulo-11 rule over a weight range: the digits are taken
// from the rightmost leftwards with the weights first, first+1, ..., last,
// then first again; 11 - (sum mod 11), or 0 when the remainder is 0 or 1.
int Modulo11(const std::string& digitos, int pesoInicial = 2, int pesoFinal = 9);

} // namespace qvfiscal
