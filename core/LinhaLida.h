#pragma once
// The rows of a select read by column name, for the routines that fill a
// fiscal document from several tables of the shop's database. A missing row
// reads as empty: Null values, empty texts and zeros.
#include "core/Money.h"
#include "core/RowSet.h"
#include "core/SqlParams.h"

#include <QString>
#include <QVariant>

class LinhaLida {
public:
    LinhaLida(const RowSet& rs, const Row* row) : rs_(rs), row_(row) {}
    bool existe() const { return row_ != nullptr; }
    QVariant valor(const char* coluna) const;
    QString texto(const char* coluna) const { return valor(coluna).toString(); }
    double numero(const char* coluna) const { return valor(coluna).toDouble(); }
    // A field shown as money text: the value enters at two decimals.
    double dinheiro(const char* coluna) const;
    // An amount column in cents (CentavosDaColuna).
    Currency centavos(const char* coluna) const { return CentavosDaColuna(valor(coluna)); }
    int inteiro(const char* coluna) const { return valor(coluna).toInt(); }
    bool nulo(const char* coluna) const { return valor(coluna).isNull(); }

private:
    const RowSet& rs_;
    const Row* row_;
};

struct Leitura {
    RowSet rs;
    LinhaLida primeira() const { return LinhaLida(rs, rs.rows.empty() ? nullptr : &rs.rows.front()); }
    LinhaLida linha(const Row& row) const { return LinhaLida(rs, &row); }
};

// A select on the shop's database (dm().dbdados) with its values bound.
Leitura Ler(const QString& sql, const SqlParams& params = {});
