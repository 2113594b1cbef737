#pragma once
// Tfrmfimteleentrega ("Confirmação dos dados para Tele Entrega", "ENTREGA A
// DOMICILIO"): before a delivery sale is paid, the client's name and the
// delivery address with its fee are confirmed (corrections go to the
// client's registry: the address chosen in `cli2`, else `cliente`), the
// minutes the delivery takes give its promised moment, and four lines of
// information go with the sale. Only what the operator changed is written
// back. A loaded order's address, fee and promised moment are the sale's:
// the address is the client's additional address holding those texts (one
// is added when none does), so the recorded sale names it while the
// registry's own rows stay as they were.
#include "core/SharedRecords.h"

#include <QDialog>
#include <QHash>

#include <optional>

class QLabel;
class QLineEdit;
class QPushButton;
class QTimer;
class QGridLayout;

class Tfrmfimteleentrega : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmfimteleentrega(QWidget* parent = nullptr);

    QLabel* lbtitulo;
    QLineEdit *edtnome, *edtfantasia, *edtendereco, *edtnro, *edtcomplemento, *edtbairro, *edtcep, *edtcidade, *edtuf,
        *edtreferencia, *edtfrete, *edttempo, *edtobs1, *edtobs2, *edtobs3, *edtobs4;
    QLineEdit *edtcodigo, *edtcodigo_endereco; // hidden: the client and the cli2 address
    QLabel* lb_dt_hr_entrega;
    QPushButton *btavancar, *btcarregar, *btmaps;
    QTimer* timer;

    // Activation: the data, "30" minutes (a loaded order promised for later:
    // the minutes up to its moment); the focus on the minutes.
    void FormActivate();
    // F2: the registry's data again, a loaded order's delivery data over
    // them (the minutes are left alone).
    void CarregarDados();
    // ENTER on "ENTER - Avançar" or in the fee, and ESC after reloading.
    void Confirmar();
    // F3: the address on the web map.
    void btmapsClick();
    // The expected moment: now plus the minutes.
    void MostrarPrevisao();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // The address and order fields, their grid, the keys' order and what the
    // buttons run.
    void montaCampos();
    QGridLayout* montaGrade();
    void ligaTeclas();
    QList<QLineEdit*> camposRegistro() const;
    // The order loaded into the sale when it carries delivery data, else null.
    static const TPedido* pedidoDeEntrega();
    // The cli2 address of the sale when the fields show another address than
    // the registry's (an order's): found among the client's, else added.
    int enderecoDaVenda(qint64 codigo);
    // What each registry field showed after loading, to write back only the
    // operator's changes, and what the registry itself holds.
    QHash<QLineEdit*, QString> carregado_;
    QHash<QLineEdit*, QString> registro_;
    // A loaded order's promised moment and the minutes shown for it.
    std::optional<TDateTime> prometido_;
    QString tempoDoPedido_;
};

// ConfirmaTeleEntrega: the confirmation for the client and address given.
void ConfirmarTeleEntrega(const QString& cliente, const QString& endereco);
