#pragma once
// Tfrmidpedido ("Identificação de data e hora para o pedido"): before an
// order is saved, the promised delivery day and time, the delivery address
// and fee and four observation lines. F2 copies them into `pedido` and sets
// `salvo` (a day before today is refused, today asked); F3 takes the
// address of the sale's client; ESC leaves `salvo` false.
#include "core/SharedRecords.h"

#include <QDialog>

class QDateEdit;
class QLineEdit;
class QPushButton;
class QTimeEdit;

class Tfrmidpedido : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmidpedido(QWidget* parent = nullptr);

    QDateEdit* edtdata;
    QTimeEdit* edthora;
    QLineEdit *edtendereco, *edtnro, *edtbairro, *edtcidade, *edtuf, *edtcep, *edtcomplemento, *edtreferencia,
        *edtfrete, *edtobs1, *edtobs2, *edtobs3, *edtobs4;
    QPushButton *btlancar, *btcarregarendereco, *btvoltar;

    // The order being saved; F2 writes into it.
    TPedido pedido;
    bool salvo = false;

    // Activation: `salvo` false, the fields from the order being edited, or
    // yesterday, now and the delivery data the record already holds.
    void FormActivate();
    // F3: the sale's client's address, fee and reference.
    void btcarregarenderecoClick();
    // F2: the date rules, then the fields into `pedido`; true when stored.
    bool btlancarClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void armazenar();
};
