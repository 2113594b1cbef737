#pragma once
// Operator passwords at rest: `usuarios.senha` holds a salted
// PBKDF2-HMAC-SHA256 hash, never the password. A row written by an older
// installation may still hold the plain password; it is accepted once and
// the caller stores its hash in its place.
#include <QString>

struct PasswordCheck {
    bool confere = false; // the password is the user's
    bool substituir = false; // the stored value was plain: store HashSenha(senha) instead
};

// "pbkdf2-sha256$<iterations>$<salt, base64>$<hash, base64>" with a new
// random salt each call.
QString HashSenha(const QString& senha);
// Whether a stored value is one of our hashes.
bool SenhaEmHash(const QString& armazenada);
// Checks a typed password against the stored value. An empty stored value
// or an empty password never matches.
PasswordCheck ConfereSenha(const QString& senha, const QString& armazenada);
