/*
 * Turns what an operator types into masked or money text and then into the answer handed back.
 * AoMostrar settles the limits and the first text, AceitaTecla filters keys, AoMudar reformats
 * after a change, and RespostaDe and ErroDeTamanho take and measure the result. Money is rebuilt
 * from its digits alone, read as cents, so separators and the currency sign never matter on the
 * way back.
 */
#include "platform/tef/CampoTef.h"

#include "platform/tef/TefClient.h"

#include <QLocale>

namespace qvtef {

namespace {

// The digits of the text as one whole number; a text without digits gives 0.
qint64 Numerais(const QString& texto)
{
    QString digitos;
    for (const QChar c : texto)
        if (c.isDigit())
            digitos.append(c);
    // Eighteen digits always fit in a qint64, while nineteen may overflow and make toLongLong give
    // 0. Further digits are dropped.
    return digitos.left(18).toLongLong();
}

} // namespace

QString RemoverMascara(const QString& texto, const QString& mascara)
{
    QString r;
    const qsizetype n = std::min(texto.size(), mascara.size());
    for (qsizetype i = 0; i < n; ++i)
        if (mascara.at(i) == QLatin1Char('*') || texto.at(i) != mascara.at(i))
            r.append(texto.at(i));
    return r;
}

QString AplicarMascara(const QString& digitado, const QString& mascara)
{
    const QString typed = digitado.trimmed();
    QString r;
    qsizetype proximo = 0;
    for (const QChar m : mascara) {
        if (proximo >= typed.size())
            break;
        if (m == QLatin1Char('*'))
            r.append(typed.at(proximo++));
        else
            r.append(m);
    }
    return r;
}

TTipoCampo CampoTef::TipoDoCampo(const QString& mascara, int tipoDeEntrada)
{
    // Has to come before the switch: "@.@@@,@@" also contains "@,@@", so a numeric money field
    // would otherwise be taken as decimal.
    if (mascara.contains(QLatin1String("R$")) || mascara.contains(QLatin1String("@.@@@,@@"))
        || mascara.contains(QLatin1String("@@@@@@,@@")))
        return TTipoCampo::tcoCurrency;
    switch (static_cast<TefTipoEntrada>(tipoDeEntrada)) {
    case TefTipoEntrada::tedNumerico:
        return mascara.contains(QLatin1String("@,@@")) ? TTipoCampo::tcoDecimal : TTipoCampo::tcoNumeric;
    case TefTipoEntrada::tedAlfabetico: return TTipoCampo::tcoAlfa;
    case TefTipoEntrada::tedAlfaNum: return TTipoCampo::tcoAlfaNum;
    case TefTipoEntrada::tedApenasLeitura:
    case TefTipoEntrada::tedTodos: break;
    }
    return TTipoCampo::tcoString;
}

QString CampoTef::AoMostrar()
{
    if (fMascara == QLatin1String("R$@.@@@.@@@,@@"))
        fTipoCampo = TTipoCampo::tcoCurrency;
    if (Monetario()) {
        // A limit of 0 means none and must stay 0. Raising it would turn it into a limit of one
        // character.
        if (TamanhoMaximo > 0)
            ++TamanhoMaximo;
        // Starts from no digits, so a currency field opens as "R$ 0,00" and Resposta is not shown.
        return AoMudar(QString());
    }
    if (!fMascara.isEmpty()) {
        const int lugares = static_cast<int>(fMascara.count(QLatin1Char('*')));
        if (TamanhoMinimo == 0)
            TamanhoMinimo = lugares;
        if (TamanhoMaximo == 0)
            TamanhoMaximo = lugares;
        // A mask of one character lays nothing out, so it is dropped along with the maximum; the
        // minimum stays.
        if (fMascara.size() == 1) {
            fMascara.clear();
            TamanhoMaximo = 0;
        }
    }
    return Resposta;
}

QString CampoTef::AoMudar(const QString& texto)
{
    if (Monetario()) {
        // The digits "123456" become 1234.56 and show as "1.234,56".
        const QString valor = QLocale(QLocale::Portuguese, QLocale::Brazil).toString(Numerais(texto) / 100.0, 'f', 2);
        return fTipoCampo == TTipoCampo::tcoCurrency ? QStringLiteral("R$ ") + valor : valor;
    }
    if (fMascara.isEmpty())
        return texto;
    fMascara.replace(QLatin1Char('@'), QLatin1Char('*'));
    // Stripping first keeps separators from an earlier pass from being laid in as typed
    // characters: "12/34" goes back to "1234" and then to "12/34".
    return AplicarMascara(RemoverMascara(texto, fMascara), fMascara);
}

bool CampoTef::AceitaTecla(QChar& tecla) const
{
    // Backspace passes before the length test, so a full field can still be corrected.
    if (tecla == QChar(8))
        return true;
    bool aceita = false;
    switch (fTipoCampo) {
    case TTipoCampo::tcoNumeric:
    case TTipoCampo::tcoCurrency:
    case TTipoCampo::tcoDecimal: aceita = tecla.isDigit(); break;
    case TTipoCampo::tcoAlfa:
        tecla = tecla.toUpper();
        aceita = tecla.isLetter();
        break;
    case TTipoCampo::tcoAlfaNum:
        tecla = tecla.toUpper();
        aceita = tecla.isLetterOrNumber();
        break;
    case TTipoCampo::tcoString: aceita = true; break;
    }
    return aceita && !(TamanhoMaximo > 0 && Resposta.size() >= TamanhoMaximo);
}

QString CampoTef::RespostaDe(const QString& texto) const
{
    // Goes by the caller's kind, not the display kind. "R$ 1.234,56" is answered as "1234.56",
    // with a point and no grouping.
    if (TipoCampo == TTipoCampo::tcoCurrency || TipoCampo == TTipoCampo::tcoDecimal)
        return QString::number(Numerais(texto) / 100.0, 'f', 2);
    if (!fMascara.isEmpty())
        return RemoverMascara(texto, QString(fMascara).replace(QLatin1Char('@'), QLatin1Char('*')));
    return texto;
}

QString CampoTef::ErroDeTamanho(const QString& resposta) const
{
    if (TamanhoMinimo > 0 && resposta.size() < TamanhoMinimo)
        return QStringLiteral("O Tamanho Mínimo para este campo é: %1").arg(TamanhoMinimo);
    if (TamanhoMaximo > 0 && resposta.size() > TamanhoMaximo)
        return QStringLiteral("O Tamanho Maximo para este campo é: %1").arg(TamanhoMaximo);
    return QString();
}

} // namespace qvtef
