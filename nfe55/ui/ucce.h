#pragma once
// Tfrmcce ("Carta de Correção Eletrônica", "Carta de Correção - CCe"): a
// correction letter (CC-e event) for an authorized NF-e, sent through the
// fiscal data module's NF-e component, stored in `nfe_cce`, its answer
// archived and the event printed; and what the manager's button does
// before it (a first letter, a later one, or the reprint of the last).
#include <QDialog>
#include <QStringList>

class QLabel;
class QLineEdit;
class QPlainTextEdit;
class QPushButton;

class Tfrmcce : public QDialog {
    Q_OBJECT
public:
    // On the document `numero` (nfe.numero).
    explicit Tfrmcce(int numero, QWidget* parent = nullptr);

    QLabel* lbtitulo;
    QPlainTextEdit* edtcorrecao;
    QLineEdit *edtnnf, *edtdemi, *edtnome, *edtcnpj, *edtvnf;
    QPushButton *btok, *btcancela;
    bool possui_cce = false; // a letter exists: the memo starts with linhas_cce
    QStringList linhas_cce;

    void FormActivate();
    // "&Enviar": true when the authority registered the letter (100, 135).
    // The event's sequence is one more than the letters the document has
    // stored. The answer is archived as "CCE-<nNF>-<yyyymmddhhmmsszzz>.xml"
    // before the letter is stored; when it cannot be, the letter is stored
    // all the same, the answer kept in the program's `temp`, the daily log
    // names it and the operator is told. 573 stores the letter alone.
    bool btokClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int numero_;
    bool ativado_ = false;
};

// The manager's "Carta de Correção ( CCe )" on the document `numero`.
void CartaCorrecaoNFe(int numero);
