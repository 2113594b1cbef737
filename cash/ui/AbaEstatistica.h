#pragma once
// "Estatística de venda": the products sold in a period on the ABC curve
// (cash/CurvaABC.h) in the workstation's `prodabc`, with the curve's class
// colours, eight orders, the product editor on ENTER, the export and the
// report "Relatório estatístico de vendas" (Tqrabc) in the grid's order.
#include "cash/CurvaABC.h"

#include <QWidget>

class DataSet;
class QCheckBox;
class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class RadioGroup;
class Tfrmresumocaixa;
struct RelatorioLista;

class AbaEstatistica : public QWidget {
    Q_OBJECT
public:
    AbaEstatistica(Tfrmresumocaixa& tela, QWidget* parent);

    QLineEdit* edtdti_estatistica;
    QLineEdit* edtdtf_estatistica;
    QCheckBox* cbfiscal;
    QPushButton* btprocessar_estatistica;
    QProgressBar* barra_estatistica;
    QWidget* pnestatistico;
    QTableView* DBGridabc;
    RadioGroup* rgordemabc;
    QLineEdit* edtcusto_estatistico;
    QLineEdit* edtvenda_estatistico;
    QLineEdit* edtlucro_estatistico;
    QLineEdit* edtlucratividade_estatistico;

    // The rows of `prodabc` in the order "Ordenação" names.
    DataSet& tblprodabc() const { return *prodabc_; }
    // The order of each item of "Ordenação".
    static QString OrdemDoItem(int item);

    // "Processar": invalid dates corrected, the run, the totals, the rows
    // in the curve order.
    void processar();
    // "Ordenação": the rows again in the chosen order, from the first.
    void ordenar();
    // "ENTER - Alterar": the product editor on the current row's product;
    // a product no longer there: beep and notice.
    void alterar();
    // "F5 - Imprimir": Tqrabc in the preview.
    RelatorioLista relatorio() const;
    void imprimir();
    void fechar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* montarPeriodo();
    void montarResultados();
    void corrigirDatas();
    Tfrmresumocaixa& tela_;
    DataSet* prodabc_;
};
