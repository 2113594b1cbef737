/*
 * Saves a grid's column widths and places as text and puts them back. A list of column layouts
 * passes between the steps: capture fills it from the live header, write and read carry it through
 * the file, and apply moves the header to match. Columns are matched by key and not by number, so
 * a layout still fits after the model's columns change order. File failures are silent: reading
 * gives an empty list and writing leaves the old file.
 */
#include "core/ui/GridLayoutFile.h"

#include "core/DataSetModel.h"
#include "core/Field.h"

#include <QFile>
#include <QHeaderView>
#include <QSaveFile>
#include <QTableView>
#include <QTextStream>

#include <algorithm>

QList<GridColumnLayout> GridLayoutFile::read(const QString& file)
{
    QList<GridColumnLayout> columns;
    QFile f(file);
    if (!f.open(QIODevice::ReadOnly | QIODevice::Text))
        return columns;
    QTextStream in(&f);
    in.setEncoding(QStringConverter::Utf8);
    while (!in.atEnd()) {
        const QStringList parts = in.readLine().split(QLatin1Char(';'));
        bool width = false;
        bool order = false;
        GridColumnLayout c;
        // Exactly three parts are needed: "NOME;120;3" is read, "NOME;120" is skipped.
        if (parts.size() != 3 || parts[0].trimmed().isEmpty())
            continue;
        c.coluna = parts[0].trimmed();
        // A failed conversion yields 0, which would pass as a width or place, so the flags are
        // checked as well.
        c.largura = parts[1].toInt(&width);
        c.ordem = parts[2].toInt(&order);
        if (width && order && c.largura >= 0 && c.ordem >= 0)
            columns << c;
    }
    return columns;
}

void GridLayoutFile::write(const QString& file, const QList<GridColumnLayout>& columns)
{
    QSaveFile f(file);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Text))
        return;
    QTextStream out(&f);
    out.setEncoding(QStringConverter::Utf8);
    for (const GridColumnLayout& c : columns)
        out << c.coluna << ';' << c.largura << ';' << c.ordem << '\n';
    // The stream buffers its text; it must reach the file before commit puts that file in place.
    out.flush();
    f.commit();
}

QString GridLayoutFile::columnKey(const QTableView& grid, int logicalColumn)
{
    if (auto* model = qobject_cast<DataSetModel*>(grid.model()))
        if (Field* field = model->fieldAt(logicalColumn))
            return field->FieldName();
    return grid.model() ? grid.model()->headerData(logicalColumn, Qt::Horizontal).toString() : QString();
}

QList<GridColumnLayout> GridLayoutFile::capture(const QTableView& grid)
{
    QList<GridColumnLayout> columns;
    if (!grid.model())
        return columns;
    const QHeaderView* header = grid.horizontalHeader();
    for (int i = 0; i < grid.model()->columnCount(); ++i)
        columns << GridColumnLayout{columnKey(grid, i), header->sectionSize(i), header->visualIndex(i)};
    std::sort(columns.begin(), columns.end(), [](const auto& a, const auto& b) { return a.ordem < b.ordem; });
    return columns;
}

void GridLayoutFile::apply(QTableView& grid, const QList<GridColumnLayout>& columns)
{
    if (!grid.model())
        return;
    QHeaderView* header = grid.horizontalHeader();
    QList<GridColumnLayout> sorted = columns;
    // Working from the left keeps columns already placed where they are. With A B C on screen and
    // the places C 0, A 1, B 2, moving C gives C A B and the other two moves change nothing.
    std::sort(sorted.begin(), sorted.end(), [](const auto& a, const auto& b) { return a.ordem < b.ordem; });
    for (const GridColumnLayout& c : sorted)
        for (int i = 0; i < grid.model()->columnCount(); ++i)
            if (columnKey(grid, i).compare(c.coluna, Qt::CaseInsensitive) == 0) {
                // Qt reports a hidden section's size as 0, so a stored 0 leaves the width alone.
                if (c.largura > 0)
                    header->resizeSection(i, c.largura);
                // The place is capped at the last column: 9 in a grid of five columns becomes 4.
                header->moveSection(header->visualIndex(i), std::min(c.ordem, grid.model()->columnCount() - 1));
                break;
            }
}
