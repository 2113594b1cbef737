#pragma once
// The standard streams of a qvtool routine, made the first time one is asked
// for, over the C library's stdin, stdout and stderr (so they mix with
// anything written through those). qvtool starts without the C++ stream
// objects: setting up their locale is a third of a millisecond of every
// start, and the help listing and the hand-offs to qvtool-ui need none.
#include "tools/qvtool/CommandRegistry.h"

#include <iosfwd>

namespace qvtool {

std::istream& standardInput();
std::ostream& standardOutput();
std::ostream& standardError();

// Runs the routine argv names on the standard streams; the help listing is
// written straight to standard output.
int runOnStandardStreams(const CommandRegistry& registry, const Args& argv);

} // namespace qvtool
