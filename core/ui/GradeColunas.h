#pragma once
// The columns a grid of the registry shows out of a data set: the named
// fields with their captions, in that order on screen; rows for which
// `negrito` answers true are drawn in bold, in the colour `corDaFonte` gives
// them when it gives one.
#include "core/ui/GridLayoutFile.h"

#include <QColor>
#include <QSortFilterProxyModel>
#include <QStringList>

#include <functional>
#include <initializer_list>
#include <optional>
#include <utility>
#include <vector>

class DataSet;
class DataSetModel;
class Field;
class QTableView;

class GradeColunas : public QSortFilterProxyModel {
    Q_OBJECT
public:
    using Colunas = std::vector<std::pair<const char*, const char*>>; // field, caption (UTF-8)
    GradeColunas(DataSet* dados, Colunas colunas, QObject* parent);

    std::function<bool(DataSet& dados, int linha)> negrito;
    std::function<std::optional<QColor>(DataSet& dados, int linha)> corDaFonte;
    // The row's background, when it gives one (the selected row keeps the
    // selection's colours).
    std::function<std::optional<QColor>(DataSet& dados, int linha)> corDeFundo;
    // Runs once, when the grid first has its columns (the data set opened):
    // the designed order is set just before it (widths, a saved layout).
    std::function<void(QTableView& grade)> aoTerColunas;

    QVariant headerData(int section, Qt::Orientation orientation, int role = Qt::DisplayRole) const override;
    QVariant data(const QModelIndex& index, int role = Qt::DisplayRole) const override;

    // Shows the model in the grid (read-only, whole rows), the columns in
    // their order, the grid's current row following the data set's.
    void mostraEm(QTableView& grade);
    // The designed columns as a layout (captions in order, widths left as
    // they come): what a grid never shown is saved as.
    QList<GridColumnLayout> layoutDesenhado() const;
    // The width of the column with that caption (UTF-8).
    static void largura(QTableView& grade, const char* titulo, int pixels);
    // Several at once: caption (UTF-8) and pixels.
    static void larguras(QTableView& grade, std::initializer_list<std::pair<const char*, int>> colunas);
    // The column with that caption (UTF-8) at least as wide as `amostra`
    // needs in the grid's font: a money column's widest figure is never
    // shown cut, whatever the font or a saved layout made of it.
    static void larguraMinima(QTableView& grade, const char* titulo, const QString& amostra);
    // The widest figure a money column shows.
    static QString amostraDinheiro() { return QStringLiteral("999.999,99"); }

protected:
    bool filterAcceptsColumn(int sourceColumn, const QModelIndex& sourceParent) const override;

private:
    int posicao(int sourceColumn) const; // in colunas_, -1 when not shown
    int fonteDaColuna(int section) const; // the source column of a shown one, -1 when none
    std::optional<QString> textoDeDinheiro(const QModelIndex& index) const;
    void arranja();
    QTableView* grade_ = nullptr;
    bool arranjada_ = false;
    int colunasArranjadas_ = 0;
    QList<GridColumnLayout> antesDoReinicio_; // the grid as it stood before the rows were read again
    DataSet* dados_;
    DataSetModel* fonte_;
    Colunas colunas_;
    struct Posicao {
        const Field* campo = nullptr;
        int posicao = -1;
    };
    mutable std::vector<Posicao> posicoes_; // by source column: its field and its place in colunas_
};
