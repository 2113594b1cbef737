#pragma once
// The PIN of an A3 token (a certificate whose key stays on a smart card or
// USB token) is tried sparingly: a real token locks after a few wrong tries.
// The stored PIN (`confignf.senha`) is tried once; when the token refuses it
// the operator is asked for it once, and a PIN typed that the token takes
// becomes the stored one. When the token refuses that too (or none is
// typed), nothing more is tried with the stored PIN: the refusal is kept in
// the program folder (a digest of the token's address and of the stored
// text, never the PIN) and every later sale and start fails at once saying
// so, without touching the token, until the settings store another PIN.
#include <QString>

#include <functional>

// Logs in to the token at `uri` through `entrar` (which raises
// qvfiscal::EQvPINRecusado when the token refuses the PIN, or any other
// exception, passed on unchanged), with the stored PIN `senhaGuardada` as
// `confignf.senha` keeps it. Raises EQvPINRecusado, with the operator's
// text, when the PIN stays refused.
void EntrarNoTokenA3(const QString& uri, const QString& senhaGuardada,
                     const std::function<void(const QString&)>& entrar);

// Whether the stored PIN was refused for good on this workstation (the
// token is then not tried with it).
bool PinDoTokenA3Recusado(const QString& uri, const QString& senhaGuardada);
