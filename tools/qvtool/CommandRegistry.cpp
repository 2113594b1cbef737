#include "tools/qvtool/CommandRegistry.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <ostream>
#include <stdexcept>

namespace qvtool {

void CommandRegistry::add(Command command)
{
    const std::string name = command.name;
    if (commands_.count(name))
        throw std::logic_error("qvtool: routine registered twice: " + name);
    commands_.emplace(name, std::move(command));
}

const Command* CommandRegistry::find(const std::string& name) const
{
    auto it = commands_.find(name);
    return it == commands_.end() ? nullptr : &it->second;
}

void requireArgs(const Args& args, std::size_t min, std::size_t max)
{
    if (args.size() < min || args.size() > max)
        throw UsageError{"wrong number of arguments"};
}

std::function<int(const Args&, std::ostream&, std::ostream&)>
oneLineRoutine(std::size_t min, std::size_t max, std::function<std::string(const Args&)> body)
{
    return [min, max, body = std::move(body)](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, min, max);
        out << body(a) << '\n';
        return 0;
    };
}

void addOneLineCommand(CommandRegistry& r, const char* name, const char* usage, const char* summary, std::size_t min,
                       std::size_t max, std::function<std::string(const Args&)> body)
{
    r.add({name, usage, summary, oneLineRoutine(min, max, std::move(body))});
}

std::string readFileArgument(const std::string& file)
{
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw UsageError{"cannot read \"" + file + "\""};
    std::ostringstream s;
    s << in.rdbuf();
    return s.str();
}

int CommandRegistry::dispatch(const Args& argv, std::ostream& out, std::ostream& err) const
{
    if (argv.empty() || argv[0] == "--help" || argv[0] == "-h" || argv[0] == "help") {
        printHelp(out);
        return argv.empty() ? 2 : 0;
    }
    const Command* command = find(argv[0]);
    if (!command) {
        err << "qvtool: unknown routine \"" << argv[0] << "\" (qvtool --help lists them)\n";
        return 2;
    }
    Args args(argv.begin() + 1, argv.end());
    try {
        return command->run(args, out, err);
    } catch (const UsageError& e) {
        err << "qvtool: " << e.message << "\nusage: qvtool " << command->name << ' ' << command->usage << '\n';
        return 2;
    } catch (const std::exception& e) {
        err << "qvtool: " << command->name << ": " << e.what() << '\n';
        return 1;
    }
}

void CommandRegistry::printHelp(std::ostream& out) const
{
    out << "usage: qvtool <routine> [arguments...]\n\nroutines:\n";
    for (const auto& [name, command] : commands_) {
        out << "  " << name;
        if (!command.usage.empty())
            out << ' ' << command.usage;
        out << "\n      " << command.summary << '\n';
    }
    out << "\nsecrets (certificate password, CSC): give \"-\" to read each from a line of standard\n"
           "input, or \"env:VAR\" to take it from an environment variable, so that it stays out of\n"
           "the process list and the shell history.\n";
}

} // namespace qvtool
