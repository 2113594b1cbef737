#pragma once
// Tfrmconsultacnpjcaptcha ("Consulta CNPJ"): asks the federal company
// registry for a CNPJ behind a captcha, through the installed registry
// backend. A fresh captcha comes with every showing and with "Nova
// CAPTCHA". The caller presets `edtcnpj` and reads the result edits after
// the dialog closed; an empty razão social means nothing was confirmed.
#include <QDialog>

class QLabel;
class QLineEdit;
class QListWidget;
class QPushButton;

class Tfrmconsultacnpjcaptcha : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmconsultacnpjcaptcha(QWidget* parent = nullptr);

    QLineEdit *edtcnpj, *edtcaptcha;
    QLabel* Imagem;
    QLineEdit *EditTipo, *EditRazaoSocial, *EditPorte, *EditAbertura, *EditFantasia, *EditEndereco, *EditNumero,
        *EditComplemento, *EditBairro, *EditCidade, *EditUF, *EditCEP, *EditSituacao, *EditCNAE1, *EditEmail,
        *EditTelefone;
    QListWidget* ListCNAE2;
    QPushButton *ButBuscar, *btnovacaptcha, *btconfirmar, *btcancelar;

    // A new captcha picture; the captcha field emptied, the CNPJ selected.
    void NovaCaptcha();
    // "Consultar": only with a valid CNPJ and a captcha typed.
    void ButBuscarClick();
    void btconfirmarClick();
    // "ESC - Cancelar": every result emptied.
    void btcancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QList<QLineEdit*> resultados() const;
};
