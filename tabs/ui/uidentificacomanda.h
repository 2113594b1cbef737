#pragma once
// Tfrmidentificacomanda ("Identificação de comanda"): before a tab
// terminal's sale is saved, which tab (its number, drawn as the tab's
// EAN-13), at which table (typed or picked on the table map) and for which
// waiter (only through the operator picker) the batch goes. It shows the
// open tab of that number, the table's state and the records on the table,
// and returns the filled `comanda` (an empty id1: nothing to save).
#include "core/RowSet.h"
#include "core/SharedRecords.h"

#include <QDialog>

class DataSet;
class QFrame;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class TecladoNumerico;

class Tfrmidentificacomanda : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmidentificacomanda(QWidget* parent = nullptr);
    ~Tfrmidentificacomanda() override;

    TComanda comanda;
    bool achou_garcom = false;

    QLineEdit *edtcomanda, *edtmesa, *edtbarra, *edtvalor_lancar, *edtgarcom, *edtnomegarcom;
    QLabel* imgbarra; // the barcode drawn
    QPushButton *btmesa, *btgarcom, *btlancar, *btcancelar;
    QFrame* pncomanda; // "COMANDA ENCONTRADA"
    QLineEdit *edtdata, *edthora, *edtlocal, *edtconsumo;
    QFrame* pnmesa;
    QLabel *lbstatusmesa, *lbdescricaomesa;
    QTableView* DBGridcomadas;
    TecladoNumerico* teclado;

    // The sale's value shown, the barcode of tab 0, the number focused.
    void FormActivate();
    // The barcode of the typed number and the open tab that has it.
    void edtcomandaChange();
    // The open tab of the table (when no number is typed), its state and records.
    void edtmesaChange();
    void btmesaClick(); // "..." beside "Mesa": the table map
    void btgarcomClick(); // "..." beside "Garçom": the operator picker
    // The waiter's code typed: his name looked up; false (and a notice)
    // when no user has that code.
    bool edtgarcomEnter();
    void btlancarClick(); // F2: true when the form closed with a tab
    void btcancelarClick(); // ESC
    // Every way out but F2: no tab (empty codes, no values).
    void reject() override;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaCampos();
    void criaPainelEncontrada();
    void criaPainelMesa();
    void criaComandasDaMesa();
    void criaBotoes();
    QLayout* montaCampos();
    void mostraEncontrada(const Row& pre);
    DataSet* comandasDaMesa_;
};
