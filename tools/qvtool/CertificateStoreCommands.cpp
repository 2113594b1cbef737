// The certificate store from the shell.
#include "tools/qvtool/CertificateStoreCommands.h"

#include "core/CertificateChecks.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/SslCommands.h"

namespace qvtool {

namespace {

// Conversion goes through UTF-8, so accented folder names and serials reach Qt unchanged.
QString q(const std::string& text) { return QString::fromStdString(text); }

} // namespace

void registerCertificateStoreCommands(CommandRegistry& registry)
{
    addOneLineCommand(
        registry, "ValidadeCertificado", "<serial> [<store folder> [<password|-|env:VAR>]]",
        "valid-to of a certificate of the store (01/01/1800 00:00:00 when none)", 1, 3, [](const Args& a) {
            CertificateStoreAccess loja;
            // With a serial alone the folder stays a null QString and senha keeps its default.
            loja.pasta = a.size() > 1 ? q(a[1]) : QString();
            if (a.size() > 2)
                loja.senha = QString::fromUtf8(passwordArgument(a[2]).view());
            // The 1800 date is formatted like any other, so a missing certificate still prints a
            // line and exits with 0.
            return ValidadeCertificado(q(a[0]), loja).toString(QStringLiteral("dd/MM/yyyy HH:mm:ss")).toStdString();
        });
}

} // namespace qvtool
