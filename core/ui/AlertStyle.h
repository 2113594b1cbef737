#pragma once
#include <QRect>
#include <QString>

#include <functional>

class QFrame;
class QKeyEvent;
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
// The two lines of an alert, each at its design height (`altura`) with the
// second `intervalo` below the first's top, made to show their whole text:
// a line wider than its label wraps at its words and the label grows to
// hold it, the second one moving down. Returns the height added.
int fitLines(QLabel* primeira, QLabel* segunda, int altura, int intervalo);

// What a key does on an alert of kind `tipo`: ESC goes back; ENTER confirms
// a question (kind 1) and otherwise goes back like ESC, except that with
// `escOnlyFromKind2` the kinds 2 and above ignore it.
enum class AlertKey { None, Ok, Back };
AlertKey alertKey(int key, int tipo, bool escOnlyFromKind2);
// Runs the button a key stands for; every key is taken by the form.
void pressKey(QKeyEvent* event, int tipo, bool escOnlyFromKind2, const std::function<void()>& ok,
              const std::function<void()>& back);

} // namespace AlertStyle
