/*
 * Parses the carried municipality text into records and writes them to `cidades` in batches of
 * multi-row inserts. The parser keeps names as carried; accents and case change only on the way to
 * the database.
 */
#include "core/MunicipiosIBGE.h"

#include "core/Database.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"

namespace {

// Rows per statement: few round trips to a server, far below either
// engine's limit of bound values.
constexpr int kLinhasPorComando = 500;

} // namespace

std::vector<MunicipioIBGE> MunicipiosIBGE()
{
    std::vector<MunicipioIBGE> out;
    const QString texto = QString::fromUtf8(TextoMunicipiosIBGE());
    for (const QStringView linha : QStringView(texto).split(u'\n', Qt::SkipEmptyParts)) {
        const auto partes = linha.split(u';');
        // A line without exactly three fields is skipped, so the count returned covers parsed rows
        // only.
        if (partes.size() != 3)
            continue;
        out.push_back({partes[0].trimmed().toString(), partes[1].trimmed().toString(), partes[2].trimmed().toString()});
    }
    return out;
}

int CarregarMunicipiosIBGE(Database& banco)
{
    Transaction tx(banco);
    // Counted inside the transaction, before the text is parsed, so a filled table costs one
    // query.
    if (banco.SelectValue(QStringLiteral("select count(*) from cidades")).toInt() > 0)
        return 0;
    const std::vector<MunicipioIBGE> municipios = MunicipiosIBGE();
    // 1200 rows would go as 500, 500 and 200.
    for (std::size_t inicio = 0; inicio < municipios.size(); inicio += kLinhasPorComando) {
        const std::size_t fim = std::min(municipios.size(), inicio + kLinhasPorComando);
        QString sql = QStringLiteral("insert into cidades (id,uf,cidade) values ");
        QVariantList valores;
        for (std::size_t i = inicio; i < fim; ++i) {
            // Each group's three marks must match the three values appended below, in column
            // order.
            sql += i == inicio ? QStringLiteral("(?,?,?)") : QStringLiteral(",(?,?,?)");
            const MunicipioIBGE& m = municipios[i];
            valores << m.codigo << m.uf << RemoveAcentos(m.nome).toUpper();
        }
        banco.Exec(sql, SqlParams(valores));
    }
    tx.commit();
    return static_cast<int>(municipios.size());
}
