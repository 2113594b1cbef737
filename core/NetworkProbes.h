#pragma once
// What the workstation knows of itself and of the network: its IPv4
// address, name and address resolution (IPv4 only), and quick TCP probes
// bounded by a connect time-out, run before talking to the shop's server
// and to the outside world. Nothing here throws: failures give an empty
// text or false.
#include <QString>

#include <functional>

// The first IPv4 address of the machine's interfaces that is not a loopback
// address ("192.168.0.15"); the address of the host name only when no
// interface has one (Debian maps the host name to 127.0.1.1).
QString IPLocal();
// The first IPv4 address of a host name, dotted; the workstation's own
// address (IPLocal) for an empty name; empty when the name does not resolve.
QString IPDoHost(const QString& host);
// The name of a dotted IPv4 address (reverse lookup); empty when it has none.
QString NomeDoHostPorIP(const QString& ip);

// True when a TCP connection to host:port is accepted within timeoutMs
// (name resolution included); nothing is sent.
bool TestaPorta(const QString& host, int port, int timeoutMs);
// TestaPorta on port 80 with 200 ms.
bool TestaHostPorta80(const QString& host);

// Whether the outside world answers: a 200 ms probe of the settings'
// INTERNET_Teste_Host / INTERNET_Teste_Porta (LanSettings), tried up to
// three times until one connects.
bool TemInternet();
// The same three tries with a given probe.
bool TemInternet(const std::function<bool()>& probe);

constexpr int kInternetProbeTimeoutMs = 200;
