/*
 * Offers a command that shows an alert, answers it with a key and prints the result as true or
 * false. The kind and the key are checked first. The responder is set up next and must still be in
 * scope when MostraAlerta runs, since it sends the key to the dialog.
 */
#include "tools/qvtool/AlertCommands.h"

#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"

#include <QCoreApplication>
#include <QDialog>
#include <QKeyEvent>
#include <ostream>

namespace qvtool {

void registerAlertCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "MostraAlerta", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 3, 3);
        bool ok = false;
        const int tipo = QString::fromStdString(a[1]).toInt(&ok);
        if (!ok)
            throw UsageError{"not a kind of alert: \"" + a[1] + "\""};
        int key = 0;
        if (a[2] == "ENTER")
            key = Qt::Key_Return;
        else if (a[2] == "ESC")
            key = Qt::Key_Escape;
        else
            throw UsageError{"the key is ENTER or ESC: \"" + a[2] + "\""};
        // The key is pressed on the form the way the operator would.
        DialogResponderScope answer([key](DialogRequest& request) {
            // A request may come without a dialog, and then there is nothing to send the key to.
            if (!request.dialog)
                return;
            QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier);
            QCoreApplication::sendEvent(request.dialog, &press);
        });
        // A false answer is a result, not a failure, so the exit code is 0 either way.
        out << (MostraAlerta(QString::fromStdString(a[0]), tipo) ? "true" : "false") << '\n';
        return 0;
    });
}

} // namespace qvtool
