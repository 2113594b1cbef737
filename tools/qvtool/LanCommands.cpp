// The LAN file protocol, the network probes and the certificate store from
// the shell.
#include "tools/qvtool/LanCommands.h"

#include "core/CertificateChecks.h"
#include "core/LanFileProtocol.h"
#include "core/NetworkProbes.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/SslCommands.h"

#include <QCoreApplication>

#include <memory>

namespace qvtool {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

std::string booleano(bool v) { return v ? "True" : "False"; }

int number(const std::string& text)
{
    bool ok = false;
    const int n = q(text).toInt(&ok);
    if (!ok)
        throw UsageError{"not a whole number: \"" + text + "\""};
    return n;
}

} // namespace

// Qt keeps the object as its instance: no leak, whatever the analyser sees.
// NOLINTBEGIN(clang-analyzer-cplusplus.NewDeleteLeaks)
void ensureApplication()
{
    static int argc = 1;
    static char name[] = "qvtool";
    static char* argv[] = {name, nullptr};
    if (!QCoreApplication::instance())
        new QCoreApplication(argc, argv);
}
// NOLINTEND(clang-analyzer-cplusplus.NewDeleteLeaks)

void registerLanCommands(CommandRegistry& registry)
{
    addOneLineCommand(registry, "RequisicaoLAN",
                      "<ATIVO|PATH|RECTXT|ENVIO|DOWNLOAD|UPLOAD> [pasta] [arquivo] [texto|origem]",
                      "request line of the LAN file protocol (refused values: an error)", 1, 4, [](const Args& a) {
                          const auto tipo = RequisicaoLANDeNome(q(a[0]));
                          if (!tipo)
                              throw UsageError{"unknown request type: \"" + a[0] + "\""};
                          ValoresRequisicaoLAN v;
                          v.pasta = a.size() > 1 ? q(a[1]) : QString();
                          v.arquivo = a.size() > 2 ? q(a[2]) : QString();
                          const QString extra = a.size() > 3 ? q(a[3]) : QString();
                          (*tipo == TipoRequisicaoLAN::Upload ? v.origem : v.texto) = extra;
                          const QString campo = CampoRecusadoLAN(*tipo, v);
                          if (!campo.isEmpty())
                              throw UsageError{"refused value in " + campo.toStdString()};
                          return MontaRequisicaoLAN(*tipo, v).toStdString();
                      });
    addOneLineCommand(registry, "LerTag", "<tag> <xml>", "text of the first element <tag> of an answer", 2, 2,
                      [](const Args& a) { return LerTag(q(a[0]), q(a[1])).toStdString(); });
    addOneLineCommand(registry, "TestaPorta", "<host> <port> [<time-out ms>]",
                      "True when a TCP connection is accepted within the time-out (1000 ms)", 2, 3, [](const Args& a) {
                          ensureApplication();
                          return booleano(TestaPorta(q(a[0]), number(a[1]), a.size() > 2 ? number(a[2]) : 1000));
                      });
    addOneLineCommand(registry, "TemInternet", "[<host> [<port>]]",
                      "True when one of three 200 ms probes connects (default 1.1.1.1:80)", 0, 2, [](const Args& a) {
                          ensureApplication();
                          const QString host = a.empty() ? QStringLiteral("1.1.1.1") : q(a[0]);
                          const int port = a.size() > 1 ? number(a[1]) : 80;
                          return booleano(TemInternet([&] { return TestaPorta(host, port, kInternetProbeTimeoutMs); }));
                      });
    addOneLineCommand(
        registry, "ValidadeCertificado", "<serial> [<store folder> [<password|-|env:VAR>]]",
        "valid-to of a certificate of the store (01/01/1800 00:00:00 when none)", 1, 3, [](const Args& a) {
            CertificateStoreAccess loja;
            loja.pasta = a.size() > 1 ? q(a[1]) : QString();
            if (a.size() > 2)
                loja.senha = QString::fromUtf8(passwordArgument(a[2]).view());
            return ValidadeCertificado(q(a[0]), loja).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toStdString();
        });
}

} // namespace qvtool
