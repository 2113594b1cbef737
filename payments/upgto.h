#pragma once
// The payment screen Tfrmpgto ("Finalização de venda"): the operator
// settles the sale being finished with any number of payment lines (by
// shortcut letter, by amount and a picker, by touch button, installment
// plans, store credit), a total discount and a surcharge; the screen hands
// the edited payment record back. A form's discount and the total discount
// go to the sale's items (cancelling puts their prices back), so the sale
// records them as discounts. The lines live in `dmfiscal().tblpgto`
// while it is open. Its logic sits in methods tests call without showing it.
#include "core/SharedRecords.h"
#include "payments/FormasPagamento.h"

#include <QDialog>

#include <array>

class DataSetModel;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class Tfrmpgto : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmpgto(QWidget* parent = nullptr);
    ~Tfrmpgto() override;

    bool ok = false;
    TPagamento pagamentos; // the working record
    bool desconto_percentual = false; // the next discount is a percentage
    double acrescimo_percentual = 0; // the pending surcharge percent
    bool executando = false; // an Enter is being processed

    QLineEdit* edtbruto;
    QLineEdit* edtdesconto;
    QLineEdit* edtliquido;
    QLineEdit* edtpagamentos;
    QLineEdit* edtsaldo;
    QLineEdit* edttroco;
    QLineEdit* edtencargos;
    QLineEdit* edtpgto;
    QTableView* dbgridpgto;
    QPushButton* btok;
    QPushButton* btcancela;
    QPushButton* btdesconto;
    QPushButton* btcliente;
    QLabel* status_cliente;
    QFrame* placa_encargo;
    QLabel* lbencargo;
    QLabel* lbvalor;
    QWidget* pnformas;
    std::array<QPushButton*, 5> btforma{};
    std::array<QLabel*, 5> lbforma{}; // Label10..Label14
    QWidget* pnparcelamento;
    QWidget* teclado; // on-screen keyboard of the amount field
    std::array<QPushButton*, 8> btdesdobra{};

    // Activation: touch and plan buttons, the client; the first time also
    // the caller's lines and an order's advance; the focus to the amount.
    void Ativar();
    // The seven amount fields from the record; the amount field proposes
    // the balance.
    void AtualizarValores();
    void AdicionarPagamento(const TPgto& pgto);
    // A key in the amount field; true when the screen took it (not typed).
    bool TeclaPgto(int key, const QString& texto);
    void EnterPgto();
    void LetraPgto(const QString& letra);
    void btformaClick(int indice); // 0..4
    void btdesdobraClick(int indice); // 0..7
    void btdescontoClick();
    void Acrescimo();
    void btclienteClick();
    void btokClick();
    void btcancelaClick();
    // A key of the on-screen keyboard: figures and "," are typed, "<-"
    // erases, "C" clears, "Enter" as the Enter key.
    void TecladoClick(const QString& tecla);
    // The screen closed (OK or ESC).
    bool fechada() const { return fechada_; }

protected:
    void showEvent(QShowEvent* event) override;
    void changeEvent(QEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's parts, each one group of the screen.
    void montarTotais();
    void montarGrade();
    void montarFormas();
    void montarTeclado();
    void montarBotoes();
    double valorDigitado() const; // the amount field: money or a percentage
    Currency moedaDigitada() const; // the amount field as money
    // The least a payment may be for a form whose discount is `percentual`.
    Currency menorComDesconto(double percentual) const;
    void aplicarDuasCasas();
    // What a line of `v` settles with the pending surcharge: the part of the
    // balance it pays and that part's surcharge.
    Currency comAcrescimo(Currency v) const;
    void aposLinhaOuParcelas(const TPgto& linha);
    void aposParcelamento();
    void focarValor();
    void fechar(bool confirmado);
    void mostrarEncargo();
    bool supervisorAutoriza();
    void adiantamentoDoPedido();
    void desfazerDescontoNosItens();
    void descontoTotalNosItens(Currency desconto);

    DataSetModel* modelo_;
    bool primeiraAtivacao_ = true;
    bool fechada_ = false;
    PrecosItens precos_;
    bool descontoNosItens_ = false; // a form's or the total discount is on the items
};

// TelaFinalizacaoVenda: the screen with the record (its lines shown in the
// grid), modal; what it handed back.
TPagamento TelaFinalizacaoVenda(const TPagamento& entrada);
