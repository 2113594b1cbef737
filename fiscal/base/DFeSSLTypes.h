#pragma once
// Enumerations of the SSL facade: back-end choices, digests, output forms,
// certificate stores. Their order is the ordinal kept in stored settings.
#include <string>

namespace qvfiscal {

enum class TSSLDgst { dgstMD2, dgstMD4, dgstMD5, dgstRMD160, dgstSHA, dgstSHA1, dgstSHA256, dgstSHA512 };
enum class TSSLHashOutput { outHexa, outBase64, outBinary };
enum class TSSLStoreLocation { slMemory, slLocalMachine, slCurrentUser, slActiveDirectory, slSmartCard };
enum class TSSLTipoCertificado { tpcDesconhecido, tpcA1, tpcA3 };
enum class TSSLCryptLib { cryNone, cryOpenSSL, cryCapicom, cryWinCrypt };
enum class TSSLHttpLib { httpNone, httpWinINet, httpWinHttp, httpOpenSSL, httpIndy };
enum class TSSLXmlSignLib { xsNone, xsXmlSec, xsMsXml, xsMsXmlCapicom, xsLibXml2 };
enum class TSSLType { LT_all, LT_SSLv2, LT_SSLv3, LT_TLSv1, LT_TLSv1_1, LT_TLSv1_2, LT_TLSv1_3, LT_SSHv2 };

// The member's declared name ("dgstSHA256"), as messages quote it.
std::string NomeSSLDgst(TSSLDgst d);
std::string NomeSSLCryptLib(TSSLCryptLib c);
std::string NomeSSLXmlSignLib(TSSLXmlSignLib x);

} // namespace qvfiscal
