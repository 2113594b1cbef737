#pragma once
#include "pos/SaleScreenView.h"
#include "pos/TerminalState.h"

#include <QMainWindow>

class QLabel;
class QLineEdit;

// The sales screen, the program's main window. It is created before the data
// module, so creating it must not touch the database; the work that needs
// the database runs when it is first activated. It owns the terminal state
// (it is the installed TerminalState while it is the shared instance) and
// shows what the sale engine computes (SaleScreenView, by component name).
class Tfrmprinc : public QMainWindow, public TerminalState, public SaleScreenView {
    Q_OBJECT
public:
    explicit Tfrmprinc(QWidget* parent = nullptr);

    // The layout is designed for this screen size.
    static constexpr int kDesignWidth = 1366;
    static constexpr int kDesignHeight = 768;

    QLabel* status_cliente = nullptr; // "Cliente : <cnpj> - <nome>"
    QLineEdit* edttotal = nullptr; // the sale total as money text

    // Closing the window: the automatic backup of the shop's data.
    void FormClose();

    // SaleScreenView: labels, edits and buttons found by objectName.
    void ShowText(const QString& component, const QString& text, TextColor color = TextColor::Unchanged) override;
    void ShowComponent(const QString& component, bool visible) override;
    void ShowGlyph(const QString& button, const QString& image) override;
    void StopScale() override {}

protected:
    void closeEvent(QCloseEvent* event) override;
};

// The shared instance (set by main() or a test fixture; null before). Setting
// it installs its terminal state too.
Tfrmprinc* frmprinc();
void setFrmprinc(Tfrmprinc* form);
