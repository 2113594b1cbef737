#pragma once
// Tfrmcompras ("Compras"): the shop's purchases. The first tab lists the
// open purchases and their items (reviewed in the item editor, priced by the
// price panel or the margin dialog, given installments) and posts them; the
// second lists the posted purchases of a period and reverses them. Both
// print the purchase guide and the DANFE of the stored XML and export that
// XML. Every button and key is a public method that tests drive without
// showing the window.
#include "core/ui/GradeColunas.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTabWidget;
class QTableView;
class QFrame;
class DataSet;
namespace qvreport {
struct PageDocument;
}

class Tfrmcompras : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcompras(QWidget* parent = nullptr);

    QLabel* lbtitulo;
    QTabWidget* pgcompras;
    QWidget *tsedicao, *tslancadas;
    // "Compras em edição".
    QTableView *dbgridcompras, *dbgridprodcompras;
    QPushButton *btapagar, *btparcelamento, *btlancar, *btdanfe, *btvoltar, *btexportarxml, *btajustar, *btguia;
    QPushButton *bteditar, *btalterarcontido;
    // Importing the suppliers' XML and matching the items to the catalogue.
    QPushButton *btnova, *bthistorico;
    QPushButton *btassociar, *btdesassociartudo, *btdesassociar, *btcadastrartudo, *btcadastrar;
    QFrame* pnprocessando; // "Processando compra", over the page control
    QLabel* lbprocessando;
    QFrame* pnembalado; // "Este produto é embalado e contém"
    QLabel* lbcontido;
    QPushButton* pncontido; // "Produto contido em embalagem"
    QFrame* pnpreco; // the price panel
    QLineEdit* edtpreco;
    // "Compras lançadas".
    QLineEdit *edtdti, *edtdtf;
    QPushButton *btperiodo, *btprocessar;
    QWidget* pnresultado;
    QTableView *dbgridcomprasb, *dbgridprodcomprasb;
    QPushButton *btexportarb, *btestornar, *btdanfeb, *btexportarxmlb, *btguiab, *btvoltarb;
    // "Carregar compras da SEFAZ".
    QWidget* tssefaz;
    QLineEdit *edtdtinicio, *edtdtfim;
    QPushButton* btperiodosefaz;
    QRadioButton *rbpendentes, *rbbaixadas, *rbrejeitadas, *rbtodas;
    QPushButton* btfiltrar; // "Aplicar filtragem"
    QTableView* dbgriddfe;
    QPushButton *btcarregar, *btconsultar, *btignorar, *btexportardfe, *btrejeitar, *btcarregartodos, *btvoltardfe;

    // The tabs shown: open purchases (the last one current, the grid
    // focused), and the posted tab's default period.
    void MostrarEdicao();
    void MostrarLancadas();
    // The third tab: the whole period, pending notes, the list filtered.
    void MostrarSefaz();
    void btfiltrarClick(); // "Aplicar filtragem"
    void btconsultarClick(); // F3: the distribution service asked once
    void btcarregarClick(); // ENTER: confirm, download and import the current note
    void btcarregartodosClick(); // "Carregar todos", silently
    void btrejeitarClick(); // "Rejeitar compra"
    void btignorarClick(); // F7
    void btexportardfeClick(); // F2
    // The title while a note is worked on (empty: back to the screen's own).
    void tituloSefaz(const QString& texto, bool vermelho);
    // "Processar relatório": the posted purchases issued in the period.
    void btprocessarClick();
    // Leaving a date: an invalid first date is the month's first day, an
    // invalid second date its last day.
    void validarDatas();
    void btperiodoClick();

    // "INS - Nova compra": the chosen XML files imported, each followed by
    // the matches by history and through the maker's service (and the
    // automatic registration when the settings ask for it).
    void btnovaClick();
    // The same for files already chosen.
    void ImportarArquivos(const QStringList& arquivos);
    // Shows the progress panel over the pages with a text (empty: hides it).
    void progresso(const QString& texto, int pontos = 38);
    void bthistoricoClick(); // "Associar por histórico"
    void btassociarClick(); // F5: the product picker
    void btdesassociartudoClick(); // F7
    void btdesassociarClick(); // F8
    void btcadastrartudoClick(); // F9
    void btcadastrarClick(); // F11: registers the item's product when missing, then edits it

    void btlancarClick(); // F6 on the first tab
    void btestornarClick(); // F6 on the second tab
    void btapagarClick(); // DEL
    void btparcelamentoClick(); // F3
    void btajustarClick(); // "Ajustar preços"
    void bteditarClick(); // ENTER in the items grid
    void btalterarcontidoClick(); // F2: the contained product's registration
    void pncontidoClick(); // the packages made of the item's product
    // CTRL+P: the DANFE of the stored XML (the first tab configures the NF-e
    // component first; the second only empties its notes).
    void btdanfeClick(bool lancadas);
    // "Exportar XML": the stored XML saved under a chosen name.
    void btexportarxmlClick();
    // "Imprimir guia": the purchase guide, previewed; also returned.
    qvreport::PageDocument btguiaClick();
    void btexportarbClick(); // F2 on the second tab

    // A figure typed in the items grid on the price column opens the price
    // panel with the product's price; ENTER there saves it.
    void abrirPainelPreco(const QString& tecla);
    bool gravarPreco();
    // The package panels follow the current item.
    void atualizarEmbalagens();

    // The closing: the grid layouts saved.
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The columns of the three pages' lists, the lists' keys and selection,
    // and the notice shown while a purchase is processed.
    void montaColunasEdicao();
    void montaColunasLancadas();
    void montaColunasSefaz();
    void ligaGrades();
    void montaProcessando();
    QWidget* criaEdicao();
    QWidget* criaLancadas();
    QWidget* criaSefaz();
    int dfeAtual() const;
    void reabrirDfe(int linha);
    int numeroAtual() const;
    int produtoDoItem() const;
    int itemAtual() const;
    // The purchase list again on a purchase, and its items on one.
    void reabrirNa(int numero, int item = 0);
    QString textoLog() const;
    void reabrir(int linha);
    bool teclaDaGrade(QTableView* grade, QKeyEvent* tecla);

    DataSet& compra_;
    DataSet& itens_;
    GradeColunas *modeloCompras_, *modeloItens_, *modeloComprasB_, *modeloItensB_, *modeloDfe_;
    DataSet& dfe_;
    bool fechado_ = false;
    bool entrou_ = false;
};

// The columns of the purchase lists (both tabs and the purchase search).
const GradeColunas::Colunas& ColunasDasCompras();

// The screen shown modally and released (the utilities menu's purchases).
void MostrarCompras();
