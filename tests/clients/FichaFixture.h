#pragma once
// Rows of the client ledger written straight into `ficha`, for the tests of
// the account screens.
#include "core/Database.h"

#include <QDate>
#include <QString>
#include <QVariant>

namespace qvtest {

struct LinhaFicha {
    int codigo = 0;
    QDate data{};
    QVariant tipo = 0;
    QVariant debito{};
    QVariant credito{};
    QVariant desconto{};
    QVariant baixado = false;
    QDate vencimento{}; // null: none
    QString descricao = QStringLiteral("LANCAMENTO");
    QVariant movimento{};
    QString documento{};
};

// Inserts the row (qtde 1); its nro.
inline int LancaFicha(Database& db, const LinhaFicha& l)
{
    db.Exec(QStringLiteral("insert into ficha (codigo,data,descricao,documento,debito,credito,desconto,baixado,"
                           "vencimento,tipo_lancamento,movimento,qtde) values (?,?,?,?,?,?,?,?,?,?,?,1)"),
            {l.codigo, l.data, l.descricao, l.documento, l.debito, l.credito, l.desconto, l.baixado,
             l.vencimento.isValid() ? QVariant(l.vencimento) : QVariant(), l.tipo, l.movimento});
    return db.SelectValue(QStringLiteral("select max(nro) from ficha")).toInt();
}

} // namespace qvtest
