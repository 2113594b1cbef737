#pragma once
// The keys that serialise the writers of the `pre` family (tabs, pre-sales,
// orders) across workstations, taken with Database::LockKey inside the
// writer's transaction:
//  - a code key per identifier a save looks an open record up by (its id1,
//    id2 or id_pre), taken in sorted order before the lookup, so that two
//    workstations opening the same new tab make one;
//  - the record key, taken after the code keys by everything that adds,
//    changes or pays a record's items or recomputes its totals, so that
//    batch numbers, add-on links and totals are read and written by one
//    writer at a time.
#include <QList>
#include <QString>

class Database;

QString ChaveRegistroPre(qint64 numero);
QString ChaveCodigoPre(int tipo_movimento, const QString& coluna, const QString& codigo);
// Takes the record key of each number, in ascending order.
void TravaRegistrosPre(Database& db, QList<qint64> numeros);
