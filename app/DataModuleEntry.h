#pragma once
#include <QObject>

#include <memory>

// Creates the data module: opening both databases happens in its creation.
// A failure that ends the program leaves programExitRequested() set.
std::unique_ptr<QObject> createDataModule();
