/*
 * Turns enumeration values into their declared names for use in messages. Each switch lists its
 * enumerators without a default, so a new one needs its own case here.
 */
#include "fiscal/base/DFeSSLTypes.h"

namespace qvfiscal {

std::string NomeSSLDgst(TSSLDgst d)
{
    switch (d) {
    case TSSLDgst::dgstMD2: return "dgstMD2";
    case TSSLDgst::dgstMD4: return "dgstMD4";
    case TSSLDgst::dgstMD5: return "dgstMD5";
    case TSSLDgst::dgstRMD160: return "dgstRMD160";
    case TSSLDgst::dgstSHA: return "dgstSHA";
    case TSSLDgst::dgstSHA1: return "dgstSHA1";
    case TSSLDgst::dgstSHA256: return "dgstSHA256";
    case TSSLDgst::dgstSHA512: return "dgstSHA512";
    }
    // Reached only by a value outside the enumeration, such as a stored ordinal of 8 cast to
    // TSSLDgst, whose members run from 0 to 7; the name is then empty.
    return {};
}

std::string NomeSSLCryptLib(TSSLCryptLib c)
{
    switch (c) {
    case TSSLCryptLib::cryNone: return "cryNone";
    case TSSLCryptLib::cryOpenSSL: return "cryOpenSSL";
    case TSSLCryptLib::cryCapicom: return "cryCapicom";
    case TSSLCryptLib::cryWinCrypt: return "cryWinCrypt";
    }
    return {};
}

std::string NomeSSLXmlSignLib(TSSLXmlSignLib x)
{
    switch (x) {
    case TSSLXmlSignLib::xsNone: return "xsNone";
    case TSSLXmlSignLib::xsXmlSec: return "xsXmlSec";
    case TSSLXmlSignLib::xsMsXml: return "xsMsXml";
    case TSSLXmlSignLib::xsMsXmlCapicom: return "xsMsXmlCapicom";
    case TSSLXmlSignLib::xsLibXml2: return "xsLibXml2";
    }
    return {};
}

} // namespace qvfiscal
