#pragma once
// "Impressões (DANFCe e Comprovantes)" of "Configurações gerais": how this
// workstation prints the DANFCe and the receipts (`path`), and which printer
// and model each production printer of the shop uses here (`impressoes`,
// kept in step with the shop's `impressoras` each time the tab is shown).
// Also the ticket with the waiter app's QR code.
#include "settings/SettingsPage.h"

#include <QStringList>

class QCheckBox;
class QComboBox;
class QGroupBox;
class QHBoxLayout;
class QVBoxLayout;
class QLabel;

class PaginaImpressoes : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaImpressoes(Tfrmconfigdados& form);

    void Carregar() override;
    bool Salvar() override;
    // A row in `impressoes` for every production printer it lacks.
    static void SincronizarImpressoes();
    // F2 (and a double click) in the grid: the installed-printer picker into
    // the current row.
    void SelecionarImpressora();
    // F3: the printer model of the current row.
    void SelecionarModelo();
    // "Modelo CUSTOM POS": the command set of the current row's Custom Pos.
    void SelecionarModeloCustom();
    // "Padrão CUSTOM ESC/POS": the workstation's own command set.
    void SelecionarPadraoCustom();
    // The waiter app's QR ticket, after the operator confirms.
    void ImprimirTicketQRCode();
    // Its lines for the address given.
    static QStringList LinhasTicketQRCode(const QString& ip);

    QComboBox *cbmodelodanfce, *cbimpressora_ESC_POS, *cbtipoticket, *cbpagina, *cbbaud_ESC_POS;
    QLineEdit *edtavanco, *edtporta_impressora_ESC_POS, *edtcolunas, *edtlargura_nfce_danfce, *edtviasromaneio,
        *edtvias_comprovante, *edtimpressora_geral;
    QCheckBox *cbpreviewdanfce, *cbreimprimir_nao_fiscal, *cbadicional, *cbeconomico, *cbimprimir_danfce,
        *cbguilhotina_gaveta, *cbticket, *cbticket_internet, *cbticket_tele, *cbticket_entrega, *cbticket_fora,
        *cbguiaproducao, *cbguiaprodpedido, *cbtotais_no_romaneio, *cbromaneionanfce, *cb_comprovante_payer,
        *cb_perguntar_impressao_comanda;
    QGroupBox* pnlcustom;
    QLabel* lbdescricao_custom;
    QTableView* dbgridimpressoes;
    QPushButton *btporta_impressora, *btimpressora_geral, *btpadraocustom, *btf2, *btf3, *btmodelocustom, *btqrcode;

private:
    // The groups of the tab, top to bottom: the receipt printer, the production
    // printers, the printing options; then what the buttons run and the binding.
    void montaImpressora(QHBoxLayout* topo);
    void montaProducao(QHBoxLayout* topo);
    void montaOpcoes(QVBoxLayout* v);
    void ligaBotoes();
    void ligaCampos();
    int impressaoAtual() const;
    void mostrarCustom();
};
