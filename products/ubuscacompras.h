#pragma once
// Tfrmbuscacompras ("Pesquisa compras"): picks one of the posted purchases
// the caller's filter admits, by typing the start of the supplier's name or
// trade name. Going back leaves `tblcompra` on no row.
#include "products/ContasPagar.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

class Tfrmbuscacompras : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscacompras(QWidget* parent = nullptr);

    FiltroSQL filtro; // on `compra`, set by the caller; its values are bound
    QTableView *dbgridcompras, *dbgriditens;
    QLineEdit* edtprocura; // "Procurar por (F12 - Limpar )"
    QPushButton *btok, *btvoltar;

    void FormActivate();
    // A key typed in the purchases grid: a character joins the search text,
    // Backspace takes the last one off, F12 empties it.
    void teclaDigitada(int tecla, const QString& texto);
    // The first purchase whose supplier's name, else trade name, begins with
    // the search text; none: the refusal and the last character off.
    void procurar();
    void btokClick();
    void btvoltarClick(); // no purchase for the caller

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ativado_ = false;
};

// The search with the filter; the purchase picked (current in `tblcompra`),
// 0 when the operator went back.
int BuscarCompra(const FiltroSQL& filtro);
