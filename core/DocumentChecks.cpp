/*
 * Checks and formats document numbers and bar codes by handing them to the validator library,
 * converting between QString and UTF-8 std::string on the way.
 */
#include "core/DocumentChecks.h"

#include "core/TextRoutines.h"
#include "fiscal/base/QvException.h"
#include "platform/validator/CheckDigits.h"
#include "platform/validator/DocumentValidator.h"

using qvvalidator::DocumentKind;

namespace {

std::string utf8(const QString& text) { return text.toStdString(); }
QString fromUtf8(const std::string& text) { return QString::fromStdString(text); }

} // namespace

// Punctuation is dropped first, and the count of remaining digits picks the rule: 11 for CPF, 14
// for CNPJ. Other lengths fail, except that a text without digits passes, so a blank field is
// accepted.
bool DocumentoValido(const QString& documento)
{
    const QString digits = SomenteNumeros(documento);
    if (digits.size() == 11)
        return qvvalidator::isValid(DocumentKind::Cpf, utf8(digits));
    if (digits.size() == 14)
        return qvvalidator::isValid(DocumentKind::Cnpj, utf8(digits));
    return digits.isEmpty();
}

QString FormataCNPJ(const QString& cnpj) { return fromUtf8(qvvalidator::format(DocumentKind::Cnpj, utf8(cnpj))); }

QString FormataCPF(const QString& cpf) { return fromUtf8(qvvalidator::format(DocumentKind::Cpf, utf8(cpf))); }

QString FormataIE(const QString& ie, const QString& uf)
{
    return fromUtf8(qvvalidator::format(DocumentKind::StateRegistration, utf8(ie), utf8(uf)));
}

bool CodigoBarrasValido(const QString& codigo) { return qvvalidator::isValid(DocumentKind::Gtin, utf8(codigo)); }

// Comma and dot are accepted beside 0 to 9; a sign, a space or a letter fails, and an empty text
// passes.
bool SoNumericoSemEspaco(const QString& texto)
{
    for (QChar c : texto) {
        const bool ok =
            (c >= QLatin1Char('0') && c <= QLatin1Char('9')) || c == QLatin1Char(',') || c == QLatin1Char('.');
        if (!ok)
            return false;
    }
    return true;
}

QString SomenteNumeros(const QString& texto) { return fromUtf8(qvvalidator::onlyDigits(utf8(texto))); }

// Works from the first 12 characters, so a full 13-digit code can be passed and its last digit is
// ignored: "123456789012" gives "8". Fewer than 12 characters, or a non-digit among them, throws
// EQvException.
QString DigitoEAN13(const QString& codigo)
{
    const QString first12 = codigo.left(12);
    if (first12.size() != 12 || !SoDigitos(first12))
        throw qvfiscal::EQvException("'" + utf8(first12) + "' não é um código EAN-13 válido");
    return QString::number(qvvalidator::gtinCheckDigit(utf8(first12)));
}
