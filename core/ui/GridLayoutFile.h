#pragma once
// The column layout of a grid kept in a small file of the program folder
// (`prodnfcepdv.cnf`, `gridentrega.cnf`): one line per column, in UTF-8,
// "<column name>;<width>;<order>", where the name is the column's header
// key (the data set's field name where the model has one) and the order is
// the column's place on the screen. Columns the file does not name keep
// their place and width.
#include <QList>
#include <QString>

class QTableView;

struct GridColumnLayout {
    QString coluna;
    int largura = 0;
    int ordem = 0;
};

class GridLayoutFile {
public:
    // Lines that do not read as a column are skipped; a missing file is empty.
    static QList<GridColumnLayout> read(const QString& file);
    static void write(const QString& file, const QList<GridColumnLayout>& columns);

    // The grid's columns as they stand / put as the layout says.
    static QList<GridColumnLayout> capture(const QTableView& grid);
    static void apply(QTableView& grid, const QList<GridColumnLayout>& columns);

    // The key of a column of the grid's model.
    static QString columnKey(const QTableView& grid, int logicalColumn);
};
