#pragma once
// Runs one qvtool routine in-process with the commands of one library.
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/StandardStreams.h"

#include <istream>
#include <sstream>
#include <string>

namespace qvtest {

struct CommandOutput {
    int codigo;
    std::string out, err;
};

inline CommandOutput RunCommand(void (*registrar)(qvtool::CommandRegistry&), const qvtool::Args& argv)
{
    qvtool::CommandRegistry r;
    registrar(r);
    std::ostringstream out, err;
    const int codigo = r.dispatch(argv, out, err);
    return {codigo, out.str(), err.str()};
}

// The routines' standard input reads the given text while the object lives
// (secrets given as "-").
class StdinScope {
public:
    explicit StdinScope(const std::string& text) : in_(text), old_(qvtool::standardInput().rdbuf(in_.rdbuf())) {}
    ~StdinScope()
    {
        qvtool::standardInput().rdbuf(old_);
        qvtool::standardInput().clear();
    }
    StdinScope(const StdinScope&) = delete;
    StdinScope& operator=(const StdinScope&) = delete;

private:
    std::istringstream in_;
    std::streambuf* old_;
};

} // namespace qvtest
