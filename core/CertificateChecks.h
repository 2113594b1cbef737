#pragma once
// The company's certificates in the current user's store ("My", the folder
// of PKCS#12 files of the fiscal engine): the expiry of one by its serial
// number, and the operator's choice of one through the picker the screens
// install (TDFeSSL::DefinirSeletorCertificadoPadrao).
#include <QDateTime>
#include <QString>

struct CertificateStoreAccess {
    QString pasta; // the store's folder; empty: the current user's "My" store
    QString senha; // the password the certificate files open with

    // The user's store, opened with the certificate password of `confignf`.
    static CertificateStoreAccess doPrograma();
};

// The date ValidadeCertificado answers when no certificate matches (made on
// each call: a local time set up among the static objects would read the
// time zone at every program's start).
QDateTime ValidadeDesconhecida();

// The valid-to moment of the certificate with that serial number (letter
// case ignored; when several match, the last in the store's order);
// 01/01/1800 when none does or the store cannot be read.
QDateTime ValidadeCertificado(const QString& serie);
QDateTime ValidadeCertificado(const QString& serie, const CertificateStoreAccess& loja);

// Shows the store's certificates in the picker; for a chosen one, signs
// the text " " with its key (a certificate whose key cannot be used fails
// here, as an exception) and returns its serial number; "" when the picker
// is closed without a choice.
QString SelecionaCertificado();
QString SelecionaCertificado(const CertificateStoreAccess& loja);
