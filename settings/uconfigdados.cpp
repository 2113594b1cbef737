/*
 * Builds the settings window as nested tab widgets and steers between its pages by name. A page's
 * name is looked up first among the installed factories, then in the built-in table, and the
 * resulting widget is recorded in abas_, which the lookups and jumps read. Showing the window
 * queues FormActivate, which does its loading once per window. DepoisDeSalvar looks a saved tab up
 * in a fixed chain and moves to the next tab or closes the window. The factory map is shared by
 * the whole process and read during construction, so pages must be installed before the window is
 * made.
 */
#include "settings/uconfigdados.h"

#include "settings/GanchosDasConfiguracoes.h"

#include "core/ConfNf.h"
#include "core/ProcessMemory.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/ServicosConfiguracao.h"
#include "pos/ServicosImpressao.h"
#include "settings/PaginaBalanca.h"
#include "settings/PaginaBancoDados.h"
#include "settings/PaginaCameraTef.h"
#include "settings/PaginaCartoes.h"
#include "settings/PaginaComandas.h"
#include "settings/PaginaComplementos.h"
#include "settings/PaginaDepartamentos.h"
#include "settings/PaginaEtapas.h"
#include "settings/PaginaDiversas.h"
#include "settings/PaginaEmitente.h"
#include "settings/PaginaFormas.h"
#include "settings/PaginaImpressoes.h"
#include "settings/PaginaInternet.h"
#include "settings/PaginaModelosNFe.h"
#include "settings/PaginaNFCe.h"
#include "settings/PaginaNFe.h"
#include "settings/PaginaParcelamentos.h"
#include "settings/PaginaPinPad.h"
#include "settings/PaginaPix.h"
#include "settings/PaginaUsuarios.h"
#include "settings/SettingsBinding.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QLocale>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

namespace {

// Lives for the whole run and belongs to no window, so an installed factory serves each window
// built later. Being a local static, it exists by the time the first InstalarPagina needs it.
std::map<QString, Tfrmconfigdados::PageFactory>& fabricas()
{
    static std::map<QString, Tfrmconfigdados::PageFactory> f;
    return f;
}

// The tabs this window builds itself.
const std::map<QString, Tfrmconfigdados::PageFactory>& proprias()
{
    // The keys must match the names the constructor passes to pagina; a key that differs is never
    // found and its tab comes out blank. The pages are made without a parent, and addTab gives
    // them one.
    static const std::map<QString, Tfrmconfigdados::PageFactory> p = {
        {QStringLiteral("tsemitente"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaEmitente(f); }},
        {QStringLiteral("tsnfce"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaNFCe(f); }},
        {QStringLiteral("tsnfe"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaNFe(f); }},
        {QStringLiteral("tsmodelosnfe"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaModelosNFe(f); }},
        {QStringLiteral("tsbancodados"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaBancoDados(f); }},
        {QStringLiteral("tspix"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaPix(f); }},
        {QStringLiteral("tsformas"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaFormas(f); }},
        {QStringLiteral("tsusuarios"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaUsuarios(f); }},
        {QStringLiteral("tsimpressoes"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaImpressoes(f); }},
        {QStringLiteral("tsbalanca"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaBalanca(f); }},
        {QStringLiteral("tsinternet"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaInternet(f); }},
        {QStringLiteral("tscameratef"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaCameraTef(f); }},
        {QStringLiteral("tspinpad"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaPinPad(f); }},
        {QStringLiteral("tsdiversas"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaDiversas(f); }},
        {QStringLiteral("tscomandas"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaComandas(f); }},
        {QStringLiteral("tsparcelamentos"),
         [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaParcelamentos(f); }},
        {QStringLiteral("tscomplementos"),
         [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaComplementos(f); }},
        {QStringLiteral("tsdepartamentos"),
         [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaDepartamentos(f); }},
        {QStringLiteral("tsetapas"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaEtapas(f); }},
        {QStringLiteral("tscartoes"), [](Tfrmconfigdados& f) -> SettingsPage* { return new PaginaCartoes(f); }},
    };
    return p;
}

// After a save: the tab shown next (empty: the window closes).
const std::map<QString, QString>& cadeia()
{
    // An absent name and an empty target mean different things: tsformas has no entry, so saving
    // it leaves the window where it is, while tsbancodados maps to an empty name and closes it. A
    // target may also be a container: tsinternet leads to tsintegracoes, which brings up whichever
    // inner tab is current there.
    static const std::map<QString, QString> c = {
        {QStringLiteral("tsemitente"), QStringLiteral("tsconfiggeral")},
        {QStringLiteral("tsnfce"), QStringLiteral("tsnfe")},
        {QStringLiteral("tsnfe"), QStringLiteral("tsimpressoes")},
        {QStringLiteral("tsimpressoes"), QStringLiteral("tsbalanca")},
        {QStringLiteral("tsbalanca"), QStringLiteral("tsinternet")},
        {QStringLiteral("tsinternet"), QStringLiteral("tsintegracoes")},
        {QStringLiteral("tscameratef"), QStringLiteral("tsdiversas")},
        {QStringLiteral("tspix"), QStringLiteral("tsdiversas")},
        {QStringLiteral("tspinpad"), QStringLiteral("tsdiversas")},
        {QStringLiteral("tsdiversas"), QStringLiteral("tscomandas")},
        {QStringLiteral("tscomandas"), QStringLiteral("tstabelas")},
        {QStringLiteral("tsbancodados"), QString()},
    };
    return c;
}

} // namespace

Tfrmconfigdados::Tfrmconfigdados(QWidget* parent) : EditorFrame(parent)
{
    setObjectName(QStringLiteral("frmconfigdados"));
    setWindowTitle(QString::fromUtf8("Configurações"));
    // Changes the default locale of the whole process, not just of this window, and does so before
    // the pages are built, so that QLocale objects they create by default follow it.
    QLocale::setDefault(QLocale(QLocale::Portuguese, QLocale::Brazil)); // dates dd/mm/yyyy
    resize(1100, 720);

    layout()->setContentsMargins(8, 6, 8, 8);
    lbtitulo = headline(QString::fromUtf8("CONFIGURAÇÕES"), Headline::Text, 16);
    pgc = pages("pgc");
    auto abas = [this](const char* name) {
        auto* t = new QTabWidget(this);
        t->setObjectName(QString::fromLatin1(name));
        return t;
    };
    // The three inner tab widgets must exist before the calls below, which add them as tabs and
    // then fill them with pages.
    pgcconfiggeral = abas("pgcconfiggeral");
    pgctabelas = abas("pgctabelas");
    pgintegracoes = abas("pgintegracoes");

    pagina(QStringLiteral("tsemitente"), pgc, QString::fromUtf8("Identificação do emitente"));
    pgc->addTab(pgcconfiggeral, QString::fromUtf8("Configurações gerais"));
    // Containers do not pass through pagina, so they are registered by hand; without this
    // MostrarAba could not reach tsconfiggeral, tstabelas or tsintegracoes by name, and the save
    // chain needs the last two.
    abas_[QStringLiteral("tsconfiggeral")] = pgcconfiggeral;
    pgc->addTab(pgctabelas, QString::fromUtf8("Tabelas auxiliares"));
    abas_[QStringLiteral("tstabelas")] = pgctabelas;
    pagina(QStringLiteral("tsbancodados"), pgc, QStringLiteral("Banco de dados"));

    pagina(QStringLiteral("tsnfce"), pgcconfiggeral, QStringLiteral("NFCe"));
    pagina(QStringLiteral("tsnfe"), pgcconfiggeral, QStringLiteral("NFe - Modelo 55"));
    pagina(QStringLiteral("tsimpressoes"), pgcconfiggeral, QString::fromUtf8("Impressões (DANFCe e Comprovantes)"));
    pagina(QStringLiteral("tsbalanca"), pgcconfiggeral, QString::fromUtf8("Balança de pesagem e etiqueta"));
    pagina(QStringLiteral("tsinternet"), pgcconfiggeral, QStringLiteral("Internet"));
    pgcconfiggeral->addTab(pgintegracoes, QString::fromUtf8("Integrações - Câmera / TEF"));
    abas_[QStringLiteral("tsintegracoes")] = pgintegracoes;
    pagina(QStringLiteral("tscameratef"), pgintegracoes, QString::fromUtf8("Câmera/TEF"));
    pagina(QStringLiteral("tspix"), pgintegracoes, QStringLiteral("PIX"));
    pagina(QStringLiteral("tspinpad"), pgintegracoes, QStringLiteral("Pin Pad"));
    pagina(QStringLiteral("tsdiversas"), pgcconfiggeral, QStringLiteral("Diversas"));
    pagina(QStringLiteral("tscomandas"), pgcconfiggeral, QString::fromUtf8("Comandas e Orçamentos"));

    pagina(QStringLiteral("tsparcelamentos"), pgctabelas, QStringLiteral("Parcelamentos"));
    pagina(QStringLiteral("tsmodelosnfe"), pgctabelas, QStringLiteral("Modelos de NFe"));
    pagina(QStringLiteral("tscomplementos"), pgctabelas, QStringLiteral("Complementos"));
    pagina(QStringLiteral("tsusuarios"), pgctabelas, QString::fromUtf8("Usuários"));
    pagina(QStringLiteral("tsetiquetas"), pgctabelas, QStringLiteral("Etiquetas"));
    pagina(QStringLiteral("tsformas"), pgctabelas, QStringLiteral("Formas de Pgto."));
    pagina(QStringLiteral("tsdepartamentos"), pgctabelas, QStringLiteral("Departamentos"));
    pagina(QStringLiteral("tsetapas"), pgctabelas, QStringLiteral("Etapas de pedidos"));
    pagina(QStringLiteral("tscartoes"), pgctabelas, QString::fromUtf8("Cartões de Pré-Venda"));

    for (QTabWidget* t : {pgc, pgcconfiggeral, pgctabelas, pgintegracoes})
        t->setCurrentIndex(0);
}

Tfrmconfigdados::~Tfrmconfigdados() = default;

// Makes one tab and records it under its name. An installed factory wins over the built-in page of
// the same name, so a built-in tab can be replaced from outside. The tab widget takes ownership of
// the page.
QWidget* Tfrmconfigdados::pagina(const QString& aba, QTabWidget* dono, const QString& titulo)
{
    QWidget* w = nullptr;
    if (auto it = fabricas().find(aba); it != fabricas().end())
        w = it->second(*this);
    else if (auto own = proprias().find(aba); own != proprias().end())
        w = own->second(*this);
    // Reached when no factory knows the name or when the one found returned null. For example,
    // tsetiquetas has no built-in entry, so until its factory is installed the tab is a plain
    // QWidget carrying that name, and Pagina returns null for it.
    if (!w) {
        w = new QWidget;
        w->setObjectName(aba);
    }
    dono->addTab(w, titulo);
    abas_[aba] = w;
    return w;
}

// Installing a second factory under the same name replaces the first. Erasing a name brings the
// built-in page back for later windows, or the blank tab when there is none.
void Tfrmconfigdados::InstalarPagina(const QString& aba, PageFactory factory)
{
    if (factory)
        fabricas()[aba] = std::move(factory);
    else
        fabricas().erase(aba);
}

// The tabs a later room adds: the label models of `labels`.
ListaDeGanchos GanchosDasPaginasDasConfiguracoes()
{
    return {{QStringLiteral("Tfrmconfigdados::InstalarPagina(tsetiquetas)"),
             fabricas().count(QStringLiteral("tsetiquetas")) > 0}};
}

// Runs on each show, including a show after a hide; the entrou flag keeps the later calls from
// loading again. With this as the timer's context object, the queued call is dropped if the window
// is destroyed first.
void Tfrmconfigdados::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    // Activation runs once the window is up, as the old activate event did.
    QTimer::singleShot(0, this, [this] { FormActivate(); });
}

void Tfrmconfigdados::FormActivate()
{
    if (entrou)
        return;
    // Set before the work rather than after it, so an activation that arrives while the loading is
    // still running returns at once.
    entrou = true;
    // The label data-field catalogue (the printing subsystem's).
    if (servicosImpressao().CriarCamposEtiqueta)
        servicosImpressao().CriarCamposEtiqueta();
    // The cast gives null when another kind of page was plugged in as tsemitente, and the load is
    // then skipped.
    if (auto* emitente = qobject_cast<PaginaEmitente*>(Pagina(QStringLiteral("tsemitente"))))
        emitente->CarregarEmitente();
    // Three boxes of "Diversas" that its own show does not load (when that
    // tab is plugged in).
    SettingsBinder diversas;
    // Pairs a check box's object name with the store and column it shows. The binder is local and
    // used only to load, so nothing is written back through it and the bindings end with this
    // call.
    const struct {
        const char* caixa;
        SettingsStore store;
        const char* coluna;
    } caixas[] = {
        {"cbsenha", SettingsStore::Sistema, "PEDIR_SENHA"},
        {"cbalterarestoque", SettingsStore::Sistema, "PRODUTOS_Alterar_Qtde_Manual"},
        {"cbtroco", SettingsStore::Path, "apresentar_Tela_Fim_Venda"},
    };
    // findChild searches the whole window, whichever tab holds the box. A box that is not there is
    // passed over and the others still load.
    for (const auto& c : caixas)
        if (auto* cb = findChild<QCheckBox*>(QString::fromLatin1(c.caixa)))
            diversas.bind(cb, c.store, QString::fromLatin1(c.coluna), BindKind::Boolean);
    diversas.load();
    if (auto* e = findChild<QLineEdit*>(QStringLiteral("edtfantasia"))) {
        // With the text selected, the first key typed replaces the content of the field.
        e->selectAll();
        e->setFocus();
    }
}

// Saving tsnfce shows tsnfe, saving tsbancodados accepts the dialog, and a name outside the chain
// changes nothing.
void Tfrmconfigdados::DepoisDeSalvar(const QString& aba)
{
    const auto it = cadeia().find(aba);
    if (it == cadeia().end())
        return;
    if (it->second.isEmpty()) {
        accept();
        return;
    }
    MostrarAba(it->second);
}

// Selects the tab and then each container above it, from the inside out. For tspix the steps are
// tspix in pgintegracoes, pgintegracoes in pgcconfiggeral, and pgcconfiggeral in pgc. An unknown
// name returns false before any tab has changed.
bool Tfrmconfigdados::MostrarAba(const QString& aba)
{
    const auto it = abas_.find(aba);
    if (it == abas_.end())
        return false;
    // Each tab widget up the chain shows the page that leads to this one.
    QWidget* w = it->second;
    while (w) {
        // QTabWidget keeps its pages inside an internal stacked widget, so the tab widget is the
        // page's grandparent, not its parent. The walk ends at the first widget that does not sit
        // in one.
        QWidget* stack = w->parentWidget();
        auto* tabs = stack ? qobject_cast<QTabWidget*>(stack->parentWidget()) : nullptr;
        if (!tabs)
            break;
        tabs->setCurrentWidget(w);
        w = tabs;
    }
    return true;
}

// Goes down through the current tabs until it meets a widget that is not a tab widget, then finds
// its name by pointer. The key of abas_ is returned, so the answer works with MostrarAba even if a
// plugged-in page has a different objectName.
QString Tfrmconfigdados::AbaAtual() const
{
    QWidget* w = pgc->currentWidget();
    while (auto* tabs = qobject_cast<QTabWidget*>(w))
        w = tabs->currentWidget();
    for (const auto& [nome, aba] : abas_)
        if (aba == w)
            return nome;
    return {};
}

// Null has three causes: an unknown name, a container such as tsconfiggeral, and a blank tab with
// no page installed. Callers have to test for it.
SettingsPage* Tfrmconfigdados::Pagina(const QString& aba) const
{
    const auto it = abas_.find(aba);
    return it == abas_.end() ? nullptr : qobject_cast<SettingsPage*>(it->second);
}

void Tfrmconfigdados::Abrir()
{
    if (!VerificarAcesso(800)) {
        currentSound().beep();
        MostraAlerta(QString::fromUtf8("Usuário não autorizado a efetuar a operação (800) !"), 0);
        return;
    }
    {
        // The inner block destroys the window and its pages before LiberaMemoria runs, so their
        // memory is already given back by then.
        Tfrmconfigdados form(ModalDialogs::mainWindow());
        ModalDialogs::exec(form, {QString::fromUtf8("Configurações")});
    }
    LiberaMemoria();
}

// The window's opener is installed before the file is touched, so a failure to load or create the
// file still leaves the settings reachable and lets start-up go on.
void InstalarConfiguracoes()
{
    InstalarJanelaConfiguracoes([] { Tfrmconfigdados::Abrir(); });
    try {
        CarregarConfNf();
    } catch (const std::exception&) {
        // A read-only program folder: the defaults stay in use.
    }
}
