#include "core/MakerSettings.h"

#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/udm.h"

#include <QMutex>
#include <QMutexLocker>

namespace {

QMutex hostMutex;
QString hostAtual;

template <class Column> int porta(const PathSettings& path, Column column, int padrao)
{
    const int p = path.get(column);
    return p > 0 && p < 65536 ? p : padrao;
}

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
    if (!HasDm() || !dm().dblocal.Connected())
        return s;
    PathSettings path(dm().dblocal);
    s.https = path.get(PathField::SERVICOS_HTTPS);
    s.portaXML = porta(path, PathField::SERVICOS_Porta_XML, kPortaXML);
    s.portaJSON = porta(path, PathField::SERVICOS_Porta_JSON, kPortaJSON);
    s.portaTCP = porta(path, PathField::SERVICOS_Porta_TCP, kPortaTCP);
    s.cepPublico = texto(path, PathField::SERVICOS_CEP_Publico, kCEPPublico);
    while (s.cepPublico.endsWith(u'/'))
        s.cepPublico.chop(1);
    s.constanteChave = chave(path, PathField::SERVICOS_Constante_Chave, kConstanteChave);
    s.chaveJSON = chave(path, PathField::SERVICOS_Chave_JSON, kChaveJSON);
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
    QMutexLocker lock(&hostMutex);
    hostAtual = host.trimmed();
}
