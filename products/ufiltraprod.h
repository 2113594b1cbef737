#pragma once
// Tfrmfiltraprod ("Filtragem de produtos"): narrows the product list's
// cursor `tblprod` by text criteria (reference, description, unit, brand,
// group, NCM), the scale choice, products with stock only and the CEST
// choice, or takes the narrowing away. The list keeps its order.
#include <QDialog>

class QCheckBox;
class QLineEdit;
class QPushButton;
class RadioGroup;

class Tfrmfiltraprod : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmfiltraprod(QWidget* parent = nullptr);

    QLineEdit *edtref, *edtdescricao, *edtun, *edtmarca, *edtlinha, *edtncm;
    RadioGroup* rgbalanca; // "F2 - Enviado p/balança", "F3 - Não enviado p/balança", "F11 - Todos"
    QCheckBox* cbestoque; // "F5 - Ocultar produtos sem estoque"
    RadioGroup* rgcest; // "Todos", "Somente produtos SEM CEST", "Somente produtos COM CEST"
    QPushButton *btok, *btvolta, *btdesfiltra, *btbuscalinha;

    // The filter the criteria make: "apagado<>true" alone when there are
    // none, else "apagado<>true and codigo>0" and the pieces in the order
    // reference, description, unit, brand, group, scale, stock, NCM, CEST
    // (typed texts quoted as literals).
    QString filtro() const;
    void btokClick(); // "&Aplicar"
    void btdesfiltraClick(); // "F11 - Desfiltrar"
    void btvoltaClick();
    void btbuscalinhaClick(); // "...": the group picker

    // The group picker (Tfrmbuscalinhas): the chosen group, "" when none.
    static QString SelecionaLinha();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void filtra(const QString& filtro);
};

// Shows the filter screen modally over the product list.
void FiltrarProdutos();
