#pragma once
// Tfrmprodpromocao ("Cadastro de Produtos", "Produtos em Promoção"): the
// products with a promotion, by its end, searched by description or
// reference as the operator types; ended promotions in red. From it a
// promotion is edited or deleted (right 110) and a product cloned.
#include <QDialog>
#include <QString>

class ModeloDaGrade;
class QLineEdit;
class QPushButton;
class QTableView;

class Tfrmprodpromocao : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmprodpromocao(QWidget* parent = nullptr);
    ~Tfrmprodpromocao() override;

    QLineEdit* edtbusca; // "Procurar por (F12 - Limpar)"
    QTableView* gridprodpromocao;
    QPushButton *btalterar, *btapagar, *btvoltar;

    void FormActivate(); // first time: the whole list
    void edtbuscaChange(); // the typed text, bound, narrows the list
    void btalterarClick(); // ENTER
    void btapagarClick(); // DEL (right 110)
    void btclonarClick(); // Ctrl+C: the product editor on a clone

    static const QString kLayout; // gridprodpromocao.cnf

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void abre(int numero = 0);
    bool ativado_ = false;
    ModeloDaGrade* modelo_ = nullptr;
};

// The list modally (the product list's "Todas Promoções").
void ProdutosEmPromocao();
