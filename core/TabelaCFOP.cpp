/*
 * Turns the carried CFOP text into code and description pairs, and copies them into the `cfop`
 * table when it has no row. The count and all the inserts run within one transaction, committed
 * only after the last batch, and a table that already holds rows ends the call with 0.
 */
#include "core/TabelaCFOP.h"

#include "core/Database.h"
#include "core/Transaction.h"

#include <algorithm>

namespace {

// Rows per statement: few round trips to a server, far below either
// engine's limit of bound values.
constexpr std::size_t kLinhasPorComando = 250;

} // namespace

std::vector<CodigoCFOP> TabelaCFOP()
{
    std::vector<CodigoCFOP> out;
    const QString texto = QString::fromUtf8(TextoTabelaCFOP());
    for (const QStringView linha : QStringView(texto).split(u'\n', Qt::SkipEmptyParts)) {
        if (linha.startsWith(u'#'))
            continue;
        const qsizetype separador = linha.indexOf(u';');
        // indexOf gives -1 without a ";" and 0 when the line starts with one; both are skipped.
        // Only the first ";" splits, so a description may contain others.
        if (separador <= 0)
            continue;
        out.push_back({linha.left(separador).trimmed().toString(), linha.mid(separador + 1).trimmed().toString()});
    }
    return out;
}

int CarregarTabelaCFOP(Database& banco)
{
    Transaction tx(banco);
    if (banco.SelectValue(QStringLiteral("select count(*) from cfop")).toInt() > 0)
        return 0;
    const std::vector<CodigoCFOP> codigos = TabelaCFOP();
    // With 600 codes the batches are 0-249, 250-499 and 500-599; a full one binds 500 values, two
    // per row.
    for (std::size_t inicio = 0; inicio < codigos.size(); inicio += kLinhasPorComando) {
        const std::size_t fim = std::min(codigos.size(), inicio + kLinhasPorComando);
        QString sql = QStringLiteral("insert into cfop (codigo,descricao) values ");
        QVariantList valores;
        for (std::size_t i = inicio; i < fim; ++i) {
            sql += i == inicio ? QStringLiteral("(?,?)") : QStringLiteral(",(?,?)");
            valores << codigos[i].codigo << codigos[i].descricao;
        }
        banco.Exec(sql, SqlParams(valores));
    }
    tx.commit();
    return static_cast<int>(codigos.size());
}
