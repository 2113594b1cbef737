#pragma once
// The expenses on the reports screen (cash/DespesasPeriodo.h): the working
// shift's ("Despesas" of "Turno - Caixa"), corrected or deleted one by one,
// and a period's ("Despesas" at the top) listed, by group and by day. Both
// stand on the data module's `tbldespesas`, so showing one replaces what
// the other showed.
#include <QWidget>

class DataSet;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class Tfrmresumocaixa;

class AbaDespesasTurno : public QWidget {
    Q_OBJECT
public:
    AbaDespesasTurno(Tfrmresumocaixa& tela, QWidget* parent);

    QTableView* dbgriddespesas;
    QTableView* DBGrid8;
    QLineEdit* edttotaldesp;

    DataSet& qrresumodespgrupo() const { return *grupos_; }

    // The selected shift followed; its expenses, total and groups.
    void mostrar();
    // "ENTER - Alterar ": right 80, then the expense dialog on the row.
    void alterar();
    // "DEL - Apagar": right 70, the question, then the expense and its cash
    // line deleted in one transaction.
    void apagar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tfrmresumocaixa& tela_;
    DataSet* grupos_;
};

class AbaDespesasPeriodo : public QWidget {
    Q_OBJECT
public:
    AbaDespesasPeriodo(Tfrmresumocaixa& tela, QWidget* parent);

    QLineEdit* edtdtidesp;
    QLineEdit* edtdtfdesp;
    QWidget* pndesp;
    QTabWidget* pgcdesp;
    QTableView* DBGriddespgeral;
    QTableView* DBGridresumodespgrupo;
    QTableView* DBGridresumodespdia;
    QLineEdit* edttotaldespgeral;

    DataSet& qrresumodespgrupo() const { return *grupos_; }
    DataSet& qrresumodespdia() const { return *dias_; }

    // "Processar relatório".
    void processar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    Tfrmresumocaixa& tela_;
    DataSet* grupos_;
    DataSet* dias_;
};
