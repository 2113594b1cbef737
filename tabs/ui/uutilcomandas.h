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
#include <QDialog>

#include <QSet>

#include <memory>

class DataSet;
class GradeColunas;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class VistasPre;

class Tfrmutilcomandas : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmutilcomandas(QWidget* parent = nullptr);
    ~Tfrmutilcomandas() override;

    QLabel* lbtitulo;
    QLineEdit *edtmesa, *edtcomanda;
    QPushButton* btmesa;
    QLineEdit *edtcomandas, *edtmesas, *edtconsumo, *edtcancelamentos, *edttotal_marcado;
    QTableView* DBGridcomandas;
    QTabWidget* pgitens;
    QWidget *tstudo, *tspedidos;
    QTableView *DBGridprodcomanda, *dbgridpedidos, *dbgridprodpedidos;
    QPushButton *btcarregar, *btapagar, *btapagaritem, *btmarcar, *btreimprimir, *btcancelarpedido, *bttrocargarcom,
        *btapagaritempedido, *btutilitarios, *btvoltar;

    // The views the screen shows: tblpre (open tabs), tblpre1 (the tab's
    // items), tblpre11 (this workstation's marks), tblprodped (the batch's
    // items); qrpedidos (the tab's batches).
    VistasPre& vistas() { return *vistas_; }
    DataSet& qrpedidos() { return *qrpedidos_; }

    // The tab list again, this workstation's marks forgotten (when a tab is
    // open), the summary, the focus in "Local / Mesa".
    void FormActivate();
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
    void btmarcarClick(); // space bar, double click on an item
    void MostrarPedidos(); // page "Pedidos" shown
    void btreimprimirClick(); // F5
    void btcancelarpedidoClick(); // F7
    void bttrocargarcomClick(); // F9
    void btutilitariosClick(); // F11
    // The five summary fields.
    void AtualizarResumo();
    // The caption of the item button: "DEL - Reativar" for a deleted item.
    void AtualizarBotaoItem();
    // Which action buttons show, by the list that has the focus.
    void MostrarBotoesDe(QWidget* lista);
    // The tab current in the list (pre.numero); 0 when none.
    qint64 ComandaAtual();
    // The items of the current tab this workstation marked (pre1.item).
    const QSet<qint64>& marcados() const { return marcados_; }

    // The grid layouts saved.
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaGrades();
    void filtrar(const QString& coluna, const QString& texto);
    void releItens();
    void releMarcas();
    void relePedidos();
    void filtraItensDoPedido();
    bool semComanda(const QString& aviso);
    int pedidoAtual();

    std::unique_ptr<VistasPre> vistas_;
    DataSet* qrpedidos_;
    GradeColunas* modeloComandas_;
    GradeColunas* modeloItens_;
    GradeColunas* modeloPedidos_;
    GradeColunas* modeloItensPedido_;
    QSet<qint64> marcados_;
    bool fechado_ = false;
};

// The screen shown modally and released (the tab finder and the touch screen's "Comandas").
void MostrarUtilitarioComandas();
