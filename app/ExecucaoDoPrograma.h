#pragma once
// The program's run, as main() starts it: the process's allocator, the
// application object (an exception a handler lets out is shown, never the
// end of the program), the program folder (the current directory), the
// sound device, the start-up block, the sales window and the message loop.
#include <functional>

// `pronto`, when given, runs once the sales window has done its first
// activation (the start-up benchmark ends the run there); the program's
// exit code.
int ExecutaPrograma(int argc, char** argv, const std::function<void()>& pronto = {});
