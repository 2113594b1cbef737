#pragma once
#include <QString>
#include <QStringList>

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

    // Creates the forms in order; false when start-up ended the program (the
    // data module could not open the databases), in which case the rest is
    // not created and no window is shown.
    bool createForms();

    // The sales screen.
    QWidget* mainWindow() const;
    // Class names of the forms created so far, in order.
    QStringList created() const;

private:
    std::vector<std::unique_ptr<QObject>> forms_;
    QStringList names_;
};
