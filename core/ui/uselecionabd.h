#pragma once
#include <QDialog>

class QListWidget;
class QPushButton;

// Picks one of the database servers found on the network.
class Tfrmselecionabd : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmselecionabd(QWidget* parent = nullptr);

    QListWidget* lista;
    QPushButton* btok;
    QPushButton* btcancelar;
    QString servidor;

    void btokClick();
    void btcancelarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
