/*
 * Runs dialogs either in a real modal loop or, when a responder is installed, by handing them to
 * that function. exec keeps a stack of the forms it is showing, and owner searches it for the
 * window a new form belongs over, falling back to the main window. The stack, the depth counter,
 * the hook and the responder are shared by the whole program without locks, so calls belong on the
 * GUI thread.
 */
#include "core/ui/ModalDialogs.h"

#include <QApplication>
#include <QDialog>
#include <QGuiApplication>
#include <QPointer>
#include <QScreen>
#include <QWindow>

#include <stdexcept>
#include <vector>

namespace {
QPointer<QWidget> mainWindowPtr;
// Counts real modal loops only; forms given to a responder leave it alone.
int modalDepth = 0;

std::function<void()>& afterModal()
{
    static std::function<void()> hook;
    return hook;
}

// The forms exec() is showing, the innermost last.
std::vector<QPointer<QDialog>>& abertas()
{
    static std::vector<QPointer<QDialog>> pilha;
    return pilha;
}

// While it lives, the form is the innermost one shown, and it stands over
// the window that opened it (a full-screen form included), never behind it.
class FormAberta {
public:
    explicit FormAberta(QDialog& form)
    {
        // The owner is looked up before this form joins the stack, so it is the form that was
        // innermost until now.
        QWidget* dono = ModalDialogs::owner(&form);
        if (dono && dono->window() != &form) {
            form.winId(); // the native window, to give it its owner
            if (QWindow* janela = form.windowHandle())
                janela->setTransientParent(dono->window()->windowHandle());
        }
        abertas().emplace_back(&form);
    }
    // Removes the last entry, whichever it is, so these objects must end in reverse order of
    // creation, as nested exec calls do.
    ~FormAberta() { abertas().pop_back(); }
    FormAberta(const FormAberta&) = delete;
    FormAberta& operator=(const FormAberta&) = delete;
};
} // namespace

DialogResponder& ModalDialogs::responder()
{
    static DialogResponder current;
    return current;
}

static void refuseUnanswered(const QString& name)
{
    // A headless run has nobody to answer: waiting would hang it forever.
    if (QGuiApplication::platformName() == QLatin1String("offscreen"))
        throw std::logic_error("modal dialog " + name.toStdString()
                               + " shown on the offscreen platform without a responder");
}

int ModalDialogs::exec(QDialog& form, const QStringList& texts)
{
    const QString name = QString::fromLatin1(form.metaObject()->className());
    // Works on a copy, so the function stays alive even if the installed responder is replaced
    // while it runs.
    DialogResponder respond = responder();
    const FormAberta aberta(form);
    if (!respond) {
        refuseUnanswered(name);
        ++modalDepth;
        const int result = form.exec();
        // If form A opens form B, the depth goes 1, 2, 1, 0 and the hook runs once, after A
        // closes. A is still on the stack then, but owner skips it because it is no longer
        // visible.
        if (--modalDepth == 0 && afterModal())
            afterModal()();
        return result;
    }
    // Clears any result of an earlier use, so a form that is hidden without a choice reads as
    // rejected.
    form.setResult(QDialog::Rejected);
    form.show();
    // Lets the pending show and paint events arrive before the responder acts on the form.
    QCoreApplication::processEvents();
    DialogRequest request{name, texts, &form, {}};
    respond(request);
    // A form the responder accepted is already hidden and keeps its result.
    if (request.dialog && request.dialog->isVisible())
        request.dialog->reject();
    return form.result();
}

QVariant ModalDialogs::ask(const QString& name, const QStringList& texts, const std::function<QVariant()>& real)
{
    DialogResponder respond = responder();
    if (!respond) {
        refuseUnanswered(name);
        return real();
    }
    DialogRequest request{name, texts, nullptr, {}};
    respond(request);
    return request.answer;
}

void ModalDialogs::setAfterModal(std::function<void()> hook) { afterModal() = std::move(hook); }

QWidget* ModalDialogs::mainWindow() { return mainWindowPtr.data(); }

QWidget* ModalDialogs::owner(const QWidget* except)
{
    const std::vector<QPointer<QDialog>>& pilha = abertas();
    // Goes from the innermost form outwards. With A and B open, B as the exception gives A.
    for (auto it = pilha.rbegin(); it != pilha.rend(); ++it)
        if (*it && it->data() != except && (*it)->isVisible())
            return it->data();
    return mainWindow();
}

void ModalDialogs::setMainWindow(QWidget* window) { mainWindowPtr = window; }

void ModalDialogs::centreOnMainWindow(QWidget& window)
{
    QWidget* main = owner(&window);
    if (!main || !main->isVisible() || main == &window) {
        centreOnScreen(window);
        return;
    }
    const QRect area = main->frameGeometry();
    // With the owner's centre at (500, 400), a window of 300 x 200 goes to (350, 300).
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

void ModalDialogs::centreOnScreen(QWidget& window)
{
    QScreen* screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    const QRect area = screen->availableGeometry();
    window.move(area.center() - QPoint(window.width() / 2, window.height() / 2));
}

DialogResponderScope::DialogResponderScope(DialogResponder respond)
    : previous_(ModalDialogs::responder()), respond_(std::move(respond))
{
    ModalDialogs::responder() = [this](DialogRequest& request) {
        // Recorded before the responder runs, so a dialog opened from within it comes later in the
        // list.
        seen_.push_back({request.name, request.texts});
        if (respond_)
            respond_(request);
    };
}

// Nested scopes must end innermost first, or a responder whose scope is gone would be put back.
DialogResponderScope::~DialogResponderScope() { ModalDialogs::responder() = previous_; }

QStringList DialogResponderScope::names() const
{
    QStringList out;
    for (const Seen& s : seen_)
        out << s.name;
    return out;
}
