/*
 * Reads the sale's work tables for the savers. VendaEmCurso loads both tables once, and LinhaVenda
 * then looks up one row's columns by name. It holds references to the row and its set, so both
 * must outlive it.
 */
#include "tabs/LinhaVenda.h"

#include "core/DisplayColumns.h"
#include "core/NumberText.h"
#include "core/udm.h"

#include <utility>

LinhaVenda::LinhaVenda(const RowSet& rs, const Row& r, QString fonte) : rs_(rs), r_(r), fonte_(std::move(fonte)) {}

QVariant LinhaVenda::valor(const QString& coluna) const
{
    const int i = rs_.fieldIndex(coluna);
    return i < 0 ? QVariant() : r_.value(i);
}

QString LinhaVenda::texto(const char* coluna) const
{
    const QVariant v = valor(QLatin1String(coluna));
    return v.isNull() ? QString() : v.toString();
}

double LinhaVenda::exibido(const char* coluna) const
{
    // The value is formatted by the column's display rules and parsed back, so any rounding on
    // screen is also in the result.
    return TextoParaValor(TextoExibicao(fonte_, QLatin1String(coluna), [this](const QString& c) { return valor(c); }));
}

QString LinhaVenda::inteiro(const char* coluna) const
{
    // "007" gives "7"; "12a", empty or null gives "0".
    return QString::number(valor(QLatin1String(coluna)).toString().trimmed().toLongLong());
}

VendaEmCurso::VendaEmCurso()
    : linhas(dm().dblocal.Select(QStringLiteral("select * from vendanfce order by item_na_venda"))),
      complementos(
          dm().dblocal.Select(QStringLiteral("select item,codigo,descricao,valor from vendanfce2 order by qv_id")))
{}

// The pointers lead into `complementos`, so they hold only while this object lives and that set is
// unchanged.
std::vector<const Row*> VendaEmCurso::complementosDa(qint64 item_na_venda) const
{
    std::vector<const Row*> out;
    for (const Row& a : complementos.rows)
        if (a.value(0).toLongLong() == item_na_venda)
            out.push_back(&a);
    return out;
}
