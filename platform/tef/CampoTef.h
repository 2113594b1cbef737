#pragma once
// The typed-field prompt's rules, apart from its window: the input masks
// ("@" or "*" mark the places of typed characters), the kinds of answer,
// what the edit shows while the operator types, which keys it takes and the
// answer it gives.
#include <QChar>
#include <QString>

namespace qvtef {

enum class TTipoCampo { tcoString, tcoNumeric, tcoCurrency, tcoAlfa, tcoAlfaNum, tcoDecimal };

// The typed characters of a masked text: a character stays where the mask
// has "*" or differs from the mask's character, up to the shorter length.
QString RemoverMascara(const QString& texto, const QString& mascara);
// Lays the (trimmed) typed characters into the mask: "*" takes the next
// one, other mask characters are copied; it stops when they run out.
QString AplicarMascara(const QString& digitado, const QString& mascara);

struct CampoTef {
    TTipoCampo TipoCampo = TTipoCampo::tcoString; // the caller's kind: how the answer is taken
    TTipoCampo fTipoCampo = TTipoCampo::tcoString; // the display kind: keys and live formatting
    QString fMascara;
    int TamanhoMinimo = 0; // 0: no limit
    int TamanhoMaximo = 0;
    QString Resposta; // initial value in

    // The answer kind of a client's field: currency for a money mask, else
    // by the field's kind of entry (read-only fields are strings).
    static TTipoCampo TipoDoCampo(const QString& mascara, int tipoDeEntrada);

    // Prepares the prompt when it shows and returns the edit's first text.
    QString AoMostrar();
    // What the edit shows after the operator changed it to `texto`.
    QString AoMudar(const QString& texto);
    // Whether a typed key passes; letters may come back capitalised.
    bool AceitaTecla(QChar& tecla) const;
    // The answer of the edit's text.
    QString RespostaDe(const QString& texto) const;
    // The notice for an answer outside the limits; empty when it fits.
    QString ErroDeTamanho(const QString& resposta) const;

    bool Monetario() const { return fTipoCampo == TTipoCampo::tcoCurrency || fTipoCampo == TTipoCampo::tcoDecimal; }
};

} // namespace qvtef
