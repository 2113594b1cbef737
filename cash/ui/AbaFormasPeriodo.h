#pragma once
// "Movimento de Formas": the cash lines of every shift in a period by
// payment form (cash/FormasPeriodo.h), limited to the checked payment kinds
// and operations, each list with its "mark all" box.
#include <QList>
#include <QWidget>

class DataSet;
class QCheckBox;
class QLineEdit;
class QPushButton;
class QTableView;
class Tfrmresumocaixa;
struct FiltroFormas;

class AbaFormasPeriodo : public QWidget {
    Q_OBJECT
public:
    AbaFormasPeriodo(Tfrmresumocaixa& tela, QWidget* parent);

    QLineEdit* edtdtiresumoformas;
    QLineEdit* edtdtfresumoformas;
    QList<QCheckBox*> tipos; // in code order, 0 to 20
    QList<QCheckBox*> operacoes; // in the order of the boxes
    QCheckBox* cbmarcarformas; // "Marcar todas Formas de Pagamento"
    QCheckBox* cbmarcaroperacoes; // "Marcar todas as operações"
    QPushButton* btprocessar;
    QWidget* pnresumoformas;
    QTableView* DBGridresumoformasgeral;

    DataSet& qrformasgeral() const { return *formas_; }

    FiltroFormas filtro() const;
    // "Processar relatório".
    void processar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tfrmresumocaixa& tela_;
    DataSet* formas_;
};
