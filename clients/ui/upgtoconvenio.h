#pragma once
// Tfrmpgtoconvenio ("Pagamento de convênio"): money taken on a client's
// account from the account screen's "F6 - Pagar". "F3 - Abater" posts a
// partial payment that lowers the account as a whole; "F2 - Fechar" closes
// the account screen's selection in one batch, the rest of a shortfall
// posted or forgiven as the operator answers. Both write the shift's cash
// line (the change as its own exit) and offer the receipt until declined.
// The writes run in RecebimentoConta.
#include "clients/FichaFinanceira.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QWidget;
struct PagamentoConta;
struct PagamentoConvenio;

class Tfrmpgtoconvenio : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmpgtoconvenio(QWidget* parent = nullptr);

    // Amount owed, taken from the amount field at the first show.
    double valor_quitacao = 0;
    // Due date of a partial payment as the account screen handed it.
    QString vencimento;
    bool executando = false;
    // The account screen's selection that the settlement closes.
    CondicaoFicha selecao;
    // The operation was written (the screen closed after it).
    bool gravado = false;

    QLineEdit* edtcodigo;
    QLineEdit* edtnome;
    QLineEdit* edtforma;
    QLineEdit* edtvalor;
    QLineEdit* edttotal;
    QWidget* pntroco;
    QLineEdit* edttroco;
    QWidget* pndesconto;
    QLineEdit* edtdesconto;
    QPushButton* btsuprimento;
    QPushButton* btfechar;
    QPushButton* btvolta;

    // What the account screen hands over, before the screen is shown.
    void Preencher(const PagamentoConvenio& p);
    // First show: the amount owed, both panels hidden.
    void Ativar();
    // A key in the form field; true when the screen took it.
    bool TeclaForma(int key, const QString& texto);
    // The form picker ("evento=0 or evento=5").
    void formas();
    // The shortfall and change panels from the amount.
    void AtualizarTrocoDesconto();
    // The card check of a form that the card program pays (evento 4); true
    // for any other form. `nsu` gets the approved payment's NSU.
    bool ConfirmarPagamentoTEF(QString& nsu);
    // F3 and F2.
    void btsuprimentoClick();
    void btfecharClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The opening of F2 and F3: false (a beep) while one runs; otherwise
    // the buttons disabled and the amount reformatted.
    bool comeca();
    // What the fields hold, as the write takes it.
    PagamentoConta pagamento() const;
    // The checks shared by both operations; false after a refusal (the
    // buttons work again).
    bool podeGravar(QString& nsu);
    void liberaBotoes(bool livre);
    void recusa(const QString& texto);
    // A write that failed after the card approved the payment: the NSU is
    // logged and told.
    void falhaGravando(const QString& erro, const QString& nsu);
    void imprimeAteRecusar(const QStringList& linhas);
    bool ativado_ = false;
};

// The screen for what "F6 - Pagar" hands over, modal.
void PagarConvenio(const PagamentoConvenio& p);
