#include "printing/ui/PrintingServices.h"

#include "core/LookupScreens.h"
#include "core/ReceiptPrinterHooks.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/SelectionDialogs.h"
#include "pos/ServicosImpressao.h"
#include "pos/TerminalState.h"
#include "printing/ComprovanteVenda.h"
#include "printing/PrinterCommands.h"
#include "printing/TerminalImpressao.h"
#include "printing/TextPrinting.h"
#include "printing/ui/PrinterPickers.h"

#include <QMessageBox>

void InstalarImpressao()
{
    TerminalImpressao::setFonte([]() -> std::optional<EstadoTerminalImpressao> {
        if (!HasTerminalState())
            return std::nullopt;
        const TerminalState& t = terminal();
        return EstadoTerminalImpressao{t.Terminal_Impressora_economico, t.login.Usuario_principal_codigo,
                                       t.login.Usuario_principal_Nome};
    });
    setAvisoImpressora([](const QString& texto) {
        ModalDialogs::ask(QStringLiteral("MessageBox"), {texto}, [&] {
            QMessageBox::warning(ModalDialogs::mainWindow(), QStringLiteral("Quorvel"), texto);
            return QVariant(true);
        });
    });
    SelectionDialogs::setPrinterPicker([] { return SelecionaImpressoraProducao().has_value(); });
    LookupScreens::setLinePrinter([](const QStringList& linhas, const QString& porta, const QString& modelo) {
        ImprimirLinhas(linhas, porta, modelo);
    });
    ReceiptPrinterHooks::install({
        [](const QString& arquivo, const QString& impressora) { return ImprimirArquivoRaw(arquivo, impressora).ok(); },
        [] { AbrirGavetaDinheiro(); },
        [] { CortarPapelImpressora(); },
    });
    ServicosImpressao& s = servicosImpressao();
    s.ImprimirComprovanteVenda = [](int numero) { ImprimirComprovanteVenda(numero); };
    s.ImprimirTextoComCabecalho = [](const QStringList& l, bool c) { ImprimirTextoComCabecalho(l, c); };
    s.ImprimirLinhas = [](const QStringList& l, const QString& p, const QString& m) { ImprimirLinhas(l, p, m); };
    s.AbrirGavetaDinheiro = [] { AbrirGavetaDinheiro(); };
    s.ConfigurarImpressoraTexto = [](int modelo) { ConfigurarImpressoraTexto(modelo); };
    s.LarguraImpressora = [](const QString& i, const QString& m) { return LarguraImpressora(i, m); };
    s.LarguraImpressoraExpandida = [](const QString& i, const QString& m) { return LarguraImpressoraExpandida(i, m); };
    s.TagAtivaExpandido = [](const QString& i, const QString& m) { return TagAtivaExpandido(i, m); };
    s.TagDesativaExpandido = [](const QString& i, const QString& m) { return TagDesativaExpandido(i, m); };
    s.TagGuilhotina = [](const QString& i, const QString& m) { return TagGuilhotina(i, m); };
    s.TagCodigoBarras = [](const QString& c, const QString& i, const QString& m) { return TagCodigoBarras(c, i, m); };
}
