#pragma once
// Tfrmutilcomandas ("Utilitário de comandas"): the open tabs of the shop,
// the items of the chosen tab (page "Tudo") and its batches (page
// "Pedidos"). From here a tab is loaded into the sale (ENTER: the items this
// workstation marked with the space bar, else every active one), deleted
// (F3), an item deactivated or reactivated (DEL), a batch cancelled with a
// printed notice (F7), its guides printed again (F5) or given to another
// waiter (F9), and the tab utilities opened (F11). Action buttons show only
// while the list they act on has the focus. Every button and key is a public
// method tests drive without showing the window.
#include "tabs/ui/UtilitarioPre.h"

class DataSet;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class Tfrmutilcomandas : public UtilitarioPre {
    Q_OBJECT
public:
    explicit Tfrmutilcomandas(QWidget* parent = nullptr);
    ~Tfrmutilcomandas() override;

    QLabel* lbtitulo;
    QLineEdit *edtmesa, *edtcomanda;
    QPushButton* btmesa;
    QLineEdit *edtcomandas, *edtmesas;
    QTableView* DBGridcomandas;
    QTabWidget* pgitens;
    QWidget *tstudo, *tspedidos;
    QTableView *DBGridprodcomanda, *dbgridpedidos, *dbgridprodpedidos;
    QPushButton *btreimprimir, *btcancelarpedido, *bttrocargarcom, *btapagaritempedido, *btutilitarios;

    // The tab's batches (tblprodped: the batch's items).
    DataSet& qrpedidos() { return *qrpedidos_; }

    // The tab list again, this workstation's marks forgotten (when a tab is
    // open), the summary, the focus in "Local / Mesa".
    void FormActivate() override;
    // Typing in a search field: the open tabs whose number / table starts so.
    void edtcomandaChange();
    void edtmesaChange();
    // ENTER in a search field: to the tab list, or "Não existe comanda para operar !".
    void PesquisaEnter();
    void btmesaClick(); // "...": the table map
    void btcarregarClick(); // ENTER
    void btapagarClick(); // F3
    // DEL: the current item of the item list; `doPedido` the one of the batch's list.
    void btapagaritemClick(bool doPedido = false);
    void MostrarPedidos(); // page "Pedidos" shown
    void btreimprimirClick(); // F5
    void btcancelarpedidoClick(); // F7
    void bttrocargarcomClick(); // F9
    void btutilitariosClick(); // F11
    // The five summary fields.
    void AtualizarResumo() override;
    // The tab current in the list (pre.numero); 0 when none.
    qint64 ComandaAtual() { return RegistroAtual(); }

protected:
    void RegistroMudou() override;

private:
    void criaPesquisa();
    void criaPedidos();
    void criaGrades();
    void criaBotoes();
    void ligaTeclas();
    QLayout* montaPesquisa();
    QLayout* montaCorpo();
    void filtrar(const QString& coluna, const QString& texto);
    void relePedidos();
    void filtraItensDoPedido();
    bool semComanda(const QString& aviso);
    int pedidoAtual();

    DataSet* qrpedidos_;
};

// The screen shown modally and released (the tab finder and the touch screen's "Comandas").
void MostrarUtilitarioComandas();
