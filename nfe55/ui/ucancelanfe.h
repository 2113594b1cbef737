#pragma once
// Tfrmcancelanfe ("Cancelar NFe", "Cancelamento de NFe"): the cancellation
// event of an authorized NF-e, built from its archived file, sent through
// the event service of the fiscal data module's NF-e component; and the
// reprint of an archived cancellation.
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmcancelanfe : public QDialog {
    Q_OBJECT
public:
    // On the document `numero` (nfe.numero), sent and not cancelled.
    explicit Tfrmcancelanfe(int numero, QWidget* parent = nullptr);

    QLabel* lbtitulo;
    QLineEdit* edtmotivo;
    QPushButton *btok, *btvolta;

    // "&Efetuar o cancelamento da NF": true when the authority registered
    // the cancellation (135, 128 or 136) and the row says so. The answer is
    // archived as "canc-<cNF>.xml" before the row is marked; when it cannot
    // be, the row is marked all the same (the event is registered), the
    // answer is kept in the program's `temp`, the daily log names it and the
    // operator is told.
    bool btokClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int numero_;
};

// The screen, modal over the main window.
void MostrarCancelamentoNFe(int numero);

// "Reimprimir cancelamento": the archived answer `arquivo` loaded into the
// component's event list, its PDF made and printed.
void ReimprimirCancelamentoNFe(const QString& arquivo);
