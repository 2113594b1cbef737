#pragma once
#include <functional>
#include <iosfwd>
#include <map>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace qvtool {

using Args = std::vector<std::string>;

// Thrown by a command when its arguments are wrong; qvtool prints the usage.
struct UsageError {
    std::string message;
};

// The texts are literals (or of static storage): the registry keeps views
// of them, so that filling it at every start copies none.
struct Command {
    std::string_view name;
    std::string_view usage; // the arguments, as "<value> [<decimals>]"
    std::string_view summary; // one line for the help listing
    // Writes the result (normally one line) to out; returns the exit code.
    std::function<int(const Args& args, std::ostream& out, std::ostream& err)> run;
};

class CommandRegistry {
public:
    void add(Command command);
    const Command* find(const std::string& name) const;
    const std::map<std::string_view, Command>& all() const { return commands_; }

    // Runs argv[1] with the rest as arguments; 2 for an unknown routine or bad usage.
    int dispatch(const Args& argv, std::ostream& out, std::ostream& err) const;
    // The exit code when argv asks for the help listing (no routine: 2;
    // --help, -h or help: 0), nothing otherwise.
    static std::optional<int> helpRequested(const Args& argv);
    std::string helpText() const;
    void printHelp(std::ostream& out) const;

private:
    std::map<std::string_view, Command> commands_;
};

// Helpers for commands.
void requireArgs(const Args& args, std::size_t min, std::size_t max);
// Adds a command taking between min and max arguments that prints the one
// line body returns.
void addOneLineCommand(CommandRegistry& r, const char* name, const char* usage, const char* summary, std::size_t min,
                       std::size_t max, std::function<std::string(const Args&)> body);
// The routine of such a command.
std::function<int(const Args& args, std::ostream& out, std::ostream& err)>
oneLineRoutine(std::size_t min, std::size_t max, std::function<std::string(const Args&)> body);
// The bytes of a file named in the arguments; UsageError when it cannot be read.
std::string readFileArgument(const std::string& file);
// Sockets want an application object: makes one when there is none. It
// lives as long as the process: one destroyed among the static objects at
// exit outlives Qt's own and crashes.
void ensureApplication();

// Fills the registry with every library's commands (RegisterCommands.cpp).
void registerAllCommands(CommandRegistry& registry);

// Verbs whose routines need Qt Gui or Widgets (print-outs, routines that
// show notices) or Qt Network (the LAN file protocol, the network probes,
// the maker's services) run in the program qvtool-ui, so that qvtool itself
// loads no GUI library and starts without Qt Network and what it brings.
// They are described once here (UiVerbs.cpp): qvtool lists them and hands
// each to qvtool-ui with the same arguments; qvtool-ui registers
// their routines with addUiCommand.
struct VerbDescription {
    const char* name;
    const char* usage;
    const char* summary;
};
const std::vector<VerbDescription>& uiVerbs();
// Adds the routine of a verb listed in uiVerbs(); std::logic_error for any other name.
void addUiCommand(CommandRegistry& r, const std::string& name,
                  std::function<int(const Args& args, std::ostream& out, std::ostream& err)> run);
// The same for a verb that prints the one line body returns.
void addOneLineUiCommand(CommandRegistry& r, const std::string& name, std::size_t min, std::size_t max,
                         std::function<std::string(const Args&)> body);
// qvtool-ui: fills the registry with the routines of every ui verb (RegisterUiCommands.cpp).
void registerAllUiCommands(CommandRegistry& registry);

} // namespace qvtool
