#pragma once
#include "core/SharedRecords.h"

#include <QDialog>
#include <optional>

class DataSet;
class DataSetModel;
class QPushButton;
class QTableView;

// The add-ons table of the shop (`complementos`).
DataSet& tblcomplementos();

// "Seleção de complementos": picks an add-on of the shop. Enter, a double
// click or "ENTER - Ok" choose the grid's row (`escolhido`); ESC chooses
// nothing.
class Tfrmbuscacomplementos : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscacomplementos(QWidget* parent = nullptr);

    QTableView* DBGridcomplementos;
    QPushButton* btok;
    QPushButton* btvoltar;
    std::optional<TComplemento> escolhido;

    void FormActivate();
    void btokClick();
    void btvoltarClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    DataSetModel* modelo_ = nullptr;
};
