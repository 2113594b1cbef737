#pragma once
// "Sintético de Produtos": the products of a period with their discounts,
// net value, cost and profit (cash/SinteticoProdutos.h) in the
// workstation's `rmovprod`, in ten orders, with the period's totals.
#include <QWidget>

class DataSet;
class QLineEdit;
class QPushButton;
class QTableView;
class RadioGroup;
class Tfrmresumocaixa;

class AbaSintetico : public QWidget {
    Q_OBJECT
public:
    AbaSintetico(Tfrmresumocaixa& tela, QWidget* parent);

    QLineEdit* edtdtisint;
    QLineEdit* edtdtfsint;
    QPushButton* btaplicar;
    QTableView* dbgridprodr;
    RadioGroup* rgordem;
    QLineEdit* edttotal_liq;
    QLineEdit* edtdesconto_liq;
    QLineEdit* edtliquido_liq;
    QLineEdit* edtcusto_liq;
    QLineEdit* edtlucro_liq;

    DataSet& tblrmovprod() const { return *rmovprod_; }
    // The order of each item of "Ordenação".
    static QString OrdemDoItem(int item);

    // "&Aplicar".
    void aplicar();
    // "Ordenação": the rows again in the chosen order.
    void ordenar();
    void fechar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void corrigirDatas();
    Tfrmresumocaixa& tela_;
    DataSet* rmovprod_;
};
