#pragma once
// "Selecione uma opção": the card client's menu. The caller fills the title,
// the options and the preselected index, shows it through ModalDialogs and
// reads `item_selecionado` (-1: cancelled). A number key d picks option d.
#include <QDialog>

class QLabel;
class QListWidget;
class QPlainTextEdit;
class QPushButton;
class QSplitter;

class Tfrmmenutefpaygo : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmmenutefpaygo(QWidget* parent = nullptr);

    QLabel* lbtitulo;
    QListWidget* lbOpcoes;
    QPlainTextEdit* mOpcao;
    QSplitter* Splitter1;
    QPushButton* btok;
    QPushButton* btcancela;

    int item_selecionado = -1;

    void FormShow();
    void btokClick();
    void btcancelaClick();
    // A number key: picks that option (counting from 1) or tells there is
    // none.
    void TeclaNumero(int numero);

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
