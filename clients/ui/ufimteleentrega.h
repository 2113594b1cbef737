#pragma once
// Tfrmfimteleentrega ("Confirmação dos dados para Tele Entrega", "ENTREGA A
// DOMICILIO"): before a delivery sale is paid, the client's name and the
// delivery address with its fee are confirmed (corrections go to the
// client's registry: the address chosen in `cli2`, else `cliente`), the
// minutes the delivery takes give its promised moment, and four lines of
// information go with the sale. Only what the operator changed is written
// back, so an order's one-off address serves the sale without overwriting
// the registry.
#include <QDialog>
#include <QHash>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;

class Tfrmfimteleentrega : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmfimteleentrega(QWidget* parent = nullptr);

    QLabel* lbtitulo;
    QLineEdit *edtnome, *edtfantasia, *edtendereco, *edtnro, *edtcomplemento, *edtbairro, *edtcep, *edtcidade, *edtuf,
        *edtreferencia, *edtfrete, *edttempo, *edtobs1, *edtobs2, *edtobs3, *edtobs4;
    QLineEdit *edtcodigo, *edtcodigo_endereco; // hidden: the client and the cli2 address
    QLabel* lb_dt_hr_entrega;
    QPushButton *btavancar, *btcarregar, *btmaps;
    QTimer* timer;

    // Activation: the registry's data, "30" minutes, a loaded order's
    // delivery data over them; the focus on the minutes.
    void FormActivate();
    // F2: the registry's data again (the minutes are left alone).
    void CarregarDados();
    // ENTER on "ENTER - Avançar" or in the fee, and ESC after reloading.
    void Confirmar();
    // F3: the address on the web map.
    void btmapsClick();
    // The expected moment: now plus the minutes.
    void MostrarPrevisao();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QList<QLineEdit*> camposRegistro() const;
    // What each registry field showed after loading, to write back only the
    // operator's changes.
    QHash<QLineEdit*, QString> carregado_;
};

// ConfirmaTeleEntrega: the confirmation for the client and address given.
void ConfirmarTeleEntrega(const QString& cliente, const QString& endereco);
