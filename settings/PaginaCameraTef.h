#pragma once
// "Câmera/TEF" of "Integrações - Câmera / TEF": this workstation's IP camera
// and picture quality, the file-exchange card program (folder, command and
// wait), the Payer agent's address and command, and the Pay Go terminal.
#include "settings/SettingsPage.h"

class QCheckBox;
class QComboBox;

class PaginaCameraTef : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaCameraTef(Tfrmconfigdados& form);

    void Carregar() override;
    bool Salvar() override;
    // "Testar": the camera capture into "foto.jpg" of the program folder.
    void TestarCamera();

    // The quality kept between 10 and 100: empty or below 10 is 60, above
    // 100 is 100.
    static int QualidadeValida(const QString& texto);

    QLineEdit *edtendereco_camera, *edtcompressao, *edtintegra_tef, *edttefcomando, *edttefespera, *edtpayerendereco,
        *edtpayercomando, *edtcodempresa, *edtcodfilial, *edtcodterminal, *edtenderecoservidor, *edtoperador,
        *edtportapinpad;
    QCheckBox *cb_paygo, *cb_comprovante_reduzido;
    QComboBox* cb_qrcode;
    QPushButton *bttestar, *btpastatef;
};
