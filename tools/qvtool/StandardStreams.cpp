/*
 * Wraps the C library's three streams in C++ stream objects built on first use, and runs a command
 * line on them.
 */
#include "tools/qvtool/StandardStreams.h"

#include <cstdio>
#include <ext/stdio_sync_filebuf.h>
#include <istream>
#include <ostream>

namespace qvtool {

std::istream& standardInput()
{
    // The buffer is declared before the stream that keeps its address, so it is also destroyed
    // after it.
    static __gnu_cxx::stdio_sync_filebuf<char> buffer(stdin);
    static std::istream stream(&buffer);
    return stream;
}

std::ostream& standardOutput()
{
    static __gnu_cxx::stdio_sync_filebuf<char> buffer(stdout);
    static std::ostream stream(&buffer);
    return stream;
}

std::ostream& standardError()
{
    static __gnu_cxx::stdio_sync_filebuf<char> buffer(stderr);
    static std::ostream stream(&buffer);
    return stream;
}

int runOnStandardStreams(const CommandRegistry& registry, const Args& argv)
{
    if (const std::optional<int> code = CommandRegistry::helpRequested(argv)) {
        const std::string help = registry.helpText();
        // Writing with fwrite means a help request constructs none of the streams above.
        std::fwrite(help.data(), 1, help.size(), stdout);
        return *code;
    }
    return registry.dispatch(argv, standardOutput(), standardError());
}

} // namespace qvtool
