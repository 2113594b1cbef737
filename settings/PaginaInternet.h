#pragma once
// "Internet" of "Configurações gerais": the shop's SMTP account (the CA file
// trusted for it is this workstation's), the Payer agent's login and the FTP
// account of the remote approval. Passwords are masked and kept encrypted.
#include "settings/SettingsPage.h"

class QCheckBox;

class PaginaInternet : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaInternet(Tfrmconfigdados& form);

    void Carregar() override;
    bool Salvar() override;

    QLineEdit *edtSmtpHost, *edtSmtpPort, *edtSmtpUser, *edtSmtpPass, *edtsmtpca, *edtpayerlogin, *edtpayersenha,
        *edtaprovacaohost, *edtaprovacaoporta, *edtaprovacaousuario, *edtaprovacaosenha;
    QCheckBox *cbEmailSSL, *cbtls;
    QPushButton* btsmtpca;
};
