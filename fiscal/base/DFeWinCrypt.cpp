/*
 * Loads the certificate from the PFX bytes and password held by FpDFeSSL. ConferirPFX classifies
 * them first, so bad bytes and a wrong password get their own texts before CarregarPFX runs; a
 * failed load and a missing private key share one text.
 */
#include "fiscal/base/DFeWinCrypt.h"

#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/QvException.h"

namespace qvfiscal {

void TDFeWinCrypt::CarregarCertificadoDeDadosPFX()
{
    const SecureString senha = FpDFeSSL.Senha();
    const SecureString& dados = FpDFeSSL.DadosPFX();
    switch (ConferirPFX(dados.view(), senha.view())) {
    case TConferenciaPFX::NaoEPFX:
        throw EQvDFeException("PFXDataToCertContextWinApi: DadosPFX informado não são válidos");
    case TConferenciaPFX::SenhaErrada: throw EQvDFeException("PFXDataToCertContextWinApi: Senha informada está errada");
    case TConferenciaPFX::Valido: break;
    }
    try {
        CarregarPFX(dados.view(), senha.view());
    } catch (const EQvDFeException&) {
        FpDadosCertificado.Clear();
        throw EQvDFeException("PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada.");
    }
    // Loading can succeed with no private key, so the certificate just loaded is released too.
    if (!FPrivKey) {
        LiberarChaveECertificado();
        FpDadosCertificado.Clear();
        throw EQvDFeException("PFXDataToCertContextWinApi: Falha ao localizar o Certificado com a Chave Privada.");
    }
}

} // namespace qvfiscal
