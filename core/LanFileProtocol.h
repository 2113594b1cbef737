#pragma once
// The file server's protocol: one line of XML per request, posted to
// "http://<server>:12003" (DOWNLOAD travels as the query of a GET):
//   <qvd><req><tpreq>RECTXT</tpreq><pasta>...</pasta><arquivo>...</arquivo></req></qvd>
// and an answer of the same shape whose first `status` is OK or FALHA.
// The peer reads the values by position and nothing is escaped, so a value
// that would break the line is refused here and the request never leaves.
#include <QString>

#include <optional>

enum class TipoRequisicaoLAN { Ativo, Path, RecTxt, Envio, Download, Upload };

// "ATIVO", "PATH", "RECTXT", "ENVIO", "DOWNLOAD", "UPLOAD".
QString NomeRequisicaoLAN(TipoRequisicaoLAN tipo);
// The type of a name (any letter case); nullopt for an unknown name.
std::optional<TipoRequisicaoLAN> RequisicaoLANDeNome(const QString& nome);

struct ValoresRequisicaoLAN {
    QString pasta; // a folder as the server sees it
    QString arquivo; // a bare file name
    QString texto; // ENVIO: the whole file text
    QString origem; // UPLOAD: the file's full path on this workstation
};

// The element of a value that cannot travel, empty when every value the
// type sends can: `pasta`, `arquivo` or `origem` holding "<" or ">" or a ".."
// component ("\" and "/" both separate), `texto` holding "</texto>".
QString CampoRecusadoLAN(TipoRequisicaoLAN tipo, const ValoresRequisicaoLAN& valores);

// True when every value can travel; otherwise writes one line to the daily
// log (naming the request and the element, never the value) and is false.
bool ValoresAceitosLAN(TipoRequisicaoLAN tipo, const ValoresRequisicaoLAN& valores);

// The request line with the type's elements in their order (ATIVO none;
// PATH pasta; RECTXT and DOWNLOAD pasta, arquivo; ENVIO pasta, arquivo,
// texto; UPLOAD pasta, arquivo, origem). Empty when a value is refused
// (ValoresAceitosLAN).
QString MontaRequisicaoLAN(TipoRequisicaoLAN tipo, const ValoresRequisicaoLAN& valores = {});

// The text between the first "<tag>" and the first "</tag>" of `xml`; empty
// when either is missing or the closing one comes first. The tag is
// trimmed; no entity is decoded.
QString LerTag(const QString& tag, const QString& xml);

// Every failure reads as this answer.
inline const QString kRespostaFalhaLAN = QStringLiteral("<qvd><resp><status>FALHA</status></resp></qvd>");
// True when the answer's first `status` is OK.
bool RespostaLANOk(const QString& resposta);

// Time-outs of the requests (connect and read).
constexpr int kTimeoutLANServidor = 5000; // to the configured server
constexpr int kTimeoutLANEndereco = 500; // to a given address (the scan, folder checks)
constexpr int kTimeoutLANUpload = 15000;

// Posts a request line to `url` as a form body with the given time-outs and
// returns the answer, read as UTF-8; the FALHA answer on any failure.
QString PostaRequisicaoLAN(const QString& requisicao, const QString& url, int timeoutMs);
