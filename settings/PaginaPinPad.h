#pragma once
// "Pin Pad" of "Integrações - Câmera / TEF": the serial port and line
// settings of this workstation's pin pad, and "Detectar PIN PAD", which opens
// and closes the pin pad on each serial port of the computer in turn.
#include "settings/SettingsPage.h"

#include <QStringList>

class QCheckBox;
class QComboBox;

class PaginaPinPad : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaPinPad(Tfrmconfigdados& form);

    void Carregar() override;
    bool Salvar() override;
    // "Detectar PIN PAD": the first port where the pin pad opened and closed
    // goes into the port field (not saved); true when one did.
    bool DetectarPinPad();

    // The serial ports of the computer: ttyS*, ttyUSB* and ttyACM* of
    // `pasta`, at most 64, in order.
    static QStringList PortasSeriais(const QString& pasta);
    QString pastaDispositivos = QStringLiteral("/dev");

    QLineEdit* edt_porta_pinpad;
    QComboBox *cmbBaudRate, *cmbDataBits, *cmbParity, *cmbStopBits, *cmbHandShaking;
    QCheckBox *chHardFlow, *chSoftFlow;
    QPushButton* btdetectar;
};
