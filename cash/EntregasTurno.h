#pragma once
// The delivery orders of a shift ("Entregas" of the reports screen),
// whatever their state, filtered by stage and deliverer; closing, finishing
// and setting the deliverer of one order, each in one transaction; and the
// deliveries statement for the receipt printer.
#include <QDateTime>
#include <QList>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <optional>
#include <utility>

class Database;

// "00 - Tudo", then `ordem` + " " + `descricao` of every stage in `ordem`
// order.
QStringList EtapasDaEntrega(Database& banco);

struct FiltroEntregas {
    int turno = 0;
    QString etapa; // the chosen combo item; the first ("00 - Tudo") or empty: every stage
    bool primeiraEtapa = true; // the first item is chosen
    std::optional<int> entregador; // only when both the code and the name are filled
};

// The delivery statement with its named parameters (":ordem",
// ":entregador", ":turno"), ordered by the current step's programmed moment.
struct ConsultaEntregas {
    QString sql;
    QList<std::pair<QString, QVariant>> parametros;
};
ConsultaEntregas ConsultaEntregasTurno(const FiltroEntregas& f);

// "F2 - Encerrar": each panel step not executed is executed now; a step of
// a stage off the panel not executed makes that stage the order's (with
// its `ordem`, as the delivery panel keeps them) and delivers it now. False, writing nothing, when no step is left to
// update.
bool EncerrarPedido(Database& banco, int numero, const QDateTime& agora);
// "F6 - Finalizar": the last stage (in `ordem` order) becomes the order's,
// delivered at the moment it already has (each part now when missing), and
// every step not executed is executed now.
void FinalizarPedido(Database& banco, int numero, const QDateTime& agora);
// "F3": the order's deliverer.
void DefinirEntregador(Database& banco, int numero, int entregador);

struct LinhaExtrato {
    QString numero;
    QString produtos, taxa, total; // money texts as listed
    QString entrega; // delivery time as listed
};
struct MarcasImpressora {
    QString negrito, fimNegrito, comprimido, fimComprimido;
};
// The statement's lines for a printer of `largura` columns; the deliverer
// line only with a code.
QStringList LinhasExtratoEntregas(const QList<LinhaExtrato>& linhas, const QString& codigoEntregador,
                                  const QString& nomeEntregador, const QString& produtos, const QString& taxa,
                                  const QString& total, int largura, const MarcasImpressora& marcas);
