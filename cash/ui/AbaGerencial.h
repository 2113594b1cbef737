#pragma once
// "Relatório Gerencial": the fiscal balance of a period per product
// (cash/Gerencial.h) in the workstation's `gerencial`, with its five totals.
#include <QWidget>

class DataSet;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class Tfrmresumocaixa;

class AbaGerencial : public QWidget {
    Q_OBJECT
public:
    AbaGerencial(Tfrmresumocaixa& tela, QWidget* parent);

    QLineEdit* edtdti_gerencial;
    QLineEdit* edtdtf_gerencial;
    QPushButton* btprocessar_gerencial;
    QProgressBar* barra_gerencial;
    QWidget* pngerencial;
    QTableView* dbgridgerencial;
    QLineEdit* edttotal_venda_nfce;
    QLineEdit* edttotal_venda_nfe;
    QLineEdit* edttotal_venda_nf;
    QLineEdit* edttotal_compras;
    QLineEdit* edttotal_diferenca;

    DataSet& tblgerencial() const { return *gerencial_; }

    // "Processar relatório": invalid dates corrected, the run, the totals.
    void processar();
    void fechar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void corrigirDatas();
    Tfrmresumocaixa& tela_;
    DataSet* gerencial_;
};
