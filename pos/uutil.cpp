/*
 * Runs the utilities menu, a modal dialog whose twelve buttons open the back-office screens. A
 * click calls its handler directly, while a key press lands on btvolta, which holds the focus, and
 * goes through eventFilter to tecla, which picks the same handler from a table. Most handlers ask
 * AcessoOuRecusa for a numbered right and then have a service open the screen, so the menu builds
 * none of those screens. Two flags carry state: ativado_ limits the first-show work to one run,
 * and voltar_automatico lets the reports screen close the menu.
 */
#include "pos/uutil.h"

#include "core/FileRoutines.h"
#include "core/ProcessMemory.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/Sound.h"
#include "pos/Acesso.h"
#include "pos/NeighbourServices.h"
#include "pos/ServicosConfiguracao.h"
#include "pos/uprinc.h"
#include "core/ui/kit/Widgets.h"

#include <QGridLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

Tfrmutil::Tfrmutil(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmutil"));
    setWindowTitle(QStringLiteral("Utilitário"));
    fundo = new QLabel(this);
    fundo->setObjectName(QStringLiteral("fundo"));
    fundo->lower();

    auto* titulo =
        ui::titleBar(this, QStringLiteral("Utilitários"), ui::TitleSize::Large, "lbtitulo"); // 20 points: pos.qss
    titulo->setAlignment(Qt::AlignCenter);
    titulo->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Preferred);

    btvolta = new QPushButton(QStringLiteral("ESC - Voltar"), this);
    btvolta->setObjectName(QStringLiteral("btvolta"));
    btvolta->setAutoDefault(false);
    btvolta->setMinimumHeight(44);
    // The filter sees each key before the button does, so Space or Enter typed here ends in tecla
    // instead of clicking the button.
    btvolta->installEventFilter(this);
    connect(btvolta, &QPushButton::clicked, this, &QDialog::reject);

    // Each row holds the address of a member pointer, which the loop below fills once the button
    // exists. Row order sets the place in the grid. The keys are kept apart in tecla, so a new
    // entry needs a row in both tables.
    const struct {
        QToolButton** membro;
        const char* nome;
        const char* legenda;
        void (Tfrmutil::*acao)();
    } botoes[] = {
        {&btprod, "btprod", "1 - Cadastro de produtos", &Tfrmutil::btprodClick},
        {&btcli, "btcli", "2 - Cadastro de Clientes/Agentes", &Tfrmutil::btcliClick},
        {&btcompras, "btcompras", "3 - Compras", &Tfrmutil::btcomprasClick},
        {&btresumo, "btresumo", "4 - Relatórios", &Tfrmutil::btresumoClick},
        {&btconvenio, "btconvenio", "5 - Controle de créditos (Convênio)", &Tfrmutil::btconvenioClick},
        {&btgerenciador, "btgerenciador", "6 - Gerenciar NFC-e's emitidas", &Tfrmutil::btgerenciadorClick},
        {&btgerenciadornfe, "btgerenciadornfe", "7 - Gerenciar NF-e ( Modelo 55) ", &Tfrmutil::btgerenciadornfeClick},
        {&btdados, "btdados", "8 - Configurações e utilitários", &Tfrmutil::btdadosClick},
        {&btnadmintefpaygo, "btnadmintefpaygo", "9 - Administrativo TEF PAY GO", &Tfrmutil::btnadmintefpaygoClick},
        {&btfechamento, "btfechamento", "0 - Enviar XML's p/contab.", &Tfrmutil::btfechamentoClick},
        {&btcp, "btcp", "A - Controle de Contas a Pagar", &Tfrmutil::btcpClick},
        {&btturno, "btturno", "B - Controle do Turno", &Tfrmutil::btturnoClick},
    };
    auto* grade = new QGridLayout;
    grade->setSpacing(8);
    int i = 0;
    for (const auto& b : botoes) {
        auto* bt = new QToolButton(this);
        bt->setObjectName(QLatin1String(b.nome));
        bt->setText(QString::fromUtf8(b.legenda));
        // A button that took the focus on a click would receive the next key itself, and the
        // filter on btvolta would miss it.
        bt->setFocusPolicy(Qt::NoFocus);
        bt->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
        bt->setMinimumSize(300, 52);
        connect(bt, &QToolButton::clicked, this, b.acao);
        *b.membro = bt;
        // Fills the grid column by column, six to a column: btdados has i = 7, so it goes to row
        // 1, column 1.
        grade->addWidget(bt, i % 6, i / 6);
        ++i;
    }
    // Stays off until FormActivate reads the paygotef setting.
    btnadmintefpaygo->setEnabled(false);

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(16, 16, 16, 16);
    layout->addWidget(titulo);
    layout->addLayout(grade, 1);
    layout->addWidget(btvolta, 0, Qt::AlignRight);
    resize(700, 480);
    btvolta->setFocus();
}

Tfrmutil::~Tfrmutil() = default;

void Tfrmutil::showEvent(QShowEvent* event)
{
    QDialog::showEvent(event);
    FormActivate();
}

// Qt sends a show event again when a hidden dialog is shown once more, so the flag keeps this work
// to the first one. It is set before the work starts, which makes a nested call return at once.
void Tfrmutil::FormActivate()
{
    if (ativado_)
        return;
    ativado_ = true;
    fundo->setGeometry(rect());
    btnadmintefpaygo->setEnabled(PathSettings(dm().dblocal).get(PathField::paygotef));
    ModalDialogs::centreOnMainWindow(*this);
    btvolta->setFocus();
}

// Returning true stops the event, so the button does not handle a key that tecla took. Other keys
// and other events go to QDialog as usual.
bool Tfrmutil::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == btvolta && event->type() == QEvent::KeyPress) {
        auto* k = static_cast<QKeyEvent*>(event);
        if (tecla(k->key(), k->text()))
            return true;
    }
    return QDialog::eventFilter(watched, event);
}

bool Tfrmutil::tecla(int key, const QString& text)
{
    // Goes through the button's click, so Escape and the mouse leave by the same path, the signal
    // connected to reject.
    if (key == Qt::Key_Escape) {
        btvolta->click();
        return true;
    }
    // Keys that produce no text, such as the arrows or Shift alone, are left to Qt.
    if (text.size() != 1)
        return false;
    // Holds the handlers the buttons are connected to, so a key passes the same access checks as a
    // click.
    static const std::pair<char16_t, void (Tfrmutil::*)()> teclas[] = {
        {u'1', &Tfrmutil::btprodClick},
        {u'2', &Tfrmutil::btcliClick},
        {u'3', &Tfrmutil::btcomprasClick},
        {u'4', &Tfrmutil::btresumoClick},
        {u'5', &Tfrmutil::btconvenioClick},
        {u'6', &Tfrmutil::btgerenciadorClick},
        {u'7', &Tfrmutil::btgerenciadornfeClick},
        {u'8', &Tfrmutil::btdadosClick},
        {u'9', &Tfrmutil::btnadmintefpaygoClick},
        {u'0', &Tfrmutil::btfechamentoClick},
        {u'A', &Tfrmutil::btcpClick},
        {u'B', &Tfrmutil::btturnoClick},
    };
    // Makes the letters independent of case: "a" becomes "A" and opens the payables.
    const char16_t c = text.front().toUpper().unicode();
    for (const auto& [t, acao] : teclas)
        if (t == c) {
            (this->*acao)();
            return true;
        }
    return true; // any other key does nothing
}

void Tfrmutil::btprodClick()
{
    if (AcessoOuRecusa(100))
        productServices().ShowProductList();
}

void Tfrmutil::btcliClick()
{
    if (AcessoOuRecusa(200))
        clientServices().ShowClientRegistry();
}

void Tfrmutil::btcomprasClick()
{
    if (AcessoOuRecusa(400))
        productServices().ShowPurchases();
}

void Tfrmutil::btresumoClick()
{
    if (!AcessoOuRecusa(500))
        return;
    // Cleared before the call so that an earlier result can't be seen while the reports are open.
    // A true answer closes the menu as if btvolta had been pressed.
    voltar_automatico = false;
    voltar_automatico = cashServices().ShowReports();
    if (voltar_automatico)
        btvolta->click();
}

void Tfrmutil::btconvenioClick()
{
    if (AcessoOuRecusa(600))
        clientServices().ShowClientAccount(QString());
}

void Tfrmutil::btgerenciadorClick()
{
    if (AcessoOuRecusa(700))
        nfceServices().ShowNFCeManager();
}

void Tfrmutil::btgerenciadornfeClick()
{
    if (AcessoOuRecusa(900))
        nfeServices().ShowNFeManager();
}

void Tfrmutil::btdadosClick()
{
    // The settings window's opener checks right 800 itself.
    AbrirConfiguracoes();
    // The caption depends on a setting that may just have changed, so it is built again
    // afterwards. The main window can be absent, hence the test.
    if (Tfrmprinc* principal = frmprinc())
        principal->setWindowTitle(TituloPrincipal());
}

void Tfrmutil::btnadmintefpaygoClick()
{
    // A disabled button blocks clicks only. Key 9 calls this handler directly, so the state has to
    // be tested here too.
    if (btnadmintefpaygo->isEnabled())
        paymentServices().PayGoAdministrative();
}

void Tfrmutil::btfechamentoClick()
{
    if (AcessoOuRecusa(999))
        nfceServices().ShowAccountantExport();
}

void Tfrmutil::btcpClick()
{
    if (AcessoOuRecusa(750, QStringLiteral("Usuário não autorizado a efetuar a operação !")))
        productServices().ShowPayables();
}

void Tfrmutil::btturnoClick()
{
    if (AcessoOuRecusa(500))
        cashServices().ShowShiftSummary();
}

QString Tfrmutil::TituloPrincipal()
{
    // The value 0 selects "NFCe"; every other value gives "VENDAS".
    const bool nfce = PathSettings(dm().dblocal).get(PathField::NFCE_Fiscal_NaoFiscal) == 0;
    return (nfce ? QStringLiteral("NFCe") : QStringLiteral("VENDAS")) + QStringLiteral(" v.") + VersaoDoPrograma();
}

// QDialog's accept and reject both end in done, so the memory is released whichever of them closes
// the menu.
void Tfrmutil::done(int result)
{
    LiberaMemoria();
    QDialog::done(result);
}

void AbrirUtilitarios()
{
    // Lives on the stack: the menu is destroyed when exec returns, and each opening starts with
    // fresh flags.
    Tfrmutil form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
}
