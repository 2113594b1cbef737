#pragma once
// The application style sheet and how a widget asks for its part of it.
// The sheet holds every look the screens share (title bars, panels, the
// black totals, text colours) and the looks of single screens, written once
// and applied to the QApplication at the program's start and at the tests'
// start, so a screen looks the same in both. A widget takes a look by its
// role or its tone (below) or, for a look only one screen has, by its
// window's class and its objectName in that room's part of the sheet.
#include <QString>

class QApplication;
class QWidget;

namespace ui {

// What a widget is, for the sheet's "role" rules.
enum class Role {
    None,
    TitleBar, // the navy bar with white bold text over a window
    LargeTitleBar, // the same at 16 points
    Heading, // navy bold 15 points inside a window
    Display, // green figures on black (totals, weights)
    Panel, // white, thin grey-blue border
    RoundedPanel, // the same with round corners
    NotePanel, // pale yellow, grey border: notes over the sale
    Footer, // the grey-blue foot bar
    NavyPanel, // a navy plate
    Screen, // the pale blue behind a screen's panels
    ReadOnlyField, // a grey field the operator does not type in
    FocusField, // grey, white while it has the focus
};

// The colour of a widget's text, for the sheet's "tone" rules.
enum class Tone { Plain, Navy, Alert, Ok, Light, Highlight, Muted };

void setRole(QWidget& w, Role role);
// Changes the text colour of a widget, shown or not.
void setTone(QWidget& w, Tone tone);
Tone toneOf(const QWidget& w);

// The whole sheet: every style/*.qss of the kit in name order.
QString applicationStyleSheet();
void applyApplicationStyle(QApplication& app);

} // namespace ui
