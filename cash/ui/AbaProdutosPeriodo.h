#pragma once
// "Relação geral de produtos": the products sold in a period
// (cash/ProdutosPeriodo.h) in the workstation's `movprod1`, with the
// summaries by group, seller, shift, sale type and package; a double-click
// on a group or a seller narrows the report to it until the tab is shown
// again; the A4 report "Relação do resumo de produtos vendidos".
#include "cash/ProdutosPeriodo.h"

#include <QWidget>

#include <array>
#include <optional>

class DataSet;
class GradeColunas;
class QHBoxLayout;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class RadioGroup;
class QVBoxLayout;
class Tfrmresumocaixa;
struct RelatorioLista;

class AbaProdutosPeriodo : public QWidget {
    Q_OBJECT
public:
    AbaProdutosPeriodo(Tfrmresumocaixa& tela, QWidget* parent);

    QLineEdit* edtdti;
    QLineEdit* edtdtf;
    RadioGroup* rgtipovendaprod;
    QLineEdit* edtcodigo;
    QLineEdit* edtnome;
    QLineEdit* edtcodprod;
    QLineEdit* edtdescricaoprod;
    QPushButton* btprocessar;
    QLineEdit* edtcustogeral;
    QLineEdit* edtvendageral;
    QLineEdit* edtlucrogeral;
    QProgressBar* barra;
    QWidget* pnresumoprodgeral;
    QTableView* dbgridresumoprodgeral;
    QTabWidget* pgcresumoprod;
    QTableView* DBGridlinhas;
    QTableView* DBGridlistavendedor;
    QTableView* DBGrid3;
    QTableView* DBGrid6;
    QTableView* DBGridresumoembalagens;

    DataSet& tblmovprod1() const { return *movprod1_; }
    DataSet& qrresumolinhas() const { return *grupos_; }
    DataSet& tbllistavendedor() const { return *vendedores_; }
    DataSet& tblresumoprodturno() const { return *turnos_; }
    DataSet& qrresumotipovenda() const { return *tipos_; }
    DataSet& qrresumovendaporembalagens() const { return *embalagens_; }

    // Showing the tab: the drill-downs cleared, the results hidden.
    void mostrar();
    // "Processar relatório" with the tab's filters and the drill-downs.
    void processar();
    // The report's filter from edits like this tab's, with the drill-downs;
    // none when a code is refused.
    std::optional<FiltroProdutos> filtro(QLineEdit* inicio, QLineEdit* fim, RadioGroup* tipo, QLineEdit* cliente,
                                         QLineEdit* produto) const;
    // A run's figures into the work table and the summaries (the analysis
    // by hour shows them in its own grids).
    void carregar(const ProdutosPeriodo& r);
    // The result grids over the report's data sets in `painel`: the product
    // grid and the page control of the five summaries (the group, seller
    // and package pages with their "Exportar"), named by `nomes` in that
    // order and the pages and buttons with `sufixo`; their double-clicks
    // are the report's drill-downs.
    struct GradesProdutos {
        GradeColunas* modeloProdutos;
        QTableView* produtos;
        QTabWidget* paginas;
        QTableView *grupos, *vendedores, *turnos, *tipos, *embalagens;
    };
    GradesProdutos criarGrades(QWidget* painel, const std::array<const char*, 7>& nomes, const char* sufixo);
    // The group of the group summary's current row narrows the report.
    void detalharGrupo();
    // The seller of the seller summary's current row narrows the report.
    void detalharVendedor();
    RelatorioLista relatorio() const;
    // The report with another period and totals (money texts).
    struct Cabecalho {
        QString inicio, fim, custo, venda, lucro;
    };
    RelatorioLista relatorio(const Cabecalho& c) const;
    // "F5 - Imprimir": the report in the preview.
    void imprimir();
    void fechar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montarTabelas();
    void montarFiltros(QVBoxLayout& l, QHBoxLayout& totais);
    void montarResultados(QHBoxLayout& totais);
    Tfrmresumocaixa& tela_;
    DataSet* movprod1_;
    DataSet* grupos_;
    DataSet* vendedores_;
    DataSet* turnos_;
    DataSet* tipos_;
    DataSet* embalagens_;
};
