#pragma once
// The rows of a SELECT, read whole, with our column types; values are
// normalised (see SqlDialect::fromEngine).
#include "core/FieldType.h"

#include <QString>
#include <QVariant>
#include <QVector>
#include <vector>

struct FieldDef {
    QString name;
    FieldType type = FieldType::Unknown;
    int size = 0;
};

using Row = QVector<QVariant>;

struct RowSet {
    QVector<FieldDef> fields;
    std::vector<Row> rows;

    int fieldIndex(const QString& name) const
    {
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};
