#pragma once
#include <QDialog>
#include <QString>

class DataSet;
class GradeColunas;
class QLabel;
class QPushButton;
class QTableView;

// "Consulta em cadastro de operadores / Condutores": picks a user (seller,
// waiter, driver). The caller reads the current row of `tblusuarios`
// afterwards; ESC leaves that table filtered on "codigo<0", with no row.
class Tfrmbuscafunc : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscafunc(const QString& titulo = QString(), QWidget* parent = nullptr);

    QLabel* lbtitulo;
    QTableView* dbgriduser;
    QPushButton* btvolta;
    QPushButton* btok;

    void FormActivate();
    void btokClick();
    void btvoltaClick();

protected:
    void keyPressEvent(QKeyEvent* event) override;

private:
    GradeColunas* modelo_ = nullptr; // the captions, never the password columns
};

// The users table of the pickers (`usuarios`).
DataSet& tblusuarios();

// The picker shown modally (without a title of its own): true when a user
// was chosen, `tblusuarios` then standing on it.
bool EscolherUsuario(QWidget* parent);
