#pragma once
#include <QDialog>

class QFileSystemModel;
class QPushButton;
class QTreeView;

// A folder tree to pick a folder from. One instance lives for the whole run;
// `pasta_selecionada` is the folder to open on and, afterwards, the choice
// ("" when cancelled).
class Tfrmbuscapasta : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbuscapasta(QWidget* parent = nullptr);

    QTreeView* selecao;
    QPushButton* btok;
    QPushButton* btcancela;
    QString pasta_selecionada;

    void FormActivate();
    void btokClick();
    void btcancelaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    QFileSystemModel* model_ = nullptr;
};
