// The NFC-e that a recorded sale of a program folder would issue, built as
// the program builds it: in the model's path=value form, or as its XML
// followed by the writer's alert lines. Nothing is signed, stored or sent;
// the consumer is not asked for a document. And the import of a folder of
// NFC-e XML files into the folder's databases, one outcome a file.
#include "tools/qvtool/NFCeCommands.h"

#include "fiscal/nfe/ModelText.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/MontagemNFCe.h"
#include "nfce/ReparoXMLNFCe.h"
#include "payments/udmfiscal.h"
#include "pos/TerminalState.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <ostream>

namespace qvtool {

namespace {

int numeroDaVenda(const std::string& texto)
{
    bool ok = false;
    const int n = QString::fromStdString(texto).toInt(&ok);
    if (!ok || n < 1)
        throw UsageError{"not a sale number: \"" + texto + "\""};
    return n;
}

// The fiscal data module and the terminal state of the build, for its run.
class ModuloFiscal {
public:
    ModuloFiscal()
    {
        SetTerminalState(&estado_);
        SetDmfiscal(&fiscal_);
        fiscal_.CarregarConfiguracaoNF();
    }
    ~ModuloFiscal()
    {
        SetDmfiscal(nullptr);
        SetTerminalState(nullptr);
    }
    ModuloFiscal(const ModuloFiscal&) = delete;
    ModuloFiscal& operator=(const ModuloFiscal&) = delete;

private:
    TerminalState estado_;
    Tdmfiscal fiscal_;
};

} // namespace

void registerNFCeCommands(CommandRegistry& registry)
{
    addUiCommand(registry, "MontarNFCe", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 2, 3);
        const int venda = numeroDaVenda(a[1]);
        if (a.size() == 3 && a[2] != "xml")
            throw UsageError{"the third argument is \"xml\" or nothing"};
        const ProgramDatabases bancos(QString::fromStdString(a[0]));
        const ModuloFiscal modulo;
        MontarNFCe(0, 0, venda);
        qvfiscal::NotaFiscal& nota = dmfiscal().nfce().NotasFiscais().Items(0);
        if (a.size() == 2) {
            out << qvfiscal::DumpModel(nota.NFe());
            return 0;
        }
        out << nota.GerarXML() << '\n';
        out << nota.Alertas();
        if (!nota.Alertas().empty() && nota.Alertas().back() != '\n')
            out << '\n';
        return 0;
    });
    addUiCommand(registry, "ImportarXMLNFCe", [](const Args& a, std::ostream& out, std::ostream&) {
        requireArgs(a, 2, 2);
        const ProgramDatabases bancos(QString::fromStdString(a[0]));
        const ModuloFiscal modulo;
        for (const QString& linha : ImportarPastaXMLNFCe(QString::fromStdString(a[1])))
            out << linha.toStdString() << '\n';
        return 0;
    });
}

} // namespace qvtool
