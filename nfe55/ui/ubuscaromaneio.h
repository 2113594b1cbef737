#pragma once
// Tfrmbuscaromaneio ("Selecionar romaneio", "Controle de Romaneio"): the
// delivery manifests by situation with six tabs on the current one (its
// product lines, fiscal balance, sales, notes, and the NFC-e and NF-e
// attached to it), and select, cancel, close and clone. The manifest
// chosen is the current row when the form is left by "ENTER -
// Selecionar"; every other way out chooses none. In query mode
// (`consulta`) "F6 - Encerrar" is hidden and does nothing. Every button and
// key is a public method that tests call without showing the form.
#include "core/ui/GradeColunas.h"

#include <QDialog>

#include <optional>

class DataSet;
class QLabel;
class QProgressBar;
class QPushButton;
class QTabWidget;
class QTableView;
class RadioGroup;

class Tfrmbuscaromaneio : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscaromaneio(QWidget* parent = nullptr);

    bool consulta = false;

    QLabel* placa_titulo;
    QProgressBar* barra_andamento;
    QTableView* dbgridromaneio;
    RadioGroup* rgsituacao; // "Abertos", "Encerrados", "Todos"
    QPushButton *btselecionar, *btencerrar, *btclonar, *btcancelar;
    QTabWidget* pgromaneio;
    // One grid per tab, in the tabs' order.
    QTableView *dbgriditens, *dbgridsaldo, *dbgridvendas, *dbgridnotas, *dbgridnfce, *dbgridnfe;
    QPushButton *btlistagem, *btaddnfce, *btretirarnfce, *btaddnfe, *btretirarnfe;

    enum Aba { AbaItens, AbaSaldo, AbaVendas, AbaNotas, AbaNFCe, AbaNFe };

    DataSet& tblromaneio() const { return *romaneio_; }
    DataSet& tblromaneio1() const { return *itens_; }
    DataSet& tblromaneio2() const { return *notas_; }
    DataSet& tblmanifesto() const { return *saldo_; }
    DataSet& qrvendasromaneio() const { return *vendas_; }
    DataSet& tblnfce() const { return *nfce_; }
    DataSet& tblnfe() const { return *nfe_; }

    // The situation applied, the list focused, F6 shown unless in query mode.
    void FormActivate();
    // A situation chosen: the list read again, the first tab shown.
    void rgsituacaoClick();
    // A tab shown: its rows read for the current manifest.
    void MostrarAba(int aba);

    void btselecionarClick(); // Enter, double click
    void btcancelarClick(); // Esc
    void btencerrarClick(); // F6
    void btclonarClick(); // F2
    void btlistagemClick(); // F5 on "Vendas"
    void btaddnfeClick(); // Insert on "Lista de NFe"
    void btretirarnfeClick(); // Delete on "Lista de NFe"
    void btaddnfceClick();
    void btretirarnfceClick();

    // The manifest chosen; none after anything but "ENTER - Selecionar".
    std::optional<int> Escolha() const { return escolha_; }

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void abreTabelas();
    void criaSaldo();
    void criaRomaneios();
    void criaPaginas();
    void ligaSinais();
    std::optional<int> atual() const; // the current manifest's number
    void adicionar(bool nfe);
    void retirar(bool nfe);
    void mostrarNotas(bool nfe);

    DataSet *romaneio_, *itens_, *notas_, *saldo_, *vendas_, *nfce_, *nfe_;
    std::optional<int> escolha_;
};

// The picker shown modally: the manifest chosen, or none.
std::optional<int> SelecionarRomaneio(bool consulta);
