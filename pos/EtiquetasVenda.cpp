/*
 * Turns the lines of the sale in progress, read from the local vendanfce table, into a label list
 * and passes it to a hook of the printing services. Apart from that, it refills the etiq2 table in
 * the main database from a script file that is used once.
 */
#include "pos/EtiquetasVenda.h"

#include "core/FileRoutines.h"
#include "core/ProgramFolder.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "platform/sound/Sound.h"
#include "core/ColumnValues.h"

#include <QFile>

#include <cmath>

namespace {

using colunas::texto;

// The dataset's float-to-text: no thousands separator, decimal comma, no
// trailing zeros.
QString precoTexto(double valor) { return QString::number(valor, 'g', 15).replace(QLatin1Char('.'), QLatin1Char(',')); }

} // namespace

QList<EtiquetaProduto> EtiquetasDaVenda()
{
    QList<EtiquetaProduto> out;
    const RowSet rs = dm().dblocal.Select(
        QStringLiteral("select ref,barra,descricao,un,qtde,valor_liq_unitario from vendanfce order by item_na_venda"));
    for (const Row& r : rs.rows) {
        EtiquetaProduto e{texto(r.value(0)), texto(r.value(1)), texto(r.value(2)).left(60), texto(r.value(3)),
                          precoTexto(r.value(5).toDouble())};
        // The fraction is dropped, and a zero or negative quantity adds no label.
        const auto n = static_cast<qint64>(std::trunc(r.value(4).toDouble()));
        for (qint64 i = 0; i < n; ++i)
            out << e;
    }
    return out;
}

void ImprimirEtiquetasDaVenda()
{
    const QList<EtiquetaProduto> tbletiquetas = EtiquetasDaVenda();
    // With no hook installed the list is simply discarded, without a message.
    if (servicosImpressao().EtiquetadoraGrafica)
        servicosImpressao().EtiquetadoraGrafica(tbletiquetas);
}

void btetiquetasClick()
{
    if (dm().dblocal.SelectValue(QStringLiteral("select count(*) from vendanfce")).toInt() == 0) {
        currentSound().beep();
        MostraAlerta(QStringLiteral("Selecione produtos para imprimir !"), 0);
        return;
    }
    ImprimirEtiquetasDaVenda();
}

void RecarregarCamposEtiqueta()
{
    // Row 64 marks a catalogue already loaded; while it is there, the file is not even looked for.
    Database& banco = dm().dbdados;
    if (!banco.Select(QStringLiteral("select codigo from etiq2 where codigo=64")).rows.empty())
        return;
    const QString arquivo = ProgramFolder::file(QStringLiteral("etiq2.txt"));
    if (!QFile::exists(arquivo))
        return;
    const QString script = LeArquivoTexto(arquivo);
    {
        // The inner block ends the transaction before the file is removed, so an error in the
        // script leaves the function with the file still there for another try.
        Transaction tx(banco);
        banco.Exec(QStringLiteral("delete from etiq2"));
        banco.ExecScript(script);
        tx.commit();
    }
    QFile::remove(arquivo);
}
