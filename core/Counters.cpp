#include "core/Counters.h"

#include "core/Transaction.h"
#include "core/udm.h"

namespace Counters {

qint64 next(Database& banco, const char* column)
{
    const QString c = QString::fromLatin1(column);
    Transaction tx(banco);
    banco.Exec(QStringLiteral("update sistema set %1=%1+1;").arg(c));
    const QVariant read = banco.SelectValue(QStringLiteral("select %1 from sistema;").arg(c));
    qint64 value = read.isNull() ? 0 : read.toLongLong();
    if (value == 0) {
        banco.Exec(QStringLiteral("update sistema set %1=1;").arg(c));
        value = 1;
    }
    tx.commit();
    return value;
}

void atLeast(Database& banco, const char* column, qint64 value)
{
    const QString c = QString::fromLatin1(column);
    banco.Exec(QStringLiteral("update sistema set %1=? where coalesce(%1,0)<?;").arg(c), {value, value});
}

} // namespace Counters

namespace {
int next(const char* column) { return static_cast<int>(Counters::next(dm().dbdados, column)); }
} // namespace

double ProximoMovimento() { return static_cast<double>(Counters::next(dm().dbdados, "movimento")); }

int ProximoCupom() { return next("CUPOM_Seq_Numero"); }
int ProximoTicket() { return next("TICKET_Seq_Numero"); }
int ProximoCaixa() { return next("CAIXA_Seq_Numero"); }
int ProximoContaPagar() { return next("CP_Seq_Numero"); }
int ProximoCodigoBarras() { return next("PRODUTOS_Seq_Codigo_Barras"); }
int ProximaCompra() { return next("COMPRA_Seq_Numero"); }
int ProximoTurno() { return next("TURNO_Seq_Numero"); }
int ProximoCodigoCliente() { return next("CLIENTES_Seq_Codigo"); }
int ProximoLoteFicha() { return next("LOTE_FICHA_Seq_Numero"); }
int ProximaPre() { return next("PRE_Seq_Numero"); }
