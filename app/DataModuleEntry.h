#pragma once
#include <QObject>

#include <memory>

// Creates the data module: opening both databases happens in its creation.
// A failure that ends the program leaves programExitRequested() set.
std::unique_ptr<QObject> createDataModule();

// Creates the fiscal data module (a stand-in for now); its creation installs
// the tax authority's schemas into the program folder's `schemas` folder
// when they are missing.
std::unique_ptr<QObject> createFiscalDataModule();
