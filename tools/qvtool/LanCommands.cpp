// The LAN file protocol and the network probes from the shell (qvtool-ui:
// Qt Network).
#include "tools/qvtool/LanCommands.h"

#include "core/LanFileProtocol.h"
#include "core/NetworkProbes.h"
#include "tools/qvtool/CommandRegistry.h"

#include <memory>

namespace qvtool {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

std::string booleano(bool v) { return v ? "True" : "False"; }

// The whole text must be a number that fits an int: "80" gives 80, while "80x" and an empty text
// leave ok false and end as a usage error.
int number(const std::string& text)
{
    bool ok = false;
    const int n = q(text).toInt(&ok);
    if (!ok)
        throw UsageError{"not a whole number: \"" + text + "\""};
    return n;
}

} // namespace

void registerLanCommands(CommandRegistry& registry)
{
    addOneLineUiCommand(registry, "RequisicaoLAN", 1, 4, [](const Args& a) {
        const auto tipo = RequisicaoLANDeNome(q(a[0]));
        if (!tipo)
            throw UsageError{"unknown request type: \"" + a[0] + "\""};
        // Arguments left out become empty strings. The fourth one has two possible targets: it
        // fills origem for an Upload and texto for the other request types.
        ValoresRequisicaoLAN v;
        v.pasta = a.size() > 1 ? q(a[1]) : QString();
        v.arquivo = a.size() > 2 ? q(a[2]) : QString();
        const QString extra = a.size() > 3 ? q(a[3]) : QString();
        (*tipo == TipoRequisicaoLAN::Upload ? v.origem : v.texto) = extra;
        // The values are checked before the line is built. An empty answer means that they are
        // accepted, otherwise it is the name of the refused field.
        const QString campo = CampoRecusadoLAN(*tipo, v);
        if (!campo.isEmpty())
            throw UsageError{"refused value in " + campo.toStdString()};
        return MontaRequisicaoLAN(*tipo, v).toStdString();
    });
    addOneLineUiCommand(registry, "LerTag", 2, 2, [](const Args& a) { return LerTag(q(a[0]), q(a[1])).toStdString(); });
    addOneLineUiCommand(registry, "TestaPorta", 2, 3, [](const Args& a) {
        ensureApplication();
        // The timeout is in milliseconds, one second when it is not given.
        return booleano(TestaPorta(q(a[0]), number(a[1]), a.size() > 2 ? number(a[2]) : 1000));
    });
    addOneLineUiCommand(registry, "TemInternet", 0, 2, [](const Args& a) {
        ensureApplication();
        const QString host = a.empty() ? QStringLiteral("1.1.1.1") : q(a[0]);
        const int port = a.size() > 1 ? number(a[1]) : 80;
        // The probe is passed as a function that holds host and port by reference, so it may run
        // only while this call lasts.
        return booleano(TemInternet([&] { return TestaPorta(host, port, kInternetProbeTimeoutMs); }));
    });
}

} // namespace qvtool
