#pragma once
// Tfrmbuscaendereco ("Selecionar endereço", "Endereços adicionais do
// Cliente"): before a delivery sale is paid, the operator picks the client's
// delivery address among its `cli2` rows (the client `tblcli` stands on), or
// adds, edits or deletes one. Choosing sets the sale's address and fee.
#include <QDialog>

class GradeColunas;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class Tfrmbuscaendereco : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscaendereco(QWidget* parent = nullptr);

    QLabel* lbtitulo;
    QTableView* DBGridendereco;
    QLineEdit *edtcodigo, *edtnome, *edtendereco, *edtnumero, *edtcomplemento, *edtbairro, *edtcep, *edtcidade, *edtuf,
        *edtfone, *edtcnpj, *edtie, *edtfantasia;
    QPushButton *btselecionar, *btcancela, *btnovo, *btaltera, *btapaga, *btmaps;

    // The client's fields and addresses read again; the focus on the list.
    void FormActivate();
    void btselecionarClick(); // ENTER
    void btnovoClick(); // INS
    void btalteraClick(); // F2
    void btapagaClick(); // DEL
    void btmapsClick();
    bool tecla(int key);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Tfrmendereco on a new address or the current one; the list read again.
    void editarEndereco(bool novo);
    GradeColunas* enderecos_ = nullptr;
};

// ChooseDeliveryAddress: the picker on the client `cliente`.
void EscolherEnderecoEntrega(int cliente);
