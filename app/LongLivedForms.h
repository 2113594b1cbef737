#pragma once
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

// The forms and data modules the program keeps for the whole run, in their
// order: the sales screen first (it becomes the main window), then the data
// module (which opens the databases), the fiscal data module, and the shared
// dialogs. The first three are made at start; a shared dialog is made the
// first time it is asked for and kept from then on, so the sales window does
// not wait for dialogs the operator may never open.
struct LongLivedForm {
    enum class Made { AtStart, OnFirstUse };
    QString className;
    QString caption;
    Made made;
    std::function<std::unique_ptr<QObject>()> create;
};

std::vector<LongLivedForm> longLivedForms();
