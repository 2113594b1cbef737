#pragma once
// The "ENTER - Ok" / "ESC - Cancelar" pair of the small pickers: two flat
// buttons side by side (145 x 42, 10 apart) that do not take ENTER for
// themselves, and the keys that press them.
#include <functional>

class QDialog;
class QKeyEvent;
class QPushButton;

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
