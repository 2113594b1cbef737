#pragma once
// Tfrmhistprod ("Histórico de movimentação do produto"): every stock
// movement of the current product over a period, one row per purchase, sale,
// stock count and loose exit, by date, from the workstation's `historico`;
// exported as a spreadsheet with F2.
#include <QDialog>
#include <QString>

class DataSet;
class QLineEdit;
class QPushButton;
class QTableView;

// The workstation's `historico`, by date.
DataSet& tblhistorico();

class Tfrmhistprod : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmhistprod(QWidget* parent = nullptr);
    ~Tfrmhistprod() override;

    QLineEdit *edtdescricao, *edtref; // the product (read only)
    QLineEdit *edtdtivendas, *edtdtfvendas; // "Início", "Fim"
    QTableView* DBGridhist;
    QPushButton *btcalendario, *btprocessar, *btexportar, *btvoltar;

    void FormActivate(); // the last 180 days; the table as it was filled
    void btprocessarClick(); // the period typed
    void btcalendarioClick(); // the period picker
    void btexportarClick(); // F2

    static const QString kLayout; // gridhistprod.cnf

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void corrigeDatas();
    bool ativado_ = false;
};

// The screen over the history the product list just filled.
void MostrarHistoricoProduto();
