#include "core/LinhaLida.h"

#include "core/AbntRounding.h"
#include "core/udm.h"

namespace {

// The column RowSet::fieldIndex finds (the first whose name matches in any
// case). A builder names most columns as they were made: an exact match is
// seen without folding the case of both names, which costs some hundred
// instructions a value.
int Coluna(const RowSet& rs, QLatin1StringView nome)
{
    for (int i = 0; i < rs.fields.size(); ++i) {
        const QString& campo = rs.fields[i].name;
        if (campo.size() == nome.size() && (campo == nome || campo.compare(nome, Qt::CaseInsensitive) == 0))
            return i;
    }
    return -1;
}

} // namespace

QVariant LinhaLida::valor(const char* coluna) const
{
    return row_ ? row_->value(Coluna(rs_, QLatin1StringView(coluna))) : QVariant();
}

double LinhaLida::dinheiro(const char* coluna) const { return ArredondaABNT(numero(coluna), 2); }

Leitura Ler(const QString& sql, const SqlParams& params) { return {dm().dbdados.Select(sql, params)}; }
