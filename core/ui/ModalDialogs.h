#pragma once
#include <QPointer>
#include <QString>
#include <QStringList>
#include <QVariant>

#include <functional>
#include <vector>

class QDialog;
class QWidget;

// Every modal choice of the program (alerts, pickers, passwords, file and
// folder dialogs) is shown through this class, so that a test can answer it
// instead of an operator. In the program the dialog runs its own modal loop;
// when a test has installed a responder, the dialog is shown without a loop
// and the responder acts on it (keys, clicks, edits) or, for the system
// dialogs, gives the answer directly.
struct DialogRequest {
    QString name; // the form's class ("Tfrmalerta") or the operation ("AbreArquivo")
    QStringList texts; // what the operator reads: message lines, caption, suggestion
    QPointer<QDialog> dialog; // the form, ready and visible; null for system dialogs
    QVariant answer; // system dialogs: the responder's answer (invalid = cancelled)
};

using DialogResponder = std::function<void(DialogRequest&)>;

class ModalDialogs {
public:
    // Shows a form modally and returns its result code. With a responder the
    // form is shown, handed to it, and closed (rejected) if it left it open.
    static int exec(QDialog& form, const QStringList& texts);

    // A dialog that is not a form of ours (file, folder, printer): `real`
    // runs it; a responder's answer replaces it.
    static QVariant ask(const QString& name, const QStringList& texts, const std::function<QVariant()>& real);

    // Runs after the outermost modal form of the program closes (real modal
    // loops only): the sales window repeats its activation steps then.
    static void setAfterModal(std::function<void()> hook);

    // The main window modal forms centre on (null before it exists).
    static QWidget* mainWindow();
    static void setMainWindow(QWidget* window);
    // The window a form opened now belongs to: the innermost form exec() is
    // showing (other than `except`), else the main window. exec() keeps each
    // form over it.
    static QWidget* owner(const QWidget* except = nullptr);
    // Centres a window on its owner, or on the screen when there is none.
    static void centreOnMainWindow(QWidget& window);
    static void centreOnScreen(QWidget& window);

private:
    friend class DialogResponderScope;
    static DialogResponder& responder();
};

// Installs a responder for its lifetime (tests). Requests are recorded in
// order, nested ones included; without a function every form is rejected
// and every system dialog cancelled.
class DialogResponderScope {
public:
    explicit DialogResponderScope(DialogResponder respond = {});
    ~DialogResponderScope();
    DialogResponderScope(const DialogResponderScope&) = delete;
    DialogResponderScope& operator=(const DialogResponderScope&) = delete;

    struct Seen {
        QString name;
        QStringList texts;
    };
    const std::vector<Seen>& seen() const { return seen_; }
    // Names of the requests seen, in order.
    QStringList names() const;

private:
    DialogResponder previous_;
    DialogResponder respond_;
    std::vector<Seen> seen_;
};
