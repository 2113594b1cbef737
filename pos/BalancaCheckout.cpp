/*
 * Configures the checkout scale from the workstation's settings and interprets what it sends.
 * PesoDoItem keeps the latest reading for the item being sold and turns it into either a usable
 * weight or a message for the operator. PesarBalancaCheckout gets a weight through a dialog
 * instead.
 */
#include "pos/BalancaCheckout.h"

#include "core/SettingsRow.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "platform/scale/ScaleFrames.h"
#include "pos/upesagem.h"

#include <QTimer>

#include <optional>

namespace {

// A settings code as the enum of its list; nothing when outside it.
template <class Enum> std::optional<Enum> daLista(int codigo, int tamanho)
{
    // Valid codes run from 0 to tamanho - 1: a size of 5 accepts 0 to 4. Without this test the
    // cast could produce a value outside the enum's list.
    if (codigo < 0 || codigo >= tamanho)
        return std::nullopt;
    return static_cast<Enum>(codigo);
}

} // namespace

bool ConfigurarBalancaCheckout(Scale& balanca, QTimer& timer)
{
    const PathSettings path(dm().dblocal);
    const int modelo = path.get(PathField::NFCE_Balanca_Checkout_modelo);
    // Tested before anything is written, so a workstation without a scale leaves both the scale
    // and the timer as they were.
    if (modelo <= 0)
        return false;
    ScaleSettings& s = balanca.settings;
    s.Porta = path.get(PathField::NFCE_Balanca_Checkout_porta);
    if (auto m = daLista<ModeloBalanca>(modelo, kModelosBalanca))
        s.Modelo = *m;
    if (auto p = daLista<ParidadeBalanca>(path.get(PathField::NFCE_Balanca_Checkout_Paridade), 5))
        s.Parity = *p;
    if (auto p = daLista<StopBitsBalanca>(path.get(PathField::NFCE_Balanca_Checkout_Stop_bits), 3))
        s.Stop = *p;
    const int dados = path.get(PathField::NFCE_Balanca_Checkout_Data_bits);
    // The setting is a list index, not a bit count: 0 to 3 stand for 5 to 8 data bits.
    if (dados >= 0 && dados <= 3)
        s.Data = 5 + dados;
    if (auto h = daLista<HandshakeBalanca>(path.get(PathField::NFCE_Balanca_Checkout_Handshack), 4))
        s.HandShake = *h;
    const int guardado = path.get(PathField::NFCE_Balanca_Checkout_intervalo);
    const int intervalo = guardado > 0 ? guardado : kIntervaloBalancaPadrao;
    s.Intervalo = intervalo;
    s.Baud = path.get(PathField::NFCE_Balanca_Checkout_porta_Baud);
    s.MonitorarBalanca = true;
    // A tick during Ativar's probe would send a request whose answer the
    // probe takes for its own.
    timer.stop();
    balanca.Ativar();
    timer.setInterval(intervalo);
    timer.start();
    return true;
}

std::optional<double> PesoDoItem::peso() const
{
    // Zero and negative values are not weights: zero is an empty platter, and negatives carry a
    // status.
    if (ultima_ && *ultima_ > 0)
        return ultima_;
    return std::nullopt;
}

// Empty exactly when peso() gives a weight, as both use the same "above 0" test. The two
// conditions have to change together.
QString PesoDoItem::causa() const
{
    if (!ultima_)
        return QString::fromUtf8("A balança ainda não enviou o peso deste item.");
    const double p = *ultima_;
    if (p > 0)
        return {};
    if (p == 0)
        return QString::fromUtf8("Coloque o produto sobre a balança.");
    // The status codes are stored unchanged and never computed with, so exact comparison of
    // doubles works here. A negative value matching none of them falls through to the general
    // error.
    if (p == kSemResposta)
        return QString::fromUtf8("A balança não está respondendo.");
    if (p == PesoBalanca::Instavel)
        return QString::fromUtf8("Peso instável: aguarde o prato parar.");
    if (p == PesoBalanca::Negativo)
        return QString::fromUtf8("Peso negativo: confira a tara da balança.");
    if (p == PesoBalanca::Sobrecarga)
        return QString::fromUtf8("Peso acima da capacidade da balança.");
    return QString::fromUtf8("A balança informou um erro.");
}

double PesarBalancaCheckout()
{
    Tfrmpesagem form(ModalDialogs::mainWindow());
    ModalDialogs::exec(form, {form.windowTitle()});
    // The result is a member of the form, so it is read before the form goes out of scope.
    return form.peso_lido_da_balanca;
}
