#pragma once
// Where the maker's services are and the keys they share with the program.
// The host (`host_qvd_ws`) is learnt when the sales window activates, from
// the maker's services list; the ports, the scheme, the public postal-code
// service and the two keys are settings of `path` (an empty column means the
// default below; the keys may be kept encrypted with SecretStore).
#include <QString>

struct MakerSettings {
    static constexpr int kPortaXML = 19007;
    static constexpr int kPortaJSON = 19016;
    static constexpr int kPortaTCP = 19001;
    static inline const QString kCEPPublico = QStringLiteral("https://viacep.com.br");
    // The five letters the XML service expects inside the time key.
    static inline const QString kConstanteChave = QStringLiteral("QVDSC");
    // The access key of the JSON services (and of the NFC-e upload).
    static inline const QString kChaveJSON = QStringLiteral("591846302957184630295718");

    QString host; // host_qvd_ws: a name or address without scheme or port
    bool https = false; // path.SERVICOS_HTTPS
    int portaXML = kPortaXML; // path.SERVICOS_Porta_XML
    int portaJSON = kPortaJSON; // path.SERVICOS_Porta_JSON
    int portaTCP = kPortaTCP; // path.SERVICOS_Porta_TCP
    QString cepPublico = kCEPPublico; // path.SERVICOS_CEP_Publico (http or https, no trailing "/")
    QString constanteChave = kConstanteChave; // path.SERVICOS_Constante_Chave
    QString chaveJSON = kChaveJSON; // path.SERVICOS_Chave_JSON
    // The authorized NFC-e's XML carries the consumer's data: the shop may
    // keep it from the maker (path.SERVICOS_Nao_Enviar_XML_NFCe on).
    bool enviarXMLNFCe = true;

    // The program's: the host of host_qvd_ws() and this workstation's
    // settings; the defaults when the data module or `dblocal` is not open.
    static MakerSettings doPrograma();

    // scheme + "://" + host + ":" + port, e.g. "http://ws.example:19007".
    QString urlXML() const;
    QString urlJSON() const;
};

// Tfrmprinc.host_qvd_ws, kept here so that the services reach it without the
// sales window: the window fills it when it activates, tests set it. Only a
// host name or IPv4 address is kept (blanks trimmed); anything else (a
// scheme, a port, a path) leaves it empty, so no service is asked.
QString host_qvd_ws();
void DefineHost_qvd_ws(const QString& host);
