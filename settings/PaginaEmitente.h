#pragma once
// "Identificação do emitente": the company that issues the fiscal documents
// (`sistema`) and what the NFC-e needs to sign and build its QR code
// (`confignf`: certificate, its password, the CSC and its id, the regime).
// Loaded once, at the window's first activation; the save registers the
// company at the maker's registry and keeps the code it answers.
#include "core/CertificateChecks.h"
#include "settings/SettingsPage.h"

class QComboBox;
class QLabel;
class QLineEdit;
class QPushButton;
class QVBoxLayout;

class PaginaEmitente : public SettingsPage {
    Q_OBJECT
public:
    explicit PaginaEmitente(Tfrmconfigdados& form);

    // The first activation's load (the tab's show event loads nothing, so
    // what was typed survives another activation).
    void CarregarEmitente();
    bool Salvar() override;

    // ENTER in "Cidade": the municipality search.
    void BuscarCidade();
    // "...": the municipality picker on the table as it is.
    void btcidadeClick();
    // "Selecionar certificado para assinar NFCe" and its "...": a cancelled
    // pick leaves the field as it was.
    void btcertificadoClick();
    void btarquivocertificadoClick();

    // The certificate typed, opened with the password typed: what the tab
    // says of it (holder and validity, or why it cannot be used, or that it
    // is not of ICP-Brasil).
    CertificadoConferido ConferirCertificadoDigitado();

    QLineEdit *edtfantasia, *edtrazao, *edtcnpj, *edtie, *edtendereco, *edtnro, *edtcomplemento, *edtbairro, *edtcidade,
        *edtuf, *edtcep, *edtfone, *edtemail, *edtcnpj_contador, *edtserie_certificado_nfe, *edtsenha, *edttoken,
        *edtidtoken;
    QComboBox* cbmodalidade;
    QPushButton *btcidade, *btcertificado, *btarquivocertificado, *btregistrar;
    QLabel* lbaviso_segredo; // a stored secret this workstation cannot read
    QLabel* lbcertificado; // the certificate's holder and validity, or its problem

private:
    // The two groups of the tab, the shop's data and its certificate; what the
    // buttons run and the binding. Quotes never reach a stored text of this
    // tab (ENTER and ESC are keys).
    void montaDados(QVBoxLayout* v);
    void montaCertificado(QVBoxLayout* v);
    void ligaBotoes();
    void ligaCampos();
    void registrarParceiro();
    void mostrarCertificado(const CertificadoConferido& c);
};
