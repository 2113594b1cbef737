#pragma once
// "Operações com valores": money taken out of the drawer (withdrawal), put
// into it (supply) or paid from it (an expense) during the shift. A
// withdrawal or supply becomes a cash line of the open shift with its own
// posting number, a daily-log line and, on request, a receipt; an expense is
// handed to the cash subsystem's expense entry.
#include <QDialog>
#include <QString>
#include <QStringList>

class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmsangria : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmsangria(QWidget* parent = nullptr);

    QLabel* fundo;
    QFrame* pntitulo;
    QLineEdit* edtforma; // read-only: filled by the payment-form picker only
    QLineEdit* edtvalor; // the amount as money text
    QPushButton* btsangria;
    QPushButton* btsuprimento;
    QPushButton* btdespesa;
    QPushButton* btvolta;

    void FormActivate();
    // The buttons; true when the operation was carried out.
    bool btsangriaClick();
    bool btsuprimentoClick();
    bool btdespesaClick();
    void btvoltaClick();
    // The keys of the two edits (what their key handlers call): true when
    // the key was taken.
    bool edtformaKey(int key, const QString& text);
    bool edtvalorKey(int key, const QString& text);
    // Leaving either edit shows the amount as money text.
    void edtSair();

    // The roll receipt's lines for a printer `largura` characters wide (the
    // title centred in the expanded width and printed expanded).
    static QStringList LinhasComprovante(bool sangria, const QString& data, const QString& hora, const QString& forma,
                                         const QString& valor, int largura);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void setBotoes(bool ativos);
    void recusa(const QString& texto);
    // ESC, F2, F3 and F5 click their buttons from either edit.
    bool teclaDeBotao(int key);
    void lancar(bool sangria, const QString& forma, double valor);
    void imprimirComprovante(bool sangria, const QString& forma, const QString& valor);
    bool ativado_ = false;
};

// The balance of a payment form in the open shift (entries less exits).
double SaldoFormaTurno(const QString& forma);
// The cash in the drawer (forms of NF-e kind 0) in the open shift.
double DinheiroEmCaixa();
// The warning after each recorded sale when the cash in the drawer has
// reached `confignf.Limite_Sangria`.
void AvisoLimiteSangria();
