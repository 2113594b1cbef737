#pragma once
#include <QString>

// Secrets the program must use unattended (database, certificate, e-mail and
// payment passwords) are kept encrypted at rest: AES-256-GCM under a key in
// the file "qvsegredo.key" of the program folder, created with mode 0600 on
// first use. A protected value carries the marker prefix "qvenc1:", so a
// plain value left by an older version still reads (and is protected when
// it is next saved).
class SecretStore {
public:
    static QString protect(const QString& plain); // empty stays empty
    // The plain text of a stored value; an unmarked value is returned as it
    // is; a value that does not decrypt (damaged, other key) gives "".
    // protect and reveal throw EInOutError when the key file grants its
    // group or other users any access.
    static QString reveal(const QString& stored);
    static bool isProtected(const QString& stored);

    static QString keyFile();
    static inline const QString kMarker = QStringLiteral("qvenc1:");
};
