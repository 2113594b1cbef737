/*
 * Fills certificate records and derives their readable fields from the distinguished names.
 * Setting the subject or issuer name runs text searches that start at the first "CN=" and
 * overwrite the derived fields; a name without the expected part gives an empty field.
 */
#include "fiscal/base/DadosCertificado.h"

#include "fiscal/base/DFeValidators.h"
#include "fiscal/base/TextUtils.h"
#include "platform/validator/DocumentValidator.h"

namespace qvfiscal {

void TDadosCertificado::SetIssuerName(const std::string& v)
{
    // Setting the same name again changes nothing, so a Certificadora set by hand after the first
    // call stays.
    if (v == FIssuerName)
        return;
    FIssuerName = v;
    FCertificadora = GetCertificadoraFromIssuerName(v);
}

void TDadosCertificado::SetSubjectName(const std::string& v)
{
    if (v == FSubjectName)
        return;
    FSubjectName = v;
    FRazaoSocial = GetRazaoSocialFromSubjectName(v);
    FCNPJ = GetCNPJFromSubjectName(v);
}

void TDadosCertificado::Clear()
{
    FCertificadora.clear();
    FCNPJ.clear();
    FDataVenc = 0;
    FIssuerName.clear();
    FNumeroSerie.clear();
    FRazaoSocial.clear();
    FSubjectName.clear();
    FTipo = TSSLTipoCertificado::tpcDesconhecido;
    FDERBase64.clear();
}

// ICP-Brasil subjects carry the holder as "CN=NAME:CNPJ".
std::string TDadosCertificado::GetRazaoSocialFromSubjectName(const std::string& subject)
{
    auto p = subject.find("CN=");
    if (p == std::string::npos)
        return {};
    p += 3;
    // "CN=ACME:123" gives "ACME"; without a colon the name runs to the next comma or the end.
    auto end = subject.find(':', p);
    if (end == std::string::npos)
        end = subject.find(',', p);
    return subject.substr(p, end == std::string::npos ? std::string::npos : end - p);
}

std::string TDadosCertificado::GetCNPJFromSubjectName(const std::string& subject)
{
    auto p = subject.find("CN=");
    if (p == std::string::npos)
        return {};
    auto colon = subject.find(':', p + 3);
    if (colon == std::string::npos)
        return {};
    // Fourteen characters fit a CNPJ. An 11-digit CPF brings along three more, such as ",OU",
    // which the digit filter drops before the check.
    std::string digits = qvvalidator::onlyDigits(subject.substr(colon + 1, 14));
    if (CNPJValido(digits) || CPFValido(digits))
        return digits;
    return {};
}

std::string TDadosCertificado::GetCertificadoraFromIssuerName(const std::string& issuer)
{
    auto p = issuer.find("CN=");
    if (p == std::string::npos)
        return {};
    p += 3;
    // "CN=AC TESTE RFB v5" gives "AC TESTE", the blank before RFB being trimmed.
    auto end = issuer.find("RFB", p);
    if (end == std::string::npos)
        end = issuer.find(',', p);
    return Trim(issuer.substr(p, end == std::string::npos ? std::string::npos : end - p));
}

TDadosCertificado& TListaCertificados::New()
{
    items_.push_back(std::make_unique<TDadosCertificado>());
    return *items_.back();
}

int TListaCertificados::Add(std::unique_ptr<TDadosCertificado> item)
{
    items_.push_back(std::move(item));
    return static_cast<int>(items_.size()) - 1;
}

} // namespace qvfiscal
