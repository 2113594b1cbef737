#pragma once
// Tfrmpainel ("Controle de entrega", "PAINEL DE CONTROLE DE ENTREGAS"): the
// deliveries not finished, each at its current stage (the data module's
// `qrentregas`), late ones in their stage's alarm colours, with the steps of
// the current delivery below. From here the operator executes a stage
// (naming the courier when the next stage wants one), reverts a step marked
// in error, closes or cancels a delivery, edits its observation lines, views
// the sale and reprints its documents. After each change the list is read
// again and goes back to the same delivery.
#include "core/Money.h"

#include <QDialog>

class DataSet;
class GradeColunas;
class QLabel;
class QPushButton;
class QTableView;

class Tfrmpainel : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmpainel(QWidget* parent = nullptr);
    ~Tfrmpainel() override;

    QLabel* lbtitulo;
    QTableView* dbgridentregas;
    QTableView* DBGridetapas;
    QPushButton *btver, *btexecutar, *btobs, *btcomprovante, *btcancelar, *btguia, *btencerrar, *btticket, *btromaneio,
        *btreverter, *btvolta;

    // The steps of the current delivery (cupom7 with their stage's name,
    // order and colours), in their stored order.
    DataSet& tblcupom7() const { return *etapas_; }
    // The delivery the list stands on; 0 when none is listed.
    int numeroAtual() const;

    // Activation: the list's statement set again, both lists read, the
    // focus on the deliveries.
    void FormActivate();
    void btexecutarClick(); // F2
    void btreverterClick(); // "Reverter etapa", the step the steps list stands on
    void btencerrarClick(); // F8
    void btcancelarClick(); // F6
    void btcomprovanteClick(); // F5
    void btobsClick(); // F3
    void btguiaClick(); // F7
    void btticketClick(); // F9
    void btromaneioClick(); // "F10 - Romaneio"
    void btverClick(); // ENTER, double click
    // The panel's keys; true when taken.
    bool tecla(int key);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int r) override;

private:
    void criaGrades();
    void criaBotoes();
    void montaJanela();
    void ligaBotoes();
    void criaEtapas();
    void montaEntregas();
    void montaPassos();
    // Both lists read again, the deliveries list back on `numero` (the first
    // delivery when it is no longer listed).
    void reabrir(int numero);
    void lerEtapas();
    // The sale `numero` on the data module's `tblcupom`; false when gone.
    static bool venda(int numero);
    static Currency totalVenda(int numero);
    void imprimirComprovante(int numero);

    DataSet* etapas_;
    GradeColunas* entregas_ = nullptr;
    GradeColunas* passos_ = nullptr;
    bool ativado_ = false;
};

// ShowDeliveryControl: the panel, modal.
void MostrarPainelEntregas();
