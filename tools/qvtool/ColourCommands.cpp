/*
 * Registers a routine that reads a colour text with an invalid QColor as the fallback, so
 * unreadable text ends with exit code 1, while a readable one prints red, green, blue and its text
 * form.
 */
#include "tools/qvtool/ColourCommands.h"

#include "core/ui/CorTexto.h"

#include <ostream>

namespace qvtool {

void registerColourCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "CorTexto", [](const Args& a, std::ostream& out, std::ostream& err) {
        requireArgs(a, 1, 1);
        const QColor cor = CorDoTexto(QString::fromStdString(a[0]), QColor(QColor::Invalid));
        if (!cor.isValid()) {
            err << "not a colour text: \"" << a[0] << "\"\n";
            return 1;
        }
        out << cor.red() << ' ' << cor.green() << ' ' << cor.blue() << ' ' << TextoDaCor(cor).toStdString() << '\n';
        return 0;
    });
}

} // namespace qvtool
