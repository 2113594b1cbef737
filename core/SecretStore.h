#pragma once
#include <QString>

// Secrets the program must use unattended (database, certificate, e-mail and
// payment passwords) are kept encrypted at rest: AES-256-GCM under a key in
// the file "qvsegredo.key" of the program folder, created with mode 0600 on
// first use. A protected value carries the marker prefix "qvenc1:", so a
// plain value left by an older version still reads (and is protected when
// it is next saved).
//
// Secrets of the shop's shared rows (certificate password, CSC, e-mail) are
// kept under the shop key instead: the file "qvloja.key", made by the first
// workstation that stores such a secret and copied to the program folder of
// every other workstation of the shop at installation. Its values carry the
// marker "qvloja1:"; reveal picks the key by the marker.
enum class SecretKey { Workstation, Shop };

class SecretStore {
public:
    // Empty stays empty.
    static QString protect(const QString& plain, SecretKey key = SecretKey::Workstation);
    // The plain text of a stored value; an unmarked value is returned as it
    // is; a value that does not decrypt (damaged, other key) gives "".
    // protect and reveal throw EInOutError when the key file grants its
    // group or other users any access.
    static QString reveal(const QString& stored);
    // False only for a protected value this workstation cannot decrypt (no
    // key file, another shop's key, damaged text).
    static bool readable(const QString& stored);
    static bool isProtected(const QString& stored);

    static QString keyFile(SecretKey key = SecretKey::Workstation);
    static inline const QString kMarker = QStringLiteral("qvenc1:");
    static inline const QString kShopMarker = QStringLiteral("qvloja1:");
};
