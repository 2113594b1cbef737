#pragma once

// A start-up failure or the database location dialog ends the program at
// once. They may happen before the message loop runs (when quitting the loop
// does nothing), so the request is also kept as a flag that main() checks
// before entering the loop.
void requestProgramExit();
bool programExitRequested();
void clearProgramExitRequest(); // tests
