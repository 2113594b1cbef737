#pragma once
// Runs one qvtool routine in-process with the commands of one library.
#include "tools/qvtool/CommandRegistry.h"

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

} // namespace qvtest
