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

    // By name in any case; -1 when the select has no such column. (Asked
    // for every value a builder reads by name: a name of the program's own
    // is compared as it is, with no text made of it.)
    int fieldIndex(const QString& name) const { return indexOf(name); }
    int fieldIndex(QLatin1StringView name) const { return indexOf(name); }

private:
    template <typename Name> int indexOf(const Name& name) const
    {
        // Names of different lengths never match in any case: only the
        // columns as long as the name are compared.
        for (int i = 0; i < fields.size(); ++i)
            if (fields[i].name.size() == name.size() && fields[i].name.compare(name, Qt::CaseInsensitive) == 0)
                return i;
        return -1;
    }
};
