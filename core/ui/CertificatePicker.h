#pragma once
// The picker of the certificate store (single choice): the certificates
// with their subject, serial number and valid-to date, and below them where
// the store looks for certificates and how one is added. ENTER or a double
// click chooses the current line, ESC closes without a choice.
#include "fiscal/base/DadosCertificado.h"

#include <QDialog>
#include <QString>

#include <string>

class QLabel;
class QPushButton;
class QTreeWidget;

class CertificatePicker : public QDialog {
    Q_OBJECT
public:
    // `pasta`: the store's folder (empty: not said).
    explicit CertificatePicker(const qvfiscal::TListaCertificados& certificados, const QString& pasta = QString(),
                               QWidget* parent = nullptr);

    // What the picker says about the folder it lists.
    static QString TextoDaPasta(const QString& pasta, bool vazia);

    QLabel* lbprompt;
    QLabel* lbpasta;
    QTreeWidget* gridcertificados;
    QPushButton* btok;
    QPushButton* btcancelar;

    // The serial number chosen; empty until OK is pressed on a line.
    const QString& numeroSerie() const { return numeroSerie_; }

    void btokClick();
    void btcancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QString numeroSerie_;
};

// Shows the picker modally (through ModalDialogs, so tests answer it) with
// the folder of the program's store, and returns the serial number chosen,
// "" when none.
std::string EscolheCertificado(const qvfiscal::TListaCertificados& certificados);
// Makes EscolheCertificado the picker of every certificate store.
void InstalarSeletorCertificado();
