#pragma once
// Tfrmutilpedidos ("Utilitário de Pedidos"): the open orders of the shop in
// delivery order (page "Abertos") with the current order's items and
// add-ons, advances and delivery address, and the closed orders of a period
// (page "Fechados", hidden until F8). From here an order is loaded into the
// sale to be charged (ENTER: the items this workstation marked, else every
// active one; delivery data make the terminal a delivery one) or edited
// (F1), deleted (F3, not while it holds advances), an item deactivated or
// reactivated (DEL), advances recorded and reversed, the voucher and guides
// printed, and a closed order redone as a new sale. On the utility base.
#include "tabs/ui/UtilitarioPre.h"

class QLabel;
class QLayout;
class QMenu;

class Tfrmutilpedidos : public UtilitarioPre {
    Q_OBJECT
public:
    explicit Tfrmutilpedidos(QWidget* parent = nullptr);
    ~Tfrmutilpedidos() override;

    QTabWidget* pgpedidos; // "Abertos" / "Fechados"
    QWidget *tsabertos, *tsfechados;
    // Page "Abertos".
    QLineEdit *edtidpedido, *edtcodbarra, *edtcodigocliente, *edtnomecliente, *edtpedidos;
    QPushButton* btcliente;
    QTableView *DBGridpedidos, *DBGridprodpedidos, *DBGridcomplementos, *DBGrid1;
    QTabWidget* pgitens; // "Produtos", "Adiantamentos", "Entrega"
    QLineEdit *edtentrega_endereco, *edtentrega_nro, *edtentrega_complemento, *edtentrega_cep, *edtentrega_uf,
        *edtentrega_cidade, *edtentrega_bairro, *edtentrega_referencia, *edtentrega_taxa_entrega;
    QPushButton *bteditar, *btnovoadiantamento, *btapagaradiantamento, *btimpressoes, *btfechados;
    QMenu* mnimpressoes;
    // Page "Fechados".
    QLineEdit *edtidpedidofechado, *edtcodbarrafechado, *dtinipedido, *dtfimpedido, *dtinientrega, *dtfimentrega,
        *edtcodigo, *edtnome, *edtpedidosfechados, *edtprodpedidosfechados, *edtcanceladosfechados;
    QPushButton *btclientefechado, *btrefazer, *btvoltarfechados;
    QTableView *dbgridpedidosfechados, *dbgridprodpedidosfechados, *dbgridcomplementosfechados;
    QTabWidget* pgitensfechados; // "Produtos", "Entrega"

    void FormActivate() override;
    void AtualizarResumo() override;

    // Searches of page "Abertos": identifier (a "572" code moves to the
    // barcode), barcode, client; the open filter built from them.
    void edtidpedidoChange();
    void edtcodbarraChange();
    void FiltrarAbertos();
    // ENTER in a search field: to the order list, or the notice.
    void PesquisaEnter();
    void btcarregarClick(); // ENTER
    void bteditarClick(); // F1
    void btapagarClick(); // F3
    void btapagaritemClick(); // DEL
    void btnovoadiantamentoClick(); // "INS - Novo"
    void btapagaradiantamentoClick(); // "DEL - Apagar"
    // "Impressões": the menu at the screen's left + 780, top + 310.
    void btimpressoesClick();
    void ImprimirComprovante(); // "Impressão de Comprovante"
    void ImprimirGuias(); // "Impressão de guia de Produção"
    // "F8 - Pedidos Fechados": the month on both ranges, page "Fechados".
    void btfechadosClick();
    // Page "Fechados": a date field left (an invalid date becomes the
    // month's first or last day and the filter stays), the searches.
    void DataSaiu(QLineEdit* campo);
    void FiltrarFechados();
    void btrefazerClick(); // "Refazer Pedido"
    void btvoltarfechadosClick(); // back to page "Abertos"

protected:
    void RegistroMudou() override;

private:
    void criaBuscaAbertos();
    void criaItensAbertos();
    void criaBotoes();
    void criaFechados();
    void ligaSinais();
    void ligaTeclas();
    void montaAbertos();
    void montaFechados();
    QLayout* montaBotoes();
    QWidget* paginaEntrega(std::vector<QLineEdit*>& campos);
    void mostraEntrega();
    void abrePagina(bool fechados);
    bool abertos() const;
    // The identifier's condition, else the barcode's (values bound).
    static QString condicaoBusca(QLineEdit* id, QLineEdit* barra, QVariantList& valores);

    std::vector<QLineEdit*> entregaAbertos_, entregaFechados_;
};

// The screen shown modally and released (the orders finder).
void MostrarUtilitarioPedidos();
