#pragma once
#include <QObject>
#include <QString>

class QAbstractButton;
class QLineEdit;
class QWidget;

// The keyboard habits of the program's small forms, installed on their edit
// fields: Enter (and optionally Down) moves to the next control, Up to the
// previous one, ESC clicks the form's back button; some characters are
// dropped from typing; a field takes the window colour while it has the
// focus and the inactive-border grey when it is left.
class EditKeys : public QObject {
    Q_OBJECT
public:
    struct Options {
        bool arrows = false; // Down/Up move like Enter/Shift+Tab
        QString dropped; // characters refused while typing
        bool focusColours = true;
        // Enter and the arrows pass over push and tool buttons ("...", the
        // pickers): they move from field to field.
        bool fieldsOnly = false;
    };

    // Installs on `edit`; owned by it. `escButton` may be null.
    static EditKeys* install(QWidget* edit, QAbstractButton* escButton, const Options& options);
    static EditKeys* install(QWidget* edit, QAbstractButton* escButton);

    // Moves the focus from `from` to the next (or previous) control that can
    // take it (a field, not a button, when `fieldsOnly`).
    static void moveFocus(QWidget* from, bool forward, bool fieldsOnly = false);
    // What is typed into `edit` turns to upper case, the cursor kept in place.
    static void upperCase(QLineEdit* edit);

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    EditKeys(QWidget* edit, QAbstractButton* escButton, Options options);
    QAbstractButton* escButton_;
    Options options_;
};
