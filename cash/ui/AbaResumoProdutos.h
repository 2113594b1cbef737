#pragma once
// "Resumo de produtos": the products sold in the working shift (the local
// work table `movprod`, rebuilt from scratch each time the sub-tab shows),
// their groups and the shift's totals by fiscal kind, exported to a
// spreadsheet or listed on the receipt printer.
#include <QWidget>

class DataSet;
class QLineEdit;
class QPushButton;
class QTableView;
class Tfrmresumocaixa;

class AbaResumoProdutos : public QWidget {
    Q_OBJECT
public:
    AbaResumoProdutos(Tfrmresumocaixa& tela, QWidget* parent);

    QTableView* dbgridresumoprod;
    QTableView* DBGrid2;
    QLineEdit* edtvenda;
    QLineEdit* edtcusto;
    QLineEdit* edtlucro;
    QLineEdit* edttotal_turno_nfce;
    QLineEdit* edttotal_turno_nfe; // hidden
    QLineEdit* edttotal_turno_naofiscal;
    QPushButton* btexportar;
    QPushButton* btimprimir;
    QPushButton* btvoltar;

    DataSet& tblmovprod() const { return *movprod_; }
    DataSet& qrresumolinhasturno() const { return *grupos_; }

    // The selected shift followed, `movprod` rebuilt, totals and groups shown.
    void mostrar();
    // "Imprimir listagem 80mm".
    void imprimirListagem();
    void fechar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tfrmresumocaixa& tela_;
    DataSet* movprod_;
    DataSet* grupos_;
};
