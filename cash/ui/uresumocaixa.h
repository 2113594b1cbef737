#pragma once
// "Relatórios": the shop's reports on tabs. The frame holds the tab tree,
// the working shift that the shift tabs list, the handlers the tabs share
// (edit and grid colours, keys, the period dialog, the export, the saved
// grid layouts) and the screen's life: on every activation it stops the
// sales screen's delivery timer and hides its agenda; on closing it saves
// the layouts, closes the work tables and gives the sales screen its
// delivery agenda and timer back. Each tab is its own class on these
// services: the shift's sales in cash/ui/AbaMovimentosTurno.h, the other
// shift lists in cash/ui/AbasTurno.h, the product summary in
// cash/ui/AbaResumoProdutos.h, the expenses in cash/ui/AbasDespesas.h, the
// deliveries in cash/ui/AbaEntregas.h, and the period reports in
// cash/ui/AbaMovimentosPeriodo.h, AbaProdutosPeriodo.h and AbaFormasPeriodo.h,
// and the analyses (cash/ui/AbaEstatistica.h, AbaAgrupamento.h and the
// others beside them).
#include "core/ui/GridLayoutFile.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <functional>

class AbaAgrupamento;
class AbaComprados;
class AbaComprar;
class AbaDespesasPeriodo;
class AbaDespesasTurno;
class AbaEntregas;
class AbaEstatistica;
class AbaEstoque;
class AbaFormasPeriodo;
class AbaGerencial;
class AbaHorario;
class AbaMovimentosPeriodo;
class AbaMovimentosTurno;
class AbaProdutosPeriodo;
class AbaPerdasTurno;
class AbaResumoProdutos;
class AbaSintetico;
class AbaTiposVendaTurno;
class AbaTurnos;
class AbaVendedoresTurno;
class DataSet;
class GradeColunas;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTableView;

// The data module's sales table (`tblcupom`), on which both sales lists and
// the recorded-sale actions work.
DataSet& tblcupomRelatorios();
// The data module's shift table (`tblpdv`): its current row is the shift
// selected in "Relação de turnos".
DataSet& tblpdvRelatorios();

class Tfrmresumocaixa : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmresumocaixa(QWidget* parent = nullptr);
    ~Tfrmresumocaixa() override;

    // The shift the shift tabs list; 0 until the first activation.
    int numero_do_turno = 0;
    bool entrou = false;
    bool cancelar = false;
    // The product-group and seller filters of the period products report.
    QString grupo;
    QString vendedor;
    // A recorded sale went back to the sales screen: whoever opened this
    // screen closes too.
    bool voltar_automatico = false;

    QLabel* titulo;
    QTabWidget* pgc;
    QTabWidget* pgccaixa;
    QTabWidget* pgcvendedores;
    QTabWidget* pgcdetalhevendas;
    // The period of "Relação geral de produtos" (its tab's edits).
    QLineEdit* edtdti = nullptr;
    QLineEdit* edtdtf = nullptr;

    AbaMovimentosTurno* movimentos;
    AbaResumoProdutos* resumoProdutos;
    AbaVendedoresTurno* vendedores;
    AbaTurnos* turnos;
    AbaPerdasTurno* perdas;
    AbaTiposVendaTurno* tiposVenda;
    AbaMovimentosPeriodo* movimentosPeriodo;
    AbaProdutosPeriodo* produtosPeriodo;
    AbaComprados* comprados;
    AbaGerencial* gerencial;
    AbaEstoque* estoque;
    AbaComprar* comprar;
    AbaEstatistica* estatistica;
    AbaSintetico* sintetico;
    AbaAgrupamento* agrupamento;
    AbaHorario* horario;
    AbaDespesasTurno* despesasTurno;
    AbaEntregas* entregas;
    AbaDespesasPeriodo* despesasPeriodo;
    AbaFormasPeriodo* formasPeriodo;

    void FormActivate();

    // --- the working shift -------------------------------------------------
    // The terminal's open shift (0: none).
    static int TurnoDoTerminal();
    // The `numero` of the shift selected in "Relação de turnos"; 0 when none
    // (the shift table stands on no shift the screen put it on or the
    // operator chose: a terminal without an open shift selects nothing).
    int TurnoSelecionado() const;
    // The working shift becomes the selected one when they differ and one
    // is selected.
    void SeguirTurnoSelecionado();

    // --- shared handlers ------------------------------------------------------
    // Period edits and code edits: the window colour while focused, the
    // inactive-border grey after, then the corrected date pair; ENTER and
    // Down move on, Up back, ESC closes the screen.
    void LigarCampo(QLineEdit* campo);
    // Result grids: the colours while focused; ESC closes the screen unless
    // the tab takes it first.
    void LigarGrade(QTableView* grade);
    // The date pair of "Relação geral de produtos": a text that is not a
    // date becomes the month's first (`edtdti`) or last day (`edtdtf`).
    void CorrigirDatas();
    // "Seleção de datas": a chosen period goes into the two edits.
    void EscolherPeriodo(QLineEdit* inicial, QLineEdit* final);
    // The grid to a spreadsheet (ExportaExcel).
    void Exportar(QTableView& grade);
    // A grid whose column layout is kept in `arquivo` of the program folder:
    // read now and put on the grid when it first has its columns (after the
    // designed widths), saved when the screen closes.
    void LigarLayout(QTableView& grade, GradeColunas& modelo, const QString& arquivo,
                     std::function<void(QTableView&)> larguras = {});
    // The layout files, in the order they are saved.
    static const QStringList& ArquivosLayout();

    // ESC: the screen closes (the closing steps run once).
    void Fechar();

protected:
    void showEvent(QShowEvent* event) override;
    bool event(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void done(int result) override;

private:
    void aoMostrarAba();
    void FormClose();
    struct Layout {
        QTableView* grade;
        GradeColunas* modelo;
        QString arquivo;
        QList<GridColumnLayout> lido;
    };
    QList<Layout> layouts_;
    bool fechado_ = false;
    bool selecionou_ = false;
};
