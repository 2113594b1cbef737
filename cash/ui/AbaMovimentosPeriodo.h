#pragma once
// "Movimentos": the recorded sales of a period (cash/ReceitasPeriodo.h) on
// the data module's `tblcupom`, with the items and payments of the sale the
// grid stands on, the totals, the cancelled figures, the totals per payment
// form, per shift and per sale type; the page report "Relação de Receitas
// Realizadas" and the actions on the listed sale
// (cash/ui/AcoesVendaGravada.h).
#include "cash/ReceitasPeriodo.h"

#include <QWidget>

class DataSet;
class QLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class RadioGroup;
class Tfrmresumocaixa;
struct RelatorioLista;

class AbaMovimentosPeriodo : public QWidget {
    Q_OBJECT
public:
    AbaMovimentosPeriodo(Tfrmresumocaixa& tela, QWidget* parent);

    QLineEdit* edtdtivendas;
    QLineEdit* edtdtfvendas;
    QLineEdit* edtcodigoclireceitas;
    QLineEdit* edtnomeclireceitas;
    RadioGroup* rgtipovenda; // "Local", "Internet", "Tele", "Tudo"
    QPushButton* btprocessar;
    QWidget* pnvendas;
    QTableView* dbgridcupomgeral;
    QTableView* dbgridprodcupomgeral;
    QTableView* dbgridpgtogeral;
    QTableView* dbgridformas;
    QTableView* dbgridturnosvendas;
    QTableView* dbgridtiposvenda;
    QTabWidget* pgcdetalhevendas;
    QLineEdit* edtprod;
    QLineEdit* edtdesconto;
    QLineEdit* edtarredonda;
    QLineEdit* edtencargos;
    QLineEdit* edtfrete;
    QLineEdit* edtdespesas;
    QLineEdit* edtliquido;
    QLineEdit* edtvlcancelamento;
    QLineEdit* edtqtde_cancelamento;

    DataSet& tblresumoformas() const { return *formas_; }
    DataSet& tblresumoprodturno() const { return *turnos_; }
    DataSet& qrresumotipovenda() const { return *tipos_; }

    // "Processar": false when a date is not a date (nothing changes then).
    bool processar();
    // The data module's sales table on the filter's sales, from the first.
    void filtrarVendas(const FiltroReceitas& f);
    // The payment-form and shift totals from a run's figures (the grouping
    // analysis refills them with its own period).
    void preencherFormasETurnos(const ReceitasPeriodo& r);
    // The page report of the listed sales.
    RelatorioLista relatorio() const;
    // "F5 - Listagem": the report in the preview.
    void listagem();
    // F6 (no voucher question) and the button: the selected sale reversed,
    // and the period's list and totals made again without it.
    void estornar(bool perguntarComprovante);
    // The keys of the sales grid; true when taken.
    bool tecla(int key);
    void fechar();

signals:
    // A double-click on the sale-type or shift grid: the group drill-down
    // of the products report.
    void detalharGrupo();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QLayout* montarFiltros();
    void montarResultados();
    void montarDetalhes();
    FiltroReceitas filtro() const;
    Tfrmresumocaixa& tela_;
    DataSet* itens_;
    DataSet* pagamentos_;
    DataSet* formas_;
    DataSet* turnos_;
    DataSet* tipos_;
};
