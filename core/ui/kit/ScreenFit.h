#pragma once
// Every window fits its screen, the checkout's 1366 x 768 and the 1024 x
// 768 of the 15" touch terminals alike. The screens are laid out for the
// larger one; on a smaller screen a dialog takes no more than the room the
// desktop leaves it (its size capped, its place moved onto the screen) and,
// when even its least size does not fit, its content scrolls inside it.
#include <QSize>

class QApplication;
class QWidget;

namespace ui {

// What a desktop draws around a window: its title bar and borders.
inline constexpr QSize kWindowFrame{16, 38};

// The room a window may take on its screen: the available area less the frame.
QSize roomFor(const QWidget& window);

// Fits a top-level window into the room of its screen: nothing changes
// when it fits; otherwise its size is capped to the room and, when its
// layout (or, placed by coordinates, its fixed size) asks for more, its
// content moves into a scroll area that follows the keyboard's focus.
void fitToScreen(QWidget& window);

// Fits every dialog of the application each time it is shown (the
// program's start installs it once; maximized windows lay themselves out).
void fitDialogsToScreen(QApplication& app);

} // namespace ui
