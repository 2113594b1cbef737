#pragma once
// Lists of a dataset whose rows show their state in colours (the fiscal
// managers): the colours of one row, the flags they are read from, and the
// delegate that paints each cell in its row's colours over the style.
#include <QColor>
#include <QPalette>
#include <QStyledItemDelegate>

#include <functional>
#include <optional>

class DataSet;

// The brush and the font colour of a row's cells; none: the style's own.
struct CoresDaLinha {
    std::optional<QColor> fundo;
    std::optional<QColor> fonte;
};

// A Boolean column of the dataset's row `linha` (0-based) read without
// moving it: true only when set (Null and a missing column are false).
bool MarcadoNaLinha(DataSet& dados, int linha, const char* coluna);

class CoresDaLinhaDelegate : public QStyledItemDelegate {
public:
    // The colours of the row `linha`, selected or not, on that palette.
    using Regra = std::function<CoresDaLinha(int linha, bool selecionada, const QPalette& paleta)>;

    CoresDaLinhaDelegate(DataSet* dados, Regra regra, QObject* parent)
        : QStyledItemDelegate(parent), dados_(dados), regra_(std::move(regra))
    {}
    void paint(QPainter* painter, const QStyleOptionViewItem& option, const QModelIndex& index) const override;

private:
    DataSet* dados_;
    Regra regra_;
};
