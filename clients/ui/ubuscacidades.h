#pragma once
// Tfrmbuscacidades ("Pesquisa municípios"): picks a municipality of
// `tblcidades` by typing on its grid. The caller may set `filtro` (a filter
// text on `cidades`) before the activation. The answer is the table's
// current row when the form closes; ESC leaves the table filtered to no row.
// What the keys do are public methods that tests call without showing it.
#include <QDialog>

#include <optional>
#include <utility>

class DataSet;
class GradeColunas;
class QLineEdit;
class QPushButton;
class QTableView;

class Tfrmbuscacidades : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscacidades(QWidget* parent = nullptr);

    QString filtro;

    QLineEdit* edtbusca; // "Procurar por:", filled only by typing on the grid
    QTableView* dbgrid;
    QPushButton *btok, *btvolta;

    // Opens the table under the caller's filter, in name order, on its first row.
    void FormActivate();
    // A key typed on the grid: letters and the blank go to the search box in
    // upper case, Backspace takes its last character off; true when taken.
    bool Digita(int tecla, const QString& texto);
    // The search box changed: a name starting with the text becomes current,
    // else the list is filtered by the text search; empty shows every row.
    void edtbuscaChange();
    void btokClick();
    void btvoltaClick();

    // The city and UF of the current row; none when no row is current.
    std::optional<std::pair<QString, QString>> Escolha() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GradeColunas* modelo_;
    bool ativado_ = false;
};

// The picker shown modally with the caller's filter; the chosen city and UF.
std::optional<std::pair<QString, QString>> BuscarMunicipio(const QString& filtro);
