#pragma once
#include "core/DatabaseLocation.h"

#include <QDialog>
#include <QString>

#include <functional>

class QCheckBox;
class QLineEdit;
class QPushButton;

// Where the shared database lives, as the settings row `path` keeps it.

// The database location dialog, shown when the shared database cannot be
// opened at start-up. Saving stores the answer for the next start; every
// way out of it (save, ESC, the window's close box) ends the program.
class Tfrmbd : public QDialog {
    Q_OBJECT
public:
    explicit Tfrmbd(QWidget* parent = nullptr);

    QLineEdit* edtdados;
    QPushButton* btbuscabanco;
    QCheckBox* cblocal;
    QLineEdit* edtipserver;
    QLineEdit* edtbancoserver;
    QLineEdit* edtusuarioserver;
    QLineEdit* edtpwserver;
    QPushButton* btsalvabd;
    QPushButton* btvolta;

    // Reads and writes the settings row; the data module sets both.
    std::function<LocalizacaoBanco()> carregar;
    std::function<void(const LocalizacaoBanco&)> gravar;

    void FormActivate();
    void btbuscabancoClick();
    void btsalvabdClick();
    void btvoltaClick();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
};
