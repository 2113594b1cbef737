#pragma once
// Tfrmpromocoes ("Relação de promoções"): every promotion with its product
// (`qrporomocoes`), edited, deleted, put on labels, printed as posters (A4 and
// half A4, fixed prices only) and listed ("Relação de Promoçoes").
#include "products/uqrcartaz.h"

#include <QDialog>
#include <QString>

class DataSet;
class QPushButton;
class QTableView;

// prod7 joined with its product: every promotion column and the product's
// descricao, un, ref, barra, marca, custo, venda and qtde.
DataSet& qrporomocoes();
// Reopens it (by promotion number) with its display texts.
DataSet& AbreQrPromocoes();

// The poster texts and price of the list's current row.
DadosCartaz DadosDoCartaz(DataSet& promocao);

class Tfrmpromocoes : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmpromocoes(QWidget* parent = nullptr);
    ~Tfrmpromocoes() override;

    QTableView* dbgridpromocoes;
    QPushButton *btalterar, *btapagar, *btetiqueta, *btcartaz, *btcartazmeia, *btlistagem, *btarquivar,
        *btarquivarinativas, *btvoltar;

    void FormActivate(); // the list read again
    void btalterarClick(); // ENTER
    void btapagarClick(); // DEL
    void btetiquetaClick(); // F2
    void btcartazClick(); // F3: A4 poster
    void btcartazmeiaClick(); // F8: half A4 poster
    void btlistagemClick(); // F5
    void btarquivarClick(); // F6, F7: not in this version

    static const QString kLayout; // dbgridpromocoes.cnf

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool temPromocao();
    bool posterPermitido();
};

// The list modally (the sales screen's promotion key on an empty sale).
void RelacaoPromocoes();
