#pragma once
// Tfrmtrocamesacomanda ("ALterar a mesa da comanda"): the tab's code,
// number, table and value, and the new table it moves to (empty: the tab
// leaves its table). The old table is freed when no open tab is left on it
// and the new one taken when it was free.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TecladoNumerico;

class Tfrmtrocamesacomanda : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmtrocamesacomanda(qint64 numero, QWidget* parent = nullptr);

    QLineEdit *edtbarra, *edtcomanda, *edtmesaatual, *edtvalor, *edtmesa;
    QPushButton *btsalvar, *btcancelar;
    TecladoNumerico* teclado;

    // "&Salvar" / ENTER: true when the tab's table changed.
    bool btsalvarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 numero_;
};
