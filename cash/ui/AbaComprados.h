#pragma once
// "Produtos comprados": the written-off purchases of a period per product
// (cash/ProdutosComprados.h) in the workstation's `movprod1`, with their
// total cost.
#include <QWidget>

class DataSet;
class QLineEdit;
class QPushButton;
class QTableView;
class Tfrmresumocaixa;

class AbaComprados : public QWidget {
    Q_OBJECT
public:
    AbaComprados(Tfrmresumocaixa& tela, QWidget* parent);

    QLineEdit* edtdticompras;
    QLineEdit* edtdtfcompras;
    QPushButton* btprocessarcompras;
    QWidget* pncompras;
    QTableView* dbgridprodcompras;
    QLineEdit* edtcustocompra;

    DataSet& tblmovprod1() const { return *movprod1_; }

    // Showing the tab: the results hidden.
    void mostrar();
    // "Processar relatório".
    void processar();
    void fechar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void corrigirDatas();
    Tfrmresumocaixa& tela_;
    DataSet* movprod1_;
};
