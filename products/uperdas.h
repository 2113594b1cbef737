#pragma once
// Tfrmperdas ("Lançamento de saida avulsa de estoque"): the items rung up on
// the sales screen with the movement type 9 leave the stock without a sale
// (spoiled goods, internal use, breakage). Packages take their units out of
// the product they pack and kits out of their components; one `perdas` row
// is kept per product taken out, and the sale starts again.
#include <QDate>
#include <QDialog>
#include <QString>
#include <QTime>

class QLineEdit;
class QPushButton;

// What the operator typed for a write-off.
struct LancamentoPerda {
    QString descricao; // upper case, up to 30 characters
    QString grupo; // the exit type
    QDate data;
    QTime hora;
};

// Writes the items of the sale in progress off as the journal
// temp/perda_<moment>.txt, two statements per line (the stock, then the
// `perdas` row), run as one transaction of the shared database. An empty sale
// writes no journal. A failing statement raises with nothing written and the
// journal kept in temp. The sale itself is left as it is.
void LancarPerdas(const LancamentoPerda& lancamento);

class Tfrmperdas : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmperdas(QWidget* parent = nullptr);

    QLineEdit *edtdesclcto, *edtgrupo, *edtdata, *edthora;
    QPushButton *btgrupo, *btsalvar, *btcancelar;

    void FormActivate(); // today and now
    void btgrupoClick(); // ". . .": the exit types already used
    // "Salvar": the write-off, the sale restarted and the screen closed;
    // false when something was missing or the database refused (the
    // operator was told; the sale and the screen stay).
    bool btsalvarClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void corrigeDataHora();
};

// The screen over the sale in progress, modally (finishing a sale of the
// movement type 9, after right 50).
void LancarSaidaAvulsa();
