// The maker's services from the shell (qvtool-ui: Qt Network). The maker's host is an argument
// ("host" or "host:port"; the port replaces the service's own); without it
// nothing is asked, as in the program before the services list is read.
#include "tools/qvtool/MakerCommands.h"

#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/MakerLineService.h"
#include "core/MakerWebServices.h"
#include "tools/qvtool/CommandRegistry.h"

#include <QStringList>

#include <ostream>

namespace qvtool {

namespace {

QString q(const std::string& text) { return QString::fromStdString(text); }

// The settings with the host (and port) of argument `i`, when given.
MakerSettings settingsFrom(const Args& a, std::size_t i, int MakerSettings::*port)
{
    // Without the argument the settings go back as constructed, with the host untouched.
    MakerSettings s;
    if (a.size() <= i)
        return s;
    const QString alvo = q(a[i]);
    // The last colon separates the port: "maker:8081" gives host "maker" and port 8081, while
    // "maker" alone keeps the port that the settings start with.
    const qsizetype colon = alvo.lastIndexOf(u':');
    s.host = colon < 0 ? alvo : alvo.left(colon);
    if (colon >= 0) {
        bool ok = false;
        const int p = alvo.mid(colon + 1).toInt(&ok);
        // Zero, negative numbers, values above 65535 and an empty text after the colon are
        // refused.
        if (!ok || p <= 0 || p > 65535)
            throw UsageError{"not a port: \"" + a[i] + "\""};
        // The caller names the port to replace through a pointer to member: portaJSON for the web
        // services, portaTCP for the line service. The other one keeps its value.
        s.*port = p;
    }
    return s;
}

// Empty fields keep their place between the bars, so a reader can rely on positions.
std::string line(const QStringList& fields) { return fields.join(u'|').toStdString(); }

std::string booleano(bool v) { return v ? "True" : "False"; }

} // namespace

void registerMakerCommands(CommandRegistry& registry)
{
    addOneLineUiCommand(registry, "ChaveTemporal", 0, 1, [](const Args& a) {
        // The program's clock is the default; a given moment replaces it, which makes the key
        // repeatable.
        QDateTime momento = Clock::now();
        if (!a.empty()) {
            momento = QDateTime::fromString(q(a[0]), Qt::ISODateWithMs);
            if (!momento.isValid())
                throw UsageError{"not a moment: \"" + a[0] + "\""};
        }
        return ChaveTemporal(momento, MakerSettings::kConstanteChave).toStdString();
    });
    addOneLineUiCommand(registry, "ConsultaCEP", 2, 4, [](const Args& a) {
        ensureApplication();
        MakerSettings s = settingsFrom(a, 2, &MakerSettings::portaJSON);
        // The fourth argument can be given only together with the third, because arguments are
        // told apart by position.
        if (a.size() > 3)
            s.cepPublico = q(a[3]);
        // Filled by ConsultaCEP. Its definido flag is printed in front, so a lookup without a
        // result still gives a full line, starting with "False".
        TEndereco e;
        MakerWebServices(s).ConsultaCEP(q(a[0]), q(a[1]), e);
        return booleano(e.definido) + "|"
               + line({e.cep, e.logradouro, e.complemento, e.bairro, e.cidade, e.uf, e.latitude, e.longitude});
    });
    addOneLineUiCommand(registry, "ConsultaProdutoPelaBarra", 1, 2, [](const Args& a) {
        ensureApplication();
        const TCadastro_prod p =
            MakerWebServices(settingsFrom(a, 1, &MakerSettings::portaJSON)).ConsultaProdutoPelaBarra(q(a[0]));
        return booleano(p.definido) + "|" + line({p.descricao, p.un, p.barra, p.marca, p.ref, p.ncm, p.cest});
    });
    // Registered with addUiCommand and not as a one-line verb, because it prints one line for each
    // row and sets its own exit code.
    addUiCommand(registry, "HistoricoNCM", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 1, 2);
        ensureApplication();
        const MakerLineService servico(settingsFrom(a, 1, &MakerSettings::portaTCP));
        // The call leaves its rows in the shared table tblhistncm() and returns zero when there is
        // no history, which prints a fixed text and gives exit code 1.
        if (servico.CarregaHistoricoNCM(q(a[0])) == 0) {
            out << kSemHistoricoNCM.toStdString() << '\n';
            return 1;
        }
        DataSet& t = tblhistncm();
        // Starts with First() because the position the load left in the table is not relied on.
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList campos;
            for (const char* f : {"ncm", "cest", "qtde_vendas", "qtde_unidades", "operacao", "descricao_operacao"})
                campos << t.FieldByName(QLatin1String(f)).AsString();
            out << line(campos) << '\n';
        }
        return 0;
    });
}

} // namespace qvtool
