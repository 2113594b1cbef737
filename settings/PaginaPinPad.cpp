/*
 * Edits the pin pad's serial settings in the path row and can search the computer for the port.
 * The constructor builds the fields and binds each to its column; Carregar and Salvar then only
 * run the binder. The lists use their own binding, which remembers the stored value on the widget
 * so that a list without a choice writes it back unchanged. The search opens the shared pin pad
 * object on one port after another and only fills the port field, so Salvar is still needed to
 * keep the result.
 */
#include "settings/PaginaPinPad.h"

#include "core/ui/Alerts.h"
#include "payments/udmfiscal.h"
#include "platform/pinpad/PinPad.h"
#include "settings/uconfigdados.h"
#include "core/Utf8.h"

#include <QCheckBox>
#include <QCollator>
#include <QComboBox>
#include <QDir>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <exception>

namespace {

// A list of the port shows what is stored: with nothing stored (the first
// save) it has no choice, and a list without a choice keeps the stored
// value, so that no rate or frame is written that nobody chose.
// `taxa`: the item's text is the stored rate; otherwise its position.
void bindListaGuardada(SettingsBinder& b, QComboBox* c, const QString& coluna, bool taxa)
{
    static const char* const kGuardado = "qv_guardado";
    // Adding items to an empty combo box selects the first one; without this reset a list nobody
    // touched would save that item.
    c->setCurrentIndex(-1);
    b.bindCustom(
        c, SettingsStore::Path, coluna,
        [taxa](QWidget* w, const QVariant& v, const QString& t) {
            auto* lista = static_cast<QComboBox*>(w);
            // The stored value is kept on the widget itself, where the save function below can
            // find it again.
            lista->setProperty(kGuardado, v);
            if (v.isNull()) {
                lista->setCurrentIndex(-1);
                return;
            }
            // A rate the list does not offer leaves the list as it is.
            const int i = taxa ? lista->findText(t.trimmed()) : v.toInt();
            // Both a rate not in the list (findText gives -1) and a position past the end are
            // passed over. A stored rate of 9600 selects item 6; a stored DataBits of 3 selects
            // the fourth item, "8".
            if (i >= 0 && i < lista->count())
                lista->setCurrentIndex(i);
        },
        [taxa](QWidget* w) -> QVariant {
            auto* lista = static_cast<QComboBox*>(w);
            if (lista->currentIndex() < 0)
                return lista->property(kGuardado);
            // The rate is saved as its number, 9600 for "9600", while the other lists save the
            // position: "1,5" stop bits is saved as 1.
            return taxa ? QVariant(lista->currentText().toInt()) : QVariant(lista->currentIndex());
        });
}

} // namespace

QStringList PaginaPinPad::PortasSeriais(const QString& pasta)
{
    // QDir::System is needed because device nodes are not regular files; QDir::Readable leaves out
    // the ports this user cannot read.
    QStringList nomes = QDir(pasta).entryList({S("ttyS*"), S("ttyUSB*"), S("ttyACM*")},
                                              QDir::System | QDir::Files | QDir::Readable, QDir::NoSort);
    QCollator ordem;
    // Numeric mode compares digits as numbers, so ttyS2 comes before ttyS10.
    ordem.setNumericMode(true);
    std::sort(nomes.begin(), nomes.end(), [&ordem](const QString& a, const QString& b) { return ordem(a, b); });
    QStringList portas;
    for (const QString& n : nomes) {
        // The cut comes after the sort, so the ports kept are the first 64 in order.
        if (portas.size() == 64)
            break;
        portas << QDir(pasta).filePath(n);
    }
    return portas;
}

PaginaPinPad::PaginaPinPad(Tfrmconfigdados& form) : SettingsPage(form, S("tspinpad"))
{
    QWidget* barra = botoes(S("&Salvar configuração"));
    auto* v = new QVBoxLayout(this);
    auto* porta = new QGroupBox(S("Porta do Pin Pad"), this);
    auto* g = new QGridLayout(porta);
    edt_porta_pinpad = campo(g, "edt_porta_pinpad", S("&Porta Serial"), 0, 0, 2, 20);
    // Each list takes two grid rows: the caption on `linha` and the box on the row below.
    auto lista = [&](const char* nome, const QString& caption, const QStringList& itens, int linha, int coluna) {
        auto* c = new QComboBox(porta);
        c->setObjectName(QString::fromLatin1(nome));
        c->addItems(itens);
        auto* l = new QLabel(caption, porta);
        l->setBuddy(c);
        g->addWidget(l, linha, coluna);
        g->addWidget(c, linha + 1, coluna);
        teclas(c);
        return c;
    };
    cmbBaudRate = lista("cmbBaudRate", S("&Baud rate (Bits por Segundo)"),
                        {S("110"), S("300"), S("600"), S("1200"), S("2400"), S("4800"), S("9600"), S("14400"),
                         S("19200"), S("38400"), S("56000"), S("57600"), S("115200")},
                        2, 0);
    // From here on the lists are stored by position, so their items must keep their order: moving
    // "Even" away from 2 would change what a saved parity means.
    cmbDataBits = lista("cmbDataBits", S("&Data Bits (Bits de Dados)"), {S("5"), S("6"), S("7"), S("8")}, 2, 1);
    cmbParity =
        lista("cmbParity", S("&Parity (Paridade)"), {S("None"), S("Odd"), S("Even"), S("Mark"), S("Space")}, 4, 0);
    cmbStopBits = lista("cmbStopBits", S("&Stop Bits (Bits de Parada)"), {S("1"), S("1,5"), S("2")}, 4, 1);
    cmbHandShaking = lista("cmbHandShaking", S("&Handshaking (Controle de Fluxo)"),
                           {S("Nenhum"), S("XON/XOFF"), S("RTS/CTS"), S("DTR/DSR")}, 6, 0);
    chHardFlow = new QCheckBox(S("HardFlow"), porta);
    chHardFlow->setObjectName(S("chHardFlow"));
    chSoftFlow = new QCheckBox(S("SoftFlow"), porta);
    chSoftFlow->setObjectName(S("chSoftFlow"));
    for (QCheckBox* c : {chHardFlow, chSoftFlow})
        teclas(c);
    g->addWidget(chHardFlow, 7, 1);
    g->addWidget(chSoftFlow, 8, 1);
    v->addWidget(porta);
    v->addStretch(1);
    btdetectar = new QPushButton(S("Detectar PIN PAD"), barra);
    btdetectar->setObjectName(S("btdetectar"));
    btdetectar->setMinimumHeight(34);
    // The cast relies on the button bar having a box layout; position 0 puts the search button
    // first.
    static_cast<QBoxLayout*>(barra->layout())->insertWidget(0, btdetectar);
    v->addWidget(barra);
    connect(btdetectar, &QPushButton::clicked, this, [this] { DetectarPinPad(); });

    using St = SettingsStore;
    using K = BindKind;
    SettingsBinder& b = binder();
    b.bind(edt_porta_pinpad, St::Path, S("PINPAD_Porta"), K::Text);
    bindListaGuardada(b, cmbBaudRate, S("PINPAD_Baud"), true);
    bindListaGuardada(b, cmbDataBits, S("PINPAD_DataBits"), false);
    bindListaGuardada(b, cmbParity, S("PINPAD_Paridade"), false);
    bindListaGuardada(b, cmbStopBits, S("PINPAD_Stop_bits"), false);
    bindListaGuardada(b, cmbHandShaking, S("PINPAD_HandShake"), false);
    b.bind(chHardFlow, St::Path, S("PINPAD_HardFlow"), K::Boolean);
    b.bind(chSoftFlow, St::Path, S("PINPAD_SoftFlow"), K::Boolean);
}

void PaginaPinPad::Carregar()
{
    binder().load();
    edt_porta_pinpad->setFocus();
}

bool PaginaPinPad::Salvar()
{
    return gravar([this] { binder().save(); });
}

bool PaginaPinPad::DetectarPinPad()
{
    qvpinpad::PinPad& pinpad = dmfiscal().QvAbecsPinPad1();
    for (const QString& porta : PortasSeriais(pastaDispositivos)) {
        try {
            // The pin pad is closed before its port changes, since it may still be open from
            // earlier use.
            pinpad.SetEnabled(false);
            pinpad.Configuracao.Port = porta;
            pinpad.SetEnabled(true); // opens the pin pad and greets it
            pinpad.SetEnabled(false); // and closes it
        } catch (const std::exception&) {
            // Closing can throw as well; caught here, it does not end the search and the next port
            // is tried.
            try {
                pinpad.SetEnabled(false);
            } catch (const std::exception&) {
                // Nothing is left open on a port that refused.
            }
            continue;
        }
        MostraAlerta(S("PinPad Encontrado na porta ") + porta, 0);
        edt_porta_pinpad->setText(porta);
        return true;
    }
    MostraAlerta(S("PinPad não encontrado"), 0);
    return false;
}
