/*
 * Gathers the service settings into one value: the host comes from a process-wide variable, the
 * rest from the workstation's settings row, with a default wherever a column is blank. The result
 * is a snapshot, so a later change of host or column reaches only settings read afterwards.
 */
#include "core/MakerSettings.h"

#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"

#include <QMutex>
#include <QMutexLocker>
#include <QRegularExpression>

namespace {

// Guards `hostAtual`: take it for every read and write, and hand out copies only.
QMutex hostMutex;
QString hostAtual;

template <class Column> QString texto(const PathSettings& path, Column column, const QString& padrao)
{
    const QString v = path.get(column).trimmed();
    return v.isEmpty() ? padrao : v;
}

// A key as stored: plain or encrypted; one that does not decrypt keeps the default.
template <class Column> QString chave(const PathSettings& path, Column column, const QString& padrao)
{
    const QString v = SecretStore::reveal(path.get(column)).trimmed();
    return v.isEmpty() ? padrao : v;
}

QString base(const MakerSettings& s, int porta)
{
    return (s.https ? QStringLiteral("https://") : QStringLiteral("http://")) + s.host + u':' + QString::number(porta);
}

} // namespace

MakerSettings MakerSettings::doPrograma()
{
    MakerSettings s;
    s.host = host_qvd_ws();
    // Without the local database the host is still filled in; only the settings row is skipped.
    if (!HasDm() || !dm().dblocal.Connected())
        return s;
    PathSettings path(dm().dblocal);
    s.https = path.get(PathField::SERVICOS_HTTPS);
    s.portaXML = PortaConfigurada(path, PathField::SERVICOS_Porta_XML, kPortaXML);
    s.portaJSON = PortaConfigurada(path, PathField::SERVICOS_Porta_JSON, kPortaJSON);
    s.portaTCP = PortaConfigurada(path, PathField::SERVICOS_Porta_TCP, kPortaTCP);
    s.cepPublico = texto(path, PathField::SERVICOS_CEP_Publico, kCEPPublico);
    // A loop, since several slashes may trail; ConsultaCEPPublico adds its own "/ws/" after this
    // text.
    while (s.cepPublico.endsWith(u'/'))
        s.cepPublico.chop(1);
    s.constanteChave = chave(path, PathField::SERVICOS_Constante_Chave, kConstanteChave);
    s.chaveJSON = chave(path, PathField::SERVICOS_Chave_JSON, kChaveJSON);
    // The column says "do not send", so its value is turned round here.
    s.enviarXMLNFCe = !path.get(PathField::SERVICOS_Nao_Enviar_XML_NFCe);
    return s;
}

QString MakerSettings::urlXML() const { return base(*this, portaXML); }

QString MakerSettings::urlJSON() const { return base(*this, portaJSON); }

QString host_qvd_ws()
{
    QMutexLocker lock(&hostMutex);
    return hostAtual;
}

void DefineHost_qvd_ws(const QString& host)
{
    // A name or an IPv4 address only: a scheme, port, path or user part from
    // the services list must not change where the requests go.
    static const QRegularExpression nome(QStringLiteral("^[A-Za-z0-9](?:[A-Za-z0-9.-]*[A-Za-z0-9])?$"));
    const QString h = host.trimmed();
    QMutexLocker lock(&hostMutex);
    // A refused text also drops the earlier host: after "ws.example", passing "ws.example:8080"
    // leaves it empty.
    hostAtual = nome.match(h).hasMatch() ? h : QString();
}
