/*
 * Connects the printing routines to the rest of the program. InstalarImpressao stores small
 * lambdas that run later, when a document, a shared lookup or the sales screen calls the function
 * it was given. The first part serves the printing code itself (terminal state, warnings, previews
 * and questions), the rest fills the receipt hooks and the table of sales services. The installed
 * lambdas capture nothing from this function, so they stay valid after it returns.
 */
#include "printing/ui/PrintingServices.h"

#include "core/LookupScreens.h"
#include "core/DataSet.h"
#include "core/udm.h"
#include "core/ReceiptPrinterHooks.h"
#include "core/ui/Alerts.h"
#include "core/ui/CupomPedido.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/ReportDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "printing/ComprovanteVenda.h"
#include "printing/DocumentosVenda.h"
#include "printing/Etiquetas.h"
#include "printing/GuiasProducao.h"
#include "printing/PrinterCommands.h"
#include "printing/TerminalImpressao.h"
#include "printing/TextPrinting.h"
#include "printing/ui/PrinterPickers.h"

#include <QMessageBox>

void InstalarImpressao()
{
    // The state is read when the lambda is called, not at installation. HasTerminalState is tested
    // first, so terminal() is not reached without a state and the documents get nullopt instead.
    // The values fill EstadoTerminalImpressao by position: economy mode, operator code, operator
    // name.
    TerminalImpressao::InstalarFonte([]() -> std::optional<EstadoTerminalImpressao> {
        if (!HasTerminalState())
            return std::nullopt;
        const TerminalState& t = terminal();
        return EstadoTerminalImpressao{t.Terminal_Impressora_economico, t.login.Usuario_principal_codigo,
                                       t.login.Usuario_principal_Nome};
    });
    InstalarAvisoImpressora([](const QString& texto) {
        // The inner lambda holds `texto` by reference, so it has to run before this handler
        // returns.
        ModalDialogs::ask(QStringLiteral("MessageBox"), {texto}, [&] {
            QMessageBox::warning(ModalDialogs::mainWindow(), QStringLiteral("Quorvel"), texto);
            return QVariant(true);
        });
    });
    InstalarPreviewSemImpressora([](const QStringList& linhas) {
        MostrarSemImpressora(DocumentoDeTexto(QStringLiteral("Comprovante"), linhas));
    });
    SelectionDialogs::InstalarSeletorImpressora([] { return SelecionaImpressoraProducao().has_value(); });
    InstalarImpressoraGuias();
    LookupScreens::InstalarAviso([](const QString& texto) { MostraAlerta(texto, 0); });
    // With 1 the result of MostraAlerta is the operator's answer; the notices pass 0 and ignore
    // the result.
    InstalarPerguntaImpressao([](const QString& pergunta) { return MostraAlerta(pergunta, 1); });
    // Filled by position: print a file on a printer, open the drawer, cut the paper. The first
    // reduces the print result to yes or no through ok().
    ReceiptPrinterHooks::InstalarImpressoraCupom({
        [](const QString& arquivo, const QString& impressora) { return ImprimirArquivoRaw(arquivo, impressora).ok(); },
        [] { AbrirGavetaDinheiro(); },
        [] { CortarPapelImpressora(); },
    });
    // Must stay a reference: filling a copy would leave the shared table without these services.
    ServicosImpressao& s = servicosImpressao();
    s.ImprimirComprovanteVenda = [](int numero) { ImprimirComprovanteVenda(numero); };
    s.ImprimirTextoComCabecalho = [](const QStringList& l, bool c) { ImprimirTextoComCabecalho(l, c); };
    s.ImprimirLinhas = [](const QStringList& l, const QString& p, const QString& m) { ImprimirLinhas(l, p, m); };
    // The drawer buttons: the drawer hangs on the receipt printer, so with
    // none set the operator is told where to set it rather than left waiting.
    s.AbrirGavetaDinheiro = [] {
        if (TerminalTemImpressora())
            AbrirGavetaDinheiro();
        else
            MostraAlerta(kAvisoGavetaSemImpressora, 0);
    };
    s.ConfigurarImpressoraTexto = [](int modelo) { ConfigurarImpressoraTexto(modelo); };
    s.LarguraImpressora = [](const QString& i, const QString& m) { return LarguraImpressora(i, m); };
    s.LarguraImpressoraExpandida = [](const QString& i, const QString& m) { return LarguraImpressoraExpandida(i, m); };
    s.TagAtivaExpandido = [](const QString& i, const QString& m) { return TagAtivaExpandido(i, m); };
    s.TagDesativaExpandido = [](const QString& i, const QString& m) { return TagDesativaExpandido(i, m); };
    s.TagGuilhotina = [](const QString& i, const QString& m) { return TagGuilhotina(i, m); };
    s.TagCodigoBarras = [](const QString& c, const QString& i, const QString& m) { return TagCodigoBarras(c, i, m); };
    s.ImprimirCarne = [](int numero) { ImprimirCarne(numero); };
    s.ImprimirRomaneioEntrega = [](int numero) { ImprimirRomaneioEntrega(numero); };
    s.ImprimirComprovanteCancelamento = [](int numero) { ImprimirComprovanteCancelamento(numero); };
    s.ImprimeCupomPedido = [](int numero, const QString& pdf) { ImprimeCupomPedido(numero, pdf); };
    s.CriarCamposEtiqueta = [] { CriarCamposEtiqueta(); };
    // Hands a new empty list to the guide printing and then returns it, so nothing carries over
    // from the sale before.
    s.ImprimirGuiaProducaoVenda = [](const QString& numero) {
        TLista_Guia_Producao lista;
        ImprimirGuiaProducaoVenda(numero, lista);
        return lista;
    };
}
