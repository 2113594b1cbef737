#pragma once
// "Entregas": the delivery orders of the working shift, whatever their
// state (cash/EntregasTurno.h), filtered by stage and deliverer on the data
// module's delivery query (its standard statement comes back when the
// screen closes); closing, finishing and setting the deliverer of the
// selected order, and the deliveries statement on the receipt printer. Rows
// take their stage's colours.
#include "cash/EntregasTurno.h"

#include <QStringList>
#include <QWidget>

class QComboBox;
class QLineEdit;
class QTableView;
class Tfrmresumocaixa;

class AbaEntregas : public QWidget {
    Q_OBJECT
public:
    AbaEntregas(Tfrmresumocaixa& tela, QWidget* parent);

    QComboBox* cbetapa_entrega;
    QLineEdit* edtgarcom;
    QLineEdit* edtnomegarcom;
    QTableView* dbgridentregas;
    QLineEdit* edttotal_prod_entrega;
    QLineEdit* edttaxa_entrega;
    QLineEdit* edttotal_entrega;

    // Showing the sub-tab: the stage combo filled ("00 - Tudo" chosen) and
    // the list filtered.
    void mostrar();
    // "Filtrar entregas".
    void filtrar();
    // "F2 - Encerrar".
    void encerrar();
    // "F6 - Finalizar".
    void finalizar();
    // "F3 - informar/trocar entregador".
    void trocarEntregador();
    // "F5 - Extrato": the statement of the listed orders for `largura`
    // columns with those tags, and its print on the receipt printer.
    QStringList linhasExtrato(int largura, const MarcasImpressora& marcas) const;
    void extrato();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int pedidoSelecionado() const; // 0: none
    void reabrir(int posicionarEm, int linha);
    Tfrmresumocaixa& tela_;
};
