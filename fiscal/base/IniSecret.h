#pragma once
// Secrets written to a settings INI (certificate password, PFX bytes, proxy
// password) are stored only encrypted: AES-256-GCM under a key derived from
// the configured INI key (PBKDF2-HMAC-SHA256 with a random salt per value).
// Without a key nothing is stored.
#include <string>

namespace qvfiscal {

// "qvgcm1:" + Base64(salt | nonce | cipher text | tag); empty for an empty
// value or an empty key.
std::string CifrarSegredoIni(const std::string& plain, const std::string& chave);
// The plain value; a value without the marker is read as the Base64 text of
// the plain value (older files); "" when it does not decrypt.
std::string DecifrarSegredoIni(const std::string& stored, const std::string& chave);

std::string CodificarBase64(const std::string& bytes);
std::string DecodificarBase64(const std::string& text);

} // namespace qvfiscal
