#pragma once
// Tfrmpix_tela2: the customer's copy of the PIX form on the workstation's
// second monitor (payment form, amount, message, seconds and QR code). It
// is made only when a second monitor exists.
#include "payments/PaineisPagamento.h"

#include <QWidget>

class QLabel;

class Tfrmpix_tela2 : public QWidget, public PaineisPagamento {
    Q_OBJECT
public:
    explicit Tfrmpix_tela2(QWidget* parent = nullptr);

    QLabel* qrcode;

    // On the second monitor: its left edge plus 20 pixels, its size. False
    // (and not placed) when there is only one.
    bool PosicionarNoSegundoMonitor();
};

class QVBoxLayout;

// The panels both PIX forms show, one under the other in the column
// returned: title ("PIX - Comunicando"), payment form, amount, QR code,
// message and seconds.
QVBoxLayout* CriarPaineisPix(QWidget* form, PaineisPagamento& p, QLabel*& qrcode);
