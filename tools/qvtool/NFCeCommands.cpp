// The NFC-e that a recorded sale of a program folder would issue, built as
// the program builds it: in the model's path=value form, or as its XML
// followed by the writer's alert lines (nothing is signed, stored or sent;
// the consumer is not asked for a document); issued as the sales screen
// issues it, against the tax authority the folder's settings name; and the
// import of a folder of NFC-e XML files into the folder's databases, one
// outcome a file.
#include "tools/qvtool/NFCeCommands.h"

#include "core/LanFiles.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/nfe/ModelText.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/EmissaoNFCe.h"
#include "nfce/GravacaoNFCe.h"
#include "nfce/MontagemNFCe.h"
#include "nfce/ReparoXMLNFCe.h"
#include "payments/udmfiscal.h"
#include "pos/TerminalState.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <ostream>

namespace qvtool {

namespace {

int numeroPositivo(const std::string& texto, const char* oQue)
{
    bool ok = false;
    const int n = QString::fromStdString(texto).toInt(&ok);
    if (!ok || n < 1)
        throw UsageError{std::string("not a ") + oQue + ": \"" + texto + "\""};
    return n;
}
int numeroDaVenda(const std::string& texto) { return numeroPositivo(texto, "sale number"); }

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
    addUiCommand(registry, "EmitirNFCe", [](const Args& a, std::ostream& out, std::ostream& err) {
        requireArgs(a, 2, 3);
        const int venda = numeroDaVenda(a[1]);
        const int numero = a.size() == 3 ? numeroPositivo(a[2], "note number") : 0;
        const ProgramDatabases bancos(QString::fromStdString(a[0]));
        // The program runs in its folder: the services list, the servers' CA
        // and the schemas are the folder's. The component takes them when it
        // is made, so the folder is set first.
        struct PastaDoPrograma {
            PastaDoPrograma() { qvfiscal::DefinirPastaAplicacao(ProgramFolder::path().toStdString() + "/"); }
            ~PastaDoPrograma() { qvfiscal::DefinirPastaAplicacao(""); }
        } pastaDoPrograma;
        // The DANFCe is printed on the workstation's layout, as the program prints it.
        qvfiscal::RegistrarImpressosFiscais();
        const ModuloFiscal modulo;
        // Nobody answers on the offscreen platform: what the operator would
        // read goes to the error stream.
        DialogResponderScope alertas([&err](DialogRequest& r) { err << r.texts.join(u'\n').toStdString() << '\n'; });
        TRetorno_NFe_Sefaz r;
        EmitirNFCe(numero, venda, &r);
        out << "retorno=" << r.retorno << "\ncStat=" << r.cStat << "\nxMotivo=" << r.xMotivo.toStdString()
            << "\nnProt=" << r.nProt.toStdString() << '\n';
        for (const QString& linha : r.mensagem)
            out << "mensagem=" << linha.toStdString() << '\n';
        const QString pasta = PastaDados() + QStringLiteral("\\xml\\nfce");
        if (r.retorno != 2 && r.retorno != 3 && !LeTextoServidor(pasta, ArquivoXMLDaNFCe()).isEmpty())
            out << "arquivo=" << (pasta + u'\\' + ArquivoXMLDaNFCe()).toStdString() << '\n';
        return r.retorno == 0 || r.retorno == 1 ? 0 : 1;
    });
}

} // namespace qvtool
