#pragma once
// The fiscal transmission settings of the file "confnf.xml" of the program
// folder: one record of ten values in the client-dataset data-packet layout
// (DATAPACKET / METADATA / FIELDS / ROWDATA / ROW). Only this program reads
// it. The settings window edits it; the fiscal set-up of every transmission
// reads it (ConfigurarTransmissao).
#include "core/DataPacket.h"

#include <QMap>
#include <QString>
#include <QStringList>

namespace qvfiscal {
class TConfiguracoes;
}

struct ConfNf {
    int AguardarConsultaRet = 0;
    bool AjustaAguardaConsultaRet = false;
    int IntervaloTentativas = 1000;
    int Tentativas = 5;
    int TimeOut = 10000;
    // Item indexes of the library lists (the fiscal components' orders);
    // kept as chosen, though on this system the transmission always uses
    // OpenSSL, libcurl and libxml2.
    int SSLCryptLib = 2;
    int SSLHttpLib = 4;
    int SSLLib = 3;
    int SSLXmlSignLib = 3;
    int retentativas = 3; // the program's own resends of an NFC-e

    // The record as field texts, by field name ("TRUE"/"FALSE" for the
    // Boolean), and back. Fields missing from the texts keep their values.
    QMap<QString, QString> textos() const;
    void deTextos(const QMap<QString, QString>& textos);
    // Field names in the file's order, and which of them is Boolean.
    static QStringList campos();
    static bool campoBooleano(const QString& campo);

    bool operator==(const ConfNf&) const = default;
};

// The record as a data packet of one row, and back (the defaults when the
// packet holds no row).
DataPacket PacoteConfNf(const ConfNf& conf);
ConfNf ConfNfDoPacote(const DataPacket& pacote);

// <program folder>/confnf.xml
QString ArquivoConfNf();
// The record of the file; the defaults when the file is missing or holds no
// record. A damaged file reads as the defaults too.
ConfNf LerConfNf(const QString& arquivo = ArquivoConfNf());
// Rewrites the file whole with this one record; throws EInOutError when the
// file cannot be written (the old file is then left as it was).
void GravarConfNf(const ConfNf& conf, const QString& arquivo = ArquivoConfNf());
// The start-up's: the file's record, creating the file with the defaults
// when it is missing; a file that is no data packet is left as it is, the
// defaults are used and the daily log says so.
ConfNf CarregarConfNf(const QString& arquivo = ArquivoConfNf());

// The TLS list of the settings ("LT_all" ... in the order the setting
// `path.NFCE_NFE_TLS_Protocolo` stores).
QStringList ItensProtocoloTLS();

// The fiscal set-up of a transmission: the wait, tries, interval and
// time-out of `conf`; OpenSSL, libcurl and libxml2 whatever libraries were
// chosen; the TLS item `tls` of ItensProtocoloTLS, never below TLS 1.2
// (older items and "LT_SSHv2" ask for TLS 1.2; -1 is item 0).
void ConfigurarTransmissao(qvfiscal::TConfiguracoes& cfg, const ConfNf& conf, int tls);

// The certificate of the shop's settings (`confignf.serie`, and the
// password `confignf.senha` kept encrypted): a file path that exists is a
// PKCS#12 file opened with the password; anything else is the serial number
// of a certificate of the store.
void ConfigurarCertificado(qvfiscal::TConfiguracoes& cfg, const QString& serie, const QString& senhaGuardada);
