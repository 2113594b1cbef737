#pragma once
// A read-only grid over a data set that shows only some of its fields, in a
// given order and with given titles (again each time the data set is read).
#include <QStringList>

class DataSetModel;
class QTableView;

// `colunas`: "field=title" in the order shown.
void MostrarColunas(QTableView& grade, DataSetModel& modelo, const QStringList& colunas);
