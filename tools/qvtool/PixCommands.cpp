/*
 * Puts the PIX key classifier on the shell: the single argument goes through DetectarTipoChave,
 * the name of the kind is printed, and the exit code is 0 whatever the kind.
 */
#include "tools/qvtool/PixCommands.h"

#include "platform/pix/PixProvider.h"

#include <ostream>

namespace qvtool {

void registerPixCommands(CommandRegistry& registry)
{
    registry.add({"PixChave", "<text>", "the kind of PIX key the text is (tchEmail, tchCPF, ..., tchNenhuma)",
                  [](const Args& a, std::ostream& out, std::ostream&) {
                      requireArgs(a, 1, 1);
                      out << qvpix::NomeTipoChave(qvpix::DetectarTipoChave(QString::fromStdString(a[0]))).toStdString()
                          << '\n';
                      return 0;
                  }});
}

} // namespace qvtool
