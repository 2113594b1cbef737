/*
 * Finds IPv4 addresses and host names through Qt and the system resolver, and tests ports by
 * opening a TCP connection and dropping it. The calls block the calling thread until they have an
 * answer or give up. The internet check builds on the port probe, with its target taken from the
 * settings.
 */
#include "core/NetworkProbes.h"

#include "core/LanSettings.h"

#include <QHostAddress>
#include <QHostInfo>
#include <QNetworkInterface>
#include <QTcpSocket>

#include <arpa/inet.h>
#include <netdb.h>
#include <netinet/in.h>
#include <sys/socket.h>

namespace {

bool isIPv4(const QHostAddress& a) { return a.protocol() == QAbstractSocket::IPv4Protocol; }

QString firstIPv4(const QList<QHostAddress>& addresses)
{
    for (const QHostAddress& a : addresses)
        if (isIPv4(a))
            return a.toString();
    return {};
}

} // namespace

QString IPLocal()
{
    for (const QNetworkInterface& i : QNetworkInterface::allInterfaces()) {
        const auto flags = i.flags();
        if (!flags.testFlag(QNetworkInterface::IsUp) || flags.testFlag(QNetworkInterface::IsLoopBack))
            continue;
        for (const QNetworkAddressEntry& e : i.addressEntries())
            if (isIPv4(e.ip()) && !e.ip().isLoopback())
                return e.ip().toString();
    }
    // May still be a loopback address, since this fallback does not filter them.
    return firstIPv4(QHostInfo::fromName(QHostInfo::localHostName()).addresses());
}

QString IPDoHost(const QString& host)
{
    const QString name = host.trimmed();
    if (name.isEmpty())
        return IPLocal();
    QHostAddress literal;
    // A literal address skips name resolution; an IPv6 one gives an empty text.
    if (literal.setAddress(name))
        return isIPv4(literal) ? literal.toString() : QString();
    return firstIPv4(QHostInfo::fromName(name).addresses());
}

QString NomeDoHostPorIP(const QString& ip)
{
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    if (::inet_pton(AF_INET, ip.trimmed().toLatin1().constData(), &addr.sin_addr) != 1)
        return {};
    char name[NI_MAXHOST];
    // NI_NAMEREQD makes the lookup fail when there is no name, instead of returning the address as
    // text.
    if (::getnameinfo(reinterpret_cast<const sockaddr*>(&addr), sizeof addr, name, sizeof name, nullptr, 0, NI_NAMEREQD)
        != 0)
        return {};
    return QString::fromLocal8Bit(name);
}

bool TestaPorta(const QString& host, int port, int timeoutMs)
{
    // The range is checked before the cast to 16 bits, where 65616 would wrap to 80.
    if (host.trimmed().isEmpty() || port <= 0 || port > 65535 || timeoutMs <= 0)
        return false;
    QTcpSocket socket;
    socket.connectToHost(host.trimmed(), static_cast<quint16>(port), QIODevice::ReadWrite,
                         QAbstractSocket::IPv4Protocol);
    const bool connected = socket.waitForConnected(timeoutMs);
    socket.abort();
    return connected;
}

bool TestaHostPorta80(const QString& host) { return TestaPorta(host, 80, kInternetProbeTimeoutMs); }

bool TemInternet(const std::function<bool()>& probe)
{
    // Stops at the first success; with the 200 ms probe, three failures wait about 600 ms.
    for (int attempt = 0; attempt < 3; ++attempt)
        if (probe())
            return true;
    return false;
}

bool TemInternet()
{
    const LanSettings s = LanSettings::doPrograma();
    // Settings are read once for all tries; capturing them by reference works because the probe
    // runs only during this call.
    return TemInternet([&s] { return TestaPorta(s.internetHost, s.internetPorta, kInternetProbeTimeoutMs); });
}
