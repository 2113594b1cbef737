#pragma once
// Tfrmtransfconsumocomanda ("Transferência de consumo entre comandas"): the
// source tab as it stands, the consumption this workstation marked, and the
// target named by its number: an open record of that number (its code,
// table and consumption shown) or a new tab made for it on the table typed.
// Saving moves the marked active items (`juntar_comandas` false) or every
// active item (true) in one transaction (tabs/TransferenciaConsumo.h).
#include <QDialog>

class QLineEdit;
class QPushButton;
class TecladoNumerico;

class Tfrmtransfconsumocomanda : public QDialog {
    Q_OBJECT
public:
    Tfrmtransfconsumocomanda(qint64 origem, bool juntar_comandas, QWidget* parent = nullptr);

    bool juntar_comandas;
    // "Comanda Original".
    QLineEdit *edtbarraorigem, *edtcomandaorigem, *edtmesaorigem, *edtconsumoorigem, *edtconsumotransferir;
    // "Comanda para transferir o consumo".
    QLineEdit *edtcomanda, *edtmesa, *edtbarra, *edtconsumonovacomanda, *edtnumero;
    QPushButton *btbusca, *btsalvar, *btcancelar;
    TecladoNumerico* teclado;

    // The target named in "Comanda Nr.": "..." and leaving the field.
    void CarregarComandaDestino();
    // Whether "Mesa Nr." can be edited for the target found.
    void AjustarMesa();
    // "&Salvar" / ENTER in "Mesa Nr.": true when the consumption moved.
    bool btsalvarClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    qint64 origem_;
    QString id2Origem_;
    QString procurada_; // the number the target was last looked up by
    bool salvando_ = false;
};
