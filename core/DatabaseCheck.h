#pragma once
// Checking and repairing a database file of the embedded engine (what the
// start-up runs on the files of the program folder before opening them).
// A PostgreSQL database is kept by its server: there is nothing to check.
#include <QString>

#include <functional>

class DatabaseCheck {
public:
    // Progress in percent of the check and of the repair (0 when a step
    // starts, 100 when it ends; the engine tells nothing in between).
    struct Progress {
        std::function<void(int percent)> verify;
        std::function<void(int percent)> repair;
    };

    struct Result {
        bool ok = false; // sound (or repaired)
        bool repaired = false;
        QString message; // what the check reported when it failed
    };

    // PRAGMA quick_check on the file (which must not be open elsewhere for
    // a repair). A file that is not an SQLite database fails.
    static Result Check(const QString& file, const Progress& progress = {});
    // Rebuilds the indexes (REINDEX); when the file is still not sound,
    // copies what can be read into a fresh file (VACUUM INTO) and puts it in
    // place, keeping the damaged one as <file>.danificado.
    static Result Repair(const QString& file, const Progress& progress = {});
    // Check, and Repair when the check fails.
    static Result CheckAndRepair(const QString& file, const Progress& progress = {});
};
