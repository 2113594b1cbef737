#pragma once
// "Análise de produtos vendidos - horário": the products sold on one
// weekday and in one hour of a period (cash/AnaliseHorario.h), shown in the
// products report's work table and summaries (cash/ui/AbaProdutosPeriodo.h):
// this tab's grids are over the same data sets, its double-clicks are that
// report's drill-downs and its print is that report with this tab's period
// and totals.
#include <QWidget>

class QLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QVBoxLayout;
class RadioGroup;
class Tfrmresumocaixa;
struct RelatorioLista;

class AbaHorario : public QWidget {
    Q_OBJECT
public:
    AbaHorario(Tfrmresumocaixa& tela, QWidget* parent);

    QLineEdit* edtdtianalisehr;
    QLineEdit* edtdtfanalisehr;
    QLineEdit* edtcodclienteanalisehr;
    QLineEdit* edtnomeclienteanalisehr;
    QLineEdit* edtcodprodanalisehr;
    QLineEdit* edtdescprodanalisehr;
    RadioGroup* rgdiaanalisehr; // "Domingo" … "Sábado", "Todos"
    RadioGroup* rghoraanalisehr; // "00h" … "23h", "Todos"
    RadioGroup* rgtipomovanalisehr; // "Local", "Internet", "Tele", "Tudo"
    QPushButton* btprocessaranalisehr;
    QWidget* Panel2;
    QTableView* DBGrid12;
    QTabWidget* PageControl2;
    QTableView* DBGrid13;
    QTableView* DBGrid14;
    QTableView* DBGrid15;
    QTableView* DBGrid16;
    QTableView* DBGrid17;
    QLineEdit* edtcustoanalisehr;
    QLineEdit* edtvendaanalisehr;
    QLineEdit* edtlucroanalisehr;

    // "Processar" with the tab's filters and the products report's
    // drill-downs.
    void processar();
    // "F5 - Imprimir": the products report with this tab's period and
    // totals.
    RelatorioLista relatorio() const;
    void imprimir();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montarFiltros(QVBoxLayout& l);
    QLayout* montarTotais();
    void montarResultados();
    Tfrmresumocaixa& tela_;
    QProgressBar* barra_;
};
