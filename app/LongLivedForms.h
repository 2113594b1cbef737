#pragma once
#include <QString>

#include <functional>
#include <memory>
#include <vector>

class QObject;

// The forms and data modules the program creates at start and keeps for the
// whole run, in their order of creation: the sales screen first (it becomes
// the main window), then the data module (which opens the databases), the
// fiscal data module, and the shared dialogs.
struct LongLivedForm {
    QString className;
    QString caption;
    std::function<std::unique_ptr<QObject>()> create;
};

std::vector<LongLivedForm> longLivedForms();
