#pragma once
// Tfrmcpfcupom ("Identificação do consumidor - Nota Gaúcha"): the CPF or
// CNPJ the consumer wants on the NFC-e of the sale being issued. The caller
// sets `CNPJ_CPF`; an accepted document goes, as typed, to the sale client's
// `cnpj`; the window's close box changes nothing. On a touch terminal the
// dialog is wider and shows a numeric keypad.
#include <QDialog>

class QLineEdit;
class QPushButton;
class TecladoNumerico;

class Tfrmcpfcupom : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcpfcupom(QWidget* parent = nullptr);

    QString CNPJ_CPF;

    QLineEdit* edtcpf; // "CPF ou CNPJ"
    QPushButton* btavancar; // "ENTER - Avançar"
    TecladoNumerico* teclado;

    // The document into the edit; the keypad and the wider window on the
    // touch sales screen (`NFCE_Modo_operacao` 1).
    void FormActivate();
    // Empty, a valid CPF (11 figures) or a valid CNPJ (14 figures) is taken
    // and closes the dialog; anything else is refused with a notice.
    void btavancarClick();
    // ESC: no identification.
    void Esc();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool ativado_ = false;
};

// Shows the dialog modally for the sale client's document; afterwards the
// sale client's `cnpj` holds the consumer's choice.
void MostraIdentificacaoConsumidor(const QString& documento);
