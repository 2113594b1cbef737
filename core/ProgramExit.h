#pragma once

// A start-up failure or the database location dialog ends the program at
// once. They may happen before the message loop runs, so the request is kept
// as a flag that main() checks before entering the loop; once the program's
// loop runs (runProgramLoop), the request also ends it. Loops of dialogs
// shown before are left alone: quitting Qt with only such a loop running
// would make every later loop, so every later dialog, return at once.
void requestProgramExit();
bool programExitRequested();
void clearProgramExitRequest(); // tests
// The program's message loop (QApplication::exec()) until it is ended.
int runProgramLoop();
