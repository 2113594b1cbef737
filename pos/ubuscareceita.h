#pragma once
// "Procurar receita": the sales of the open shift, by movement kind and
// client; the operator picks one.
#include <QDialog>

class DataSet;
class QGroupBox;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

class Tfrmbuscareceitas : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscareceitas(QWidget* parent = nullptr);

    QLineEdit* edtdtivendas;
    QLineEdit* edtdtfvendas;
    QPushButton* btperiodo;
    QLineEdit* edtcodigoclireceitas;
    QLineEdit* edtnomeclireceitas;
    QPushButton* btbuscacli;
    QGroupBox* rgtipovenda; // "Local", "Internet", "Tele", "Tudo"
    QPushButton* btfiltrar;
    QPushButton* btcancelar;
    QPushButton* btok;
    QWidget* pnvendas;
    QTableView* dbgridvendas;
    QTableView* dbgriditens;
    QTableView* dbgridpgtos;

    // The sale chosen (0 after ESC or before a choice).
    int numero() const { return numero_; }
    // The item of `rgtipovenda` that is checked / checks one.
    int tipoVenda() const;
    void setTipoVenda(int indice);
    // The sales found (its current row is the grid's).
    DataSet& vendas() { return *qrvendas_; }

    void FormActivate();
    void btfiltrarClick();
    void btperiodoClick();
    // ENTER in the client code edit.
    void edtcodigoclireceitasEnter();
    void btbuscacliClick();
    void btokClick();
    void btcancelarClick();
    // Invalid dates are replaced by the first and last day of this month.
    void validarDatas();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The window's parts, top to bottom.
    QLayout* montarFiltro();
    QWidget* montarVendas();
    QLayout* montarBotoes();
    QRadioButton* tipo(int indice) const;
    // The sales of the open shift of that kind (3: all) and client (empty:
    // any); a kind below 0 finds none.
    void consultarVendas(int tipo, const QString& cliente);
    int numero_ = 0;
    bool ativado_ = false;
    DataSet* qrvendas_;
    DataSet* qritens_;
    DataSet* qrpgtos_;
};

// The search on its own, for the cancellation of a recorded sale: the sale
// chosen, 0 when none.
int ProcurarReceita();
