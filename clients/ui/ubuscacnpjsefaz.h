#pragma once
// Tfrmbuscacnpjsefaz ("Consulta CNPJ na SEFAZ"): asks the tax authority of a
// state for the registration of a CNPJ through the NF-e component's registry
// query and shows the first registration found. The caller presets
// `edtcnpj` and `edtuf` and reads the nine result fields after the dialog
// closed; an empty `edtnome` means nothing was found and confirmed.
#include <QDialog>

#include <functional>

namespace qvfiscal {
class TQvNFe;
}
class QLineEdit;
class QPushButton;

class Tfrmbuscacnpjsefaz : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscacnpjsefaz(QWidget* parent = nullptr);

    QLineEdit *edtcnpj, *edtuf;
    QLineEdit *edtnome, *edtfantasia, *edtcep, *edtendereco, *edtnumero, *edtcomplemento, *edtbairro, *edtcidade,
        *edtie;
    QPushButton *btconsultar, *btconfirmar, *btcancelar;

    // "Consultar": the query when CNPJ and UF are filled and the document is
    // valid, else the refusal.
    void btconsultarClick();
    // "Confirmar": closes once a name was found.
    void btconfirmarClick();
    // "ESC - Cancelar": the results and the UF emptied (the CNPJ stays).
    void btcancelarClick();

    // The NF-e component set up for the shop (certificate, environment,
    // time-outs) as the fiscal data module configures it before any NF-e
    // operation; installed at start-up. Without one no query can be made.
    using ComponenteNFe = std::function<qvfiscal::TQvNFe&()>;
    static void InstalarComponenteNFe(ComponenteNFe componente);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void consulta();
    void limpaResultados();
};
