#pragma once
#include "pos/BalancaCheckout.h"
#include "pos/SaleScreenView.h"
#include "pos/TerminalState.h"

#include "core/ui/kit/Style.h"

#include <QMainWindow>
#include <QModelIndex>
#include <QRect>
#include <QSize>
#include <QString>

#include <functional>
#include <map>
#include <memory>

class QFrame;
class QKeyEvent;
class QLabel;
class QLineEdit;
class QLockFile;
class Scale;
class QNetworkAccessManager;
class QProgressBar;
class QScrollArea;
class QTableView;
class QTimer;
class QToolButton;
class DataSet;
class DataSetModel;

// Where each component of the sales screen stands on a screen of a given
// size: the design is 1366 x 768 and the screen's difference moves and
// stretches the components anchored to its right and bottom edges.
struct LayoutPrinc {
    std::map<QString, QRect> geometria; // by component name, in its parent's coordinates
    int fonteTitulo = 34; // point size of NFCe_Titulo
    // The button bar: as many buttons a row as the width takes (two rows on
    // the design screen, three on a 1024-pixel one), each row's height.
    int botoesPorLinha = 17;
    int alturaBotao = 62;
};

// The sales screen, the program's main window. It is created before the data
// module, so creating it must not touch the database; the work that needs
// the database runs when it is activated: on its first show and again after
// each modal form of the program closes. It owns the terminal state (it is
// the installed TerminalState while it is the shared instance) and shows
// what the sale engine computes (SaleScreenView, by component name).
class Tfrmprinc : public QMainWindow, public TerminalState, public SaleScreenView {
    Q_OBJECT
public:
    explicit Tfrmprinc(QWidget* parent = nullptr);
    ~Tfrmprinc() override;

    // The layout is designed for this screen size.
    static constexpr int kDesignWidth = 1366;
    static constexpr int kDesignHeight = 768;
    // Where the maker's web services are when the services list cannot be read.
    static inline const QString kHostServicosPadrao = QStringLiteral("ws.quorvel.com.br");

    static LayoutPrinc LayoutParaTela(const QSize& tela);

    // Components (objectName = the member's name).
    QLabel* fundo;
    QFrame* painel_titulo;
    QLabel* NFCe_Titulo;
    QLabel* lb_contingencias;
    QLabel* imagem_cabecalho;
    QToolButton* bthelp;
    QFrame* placa_tipo_de_venda;
    QLabel* lbdesc_tipo;
    QLabel* lbtipo_de_venda;
    QTableView* dbgridprod;
    QTableView* dbgridagenda;
    QLabel* status;
    QLabel* lbqtde;
    QLabel* lbtotalqtde;
    QLabel* lbsubtotal;
    QLabel* lbtotal_venda;
    QLineEdit* edtref;
    QLineEdit* edtqtde;
    QLineEdit* edtsubtotal;
    QLineEdit* edttotal;
    QToolButton* btbuscaprod;
    QToolButton* btbalanca;
    QToolButton* btfim;
    QToolButton* btcancelavenda;
    QLabel* lbtaxa_servicos;
    QFrame* painel_operador;
    QLabel* usuario_logado_nome;
    QFrame* painel_cliente;
    QLabel* status_cliente;
    QFrame* pncomplemento;
    QLabel* titulo_complemento;
    QLabel* lbcomplemento;
    QFrame* pnrodape;
    QLabel* aviso;
    QLabel* lbvendedor;
    QScrollArea* ScrollBox1;
    QFrame* pncomanda;
    QLineEdit* edtnro_comanda;
    QLineEdit* edtmesa_comanda;
    QLineEdit* edtconsumo_comanda;
    QLineEdit* edtbarra_comanda;
    QFrame* pnaviso;
    QProgressBar* barra_progresso;
    QLabel* Imagem_cesta;
    QLabel* Imagem_item;
    QTimer* timer; // 15 s: the delivery agenda
    QTimer* Timerbalanca; // the checkout scale, while it is switched on
    std::unique_ptr<Scale> balanca; // the checkout scale (F8)
    PesoDoItem pesoDoItem; // what the scale said for the item about to be sold

    // The form's events.
    void FormCreate();
    void FormActivate();
    // The caption from `path.NFCE_Fiscal_NaoFiscal` (after the settings window too).
    void AtualizarTitulo();
    void FormClose();
    // Lays the components out for a screen of that size.
    void Relayout(const QSize& tela);

signals:
    // An activation (FormActivate, queued on each show and after each modal
    // form) has run to its end.
    void ativacaoConcluida();

public:
    void PrepararPrimeiraExecucao();
    void VerificacoesIniciais();
    void EscolherTipoMovimento();
    void timerTimer();
    void TimerbalancaTimer();
    // F8: the checkout scale on (its readings go into edtqtde) or off.
    void btbalancaClick();
    void AlternarBalancaCheckout();
    // The scale's reading event.
    void balancaLePeso(double peso);
    // The item editor of the line double-clicked (`linha`), or of the line
    // the grid highlights.
    void dbgridprodDblClick(const QModelIndex& linha = QModelIndex());
    // Finishing and undoing (pos/FinalizacaoVenda.h, pos/DesfazimentoVenda.h).
    void btfimClick();
    void btfimnfceClick();
    void btnfceClick();
    void btcancelamentoClick();
    void btcancelavendaClick();
    void btapagaitemClick();
    // btncm ("Alterar o NCM do produto da venda").
    void btncmClick();
    // The buttons that need the window (the others are pos/BotoesVenda.h):
    // F7 with the item field's amount, the touch screen, F11 the utilities
    // menu, CTRL+T the shift (closing the window when the shift was closed
    // here), the updater (the program ends at once) and the pending notes.
    void btsangria_suprimentoClick();
    void bttouchClick();
    void btutilClick();
    void btcaixaClick();
    void imagem_cabecalhoDblClick();
    void lb_contingenciasClick();
    void dbgridagendaDblClick();
    // Keys of the items grid; true when taken.
    bool dbgridprodKey(int key, const QString& text);

    // The item field's keyboard language, called by the field's key handler
    // and by tests. A character key: the character to type, or a null QChar
    // when the key was consumed (Enter is QChar(13), Ctrl+letter its control
    // character).
    QChar edtrefKeyPress(QChar key);
    // A virtual key (ESC, DEL, F1-F12): true when it was consumed.
    bool edtrefKeyDown(int key, Qt::KeyboardModifiers modifiers = {});
    // The read-only fields hand the keyboard back to the item field.
    void edtqtdeEnter();
    void edtqtdeKeyPress(QChar key);
    // (+) the product search, selling the product chosen there.
    void btbuscaprodClick();
    // CTRL+C: an add-on for the selected line or the next item.
    void btcomplementosClick();
    // CTRL+G: the add-ons editor of the selected line's product.
    void btedtcomplementosClick();
    // The items grid on the sale's lines, with the shop's layout file or
    // the default columns (the activation does this once).
    void mostrarGradeVenda();
    // Clicks a button of the window by name (the keys' one way to start an operation).
    void clicar(const QString& botao);

    // The program ended at start (second instance, file server, refused login).
    bool encerrado() const { return encerrado_; }
    // The backup of the closing; tests put a fake here.
    std::function<void()> copiaSeguranca;
    // The file that keeps a second copy of the program from running.
    static QString ArquivoInstancia();

    // SaleScreenView: labels, edits and buttons found by objectName.
    void ShowText(const QString& component, const QString& text, TextColor color = TextColor::Unchanged) override;
    void ShowComponent(const QString& component, bool visible) override;
    void ShowGlyph(const QString& button, const QString& image) override;
    void StopScale() override;
    void KeepText(const QString& component) override;
    void RestoreText(const QString& component) override;
    void ShowNotice(const QString& caption, int points) override;
    void HideNotice() override;

protected:
    void closeEvent(QCloseEvent* event) override;
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    bool filtrarEvento(QObject* watched, QEvent* event);

private:
    friend void EncerrarProgramaPelaJanela();
    void criarComponentes();
    void criarBotoes();
    // The bar's buttons in the rows the layout gives them.
    static void arrumarBotoes(const LayoutPrinc& l, QWidget* barra);
    // The background picture over the window but its bottom strip, the
    // button bar across it: by the window's own size, which a resize event
    // of the maximizing may not carry yet.
    void cobrirJanela();
    void buscarServicos();
    void definirHostServicos(const QString& host);
    bool unicaInstancia();
    void encerrarPrograma(bool comFechamento);
    void executarUmaVez();
    void iniciarProgramasExternos();
    void arrumarGradeVenda();
    // Puts the sale's lines (tblvenda) on `linha`, or on the line the items
    // grid highlights, so that what acts on the current line acts on the
    // one the operator chose.
    void naLinhaDaGrade(const QModelIndex& linha = QModelIndex());
    // The items grid's fields named and shown as the operator reads them,
    // again whenever the table's fields are made anew. The table is the one
    // given: it is also named while the data module closes it at the end.
    void rotularGradeVenda(DataSet& venda);
    void aplicarLayoutsGrades();
    void salvarLayoutsGrades();

    // The item field's language (uprinc_teclado.cpp).
    bool teclaDoCampo(QKeyEvent& evento);
    void reiniciarCampos();
    void operadorDeValor(QChar operador);
    void encargo();
    void buscaPorTelefone();
    void teclaEnter();
    void finalizarPorEnter();
    void finalizarPorF5();
    bool verificarRomaneio();
    void codigoInterno(const QString& codigo);
    bool etiquetaBalanca(const QString& codigo);
    // With the checkout scale on, a located product sold by weight takes the
    // weight the scale sent for it; false (the cause said, nothing sold) when
    // there is none.
    bool quantidadeDaBalanca();
    void venderProduto(const QString& texto, bool caminhoA);
    void venderLocalizado(bool caminhoA, bool limitePreco);
    bool limitePrecoPermite(const QString& recusa);
    void produtoNaoEncontrado(const QString& mensagem);
    void proximoItem();
    void cartaoComanda(const QString& codigo);
    bool carregarPre(const QString& filtro, const QString& coluna, const QString& valor, int tipo, bool pedido);
    void atualizarTotal();

    std::map<QString, std::pair<QString, ui::Tone>> guardados_; // KeepText: text and colour
    QRect lugarAviso_; // where pnaviso sits when it is not spread over the window
    std::unique_ptr<QLockFile> instancia_;
    QNetworkAccessManager* rede_ = nullptr;
    DataSetModel* modeloVenda_ = nullptr;
    quint64 camposRotulados_ = 0; // the fields version of tblvenda last named
    QTimer* ativacao_ = nullptr; // queues FormActivate
    QSize tamanhoTela_{kDesignWidth, kDesignHeight}; // the screen the layout was made for
    bool ativando_ = false;
    bool exibido_ = false;
    bool fechado_ = false;
    bool encerrado_ = false;
    bool homologacaoMarcada_ = false;
};

// The shared instance (set by main() or a test fixture; null before). Setting
// it installs its terminal state too.
Tfrmprinc* frmprinc();
void setFrmprinc(Tfrmprinc* form);
// Ends the program through the sales window's closing steps (the log line
// "ENCERRAMENTO DO PROGRAMA", the automatic backup, the grid layouts), as
// after a shift close; without a sales window only the exit request.
void EncerrarProgramaPelaJanela();
