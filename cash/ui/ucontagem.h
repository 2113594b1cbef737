#pragma once
// "Contagem de valores": the close of a terminal's shift by a cash count. The
// operator types, per payment form, the amount found in the drawer; the
// count is stored in `pdv2` and the shift closed in one transaction, then the
// program ends at once (no log line, no print, no drawer; the shift's
// `codigo_func` and `total` stay as they are).
#include "core/DataSet.h"
#include "core/Money.h"

#include <QDialog>
#include <QList>
#include <QString>

#include <array>

class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;
class TecladoNumerico;

// One counted amount.
struct ValorContado {
    QString forma;
    Currency valor; // as shown, in cents
};

// Closes the open shift `turno` with its count: the shift's `pdv2` rows are
// replaced by one per counted amount, in the same transaction as the close.
// False, with nothing written, when the shift was closed already.
bool FecharTurnoPorContagem(int turno, const QList<ValorContado>& contagem);

class Tfrmcontagem : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmcontagem(QWidget* parent = nullptr);

    // The count (in memory, empty at each opening): `forma`, `valor`.
    DataSet tblpgto{QStringLiteral("tblpgto")};

    QLabel* lbtitulo;
    QTableView* dbgridpgto;
    QLineEdit* edtpgto; // "Valor conferido R$"
    QLineEdit* edttotal; // "Total R$"
    std::array<QPushButton*, 8> btforma{}; // btforma1 .. btforma8
    QPushButton* btok;
    QPushButton* btcancela;
    TecladoNumerico* teclado; // touch terminals

    // The first eight payment forms on the buttons, the keypad on touch
    // terminals, the amount selected.
    void FormActivate();
    // The sum of the counted amounts, each as shown (in cents).
    Currency TotalContado();
    // A key typed in `edtpgto` (what its key handler calls): true when the
    // key was taken.
    bool edtpgtoKey(int key, const QString& text);
    // Button `indice` (0 to 7): the typed amount for its form.
    void btformaClick(int indice);
    // Stores the count and closes the shift; true when it was closed (the
    // program has been asked to end).
    bool btokClick();
    void btcancelaClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The amount typed in `edtpgto`, after the two-decimals rule (put back
    // into the edit).
    double valorComDuasCasas();
    void adiciona(const QString& forma, double valor);
    void limpaValor();
    bool ativado_ = false;
};
