#pragma once
// The company's certificates in the current user's store ("My", the folder
// of PKCS#12 files of the fiscal engine): the expiry of one by its serial
// number, and the operator's choice of one through the picker the screens
// install (TDFeSSL::DefinirSeletorCertificadoPadrao).
#include "fiscal/base/DadosCertificado.h"
#include "fiscal/base/SignatarioDocumento.h"

#include <QDate>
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

// Who a certificate is issued to: "<company> - <CNPJ>", or its subject.
QString TitularDoCertificado(const qvfiscal::TDadosCertificado& c);

// The folder of PKCS#12 files the store reads (the picker says where it
// looks).
QString PastaDosCertificados(const CertificateStoreAccess& loja);

// What the settings know of the certificate typed for signing: a PFX file
// or a serial number of the store, opened with `senha`. A token's URI is
// not opened here (the card may be out of its reader).
struct CertificadoConferido {
    QString erro; // why it cannot be used; empty when it opened
    QString titular; // the holder, as the picker shows it
    QDate validade;
    qvfiscal::TCadeiaICPBrasil cadeia; // its chain to ICP-Brasil's authorities, now
    bool aberto = false; // a certificate was read (none typed, or a token: false)
    bool lido() const { return erro.isEmpty(); }
    // Read, but not of an authority of ICP-Brasil by the authorities the
    // program knows (none known: not judged).
    bool foraDaIcpBrasil() const;
    // The warning for that, with OpenSSL's reason.
    QString avisoIcpBrasil() const;
};
CertificadoConferido ConferirCertificado(const QString& serieOuArquivo, const QString& senha,
                                         const qvfiscal::TRaizesICPBrasil& raizes, const CertificateStoreAccess& loja);
