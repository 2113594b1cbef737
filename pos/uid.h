#pragma once
#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;

// "Identificação": one identifier for a quote or an order being saved. The
// caller puts a proposal into `edtid`, shows the form and reads `edtid` back;
// ESC empties it.
class Tfrmid : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmid(QWidget* parent = nullptr);

    QLabel* lbidentificador;
    QLineEdit* edtid;
    QPushButton* btavancar;

    // At most `caracteres` are typed, and the caption says so (what is
    // typed is kept whole, never cut when stored).
    void Limitar(int caracteres);
    void FormActivate();
    void btavancarClick();
    void cancelar();
    // Enter closes, ESC empties and closes; true when the key was one of them.
    bool tecla(int key);

protected:
    void showEvent(QShowEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;
};
