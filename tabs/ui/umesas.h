#pragma once
// Tfrmmesas ("Seleção do local/mesa"): every table of the shop (`locais`,
// by local_mesa) as a large button coloured by its state on a full-screen
// map, and the return button "ESC - Voltar" after them. A free table is
// picked at once; a reserved or busy one after a question; any other state
// is refused. The pick is `mesa_selecionada` (0: none).
#include <QDialog>
#include <QList>

class QPushButton;
class QWidget;

class Tfrmmesas : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmmesas(QWidget* parent = nullptr);

    int mesa_selecionada = 0;
    QWidget* pnmesas;
    // One button per table, then the return button.
    QList<QPushButton*> lista_botoes_mesas;

    // Builds the buttons from the current tables, on a panel as wide as the form allows.
    void FormActivate();
    // A click on the button of the table `mesa` (its tag).
    void EscolherMesa(int mesa);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    struct Mesa {
        int numero;
        int status;
    };
    QList<Mesa> mesas_;
};

// The table map shown modally; the table picked, 0 when none.
int SelecionarMesa();
