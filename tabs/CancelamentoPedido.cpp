/*
 * Composes the cancellation slip of one batch as a list of printer lines and sends it to the
 * printer. Composing is separate from printing, so the lines can be had without a printer job.
 */
#include "tabs/CancelamentoPedido.h"

#include "core/HoraDaLoja.h"
#include "core/Clock.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "platform/escpos/RawText.h"
#include "printing/PrinterCommands.h"
#include "printing/TextPrinting.h"

using qvescpos::TextoLiteral;

QStringList LinhasCancelamentoPedido(qint64 numero, int pedido)
{
    Database& banco = dm().dbdados;
    const RowSet pre = banco.Select(QStringLiteral("select id1,id2 from pre where numero=?"), {numero});
    // An empty list is the sign for the printing function to send nothing, not even a cut.
    if (pre.rows.empty())
        return {};
    // Items of a batch may carry different times, and the earliest one is printed. It comes from
    // the batch's own rows, so they must still carry this batch number when the slip is composed.
    const QVariant momento = banco.SelectValue(
        QStringLiteral("select min(data_hora_pedido) from pre1 where numero=? and pedido_numero=?"), {numero, pedido});
    const auto expandido = [](const QString& texto) { return TagAtivaExpandido() + texto + TagDesativaExpandido(); };
    const QString regua = RepeteCaractere(u'-', LarguraImpressora());
    QStringList out{expandido(QStringLiteral("  * CANCELAMENTO *")),
                    regua,
                    QString(),
                    expandido(QStringLiteral("Ordem geral:") + QString::number(numero)),
                    expandido(QStringLiteral("Pedido.....:") + QString::number(pedido)),
                    expandido(QStringLiteral("Comanda ID.:") + TextoLiteral(pre.rows.front().value(0).toString())),
                    expandido(QStringLiteral("Comanda....:") + TextoLiteral(pre.rows.front().value(1).toString())),
                    QString(),
                    QStringLiteral("Dt.Pedido.:") + DataHoraImpressa(momento.toDateTime()),
                    QStringLiteral("Dt.Cance..:") + AgoraImpresso(),
                    QString(),
                    regua,
                    QStringLiteral(" ") + TagBeep()};
    // Blank lines push the last text past the blade before the cut that follows.
    for (int i = 0; i < AvancoImpressora(); ++i)
        out << QStringLiteral(" ");
    out << QStringLiteral(" ") + TagGuilhotina();
    return out;
}

void ImprimirCancelamentoPedido(qint64 numero, int pedido)
{
    const QStringList linhas = LinhasCancelamentoPedido(numero, pedido);
    if (!linhas.isEmpty())
        ImprimirLinhas(linhas);
}
