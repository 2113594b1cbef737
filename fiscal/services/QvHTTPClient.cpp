/*
 * Performs one GET per call and leaves the answer in the object's public fields, which the next
 * call overwrites. Every log line passes through RegistrarLog, which masks tokens. Callers must
 * read the status themselves, and RespostaComoTexto relies on the body and content type of the
 * last HTTPGet.
 */
#include "fiscal/services/QvHTTPClient.h"

#include "fiscal/base/CurlHttpEngine.h"
#include "fiscal/base/MascaraToken.h"
#include "fiscal/base/TextUtils.h"

namespace qvfiscal {

void TQvHTTPClient::RegistrarLog(const std::string& linha) const
{
    if (OnLog)
        OnLog(MascaraToken(linha));
}

void TQvHTTPClient::HTTPGet(const std::string& AURL)
{
    // Cleared first, so a failed exchange cannot show the previous call's status or type.
    RespHTTP.clear();
    ResultCode = 0;
    ContentType.clear();
    RegistrarLog("HTTPGet: " + AURL);

    CurlHttpEngine http(HttpEngineProfile::WinHTTP);
    http.SetURL(AURL);
    http.Method = "GET";
    http.TimeOut = TimeOut;
    http.ProxyHost = ProxyHost;
    http.ProxyPort = ProxyPort;
    http.ProxyUser = ProxyUser;
    http.ProxyPass = ProxyPass;
    http.ExtraCAFile = ArquivoCAServidor;
    try {
        http.Execute(RespHTTP);
    } catch (const std::exception& e) {
        // The engine's message may quote the URL, so it is masked before it is both logged and
        // raised.
        const std::string msg = MascaraToken(e.what());
        RegistrarLog("HTTPGet falhou: " + msg);
        throw EQvHTTPClient(msg);
    }
    ResultCode = http.HttpResultCode();
    for (const std::string& linha : http.HeaderResp) {
        const std::string baixa = LowerAscii(linha);
        // Header names are compared in lower case; 13 is the length of "content-type:", and the
        // last such line wins.
        if (baixa.rfind("content-type:", 0) == 0)
            ContentType = Trim(linha.substr(13));
    }
    RegistrarLog("HTTPGet: resposta HTTP " + std::to_string(ResultCode) + ", " + std::to_string(RespHTTP.size())
                 + " bytes");
}

std::string TQvHTTPClient::RespostaComoTexto() const
{
    const std::string tipo = LowerAscii(ContentType);
    // A declared single-byte charset decides before the bytes are examined, as such text can also
    // pass as UTF-8.
    if (tipo.find("charset=iso-8859-1") != std::string::npos || tipo.find("charset=windows-1252") != std::string::npos)
        return Cp1252ParaUtf8(RespHTTP);
    return TextoUtf8DeBytes(RespHTTP);
}

std::string CodificarURL(std::string_view valor)
{
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    out.reserve(valor.size() * 3);
    // The unsigned type keeps c >> 4 within 0..15; byte 0xC3 becomes "%C3".
    for (unsigned char c : valor) {
        if ((c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || (c >= '0' && c <= '9') || c == '-' || c == '.'
            || c == '_' || c == '~') {
            out += static_cast<char>(c);
        } else {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 0x0F];
        }
    }
    return out;
}

} // namespace qvfiscal
