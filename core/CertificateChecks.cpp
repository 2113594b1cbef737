/*
 * Reads the company's certificates through the fiscal engine and OpenSSL: expiry, holder, choice
 * in the picker, and a check of the one typed in the settings. That check sorts the typed text
 * into a file or a serial number, and both ways end in the same step, which reads the holder and
 * expiry and verifies the chain. Bad files, wrong passwords and unknown serials come back as a
 * notice in `erro`. The expiry query answers its fixed date on failure, while the picker lets
 * exceptions through to its caller.
 */
#include "core/CertificateChecks.h"

#include "core/QtModelDate.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "fiscal/base/CertStoreFolder.h"
#include "fiscal/base/DFeCertStore.h"
#include "fiscal/base/DFeOpenSSL.h"
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/OpenSslRuntime.h"
#include "fiscal/base/Pkcs11Token.h"
#include "fiscal/base/SslEncoding.h"

#include <QFile>
#include <QFileInfo>

#include <openssl/err.h>
#include <openssl/x509_vfy.h>

#include <ctime>

using namespace qvfiscal;

namespace {

// Shared by the expiry, the picker and the folder query, so that all three look at the same store
// with the same password.
void abreLoja(TDFeSSL& ssl, const CertificateStoreAccess& loja)
{
    ssl.SetSSLCryptLib(TSSLCryptLib::cryCapicom);
    ssl.SetStoreLocation(TSSLStoreLocation::slCurrentUser);
    ssl.SetStoreName("My");
    ssl.SetPastaCertificados(loja.pasta.toStdString());
    ssl.SetSenha(loja.senha.toStdString());
}

// A file named by its path (a serial number has no separator or extension).
bool pareceArquivo(const QString& texto)
{
    // "loja.pfx" is a file even without a folder; "1A2B3C" is taken as a serial number.
    return texto.contains(QLatin1Char('/')) || texto.contains(QLatin1Char('\\'))
           || texto.endsWith(QLatin1String(".pfx"), Qt::CaseInsensitive)
           || texto.endsWith(QLatin1String(".p12"), Qt::CaseInsensitive);
}

void conferirCadeia(CertificadoConferido& c, X509* certificado, const TRaizesICPBrasil& raizes)
{
    TDadosCertificado dados;
    LerDadosCertificadoX509(certificado, dados);
    // Set before the chain is verified: a certificate of an unknown authority still counts as
    // opened, and the verdict is kept in `cadeia`, not in `erro`.
    c.aberto = true;
    c.titular = TitularDoCertificado(dados);
    c.validade = FromModelDate(dados.DataVenc()).date();
    c.cadeia = VerificarCadeiaICPBrasil(certificado, static_cast<std::int64_t>(std::time(nullptr)), raizes);
}

void conferirArquivo(CertificadoConferido& c, const QString& arquivo, const QString& senha,
                     const TRaizesICPBrasil& raizes)
{
    QFile file(arquivo);
    // The isFile test keeps a folder's path out, which gets the same notice as a missing file.
    if (!QFileInfo(arquivo).isFile() || !file.open(QIODevice::ReadOnly)) {
        c.erro = QString::fromUtf8("O arquivo do certificado não foi encontrado: %1 !").arg(arquivo);
        return;
    }
    const QByteArray bytes = file.readAll();
    const std::string_view dados(bytes.constData(), static_cast<size_t>(bytes.size()));
    // The views below do not own their bytes, so this array and `bytes` must live until the last
    // read of the PFX.
    const QByteArray senhaUtf8 = senha.toUtf8();
    const std::string_view s(senhaUtf8.constData(), static_cast<size_t>(senhaUtf8.size()));
    // Comes before the first look into the PFX, since OpenSSL takes its algorithms from the loaded
    // providers.
    CarregarProvedoresOpenSSL();
    // Tells a file of another kind from a wrong password, so that the operator knows which of the
    // two to correct.
    switch (ConferirPFX(dados, s)) {
    case TConferenciaPFX::NaoEPFX:
        c.erro = QString::fromUtf8("O arquivo %1 não é um certificado A1 (PFX/P12) !").arg(arquivo);
        return;
    case TConferenciaPFX::SenhaErrada:
        c.erro = QString::fromUtf8("A senha informada não abre o certificado %1 !").arg(arquivo);
        return;
    case TConferenciaPFX::Valido: break;
    }
    X509* cert = nullptr;
    EVP_PKEY* chave = nullptr;
    if (!LerPKCS12(dados, s, &cert, &chave)) {
        // OpenSSL keeps its errors in a queue per thread; entries left here could be taken by a
        // later call for its own.
        ERR_clear_error();
        c.erro = QString::fromUtf8("O certificado %1 não pôde ser aberto com a senha informada !").arg(arquivo);
        return;
    }
    // From here both objects are released on leaving. The key is not used, but it was handed over
    // with the certificate and has to be freed.
    const X509Ptr certificado(cert);
    const PKeyPtr liberaChave(chave);
    conferirCadeia(c, certificado.get(), raizes);
}

void conferirSerie(CertificadoConferido& c, const QString& serie, const QString& senha, const TRaizesICPBrasil& raizes,
                   const CertificateStoreAccess& loja)
{
    const QString pasta = PastaDosCertificados(loja);
    std::optional<CertStoreFolder::Entrada> achado;
    // A store that cannot be read ends like a serial number that is not there: with the "not
    // found" notice, which names the folder searched.
    try {
        achado = CertStoreFolder(QFile::encodeName(pasta).toStdString())
                     .PorNumeroSerie(serie.trimmed().toUpper().toStdString(), senha.toStdString());
    } catch (const std::exception&) {
        achado.reset();
    }
    if (!achado) {
        c.erro = QString::fromUtf8("O certificado de número de série %1 não foi encontrado na pasta de "
                                   "certificados %2 (que abra com a senha informada) !")
                     .arg(serie.trimmed(), pasta);
        return;
    }
    const std::string der = Base64Decode(achado->dados.DERBase64());
    // d2i_X509 moves the pointer it is given, so it gets a separate one; `der` must stay alive
    // during the call.
    const auto* p = reinterpret_cast<const unsigned char*>(der.data());
    const X509Ptr certificado(d2i_X509(nullptr, &p, static_cast<long>(der.size())));
    if (!certificado) {
        ERR_clear_error();
        c.erro = QString::fromUtf8("O certificado de número de série %1 não pôde ser lido !").arg(serie.trimmed());
        return;
    }
    conferirCadeia(c, certificado.get(), raizes);
}

} // namespace

CertificateStoreAccess CertificateStoreAccess::doPrograma()
{
    CertificateStoreAccess loja;
    try {
        // With no data module or no connection the password stays empty, and the store is still
        // opened.
        if (HasDm() && dm().dbdados.Connected()) {
            ConfignfSettings confignf(dm().dbdados);
            loja.senha = SecretStore::reveal(confignf.get(ConfignfField::senha));
        }
    } catch (const std::exception&) {
        // Without the password only the certificates that open without one are seen.
    }
    return loja;
}

QDateTime ValidadeDesconhecida() { return QDateTime(QDate(1800, 1, 1), QTime(0, 0)); }

QDateTime ValidadeCertificado(const QString& serie)
{
    return ValidadeCertificado(serie, CertificateStoreAccess::doPrograma());
}

QDateTime ValidadeCertificado(const QString& serie, const CertificateStoreAccess& loja)
{
    QDateTime validade = ValidadeDesconhecida();
    try {
        TDFeSSL ssl;
        abreLoja(ssl, loja);
        ssl.LerCertificadosStore();
        const TListaCertificados& lista = ssl.ListaCertificados();
        // There is no early exit, so a later certificate with the same serial number overrides an
        // earlier one.
        for (int i = 0; i < lista.Count(); ++i)
            if (QString::fromStdString(lista[i].NumeroSerie()).compare(serie.trimmed(), Qt::CaseInsensitive) == 0)
                validade = FromModelDate(lista[i].DataVenc());
    } catch (const std::exception&) {
        // Drops a date already found too: a reading that broke off halfway counts as no answer.
        return ValidadeDesconhecida();
    }
    return validade;
}

QString SelecionaCertificado() { return SelecionaCertificado(CertificateStoreAccess::doPrograma()); }

QString SelecionaCertificado(const CertificateStoreAccess& loja)
{
    TDFeSSL ssl;
    abreLoja(ssl, loja);
    // The reference cast throws std::bad_cast if the engine chosen in abreLoja is not the folder
    // store.
    const auto& store = dynamic_cast<TDFeCertStore&>(ssl.SSLCryptClass());
    if (!CertStoreFolder(store.PastaStore()).Existe()) {
        // No store yet: the operator still sees the (empty) picker.
        if (const TSeletorCertificado& seletor = ssl.SeletorCertificado())
            seletor(TListaCertificados{});
        return {};
    }
    const std::string serie = ssl.SelecionarCertificado();
    if (serie.empty())
        return {};
    // Proves that the key can be used now (a token would ask for its PIN here).
    ssl.CalcHash(std::string(" "), TSSLDgst::dgstSHA256, TSSLHashOutput::outBase64, true);
    return QString::fromStdString(serie);
}

QString TitularDoCertificado(const TDadosCertificado& c)
{
    const QString razao = QString::fromStdString(c.RazaoSocial());
    const QString cnpj = QString::fromStdString(c.CNPJ());
    // Without a company name the whole subject is shown, even when there is a CNPJ.
    if (razao.isEmpty())
        return QString::fromStdString(c.SubjectName());
    return cnpj.isEmpty() ? razao : razao + QStringLiteral(" - ") + cnpj;
}

QString PastaDosCertificados(const CertificateStoreAccess& loja)
{
    // Nothing is read from the store here; the object is set up only so that the engine works out
    // the folder, an empty `pasta` included.
    TDFeSSL ssl;
    abreLoja(ssl, loja);
    const auto& store = dynamic_cast<TDFeCertStore&>(ssl.SSLCryptClass());
    return QString::fromStdString(store.PastaStore().string());
}

bool CertificadoConferido::foraDaIcpBrasil() const
{
    // A certificate that was not read, or a program with no authorities to compare with, gives
    // false, meaning "not judged" and not "confirmed".
    return aberto && !cadeia.semAutoridades && cadeia.situacao != qvfiscal::TSituacaoSignatario::Confirmado;
}

QString CertificadoConferido::avisoIcpBrasil() const
{
    if (!foraDaIcpBrasil())
        return {};
    // Code 0 is OpenSSL's "ok", which would make no sense as a reason, so the brackets are then
    // left out.
    const QString motivo = cadeia.erro != 0 ? QString::fromUtf8(X509_verify_cert_error_string(cadeia.erro)) : QString();
    // Both texts go in with one arg call, so a "%2" inside the holder's name is not taken for a
    // place mark.
    return QString::fromUtf8("O certificado %1 não é de uma autoridade certificadora da ICP-Brasil%2: a SEFAZ "
                             "recusa as notas assinadas com ele.")
        .arg(titular, motivo.isEmpty() ? QString() : QStringLiteral(" (") + motivo + u')');
}

CertificadoConferido ConferirCertificado(const QString& serieOuArquivo, const QString& senha,
                                         const TRaizesICPBrasil& raizes, const CertificateStoreAccess& loja)
{
    CertificadoConferido c;
    const QString texto = serieOuArquivo.trimmed();
    // Returns with `erro` empty and `aberto` false, so lido() is true although nothing was opened;
    // callers that need the certificate's data must look at `aberto`. The token test comes before
    // the file test because a URI containing "/" would pass for a path.
    if (texto.isEmpty() || EhURIPKCS11(texto.toStdString()))
        return c;
    if (pareceArquivo(texto))
        conferirArquivo(c, texto, senha, raizes);
    else
        conferirSerie(c, texto, senha, raizes, loja);
    return c;
}
