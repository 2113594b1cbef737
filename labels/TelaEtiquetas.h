#pragma once
// What the two label screens share: the caption and title, the product the
// data module's product cursor `tblprod` stands on (read-only fields), the
// quantity field "F3 - Qtde." and the keys of their numeric fields (digits
// and Backspace only; Enter prints, Esc closes, Up and Down move, F3 goes
// to the quantity). And the eligible products of the sheet prints.
#include "pos/ServicosImpressao.h"

#include <QDialog>
#include <QList>

#include <optional>

class DataSet;
class QAbstractButton;
class QGridLayout;
class QLabel;
class QLineEdit;

class TelaEtiquetas : public QDialog {
    Q_OBJECT
public:
    explicit TelaEtiquetas(const QString& classe, QWidget* parent = nullptr);

    // Shows the product `tblprod` stands on, or empty fields.
    void MostrarProduto(bool vazio = false);
    // The quantity typed (0 when empty).
    int Quantidade() const;

    QLabel* lbtitulo;
    QLineEdit *edtbarra, *edtdescricao, *edtref, *edtvenda, *edtmarca;
    QLineEdit* edtqtde;

protected:
    // The product group and the quantity in `grid` from `linha`; the next
    // free row.
    int camposProduto(QGridLayout* grid, int linha);
    // A field the operator reads but does not type into.
    static void somenteLeitura(QLineEdit* campo);
    // The keys of a numeric field: Enter clicks `enter`.
    void teclasNumericas(QLineEdit* campo, QAbstractButton* enter);
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QAbstractButton* enter_ = nullptr;
};

// The row of the label list for the product `tblprod` stands on, when its
// bar code is a valid 13- or 8-character GTIN; with `un` the unit too.
std::optional<EtiquetaProduto> EtiquetaElegivel(DataSet& produtos, bool un = false);
