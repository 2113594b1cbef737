/*
 * Ties an order's advance to the sale that consumes it through a document text carrying the
 * movement number. The text is built and parsed here, and the same form is searched in cupom2.dup
 * to tell whether an advance was already used. AdiantamentosIndisponiveis applies these checks to
 * the payment lines against the order held in terminal().
 */
#include "pos/AdiantamentoNaVenda.h"

#include "core/Database.h"
#include "core/NumberText.h"
#include "core/udm.h"
#include "pos/TerminalState.h"

#include <QStringList>

namespace {

const QString kPrefixo = QStringLiteral("ADT-");

} // namespace

// The cast to an integer keeps the number in plain digits: 1234567.0 gives "ADT-1234567", where
// formatting the double directly would give "1.23457e+06".
QString DocumentoAdiantamento(double movimento) { return kPrefixo + QString::number(qint64(movimento)); }

std::optional<double> MovimentoDoAdiantamento(const QString& documento)
{
    if (!documento.startsWith(kPrefixo))
        return std::nullopt;
    bool ok = false;
    // The whole remainder must be a number, so "ADT-" and "ADT-12x" both yield nothing.
    const qint64 movimento = documento.mid(kPrefixo.size()).toLongLong(&ok);
    if (!ok)
        return std::nullopt;
    return static_cast<double>(movimento);
}

bool AdiantamentoUsado(Database& banco, double movimento)
{
    // min() returns one row even when nothing matches, with a null value, so null means unused. A
    // null venda_estornada counts as not reversed.
    return !banco
                .SelectValue(QStringLiteral("select min(c.numero) from cupom2 c,cupom v where c.dup=? and "
                                            "v.numero=c.numero and coalesce(v.venda_estornada,false)<>true"),
                             {DocumentoAdiantamento(movimento)})
                .isNull();
}

bool AdiantamentoDisponivel(Database& banco, qint64 pedido, double movimento)
{
    return !banco
                .Select(QStringLiteral("select numero from pre2 where numero=? and movimento=? and "
                                       "coalesce(estornado,false)<>true"),
                        {pedido, movimento})
                .rows.empty()
           && !AdiantamentoUsado(banco, movimento);
}

QStringList AdiantamentosIndisponiveis(const QList<PagamentoComDocumento>& linhas)
{
    QStringList out;
    const TPedido& pedido = terminal().pedido_geral_sistema;
    for (const PagamentoComDocumento& p : linhas) {
        const std::optional<double> movimento = MovimentoDoAdiantamento(p.documento);
        // Lines without an advance document are passed over. When no order is loaded, each advance
        // line is reported without a query.
        if (movimento && !(pedido.carregada && AdiantamentoDisponivel(dm().dbdados, pedido.numero, *movimento)))
            out << p.forma + QStringLiteral(" R$ ") + FormataValor(p.valor).trimmed();
    }
    return out;
}
