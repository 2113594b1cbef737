#pragma once
// A line of the sale's work tables (`vendanfce`, `vendanfce2`) as the savers
// of tabs, pre-sales, orders and quotes read it: texts as stored, numbers as
// their fields show them (the old journals took them from the fields' display
// text, so a saved record keeps exactly the figures the operator saw).
#include "core/RowSet.h"

#include <QString>
#include <QVariant>

#include <vector>

class LinhaVenda {
public:
    // `fonte`: the table the row comes from (its display rules).
    LinhaVenda(const RowSet& rs, const Row& r, QString fonte = QStringLiteral("vendanfce"));
    QVariant valor(const QString& coluna) const;
    // The text of a column; NULL is "".
    QString texto(const char* coluna) const;
    // The number a column shows.
    double exibido(const char* coluna) const;
    // A code column as an integer text ("0" when it is not a number).
    QString inteiro(const char* coluna) const;

private:
    const RowSet& rs_;
    const Row& r_;
    QString fonte_;
};

// The sale in progress as the savers write it: its lines in table order and
// the add-ons of each line (`vendanfce2.item` = the line's `item_na_venda`)
// in the order they were added.
struct VendaEmCurso {
    VendaEmCurso();
    RowSet linhas;
    RowSet complementos; // item, codigo, descricao, valor
    // The add-ons of the line `item_na_venda`.
    std::vector<const Row*> complementosDa(qint64 item_na_venda) const;
};
