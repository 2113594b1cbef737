#pragma once
// The checkout scale as the sales screens use it, configured from the
// workstation's settings row (`path.NFCE_Balanca_Checkout_*`): the keyboard
// screen's continuous reading into the quantity, the weighing dialog and the
// touch screen's scale.
#include "platform/scale/Scale.h"

class QTimer;

// Sets the scale from the settings and switches it on: port, model,
// parity, stop bits, data bits and handshake (a code outside its list leaves
// that setting as it was), the polling interval on the scale and on `timer`
// (started), the baud rate and continuous monitoring. False, with nothing
// changed, when no model is configured; throws ScaleError when the port
// does not open.
bool ConfigurarBalancaCheckout(Scale& balanca, QTimer& timer);

// The weighing dialog for one product: the weight accepted, 0 when the
// operator cancelled or nothing was read.
double PesarBalancaCheckout();
