/*
 * Builds a signed supplier note for the demonstration and writes it out with the authority behind
 * it. The seeding function makes two RSA keys, a self-signed authority and a supplier certificate
 * under it, then packs the supplier's pair as PKCS#12 for the fiscal signer. The note starts as
 * path=value text, becomes XML, is signed, and is wrapped with a protocol that repeats its key and
 * digest. Files are written last, so a failure while making the keys, certificates or note leaves
 * the program folder untouched. Helpers report failure by throwing.
 */
#include "pos/NotaFornecedorDemonstracao.h"

#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "fiscal/base/OpenSslRuntime.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "pos/LojaDemonstracao.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>

#include <openssl/bio.h>
#include <openssl/evp.h>
#include <openssl/pem.h>
#include <openssl/pkcs12.h>
#include <openssl/rand.h>
#include <openssl/rsa.h>
#include <openssl/x509v3.h>

#include <memory>
#include <stdexcept>
#include <string>

namespace {

// One deleter serves every OpenSSL type used here: the overload is chosen by pointer type, so a
// new type held in a unique_ptr needs its own operator() with the matching free call.
struct LiberaOpenSsl {
    void operator()(EVP_PKEY* p) const { EVP_PKEY_free(p); }
    void operator()(X509* p) const { X509_free(p); }
    void operator()(BIO* p) const { BIO_free(p); }
    void operator()(PKCS12* p) const { PKCS12_free(p); }
    void operator()(EVP_PKEY_CTX* p) const { EVP_PKEY_CTX_free(p); }
};
using Chave = std::unique_ptr<EVP_PKEY, LiberaOpenSsl>;
using Certificado = std::unique_ptr<X509, LiberaOpenSsl>;

[[noreturn]] void falha(const char* oque)
{
    throw std::runtime_error(std::string("nota de fornecedor da demonstração: ") + oque);
}

// Adds one extension from OpenSSL's configuration text. The context names both issuer and subject
// because values such as "hash" and "keyid" are computed from those certificates, so the subject's
// public key must already be set. For a self-signed certificate both are the same object.
void extensao(X509* certificado, X509* emissor, int nid, const char* valor)
{
    X509V3_CTX ctx;
    X509V3_set_ctx_nodb(&ctx);
    X509V3_set_ctx(&ctx, emissor, certificado, nullptr, nullptr, 0);
    X509_EXTENSION* e = X509V3_EXT_nconf_nid(nullptr, &ctx, nid, valor);
    if (!e)
        falha("extensão do certificado");
    // X509_add_ext stores its own copy, at the end because of -1, so the local extension still has
    // to be freed here.
    X509_add_ext(certificado, e, -1);
    X509_EXTENSION_free(e);
}

// A certificate of `chave` named `nome` (C=BR), valid from `desde` days ago
// for `dias` days, signed by the issuer (itself when none).
Certificado certificado(EVP_PKEY* chave, const std::string& nome, long desde, long dias, X509* emissor,
                        EVP_PKEY* chaveEmissor)
{
    Certificado c(X509_new());
    // The version field counts from zero: 2 means X.509 v3, the version that allows the extensions
    // added below.
    X509_set_version(c.get(), 2);
    std::uint64_t serie = 0;
    RAND_bytes(reinterpret_cast<unsigned char*>(&serie), sizeof serie);
    // The shift clears the top bit and the OR sets bit 62, so the serial is positive, never zero
    // and always eight bytes long. A random value of 0 would become 0x4000000000000000.
    ASN1_INTEGER_set_uint64(X509_get_serialNumber(c.get()), (serie >> 1) | (1ULL << 62));
    X509_NAME* sujeito = X509_get_subject_name(c.get());
    X509_NAME_add_entry_by_txt(sujeito, "C", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>("BR"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(sujeito, "O", MBSTRING_UTF8,
                               reinterpret_cast<const unsigned char*>("Quorvel Demonstracao"), -1, -1, 0);
    X509_NAME_add_entry_by_txt(sujeito, "CN", MBSTRING_UTF8, reinterpret_cast<const unsigned char*>(nome.c_str()), -1,
                               -1, 0);
    // Without an issuer the subject name is copied as the issuer name, so the subject must be
    // complete by this point.
    X509_set_issuer_name(c.get(), emissor ? X509_get_subject_name(emissor) : sujeito);
    X509_gmtime_adj(X509_getm_notBefore(c.get()), -desde * 86400);
    // Both limits count from now, in seconds. With desde 30 and dias 730 the certificate began 30
    // days ago and ends 700 days ahead, so dias is the whole length and not the time left.
    X509_gmtime_adj(X509_getm_notAfter(c.get()), (dias - desde) * 86400);
    X509_set_pubkey(c.get(), chave);
    X509* assina = emissor ? emissor : c.get();
    // The subject key identifier goes first: in a self-signed certificate the authority key
    // identifier on the next line is taken from it, and "always" makes that extension fail if no
    // identifier can be found.
    extensao(c.get(), assina, NID_subject_key_identifier, "hash");
    extensao(c.get(), assina, NID_authority_key_identifier, "keyid:always");
    // No issuer means this is the authority: it may sign certificates and revocation lists. An
    // issued certificate is marked as not being an authority and gets the usages for signing and
    // client authentication.
    if (!emissor) {
        extensao(c.get(), assina, NID_basic_constraints, "critical,CA:TRUE");
        extensao(c.get(), assina, NID_key_usage, "critical,keyCertSign,cRLSign");
    } else {
        extensao(c.get(), assina, NID_basic_constraints, "critical,CA:FALSE");
        extensao(c.get(), assina, NID_key_usage, "critical,digitalSignature,nonRepudiation,keyEncipherment");
        extensao(c.get(), assina, NID_ext_key_usage, "clientAuth,emailProtection");
        // The company's CNPJ where an e-CNPJ carries it.
        const std::string cnpj =
            std::string("otherName:2.16.76.1.3.3;OCTETSTRING:") + NotaFornecedorDemonstracao::kCnpj;
        extensao(c.get(), assina, NID_subject_alt_name, cnpj.c_str());
    }
    // Signing comes last because the signature covers every field and extension set above. emissor
    // and chaveEmissor must be passed together: an issuer without its key would leave a
    // certificate signed by its own key under another's name.
    if (!X509_sign(c.get(), chaveEmissor ? chaveEmissor : chave, EVP_sha256()))
        falha("assinatura do certificado");
    return c;
}

// A 2048-bit RSA key (by the generation calls rather than the variadic
// one-call form, which the program's on-demand OpenSSL cannot hand on).
EVP_PKEY* chaveRsa()
{
    std::unique_ptr<EVP_PKEY_CTX, LiberaOpenSsl> ctx(EVP_PKEY_CTX_new_from_name(nullptr, "RSA", nullptr));
    EVP_PKEY* chave = nullptr;
    if (!ctx || EVP_PKEY_keygen_init(ctx.get()) <= 0 || EVP_PKEY_CTX_set_rsa_keygen_bits(ctx.get(), 2048) <= 0
        || EVP_PKEY_generate(ctx.get(), &chave) <= 0)
        falha("chave RSA");
    // Ownership passes to the caller, which must put the raw pointer in a Chave at once. It is
    // never null here, since a failed generation has already thrown.
    return chave;
}

std::string pem(X509* c)
{
    std::unique_ptr<BIO, LiberaOpenSsl> bio(BIO_new(BIO_s_mem()));
    PEM_write_bio_X509(bio.get(), c);
    char* dados = nullptr;
    // The pointer refers to the BIO's own buffer, which has no terminating zero, so the text is
    // copied by length before the BIO is freed.
    const long n = BIO_get_mem_data(bio.get(), &dados);
    return std::string(dados, static_cast<std::size_t>(n));
}

// The key and certificate as a PKCS#12 without password, in memory.
std::string pfx(EVP_PKEY* chave, X509* c)
{
    // The null chain leaves the authority's certificate out of the package, and the zeros select
    // the library's default algorithms and iteration counts.
    std::unique_ptr<PKCS12, LiberaOpenSsl> p12(PKCS12_create("", "fornecedor", chave, c, nullptr, 0, 0, 0, 0, 0));
    if (!p12)
        falha("PKCS#12");
    unsigned char* der = nullptr;
    // With a null output pointer i2d_PKCS12 allocates the buffer itself, hence the OPENSSL_free
    // once the bytes are copied.
    const int n = i2d_PKCS12(p12.get(), &der);
    std::string bytes(reinterpret_cast<char*>(der), static_cast<std::size_t>(n));
    OPENSSL_free(der);
    return bytes;
}

std::string texto(const QString& s) { return s.toStdString(); }

// The note as path=value lines: three products of the demo's catalogue by
// their barcodes, 465,80 in two installments of 232,90.
std::string modelo(const QDateTime& emissao)
{
    // Prices are ready-made text, so no rounding takes place, but nothing recalculates them
    // either: 195.00 + 116.00 + 154.80 = 465.80. Changing an item means correcting its total, the
    // note's totals, the invoice, the payment and both installments.
    struct Item {
        int produto;
        const char* cProd;
        const char* xProd;
        const char* ncm;
        int qtde;
        const char* unitario;
        const char* total;
    } const itens[] = {
        {LojaDemonstracao::kArroz, "DA-1001", "ARROZ TIPO 1 5KG", "10063021", 10, "19.50", "195.00"},
        {LojaDemonstracao::kFeijao, "DA-1002", "FEIJAO CARIOCA 1KG", "07133319", 20, "5.80", "116.00"},
        {LojaDemonstracao::kCafe, "DA-1004", "CAFE TORRADO 500G", "09012100", 12, "12.90", "154.80"},
    };
    // The number 1201 appears again as the invoice number below and at the end of the protocol
    // number in the seeding function, so the three must change together.
    std::string m =
        "infNFe.Versao=4\nIde.cUF=35\nIde.cNF=73519246\nIde.natOp=VENDA DE MERCADORIA\nIde.modelo=55\n"
        "Ide.serie=1\nIde.nNF=1201\nIde.dEmi="
        + texto(emissao.toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")))
        + "\nIde.tpNF=tnSaida\nIde.idDest=doInterna\nIde.cMunFG=3550308\nIde.tpImp=tiRetrato\n"
          "Ide.tpEmis=teNormal\nIde.tpAmb=taHomologacao\nIde.finNFe=fnNormal\nIde.indFinal=cfNao\n"
          "Ide.indPres=pcNao\nEmit.CNPJCPF="
        + NotaFornecedorDemonstracao::kCnpj + "\nEmit.xNome=" + NotaFornecedorDemonstracao::kRazao
        + "\nEmit.xFant=DISTRIBUIDORA DEMONSTRACAO\nEmit.EnderEmit.xLgr=RUA DOS ATACADISTAS\n"
          "Emit.EnderEmit.nro=500\nEmit.EnderEmit.xBairro=BRAS\nEmit.EnderEmit.cMun=3550308\n"
          "Emit.EnderEmit.xMun=SAO PAULO\nEmit.EnderEmit.UF=SP\nEmit.EnderEmit.CEP=3012000\n"
          "Emit.EnderEmit.fone=1133330000\nEmit.IE=111222333444\nEmit.CRT=crtRegimeNormal\n"
          "Dest.CNPJCPF=12345678000195\nDest.xNome=MERCADINHO DEMONSTRACAO LTDA\n"
          "Dest.EnderDest.xLgr=AVENIDA PAULISTA\nDest.EnderDest.nro=1000\nDest.EnderDest.xBairro=BELA VISTA\n"
          "Dest.EnderDest.cMun=3550308\nDest.EnderDest.xMun=SAO PAULO\nDest.EnderDest.UF=SP\n"
          "Dest.EnderDest.CEP=1310100\nDest.indIEDest=inContribuinte\nDest.IE=110042490114\n";
    // The Det index counts from zero while nItem counts from one: Det[0] carries nItem=1.
    int i = 0;
    for (const Item& it : itens) {
        const std::string d = "Det[" + std::to_string(i) + "].";
        // The barcode is asked from the demo shop itself rather than typed here, so the note and
        // the catalogue cannot drift apart.
        const std::string barra = texto(LojaDemonstracao::barra(it.produto));
        m += d + "Prod.nItem=" + std::to_string(i + 1) + "\n" + d + "Prod.cProd=" + it.cProd + "\n" + d
             + "Prod.cEAN=" + barra + "\n" + d + "Prod.xProd=" + it.xProd + "\n" + d + "Prod.NCM=" + it.ncm + "\n" + d
             + "Prod.CFOP=5102\n" + d + "Prod.uCom=UN\n" + d + "Prod.qCom=" + std::to_string(it.qtde) + "\n" + d
             + "Prod.vUnCom=" + it.unitario + "\n" + d + "Prod.vProd=" + it.total + "\n" + d + "Prod.cEANTrib=" + barra
             + "\n" + d + "Prod.uTrib=UN\n" + d + "Prod.qTrib=" + std::to_string(it.qtde) + "\n" + d
             + "Prod.vUnTrib=" + it.unitario + "\n" + d + "Prod.IndTot=itSomaTotalNFe\n" + d
             + "Imposto.ICMS.orig=oeNacional\n" + d + "Imposto.ICMS.CST=cst41\n";
        ++i;
    }
    // Installments fall due 30 and 60 days after issue: a note of 10 March gives 9 April and 9
    // May.
    m += "Total.ICMSTot.vProd=465.80\nTotal.ICMSTot.vNF=465.80\nTransp.modFrete=mfContaEmitente\n"
         "Cobr.Fat.nFat=1201\nCobr.Fat.vOrig=465.80\nCobr.Fat.vLiq=465.80\n"
         "Cobr.Dup[0].nDup=001\nCobr.Dup[0].dVenc="
         + texto(emissao.date().addDays(30).toString(Qt::ISODate))
         + "\nCobr.Dup[0].vDup=232.90\nCobr.Dup[1].nDup=002\nCobr.Dup[1].dVenc="
         + texto(emissao.date().addDays(60).toString(Qt::ISODate))
         + "\nCobr.Dup[1].vDup=232.90\npag[0].tPag=fpBoletoBancario\npag[0].vPag=465.80\n";
    return m;
}

// Replaces the file unless the caller asks for Append, and creates its folder first. A write
// shorter than the given bytes counts as a failure, just like a file that does not open.
void gravar(const QString& relativo, const std::string& bytes, QIODevice::OpenMode modo = QIODevice::WriteOnly)
{
    const QString caminho = ProgramFolder::file(relativo);
    QDir().mkpath(QFileInfo(caminho).absolutePath());
    QFile f(caminho);
    if (!f.open(modo) || f.write(bytes.data(), static_cast<qint64>(bytes.size())) != static_cast<qint64>(bytes.size()))
        throw std::runtime_error("não foi possível gravar " + caminho.toStdString() + ": " + texto(f.errorString()));
}

} // namespace

void SemearNotaFornecedorDemonstracao()
{
    // Key generation, signing and PKCS#12 take their algorithms from OpenSSL's providers, so these
    // are loaded before the first call that needs one.
    qvfiscal::CarregarProvedoresOpenSSL();
    const Chave chaveAc(chaveRsa());
    const Chave chave(chaveRsa());
    if (!chaveAc || !chave)
        falha("chave RSA");
    // The authority runs from 365 days ago to 3285 days ahead and the supplier's certificate from
    // 30 days ago to 700 ahead, so the second fits within the first and yesterday's issue time
    // falls within both.
    const Certificado ac = certificado(chaveAc.get(), "AC FORNECEDORES DEMONSTRACAO", 365, 3650, nullptr, nullptr);
    // OpenSSL limits a common name to 64 characters. The supplier's name, a colon and the CNPJ
    // take 44 + 1 + 14 = 59, so a longer name has little room.
    const Certificado proprio = certificado(
        chave.get(), std::string(NotaFornecedorDemonstracao::kRazao) + ":" + NotaFornecedorDemonstracao::kCnpj, 30, 730,
        ac.get(), chaveAc.get());

    // Issued yesterday morning, authorized two minutes later.
    const QDateTime emissao(Clock::today().addDays(-1), QTime(9, 30));
    // The note below is a reference into this object's list, so the signer must outlive it. The
    // certificate is configured before Assinar, and the text is read before the XML is generated.
    qvfiscal::TQvNFe assinador;
    assinador.Configuracoes().Geral().SetSSLLib(qvfiscal::TSSLLib::libOpenSSL);
    assinador.Configuracoes().Certificados().SetDadosPFX(pfx(chave.get(), proprio.get()));
    assinador.Configuracoes().Certificados().SetSenha("");
    qvfiscal::NotaFiscal& nota = assinador.NotasFiscais().Add();
    nota.LerArqIni(modelo(emissao));
    nota.GerarXML();
    nota.Assinar();
    std::string nfe = nota.XMLAssinado();
    // An XML declaration may stand only at the start of a document. The note is about to be nested
    // inside nfeProc, which brings its own, so this one is cut.
    if (nfe.rfind("<?xml", 0) == 0)
        nfe.erase(0, nfe.find("?>") + 2);
    const std::size_t d = nfe.find("<DigestValue>");
    if (d == std::string::npos)
        falha("a nota não foi assinada");
    // 13 is the length of "<DigestValue>". With that tag at position 100 and the closing one at
    // 141, 28 characters are taken from position 113.
    const std::string digest = nfe.substr(d + 13, nfe.find("</DigestValue>", d) - d - 13);
    const std::string recebida = texto(emissao.addSecs(120).toString(QStringLiteral("yyyy-MM-ddTHH:mm:ss")));
    // The signed note is inserted as it stands, since reformatting its content would break the
    // signature. The protocol number is 135, the two-digit year and ten digits: for a year ending
    // in 26, 135260000001201.
    const std::string proc =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><nfeProc xmlns=\"http://www.portalfiscal.inf.br/nfe\" "
        "versao=\"4.00\">"
        + nfe + "<protNFe versao=\"4.00\"><infProt><tpAmb>2</tpAmb><verAplic>SP_NFE_PL009_V4</verAplic><chNFe>"
        + nota.NumID() + "</chNFe><dhRecbto>" + recebida + "-03:00</dhRecbto><nProt>135"
        + texto(emissao.toString(QStringLiteral("yy"))) + "0000001201</nProt><digVal>" + digest
        + "</digVal><cStat>100</cStat><xMotivo>Autorizado o uso da NF-e</xMotivo></infProt></protNFe></nfeProc>";

    gravar(QString::fromLatin1(NotaFornecedorDemonstracao::kArquivo), proc);
    const std::string autoridade = pem(ac.get());
    gravar(QString::fromLatin1(NotaFornecedorDemonstracao::kAutoridade), autoridade);
    // Appending keeps the authorities already in the file. The leading line break keeps the new
    // BEGIN line apart from a last line that has no line end.
    gravar(QString::fromLatin1(NotaFornecedorDemonstracao::kArquivoCA), "\n" + autoridade,
           QIODevice::WriteOnly | QIODevice::Append);
}
