#pragma once
// Drawer expenses: money paid out of the cash drawer for a purpose. A new
// expense is a `despesas` row (description, document and group, for the
// expense reports) and a cash line of type 5 ("DESPESAS") of the open shift,
// written in one transaction under one movement number. A recorded expense
// changes only its description, document and group.
#include "core/ui/EditorFrame.h"

#include <QDate>
#include <QString>
#include <QTime>

class DataSet;
class QLabel;
class QLineEdit;
class QPushButton;

struct Despesa {
    QDate data;
    QTime hora;
    QString forma; // the payment form the money came from
    double valor = 0;
    QString descricao;
    QString documento;
    QString grupo;
};

// Records a new expense of the open shift and its cash line (one
// transaction: a failure writes neither); its movement number. The texts
// lose their accents and quotes and are stored in upper case.
double LancarDespesa(const Despesa& despesa);
// The three texts of the recorded expense `numero`.
void AlterarDespesa(int numero, const QString& documento, const QString& descricao, const QString& grupo);

// The data module's expense table (`despesas`).
DataSet& tbldespesas();

// "Lançamento de despesa" ("Edição de lançamento de despesa").
class Tfrmdespesa : public EditorFrame {
    Q_OBJECT
public:
    explicit Tfrmdespesa(QWidget* parent = nullptr);

    // True records a new expense; false edits the current row of
    // tbldespesas().
    bool novo_lancamento = false;

    QLabel* lbtitulo;
    QLineEdit* edtvalor; // filled by the caller
    QLineEdit* edtforma; // filled by the caller
    QLineEdit* edtdata; // filled by the caller, dd/mm/yyyy
    QLineEdit* edthora; // filled by the caller, hh:mm:ss
    QLineEdit* edtdescricao;
    QLineEdit* edtdocumento;
    QLineEdit* edtgrupo;
    QPushButton* btbuscagrupo;
    QPushButton* btsalva;
    QPushButton* btcancela;

    void FormActivate();
    // F2: the group picker; a chosen group replaces the typed one.
    void btbuscagrupoClick();
    // True when the expense was recorded or changed (the dialog closed).
    bool btsalvaClick();
    void btcancelaClick();

    // The roll receipt's lines for a printer `largura` characters wide.
    static QStringList LinhasComprovante(const QString& data, const QString& hora, const QString& forma,
                                         const QString& valor, const QString& descricao, const QString& grupo,
                                         int largura);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool salvar();
    void imprimirComprovante();
    bool ativado_ = false;
};

// The new expense of the cash operations: the dialog with the amount and the
// form, today and now; true when it was recorded.
bool LancarDespesaDoCaixa(double valor, const QString& forma);
// The expense tbldespesas() stands on, in the dialog for its three texts.
bool EditarDespesa();
