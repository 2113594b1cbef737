#pragma once
// Tfrmedtitem ("Alteração de Ítem", "Edição de ítem do convênio"): one entry
// of a client's account written by hand, a new one (`novo`) for the account
// screen's client or a change to the account screen's current entry. Any
// type 0 to 6, with an agreement id and a due date (empty: none).
#include "clients/FichaFinanceira.h"

#include <QDialog>
#include <QList>

class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;

class Tfrmedtitem : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmedtitem(QWidget* parent = nullptr);

    bool novo = true;
    // The client of a new entry (the account screen's `edtcodigo`).
    int cliente = 0;
    // The entry a change rewrites (the account screen's current row).
    LancamentoFicha lancamento;
    // After a save: the movement number written (a new entry's new one).
    double movimento = -1;

    QLabel* titulo;
    QLineEdit* edtdata;
    QLineEdit* edtdescricao;
    QLineEdit* edtdocumento;
    QLineEdit* edtvalor;
    QLineEdit* edtcredito;
    QLineEdit* edtdesconto;
    QLineEdit* edtid;
    QLineEdit* edtvencimento;
    QGroupBox* rgtipo;
    QPushButton* btsalva;
    QPushButton* btcancela;

    // The fields from the entry (or a new one of type 5 dated today), the
    // date selected.
    void FormActivate();
    // The type chosen (the item index of "Tipo de lançamento"); -1: none.
    int ItemIndex() const;
    void SetItemIndex(int tipo);
    // "&Salvar": writes the entry; true when written (the form then closes).
    // A statement the database refuses is shown and nothing is kept.
    bool btsalvaClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // What leaving a field does: an invalid date becomes today, the amounts
    // are reformatted.
    void corrigeCampos();
    QList<QRadioButton*> tipos_;
};
