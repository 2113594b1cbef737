#pragma once
// "Rel. p/comprar": the purchase suggestion of a period
// (cash/SugestaoCompra.h) in the workstation's `comprar`, optionally for a
// list of product groups, for a number of days ahead.
#include <QWidget>

class DataSet;
class QLineEdit;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QTableView;
class QVBoxLayout;
class Tfrmresumocaixa;

class AbaComprar : public QWidget {
    Q_OBJECT
public:
    AbaComprar(Tfrmresumocaixa& tela, QWidget* parent);

    QLineEdit* edtdti_comprar;
    QLineEdit* edtdtf_comprar;
    QLineEdit* edtlinha;
    QPlainTextEdit* edtgrupos;
    QLineEdit* edtqtde_dias;
    QPushButton* btprocessar_comprar;
    QProgressBar* barra_relatorio_comprar;
    QTableView* DBGridcomprar;

    DataSet& tblcomprar() const { return *comprar_; }

    // Showing the tab: the result closed, 30 days, no groups, no dates.
    void mostrar();
    // "Adicionar": false when the group was already in the list (notice).
    bool adicionar();
    // "..." beside the group: the group picker.
    void buscarLinha();
    // "Processar relatório".
    void processar();
    void fechar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montarFiltro(QVBoxLayout& l);
    QTableView* montarGrade();

    Tfrmresumocaixa& tela_;
    DataSet* comprar_;
};
