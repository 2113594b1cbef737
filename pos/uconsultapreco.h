#pragma once
#include "core/SharedRecords.h"

#include <QDialog>

class QLineEdit;
class QPushButton;

// "Consulta de preço": the product read in price-check mode. Enter sells it
// (the sales window's item becomes a line), F2 opens its registration (right
// 40) and shows it again, ESC goes back.
class Tfrmconsultapreco : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmconsultapreco(QWidget* parent = nullptr);

    // A copy of the sales window's item, set by the caller.
    TItem_Venda_NFCe Venda_Produto;

    QLineEdit* edtref;
    QLineEdit* edtbarra;
    QLineEdit* edtdescricao;
    QLineEdit* edtun;
    QLineEdit* edtmarca;
    QLineEdit* edtpreco;
    QPushButton* btvender;
    QPushButton* btalterar;
    QPushButton* btvoltar;

    void FormActivate();
    void btvenderClick();
    void btalterarClick();
    // Enter, ESC and F2; true when the key was one of them.
    bool tecla(int key);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
