#pragma once
// Tfrmbuscaoperacao ("Seleção de operações"): picks an NF-e operation model
// of `tbloperacoes`. The choice is the table's current row when the form
// closes; ESC leaves the table filtered to no row, so its `codigo` reads
// empty. The keys' work sits in public methods that tests call.
#include <QDialog>

#include <optional>

class GradeColunas;
class QPushButton;
class QTableView;

class Tfrmbuscaoperacao : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscaoperacao(QWidget* parent = nullptr);

    QTableView* dbgridoperacao;
    QPushButton *btok, *btvolta;

    // Every model, in code order, the grid focused.
    void FormActivate();
    void btokClick();
    void btvoltaClick();

    // The current model's code; nothing when no row is current.
    std::optional<int> Escolha() const;

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    GradeColunas* modelo_;
};

// The picker shown modally: the chosen model's code (it stays current in
// `tbloperacoes`), nothing on ESC or when there is no model.
std::optional<int> BuscarOperacaoNFe();
