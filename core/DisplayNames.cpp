/*
 * Converts numeric codes into the texts shown for them, and typed amounts into text with two
 * decimals. The code conversions check the range before using the number as a position, and an
 * unknown number gives back the caller's text or an empty one.
 */
#include "core/DisplayNames.h"

#include "core/NumberText.h"
#include "fiscal/nfe/DescricaoNFe.h"

#include <iterator>

QString NomeTipoMovimento(int tipo, double frete, const QString& atual)
{
    // The position in the list is the code, so entries must not be reordered and new ones belong
    // at the end.
    static const char* const names[] = {
        "LOCAL",
        "INTERNET",
        "TELE ATENDIMENTO",
        "ENTREGA A DOMICÍLIO",
        "FORA DO ESTABELECIMENTO",
        "ORÇAMENTO DE VENDA",
        "PRÉ-VENDA",
        "COMANDA DE CONSUMO",
        "TRANSFERÊNCIA",
        "SAÍDA AVULSA DE ESTOQUE",
        "OUTRAS",
        "PEDIDO",
    };
    if (tipo < 0 || tipo >= static_cast<int>(std::size(names)))
        return atual;
    QString text = QString::fromUtf8(names[tipo]);
    // Type 3 with a freight of 0 or less keeps the bare name.
    if (tipo == 3 && frete > 0)
        text += QStringLiteral("  - > R$ ") + FormataValor(frete);
    return text;
}

QString NomeModeloBalanca(int modelo, const QString& atual)
{
    static const char* const names[] = {
        "Nenhum",   "Filizola", "Toledo", "Toledo2090", "Toledo2180", "Urano",   "LucasTec", "Magna",    "Digitron",
        "Magellan", "UranoPOP", "Lider",  "Rinnert",    "Muller",     "Saturno", "AFTS",     "Generica", "Libratek",
    };
    if (modelo < 0 || modelo >= static_cast<int>(std::size(names)))
        return atual;
    return QString::fromLatin1(names[modelo]);
}

QString DescricaoTipoPagamentoNFe(int tipo)
{
    using qvfiscal::TFormaPagamento;
    // The check must come before the cast, because the number is used directly as the enumerator's
    // position.
    if (tipo < 0 || tipo >= static_cast<int>(qvfiscal::QtdMembros<TFormaPagamento>()))
        return {};
    return QString::fromStdString(qvfiscal::FormaPagamentoParaDescricaoSimples(static_cast<TFormaPagamento>(tipo)));
}

QString RotuloTipoPagamentoNFe(int tipo)
{
    const QString descricao = DescricaoTipoPagamentoNFe(tipo);
    // An empty description stands for an out-of-range number here, so returning early also keeps
    // the cast below within the enumeration.
    if (descricao.isEmpty())
        return {};
    return QString::fromStdString(qvfiscal::FormaPagamentoParaTexto(static_cast<qvfiscal::TFormaPagamento>(tipo)))
           + QStringLiteral(" - ") + descricao;
}

QString AplicaDuasCasasDecimais(const QString& texto, bool considerarDuasCasasDecimais)
{
    if (!considerarDuasCasasDecimais)
        return texto;
    // The short lengths are handled before the comma test, as they need zeros in front rather than
    // a split.
    if (texto.size() == 2)
        return QStringLiteral("0,") + texto;
    if (texto.size() == 1)
        return QStringLiteral("0,0") + texto;
    // The last two characters become the decimals: "1234" gives "12" and "34", so "12,34". An
    // empty text, or a longer one that already has a comma, falls through unchanged.
    if (texto.size() >= 3 && !texto.contains(QLatin1Char(',')))
        return texto.left(texto.size() - 2) + QLatin1Char(',') + texto.right(2);
    return texto;
}
