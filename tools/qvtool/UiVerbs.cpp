// The verbs qvtool hands to qvtool-ui: one row per verb whose routine needs
// Qt Gui or Widgets.
#include "tools/qvtool/CommandRegistry.h"

#include <stdexcept>

namespace qvtool {

const std::vector<VerbDescription>& uiVerbs()
{
    static const std::vector<VerbDescription> verbs = {
        {"MostraAlerta", "<texto> <tipo> <ENTER|ESC>",
         "shows the alert (offscreen), answers it with the key and prints whether it was confirmed"},
        {"DANFE", "<note.xml> <out.pdf> [retrato]",
         "writes the A4 DANFE of the note file as PDF in the layout given (retrato, the default)"},
    };
    return verbs;
}

void addUiCommand(CommandRegistry& r, const std::string& name,
                  std::function<int(const Args& args, std::ostream& out, std::ostream& err)> run)
{
    for (const VerbDescription& v : uiVerbs())
        if (name == v.name) {
            r.add({v.name, v.usage, v.summary, std::move(run)});
            return;
        }
    throw std::logic_error("qvtool: " + name + " is not listed among the verbs of qvtool-ui");
}

} // namespace qvtool
