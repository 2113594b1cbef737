#pragma once
// Tfrmutilitarioscomanda ("Utilitários para manipular comandas"): the tab
// utilities menu on the tab the utility screen has current: 1 change or
// remove its table, 2 merge its whole consumption into another tab, 3
// transfer the items this workstation marked to another tab, 4 print its
// consumption statement. Its only focusable control is "ESC - Voltar",
// which takes the keys.
#include <QDialog>

class QPushButton;

class Tfrmutilitarioscomanda : public QDialog {
    Q_OBJECT
public:
    // `numero`: the source tab (pre.numero); 0 when no tab is listed.
    explicit Tfrmutilitarioscomanda(qint64 numero, QWidget* parent = nullptr);

    QPushButton *bt1, *bt2, *bt3, *bt4, *btvoltar;

    void bt1Click(); // Tfrmtrocamesacomanda
    void bt2Click(); // merge
    void bt3Click(); // transfer of the marked items
    void bt4Click(); // the statement

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool semComanda();
    void transferir(bool juntar);
    qint64 numero_;
};

// The menu shown modally and released.
void MostrarUtilitariosComanda(qint64 numero, QWidget* parent);
