#pragma once
#include <QRect>
#include <QString>

class QFrame;
class QLabel;
class QPushButton;
class QWidget;

// The look shared by the alert dialogs and the wait notice: a cream
// background, a white framed panel, centred Arial Black lines and flat
// buttons captioned with their keys that never take the focus (the form
// itself reads the keys).
namespace AlertStyle {

QFrame* background(QWidget* form);
QFrame* panel(QWidget* form, const QString& name, const QRect& geometry);
QLabel* line(QWidget* form, const QString& name, const QRect& geometry);
QPushButton* button(QWidget* form, const QString& name, const QString& caption, const QRect& geometry);
// Width of the screen the program shows its windows on.
int screenWidth();

} // namespace AlertStyle
