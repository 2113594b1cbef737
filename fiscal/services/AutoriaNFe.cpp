#include "fiscal/services/AutoriaNFe.h"

#include "fiscal/base/DateTime.h"
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/SchemaFolder.h"
#include "fiscal/base/SslEncoding.h"
#include "fiscal/services/NFeConsulta.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/SchemasOficiais.h"
#include "fiscal/services/WebServices.h"

#include <algorithm>
#include <filesystem>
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

// The note's text against the schema of the authorized note of its layout
// (procNFe): one NFe holding one infNFe and one Signature, one protocol,
// nothing else. The schema is the component's schema folder's (a newer
// package the shop installed), else the one the program carries. Empty when
// it holds.
std::string ErroDeLeiaute(TQvNFe& componente, const NotaFiscal& nota)
{
    const std::string nome = "procNFe_v" + componente.VersaoParaTexto(nota.NFe().infNFe.Versao) + ".xsd";
    std::string arquivo = ArquivoNaPasta(componente.Configuracoes().Arquivos().PathSchemas(), nome);
    if (arquivo.empty()) {
        try {
            arquivo = ArquivoNaPasta(PastaSchemasEmbutidos(), nome);
        } catch (const std::exception& e) {
            return std::string("a nota não pôde ser conferida com o schema da NF-e autorizada: ") + e.what();
        }
    }
    if (arquivo.empty())
        return "a nota não pôde ser conferida: não há schema da NF-e autorizada da versão dela (" + nome + ")";
    std::string erro;
    if (componente.SSL().Validar(nota.XMLOriginal(), arquivo, erro))
        return {};
    while (!erro.empty() && (erro.back() == '\n' || erro.back() == '\r' || erro.back() == ' '))
        erro.pop_back();
    return "a nota não segue o leiaute da NF-e autorizada (" + std::filesystem::path(arquivo).filename().string() + ")"
           + erro;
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

TAutoriaNFe VerificarIntegridadeNFe(TQvNFe& componente, NotaFiscal& nota)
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
    if (std::string erro = ErroDeLeiaute(componente, nota); !erro.empty())
        return Recusa(std::move(erro));
    if (!nota.VerificarAssinatura())
        return Recusa("a assinatura da nota não confere");
    // The protocol names the digest of the note the authority authorized: a
    // note changed and signed again afterwards (by its issuer too) has
    // another.
    if (prot.digVal.empty())
        return Recusa("o protocolo não traz o resumo (digVal) da nota autorizada");
    if (Base64Decode(prot.digVal) != componente.SSL().DigestAssinaturaVerificada())
        return Recusa("a nota foi alterada depois de autorizada: o resumo da assinatura não é o do protocolo");
    return {TSituacaoAutoria::Autentica, {}};
}

TAutoriaNFe VerificarAutoriaNFe(TQvNFe& componente, NotaFiscal& nota)
{
    if (TAutoriaNFe integridade = VerificarIntegridadeNFe(componente, nota); !integridade.autentica())
        return integridade;
    const TNFe& n = nota.NFe();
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
    // VerificarAutoriaNFe found the protocol's digest equal to the one of
    // the signature it checked.
    const std::string digest = Base64Decode(nota.NFe().procNFe.digVal);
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
    if (digest.empty() || Base64Decode(resposta.digVal) != digest)
        return Recusa("a nota foi alterada depois de autorizada: o resumo não é o que a SEFAZ registrou");
    return {TSituacaoAutoria::Autentica, {}};
}

} // namespace qvfiscal
