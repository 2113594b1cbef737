#pragma once
#include <QString>
#include <QStringList>

#include <functional>
#include <map>
#include <memory>
#include <vector>

class QObject;
class QWidget;

// The start-up block: the application's title, the program folder, the
// sound device and the long-lived forms in their order. main() runs it and
// then the message loop; tests run it in a temporary program folder.
class ProgramStartup {
public:
    ProgramStartup();
    ~ProgramStartup(); // releases the forms, the last created first

    // Creates the forms made at start, in order; false when start-up ended
    // the program (the data module could not open the databases), in which
    // case the rest is not created and no window is shown.
    bool createForms();

    // The kept form of that class: a shared dialog of the list is made on
    // its first request and the same one is returned from then on; null for
    // a class the list does not keep (or before createForms()).
    QObject* form(const QString& className);

    // The sales screen.
    QWidget* mainWindow() const;
    // Class names of the forms created so far, in order.
    QStringList created() const;

private:
    std::vector<std::unique_ptr<QObject>> forms_;
    QStringList names_;
    // The shared dialogs not asked for yet.
    std::map<QString, std::function<std::unique_ptr<QObject>()>> onFirstUse_;
};
