#pragma once
#include "core/DataSet.h"

#include <QList>

// The note numbers of a manager's list, in the order shown.
inline QList<int> NumerosListados(DataSet& lista)
{
    QList<int> numeros;
    for (lista.First(); !lista.Eof(); lista.Next())
        numeros << lista.FieldByName(QStringLiteral("numero")).AsInteger();
    return numeros;
}
