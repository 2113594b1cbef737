#include "fiscal/services/AutoriaNFe.h"

#include "fiscal/base/DateTime.h"
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/SslEncoding.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/WebServices.h"

#include <algorithm>
#include <mutex>

namespace qvfiscal {

namespace {

TAutoriaNFe Recusa(std::string motivo) { return {TSituacaoAutoria::Recusada, std::move(motivo)}; }

bool ChaveValida(const std::string& chave)
{
    return chave.size() == 44 && std::all_of(chave.begin(), chave.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool Autorizada(int cStat) { return cStat == 100 || cStat == 150; }

// The signature is checked with no certificate of the shop's, only with
// the libraries.
void PreparaVerificacao(TQvNFe& componente)
{
    auto& geral = componente.Configuracoes().Geral();
    if (geral.SSLCryptLib() == TSSLCryptLib::cryNone)
        geral.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    if (geral.SSLXmlSignLib() == TSSLXmlSignLib::xsNone)
        geral.SetSSLXmlSignLib(TSSLXmlSignLib::xsLibXml2);
}

} // namespace

namespace {
std::mutex travaRaizes;
std::string raizesDefinidas;
} // namespace

TRaizesICPBrasil RaizesICPBrasil(TQvNFe& componente)
{
    return RaizesICPBrasil(componente.Configuracoes().WebServices().ArquivoCAServidor());
}

TRaizesICPBrasil RaizesICPBrasil(const std::string& arquivoCA)
{
    {
        const std::lock_guard<std::mutex> trava(travaRaizes);
        if (!raizesDefinidas.empty())
            return {raizesDefinidas, false};
    }
    return {arquivoCA, true};
}

void DefinirArquivoRaizesICPBrasil(const std::string& arquivo)
{
    const std::lock_guard<std::mutex> trava(travaRaizes);
    raizesDefinidas = arquivo;
}

TAutoriaNFe VerificarAutoriaNFe(TQvNFe& componente, NotaFiscal& nota)
{
    const TNFe& n = nota.NFe();
    const TProcNFe& prot = n.procNFe;
    if (prot.chNFe.empty())
        return Recusa("a nota não tem protocolo de autorização");
    if (!ChaveValida(prot.chNFe))
        return Recusa("a chave de acesso do protocolo não tem 44 algarismos");
    if (nota.NumID() != prot.chNFe)
        return Recusa("o protocolo é de outra chave de acesso");
    if (!Autorizada(prot.cStat) || prot.nProt.empty())
        return Recusa("o protocolo não autoriza o uso da nota");
    PreparaVerificacao(componente);
    if (!nota.VerificarAssinatura())
        return Recusa("a assinatura da nota não confere");
    const TSignatario signatario =
        VerificarSignatario(Base64Decode(componente.SSL().DadosCertificadoAssinatura().DERBase64()), n.Emit.CNPJCPF,
                            n.Ide.dEmi == 0 ? 0 : ToUnixSeconds(n.Ide.dEmi), RaizesICPBrasil(componente));
    switch (signatario.situacao) {
    case TSituacaoSignatario::Confirmado: return {TSituacaoAutoria::Autentica, {}};
    case TSituacaoSignatario::NaoVerificado: return {TSituacaoAutoria::NaoVerificada, signatario.motivo};
    case TSituacaoSignatario::Recusado: break;
    }
    return Recusa(signatario.motivo);
}

TAutoriaNFe ConfirmarAutoriaNaAutoridade(TQvNFe& componente, NotaFiscal& nota)
{
    // What the note says of itself, read before the answer is written into it.
    const std::string chave = nota.NumID();
    const std::string protocolo = nota.NFe().procNFe.nProt;
    const std::string digest = nota.NFe().signature.DigestValue;
    TNFeConsulta& consulta = componente.WebServices().Consulta();
    consulta.Clear();
    consulta.SetNFeChave(chave);
    consulta.ExtrairEventos = false;
    consulta.Executar();
    const TProcNFe& resposta = consulta.protNFe;
    if (!Autorizada(consulta.cStat))
        return Recusa("a SEFAZ não confirma a autorização da nota (" + std::to_string(consulta.cStat) + " - "
                      + consulta.XMotivo + ")");
    if (resposta.nProt != protocolo || (!resposta.chNFe.empty() && resposta.chNFe != chave))
        return Recusa("o protocolo da nota não é o que a SEFAZ registrou");
    if (resposta.digVal != digest)
        return Recusa("a nota foi alterada depois de autorizada: o resumo não é o que a SEFAZ registrou");
    return {TSituacaoAutoria::Autentica, {}};
}

} // namespace qvfiscal
