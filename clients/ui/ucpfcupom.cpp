/*
 * Asks for the consumer's document in a fixed-size modal dialog and writes the answer into the
 * shared terminal state instead of returning it. ENTER, the button and ESC all end in
 * btavancarClick, the one place that validates, stores and accepts. Settings read from the
 * databases decide the title and whether the keypad appears, and a failed read falls back to the
 * plain form.
 */
#include "clients/ui/ucpfcupom.h"

#include "clients/ui/CamposCliente.h"
#include "core/DocumentChecks.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/TecladoNumerico.h"
#include "pos/TerminalState.h"
#include "core/ui/kit/Fields.h"
#include "core/ui/kit/Widgets.h"

#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>

namespace {

constexpr int kAltura = 250;
constexpr int kLarguraSemTeclado = 600;
// The keypad starts at x 600 and is 335 wide, so it ends at 935 and leaves a margin of 10.
constexpr int kLarguraComTeclado = 945;

bool telaTouch()
{
    try {
        // HasDm() comes first so that dm() is not called when there is no data module.
        return HasDm() && PathSettings(dm().dblocal).get(PathField::NFCE_Modo_operacao) == 1;
    } catch (const std::exception&) {
        return false;
    }
}

// "Nota Gaúcha" is Rio Grande do Sul's programme: named only to its shops.
QString titulo()
{
    QString uf;
    try {
        if (HasDm())
            uf = SistemaSettings(dm().dbdados).get(SistemaField::uf).trimmed().toUpper();
    } catch (const std::exception&) {}
    // With no data module or a failed read, uf is still empty and the general title is used.
    return uf == u"RS" ? QString::fromUtf8("Identificação do consumidor - Nota Gaúcha")
                       : QString::fromUtf8("Identificação do consumidor");
}

} // namespace

Tfrmcpfcupom::Tfrmcpfcupom(QWidget* parent) : QDialog(parent)
{
    setObjectName(QStringLiteral("frmcpfcupom"));
    setWindowTitle(titulo());
    ui::label(this, nullptr, QStringLiteral("CPF ou CNPJ"), 16)->setGeometry(20, 20, 300, 30);
    edtcpf = ui::textField(this, "edtcpf", {.maxLength = 20, .points = 22});
    edtcpf->setGeometry(20, 60, 560, 50);
    btavancar = ui::keyButton(this, "btavancar", QStringLiteral("ENTER"), QString::fromUtf8("Avançar"));
    btavancar->setGeometry(380, 140, 200, 60);
    teclado = new TecladoNumerico(this);
    teclado->setGeometry(600, 10, 335, kAltura - 20);
    teclado->hide();
    setFixedSize(kLarguraSemTeclado, kAltura);

    edtcpf->installEventFilter(this);
    connect(btavancar, &QPushButton::clicked, this, &Tfrmcpfcupom::btavancarClick);
}

void Tfrmcpfcupom::showEvent(QShowEvent* event)
{
    // MostraIdentificacaoConsumidor has already activated the dialog, so this runs only for other
    // ways of showing it; a second activation would overwrite the typed text with CNPJ_CPF.
    if (!ativado_)
        FormActivate();
    ModalDialogs::centreOnMainWindow(*this);
    edtcpf->setFocus();
    QDialog::showEvent(event);
}

void Tfrmcpfcupom::FormActivate()
{
    ativado_ = true;
    teclado->hide();
    setFixedSize(kLarguraSemTeclado, kAltura);
    edtcpf->setText(CNPJ_CPF);
    if (telaTouch()) {
        setFixedSize(kLarguraComTeclado, kAltura);
        teclado->show();
    }
    edtcpf->setFocus();
}

void Tfrmcpfcupom::btavancarClick()
{
    if (!DocumentoValido(edtcpf->text())) {
        AvisoCliente(QString::fromUtf8("CPF ou CNPJ inválido !!!"));
        edtcpf->selectAll();
        edtcpf->setFocus();
        return;
    }
    terminal().Venda_cliente.cnpj = edtcpf->text();
    accept();
}

void Tfrmcpfcupom::Esc()
{
    // Relies on DocumentoValido taking an empty text: the sale's cnpj is emptied and the dialog
    // closes as accepted, not rejected.
    edtcpf->clear();
    btavancarClick();
}

bool Tfrmcpfcupom::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == edtcpf && event->type() == QEvent::KeyPress) {
        switch (static_cast<QKeyEvent*>(event)->key()) {
        case Qt::Key_Return:
        // Returning true stops the key here; otherwise it could travel on to QDialog, which
        // handles ENTER and ESC itself.
        case Qt::Key_Enter: btavancarClick(); return true;
        case Qt::Key_Escape: Esc(); return true;
        default: break;
        }
    }
    return QDialog::eventFilter(watched, event);
}

void Tfrmcpfcupom::keyPressEvent(QKeyEvent* event)
{
    // ESC reaching the dialog itself would close it with nothing changed.
    if (event->key() == Qt::Key_Escape) {
        Esc();
        return;
    }
    QDialog::keyPressEvent(event);
}

void MostraIdentificacaoConsumidor(const QString& documento)
{
    Tfrmcpfcupom f(ModalDialogs::mainWindow());
    f.CNPJ_CPF = documento;
    // Needs CNPJ_CPF already set, since it copies that into the edit.
    f.FormActivate();
    ModalDialogs::exec(f, {f.windowTitle(), documento});
}
