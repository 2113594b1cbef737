#pragma once
// The checkout scale as the sales screens use it, configured from the
// workstation's settings row (`path.NFCE_Balanca_Checkout_*`): the keyboard
// screen's continuous reading into the quantity, the weighing dialog and the
// touch screen's scale.
#include "platform/scale/Scale.h"

#include <QString>

#include <optional>

class QTimer;

// The polling interval when the settings leave it empty (stored 0): the
// screens' design value.
constexpr int kIntervaloBalancaPadrao = 800;

// Sets the scale from the settings and switches it on: port, model,
// parity, stop bits, data bits and handshake (a code outside its list leaves
// that setting as it was), the baud rate and continuous monitoring, then
// switches it on and only then starts `timer` with the polling interval
// (also the scale's; kIntervaloBalancaPadrao when empty): no tick asks for a
// reading while the scale is still being probed. False, with nothing
// changed, when no model is configured; throws ScaleError when the port
// does not open (the timer is then left stopped).
bool ConfigurarBalancaCheckout(Scale& balanca, QTimer& timer);

// What the checkout scale has said for the item about to be sold: a weight
// it sent since the last line was sold (or since it was switched on), or
// why there is none — nothing read yet, no answer, a moving or empty
// platter, a negative weight, an overload, an error. A weighed item sells
// only with that weight.
class PesoDoItem {
public:
    // A reading (negative: the scale's status, PesoBalanca).
    void leitura(double peso) { ultima_ = peso; }
    // A request the scale did not answer in time.
    void semResposta() { ultima_ = kSemResposta; }
    // A line was sold, or the scale switched on: the next item needs its own
    // reading.
    void novoItem() { ultima_.reset(); }
    // The weight read for the item (kg, above 0), if any.
    std::optional<double> peso() const;
    // Why there is no weight ("A balança não está respondendo."); empty when
    // there is one.
    QString causa() const;

private:
    static constexpr double kSemResposta = -1000;
    std::optional<double> ultima_;
};

// The weighing dialog for one product: the weight accepted, 0 when the
// operator cancelled or nothing was read.
double PesarBalancaCheckout();
