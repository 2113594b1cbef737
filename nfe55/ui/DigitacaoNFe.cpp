/*
 * Qt runs the validator on what is typed, and each rule either rewrites the text in place or
 * refuses the change; no rule answers Intermediate.
 */
#include "nfe55/ui/DigitacaoNFe.h"

#include <QLineEdit>

namespace {

// An empty text has no character to refuse, so a field under a rule of figures can still be
// cleared.
bool SoCom(const QString& texto, const QString& outros)
{
    for (QChar c : texto)
        if (!c.isDigit() && !outros.contains(c))
            return false;
    return true;
}

} // namespace

QValidator::State ValidadorNFe::validate(QString& texto, int& posicao) const
{
    (void)posicao;
    switch (regra_) {
    case DigitacaoNFe::Texto: texto = texto.toUpper(); return texto.contains(u'\'') ? Invalid : Acceptable;
    case DigitacaoNFe::Cidade: texto = texto.toUpper(); return texto.contains(u'"') ? Invalid : Acceptable;
    case DigitacaoNFe::Numerais: return SoCom(texto, QString()) ? Acceptable : Invalid;
    case DigitacaoNFe::NumeraisTraco: return SoCom(texto, QStringLiteral("-")) ? Acceptable : Invalid;
    case DigitacaoNFe::Documento: return SoCom(texto, QStringLiteral("./-")) ? Acceptable : Invalid;
    case DigitacaoNFe::Valor:
        // A point typed where there is no decimal comma yet is the comma; the
        // thousands points of a formatted amount stay.
        if (!texto.contains(u','))
            texto.replace(u'.', u',');
        // By now "12.5" has become "12,5", while "1.234,56" had its comma and kept its point.
        return SoCom(texto, QStringLiteral(",. ")) ? Acceptable : Invalid;
    case DigitacaoNFe::Email: texto = texto.toLower(); return Acceptable;
    }
    return Acceptable;
}

// QLineEdit does not take ownership of a validator, so the field is also made its parent and
// destroys it.
void AplicarDigitacao(QLineEdit* campo, DigitacaoNFe regra) { campo->setValidator(new ValidadorNFe(regra, campo)); }
