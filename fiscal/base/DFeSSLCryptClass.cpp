/*
 * Loads a certificate from the source the facade names and answers questions about it, leaving the
 * cryptography to derived classes. A load unloads first, runs one virtual loader, then has the
 * details read into the shared FpDadosCertificado; the Cert getters start that load on demand. The
 * file and address sources both end in the loader for PFX bytes, which throws here, so a back-end
 * has to override it before either can work.
 */
#include "fiscal/base/DFeSSLCryptClass.h"

#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/QvException.h"
#include "fiscal/base/TextUtils.h"
#include "fiscal/base/TimeZoneConf.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cmath>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <iterator>

namespace qvfiscal {

namespace fs = std::filesystem;

namespace {

// Compares calendar days in local time, not an age in hours: a file written at 23:50 is no longer
// of today at 00:10. A file that stat cannot reach counts as not of today.
bool fileDatedToday(const fs::path& file)
{
    struct stat st {};
    if (::stat(file.c_str(), &st) != 0)
        return false;
    std::time_t t = st.st_mtime;
    std::time_t now = std::time(nullptr);
    std::tm a{}, b{};
    localtime_r(&t, &a);
    localtime_r(&now, &b);
    return a.tm_year == b.tm_year && a.tm_yday == b.tm_yday;
}

// Expands only %d and %s. The text is appended directly, so buf does not limit its length, and a %
// inside an address is not taken for a placeholder.
std::string fmt(const char* pattern, int code, const std::string& text)
{
    char buf[64];
    std::string out;
    for (const char* p = pattern; *p; ++p) {
        if (p[0] == '%' && p[1] == 'd') {
            std::snprintf(buf, sizeof buf, "%d", code);
            out += buf;
            ++p;
        } else if (p[0] == '%' && p[1] == 's') {
            out += text;
            ++p;
        } else {
            out += *p;
        }
    }
    return out;
}

} // namespace

TDFeSSLCryptClass::TDFeSSLCryptClass(TDFeSSL& ADFeSSL) : FpDFeSSL(ADFeSSL) {}

// Declared noreturn, which is why the overrides below that return a value can end in this call.
// ClassName is virtual, so the message names the derived back-end.
void TDFeSSLCryptClass::NaoSuportado(const std::string& operacao) const
{
    throw EQvDFeException("\"" + operacao + "\" não suportado em: " + ClassName());
}

SecureString TDFeSSLCryptClass::GetCertPFXData() { return FpDFeSSL.DadosPFX(); }

void TDFeSSLCryptClass::CarregarCertificadoDeArquivoPFX()
{
    const std::string arquivo = FpDFeSSL.ArquivoPFX();
    if (!fs::exists(arquivo))
        throw EQvDFeException("Arquivo: " + arquivo + " não encontrado");
    FpDFeSSL.SetDadosPFX(LerArquivoSecreto(arquivo).view());
    CarregarCertificadoDeDadosPFX();
}

void TDFeSSLCryptClass::CarregarCertificadoDeURLPFX()
{
    const std::string arquivo = FpDFeSSL.ArquivoPFX();
    // Copied up front: loading the cached file goes through SetDadosPFX, which forgets the
    // address, and the download below still needs it.
    const std::string url = FpDFeSSL.URLPFX();
    std::string cnpjAnterior;

    if (!arquivo.empty() && fs::exists(arquivo)) {
        CarregarCertificadoDeArquivoPFX();
        LerInfoCertificadoCarregado();
        cnpjAnterior = FpDadosCertificado.CNPJ();
        // A certificate close to its end is fetched again, at most once a day.
        double diasRestantes = std::floor(FpDadosCertificado.DataVenc()) - DateOf(DataHoraLocal());
        // Whole days are compared: an expiry of 45000.75 counts as 45000, so on day 44984 the 16
        // days left keep the cached file, while on day 44985 the 15 left lead to a download unless
        // the file is dated today.
        if (diasRestantes > 15 || fileDatedToday(arquivo))
            return;
    }

    // A private key travels only over a checked https channel.
    if (url.size() < 8 || LowerAscii(url.substr(0, 8)) != "https://")
        throw EQvDFeException(fmt("Certificado deve ser obtido por https: %s", 0, url));
    std::string baixado;
    {
        // The client certificate is switched off because the exchange would otherwise ask for the
        // very certificate being fetched. Both settings belong to the facade, so they are put back
        // on success and on failure alike.
        const bool usarCertificado = FpDFeSSL.UseCertificateHTTP();
        const bool verificar = FpDFeSSL.VerificarCertificadoServidor();
        FpDFeSSL.SetUseCertificateHTTP(false);
        FpDFeSSL.SetVerificarCertificadoServidor(true);
        try {
            baixado = FpDFeSSL.HTTPGet(url);
        } catch (...) {
            FpDFeSSL.SetUseCertificateHTTP(usarCertificado);
            FpDFeSSL.SetVerificarCertificadoServidor(verificar);
            throw;
        }
        FpDFeSSL.SetUseCertificateHTTP(usarCertificado);
        FpDFeSSL.SetVerificarCertificadoServidor(verificar);
    }
    SecureString dados(baixado);
    // Wiped before the status and content checks, so their exceptions do not leave the key's bytes
    // behind in this plain string.
    OPENSSL_cleanse(baixado.data(), baixado.size());
    const int codigo = FpDFeSSL.HTTPResultCode();
    if (codigo != 200 && codigo != 201 && codigo != 202)
        throw EQvDFeException(fmt("Http erro %d, baixando Certificado de %s", codigo, url));
    if (dados.empty())
        throw EQvDFeException(fmt("Certificado obtido de %s é inválido", 0, url));

    // DadosPFX's setter forgets the address; the loading below must not.
    FpDFeSSL.SetDadosPFX(dados.view());
    // Drops what was read from the cached file; cnpjAnterior was copied earlier and survives for
    // the comparison below.
    DescarregarCertificado();
    try {
        CarregarCertificadoDeDadosPFX();
    } catch (const std::exception&) {
        throw EQvDFeException(fmt("Certificado obtido de %s é inválido", 0, url));
    }
    LerInfoCertificadoCarregado();
    if (!cnpjAnterior.empty() && FpDadosCertificado.CNPJ() != cnpjAnterior)
        throw EQvDFeException(fmt("CNPJ do Certificado obtido de %s é diferente do CNPJ atual", 0, url));
    // Only the first 8 digits have to match, so another branch of the company passes:
    // 12.345.678/0001-95 and 12.345.678/0002-76 both give 12345678. With fewer than 8 digits
    // configured the check is skipped.
    const std::string empresa = OnlyNumber(FpDFeSSL.CNPJEmpresaPFX());
    if (empresa.size() >= 8 && OnlyNumber(FpDadosCertificado.CNPJ()).substr(0, 8) != empresa.substr(0, 8))
        throw EQvDFeException(fmt("CNPJ do Certificado obtido de %s é diferente do CNPJ atual", 0, url));

    if (!arquivo.empty()) {
        // The cache is written beside the old one with mode 0600 and then
        // replaces it, so a failure never leaves half a file.
        fs::path destino(arquivo);
        if (destino.has_parent_path())
            fs::create_directories(destino.parent_path());
        fs::path tmp = destino;
        tmp += ".tmp";
        std::error_code ec;
        // O_EXCL below refuses an existing file, so a leftover from an interrupted run has to go
        // first.
        fs::remove(tmp, ec);
        int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0600);
        bool ok = fd >= 0;
        size_t feito = 0;
        // A write may take only part of the data: if 2000 of 3000 bytes go out, the next turn
        // sends the last 1000 from offset 2000.
        while (ok && feito < dados.size()) {
            ssize_t n = ::write(fd, dados.data() + feito, dados.size() - feito);
            ok = n > 0;
            feito += ok ? static_cast<size_t>(n) : 0;
        }
        if (fd >= 0)
            ok = ::close(fd) == 0 && ok;
        if (ok) {
            // Runs only after the new certificate has loaded and passed the CNPJ checks, so a
            // rejected one does not replace the cache. The replacement's fresh date is what
            // fileDatedToday sees on the next load.
            fs::rename(tmp, destino, ec);
            ok = !ec;
        }
        if (!ok) {
            fs::remove(tmp, ec);
            throw EQvDFeException("Erro ao gravar o Certificado em: " + arquivo);
        }
    }
}

void TDFeSSLCryptClass::CarregarCertificadoDeDadosPFX()
{
    throw EQvDFeException("\"CarregarCertificadoDeDadosPFX\" não implementado em: " + ClassName());
}

void TDFeSSLCryptClass::CarregarCertificadoDeNumeroSerie() { NaoSuportado("CarregarCertificadoDeNumeroSerie"); }

// Leaves FpCertificadoLido and the origin alone; DescarregarCertificado resets those as well.
void TDFeSSLCryptClass::Clear()
{
    FpDadosCertificado.Clear();
    FpListaCertificados.Clear();
}

std::string TDFeSSLCryptClass::CalcHash(std::istream&, TSSLDgst, bool) { NaoSuportado("CalcHash"); }

bool TDFeSSLCryptClass::ValidarHash(std::istream&, TSSLDgst, const std::string&, bool) { NaoSuportado("ValidarHash"); }

void TDFeSSLCryptClass::DescarregarCertificado()
{
    Clear();
    FpCertificadoLido = false;
    FpOrigemCertificado.clear();
}

std::string TDFeSSLCryptClass::SelecionarCertificado() { NaoSuportado("SelecionarCertificado"); }

void TDFeSSLCryptClass::CarregarCertificadoDeToken() { NaoSuportado("CarregarCertificadoDeToken"); }

void TDFeSSLCryptClass::LerCertificadosStore() { NaoSuportado("LerCertificadosStore"); }

bool TDFeSSLCryptClass::CarregarCertificadoPublico(const std::string&) { NaoSuportado("CarregarCertificadoPublico"); }

// The order of the tests is the precedence when several sources are set. The flag and the origin
// are stored last, so a loader that throws leaves the certificate marked as not read.
void TDFeSSLCryptClass::CarregarCertificado(const std::string& origem)
{
    DescarregarCertificado();
    Clear();
    if (!FpDFeSSL.URLPFX().empty())
        CarregarCertificadoDeURLPFX();
    else if (!FpDFeSSL.DadosPFX().empty())
        CarregarCertificadoDeDadosPFX();
    else if (!FpDFeSSL.ArquivoPFX().empty())
        CarregarCertificadoDeArquivoPFX();
    else if (!FpDFeSSL.URIPKCS11().empty())
        CarregarCertificadoDeToken();
    else if (!FpDFeSSL.NumeroSerie().empty())
        CarregarCertificadoDeNumeroSerie();
    else
        throw EQvDFeException("DadosPFX, ArquivoPFX, URLPFX ou NumeroSerie não especificados !");
    LerInfoCertificadoCarregado();
    FpCertificadoLido = true;
    FpOrigemCertificado = origem;
}

// Both conditions are needed: a certificate loaded without yielding a serial number is not loaded
// again by each getter.
void TDFeSSLCryptClass::CarregarSeNecessario()
{
    if (FpDadosCertificado.NumeroSerie().empty() && !FpCertificadoLido)
        CarregarCertificado();
}

std::string TDFeSSLCryptClass::CertNumeroSerie()
{
    CarregarSeNecessario();
    return FpDadosCertificado.NumeroSerie();
}

std::string TDFeSSLCryptClass::CertIssuerName()
{
    CarregarSeNecessario();
    return FpDadosCertificado.IssuerName();
}

std::string TDFeSSLCryptClass::CertCertificadora()
{
    CarregarSeNecessario();
    return FpDadosCertificado.Certificadora();
}

TDateTime TDFeSSLCryptClass::CertDataVenc()
{
    CarregarSeNecessario();
    return FpDadosCertificado.DataVenc();
}

std::string TDFeSSLCryptClass::CertSubjectName()
{
    CarregarSeNecessario();
    return FpDadosCertificado.SubjectName();
}

std::string TDFeSSLCryptClass::CertRazaoSocial()
{
    CarregarSeNecessario();
    return FpDadosCertificado.RazaoSocial();
}

std::string TDFeSSLCryptClass::CertCNPJ()
{
    CarregarSeNecessario();
    return FpDadosCertificado.CNPJ();
}

TSSLTipoCertificado TDFeSSLCryptClass::CertTipo()
{
    CarregarSeNecessario();
    return FpDadosCertificado.Tipo();
}

} // namespace qvfiscal
