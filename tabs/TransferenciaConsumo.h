#pragma once
// Moving consumption from one open tab to another: the items this
// workstation marked (a transfer) or every active item (merging the two
// tabs) are copied into the target as one new batch and stay in the source
// as transferred (Status_item 4, "TRANSFERIDO PARA COMANDA <target>"). The
// target is the open record the operator named by its number, or a new tab
// made for it. All of it is one transaction under the code keys of a new
// target and the record keys of both tabs: the target, every move, both
// totals and the closing of a source left without active items (its table
// freed when no open tab sits there) are written together or not at all.
// Each item is moved only while it is still active, so one another
// workstation paid or moved meanwhile is skipped, never copied.
#include <QString>

struct TransferenciaConsumo {
    qint64 origem = 0; // the source tab (pre.numero)
    QString comanda; // the target's number as typed (its id2)
    qint64 destino = 0; // the open target found for it; 0: make a new tab
    QString mesa; // a new target's table; the found target's, for the log
    bool juntar = false; // merge: every active item, marked or not
    QString consumo; // "Consumo a transferir R$" as shown, for the log
};

enum class ResultadoTransferencia {
    Feita,
    MesmaComanda, // the target is the source
    MesaExigida, // a new target without a table where the shop requires one
    MesaEmUso, // a new target's table holds an open tab and a table holds one tab
    NaoPodeSerCriada, // an open record with that number appeared: nothing is moved
    DestinoFechado, // the target found is no longer open
    NadaMovido, // nothing active (and marked) to move
};

struct TransferenciaFeita {
    ResultadoTransferencia resultado = ResultadoTransferencia::NadaMovido;
    qint64 destino = 0;
    int pedido = 0; // the target's batch the items formed
    int movidos = 0;
    bool origemFechada = false;
};

TransferenciaFeita TransferirConsumo(const TransferenciaConsumo& t);

// The open record a target number names (any kind, other than the source);
// 0 when none.
qint64 ProcurarComandaDestino(const QString& comanda, qint64 origem);
