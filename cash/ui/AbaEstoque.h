#pragma once
// "Estoque": the stock position of every product from its last inventory
// (cash/PosicaoEstoque.h) in the workstation's `estoque`, the products
// without movement hidden on demand, and the grid exported as CSV behind
// the supervisor's authorisation.
#include <QWidget>

class DataSet;
class QCheckBox;
class QProgressBar;
class QPushButton;
class QTableView;
class Tfrmresumocaixa;

class AbaEstoque : public QWidget {
    Q_OBJECT
public:
    AbaEstoque(Tfrmresumocaixa& tela, QWidget* parent);

    QPushButton* btokestoque;
    QProgressBar* barra_estoque;
    QWidget* pnestoque;
    QTableView* dbgridestoque;
    QCheckBox* cbestoque;
    QPushButton* btexportaestoque;

    DataSet& tblestoque() const { return *estoque_; }

    // "Processar relatório".
    void processar();
    // "Ocultar produtos sem movimento": the rows again, from the first.
    void mostrarLinhas();
    // "Exportar": the supervisor's authorisation (right 2100), then the CSV.
    void exportar();
    void fechar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tfrmresumocaixa& tela_;
    DataSet* estoque_;
};
