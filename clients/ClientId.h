#pragma once
// The client's id barcode: "54" + five figures of the moment + five of the
// code + the EAN-13 check digit. The sales screen finds a client by it.
#include <QDateTime>
#include <QString>

// The moment's figures are its two-digit year, day of the month and
// milliseconds (no leading zeros) read as one number, last five kept:
// 2024-07-15 10:00:00.123 -> "15123", at .007 -> "24157".
QString IdCliente(int codigo, const QDateTime& momento);
