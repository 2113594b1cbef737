#pragma once
// Tfrmcp ("Contas a Pagar"): the shop's bills to pay under one set of
// filters: the open titles with their overdue and coming totals, and the
// paid ones with their nominal, paid and charges totals, both on the
// payables cursor `tblcp`. Titles are entered, changed, deleted, settled
// (Tfrmbaixar) and reversed, exported and listed (Tqrcp, Tqrcpb). Every
// button and key is a public method that tests drive without showing the
// window.
#include "products/ContasPagar.h"

#include <QDialog>

class GradeColunas;
class QComboBox;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;
namespace qvreport {
struct PageDocument;
}

class Tfrmcp : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcp(QWidget* parent = nullptr);

    bool novo = false; // the editor is making a new title
    bool entrou = false; // the first activation has run

    QLabel* lbtitulo;
    // "Opções de filtragem".
    QGroupBox* gbfiltro = nullptr;
    QLineEdit *edtcodigo, *edtnome, *edtdti, *edtdtf, *edtdtivenc, *edtdtfvenc, *edtgrupo, *edtdoc, *edtdescricao;
    QPushButton *btcodigo, *btgrupo, *btfiltrar;
    QComboBox* cbtipo;
    // "Contas a Pagar" (with "Relação de títulos" and "Edição de título")
    // and "Contas pagas".
    QTabWidget* pgcontas;
    QWidget *tsabertas, *tspagas;
    QTabWidget* pgtitulos;
    QWidget* tsrelacao = nullptr;
    QWidget* tsedicao = nullptr;
    QTableView* dbgridcp = nullptr;
    QTableView* DBGridcpb = nullptr;
    QLineEdit *edttotal, *edtvencido, *edtvencer;
    QLineEdit *edtnominal, *edtencargos, *edttotalpago;
    QPushButton *btnova, *btalterar, *btapagar, *btexportar, *btlistagem, *btbaixar, *btvoltar;
    QPushButton *btvoltarb, *btexportarb, *btlistagemb, *btestornar;
    // "Edição de Contas a Pagar".
    QLineEdit *edtcodigocp, *edtnomecp, *edtdoccp, *edtgrupocp, *edtvenccp, *edtdatacp, *edtdescricaocp, *edtvlcp;
    QComboBox* cbtipocp;
    QPushButton *btcodigocp, *btgrupocp, *btsalvar, *btcancelar;

    // The filter fields as typed.
    FiltroCP filtro() const;

    // The first activation runs "Filtrar" once.
    void FormActivate();
    // "Filtrar": the open filter, the pages shown, the open grid focused.
    void btfiltrarClick();
    // Turning to a page: its filter applied and its totals from its rows.
    void MostrarAbertas();
    void MostrarPagas();
    // The open totals by SQL over the filter of the open list.
    void CalcularTotais();
    // Leaving a filter field: invalid start dates become the first day of
    // this month, invalid end dates its last day.
    void validarDatasFiltro();
    // Leaving an editor field: invalid dates become today, the amount
    // money text.
    void validarCamposEditor();
    // ENTER in a creditor code (filter or editor): "0" + the text looked
    // up, or the client picker when it is empty.
    void edtcodigoEnter(QLineEdit* codigo, QLineEdit* nome);
    // "..." beside a creditor code: the picker; a chosen client fills both.
    void btcodigoClick(QLineEdit* codigo, QLineEdit* nome);
    // "..." beside a group field: the group pick replaces its text.
    void btgrupoClick(QLineEdit* grupo);

    void btnovaClick(); // INS
    void btalterarClick(); // ENTER, double click
    bool btsalvarClick(); // "&Salvar": true when the title was saved
    void btcancelarClick(); // "ESC - Cancelar" of the editor
    void btapagarClick(); // DEL
    void btbaixarClick(); // F6 on the open page
    void btestornarClick(); // F6 on the paid page
    void btexportarClick(bool pagas); // F2
    // F5: the page's report, previewed; also returned.
    qvreport::PageDocument btlistagemClick(bool pagas);

    // The closing: the grid layouts saved, the cursor closed.
    void FormClose();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaFiltro();
    QWidget* criaAbertas();
    QWidget* criaEditor();
    QWidget* criaPagas();
    void aplicaFiltro(bool pagas);
    void paraLista();
    void releTitulos();
    bool semTitulo() const;
    QString campo(const char* nome) const;
    QString textoLog(const char* operacao) const;
    bool teclaDaGrade(QTableView* grade, int tecla);

    DataSet& cp_;
    GradeColunas* modeloAbertas_;
    GradeColunas* modeloPagas_;
    FiltroSQL filtroAbertas_;
    int numeroEditado_ = 0;
    double movimentoEditado_ = 0;
    bool trocandoPagina_ = false;
    bool fechado_ = false;
};

// The screen shown modally and released (the utilities menu's payables).
void MostrarContasPagar();
