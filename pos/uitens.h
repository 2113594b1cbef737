#pragma once
#include <QDialog>

class GradeColunas;
class QFrame;
class QLabel;
class QLineEdit;
class QPushButton;
class QTableView;

// "Ver ítens": the lines of the sale for the touch screen, with delete,
// the service-fee switch and the add-ons of a line.
class Tfrmitens : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmitens(QWidget* parent = nullptr);
    ~Tfrmitens() override;

    QTableView* dbgridprod;
    QPushButton* btapagar;
    QPushButton* bt10p;
    QPushButton* btcomplementos;
    QPushButton* btvoltar;
    QFrame* pntotal;
    QLabel* lbtotal;
    QLabel* lbtaxa_servicos;
    QLineEdit* edttotal;

    // The grid's layout file in the program folder.
    static QString ArquivoLayout();

    void FormActivate();
    void bt10pClick();
    void btapagarClick();
    void btcomplementosClick();
    void atualizarTotal(int destino);

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void posicionar();
    GradeColunas* modelo_ = nullptr;
};
