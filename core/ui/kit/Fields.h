#pragma once
// The fields the operator types in or reads from, made the one way the
// screens make them, and the caption that goes with a field.
#include <QLineEdit>
#include <QString>

class QGridLayout;
class QLabel;
class QRect;
class QWidget;

namespace ui {

// Whether the operator types in a field. A shown field is read-only and out
// of the focus chain (ENTER never stops in it); a read-only one keeps its
// place in the chain so its text can be selected and copied.
enum class Access { Typed, ReadOnly, Shown };

struct FieldStyle {
    Access access = Access::Typed;
    int width = 0; // fixed width in pixels; 0 lets the layout choose
    int minimumWidth = 0; // where the layout chooses, never narrower than this
    int maxLength = 0; // 0: Qt's default
    bool alignRight = false;
    int points = 0; // bold in the screens' face at this size; 0 keeps the parent's font
    bool bold = false; // bold in the parent's face (totals beside plain fields)
};

// A text field.
QLineEdit* textField(QWidget* parent, const char* name, const FieldStyle& style = {});
// A field typed over an input mask ("99/99/9999", "99999-999;_").
QLineEdit* maskedField(QWidget* parent, const char* name, const QString& mask, const FieldStyle& style = {});
// A date typed as dd/mm/yyyy over a mask, 90 pixels wide unless the screen's
// grid asks for another width.
QLineEdit* dateField(QWidget* parent, const char* name, Access access = Access::Typed, int width = 90);
// A code: figures only, at most `maxLength` of them (0: any number), 80
// pixels wide unless the style says otherwise.
QLineEdit* codeField(QWidget* parent, const char* name, int maxLength = 0, FieldStyle style = {});

// An amount typed and shown the Brazilian way ("1.234,56"), right-aligned:
// figures, thousands points, one decimal comma with at most `decimals`
// figures after it, and a leading minus where negative amounts are allowed.
class ValueField : public QLineEdit {
public:
    ValueField(QWidget* parent, const char* name, int decimals = 2, bool negative = false);
    int decimals() const { return decimals_; }
    // The amount typed; 0 for an empty field.
    double value() const;
    // Shows the amount with the field's decimals and thousands points.
    void setValue(double value);

private:
    int decimals_;
};

// A caption over a field placed by coordinates: its 18-pixel line `gap`
// pixels above the field's top, as wide as the field and `extraWidth` more.
QLabel* captionAbove(QWidget& field, const QString& caption, int extraWidth = 80, int gap = 20);
// A field and its caption placed by coordinates in `at`: the caption takes
// the top 18 pixels (and `captionExtra` more to the right), the field the
// rest, as wide as `at`. The style's width is not used.
QLineEdit* captionedField(QWidget* parent, const char* name, const QString& caption, const QRect& at,
                          const FieldStyle& style = {}, int captionExtra = 0);
// A caption and its field side by side in row `row` of a grid, from `column`.
QLabel* addPair(QGridLayout& grid, int row, const QString& caption, QWidget* field, int column = 0);

} // namespace ui
