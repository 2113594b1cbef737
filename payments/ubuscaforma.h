#pragma once
// The payment-form pickers over `formas` (tblforma) and the plan picker over
// `desdobra`. They hand the choice back by leaving the chosen row current; a
// cancel filters the table on a code that cannot exist, so no row is current.
#include <QDialog>

class DataSet;
class DataSetModel;
class QCheckBox;
class QLabel;
class QPushButton;
class QTableView;

// Tfrmbuscaforma ("Formas de Pagamento").
class Tfrmbuscaforma : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscaforma(QWidget* parent = nullptr);
    QString filtro;
    bool avista = false;

    QTableView* dbgrid;
    QPushButton* btok;
    QPushButton* btcancela;

    // Activation: the filter, the table read again on its first row.
    virtual void Ativar();
    void btokClick();
    void btcancelaClick();
    // A character typed in the grid: the form whose shortcut it is (upper
    // case) closes the picker; none keeps the row with a notice.
    void TeclaNaGrade(const QString& caractere);

protected:
    Tfrmbuscaforma(QWidget* parent, bool comDesconto);
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    DataSetModel* modelo_;
    QLabel* lbvalororiginal_ = nullptr;
};

// Tfrmbuscaformacomdesconto: each form's value after its discount.
class Tfrmbuscaformacomdesconto : public Tfrmbuscaforma {
    Q_OBJECT
public:
    explicit Tfrmbuscaformacomdesconto(QWidget* parent = nullptr);
    double valororiginal = 0;
    QLabel* lbvalororiginal;
    void Ativar() override;
};

// The plan table `desdobra` (data module component "tblpgto").
DataSet& TabelaParcelamentos();

// Tfrmbuscapgto ("Seleção de parcelamento"): day plans only.
class Tfrmbuscapgto : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscapgto(QWidget* parent = nullptr);
    bool consulta = false;

    QTableView* dbgrid;
    QCheckBox* cbjuros;
    QPushButton* btok;
    QPushButton* btvolta;

    void Ativar();
    void btokClick();
    void btvoltaClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    DataSetModel* modelo_;
};

// The launchers: true when a row was chosen (it is current).
bool EscolherForma(const QString& filtro);
bool EscolherFormaComDesconto(const QString& filtro, double valororiginal);
bool EscolherParcelamento();
