/*
 * Judges who signed a document in two steps: the figures named by the certificate are matched
 * against the issuer's, then the certificate is chained with OpenSSL to the given authorities.
 * VerificarSignatario does the first and turns the outcome of VerificarCadeiaICPBrasil into a
 * situation with a reason in Portuguese. A mismatch of holder ends the check before a store is
 * built. Failing paths here clear OpenSSL's error queue, so stale errors do not reach later
 * callers.
 */
#include "fiscal/base/SignatarioDocumento.h"

#include "fiscal/base/CadeiaICPBrasil.h"
#include "fiscal/base/DFeOpenSSL.h"
#include "fiscal/base/OpenSslRuntime.h"

#include <openssl/err.h>
#include <openssl/x509_vfy.h>

#include <filesystem>
#include <memory>

namespace qvfiscal {

namespace {

struct LiberaStore {
    void operator()(X509_STORE* s) const { X509_STORE_free(s); }
    void operator()(X509_STORE_CTX* c) const { X509_STORE_CTX_free(c); }
};

// Drops the punctuation so that a formatted number compares equal to a plain one.
std::string Algarismos(std::string_view texto)
{
    std::string r;
    for (const char c : texto)
        if (c >= '0' && c <= '9')
            r += c;
    return r;
}

// Takes the record by value, so what it already holds, such as documento, survives into the
// refusal.
TSignatario Recusa(TSignatario s, std::string motivo)
{
    s.situacao = TSituacaoSignatario::Recusado;
    s.motivo = std::move(motivo);
    return s;
}

// The issuer is the certificate's holder: the same CPF, or a CNPJ of the
// same company (its first eight figures).
bool MesmoTitular(const std::string& certificado, const std::string& emitente)
{
    // A 14-figure issuer needs a 14-figure certificate that agrees in the first eight, so numbers
    // that differ only from the ninth figure on still match. An 11-figure issuer must be equal
    // throughout; any other length is refused.
    if (emitente.size() == 14)
        return certificado.size() == 14 && certificado.compare(0, 8, emitente, 0, 8) == 0;
    return emitente.size() == 11 && certificado == emitente;
}

// The issuer is no certification authority the roots hold: a real one
// newer than the program's chain, or a made-up one; the authority's own
// answer tells them apart.
bool EmissorDesconhecido(int erro)
{
    return erro == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT_LOCALLY || erro == X509_V_ERR_UNABLE_TO_GET_ISSUER_CERT;
}

std::string MotivoDaCadeia(int erro)
{
    switch (erro) {
    case X509_V_ERR_CERT_HAS_EXPIRED: return "o certificado da assinatura estava vencido quando a nota foi emitida";
    case X509_V_ERR_CERT_NOT_YET_VALID:
        return "o certificado da assinatura ainda não era válido quando a nota foi emitida";
    default:
        return std::string("o certificado da assinatura não é de uma autoridade certificadora da ICP-Brasil (")
               + X509_verify_cert_error_string(erro) + ")";
    }
}

} // namespace

TSignatario VerificarSignatario(std::string_view certificadoDer, std::string_view emitente, std::int64_t momento,
                                const TRaizesICPBrasil& raizes)
{
    CarregarProvedoresOpenSSL();
    TSignatario s;
    // d2i_X509 moves the pointer it is given, so it gets this separate one.
    const auto* p = reinterpret_cast<const unsigned char*>(certificadoDer.data());
    const X509Ptr certificado(d2i_X509(nullptr, &p, static_cast<long>(certificadoDer.size())));
    if (!certificado) {
        ERR_clear_error();
        return Recusa(s, "a assinatura não traz um certificado legível");
    }
    s.documento = Algarismos(LerCNPJExtensaoOpenSSL(certificado.get()));
    const std::string doEmitente = Algarismos(emitente);
    if (s.documento.empty())
        return Recusa(s, "o certificado da assinatura não identifica o CNPJ de quem assinou");
    if (!MesmoTitular(s.documento, doEmitente))
        return Recusa(s, "a nota foi assinada com o certificado de outro CNPJ (" + s.documento + "), não do emitente ("
                             + doEmitente + ")");

    // Another company's note is refused above whatever the roots; whether
    // the holder's certificate is a real one needs them.
    const TCadeiaICPBrasil cadeia = VerificarCadeiaICPBrasil(certificado.get(), momento, raizes);
    s.situacao = cadeia.situacao;
    // Tested first because a lack of authorities also leaves the situation at NaoVerificado but
    // needs its own reason. Otherwise erro 0 with NaoVerificado means the check could not be set
    // up, and another value means an unknown issuer.
    if (cadeia.semAutoridades)
        s.motivo = "as autoridades certificadoras da ICP-Brasil não foram encontradas"
                   + (raizes.arquivo.empty() ? std::string() : " em " + raizes.arquivo);
    else if (cadeia.situacao == TSituacaoSignatario::NaoVerificado)
        s.motivo = cadeia.erro == 0
                       ? "não foi possível conferir o certificado da assinatura"
                       : "o certificado da assinatura é de uma autoridade certificadora que o programa não conhece";
    else if (cadeia.situacao == TSituacaoSignatario::Recusado)
        s.motivo = MotivoDaCadeia(cadeia.erro);
    return s;
}

TCadeiaICPBrasil VerificarCadeiaICPBrasil(X509* certificado, std::int64_t momento, const TRaizesICPBrasil& raizes)
{
    CarregarProvedoresOpenSSL();
    TCadeiaICPBrasil r;
    const std::unique_ptr<X509_STORE, LiberaStore> confiaveis(X509_STORE_new());
    if (raizes.cadeiaDoPrograma)
        AcrescentarCadeiaICPBrasil(confiaveis.get());
    std::error_code semErro;
    if (!raizes.arquivo.empty() && std::filesystem::is_regular_file(raizes.arquivo, semErro))
        X509_STORE_load_file(confiaveis.get(), raizes.arquivo.c_str());
    ERR_clear_error();
    // With an empty store a certificate would fail as having an unknown issuer; this test keeps
    // the two cases apart.
    if (sk_X509_OBJECT_num(X509_STORE_get0_objects(confiaveis.get())) <= 0) {
        r.semAutoridades = true;
        return r;
    }
    const std::unique_ptr<X509_STORE_CTX, LiberaStore> contexto(X509_STORE_CTX_new());
    if (!contexto || X509_STORE_CTX_init(contexto.get(), confiaveis.get(), certificado, nullptr) != 1) {
        ERR_clear_error();
        return r;
    }
    X509_VERIFY_PARAM* parametros = X509_STORE_CTX_get0_param(contexto.get());
    // The certificate is judged at the given moment, so one that has expired since then can still
    // confirm an older note. Zero or less turns the date checks off.
    if (momento > 0)
        X509_VERIFY_PARAM_set_time(parametros, static_cast<time_t>(momento));
    else
        X509_VERIFY_PARAM_set_flags(parametros, X509_V_FLAG_NO_CHECK_TIME);
    if (X509_verify_cert(contexto.get()) != 1) {
        r.erro = X509_STORE_CTX_get_error(contexto.get());
        ERR_clear_error();
        // An unknown issuer leaves the question open; another failure, such as an expired
        // certificate, is a refusal.
        r.situacao = EmissorDesconhecido(r.erro) ? TSituacaoSignatario::NaoVerificado : TSituacaoSignatario::Recusado;
        return r;
    }
    r.situacao = TSituacaoSignatario::Confirmado;
    return r;
}

} // namespace qvfiscal
