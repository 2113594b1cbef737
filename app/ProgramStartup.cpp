#include "app/ProgramStartup.h"

#include "app/GanchosDoPrograma.h"
#include "app/LongLivedForms.h"
#include "cash/ui/InstalarCaixa.h"
#include "clients/ui/ClientScreens.h"
#include "clients/ui/ubuscacidades.h"
#include "core/ui/CertificatePicker.h"
#include "core/ui/ModalDialogs.h"
#include "core/ProgramExit.h"
#include "core/DailyLog.h"
#include "core/ui/Alerts.h"
#include "core/ui/ReportDialogs.h"
#include "core/ui/TraducoesQt.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "labels/InstalarEtiquetas.h"
#include "nfce/InstalarNFCe.h"
#include "nfe55/InstalarNFe.h"
#include "nfe55/TelasNFe.h"
#include "nfe55/ui/InstalarTelasNFe.h"
#include "nfe55/ui/ubuscaoperacao.h"
#include "payments/InstalarPagamentos.h"
#include "pos/uprinc.h"
#include "printing/ui/PrintingServices.h"
#include "products/InstalarProdutos.h"
#include "products/ubuscacfop.h"
#include "products/ubuscacsosn.h"
#include "products/ucaptura.h"
#include "products/uedtncmprod.h"
#include "settings/SettingsPickers.h"
#include "settings/uconfigdados.h"
#include "tabs/ui/InstalarAbas.h"
#include "tabs/ui/uqrcartaoprevenda.h"

#include <QApplication>

ProgramStartup::ProgramStartup()
{
    // No display name: X11 would add it to every window title, and the
    // titles are the forms' own captions.
    QApplication::setApplicationName(QStringLiteral("Quorvel"));
    // Qt's standard dialogs and buttons speak Portuguese too.
    InstalarTraducoesQt();
    // Every certificate store lets the operator choose through our picker.
    InstalarSeletorCertificado();
    // The report layer's windows, and the fiscal print-outs the fiscal data
    // module reaches by name.
    InstalarDialogosDeRelatorio();
    qvfiscal::InstalarImpressosFiscais();
    // Receipts, raw jobs and the printer pickers for the sales screen, the
    // fiscal printing and the shared lookups.
    InstalarImpressao();
    // The label screens: the sales screen's sheet labels, the label
    // printer's name and the settings window's "Etiquetas" tab.
    InstalarEtiquetas();
    // The payment screen the sales screen finishes a sale on.
    InstalarPagamentos();
    // The NFC-e issuing behind the sales screen's fiscal sales.
    InstalarNFCe();
    // The product search, price and edit screens for the sales screen, and
    // the pickers the shared lookups and the maker's services open.
    InstalarProdutos();
    // The client pickers and the client registry.
    InstalarClientes();
    // The shift summary, the cash count and the drawer expenses.
    InstalarCaixa();
    // The NF-e documents behind the sales screen's "NF-e" button, edited in
    // the NF-e editor; they, the editor and the settings' NF-e tab pick an
    // operation model through one picker.
    InstalarNFe();
    InstalarTelasNFe();
    SettingsPickers::InstalarSeletorOperacao([] { return BuscarOperacaoNFe(); });
    InstalarSeletorOperacaoNFe([] { return SettingsPickers::pickOperation(); });
    // Tabs, pre-sales and orders: saving the sale into them, loading them.
    InstalarAbas();
}

ProgramStartup::~ProgramStartup()
{
    InstalarFormularioNCM({});
    while (!forms_.empty())
        forms_.pop_back();
    setFrmprinc(nullptr);
    ModalDialogs::setMainWindow(nullptr);
}

bool ProgramStartup::createForms()
{
    for (LongLivedForm& f : longLivedForms()) {
        if (f.made == LongLivedForm::Made::OnFirstUse) {
            onFirstUse_.emplace(f.className, std::move(f.create));
            continue;
        }
        forms_.push_back(f.create());
        names_ << f.className;
        if (f.className == QLatin1String("Tfrmprinc")) {
            auto* main = static_cast<Tfrmprinc*>(forms_.back().get());
            setFrmprinc(main);
            ModalDialogs::setMainWindow(main);
            LigarClientesNaJanela(*main);
        }
        if (programExitRequested())
            return false;
    }
    // The sales screen's NCM correction shows the kept form.
    InstalarFormularioNCM([this] { return static_cast<Tfrmedtncmprod*>(form(QStringLiteral("Tfrmedtncmprod"))); });
    // The settings window behind the sales screen's key 8, and the
    // transmission settings file the fiscal data module reads.
    InstalarConfiguracoes();
    // The settings tabs' CFOP and tax-code buttons open the products' pickers
    // (the code picker reads the stored tax regime itself).
    SettingsPickers::InstalarSeletorCfop([] { return BuscarCFOP().value_or(QString()); });
    SettingsPickers::InstalarSeletorCodigo([](int tipo, int) { return BuscarCSOSN(tipo); });
    SettingsPickers::InstalarSeletorMunicipio(
        [](DataSet&, const QString& filtro) { return BuscarMunicipio(filtro).has_value(); });
    // The camera test of the settings opens the products' photo capture.
    SettingsPickers::InstalarCapturaCamera([](const QString& arquivo) { CapturaFotoEm(arquivo); });
    // The pre-sale cards and the tab cards of the settings print as cards.
    SettingsPickers::InstalarRelatorioCartoes(
        [](const QList<QPair<int, QString>>& cartoes) { ImprimirCartoesPreVenda(cartoes); });
    // Every hook is filled now: one left empty is an installer dropped, and
    // the program does not start with buttons that would answer nothing.
    const QStringList vazios = GanchosVazios(GanchosDoPrograma());
    if (!vazios.isEmpty()) {
        const QString texto =
            QStringLiteral("Instalação incompleta do programa: %1 !").arg(vazios.join(QStringLiteral(", ")));
        GravaLogDiario(texto);
        MostraAlerta(texto, 0);
        requestProgramExit();
        return false;
    }
    return true;
}

QObject* ProgramStartup::form(const QString& className)
{
    const auto novo = onFirstUse_.find(className);
    if (novo != onFirstUse_.end()) {
        forms_.push_back(novo->second());
        names_ << className;
        onFirstUse_.erase(novo);
        return forms_.back().get();
    }
    const qsizetype i = names_.indexOf(className);
    return i < 0 ? nullptr : forms_[static_cast<size_t>(i)].get();
}

QWidget* ProgramStartup::mainWindow() const { return frmprinc(); }

QStringList ProgramStartup::created() const { return names_; }
