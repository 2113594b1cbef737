/*
 * Keeps the routines in a map sorted by name and runs the one named by the first argument.
 * Dispatch answers help requests, looks the routine up, hands it the remaining arguments and turns
 * what it throws into an exit code: 2 for UsageError, 1 for a std::exception. The helpers wrap a
 * function returning a string into such a routine, whose argument count is checked when it runs,
 * not when it is registered.
 */
#include "tools/qvtool/CommandRegistry.h"

#include <exception>
#include <fstream>
#include <sstream>
#include <ostream>
#include <stdexcept>

namespace qvtool {

void CommandRegistry::add(Command command)
{
    // The key views the same characters as command.name. It survives the move below because those
    // characters have static storage; a name built in a temporary string would leave the key
    // dangling.
    const std::string_view name = command.name;
    // Without this test emplace would silently keep the first routine and drop the second.
    if (commands_.count(name))
        throw std::logic_error("qvtool: routine registered twice: " + std::string(name));
    commands_.emplace(name, std::move(command));
}

const Command* CommandRegistry::find(const std::string& name) const
{
    auto it = commands_.find(name);
    // The pointer refers to a map node, so adding further commands does not invalidate it.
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
    // The count is checked before body runs, so body may index its first min arguments without
    // testing the size.
    return [min, max, body = std::move(body)](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, min, max);
        out << body(a) << '\n';
        return 0;
    };
}

void addOneLineCommand(CommandRegistry& r, const char* name, const char* usage, const char* summary, std::size_t min,
                       std::size_t max, std::function<std::string(const Args&)> body)
{
    Command command{name, usage, summary, oneLineRoutine(min, max, std::move(body))};
    r.add(std::move(command));
}

std::string readFileArgument(const std::string& file)
{
    // Binary mode keeps the line ends as they are in the file.
    std::ifstream in(file, std::ios::binary);
    if (!in)
        throw UsageError{"cannot read \"" + file + "\""};
    std::ostringstream s;
    // An empty file sets the fail bit of s, not an exception, and the result is still an empty
    // string.
    s << in.rdbuf();
    return s.str();
}

int CommandRegistry::dispatch(const Args& argv, std::ostream& out, std::ostream& err) const
{
    // This comes before argv[0] is read below, because an empty argv is answered here. The first
    // element is the routine, not the program name.
    if (const std::optional<int> code = helpRequested(argv)) {
        printHelp(out);
        return *code;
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
        // UsageError does not derive from std::exception, so it needs its own handler.
        err << "qvtool: " << e.message << "\nusage: qvtool " << command->name << ' ' << command->usage << '\n';
        return 2;
    } catch (const std::exception& e) {
        err << "qvtool: " << command->name << ": " << e.what() << '\n';
        return 1;
    }
}

std::optional<int> CommandRegistry::helpRequested(const Args& argv)
{
    if (argv.empty())
        return 2;
    if (argv[0] == "--help" || argv[0] == "-h" || argv[0] == "help")
        return 0;
    return std::nullopt;
}

std::string CommandRegistry::helpText() const
{
    constexpr std::string_view head = "usage: qvtool <routine> [arguments...]\n\nroutines:\n";
    constexpr std::string_view foot =
        "\nsecrets (certificate password, CSC): give \"-\" to read each from a line of standard\n"
        "input, or \"env:VAR\" to take it from an environment variable, so that it stays out of\n"
        "the process list and the shell history.\n";
    constexpr std::string_view indent = "\n      ";
    // Sized once: the listing is some twenty kilobytes.
    std::size_t size = head.size() + foot.size();
    // The sum mirrors the appends below. An empty usage still counts its space, so the estimate is
    // never short: an 8-character name with a 10-character summary counts 29 and writes 28.
    for (const auto& [name, command] : commands_)
        size += 2 + name.size() + 1 + command.usage.size() + indent.size() + command.summary.size() + 1;
    std::string text;
    text.reserve(size);
    text.append(head);
    for (const auto& [name, command] : commands_) {
        text.append("  ").append(name);
        if (!command.usage.empty())
            text.append(1, ' ').append(command.usage);
        text.append(indent).append(command.summary).append(1, '\n');
    }
    return text.append(foot);
}

void CommandRegistry::printHelp(std::ostream& out) const { out << helpText(); }

} // namespace qvtool
