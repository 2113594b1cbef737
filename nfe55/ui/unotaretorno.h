#pragma once
// Tfrmnotaretorno ("Emissão de nota de retorno de manifesto", "NF de Retorno
// de manifesto"): the exit and sale CFOP lists and the period; "Processar"
// lists per product what went out minus what was sold (`tblretorno`), and
// F6 makes the unsent return NF-e of the positive differences from the
// return operation model. Every button and key is a public method that
// tests call without showing the form.
#include <QDialog>

class GradeColunas;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;
class QWidget;

class Tfrmnotaretorno : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmnotaretorno(QWidget* parent = nullptr);

    QLabel* lbtitulo;
    QLineEdit *edtcfopmanifesto, *edtcfopvenda;
    QPushButton *btmanifesto, *btvenda;
    QPlainTextEdit *edtsaida, *edtvendas;
    QLineEdit *edtdtivendas, *edtdtfvendas;
    QPushButton *btbuscadatasvendas, *btprocessar, *btemitir, *btvolta;
    QWidget* pnresultado; // hidden until the first processing
    QTableView* dbgridretorno;

    // Each show: the default CFOPs that the lists miss, this month.
    void FormActivate();
    // "+": the typed CFOP added to its list, or refused.
    void btmanifestoClick();
    void btvendaClick();
    // The period picker; a defined period fills both dates.
    void btbuscadatasvendasClick();
    // Invalid dates become the first / last day of this month.
    void validarDatas();
    void btprocessarClick();
    // "F6 - Emitir NFe de retorno"; the screen closes once the documents
    // are made.
    void btemitirClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void criaCampos();
    void criaResultado();
    void ligaBotoes();
    QGroupBox* grupoCfop(const char* titulo, QLineEdit* e, QPushButton* mais, QPlainTextEdit* m);
    QLayout* montaPeriodo();
    void adicionaCfop(QLineEdit* edit, QPlainTextEdit* lista);
    GradeColunas* modelo_;
};

// The screen, modal over the active window.
void MostrarNotaRetorno();
