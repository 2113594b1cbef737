/*
 * Splits a scale label by its mask and scales the figures: with "2CCCC00TTTTTDV", the label
 * "2123400015990" gives code "1234" and total 15.99.
 */
#include "core/EtiquetaBalanca.h"

EtiquetaBalanca LerEtiquetaBalanca(const QString& mascara, const QString& etiqueta)
{
    EtiquetaBalanca e;
    QString total, peso;
    const qsizetype n = std::min(mascara.size(), etiqueta.size());
    for (qsizetype i = 0; i < n; ++i) {
        const QChar figura = etiqueta.at(i);
        switch (mascara.at(i).toUpper().unicode()) {
        case 'C': e.codigo += figura; break;
        case 'T': total += figura; break;
        case 'P': peso += figura; break;
        default: break;
        }
    }
    // Figures that are not digits read as nothing (a damaged label sells nothing by them).
    bool ok = false;
    // With no T in the mask the text is empty, the conversion fails and the total keeps its 0; the
    // weight below works likewise.
    if (const qlonglong centavos = total.toLongLong(&ok); ok)
        e.total = static_cast<double>(centavos) / 100.0;
    if (const qlonglong gramas = peso.toLongLong(&ok); ok)
        e.peso = static_cast<double>(gramas) / 1000.0;
    return e;
}

bool EhEtiquetaBalanca(const QString& mascara, const QString& codigo)
{
    return !mascara.isEmpty() && !codigo.isEmpty() && codigo.at(0) == mascara.at(0);
}
