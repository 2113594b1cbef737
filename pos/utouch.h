#pragma once
// "Sistema de vendas": the sales screen for a touch monitor. Product buttons
// by group and page, an on-screen number pad, the item panel where quantity,
// unit price, discount and amount of the next item are prepared, the
// checkout scale's panel, six buttons of pending weighings and the finishing
// buttons. The sale itself is the keyboard screen's: items go through
// CarregarProdutoItem / IncluirItemVenda, finishing through FinalizarVenda.
#include "core/SharedRecords.h"
#include "platform/scale/Scale.h"
#include "pos/LayoutTouch.h"

#include <QDialog>
#include <QList>
#include <QStringList>

#include <memory>

class QFrame;
class QLabel;
class QLineEdit;
class QTableView;
class QTimer;
class GradeColunas;
class QToolButton;

// A product button waiting for the scale.
struct TItem_Balanca {
    bool esperando = false;
    int codigo = 0;
};

class Tfrmtouch : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmtouch(QWidget* parent = nullptr);
    ~Tfrmtouch() override;

    // Components (objectName = the member's name).
    QLabel* fundo;
    QFrame* pnprodutos;
    QFrame* teclado;
    QFrame* pnformas;
    QToolButton* btforma1;
    QToolButton* btforma2;
    QToolButton* btcomandas;
    QToolButton* btturno;
    QToolButton* bttipomov;
    QFrame* pnedicao;
    QFrame* pnitemvenda;
    QToolButton* btgrupo_nome;
    QLabel* lb_qtde;
    QLabel* lb_vlbruto_unit;
    QLabel* lb_total_Bruto;
    QLabel* lb_desconto_percentual;
    QLabel* lb_desconto_valor;
    QLabel* lb_vl_liquido_unit;
    QLabel* lb_vl_liquido_total;
    QLabel* lb_total_liquido;
    QToolButton* btigual;
    QLineEdit* edtref;
    QFrame* pnutil;
    QToolButton* btutil;
    QToolButton* btlimpavenda;
    QToolButton* btveritens;
    QToolButton* btfim;
    QFrame* pnnavega;
    QLabel* lbitens;
    QToolButton* btsangria;
    QToolButton* btobs;
    QToolButton* bttratras;
    QToolButton* btprafrente;
    QToolButton* btcli;
    QToolButton* btdados;
    QToolButton* btbalanca;
    QToolButton* btgaveta;
    QFrame* pnbalanca;
    QLabel* lbpesagem;
    QLabel* lbpeso;
    QList<QLabel*> lbpesos; // lbpeso1..lbpeso5
    QToolButton* btcancelapesagem;
    QFrame* placa_tipo_de_venda;
    QLabel* lbtipo_de_venda;
    // The lines sold so far (read-only; "Ver produtos" edits them).
    QTableView* dbgridvenda;
    // Said on the empty product area: how products come to it.
    QLabel* lbsemprodutos;
    QList<QToolButton*> btpesagens; // btpesagem1..btpesagem6
    QTimer* Timerbalanca;
    QTimer* Timerprevenda;
    std::unique_ptr<Scale> balanca;

    // The product grid and its pages.
    int Produtos_Qtde_de_Botoes_por_linha = 0;
    int Produtos_Qtde_de_Botoes_por_coluna = 0;
    int Produtos_Qtde_de_Botoes_por_Pagina = 0;
    int Produtos_Pagina_Atual = 0;
    QList<QToolButton*> lista_botoes_produtos;
    QList<TProduto_TOUCH> lista_de_produtos;
    QStringList lista_de_grupos;
    int grupo_atual = 0;
    bool entrou = false;
    TItem_Balanca Produto_pesado;
    TListaPrevenda_TXT lista_de_pre_venda;

    // The first activation (groups, layout, grid, the sale's state); later
    // ones only refresh the caption.
    void FormActivate();
    // Places the panels for the window's size and builds the grid.
    void Posicionar(QSize janela);

    void CarregarPaginaProdutos();
    // The products of the current group that the pages show.
    int ProdutosDoGrupo() const;
    void MontarBotaoProduto(int n);
    void MontarBotoesProdutos();
    void btprodClick(int tag);
    void VenderProdutoTouch(const QString& codigo);
    void NovaVendaTouch();
    void MostrarTipoMovimentoTouch();
    void EscolherTipoMovimentoTouch();
    bool ProdutoDeBalanca(int codigo);
    void LimparItemTouch();
    // The total and item count labels.
    void AtualizarTotais();

    // Keys of the item edit: a virtual key (ESC, F2, F5, F6, F8, F11, F12)
    // is true when taken; a character returns itself, or a null QChar when
    // consumed.
    bool edtrefKeyDown(int key);
    QChar edtrefKeyPress(QChar key);

    void btprafrenteClick();
    void bttratrasClick();
    void btgrupo_nomeClick();
    void btcliClick();
    void btveritensClick();
    void btdadosClick();
    void btutilClick();
    void btlimpavendaClick();
    void btfimClick();
    void btforma1Click();
    void btforma2Click();
    void btcomandasClick();
    void btturnoClick();
    void bttipomovClick();
    void btgavetaClick();
    void btobsClick();
    void btsangriaClick();
    void btigualClick();

    // The touch screen's checkout scale.
    void btbalancaClick();
    bool AtivarBalancaTouch();
    void balancaLePeso(double peso);
    void TimerbalancaTimer();
    void btcancelapesagemClick();
    // Pending weighings.
    void TimerprevendaTimer();
    void venderitem_pesado(int indice);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void done(int resultado) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool filtrarEvento(QObject* watched, QEvent* event);

private:
    void criarComponentes();
    void criarTeclado();
    void teclaDoTeclado(const QString& tecla);
    void operadorDoPainel(QChar operador);
    void enterNoCampo();
    void venderLocalizadoTouch(bool gtin13);
    void finalizarEncerrado();
    void pararBalanca();
    void zerarPesos();
    QString produtoSelect() const;
    void posicionarItens();
    bool posicionado_ = false;
    GradeColunas* itens_ = nullptr;
};
