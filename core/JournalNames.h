#pragma once
#include <QDateTime>
#include <QString>

// Names of the SQL journals in temp: a prefix naming the operation, maybe a
// document number, and a time stamp down to the millisecond, so that two
// journals of one workstation never share a name.
namespace JournalNames {

QString cupom(qint64 numeroVenda, const QDateTime& when); // recording a sale
QString cancCupom(qint64 numeroVenda, const QDateTime& when); // undoing a recorded sale
QString pre(const QDateTime& when); // closing paid tabs/pre-sales/orders
QString inventaAdit(qint64 lancamento, const QDateTime& when); // stock inventory
QString nfce(const QDateTime& when); // storing an issued NFC-e
QString comanda(const QDateTime& when); // saving a tab
QString prevenda(const QDateTime& when); // saving a pre-sale
QString edicaoPre(qint64 numero, const QDateTime& when); // editing a tab or pre-sale
QString insercaoNovaPre(qint64 numero, const QDateTime& when); // adding to a tab or pre-sale
QString perda(const QDateTime& when); // loss entries

// Journals of undone sales stay in temp after they ran.
inline const char* kUndoPrefix = "canc_cupom";

} // namespace JournalNames
