// The consumer-facing texts of an NFC-e: the QR-code address (versions 1, 2
// and 3), the consultation address printed beside it, and the 36-digit key
// printed on an FS-DA contingency DANFE.
#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/DateTime.h"
#include "fiscal/base/FusoHorario.h"
#include "fiscal/base/LegConversao.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/SslEncoding.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/services/QvNFe.h"

#include <openssl/evp.h>

#include <cstdio>

namespace qvfiscal {

namespace {

std::string Hexa(const std::string& texto, bool minusculas)
{
    const std::string r = HexaMaiusculo(texto);
    return minusculas ? LowerAscii(r) : r;
}

// SHA-1 of the text as 40 upper-case hexadecimal digits.
std::string HashSHA1(const std::string& texto)
{
    unsigned char md[EVP_MAX_MD_SIZE];
    unsigned int len = 0;
    // EVP_Digest returns 1 on success; the 20 bytes it reports in len become the 40 digits.
    if (EVP_Digest(texto.data(), texto.size(), md, &len, EVP_sha1(), nullptr) != 1)
        throw EQvDFeException("Erro ao calcular o hash do QR Code");
    return HexaMaiusculo(std::string_view(reinterpret_cast<const char*>(md), len));
}

// Currency holds four decimals in raw(), so 10.50 is 105000 and comes out as "10.50".
std::string DuasCasas(Currency v) { return FormatDecimalScaled(v.raw(), 4, 2, '.'); }

// Two digits with a leading zero: the 5th gives "05".
std::string DiaDoMes(TDateTime data)
{
    char buf[8];
    std::snprintf(buf, sizeof buf, "%02d", DecodeDateTime(data).day);
    return buf;
}

// States whose authorities read the hexadecimal parts in lower case.
bool HexaMinusculo(int cUF) { return cUF == 35 || cUF == 41 || cUF == 50; }

// Position 34 is the key's 35th digit, the emission type, where 9 marks an offline NFC-e. The
// length test keeps a short key from being indexed past its end.
bool OffLine(const std::string& chave) { return chave.size() >= 35 && chave[34] == '9'; }

// Reduces "000001" to 1, and a text that is not a number to 0; each QR-code version then formats
// the number its own way.
int NumeroDoIdCSC(const std::string& idCSC)
{
    int id = 0;
    return TryStrToInt(Trim(idCSC), id) ? id : 0;
}

} // namespace

// Layouts up to 3.10 give veqr000 whatever is configured. Later ones keep a configured 2 or 3, and
// any other setting becomes version 1.
TVersaoQrCode TQvNFe::AjustarVersaoQRCode(TVersaoQrCode AVersaoQRCode, TVersaoDF AVersaoXML)
{
    if (AVersaoXML <= ve310)
        return veqr000;
    return AVersaoQRCode == veqr200 || AVersaoQRCode == veqr300 ? AVersaoQRCode : veqr100;
}

// Version 3 is built without the CSC, so only the earlier versions demand it; veqr000 is reported
// as version 1.
void TQvNFe::VerificarCSCDoQRCode(TVersaoDF AVersaoXML)
{
    const TVersaoQrCode v = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, AVersaoXML);
    if (v != veqr300)
        ExigirCSC(v == veqr200 ? 2 : 1);
}

// A CSC made only of blanks counts as missing.
void TQvNFe::ExigirCSC(int versaoQRCode)
{
    if (!Trim(Configuracoes().Geral().CSC()).empty())
        return;
    throw EQvNFeException("QR Code da NFC-e não pode ser gerado: o CSC não foi informado nas configurações "
                          "(Geral.CSC e Geral.IdCSC), necessários ao QR Code versão "
                          + std::to_string(versaoQRCode) + ".");
}

std::string TQvNFe::BaseDoQRCode(int cUF, TQvTipoAmbiente tpAmb, int versao)
{
    return LerURLDeParams("NFCe", CodigoParaUF(cUF), tpAmb, "URL-QRCode", versao);
}

// Builds the address as named parameters. The hash covers the parameters, the id and the CSC, but
// the CSC itself is not put in the address, so any change to P must happen before H is computed.
std::string TQvNFe::QRCodeVersao1(const TPartesQRCode& p)
{
    const TGeralConfNFe& g = Configuracoes().Geral();
    const bool minusculo = HexaMinusculo(p.cUF);
    char id[16];
    // This version takes the id with six digits: 1 becomes "000001".
    std::snprintf(id, sizeof id, "%06d", NumeroDoIdCSC(g.IdCSC()));
    const std::string dhEmi =
        FormatIsoDateTime(p.dhEmi)
        + TimeZoneConfigurado(Configuracoes().WebServices().TimeZoneConf, CodigoParaUF(p.cUF), p.dhEmi);
    std::string P = "chNFe=" + p.chave + "&nVersao=100&tpAmb=" + TipoAmbienteParaTexto(p.tpAmb);
    if (!p.cDest.empty())
        P += "&cDest=" + p.cDest;
    P += "&dhEmi=" + Hexa(dhEmi, minusculo) + "&vNF=" + DuasCasas(p.vNF) + "&vICMS=" + DuasCasas(p.vICMS)
         + "&digVal=" + Hexa(p.digVal, minusculo) + "&cIdToken=";
    const std::string H = HashSHA1(P + id + g.CSC());
    const std::string base = BaseDoQRCode(p.cUF, p.tpAmb, 1);
    // A configured address that already has a query part is continued with "&" instead of a second
    // "?".
    return base + (base.find('?') == std::string::npos ? "?" : "&") + P + id + "&cHashQRCode=" + H;
}

// Joins the values by position with "|". An online note sends only key, version, environment, id
// and hash; the id runs straight into the CSC in the hashed text, with no separator between them.
std::string TQvNFe::QRCodeVersao2(const TPartesQRCode& p, int versao)
{
    const TGeralConfNFe& g = Configuracoes().Geral();
    const std::string id = std::to_string(NumeroDoIdCSC(g.IdCSC()));
    std::string P = p.chave + "|" + std::to_string(versao) + "|" + TipoAmbienteParaTexto(p.tpAmb) + "|";
    // Only an offline note adds the day, total and digest.
    if (OffLine(p.chave))
        P += DiaDoMes(p.dhEmi) + "|" + DuasCasas(p.vNF) + "|" + Hexa(p.digVal, HexaMinusculo(p.cUF)) + "|";
    const std::string H = HashSHA1(P + id + g.CSC());
    const std::string base = BaseDoQRCode(p.cUF, p.tpAmb, versao);
    return base + (base.find("?p=") == std::string::npos ? "?p=" : "") + P + id + "|" + H;
}

// Uses no CSC or id: an online note is just key, version and environment.
std::string TQvNFe::QRCodeVersao3(const TPartesQRCode& p)
{
    std::string P = p.chave + "|3|" + TipoAmbienteParaTexto(p.tpAmb);
    if (OffLine(p.chave)) {
        // An empty recipient type or document still leaves its separator, so the later values keep
        // their positions.
        P += "|" + DiaDoMes(p.dhEmi) + "|" + DuasCasas(p.vNF) + "|" + p.tpIdDest + "|" + p.cDest;
        // Offline notes carry the issuer's own signature of the text.
        P += "|" + SSL().CalcHash(P, TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, true);
    }
    const std::string base = BaseDoQRCode(p.cUF, p.tpAmb, 3);
    return base + (base.find("?p=") == std::string::npos ? "?p=" : "") + P;
}

std::string TQvNFe::GetURLQRCode(const TNFe& FNFe)
{
    bool ok = false;
    TVersaoDF versaoXml = NumeroParaVersaoDF(ok, FNFe.infNFe.Versao);
    // A version number the conversion does not know is placed by size: 4.0 and above as ve400, the
    // rest as ve310.
    if (!ok)
        versaoXml = FNFe.infNFe.Versao >= 4.0 ? ve400 : ve310;
    const TVersaoQrCode versao = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, versaoXml);
    if (versao != veqr300)
        VerificarCSCDoQRCode(versaoXml);

    TPartesQRCode p;
    p.cUF = FNFe.Ide.cUF;
    p.tpAmb = FNFe.Ide.tpAmb;
    p.chave = OnlyNumber(FNFe.infNFe.ID);
    const std::string documento = OnlyNumber(FNFe.Dest.CNPJCPF);
    // A foreign id takes precedence over the CNPJ or CPF.
    p.cDest = Trim(!FNFe.Dest.idEstrangeiro.empty() ? FNFe.Dest.idEstrangeiro : documento);
    if (!FNFe.Dest.idEstrangeiro.empty())
        p.tpIdDest = "3";
    if (documento.size() == 11)
        p.tpIdDest = "2";
    if (documento.size() == 14)
        p.tpIdDest = "1";
    p.dhEmi = FNFe.Ide.dEmi;
    p.vNF = FNFe.Total.ICMSTot.vNF;
    p.vICMS = FNFe.Total.ICMSTot.vICMS;
    p.digVal = FNFe.signature.DigestValue;

    // The default branch serves both veqr100 and veqr000.
    switch (versao) {
    case veqr200: return QRCodeVersao2(p, 2);
    case veqr300: return QRCodeVersao3(p);
    default: return QRCodeVersao1(p);
    }
}

// The same address from loose values, for callers without a loaded note.
std::string TQvNFe::GetURLQRCode(int CUF, TQvTipoAmbiente TipoAmbiente, const std::string& AChaveNFe,
                                 const std::string& Destinatario, TDateTime DataHoraEmissao, Currency ValorTotalNF,
                                 Currency ValorTotalICMS, const std::string& DigestValue, double Versao)
{
    bool ok = false;
    TVersaoDF versaoXml = NumeroParaVersaoDF(ok, Versao);
    if (!ok)
        versaoXml = Versao >= 4.0 ? ve400 : ve310;
    const TVersaoQrCode versao = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, versaoXml);
    // Relies on the enum's order: veqr000 and veqr100 both count as 1.
    const int numero = versao <= veqr100 ? 1 : static_cast<int>(VersaoQrCodeParaNumero(versao));
    ExigirCSC(numero);

    TPartesQRCode p;
    p.cUF = CUF;
    p.tpAmb = TipoAmbiente;
    p.chave = OnlyNumber(AChaveNFe);
    p.cDest = Trim(Destinatario);
    p.dhEmi = DataHoraEmissao;
    p.vNF = ValorTotalNF;
    p.vICMS = ValorTotalICMS;
    p.digVal = DigestValue;
    return numero == 1 ? QRCodeVersao1(p) : QRCodeVersao2(p, numero);
}

// Resolves the version as the QR code does, so both addresses come from matching entries; no CSC
// is needed.
std::string TQvNFe::GetURLConsultaNFCe(int CUF, TQvTipoAmbiente TipoAmbiente, double Versao)
{
    bool ok = false;
    TVersaoDF versaoXml = NumeroParaVersaoDF(ok, Versao);
    if (!ok)
        versaoXml = Versao >= 4.0 ? ve400 : ve310;
    const TVersaoQrCode versao = AjustarVersaoQRCode(Configuracoes().Geral().VersaoQRCode, versaoXml);
    return LerURLDeParams("NFCe", CodigoParaUF(CUF), TipoAmbiente, "URL-ConsultaNFCe", VersaoQrCodeParaNumero(versao));
}

// Joins 35 digits and a check digit: state 2, emission type 1, document 14, total 14, two tax
// flags, day 2.
std::string TQvNFe::GerarChaveContingencia(const TNFe& FNFe)
{
    const bool exterior = FNFe.Dest.EnderDest.UF == "EX";
    std::string chave;
    // The state is the recipient's on an outgoing note and the issuer's on an incoming one, cut
    // from the municipality code: 3550308 gives "35". Abroad it is 99.
    if (exterior)
        chave = "99";
    else if (FNFe.Ide.tpNF == tnSaida)
        chave = std::to_string(FNFe.Dest.EnderDest.cMun).substr(0, 2);
    else
        chave = std::to_string(FNFe.Emit.EnderEmit.cMun).substr(0, 2);

    switch (FNFe.Ide.tpEmis) {
    case teContingencia:
    case teFSDA:
    case teSVCAN:
    case teSVCRS: chave += legTipoEmissaoParaTexto(FNFe.Ide.tpEmis); break;
    default: chave += "0"; break;
    }

    // An 11-digit CPF gets three leading zeros; a recipient abroad has 14 zeros in place of a
    // document.
    chave += exterior ? std::string(14, '0') : PadLeft(Trim(FNFe.Dest.CNPJCPF), 14, '0');

    // vNF in cents, halves to even.
    const std::int64_t raw = FNFe.Total.ICMSTot.vNF.raw();
    std::int64_t centavos = raw / 100;
    // The remainder keeps the sign of raw, hence the mirrored branch for negatives. Raw 100250
    // leaves 50 over an even 1002 and stays 1002; raw 100350 leaves 50 over an odd 1003 and
    // becomes 1004.
    const std::int64_t resto = raw % 100;
    if (resto > 50 || (resto == 50 && (centavos % 2) != 0))
        ++centavos;
    else if (resto < -50 || (resto == -50 && (centavos % 2) != 0))
        --centavos;
    chave += PadLeft(std::to_string(centavos), 14, '0');

    // The flags for vICMS and vST are 1 when there is a value and 2 when it is zero.
    chave += FNFe.Total.ICMSTot.vICMS.raw() != 0 ? "1" : "2";
    chave += FNFe.Total.ICMSTot.vST.raw() != 0 ? "1" : "2";
    chave += DiaDoMes(FNFe.Ide.dEmi);

    const std::string base = chave.substr(0, 35);
    // A base that is short or holds anything but digits gets 0 instead of a computed check digit.
    const int digito = base.size() == 35 && SoDigitos(base) ? Modulo11(base) : 0;
    return chave + std::to_string(digito);
}

} // namespace qvfiscal
