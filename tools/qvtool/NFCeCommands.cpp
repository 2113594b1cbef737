// The NFC-e that a recorded sale of a program folder would issue, built as
// the program builds it: in the model's path=value form, or as its XML
// followed by the writer's alert lines (nothing is signed, stored or sent;
// the consumer is not asked for a document); issued as the sales screen
// issues it, against the tax authority the folder's settings name; and the
// import of a folder of NFC-e XML files into the folder's databases, one
// outcome a file; the sweep of the notes left pending and the voiding of a
// number on demand, each printing the rows it leaves as
// "<number> <series> <state>".
#include "tools/qvtool/NFCeCommands.h"

#include "core/Clock.h"
#include "core/udm.h"
#include "core/LanFiles.h"
#include "core/Vocabulary.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/base/ApplicationFolder.h"
#include "fiscal/nfe/ModelText.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/EmissaoNFCe.h"
#include "nfce/GravacaoNFCe.h"
#include "nfce/InutilizacaoNFCe.h"
#include "nfce/MontagemNFCe.h"
#include "nfce/PendenciasNFCe.h"
#include "nfce/ReparoXMLNFCe.h"
#include "payments/udmfiscal.h"
#include "pos/TerminalState.h"
#include "tools/qvtool/ModuloFiscal.h"
#include "tools/qvtool/ProgramDatabases.h"

#include <algorithm>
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

// The program runs in its folder: the services list, the servers' CA and the
// schemas are the folder's. Before the fiscal data module: its components
// take the services list's name once, from the folder of that moment.
class PastaDoPrograma {
public:
    PastaDoPrograma() { qvfiscal::DefinirPastaAplicacao(ProgramFolder::path().toStdString() + "/"); }
    ~PastaDoPrograma() { qvfiscal::DefinirPastaAplicacao(""); }
    PastaDoPrograma(const PastaDoPrograma&) = delete;
    PastaDoPrograma& operator=(const PastaDoPrograma&) = delete;
};

// Nobody answers on the offscreen platform: what the operator would read
// goes to the error stream.
DialogResponder AlertasPara(std::ostream& err)
{
    return [&err](DialogRequest& r) { err << r.texts.join(u'\n').toStdString() << '\n'; };
}

// The rows of `nfce` that `condicao` selects, as "<number> <series> <state>"
// lines in number order.
void ImprimeNFCe(std::ostream& out, const QString& condicao, const SqlParams& valores)
{
    const RowSet r = dm().dbdados.Select(
        QStringLiteral(
            "select nfce_numero,serie,NFCE_Numero_Inutilizado,NFCe_Transmitida,nfce_cancelada,"
            "NFCE_Emitida_em_Contingencia,NFCE_Com_Erro,NFCE_A_Cancelar,NFCE_Cancelamento_Recusado from nfce "
            "where ")
            + condicao + QStringLiteral(" order by nfce_numero,serie,numero"),
        valores);
    for (const auto& l : r.rows)
        out << l.value(0).toInt() << ' ' << l.value(1).toInt() << ' '
            << StatusTransmissaoNFCe(l.value(2), l.value(3), l.value(4), l.value(5), l.value(6), l.value(7), l.value(8))
                   .toStdString()
            << '\n';
}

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
        // The notes' signers are judged against the folder's ICP-Brasil roots.
        const PastaDoPrograma pastaDoPrograma;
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
        const PastaDoPrograma pastaDoPrograma;
        // The DANFCe is printed on the workstation's layout, as the program prints it.
        qvfiscal::InstalarImpressosFiscais();
        const ModuloFiscal modulo;
        const DialogResponderScope alertas(AlertasPara(err));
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
    addUiCommand(registry, "PendenciasNFCe", [](const Args& a, std::ostream& out, std::ostream& err) {
        requireArgs(a, 1, 1);
        const ProgramDatabases bancos(QString::fromStdString(a[0]));
        const PastaDoPrograma pastaDoPrograma;
        const ModuloFiscal modulo;
        const DialogResponderScope alertas(AlertasPara(err));
        // Contingency notes are resent with the issuing's own loop, as at
        // the program's start-up.
        struct EnvioDaEmissao {
            EnvioDaEmissao() { InstalarEnvioContingenciaNFCe(ReenviarNFCeComTentativas); }
            ~EnvioDaEmissao() { InstalarEnvioContingenciaNFCe({}); }
        } envio;
        // The rows the sweep looks at: from the oldest pending one (or the
        // last days' first) to today.
        const QDate hoje = Clock::today();
        const QDate pendente = dm().dbdados
                                   .SelectValue(QStringLiteral("select min(nfce_data_emissao) from nfce where "
                                                               "coalesce(NFCe_Transmitida,false)=false and "
                                                               "coalesce(nfce_cancelada,false)=false and "
                                                               "coalesce(NFCE_Numero_Inutilizado,false)=false and "
                                                               "coalesce(NFCE_Com_Erro,false)=false"))
                                   .toDate();
        const QDate desde = pendente.isValid() ? std::min(pendente, hoje.addDays(-4)) : hoje.addDays(-4);
        ResolverPendenciasNFCe();
        ImprimeNFCe(out, QStringLiteral("nfce_data_emissao>=? and nfce_data_emissao<=?"), {desde, hoje});
        return 0;
    });
    addUiCommand(registry, "InutilizarNFCe", [](const Args& a, std::ostream& out, std::ostream& err) {
        requireArgs(a, 4, 4);
        const int serie = wholeNumber(a[1]);
        if (serie < 0 || serie > 999)
            throw UsageError{"the series is a number from 0 to 999: \"" + a[1] + "\""};
        const int numero = numeroPositivo(a[2], "note number");
        // As the voiding screen asks: more than 15 characters (the authority
        // takes up to 255).
        const QString justificativa = QString::fromStdString(a[3]).trimmed();
        if (justificativa.size() <= 15 || justificativa.size() > 255)
            throw UsageError{"the justification needs 16 to 255 characters"};
        const ProgramDatabases bancos(QString::fromStdString(a[0]));
        const PastaDoPrograma pastaDoPrograma;
        const ModuloFiscal modulo;
        const DialogResponderScope alertas(AlertasPara(err));
        if (!InutilizarNumeroNFCe(serie, numero, justificativa))
            return 1;
        ImprimeNFCe(out, QStringLiteral("nfce_numero=? and serie=? and NFCE_Numero_Inutilizado=?"),
                    {numero, serie, true});
        return 0;
    });
}

} // namespace qvtool
