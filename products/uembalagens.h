#pragma once
// Tfrmembalagens ("Lista de emabalagens "): the packages made of a product,
// so that their registrations can follow a new cost of the product.
#include "core/DataSet.h"

#include <QDialog>

class QLineEdit;
class QPushButton;
class QTableView;

class Tfrmembalagens : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmembalagens(QWidget* parent = nullptr);

    QString codigo_produto; // the contained product
    QLineEdit *edtref, *edtdescricao, *edtun, *edtcusto;
    QTableView* dbgridembalagens;
    QPushButton *bteditar, *btvoltar;
    DataSet qrembalagens;

    void FormActivate();
    // "ENTER - Editar cadastro": the package's registration, when it still
    // exists; false after the refusal.
    bool bteditarClick();

protected:
    void showEvent(QShowEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    bool ativado_ = false;
};

// The list for the product `codigo`, with its reference, description, unit
// and the cost to show, modally.
void ListarEmbalagens(const QString& codigo, const QString& ref, const QString& descricao, const QString& un,
                      double custo);
