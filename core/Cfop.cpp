/*
 * Converts a CFOP between its typed four figures and its kept three: "5102" is kept as "102" and
 * shown as "5102" again. Refusals return no value and set the notice.
 */
#include "core/Cfop.h"

#include "core/udm.h"

#include <algorithm>

namespace {

bool soAlgarismos(const QString& t)
{
    // Accepts ASCII figures only and is true for an empty text, so callers check the size too.
    return std::all_of(t.begin(), t.end(), [](QChar c) { return c >= u'0' && c <= u'9'; });
}

} // namespace

QString CfopParaExibir(const QString& guardado)
{
    const QString t = guardado.trimmed();
    return t.size() == 3 && soAlgarismos(t) ? QStringLiteral("5") + t : t;
}

std::optional<QString> CfopParaGuardar(const QString& digitado, QString& motivo)
{
    const QString t = digitado.trimmed();
    if (t.isEmpty())
        return t;
    if (t.size() != 4 || !soAlgarismos(t)) {
        motivo = QString::fromUtf8("O CFOP tem 4 algarismos (ex.: 5102). \"%1\" não é um CFOP !").arg(t);
        return std::nullopt;
    }
    if (t.front() != u'5') {
        motivo = QString::fromUtf8("Informe o CFOP de venda dentro do estado, que começa com 5 (ex.: 5102) !");
        return std::nullopt;
    }
    if (HasDm()) {
        Database& banco = dm().dbdados;
        // An empty table refuses nothing; without a data module this test is skipped.
        if (banco.SelectValue(QStringLiteral("select count(*) from cfop")).toInt() > 0
            && banco.SelectValue(QStringLiteral("select count(*) from cfop where codigo=?"), {t}).toInt() == 0) {
            motivo = QString::fromUtf8("O CFOP %1 não consta na tabela de CFOP !").arg(t);
            return std::nullopt;
        }
    }
    return t.right(3);
}
