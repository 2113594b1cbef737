#pragma once
#include <QDialog>

class QPlainTextEdit;
class QPushButton;

// The operator help text, kept by the shop itself in "ajuda.rtf" of the
// program folder: it opens with the file's text, can be edited, and leaving
// saves it back.
class Tfrmajuda : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmajuda(QWidget* parent = nullptr);

    QPlainTextEdit* obs;
    QPushButton* btvoltar;

    static QString arquivo(); // <program folder>/ajuda.rtf

    void FormActivate();
    void btvoltarClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void salvar();
    bool salvo_ = false;
};
