#pragma once
#include <QString>

// The program folder: the current directory when the program starts. Every
// relative file of the program (temp, qvd_log, settings files, scripts,
// layouts) resolves against it; nothing changes the current directory later.
// main() stores it at start; tests point it at their temporary folder.
class ProgramFolder {
public:
    // Absolute, without a trailing separator.
    static QString path();
    static void set(const QString& folder);
    // path() joined with a relative name; "\" in the name counts as "/".
    static QString file(const QString& relative);
};
