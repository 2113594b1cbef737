#pragma once
// The codes the program makes for products: internal EAN-13 barcodes
// ("50" family), the barcode and reference of a unit product taken out of a
// package, the default reference "M_" and the scale code as stored.
#include <QDateTime>
#include <QString>

// "50" + the last five figures of the moment as "yyddz" (year, day of the
// month, milliseconds without leading zeros) + the last five figures of the
// barcode counter + the EAN-13 check figure.
QString CodigoBarrasInterno(const QDateTime& momento, qint64 contador);

// The five-figure "yyddz" stamp on its own (also names product images).
QString CarimboYYDDZ(const QDateTime& momento);

// "5" + the product code in 11 figures + the EAN-13 check figure.
QString CodigoBarrasUnidade(qint64 codigo);

// The unit product's reference: "M_" + its code as it is.
QString ReferenciaUnidade(qint64 codigo);

// "M_" + the last six figures of the number, zeros in front.
QString ReferenciaPadrao(qint64 numero);

// The scale code as a whole number: leading zeros dropped; a text that is not
// a whole number gives 0.
qint64 CodigoBalancaNormalizado(const QString& texto);
