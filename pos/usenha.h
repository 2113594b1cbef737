#pragma once
#include "core/SharedRecords.h"

#include <QDialog>

class QLabel;
class QLineEdit;
class QPushButton;
class QWidget;

// "Segurança": a user who holds the right `acesso` types user name and
// password, or shows a badge (a "56" user badge, or the "#<" credentials
// badge). The outcome is left in `login`; a refusal closes the form
// without a message.
class Tfrmsenha : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmsenha(QWidget* parent = nullptr);

    int acesso = 0; // the right asked for
    TLogin login; // in and out

    QLabel* titulo;
    QLabel* lbusuario;
    QLabel* lbsenha;
    QLineEdit* edtuser;
    QLineEdit* edtsenha;
    QPushButton* btok;
    QWidget* teclado; // the on-screen keyboard of the touch layout

    // ENTER in either edit: badges first, then the next field or OK. Returns
    // whether the key was taken.
    void edtKeyEnter(QLineEdit* edit);
    // Tfrmsenharoot checks its own credentials first.
    virtual void btokClick();

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    int codigoCracha_ = 0; // user named by a "56" badge, logged in without a password
};
