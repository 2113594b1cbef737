#pragma once
// What the delivery panel does to a delivery sale's stage steps (`cupom7`)
// and delivery record (`cupom8`): execute the current stage, revert a step
// marked in error, close the delivery. Each change runs in one transaction
// of the shop's database and is guarded so that a terminal working from a
// list read before another terminal's change stamps nothing twice and never
// moves a delivery back.
#include <QList>
#include <QString>

#include <optional>

// One step of a delivery, in the stored order of its steps.
struct PassoEntrega {
    qint64 codigo_status = 0;
    QString ordem;
    QString descricao;
    bool painel = false; // the stage shows on the panel
    bool responsavel = false; // entering the stage asks for the courier
    bool executado = false;
};

QList<PassoEntrega> PassosDaEntrega(qint64 numero);
// The step after the stage `etapa` among `passos` (none for the last one).
std::optional<PassoEntrega> PassoSeguinte(const QList<PassoEntrega>& passos, qint64 etapa);

// Stamps the step of the stage `etapa` executed (once) and, while the
// delivery still stands at that stage, moves it to `proximo` (naming the
// courier `entregador` when not empty) or, without a next step, finishes it
// with the delivery moment.
void ExecutarEtapa(qint64 numero, qint64 etapa, const std::optional<PassoEntrega>& proximo, const QString& entregador);
// Clears the execution of the step `codigo_status` and puts the delivery at
// its first panel step not executed (none: no stage, it leaves the list).
void ReverterEtapa(qint64 numero, qint64 codigo_status);
// Stamps every pending panel step and finishes the delivery; a pending
// stage not shown on the panel becomes its stage.
void EncerrarEntrega(qint64 numero);

// The sale was paid through an integrated card or PIX transaction
// (`cupom2.tpIntegra` 1) other than an order's advance, or has its NFC-e
// issued: deleting it would lose what the provider or the tax authority
// holds.
bool VendaComPagamentoEletronicoOuNFCe(qint64 numero);
