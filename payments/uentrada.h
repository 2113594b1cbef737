#pragma once
// The store-credit screen Tfrmentrada ("Crediário"): a monthly plan that
// starts with a down payment. The operator sets the down payment, its form
// and date, may change the interest and the start date; OK adds the down
// payment and one receivable line per installment to the payment grid
// (`dmfiscal().tblpgto`). The schedule lives in `dmfiscal().tblvenda1`.
#include "core/Money.h"

#include <QDialog>

class DataSetModel;
class QLineEdit;
class QListWidget;
class QPushButton;
class QTableView;

class Tfrmentrada : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmentrada(QWidget* parent = nullptr);

    Currency vl_parcelar; // the amount to settle
    QString codigo_parcelamento; // the plan
    QString data_inicial; // dd/mm/yyyy: first due date of a plan without a fixed day
    int tipo_parcelamento = 0;

    QLineEdit* edtvenda;
    QLineEdit* edtvalor;
    QLineEdit* edtvencimento;
    QPushButton* btbuscavenc;
    QLineEdit* DBEdit2; // plan code
    QLineEdit* DBEdit1; // plan description
    QLineEdit* edtjuro;
    QListWidget* formas;
    QTableView* dbgridpgto;
    QLineEdit* edttotal;
    QPushButton* btvenc;
    QPushButton* btok;
    QPushButton* btvolta;

    // First activation: the plan's interest, the forms, the proposed down
    // payment (the amount over the plan's installments), the schedule.
    void Ativar();
    // The whole schedule of plan `codigo` for the financed amount `valor`.
    void MontarCrediario(const QString& codigo, Currency valor);
    // A key in one of the three fields; true when the screen took it.
    bool Tecla(QLineEdit* campo, int key, const QString& texto);
    // Leaving a field: the amounts rewritten, the schedule rebuilt; a down
    // payment above the amount to settle is refused (the previous one stays).
    void SaiuDoCampo(QLineEdit* campo);
    // The down-payment form (list click or shortcut letter).
    void formasClick();
    bool EscolherFormaPorAtalho(const QString& letra);
    void btbuscavencClick();
    void btvencClick();
    void btokClick();
    void btvoltaClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void remontar();
    DataSetModel* modelo_;
    bool entrou_ = false;
    QString entradaAnterior_;
};

// Shows the screen for plan `codigo_parcelamento`; true when OK added lines.
bool MostrarCrediario(Currency vl_parcelar, const QString& codigo_parcelamento);
