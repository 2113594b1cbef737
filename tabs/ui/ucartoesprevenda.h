#pragma once
// Tfrmcartoesprevenda ("Cartões de Pré Venda"): every pre-sale card with its
// number, barcode and whether a pre-sale holds it (those rows red with white
// text). ENTER or a double click keeps the chosen card and closes; ESC closes
// with none.
#include <QDialog>

class DataSet;
class QPushButton;
class QTableView;

class Tfrmcartoesprevenda : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcartoesprevenda(QWidget* parent = nullptr);

    QTableView* dbgridcartoes;
    QPushButton *btok, *btvoltar;

    // The cards read again, the list focused (showing the window runs it once).
    void FormActivate();
    void btokClick(); // ENTER: the current card chosen
    void btvoltarClick(); // ESC: none
    // The card chosen: its number; below 1 when none.
    qint64 escolhido = -1;
    DataSet& cartoes() { return *cartoes_; }

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    DataSet* cartoes_;
    bool ativado_ = false;
};

// The list shown modally: the number of the card chosen, below 1 when none.
qint64 EscolherCartaoPreVenda(QWidget* parent);
