/*
 * Builds a thirteen-figure barcode from a prefix, a zero-padded number and a check figure.
 */
#include "core/CodigoInterno.h"

#include "core/DocumentChecks.h"
#include "core/TextRoutines.h"

QString TextoPrefixo(PrefixoCodigoInterno prefixo)
{
    switch (prefixo) {
    case PrefixoCodigoInterno::Comanda: return QStringLiteral("52");
    case PrefixoCodigoInterno::CartaoPreVenda: return QStringLiteral("571");
    case PrefixoCodigoInterno::Pedido: return QStringLiteral("572");
    case PrefixoCodigoInterno::Orcamento: return QStringLiteral("57000");
    }
    return {};
}

QString CodigoInterno(PrefixoCodigoInterno prefixo, qint64 numero)
{
    const QString inicio = TextoPrefixo(prefixo);
    // The pad width is what the prefix leaves of twelve: quote 123 gets 12 - 5 = 7 figures, so
    // 57000 and 0000123 precede the check figure.
    const QString doze = inicio + ZerosAEsquerda(numero, 12 - static_cast<int>(inicio.size()));
    return doze + DigitoEAN13(doze);
}
