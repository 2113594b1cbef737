#pragma once
// Tfrmconvenio ("Ficha financeira", "Controle de créditos (Convênio)"): one
// client's account. It lists the client's ledger entries under the entry
// and due-date ranges, the status ("Em aberto", "Quitado", "Tudo") and the
// kind ("Convênio", "Títulos a Receber", "Tudo"), totals them by entry type,
// sums them per due date, marks entries for this workstation and starts every
// account operation: a new entry or a change (Tfrmedtitem), a deletion, the
// account payment ("F6 - Pagar"), the receipt of titles ("Receber
// título(s)"), the debtors list (Tfrmdev), the sale behind an entry, the roll
// summary, the A4 reports and the spreadsheet export.
#include "clients/FichaFinanceira.h"

#include <QDialog>
#include <QList>

#include <functional>
#include <optional>

struct CabecalhoFicha;
class ModeloLancamentos;
class ModeloVencimentos;
class QGroupBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;
class QWidget;
class QGridLayout;
class QHBoxLayout;

// What "F6 - Pagar" hands the account payment ("Pagamento de convênio"): the
// client, the amount owed (the text of "Líquido R$", also its "Valor devedor
// R$"), the due date of a partial payment (a date text, or whatever the
// screen held), and the selection the settlement closes (CondicaoDaSelecao
// of the list, " and codigo=?" to be added).
struct PagamentoConvenio {
    QString codigo;
    QString nome;
    QString valor;
    QString vencimento;
    CondicaoFicha selecao;
};

class Tfrmconvenio : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmconvenio(QWidget* parent = nullptr);
    ~Tfrmconvenio() override;

    // The client to open with (its code), or empty.
    QString cliente;
    // The one-time part of the activation has run.
    bool entrou = false;

    QLabel* titulo;
    QLineEdit* edtdti;
    QLineEdit* edtdtf;
    QPushButton* btdatas;
    QLineEdit* edtdtivenc;
    QLineEdit* edtdtfvenc;
    QPushButton* SpeedButton1;
    QLineEdit* edtcodigo;
    QLineEdit* edtnome;
    QPushButton* btbuscacli;
    QPushButton* btbuscadevedores;
    QGroupBox* rgc;
    QGroupBox* rgt;
    QPushButton* btok;
    QWidget* pndevedores;
    QTableView* dbgridficha;
    QTableView* DBGridvencficha;
    QLineEdit* edttotal;
    QLineEdit* edtpgtovenda;
    QLineEdit* edtestornos;
    QLineEdit* edtdevolucoes;
    QLineEdit* edtabatimentos;
    QLineEdit* edtajustes;
    QLineEdit* edtcr;
    QLineEdit* edtdesconto;
    QLineEdit* edtliquido;
    QLineEdit* edtmarcado;
    QWidget* pncredito;
    QLineEdit* edtlimite;
    QLineEdit* edtcredito;
    QPushButton* btnovo;
    QPushButton* btaltera;
    QPushButton* btestorna;
    QPushButton* btimpressao_w;
    QPushButton* btvenda;
    QPushButton* btlista;
    QPushButton* btpagamento;
    QPushButton* btbaixacr;
    QPushButton* btvoltar;

    // The first activation: the whole period, and the client `cliente`
    // when it exists (then the list), else an empty screen on edtdti.
    void FormActivate();
    // ENTER in edtcodigo and "...": the typed client, or the picker when
    // none is typed; "Cliente não encontrado !!" when there is none.
    void LocalizarCliente();
    void btbuscacliClick();
    // "Ok" (and a click on the status or the kind): this workstation's
    // marks cleared, the list, the sums per due date and the totals read
    // again.
    void btokClick();
    // The totals of the listed entries, and the credit panel.
    void soma();
    // The status and kind chosen ("Em aberto" 0 ...; "Convênio" 0 ...).
    int StatusIndex() const;
    int TipoIndex() const;
    void SetStatusIndex(int indice);
    void SetTipoIndex(int indice);
    // The list's selection as the screen holds it now.
    SelecaoFicha Selecao() const;

    // Marks: space, Ctrl+A, Ctrl+U on the list.
    void AlternarMarca();
    void MarcarTodos();
    void LimparMarcasDaLista();

    void btnovoClick();
    void btalteraClick();
    void btestornaClick();
    void btpagamentoClick();
    void btbaixacrClick();
    void btvendaClick();
    void btbuscadevedoresClick();
    // F5: the roll summary (NFCE_danfce_modelo 0 or 2) or the A4 report (1).
    void btlistaClick();
    // F2: the A4 report of the kind and status listed.
    void btimpressao_wClick();
    void ExportarLista();
    // A double click on a due date: the list of that due date.
    void DetalharVencimento();

    // The keys of the date edits, the code edit and the grids; true when taken.
    bool tecla(QWidget* onde, int key, Qt::KeyboardModifiers modificadores);

    // The listed entries, in the grid's order; the one the grid stands on.
    const std::vector<LancamentoFicha>& lancamentos() const;
    const LancamentoFicha* LancamentoAtual() const;
    // Puts the list on a row (from 0); the last one when it is past the end.
    void IrParaLinha(int linha);
    // The roll summary's lines of what is listed.
    QStringList LinhasResumo() const;

    // The account payment that "F6 - Pagar" opens (installed by the program
    // at start-up); without one the button does nothing. The screen
    // refreshes afterwards.
    using AberturaPagamento = std::function<void(const PagamentoConvenio&)>;
    static void InstalarPagamentoConvenio(AberturaPagamento abrir);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The groups of the window, top to bottom: the filters (periods, client,
    // status and kind), the lists, the totals and the actions; each in the
    // layout it returns. Then the keys and what the buttons run.
    QHBoxLayout* montaFiltros();
    // A period's group box: its two dates and the picker button.
    QGroupBox* periodo(const char* nome, const char* titulo, QLineEdit* de, QLineEdit* ate, QPushButton* bt);
    QGroupBox* montaCliente();
    QHBoxLayout* montaListas();
    QGridLayout* montaTotais();
    QHBoxLayout* montaAcoes();
    void ligaTeclas();
    void ligaBotoes();
    // The client's code as a number, 0 when none is shown.
    int codigoCliente() const;
    bool semCliente();
    bool recusaSelecao();
    // Reads the list again (marks kept) and the sums; stays on the row.
    void releLista();
    void mostraLista(std::vector<LancamentoFicha> lancamentos);
    // Runs a write; a refusal of the database is shown (false).
    bool grava(const std::function<void()>& escrita);
    void fechaLista();
    void imprimeA4();
    void corrigeDatas(QLineEdit* edit);
    CabecalhoFicha cabecalho() const;

    ModeloLancamentos* modelo_;
    ModeloVencimentos* resumo_;
    QList<QRadioButton*> status_;
    QList<QRadioButton*> tipos_;
    TotaisFicha totais_;
    bool ativado_ = false;
};

// The account screen from a menu or the client card: modal, on the client
// given (its code) or on none.
void MostraFichaFinanceira(const QString& cliente);
