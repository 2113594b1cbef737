/*
 * Fetches a private key handle and its certificate from a PKCS#11 device named by a URI.
 * CarregarChaveDoToken splits the URI into object and module, gets the started engine of that
 * module from a process-wide map, hands it the PIN, and then asks for the key and the certificate
 * and compares them. The caller's pointers are written only after the last check, so each failure
 * before that frees what was loaded and throws.
 */
#include "fiscal/base/Pkcs11Token.h"

#include "fiscal/base/OpenSslRuntime.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/SecureString.h"
#include "fiscal/base/TextUtils.h"

#include <openssl/engine.h>
#include <openssl/err.h>

#include <map>
#include <mutex>

// The engine interface is what the Debian pkcs11 engine offers; OpenSSL 3
// marks it deprecated in favour of providers.
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wdeprecated-declarations"

namespace qvfiscal {

namespace {

// One initialised engine per module for the whole process: a key read
// through it keeps using it.
ENGINE* motor(const std::string& modulo)
{
    static std::mutex trava;
    static std::map<std::string, ENGINE*> motores;
    // The lock is held through the whole start-up, so two threads cannot both start an engine for
    // the same module.
    const std::lock_guard<std::mutex> g(trava);
    if (const auto it = motores.find(modulo); it != motores.end())
        return it->second;
    ERR_clear_error();
    ENGINE_load_builtin_engines();
    ENGINE* e = ENGINE_by_id("pkcs11");
    if (!e)
        throw EQvDFeException("Token/cartão (A3): o módulo PKCS#11 do OpenSSL não está instalado "
                              "(pacote libengine-pkcs11-openssl). "
                              + UltimoErroOpenSSL());
    // The path goes in before ENGINE_init, so the engine already has it when it starts.
    if (!modulo.empty() && ENGINE_ctrl_cmd_string(e, "MODULE_PATH", modulo.c_str(), 0) != 1) {
        ENGINE_free(e);
        throw EQvDFeException("Token/cartão (A3): biblioteca do dispositivo não aceita: " + modulo);
    }
    if (ENGINE_init(e) != 1) {
        // The error text is taken before ENGINE_free, whose own work could change the queue.
        const std::string erro = UltimoErroOpenSSL();
        ENGINE_free(e);
        throw EQvDFeException("Token/cartão (A3): falha ao iniciar a biblioteca do dispositivo " + modulo + ". "
                              + erro);
    }
    // Only a started engine enters the map, so a failed start is tried again on the next call. The
    // map keeps the references from ENGINE_by_id and ENGINE_init; nothing here releases them.
    motores.emplace(modulo, e);
    return e;
}

// Rebuilds the path without the attribute nome and without empty parts:
// "pkcs11:token=A;type=cert;object=x" without "type" gives "pkcs11:token=A;object=x". The path
// must begin with the lower-case scheme, because its first seven characters are cut off unchecked.
std::string semAtributo(const std::string& caminho, std::string_view nome)
{
    std::string out;
    std::size_t inicio = 0;
    const std::string prefixo = "pkcs11:";
    std::string corpo = caminho.substr(prefixo.size());
    while (inicio <= corpo.size()) {
        // For the last part find gives npos and min turns it into the size; inicio then passes the
        // size and the loop ends.
        const std::size_t fim = std::min(corpo.find(';', inicio), corpo.size());
        const std::string parte = corpo.substr(inicio, fim - inicio);
        if (!parte.empty() && parte.compare(0, nome.size() + 1, std::string(nome) + "=") != 0)
            out += (out.empty() ? "" : ";") + parte;
        inicio = fim + 1;
    }
    return prefixo + out;
}

// The errors the engine left, read off its queue (which they leave): the
// device's refusal of the PIN among them (PKCS#11 CKR_PIN_INCORRECT,
// CKR_PIN_LOCKED..., reported before the engine's own "failed loading
// private key"), and the last one as the message names it.
struct ErrosDoMotor {
    std::string recusaDoPIN; // empty: the PIN was not refused
    std::string ultimo;
};

ErrosDoMotor LerErrosDoMotor()
{
    static const char* const kRecusas[] = {"PIN incorrect", "PIN locked", "PIN invalid", "PIN len range"};
    ErrosDoMotor erros;
    unsigned long ultimo = 0;
    // ERR_get_error hands out the oldest error first, so the first refusal is kept while ultimo
    // ends as the newest code. A code without a registered text gives a null razao.
    while (const unsigned long codigo = ERR_get_error()) {
        ultimo = codigo;
        const char* razao = ERR_reason_error_string(codigo);
        for (const char* r : kRecusas)
            if (razao && erros.recusaDoPIN.empty() && std::string(razao).find(r) != std::string::npos)
                erros.recusaDoPIN = razao;
    }
    if (ultimo != 0) {
        char texto[256];
        ERR_error_string_n(ultimo, texto, sizeof texto);
        erros.ultimo = "Error: " + std::to_string(ultimo) + " - " + texto;
    }
    return erros;
}

} // namespace

bool EhURIPKCS11(std::string_view texto)
{
    // The bare scheme with nothing after it is not accepted.
    return texto.size() > 7 && LowerAscii(std::string(texto.substr(0, 7))) == "pkcs11:";
}

URIPKCS11 LerURIPKCS11(std::string_view uri)
{
    URIPKCS11 r;
    const std::string texto(uri);
    const std::size_t q = texto.find('?');
    // Expects a text that EhURIPKCS11 accepted. The scheme is written again in lower case: for
    // "PKCS11:token=A?x" q is 14, so 7 characters are taken and the result is "pkcs11:token=A".
    r.objeto = semAtributo("pkcs11:" + texto.substr(7, q == std::string::npos ? std::string::npos : q - 7), "type");
    if (q != std::string::npos) {
        std::size_t inicio = q + 1;
        while (inicio <= texto.size()) {
            const std::size_t fim = std::min(texto.find('&', inicio), texto.size());
            const std::string parte = texto.substr(inicio, fim - inicio);
            // Other query attributes are dropped, and the last module-path wins if there are
            // several.
            if (parte.compare(0, 12, "module-path=") == 0)
                r.modulo = parte.substr(12);
            inicio = fim + 1;
        }
    }
    return r;
}

void CarregarChaveDoToken(std::string_view uri, std::string_view pin, X509** cert, EVP_PKEY** key)
{
    const URIPKCS11 partes = LerURIPKCS11(uri);
    ENGINE* e = motor(partes.modulo);
    // Errors left by earlier work must go, or LerErrosDoMotor could take an old PIN refusal for
    // one of this load.
    ERR_clear_error();
    const SecureString senha(pin);
    // With an empty PIN no PIN command is sent at all.
    if (!senha.empty() && ENGINE_ctrl_cmd_string(e, "PIN", senha.data(), 0) != 1)
        throw EQvDFeException("Token/cartão (A3): PIN não aceito pelo dispositivo. " + UltimoErroOpenSSL());
    EVP_PKEY* chave = ENGINE_load_private_key(e, partes.objeto.c_str(), nullptr, nullptr);
    if (!chave) {
        const ErrosDoMotor erros = LerErrosDoMotor();
        if (!erros.recusaDoPIN.empty())
            throw EQvPINRecusado("Token/cartão (A3): PIN errado, o dispositivo o recusou (" + partes.objeto
                                 + "): " + erros.recusaDoPIN + ".");
        throw EQvDFeException("Token/cartão (A3): chave privada não encontrada ou PIN errado (" + partes.objeto + "). "
                              + erros.ultimo);
    }
    // The engine reads id and writes cert through this one pointer, so the order and types of the
    // two fields must stay.
    struct {
        const char* id;
        X509* cert;
    } pedido{partes.objeto.c_str(), nullptr};
    // The final 1 marks the command as optional: an engine that lacks it also returns 1, so only a
    // non-null cert proves that a certificate was read.
    if (ENGINE_ctrl_cmd(e, "LOAD_CERT_CTRL", 0, &pedido, nullptr, 1) != 1 || !pedido.cert) {
        EVP_PKEY_free(chave);
        throw EQvDFeException("Token/cartão (A3): certificado não encontrado (" + partes.objeto + "). "
                              + UltimoErroOpenSSL());
    }
    // A certificate of another key would sign what the authority cannot check.
    if (EVP_PKEY_eq(X509_get0_pubkey(pedido.cert), chave) == 0) {
        X509_free(pedido.cert);
        EVP_PKEY_free(chave);
        throw EQvDFeException("Token/cartão (A3): o certificado não é o da chave (" + partes.objeto + ").");
    }
    // Steps that succeeded may still have queued errors; they would otherwise show up in the
    // message of some later failure.
    ERR_clear_error();
    *cert = pedido.cert;
    *key = chave;
}

} // namespace qvfiscal

#pragma GCC diagnostic pop
