/*
 * The handler registered for each verb of uiVerbs() does none of the verb's work: it rebuilds the
 * command line with the verb in front and execs qvtool-ui with it. A successful execv never
 * returns, so the code after it, with its exit code 1, covers just a failed start.
 */
#include "tools/qvtool/HandOff.h"

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <filesystem>
#include <ostream>
#include <unistd.h>

namespace qvtool {

namespace {

// qvtool-ui next to the running program.
std::string uiProgramBesideThisOne()
{
    std::error_code ec;
    // The error_code form reports an unreadable link through ec instead of throwing, and the bare
    // program name is used then.
    const std::filesystem::path self = std::filesystem::read_symlink("/proc/self/exe", ec);
    return (ec ? std::filesystem::path("qvtool-ui") : self.parent_path() / "qvtool-ui").string();
}

} // namespace

void registerHandOffs(CommandRegistry& registry)
{
    for (const VerbDescription& v : uiVerbs()) {
        const char* name = v.name;
        registry.add({v.name, v.usage, v.summary, [name](const Args& args, std::ostream& out, std::ostream& err) {
                          const std::string uiProgram = uiProgramBesideThisOne();
                          std::vector<std::string> words{uiProgram, name};
                          words.insert(words.end(), args.begin(), args.end());
                          std::vector<char*> argv;
                          // The pointers lead into words, so words must not change from here until
                          // execv has run.
                          for (std::string& w : words)
                              argv.push_back(w.data());
                          argv.push_back(nullptr);
                          // execv throws away buffers still held in this process, so both streams
                          // are emptied first.
                          out.flush();
                          std::fflush(stdout);
                          ::execv(uiProgram.c_str(), argv.data());
                          err << "qvtool: cannot start " << uiProgram << ": " << std::strerror(errno) << '\n';
                          return 1;
                      }});
    }
}

} // namespace qvtool
