#pragma once
// The plan editor Tfrmcadpgto ("Cadastramento de Formas de Pagamento"),
// opened from the settings screen: a new plan of `desdobra`, or the plan the
// plan table stands on. It writes the plan itself.
#include <QDialog>

class QCheckBox;
class QComboBox;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;

class Tfrmcadpgto : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcadpgto(QWidget* parent = nullptr);
    bool novo = true; // false: edits the current row of the plan table

    QLineEdit* edtdescricao;
    QLineEdit* edtqtde;
    QLineEdit* edtperiodo;
    QLineEdit* edtpartida;
    QLineEdit* edtjuros;
    QTabWidget* paginas; // "Usar prazos", "Periódico mensal"
    QComboBox* cbformas;
    QLineEdit* edtvencimento;
    QCheckBox* cbentrada;
    QRadioButton* rbmescorrente; // rginicioparcelamento 0
    QRadioButton* rbmessubsequente; // rginicioparcelamento 1
    QPushButton* btsalvar;
    QPushButton* btcancelar;

    // Opening: the form list and the fields (defaults or the plan's).
    void Abrir();
    // "&Salvar": the plan appended or edited in one transaction; the form
    // closes.
    void btsalvarClick();

protected:
    void showEvent(QShowEvent* event) override;

private:
    bool aberto_ = false;
};

// Shows the editor; true when a plan was saved.
bool EditarParcelamento(bool novo);
