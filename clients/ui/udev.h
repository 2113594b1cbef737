#pragma once
// Tfrmdev ("Listagem de clientes devedores", "Clientes devedores"): every
// client with open entries and what each owes, their total, the roll list on
// the receipt printer or the A4 list, and the choice of a debtor for the
// account screen (ENTER; ESC chooses none).
#include "clients/FichaFinanceira.h"

#include <QDialog>

#include <optional>

class ModeloDevedores;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

class Tfrmdev : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmdev(QWidget* parent = nullptr);

    QLabel* titulo;
    QTableView* dbgrid;
    QLineEdit* edttotal;
    QPushButton* btok;
    QPushButton* btvolta;
    QPushButton* btlista;
    QPushButton* btgrafico;

    // Reads the debtors, their total, and puts the grid on the first.
    void FormActivate();
    // "ENTER - Ok": the current debtor is the choice; the form closes.
    void btokClick();
    // "F5 - Imprimir": the narrow roll list (NFCE_danfce_modelo 0 or 2) or
    // the wide one (1); nothing for any other model.
    void btlistaClick();
    // "Impressão A4": the preview of Tqrlistad.
    void btgraficoClick();
    // The grid's keys (ENTER, ESC, F5, Ctrl+P); true when taken.
    bool tecla(int key, Qt::KeyboardModifiers modificadores);

    const std::vector<Devedor>& devedores() const;
    // The debtor the grid stands on; null when none.
    const Devedor* atual() const;
    // The debtor confirmed with ENTER; none after ESC.
    const std::optional<Devedor>& escolhido() const { return escolhido_; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    ModeloDevedores* modelo_;
    std::optional<Devedor> escolhido_;
};

// The debtors list, modal: the debtor the operator confirmed, or none.
std::optional<Devedor> EscolherDevedor();
