#pragma once
// "Relação de movimentos": the working shift's sales (reversed ones never
// listed) with the items and payments of the sale the grid stands on, and
// the actions on that sale (cash/ui/AcoesVendaGravada.h).
#include <QWidget>

class DataSet;
class GradeColunas;
class QGridLayout;
class QLineEdit;
class QPushButton;
class QTableView;
class Tfrmresumocaixa;

class AbaMovimentosTurno : public QWidget {
    Q_OBJECT
public:
    AbaMovimentosTurno(Tfrmresumocaixa& tela, QWidget* parent);

    QTableView* DBGridcupom;
    QTableView* DBGridprodcupom;
    QTableView* dbgridpgto;
    QLineEdit* edtqtdevendas;
    QPushButton* btverreceita;
    QPushButton* btcomprovante;
    QPushButton* btexportar;
    QPushButton* btestornar;
    QPushButton* btemitirnfce;
    QPushButton* btemitirnfe;
    QPushButton* btrefazervenda;
    QPushButton* btresetarnfce;
    QPushButton* btvoltar;

    DataSet& tblcupom1() const { return *itens_; }
    DataSet& tblcupom2() const { return *pagamentos_; }

    // The sub-tab shown: the selected shift is followed, then its sales listed.
    void mostrar();
    // The sales of `turno` not reversed, with their count.
    void listar(int turno);
    // The sale viewer "Receita" on the selected sale.
    void verReceita();
    // Log "EXPORTAR VENDAS DO TURNO PARA CSV", then the sales grid exported.
    void exportar();
    // Redo: the sale back into the sales screen, and this screen closed.
    void refazerVenda();
    // F6: the selected sale reversed, and the sales counted again.
    void estornar();
    // The keys of the three grids; true when taken.
    bool tecla(QTableView* grade, int key);
    void fecharDetalhes();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montarGrades();
    QGridLayout* montarBotoes();

    Tfrmresumocaixa& tela_;
    DataSet* itens_;
    DataSet* pagamentos_;
    GradeColunas* vendas_ = nullptr;
};
