#include "nfce/ConfiguracaoFiscal.h"

#include "core/ClientLookups.h"
#include "core/ConfNf.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/PinDoTokenA3.h"
#include "fiscal/base/Pkcs11Token.h"
#include "fiscal/base/QvException.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/QvNFeDANFeRLClass.h"
#include "payments/udmfiscal.h"

#include <QDateTime>
#include <QDir>
#include <QFileInfo>

#include <stdexcept>
#include <sys/stat.h>

using namespace qvfiscal;

namespace {

// A field of `tblconf_nf` as a whole number; anything else raises.
int InteiroEstrito(const QString& campo)
{
    const QString texto = dmfiscal().tblconf_nf.FieldByName(campo).AsString().trimmed();
    bool ok = false;
    const int valor = texto.toInt(&ok);
    if (!ok)
        throw std::invalid_argument(QStringLiteral("'%1' não é um valor inteiro válido").arg(texto).toStdString());
    return valor;
}

// A library setting: its position in the list (0 when it is no number).
int Posicao(const QString& campo) { return dmfiscal().tblconf_nf.FieldByName(campo).AsString().trimmed().toInt(); }

// Sets one library when the setting names a member of its enumeration.
template <class Enum, class Setter> void Biblioteca(const char* campo, int membros, Setter set)
{
    const int p = Posicao(QString::fromLatin1(campo));
    if (p >= 0 && p < membros)
        set(static_cast<Enum>(p));
}

// Steps shared by both components: the four libraries (SSLLib applies its
// preset to the others; the XML signature is set last), the transmission
// numbers, the TLS choice handed to the SSL layer with the libraries, the
// state and the certificate.
void Bibliotecas(TGeralConf& geral)
{
    Biblioteca<TSSLCryptLib>("SSLCryptLib", 4, [&](TSSLCryptLib v) { geral.SetSSLCryptLib(v); });
    Biblioteca<TSSLHttpLib>("SSLHttpLib", 5, [&](TSSLHttpLib v) { geral.SetSSLHttpLib(v); });
    const int assinatura = Posicao(QStringLiteral("SSLXmlSignLib"));
    const bool assinaturaAQuiSeguir = assinatura >= 0 && assinatura < 5;
    Biblioteca<TSSLLib>("SSLLib", 6, [&](TSSLLib v) {
        // The CAPICOM presets end with a Windows XML signature, which has no
        // back-end here and is refused after their encryption and HTTP are
        // set. With the signature set next anyway, those two are set alone:
        // the same libraries, without a refusal raised on every note.
        if (assinaturaAQuiSeguir && (v == TSSLLib::libCapicom || v == TSSLLib::libCapicomSoap)) {
            geral.SetSSLCryptLib(TSSLCryptLib::cryCapicom);
            geral.SetSSLHttpLib(v == TSSLLib::libCapicom ? TSSLHttpLib::httpWinINet : TSSLHttpLib::httpIndy);
            return;
        }
        try {
            geral.SetSSLLib(v);
        } catch (const EQvDFeException&) {
            // As above, where no signature setting follows.
        }
    });
    // The XML-signature libraries of Windows have no back-end here: libxml2
    // signs in their place.
    if (assinaturaAQuiSeguir) {
        const auto v = static_cast<TSSLXmlSignLib>(assinatura);
        geral.SetSSLXmlSignLib(v == TSSLXmlSignLib::xsNone ? v : TSSLXmlSignLib::xsLibXml2);
    }
}

void Numeros(TWebServicesConf& ws)
{
    ws.AguardarConsultaRet = static_cast<unsigned>(std::max(0, InteiroEstrito(QStringLiteral("AguardarConsultaRet"))));
    ws.AjustaAguardaConsultaRet =
        dmfiscal().tblconf_nf.FieldByName(QStringLiteral("AjustaAguardaConsultaRet")).AsBoolean();
    ws.SetIntervaloTentativas(
        static_cast<unsigned>(std::max(0, InteiroEstrito(QStringLiteral("IntervaloTentativas")))));
    ws.SetTentativas(InteiroEstrito(QStringLiteral("Tentativas")));
    ws.SetTimeOut(InteiroEstrito(QStringLiteral("TimeOut")));
}

void TipoSSL(TQvNFe& componente)
{
    const TSSLType tipo = TipoSSLDoItem(PathSettings(dm().dblocal).get(PathField::NFCE_NFE_TLS_Protocolo));
    componente.Configuracoes().WebServices().SetSSLType(tipo);
    TDFeSSL& ssl = componente.SSL();
    ssl.SetSSLType(tipo);
    const TGeralConf& geral = componente.Configuracoes().Geral();
    ssl.SetSSLCryptLib(geral.SSLCryptLib());
    ssl.SetSSLHttpLib(geral.SSLHttpLib());
    ssl.SetSSLXmlSignLib(geral.SSLXmlSignLib());
}

// What a key file is now: its identity, size, times and permissions (reveal
// refuses a key that others may read); empty when it is no file.
QByteArray SeloDoArquivo(const QString& arquivo)
{
    struct stat st {};
    if (::stat(QFile::encodeName(arquivo).constData(), &st) != 0 || !S_ISREG(st.st_mode))
        return {};
    const long long partes[] = {static_cast<long long>(st.st_dev),         static_cast<long long>(st.st_ino),
                                static_cast<long long>(st.st_size),        static_cast<long long>(st.st_mode),
                                static_cast<long long>(st.st_mtim.tv_sec), st.st_mtim.tv_nsec,
                                static_cast<long long>(st.st_ctim.tv_sec), st.st_ctim.tv_nsec};
    return QByteArray(reinterpret_cast<const char*>(partes), sizeof partes);
}

// The certificate is read and decrypted once per component: again only
// when the settings name another one or another password (the setters let
// the loaded one go), its file changed since (its size or time), or the
// component holds a certificate loaded by another road. The file as it was
// when read is kept by the component with the loaded certificate and goes
// with it.
void Certificado(TQvNFe& componente)
{
    const ConfignfSettings confignf(dm().dbdados);
    const QString serie = confignf.get(ConfignfField::serie);
    ConfigurarCertificado(componente.Configuracoes(), serie, confignf.get(ConfignfField::senha));
    const QFileInfo arquivo(serie);
    const std::string selo = arquivo.isFile() ? (arquivo.absoluteFilePath() + u'|' + QString::number(arquivo.size())
                                                 + u'|' + QString::number(arquivo.lastModified().toMSecsSinceEpoch()))
                                                    .toStdString()
                                              : std::string();
    TDFeSSL& ssl = componente.SSL();
    if (ssl.CertificadoLido() && ssl.OrigemCertificado() == selo)
        return;
    // What was read of the file stands in its place once read: naming the
    // file again makes the engine read it anew.
    if (!selo.empty())
        ssl.SetArquivoPFX(componente.Configuracoes().Certificados().ArquivoPFX());
    if (!EhURIPKCS11(serie.trimmed().toStdString())) {
        ssl.CarregarCertificado(selo);
        return;
    }
    // A token's PIN is tried sparingly: a wrong one is asked for once, then
    // never tried again.
    EntrarNoTokenA3(serie, confignf.get(ConfignfField::senha), [&componente, &ssl, &selo](const QString& pin) {
        componente.Configuracoes().Certificados().SetSenha(pin.toStdString());
        ssl.CarregarCertificado(selo);
    });
}

// The CSC is decrypted for a note only when its stored text or its key file
// changed since the component was given it, or the component holds another
// CSC since (which drops the origin it keeps with it): otherwise every note
// would read the key file and decrypt it again. The origin lives and is
// wiped with the component's CSC; a value kept in clear, or under a key that
// is no file, is given every time.
void CSC(TQvNFe& componente, const QString& guardado)
{
    TGeralConfNFe& geral = componente.Configuracoes().Geral();
    const QByteArray selo =
        SecretStore::isProtected(guardado) ? SeloDoArquivo(SecretStore::keyFile(
            guardado.startsWith(SecretStore::kShopMarker) ? SecretKey::Shop : SecretKey::Workstation))
                                           : QByteArray();
    if (selo.isEmpty()) {
        geral.SetCSC(SecretStore::reveal(guardado).toStdString());
        return;
    }
    const std::string origem = (guardado.toUtf8() + '\0' + selo).toStdString();
    if (geral.OrigemCSC() == origem)
        return;
    geral.SetCSC(SecretStore::reveal(guardado).toStdString(), origem);
}

// The shop's municipality for the legal zone: where its state has two, the
// times the documents carry are read in the municipality's.
void MunicipioDoFuso(TQvNFe& componente)
{
    const SistemaSettings sistema(dm().dbdados);
    componente.Configuracoes().WebServices().TimeZoneConf.SetCodigoMunicipio(
        CodigoDaCidade(sistema.get(SistemaField::cidade), sistema.get(SistemaField::uf)));
}

void Ambiente(TQvNFe& componente)
{
    const int operacao = ConfignfSettings(dm().dbdados).get(ConfignfField::operacao);
    componente.Configuracoes().WebServices().Ambiente = operacao == 0 ? taHomologacao : taProducao;
}

std::string Pasta(const char* relativa) { return ProgramFolder::file(QString::fromLatin1(relativa)).toStdString(); }

// An image of a `path` setting (a relative name belongs to the program
// folder) given to `destino` when the file exists; otherwise the print-out
// keeps what it had.
void ImagemSeExistir(std::string& destino, SettingColumn<SettingsTable::Path, ColumnType::String> campo)
{
    const QString texto = PathSettings(dm().dblocal).get(campo);
    if (texto.trimmed().isEmpty())
        return;
    const QString nome = ArquivoNaPastaDoPrograma(texto);
    if (QFileInfo(nome).isFile())
        destino = QFile::encodeName(nome).toStdString();
}

// A margin of the DANFE: the setting when above 0, else 3.5 mm.
double Margem(SettingColumn<SettingsTable::Path, ColumnType::Float> campo)
{
    const double mm = PathSettings(dm().dblocal).get(campo);
    return mm > 0 ? mm : 3.5;
}

// The DANFE layout of `path.NFe_DANFE_Modelo`; anything else keeps the NFC-e type.
void ModeloDANFE(TQvNFeDANFeRL& danfe)
{
    static const TQvTipoImpressao modelos[] = {tiRetrato, tiPaisagem, tiSimplificado};
    const int modelo = PathSettings(dm().dblocal).get(PathField::NFe_DANFE_Modelo);
    if (modelo >= 0 && modelo < 3)
        danfe.SetTipoDANFE(modelos[modelo]);
}

} // namespace

QString ArquivoNaPastaDoPrograma(QString nome)
{
    nome.replace(QLatin1Char('\\'), QLatin1Char('/'));
    return QDir::isRelativePath(nome) ? ProgramFolder::file(nome) : nome;
}

TSSLType TipoSSLDoItem(int item)
{
    static const TSSLType itens[] = {TSSLType::LT_all,   TSSLType::LT_SSLv2,   TSSLType::LT_SSLv3,
                                     TSSLType::LT_TLSv1, TSSLType::LT_TLSv1_1, TSSLType::LT_TLSv1_2,
                                     TSSLType::LT_SSHv2, TSSLType::LT_TLSv1_3};
    return item >= 0 && item < 8 ? itens[item] : TSSLType::LT_all;
}

void ConfigurarNFCe()
{
    TQvNFe& nfce = dmfiscal().nfce();
    TConfiguracoesNFe& cfg = nfce.Configuracoes();
    nfce.NotasFiscais().Clear();
    Bibliotecas(cfg.Geral());
    Numeros(cfg.WebServices());
    cfg.WebServices().TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzLeg);
    MunicipioDoFuso(nfce);
    TipoSSL(nfce);
    cfg.WebServices().Visualizar = false;
    cfg.WebServices().SetUF(SistemaSettings(dm().dbdados).get(SistemaField::uf).toStdString());
    Certificado(nfce);
    cfg.Geral().FormaEmissao = teNormal;
    cfg.Geral().Salvar = true;
    cfg.Arquivos().SetPathSalvar(Pasta("xml/nfce"));
    cfg.Arquivos().SetPathSchemas(Pasta("schemas"));
    const ConfignfSettings confignf(dm().dbdados);
    cfg.Geral().SetIdCSC(confignf.get(ConfignfField::nfce_id_token).toStdString());
    // The QR code of the version the shop's state asks for (2 unless set).
    cfg.Geral().VersaoQRCode = confignf.get(ConfignfField::NFCE_Versao_QRCode) == 3 ? veqr300 : veqr200;
    CSC(nfce, confignf.get(ConfignfField::nfce_token));
    TArquivosConfNFe& arq = cfg.Arquivos();
    arq.Salvar = true;
    arq.SalvarApenasNFeProcessadas = true;
    arq.SalvarEvento = true;
    arq.SepararPorCNPJ = false;
    arq.SepararPorModelo = true;
    arq.SetSepararPorMes(true);
    arq.SetSepararPorDia(false);
    arq.EmissaoPathNFe = true;
    arq.PathEvento = arq.PathNFe = arq.PathInu = Pasta("xml/nfce");
    cfg.Geral().VersaoDF = ve400;
    cfg.Geral().SetModeloDF(moNFCe);
    if (TQvDFeDANFeReport* danfece = dmfiscal().danfece()) {
        danfece->ImprimeNomeFantasia = true;
        danfece->SetPathPDF(Pasta("xml/nfce"));
        danfece->Sistema = kTituloEdicao;
        danfece->SetTipoDANFE(tiNFCe);
        ImagemSeExistir(danfece->Logo, PathField::NFCE_Pasta_Arquivo_LOGO);
    }
    Ambiente(nfce);
}

void ConfigurarNFe()
{
    TQvNFe& nfe = dmfiscal().nfe();
    TConfiguracoesNFe& cfg = nfe.Configuracoes();
    nfe.NotasFiscais().Clear();
    Bibliotecas(cfg.Geral());
    cfg.WebServices().SetSSLType(TSSLType::LT_all);
    nfe.SSL().SetSSLType(TSSLType::LT_all);
    TipoSSL(nfe);
    MunicipioDoFuso(nfe);
    Numeros(cfg.WebServices());
    // Moments in the issuer state's legal offset (dhEmi, dhSaiEnt, events),
    // whatever zone the machine keeps.
    cfg.WebServices().TimeZoneConf.SetModoDeteccao(TTimeZoneModoDeteccao::tzLeg);
    cfg.WebServices().Visualizar = false;
    cfg.WebServices().SetUF(SistemaSettings(dm().dbdados).get(SistemaField::uf).toStdString());
    Certificado(nfe);
    cfg.Geral().FormaEmissao = teNormal;
    cfg.Geral().Salvar = true;
    cfg.Arquivos().SetPathSalvar(Pasta("xml/nfe"));
    cfg.Arquivos().SetPathSchemas(Pasta("schemas"));
    TArquivosConfNFe& arq = cfg.Arquivos();
    arq.Salvar = true;
    arq.SalvarApenasNFeProcessadas = true;
    arq.SalvarEvento = true;
    arq.SepararPorModelo = true;
    arq.SepararPorCNPJ = false;
    arq.SetSepararPorMes(true);
    arq.EmissaoPathNFe = true;
    arq.PathEvento = arq.PathNFe = arq.PathInu = Pasta("xml/nfe");
    cfg.Geral().SetModeloDF(moNFe);
    cfg.Geral().VersaoDF = ve400;
    cfg.Geral().CamposFatObrigatorios = true;
    TQvNFeDANFeRL* danfe = dmfiscal().danfe();
    if (danfe) {
        danfe->SetPathPDF(Pasta("xml/nfe"));
        danfe->Sistema = kTituloEdicao;
        danfe->SetTipoDANFE(tiNFCe);
        danfe->LogoemCima = false;
        danfe->Email = SistemaSettings(dm().dbdados).get(SistemaField::email).toStdString();
        danfe->MargemEsquerda = Margem(PathField::NFE_Margem_Esquerda);
        danfe->MargemDireita = Margem(PathField::NFE_Margem_Direita);
        ImagemSeExistir(danfe->Logo, PathField::NFe_Pasta_Logo);
        ImagemSeExistir(danfe->MarcadAgua, PathField::NFe_Pasta_Marca_Agua);
    }
    Ambiente(nfe);
    if (danfe) {
        ModeloDANFE(*danfe);
        danfe->SetExibeEAN(false);
    }
}
