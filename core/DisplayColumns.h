#pragma once
// How grids, data-bound edits and print-outs show columns: the number format
// of each stored column (money, quantity, five decimals), the display columns
// computed from the row, and the code texts of the vocabulary. A source is a
// table ("cupom1") or a query component ("qrlistavenda"); names are
// case-insensitive. Display only: nothing here changes data.
//
// An item model or a report asks for one cell:
//   TextoExibicao("cupom1", "valor_liquido_total", row)
// where `row` hands back a column's value of the row being shown.
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>

enum class DisplayFormat {
    Plain, // the value's own text
    Money, // FormataValor; empty shows as 0
    MoneyBlankIfEmpty, // FormataValor; empty shows nothing
    Quantity, // FormataQtde; empty shows as 0 ("         0,000")
    Price, // FormataPreco: two decimals, three for a price that has them; empty shows as 0
    QuantityRounded5, // rounded to 5 decimals first, then FormataQtde
    FiveDecimals, // FormataValor5; empty shows as 0
    Text, // a computed text
};

// A column's value in the row being shown; NULL when the row has no such column.
using DisplayRow = std::function<QVariant(const QString& column)>;

// Values that are not columns of the row, handed in by the caller through
// the same DisplayRow under these names:
inline const QString kDisplayRecNo = QStringLiteral(":recno"); // the row's position, from 1
inline const QString kDisplayAmountBeingPaid = QStringLiteral(":valor_pago"); // the picker's amount (formas)
inline const QString kDisplayAdvancesTotal = QStringLiteral(":adiantamentos"); // sum of pre2.valor_entrada
// The CFOP's first figure of the NF-e an `nfe1` row belongs to (by its direction and destination).
inline const QString kDisplayPrefixoCFOP = QStringLiteral(":prefixo_cfop");

// The format of a column of a source (stored, lookup or computed); Plain
// when the column has none.
DisplayFormat FormatoDaColuna(const QString& source, const QString& column);
// A value in a format.
QString FormataExibicao(DisplayFormat format, const QVariant& value);

// True when the column is computed for display rather than stored (or, for
// the columns shown through a formula, displayed from one).
bool ColunaCalculada(const QString& source, const QString& column);
// The value of a computed display column: a number, or a text for the text
// columns (Text format). Invalid QVariant when the column is not computed.
QVariant ValorCalculado(const QString& source, const QString& column, const DisplayRow& row);

// The display columns a source has beside its stored ones: its computed
// columns and the code texts it shows ("desc_evento"), in a stable order.
QStringList ColunasExibidas(const QString& source);

// What the cell shows: a computed column's formatted value, a code's text
// (vocabulary), or the stored value in the column's format.
QString TextoExibicao(const QString& source, const QString& column, const DisplayRow& row);

// A DisplayRow over a map of values (print-outs, tools, tests).
DisplayRow LinhaDeValores(const QVariantMap& values);
