#include "core/CertificateChecks.h"

#include "core/QtModelDate.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "fiscal/base/CertStoreFolder.h"
#include "fiscal/base/DFeCertStore.h"
#include "fiscal/base/DFeSSL.h"

using namespace qvfiscal;

namespace {

void abreLoja(TDFeSSL& ssl, const CertificateStoreAccess& loja)
{
    ssl.SetSSLCryptLib(TSSLCryptLib::cryCapicom);
    ssl.SetStoreLocation(TSSLStoreLocation::slCurrentUser);
    ssl.SetStoreName("My");
    ssl.SetPastaCertificados(loja.pasta.toStdString());
    ssl.SetSenha(loja.senha.toStdString());
}

} // namespace

CertificateStoreAccess CertificateStoreAccess::doPrograma()
{
    CertificateStoreAccess loja;
    try {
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
        for (int i = 0; i < lista.Count(); ++i)
            if (QString::fromStdString(lista[i].NumeroSerie()).compare(serie.trimmed(), Qt::CaseInsensitive) == 0)
                validade = FromModelDate(lista[i].DataVenc());
    } catch (const std::exception&) {
        return ValidadeDesconhecida();
    }
    return validade;
}

QString SelecionaCertificado() { return SelecionaCertificado(CertificateStoreAccess::doPrograma()); }

QString SelecionaCertificado(const CertificateStoreAccess& loja)
{
    TDFeSSL ssl;
    abreLoja(ssl, loja);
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
