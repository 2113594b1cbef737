/*
 * Divides an oversized document by moving its surplus item rows under a copied header. The
 * refusals come first and write nothing; the rest runs in one transaction as a chain: number the
 * items, sum the surplus shares, copy the header, move the rows, reduce the source, total both.
 * Each step relies on the item numbers or amounts left by the one before. One call makes one new
 * document, so a source of 1200 items leaves 700 in it.
 */
#include "nfe55/ParticaoNFe.h"

#include "core/Counters.h"
#include "core/LinhaLida.h"
#include "core/SchemaManifest.h"
#include "core/Transaction.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/TabelasNFe.h"

#include <QSet>

namespace {

// Header columns that belong to one issued note and never to its copy.
bool ColunaDaEmissao(const QString& coluna)
{
    // Entries must be in lower case, because the column name is lowered before the lookup.
    static const QSet<QString> kColunas = {
        QStringLiteral("numero"),
        QStringLiteral("cnf"),
        QStringLiteral("nnf"),
        QStringLiteral("enviada"),
        QStringLiteral("cancelada"),
        QStringLiteral("inutilizada"),
        QStringLiteral("enviada_contingencia"),
        QStringLiteral("nfe_enviada_ao_ftp"),
        QStringLiteral("id"),
        QStringLiteral("chave"),
        QStringLiteral("protocolo"),
        QStringLiteral("motivo_cancelamento"),
        QStringLiteral("data_cancelamento"),
        QStringLiteral("hora_cancelamento"),
    };
    const QString c = coluna.toLower();
    return kColunas.contains(c) || c.startsWith(QLatin1String("arquivo_xml_"));
}

} // namespace

ParticaoNFe ParticionarNFe(int numero)
{
    // Starts as Inexistente, which is what the early return for an unknown number hands back.
    ParticaoNFe r;
    const Leitura origem = Ler(QStringLiteral("select * from nfe where numero=?"), {numero});
    const LinhaLida nfe = origem.primeira();
    if (!nfe.existe())
        return r;
    // A flag that gives no value counts as not set.
    if (FlagDoCampo(nfe.valor("enviada")).value_or(false) || FlagDoCampo(nfe.valor("cancelada")).value_or(false)
        || FlagDoCampo(nfe.valor("inutilizada")).value_or(false)) {
        r.resultado = ResultadoParticao::JaEmitida;
        return r;
    }
    Database& banco = dm().dbdados;
    // Rows are counted instead of taking the highest `item`, since the numbers are only put in
    // sequence further down.
    if (banco.SelectValue(QStringLiteral("select count(*) from nfe1 where numero=?"), {numero}).toInt()
        <= kMaximoItensNFe) {
        r.resultado = ResultadoParticao::DentroDoLimite;
        return r;
    }
    // Taken after the checks, so a refused split uses up no movement number.
    const double movimento = ProximoMovimento();

    Transaction tx(banco);
    // Items numbered 1..n in their order and the freight and expenses
    // shared over them: what goes is what shows above the 500th.
    RecalcularTotaisNFe(numero);
    // The shares must be summed before the rows move: afterwards this filter on number and item
    // would no longer find them.
    const Leitura partes =
        Ler(QStringLiteral("select coalesce(sum(VL_Frete_Distribuido),0) as frete,"
                           "coalesce(sum(VL_Despesas_Distribuido),0) as despesas from nfe1 where numero=? and item>?"),
            {numero, kMaximoItensNFe});
    const Currency frete = partes.primeira().centavos("frete");
    const Currency despesas = partes.primeira().centavos("despesas");
    // `nfe` was read before the recalculation, so the amounts to subtract from are read again
    // here.
    const Leitura recalculada =
        Ler(QStringLiteral("select Total_ICMSTot_vFrete,Total_ICMSTot_vOutro from nfe where numero=?"), {numero});

    ColunasNFe colunas;
    // The copy follows the schema, so a column added there is carried over unless ColunaDaEmissao
    // names it. Totals copied from the earlier reading are provisional until the new document is
    // recomputed.
    for (const SchemaColumn& c : SchemaManifest::table("nfe")->columns) {
        const QString nome = QLatin1String(c.name);
        if (!ColunaDaEmissao(nome))
            colunas.append({nome, nfe.valor(c.name)});
    }
    colunas.append({QStringLiteral("cNF"), static_cast<qint64>(movimento)});
    colunas.append({QStringLiteral("nNF"), 0});
    colunas.append({QStringLiteral("enviada"), false});
    colunas.append({QStringLiteral("cancelada"), false});
    colunas.append({QStringLiteral("inutilizada"), false});
    // Both columns are already in the list, so their values are replaced in place; appending them
    // would name each twice in the insert.
    for (auto& [nome, valor] : colunas) {
        if (nome == QLatin1String("Total_ICMSTot_vFrete"))
            valor = ColunaDaMoeda(frete);
        else if (nome == QLatin1String("Total_ICMSTot_vOutro"))
            valor = ColunaDaMoeda(despesas);
    }
    r.novo = InserirLinhaNFe("nfe", colunas, "numero").toInt();

    // The rows themselves move: every column of an item goes with it.
    banco.Exec(QStringLiteral("update nfe1 set numero=?,item=item-? where numero=? and item>?"),
               {r.novo, kMaximoItensNFe, numero, kMaximoItensNFe});
    const LinhaLida ficou = recalculada.primeira();
    // The source keeps the difference, not a fresh sum of its shares, so no cent is lost between
    // the two. Freight of 100.00 with 30.00 on the moved items leaves 70.00 here and 30.00 there.
    AtualizarLinhaNFe(
        numero,
        {{QStringLiteral("Total_ICMSTot_vFrete"), ColunaDaMoeda(ficou.centavos("Total_ICMSTot_vFrete") - frete)},
         {QStringLiteral("Total_ICMSTot_vOutro"), ColunaDaMoeda(ficou.centavos("Total_ICMSTot_vOutro") - despesas)}});
    // Both are totalled only now, when the rows and the header amounts are in their final place.
    RecalcularTotaisNFe(numero);
    RecalcularTotaisNFe(r.novo);
    tx.commit();
    r.resultado = ResultadoParticao::Particionada;
    return r;
}
