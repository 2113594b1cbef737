#pragma once
// The labels, title bars, buttons, panels and grids the screens are built
// from, each made the one way the screens make it: objectName from the
// screen's component name, the program's fonts, looks from the application
// style sheet (core/ui/kit/Style.h).
#include "core/ui/kit/Style.h"

#include <QFont>
#include <QString>
#include <QStringList>

class QCheckBox;
class QComboBox;
class QFrame;
class QLabel;
class QPushButton;
class QTabWidget;
class QTableView;
class QToolButton;
class QWidget;

namespace ui {

// The screens' face at a size in points (the sales screens) or in pixels
// (the dialogs drawn to a pixel grid).
QFont pointFont(int points, bool bold = false);
QFont pixelFont(int pixels, bool bold = false);

// A label; `name` may be null for captions no one looks up.
QLabel* label(QWidget* parent, const QString& text, const char* name = nullptr);
// A label in the screens' face at `points`, bold unless told otherwise.
QLabel* label(QWidget* parent, const char* name, const QString& text, int points, bool bold = true);
// A caption in bold in the window's own face and size.
QLabel* boldLabel(QWidget* parent, const QString& text, const char* name = nullptr);

enum class TitleSize { Normal, Large };
// The navy title bar over a window, as tall as its text needs.
QLabel* titleBar(QWidget* parent, const QString& text, TitleSize size = TitleSize::Normal, const char* name = nullptr);

// How a button joins the keyboard: most screens read their keys themselves
// and keep the focus in the field being typed, so their buttons stay out of
// the focus chain.
enum class Focus { Kept, Taken };

// A button captioned with the key that presses it: "F2 - Gravar" from
// ("F2", "Gravar"). It never takes ENTER for itself.
QPushButton* keyButton(QWidget* parent, const char* name, const QString& key, const QString& action,
                       Focus focus = Focus::Kept, int minimumHeight = 0);
// The same with a caption of its own ("Fechar", "Imprimir\nF5").
QPushButton* button(QWidget* parent, const char* name, const QString& caption, Focus focus = Focus::Kept,
                    int minimumHeight = 0);
// A tool button with a hint, out of the focus chain (the sales screen's).
QToolButton* toolButton(QWidget* parent, const char* name, const QString& caption, const QString& hint);

// A check box and a drop-down list of fixed choices.
QCheckBox* checkBox(QWidget* parent, const char* name, const QString& caption);
QComboBox* choiceBox(QWidget* parent, const char* name, const QStringList& choices);

// A plain frame with a look of the sheet's (Panel, NotePanel, Footer...).
QFrame* panel(QWidget* parent, const char* name, Role role);
// A page added to the end of a tab widget under `title`.
QWidget* page(QTabWidget& tabs, const char* name, const QString& title);

// A grid whose selection and editing the screen sets itself; `rowHeight`
// 0 keeps the style's row height.
QTableView* grid(QWidget* parent, const char* name, int rowHeight = 0);
struct GridStyle {
    bool wholeRows = true; // the operator picks a row; false: one cell
    bool stretchLast = false; // the last column takes the width the others leave
    int rowHeight = 0; // 0 keeps the style's row height
};
// A grid the operator reads and picks one row (or cell) in, without row numbers.
QTableView* readOnlyGrid(QWidget* parent, const char* name, const GridStyle& style = {});

} // namespace ui
