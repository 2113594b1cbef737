#pragma once
// Tfrmfiltro ("Filtragem de Cadastros"): turns the filled fields into one
// filter on `tblcli` and leaves it on.
#include "clients/ClientSearch.h"

#include <QDialog>

class QCheckBox;
class QLabel;
class QLineEdit;
class QPushButton;

class Tfrmfiltro : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmfiltro(QWidget* parent = nullptr);

    QLabel* lbtitulo;
    QLineEdit *edtnome, *edtfantasia, *edtbairro, *edtcidade, *edtuf, *edtemail, *edtfone, *edtbusca;
    QCheckBox *cbcliente, *cbfornece;
    QPushButton *btaplicar, *btlimpar, *btvolta;

    FiltroCadastro Campos() const;
    // "&Aplicar": the filter on `tblcli`, then the form closes.
    void btaplicarClick();
    // "&Limpar": every client shows.
    void btlimparClick();
};
