#pragma once
// The frame the editor windows share: the headline on top, the editor's
// fields or pages below it, a message strip (out of sight while empty) and
// the row of OK and cancel at the foot. An editor edits a copy of what it
// was given; whoever opened it saves what it hands back, unless the editor's
// own OK is the save (as the registry's are).
#include "core/ui/OkCancelButtons.h"

#include <QDialog>

#include <initializer_list>

class QHBoxLayout;
class QLayout;
class QLabel;
class QTabWidget;
class QVBoxLayout;

class EditorFrame : public QDialog {
    Q_OBJECT
public:
    // How the headline looks: a navy bar with white letters (or the larger
    // bar, as tall as its 16-point letters need), or navy letters of the
    // given point size on the window's background.
    enum class Headline { Bar, LargeBar, Text };

    explicit EditorFrame(QWidget* parent = nullptr, Qt::WindowFlags flags = {});

    // The message strip: `text` shown under the fields; empty hides it.
    void showMessage(const QString& text);
    QString message() const;

protected:
    // The headline, objectName "lbtitulo", above everything else.
    QLabel* headline(const QString& text, Headline look = Headline::Bar, int pointSize = 0);
    // Where the editor lays its fields: between the headline and the strip.
    QVBoxLayout* body() const { return body_; }
    // The editor's pages: a tab widget named `name` filling the body.
    QTabWidget* pages(const char* name);
    // The foot row of key-labelled buttons (OK, cancel and any other the
    // editor has), made in the given order.
    QHBoxLayout* footer(std::initializer_list<KeyButton> buttons, KeyRowStyle style = {});
    // A foot row the editor made itself (buttons of its own kind).
    void footer(QLayout* row);

private:
    QVBoxLayout* outer_;
    QVBoxLayout* body_;
    QLabel* strip_;
};
