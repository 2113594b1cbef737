#pragma once
// Tfrmprod ("Cadastro de Produtos"): the shop's catalogue. A grid of every
// product not deleted (`tblprod`), narrowed as the operator types, with the
// current product's images, add-ons, kit components, package content and
// promotions on pages below it; from it products are created, edited,
// cloned, deactivated, deleted, tied to a production printer, photographed,
// listed with their stock, exported and traced through their history, and
// the kit, package, filter, label and tax screens open.
#include "products/GanchosDosProdutos.h"

#include <QDialog>
#include <QString>

#include <functional>

class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class QWidget;
class RadioGroup;

// The screens of later parts of the catalogue that the list opens; each is
// installed by its owner (GanchosDosProdutos.h lists them). One not installed
// opens nothing.
struct TelasDoCadastro {
    std::function<void()> ExportarBalancas; // Tfrmbalancas ("F3")
    std::function<void()> ExportarTerminais; // Tfrmterminais ("F6", after the supervisor)
    std::function<void()> BlocoH; // Tfrmblocoh
    std::function<void()> HistoricoProduto; // Tfrmhistprod over the filled `historico`
    // Tfrmpromocao for the product `tblprod` stands on: a new promotion, or
    // the one of number `numero` (`operacao` 0, `origem` 0).
    std::function<void(bool novo, int numero)> Promocao;
    std::function<void()> TodasPromocoes; // Tfrmprodpromocao
};
TelasDoCadastro& telasDoCadastro();

class Tfrmprod : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmprod(QWidget* parent = nullptr);
    ~Tfrmprod() override;

    bool entrou = false; // the first activation is done

    QLabel* titulo;
    QLineEdit* edtbusca; // "Procurar por (F12 - Limpar)"
    RadioGroup* rgordem; // "F8 - Referência", "F9 - Descrição", "F10 - Grupo", "NCM"
    QTableView* dbgridprod;
    QProgressBar* barra; // the remote NCM fill's progress (hidden)
    QTabWidget* paginas;
    QTableView *DBGridimagem, *DBGridcomplementos, *DBGridkits, *DBGrid1;
    QLineEdit *edtemb_qtde, *edtemb_ref, *edtemb_barra, *edtemb_descricao, *edtemb_un, *edtemb_preco, *edtemb_embalagem;
    QPushButton *btnovo, *btalterar, *btapagar, *btativar, *btimpressora, *btbalancas, *btlistagem, *btterminais,
        *btembalagem, *btkit, *btfiltrar, *btcomplementos, *btdadostrib, *btblocoh, *btetiquetas, *btexportar,
        *bthistorico, *btaglutinar, *btvoltar;
    QPushButton *btnovaimagem, *btapagaimagem, *btverimagem, *btapagacomplemento;
    QPushButton *btnovapromocao, *btalterapromocao, *btapagapromocao, *bttodaspromocoes;
    // Page "Aglutinar": the merge list and its buttons.
    QTableView* DBGridaglutinar;
    QPushButton *btadicionaum, *bttiraum, *btlimpa;
    // Page "utilitários" ("Recodificar produtos" and "Normatizar códigos de
    // barras" stay hidden).
    QPushButton *btrecodificar, *btrecodificar_barras, *btajustacest, *btncm, *btvalidarncm, *btlistacontabil;
    QProgressBar* barra_andamento;

    // First activation: the list of products not deleted by description,
    // and its details.
    void FormActivate();
    void edtbuscaChange(); // the search
    void rgordemClick(); // the order
    void btnovoClick();
    void btalterarClick();
    void btclonarClick(); // Ctrl+C
    void btapagarClick();
    void btativarClick();
    void btimpressoraClick();
    void btlistagemClick(); // "F5 - Listagem"
    void btexportarClick();
    void bthistoricoClick();
    void btetiquetasClick();
    void btembalagemClick();
    void btkitClick();
    void btfiltrarClick();
    void btcomplementosClick();
    void btdadostribClick();
    void btbalancasClick();
    void btterminaisClick();
    void btblocohClick();
    void btaglutinarClick();
    void btnovaimagemClick();
    void btapagaimagemClick();
    void btverimagemClick();
    void btapagacomplementoClick();
    void btnovapromocaoClick();
    void btalterapromocaoClick();
    void btapagapromocaoClick();
    void bttodaspromocoesClick();
    void btadicionaumClick(); // F10
    void bttiraumClick();
    void btlimpaClick();
    void btrecodificarClick();
    void btrecodificar_barrasClick();
    void btncmClick(); // starts the maker's NCM fill, or asks it to stop
    void btajustacestClick(); // Ctrl+G
    void btvalidarncmClick();
    void btlistacontabilClick();
    // Closing: the grid layouts saved, the list closed.
    void FormClose();

    static const QString kLayoutProdutos; // gridprodcad.cnf
    static const QString kLayoutKit; // gridprodkit.cnf
    static const QString kLayoutEstoques; // gridprodestoques.cnf

protected:
    void showEvent(QShowEvent* event) override;
    void done(int r) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void criaPaginas();
    void criaBotoes();
    void criaPaginasManutencao();
    bool teclaDaGrade(QKeyEvent& k);
    bool teclaDaBusca(QKeyEvent& k);
    bool digitaNaBusca(QKeyEvent& k);
    bool temProduto() const;
    bool desativado() const;
    // The product editor; the list comes back to its order, filter and row.
    void editor(bool novo, bool clone);
    void mostraEmbalagem();
    void reabrePromocoes();
    bool fechado_ = false;
};

// The product list, modally (the tools menu, after right 100).
void ListaDeProdutos();
