#pragma once
// "Envio de dados para contabilidade": the month (`rgmes`) and year
// (`rgano`: last year and this year) set the period; the accountant's address,
// the two boxes of cancellations and voidings, and the two ways out: save the
// files into the saved-copies folder, or save them and e-mail them. The
// history of the e-mails sent (`fechamentos`) is listed below. The export
// itself is ExportacaoContabilidade (nfce/ExportacaoContabilidade.h).
#include <QDate>
#include <QDialog>
#include <QString>

class DataSet;
class QCheckBox;
class QGroupBox;
class QLabel;
class QLayout;
class QLineEdit;
class QPushButton;
class QRadioButton;
class QTableView;

class Tfrmemailcontab : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmemailcontab(QWidget* parent = nullptr);

    QLabel* titulo;
    QGroupBox* rgmes; // "Mês": "Janeiro" .. "Dezembro"
    QGroupBox* rgano; // "Ano": last year, this year
    QLineEdit* edtdti;
    QLineEdit* edtdtf;
    QLineEdit* edtemail;
    QCheckBox* cbincluircancelamentos;
    QCheckBox* cbinutiliza;
    QPushButton* btenviar; // "&Enviar XML´s por Email"
    QPushButton* btsalvar; // "&Salvar os arquivos"
    QPushButton* btvoltar; // "ESC - Voltar"
    QTableView* dbgridfechamentos;

    // The month checked (1 to 12) and the year checked (its value).
    int mes() const;
    int ano() const;
    void setMes(int mes);
    // 0: last year, 1: this year.
    void setAnoIndice(int indice);
    QDate inicio() const { return inicio_; }
    QDate fim() const { return fim_; }
    // The history (its current row is the grid's).
    DataSet& fechamentos() { return *tblfechamentos_; }

    // The opening rules, once (the first show runs it).
    void FormActivate();
    // The period of the checked month and year into edtdti and edtdtf.
    void DefinePeriodo();
    // The export with the form's period, address and boxes; its captions in
    // `titulo`, its notices to the operator. Returns true when the e-mail
    // was sent; `pasta` is the saved-copies folder (empty when not saved).
    bool ExportarArquivosContabilidade(bool salvar, bool enviar, QString& pasta);
    void btenviarClick();
    void btsalvarClick();

    static inline const QString kTitulo = QStringLiteral("Envio de dados para contabilidade");

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void criaMesEAno();
    void criaCampos();
    void criaBotoes();
    void criaHistorico();
    QLayout* montaPeriodo();
    QLayout* montaBotoes();
    QRadioButton* botaoMes(int mes) const;
    QRadioButton* botaoAno(int indice) const;
    void mostraPasso(const QString& texto);
    void restauraTitulo();
    bool ativado_ = false;
    QDate inicio_, fim_;
    DataSet* tblfechamentos_;
};
