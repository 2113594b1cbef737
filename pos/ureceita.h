#pragma once
// "Receita": a recorded sale with its items, payments, delivery address and
// observation lines, from which the operator reprints its documents, mails
// it or loads its items into a new sale.
#include <QDialog>
#include <QStringList>

class DataSet;
class GradeColunas;
class QGridLayout;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;
class QTableView;

// Leaves the data module's `tblcupom` on the recorded sale `numero` (the
// print-outs of the recorded sale read it there); false when there is none.
bool PosicionarVendaGravada(int numero);

// Shows the recorded sale `numero` in the sale viewer; nothing when there is
// none (or the text is not a number).
void AbrirVendaGravada(const QString& numero);
// Shows the recorded sale of the operation `movimento` (`cupom.movimento`,
// the number its account and cash lines carry); false when no sale has it.
bool AbrirVendaDoMovimento(double movimento);

// The memo's lines of a recorded sale: the delivery address (the stored
// address `endereco_entrega`, else the client's for a client other than 1)
// and the observation lines.
QStringList DadosAdicionaisVenda(int numero);

class Tfrmreceita : public QDialog {
    Q_OBJECT
public:
    // Shows the sale `tblcupom` stands on (PosicionarVendaGravada).
    explicit Tfrmreceita(QWidget* parent = nullptr);
    ~Tfrmreceita() override;

    QLineEdit* data;
    QLineEdit* hora;
    QLineEdit* codigo;
    QLineEdit* nome;
    QTableView* DBGridprodcupom;
    QTableView* dbgridpgto;
    QPlainTextEdit* dados_adicionais;
    QPushButton* btvolta;
    QPushButton* btemail;
    QPushButton* btimprimir;
    QPushButton* btticket;
    QPushButton* btcarne;
    QPushButton* btemailnfce;
    QPushButton* btrefazer;

    int numero() const { return numero_; }
    void FormActivate();
    void btemailClick();
    void btimprimirClick();
    void btticketClick();
    void btcarneClick();
    void btemailnfceClick();
    void btrefazerClick();
    // The keys of the items grid and of the memo; true when taken.
    bool tecla(int key);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QGridLayout* montarBotoes();

    int numero_ = 0;
    bool ativado_ = false;
    DataSet* qrcupom1_;
    DataSet* qrcupom2_;
};

// btreceitaClick: the viewer on the last sale recorded since the program
// started.
void AbrirUltimaReceita();
