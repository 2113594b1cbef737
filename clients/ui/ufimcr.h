#pragma once
// Tfrmfimcr ("Recebimento de títulos"): receives one or more receivable
// titles. The operator types a discount ("-") or charges ("+") percentage or
// a discount amount (F2), then payments in any form: ENTER (right 633, the
// form asked), a shortcut letter, or one of the five quick buttons; a form
// of `evento` 1 re-installs the amount into new titles of the titles'
// client. When the payments cover the net the titles are settled
// (QuitarTitulos) and a receipt is offered. The payments live in
// `dmfiscal().tblpgto`.
#include "clients/QuitacaoTitulos.h"

#include <QDialog>
#include <QList>

#include <array>

class QLineEdit;
class QPushButton;
class QStandardItemModel;
class QTableView;
class QWidget;
class QGridLayout;
class QHBoxLayout;
class TecladoNumerico;

class Tfrmfimcr : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmfimcr(QWidget* parent = nullptr);
    ~Tfrmfimcr() override;

    // The titles to receive (the caller's list) and their client (0: none
    // known; a re-installment then asks for one).
    QList<TituloReceber> tblcr;
    int cliente = 0;

    double vl_descontos = 0;
    double vl_encargos = 0;
    double p_desconto = 0;
    double p_encargo = 0;
    // The titles were settled (the screen closed after it).
    bool quitado = false;

    QTableView* dbgridcr;
    QTableView* dbgridpgto;
    QLineEdit* edtbruto;
    QLineEdit* edtdesconto;
    QLineEdit* edtencargos;
    QLineEdit* edtliquido;
    QLineEdit* edtpagamentos;
    QLineEdit* edtsaldo;
    QLineEdit* edttroco;
    QLineEdit* edtpgto;
    QPushButton* btok;
    QPushButton* btcancela;
    QPushButton* btdesconto;
    std::array<QPushButton*, 5> btforma{};
    QWidget* pncr;
    QPushButton* btapaga;
    QPushButton* btlimpa;
    TecladoNumerico* teclado;

    // First show: the quick buttons, the payment list emptied, the totals.
    void Ativar();
    // The totals on shown values; settles at once when nothing is left to pay.
    void AtualizarTotais();
    // Appends the line when it is `ok`, and the totals.
    void AdicionarPagamento(const TPgto& pgto);
    // The payments entered, in order.
    QList<TPgto> Pagamentos() const;

    // The keys of the amount field; true when the screen took the key.
    bool TeclaPgto(int key, const QString& texto);
    void EnterPgto();
    void LetraPgto(const QString& letra);
    // "-" and "+": the typed number as discount or charges percentage.
    void PercentualDigitado(bool desconto);
    // F2 "Encerrar com desconto": the typed number as a discount amount.
    void btdescontoClick();
    void btformaClick(int indice);
    void btapagaClick();
    void btlimpaClick();
    void btokClick();
    void btcancelaClick();
    // A payment of `evento` 1: the plan (the picker when `plano` is empty)
    // spreads its amount over new installments.
    void Reparcelar(const QString& plano, const TPgto& pgto);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The titles' and payments' lists, the totals, the row of payment forms
    // (each in the layout it returns); what the buttons run.
    void montaListas();
    QGridLayout* montaTotais();
    QHBoxLayout* montaFormas();
    void ligaBotoes();
    double valorDigitado() const;
    bool soNumeroDigitado() const;
    bool supervisorAutoriza();
    void encaminha(const TPgto& pgto, bool doBotao);
    void mostraListas();
    void imprimeComprovante(const QuitacaoTitulos& q);

    QStandardItemModel* titulos_;
    QStandardItemModel* pagamentos_;
    bool ativado_ = false;
    bool quitando_ = false;
    TotaisQuitacao totais_;
};

// The titles settlement on the titles given (ClientServices::SettleTitles):
// modal, its client read from the first title.
void ReceberTitulos(const QList<TituloReceber>& tblcr);
