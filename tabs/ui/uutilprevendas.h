#pragma once
// Tfrmutilprevendas ("Utilitário de Pré Vendas"): the open pre-sales with
// their items and each item's add-ons (page "Abertos"), searched by card
// barcode or identifier; from here a pre-sale is loaded into the sale
// (ENTER: the items this workstation marked with the space bar, else every
// active one), deleted with its card freed (F3), or an item deactivated or
// reactivated (DEL). F8 opens page "Fechados": the closed pre-sales of a
// period, searched by identifier, barcode and client. Every button and key
// is a public method tests drive without showing the window.
#include "tabs/ui/UtilitarioPre.h"

class QLabel;
class QLineEdit;
class QPushButton;
class QTabWidget;
class QTableView;

class Tfrmutilprevendas : public UtilitarioPre {
    Q_OBJECT
public:
    explicit Tfrmutilprevendas(QWidget* parent = nullptr);
    ~Tfrmutilprevendas() override;

    QTabWidget* pgprevendas;
    QWidget *tsabertos, *tsfechados;
    // Page "Abertos".
    QLabel* lbtitulo;
    QLineEdit *edtcodbarra, *edtidprevenda, *edtprevendas;
    QTableView *DBGridprevendas, *DBGridprodprevenda, *DBGridcomplementos;
    QTabWidget* pgitens;
    QWidget* tstudo;
    QPushButton* btfechados; // "F8- Pré Vendas Fechadas"
    // Page "Fechados".
    QLabel* lbtitulofechados;
    QLineEdit *dtiniprevenda, *dtfimprevenda, *edtcodbarrafechado, *edtidprevendafechada, *edtcodigo, *edtnome;
    QPushButton* btcliente;
    QLineEdit *edtprevendasfechadas, *edtconsumofechado, *edtcancelamentosfechado;
    QTableView *DBGridprevendasfechadas, *DBGridprodprevendafechada;
    QPushButton* btvoltarfechados;

    // The open pre-sales again, this workstation's marks forgotten, page
    // "Abertos", the focus in "Id:".
    void FormActivate() override;
    // Page "Abertos": the open pre-sales whose barcode / identifier starts
    // so; a "571" code typed as identifier moves to the barcode field, whose
    // filter stays in force.
    void edtcodbarraChange();
    void edtidprevendaChange();
    void btcarregarClick(); // ENTER
    void btapagarClick(); // F3
    void btapagaritemClick(); // DEL
    // F8: page "Fechados" on the current month.
    void btfechadosClick();
    // Page "Fechados": the identifier, barcode and client fields and the
    // period make the filter; leaving a date field corrects an invalid date
    // to the month's first (start) or last (end) day.
    void edtidprevendafechadaChange();
    void edtcodbarrafechadoChange();
    void SairData(QLineEdit* data);
    // ENTER in "Cliente:": the typed client, or the client picker when empty.
    void edtcodigoEnter();
    void btclienteClick(); // "...": the picker, then the filter
    void FiltrarFechados();
    void btvoltarfechadosClick(); // "ESC - Voltar" of page "Fechados"
    // The summary of the page shown.
    void AtualizarResumo() override;

protected:
    // Showing the window activates it once.
    void showEvent(QShowEvent* event) override;
    // Leaving a date field or "Cliente:" of page "Fechados".
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaAbertos();
    void criaFechados();
    bool moverCodigoDeCartao(QLineEdit* id, QLineEdit* barra);
    void mostrarCliente(int codigo);
    bool movendo_ = false;
    bool ativado_ = false;
};

// The screen shown modally and released (the pre-sales finder).
void MostrarUtilitarioPreVendas();
