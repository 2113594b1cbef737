#pragma once
// The "ENTER - Ok" / "ESC - Cancelar" pair of the small pickers: two of the
// kit's key buttons side by side (145 x 42, 10 apart), which do not take
// ENTER for themselves, and the keys that press them; and the same kind of
// row at the foot of a laid-out dialog.
#include <QString>
#include <functional>
#include <initializer_list>

class QDialog;
class QHBoxLayout;
class QKeyEvent;
class QPushButton;
class QWidget;

struct OkCancelButtons {
    QPushButton* ok;
    QPushButton* cancel;
};

// The buttons `btok` and `btcancelar`, the first one's top left at (x, y),
// connected to ok and cancel.
OkCancelButtons addOkCancelButtons(QDialog& form, int x, int y, const std::function<void()>& ok,
                                   const std::function<void()>& cancel);

// ENTER runs ok, ESC cancel; true (and the event taken) for those keys.
bool pressOkCancelKey(QKeyEvent& event, const std::function<void()>& ok, const std::function<void()>& cancel);

// One button of a laid-out dialog's key row: the form's member that keeps
// it, its objectName and its caption ("btok", "ENTER - Ok").
struct KeyButton {
    QPushButton*& button;
    const char* name;
    QString text;
};

// How a key row looks. Buttons the dialog's own keys press can stay out of
// the focus chain; the stretch stands before the button numbered
// `stretchAt` (0: the row sits on the right; 1: the first button on the
// left, the others on the right).
struct KeyRowStyle {
    bool inFocusChain = true;
    int minimumHeight = 0;
    int stretchAt = 0;
};

// The buttons made on `parent` in the given order, none taking ENTER for
// itself, in a row the caller adds to its layout.
QHBoxLayout* keyButtonRow(QWidget& parent, std::initializer_list<KeyButton> buttons, KeyRowStyle style = {});
