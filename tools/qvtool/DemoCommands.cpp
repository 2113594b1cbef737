// The demonstration shop of a program folder: its databases opened (made
// and brought up to date when new) as the program's start opens them, the
// shop seeded when it has no data of its own, and this workstation pointed
// at the stand-in tax authority of the services list given.
#include "tools/qvtool/DemoCommands.h"

#include "core/ProgramFolder.h"
#include "core/ProgramExit.h"
#include "core/udm.h"
#include "core/ui/DataModuleCreate.h"
#include "pos/LojaDemonstracao.h"
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/SslCommands.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>

#include <ostream>

namespace qvtool {

namespace {

// The port of the first https://127.0.0.1:<port> address of a services list.
int PortaDoServicoLocal(const QString& ini)
{
    QFile f(ini);
    if (!f.open(QIODevice::ReadOnly))
        throw UsageError{"cannot read " + ini.toStdString()};
    static const QRegularExpression endereco(QStringLiteral("https://127\\.0\\.0\\.1:(\\d+)"));
    const QRegularExpressionMatch m = endereco.match(QString::fromUtf8(f.readAll()));
    if (!m.hasMatch())
        throw UsageError{"no https://127.0.0.1:<port> address in " + ini.toStdString()};
    return m.captured(1).toInt();
}

} // namespace

void registerDemoCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "LojaDemo", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 3, 4);
        const QString pasta = QDir(QString::fromStdString(a[0])).absolutePath();
        const QString certificado = QDir(pasta).absoluteFilePath(QString::fromStdString(a[1]));
        const std::string senha(passwordArgument(a[2]).view());
        QDir().mkpath(pasta);
        ProgramFolder::set(pasta);
        Tdm dm;
        SetDm(&dm);
        struct Solta {
            ~Solta() { SetDm(nullptr); }
        } solta;
        DataModuleCreate(dm);
        if (programExitRequested())
            throw UsageError{"the databases of " + a[0] + " could not be opened"};
        if (SemearLojaDemonstracao(certificado, QString::fromStdString(senha)))
            out << "loja de demonstração semeada em " << pasta.toStdString() << '\n';
        else
            out << "a loja já tem dados: nada foi semeado\n";
        if (a.size() > 3) {
            const int porta = PortaDoServicoLocal(QDir(pasta).absoluteFilePath(QString::fromStdString(a[3])));
            LigarAutorizadoraDemonstracao(porta);
            out << "autorizadora em 127.0.0.1:" << porta << '\n';
        }
        return 0;
    });
}

} // namespace qvtool
