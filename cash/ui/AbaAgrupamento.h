#pragma once
// "Análise de produtos vendidos - Agrupamento": the sets of products sold
// together in a period (cash/AgrupamentoProdutos.h) on the page "Busca";
// the sales that hold a set, with their items, on the page "Receitas",
// where ENTER opens the product form of an item (right 40). A run also
// refills the payment-form and shift totals of "Movimentos" and leaves the
// data module's sales table on the period.
#include <QWidget>

class DataSet;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
class RadioGroup;
class Tfrmresumocaixa;

class AbaAgrupamento : public QWidget {
    Q_OBJECT
public:
    AbaAgrupamento(Tfrmresumocaixa& tela, QWidget* parent);

    QTabWidget* pgprodsjuntos;
    QLineEdit* edtcodclienteanalise;
    QLineEdit* edtnomeclienteanalise;
    QLineEdit* edtdtianalise;
    QLineEdit* edtdtfanalise;
    RadioGroup* rgtipomovanalise; // "Local", "Internet", "Tele", "Tudo"
    RadioGroup* rgconjunto; // "2 Produtos" … "5 Produtos"
    QPushButton* btprocessaranalise;
    QWidget* Panel1;
    QPushButton* btmostrareceitas;
    QTableView* dbgridocorrencias;
    QTableView* DBGrid9;
    QTableView* DBGrid10;
    QPushButton* btncadprod;

    DataSet& qranalise() const { return *conjuntos_; }
    DataSet& qranalisecupom() const { return *receitas_; }
    DataSet& tblcupom1analisecupom() const { return *itens_; }

    // Showing the tab: "ENTER - Ver receitas" disabled until a run.
    void mostrar();
    // "Processar".
    void processar();
    // "ENTER - Ver receitas": the sales of the selected set; nothing on an
    // empty result.
    void verReceitas();
    // "ENTER - Abrir cadastro": the product form of the current item, after
    // right 40; a product deleted or gone opens nothing.
    void abrirCadastro();
    void fechar();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void montarTabelas();
    void montarBusca(QWidget* busca);
    void montarReceitas(QWidget* paginaReceitas);
    bool teclaDeVendas(QTableView* grade, int key);
    Tfrmresumocaixa& tela_;
    DataSet* conjuntos_;
    DataSet* receitas_;
    DataSet* itens_;
};
