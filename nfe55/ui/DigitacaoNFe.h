#pragma once
// What the NF-e editor's fields let the operator type, one validator per
// rule: texts in upper case without the apostrophe, the city without the
// double quote, figures only, figures and "-", figures with the document
// masks, amounts (a "." typed into an amount without a comma becomes ","),
// and e-mails in lower case.
#include <QValidator>

class QLineEdit;

enum class DigitacaoNFe { Texto, Cidade, Numerais, NumeraisTraco, Documento, Valor, Email };

class ValidadorNFe : public QValidator {
    Q_OBJECT
public:
    ValidadorNFe(DigitacaoNFe regra, QObject* parent) : QValidator(parent), regra_(regra) {}
    State validate(QString& texto, int& posicao) const override;

private:
    DigitacaoNFe regra_;
};

// The field takes the rule.
void AplicarDigitacao(QLineEdit* campo, DigitacaoNFe regra);
