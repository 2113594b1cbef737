#pragma once
// The document of a receivable title, the barcode the shop prints on it and
// the sales screen reads back: "51", the moment's two-figure year, day of the
// month and milliseconds (without leading zeros) read as a number and kept in
// its last 5 figures, the sequence in its last 5 figures, and the EAN-13
// check figure of those 12.
#include <QDateTime>
#include <QString>

QString DocumentoTitulo(qint64 sequencia, const QDateTime& momento);
