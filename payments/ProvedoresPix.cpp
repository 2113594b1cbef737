/*
 * Keeps a fixed table of PIX providers, finds a row by its code and turns that row into API
 * settings. The rows hold names of settings columns, not their values: the caller's column reader
 * supplies the text, so nothing here opens a database. A caller first gets a row from the code,
 * then passes it with a reader to build the settings or to read the receiving key. The functions
 * share no state beyond the constant table.
 */
#include "payments/ProvedoresPix.h"

#include "payments/pixapi/ProvedorPixApi.h"

namespace {

// clang-format off
const ProvedorPix provedores[] = {
    {0, "Shipay", "Pix_PSPShipay_", false, "", "", "", "", "", "", "", "", ""},
    {1, "Banco do Brasil", "Pix_PSPBB_", true, "Pix_PSPBB_Chave", "pix_PSPBB_ClienteID", "pix_PSPBB_ClientSecret",
     "pix_PSPBB_DevKey", "pix_PSPBB_arq_PFX", "pix_PSPBB_Senha", "", "", ""},
    {2, "Itaú", "Pix_PSPItau_", true, "Pix_PSPItau_chave", "pix_PSPItau_ClientId", "pix_PSPItau_ClientSecret", "",
     "", "", "pix_PSPItau_arqCert", "", ""},
    {3, "Santander", "Pix_PSPSantander_", true, "Pix_PSPSantander_chave", "pix_PSPSantander_ConsumerKey",
     "pix_PSPSantander_ConsumerSecret", "", "pix_PSPSantander_arqPFX", "pix_PSPSantander_senhaPFX", "", "", ""},
    {4, "Sicredi", "Pix_PSPSicredi_", true, "Pix_PSPSicredi_chave", "Pix_PSPSicredi_ClienteID",
     "Pix_PSPSicredi_ClientSecret", "", "", "", "Pix_PSPSicredi_arqcert", "Pix_PSPSicredi_arqchavePriv", ""},
    {5, "Sicoob", "Pix_PSPSicoob_", true, "Pix_PSPSicoob_chave", "Pix_PSPSicoob_ClienteID", "", "", "", "",
     "Pix_PSPSicoob_arqcert", "Pix_PSPSicoob_arqchavePriv", ""},
    {6, "PagSeguro", "Pix_PSPPagSeguro_", true, "Pix_PSPPagSeguro_chave", "Pix_PSPPagSeguro_ClientID",
     "Pix_PSPPagSeguro_ClientSecret", "", "", "", "Pix_PSPPagSeguro_arqcert", "Pix_PSPPagSeguro_arqchavePriv", ""},
    {7, "Gerencia Net", "Pix_PSPGerencia_", true, "Pix_PSPGerencia_chave", "Pix_PSPGerencia_ClientID",
     "Pix_PSPGerencia_ClientSecret", "", "Pix_PSPGerencia_arqPFX", "", "", "", ""},
    {8, "Bradesco", "Pix_PSPBradesco_", true, "Pix_PSPBradesco_chave", "Pix_PSPBradesco_ClientID",
     "Pix_PSPBradesco_ClientSecret", "", "Pix_PSPBradesco_arqPFX", "Pix_PSPBradesco_senhaPFX", "", "", ""},
    {9, "PIX PDV", "Pix_PSPPixPdv_", false, "", "", "", "", "", "", "", "", ""},
    {10, "Inter", "Pix_PSPInter_", true, "Pix_PSPInter_chave", "Pix_PSPInter_ClientId", "Pix_PSPInter_ClientSecret",
     "", "", "", "Pix_PSPInter_Cert", "Pix_PSPInter_ChavePriv", ""},
    {11, "Ailos", "Pix_PSPAilos_", true, "Pix_PSPAilos_chave", "Pix_PSPAilos_ClientId", "Pix_PSPAilos_ClientSecret",
     "", "", "", "Pix_PSPAilos_Cert", "Pix_PSPAilos_ChavePriv", "Pix_PSPAilos_CertRoot"},
    {12, "Matera", "Pix_PSPMatera_", false, "", "", "", "", "", "", "", "", ""},
    {13, "Cielo", "Pix_PSPCielo_", true, "Pix_PSPCielo_chave", "Pix_PSPCielo_ClientId", "Pix_PSPCielo_ClientSecret",
     "", "", "", "Pix_PSPCielo_ArqCert", "Pix_PSPCielo_ArqChavePriv", ""},
    {14, "Mercado Pago", "Pix_PSPMp_", false, "", "", "", "", "", "", "", "", ""},
    {15, "Gate2All", "Pix_PSPGate_", false, "", "", "", "", "", "", "", "", ""},
    {16, "Banrisul", "Pix_PSPBanri_", true, "Pix_PSPBanri_Chave", "Pix_PSPBanri_ClientID",
     "Pix_PSPBanri_ClientSecret", "", "Pix_PSPBanri_ArqPFX", "Pix_PSPBanri_SenhaPFX", "", "", ""},
};
// clang-format on

QString ler(const LeitorColunas& coluna, const char* nome)
{
    // An empty name marks a column the provider does not have: the reader is not asked and the
    // result is an empty text.
    return *nome ? coluna(QString::fromLatin1(nome)).trimmed() : QString();
}

} // namespace

// The search compares the codes, so the order of the rows is free. The pointer leads into the
// static table and must not be deleted; test it for null before passing the row on, as the other
// two functions take a reference.
const ProvedorPix* ProvedorPixDoCodigo(int codigo)
{
    for (const ProvedorPix& p : provedores)
        if (p.codigo == codigo)
            return &p;
    return nullptr;
}

// The row's api flag is not looked at: a row without it, such as Shipay, still gives the two
// addresses, with its credentials empty. The caller has to check the flag.
ConfiguracaoPixApi ConfiguracaoDoProvedor(const ProvedorPix& p, const LeitorColunas& coluna)
{
    ConfiguracaoPixApi c;
    c.nome = QString::fromUtf8(p.nome);
    const QString prefixo = QString::fromLatin1(p.prefixo);
    // The address columns are built from the prefix: code 1 reads "Pix_PSPBB_URL" and
    // "Pix_PSPBB_URLToken".
    c.urlBase = coluna(prefixo + QStringLiteral("URL")).trimmed();
    c.urlToken = coluna(prefixo + QStringLiteral("URLToken")).trimmed();
    c.clientId = ler(coluna, p.clientId);
    // Secrets and the PFX password skip the trimming done in ler(), so a blank at either end is
    // kept.
    c.clientSecret = *p.clientSecret ? coluna(QString::fromLatin1(p.clientSecret)) : QString();
    c.developerApplicationKey = ler(coluna, p.devKey);
    c.arquivoPfx = ler(coluna, p.arquivoPfx);
    c.senhaPfx = *p.senhaPfx ? coluna(QString::fromLatin1(p.senhaPfx)) : QString();
    c.arquivoCertificado = ler(coluna, p.arquivoCertificado);
    c.arquivoChavePrivada = ler(coluna, p.arquivoChavePrivada);
    // The provider's own root certificate, else the workstation's CA file.
    c.arquivoCA = ler(coluna, p.certificadoRaiz);
    // Ailos is the one row that names a root certificate column, so the other providers take the
    // shared file. With both empty the field stays empty.
    if (c.arquivoCA.isEmpty())
        c.arquivoCA = coluna(QStringLiteral("pix_psp_ca")).trimmed();
    return c;
}

QString ChavePixDoProvedor(const ProvedorPix& p, const LeitorColunas& coluna) { return ler(coluna, p.chave); }
