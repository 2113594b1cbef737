/*
 * Sends a job's bytes to a terminal device or over TCP without a print queue. Both senders open a
 * non-blocking descriptor, write until the system takes no more, then wait in Espera, whose event
 * loop is woken by a socket notifier or a timer. The limit is on time without progress, not on the
 * whole job, so a long job may take longer than `semProgressoMs`. EhPortaSerial and EnderecoDeRede
 * tell a caller which sender a printer name fits.
 */
#include "platform/rawspool/PrinterLine.h"

#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QSocketNotifier>
#include <QTimer>

#include <cerrno>
#include <cstring>

#include <fcntl.h>
#include <netdb.h>
#include <sys/ioctl.h>
#include <sys/socket.h>
#include <termios.h>
#include <unistd.h>

namespace qvrawspool {

namespace {

ResultadoEnvio recusa(EstadoEnvio e, const QString& mensagem) { return {e, mensagem}; }

// Runs the event loop until `pronto` says so, or until nothing happened
// for `semProgressoMs` (each signal connected by the caller to `progresso`
// starts the wait again); false on that time-out.
class Espera {
public:
    // Time-out and progress both end in quit(), so the mark set here is what lets `ate` tell them
    // apart.
    explicit Espera(int semProgressoMs)
    {
        limite_.setSingleShot(true);
        limite_.setInterval(semProgressoMs);
        QObject::connect(&limite_, &QTimer::timeout, &loop_, [this] {
            esgotado_ = true;
            loop_.quit();
        });
    }
    // Something moved: wait again from now, or stop when `pronto` holds.
    void progresso() { loop_.quit(); }
    // Tests `pronto` before each wait, so a condition that already holds returns at once.
    // `progresso` leaves no mark of its own, so a handler must first set the state that `pronto`
    // reads; a wake-up with the condition still false starts the full time again.
    template <class Pronto> bool ate(Pronto pronto)
    {
        // The timer can still be running after a wait that succeeded and fire later, so an old
        // mark is cleared here.
        esgotado_ = false;
        while (!pronto()) {
            limite_.start();
            // Clicks and keys stay queued while timers, sockets and repaints go on, so the user
            // cannot start another action in the middle of a job.
            loop_.exec(QEventLoop::ExcludeUserInputEvents);
            if (esgotado_)
                return pronto();
        }
        return true;
    }

private:
    QEventLoop loop_;
    QTimer limite_;
    bool esgotado_ = false;
};

// The system's speed codes need not equal the bits per second, hence the table. B0 marks a speed
// that is not in it: 14400 gives B0 and `ajustarLinha` refuses it.
speed_t velocidadeDoSistema(int bits)
{
    static const std::pair<int, speed_t> kVelocidades[] = {
        {1200, B1200},   {2400, B2400},   {4800, B4800},     {9600, B9600},     {19200, B19200},
        {38400, B38400}, {57600, B57600}, {115200, B115200}, {230400, B230400},
    };
    for (const auto& [v, s] : kVelocidades)
        if (v == bits)
            return s;
    return B0;
}

// The line raw (no output processing, no echo, no signals), at its speed
// and framing, with no modem control and no flow control.
bool ajustarLinha(int fd, const LinhaSerial& linha, QString& erro)
{
    const speed_t velocidade = velocidadeDoSistema(linha.velocidade > 0 ? linha.velocidade : 9600);
    if (velocidade == B0) {
        erro = QStringLiteral("velocidade %1 não suportada").arg(linha.velocidade);
        return false;
    }
    termios t{};
    if (::tcgetattr(fd, &t) != 0) {
        erro = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    ::cfmakeraw(&t);
    // The settings start from what the port had before, so the old framing is cleared first;
    // otherwise a leftover CSTOPB or PARODD would mix with the new one. For 7 bits and 'E' the
    // result is CS7 | PARENB, and 'O' adds PARODD.
    t.c_cflag &= ~static_cast<tcflag_t>(CSIZE | PARENB | PARODD | CSTOPB | CRTSCTS);
    switch (linha.bitsDeDados) {
    case 5: t.c_cflag |= CS5; break;
    case 6: t.c_cflag |= CS6; break;
    case 7: t.c_cflag |= CS7; break;
    default: t.c_cflag |= CS8; break;
    }
    if (linha.paridade == 'E' || linha.paridade == 'O')
        t.c_cflag |= PARENB | (linha.paridade == 'O' ? PARODD : 0);
    if (linha.bitsDeParada == 2)
        t.c_cflag |= CSTOPB;
    t.c_cflag |= CLOCAL | CREAD;
    // With IXON left on, a stop character coming from the printer would pause the output.
    t.c_iflag &= ~static_cast<tcflag_t>(IXON | IXOFF | IXANY);
    ::cfsetispeed(&t, velocidade);
    ::cfsetospeed(&t, velocidade);
    if (::tcsetattr(fd, TCSANOW, &t) != 0) {
        erro = QString::fromLocal8Bit(std::strerror(errno));
        return false;
    }
    return true;
}

// Bytes the line still holds to send.
int naFila(int fd)
{
    int n = 0;
    // A failed query counts as an empty queue, so a device that cannot answer it does not hold up
    // the end of the job.
    return ::ioctl(fd, TIOCOUTQ, &n) == 0 ? n : 0;
}

} // namespace

bool EhPortaSerial(const QString& caminho)
{
    // Links are followed to the real device; a path that does not exist gives an empty name.
    const QByteArray nome = QFileInfo(caminho).canonicalFilePath().toLocal8Bit();
    if (nome.isEmpty())
        return false;
    // O_NONBLOCK keeps the open from waiting for a carrier signal, and O_NOCTTY keeps the port
    // from becoming the program's controlling terminal.
    const int fd = ::open(nome.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return false;
    const bool tty = ::isatty(fd) == 1;
    ::close(fd);
    return tty;
}

ResultadoEnvio EnviarPorPortaSerial(const QString& caminho, const QByteArray& dados, const LinhaSerial& linha,
                                    int semProgressoMs)
{
    const QByteArray nome = QFile::encodeName(caminho);
    const int fd = ::open(nome.constData(), O_WRONLY | O_NOCTTY | O_NONBLOCK | O_CLOEXEC);
    if (fd < 0)
        return recusa(errno == ENOENT ? EstadoEnvio::ImpressoraNaoEncontrada : EstadoEnvio::Falhou,
                      caminho + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
    // Declared before the notifier so that it runs after the notifier is destroyed: the descriptor
    // must stay open while it is being watched.
    const auto fechar = qScopeGuard([fd] { ::close(fd); });
    QString erro;
    if (!ajustarLinha(fd, linha, erro))
        return recusa(EstadoEnvio::Falhou, caminho + QStringLiteral(": ") + erro);

    // Written as the line takes it: a full line waits for room (the
    // notifier) and the event loop keeps running meanwhile.
    Espera espera(semProgressoMs);
    QSocketNotifier livre(fd, QSocketNotifier::Write);
    livre.setEnabled(false);
    bool temEspaco = false;
    QObject::connect(&livre, &QSocketNotifier::activated, &livre, [&] {
        // The notifier would fire again and again while the line has room, so it is switched off
        // until the next full line.
        livre.setEnabled(false);
        temEspaco = true;
        espera.progresso();
    });
    qsizetype feito = 0;
    while (feito < dados.size()) {
        // A write may take only part: if 1000 of 4096 bytes go, the next one starts at byte 1000.
        const ssize_t n = ::write(fd, dados.constData() + feito, static_cast<size_t>(dados.size() - feito));
        if (n > 0) {
            feito += n;
            continue;
        }
        if (n < 0 && errno != EAGAIN && errno != EINTR)
            return recusa(EstadoEnvio::Falhou,
                          caminho + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(errno)));
        temEspaco = false;
        livre.setEnabled(true);
        if (!espera.ate([&] { return temEspaco; }))
            return recusa(EstadoEnvio::Falhou, caminho + QStringLiteral(": a impressora não recebeu os dados"));
    }
    // The job ends when the line has sent it all (a closed port would drop
    // what it still holds).
    QTimer vez;
    // The queue sends no signal as it empties, so it is looked at every 20 ms. Each tick also
    // restarts the time-out in Espera, which is why `parado` measures the stall separately.
    vez.setInterval(20);
    QObject::connect(&vez, &QTimer::timeout, &vez, [&espera] { espera.progresso(); });
    vez.start();
    int antes = naFila(fd);
    QElapsedTimer parado;
    parado.start();
    // Only a shrinking queue restarts `parado`: going from 300 to 280 bytes does, staying at 280
    // beyond the limit ends the wait. That stall also makes `ate` return true, so the queue is
    // read once more below to tell it from a finished job.
    const bool esvaziou = espera.ate([&] {
        const int agora = naFila(fd);
        if (agora < antes) {
            antes = agora;
            parado.restart();
        }
        return agora == 0 || parado.elapsed() > semProgressoMs;
    });
    if (!esvaziou || naFila(fd) > 0)
        return recusa(EstadoEnvio::Falhou, caminho + QStringLiteral(": a impressora não recebeu os dados"));
    return {};
}

std::optional<EnderecoRede> EnderecoDeRede(const QString& impressora)
{
    static const QRegularExpression socket(
        QStringLiteral("^socket://([^/:\\s]+|\\[[0-9A-Fa-f:.]+\\])(?::(\\d{1,5}))?/?$"));
    static const QRegularExpression hostPorta(QStringLiteral("^([A-Za-z0-9.\\-]+|\\[[0-9A-Fa-f:.]+\\]):(\\d{1,5})$"));
    QRegularExpressionMatch m = socket.match(impressora.trimmed());
    if (!m.hasMatch())
        m = hostPorta.match(impressora.trimmed());
    if (!m.hasMatch())
        return std::nullopt;
    EnderecoRede e;
    e.host = m.captured(1);
    // The brackets only part an IPv6 address from its port; getaddrinfo wants it bare, so "[::1]"
    // becomes "::1".
    if (e.host.startsWith(u'['))
        e.host = e.host.mid(1, e.host.size() - 2);
    if (!m.captured(2).isEmpty()) {
        // Five digits can exceed a port number: "host:70000" matches the pattern but yields no
        // address.
        const int porta = m.captured(2).toInt();
        if (porta < 1 || porta > 65535)
            return std::nullopt;
        e.porta = static_cast<quint16>(porta);
    }
    return e;
}

ResultadoEnvio EnviarPelaRede(const EnderecoRede& destino, const QByteArray& dados, int semProgressoMs)
{
    const QString nome = destino.host + u':' + QString::number(destino.porta);
    auto erroDoSistema = [&nome](int e) {
        return nome + QStringLiteral(": ") + QString::fromLocal8Bit(std::strerror(e));
    };
    addrinfo dica{};
    dica.ai_family = AF_UNSPEC;
    dica.ai_socktype = SOCK_STREAM;
    addrinfo* enderecos = nullptr;
    const QByteArray host = destino.host.toUtf8();
    const QByteArray porta = QByteArray::number(destino.porta);
    if (const int e = ::getaddrinfo(host.constData(), porta.constData(), &dica, &enderecos); e != 0)
        return recusa(EstadoEnvio::ImpressoraNaoEncontrada,
                      nome + QStringLiteral(": ") + QString::fromLocal8Bit(::gai_strerror(e)));
    const auto liberar = qScopeGuard([enderecos] { ::freeaddrinfo(enderecos); });

    Espera espera(semProgressoMs);
    // Each address that fails overwrites this, so the message gives the reason of the last one
    // tried.
    int ultimoErro = ECONNREFUSED;
    for (const addrinfo* a = enderecos; a; a = a->ai_next) {
        const int fd = ::socket(a->ai_family, a->ai_socktype | SOCK_NONBLOCK | SOCK_CLOEXEC, a->ai_protocol);
        if (fd < 0) {
            ultimoErro = errno;
            continue;
        }
        const auto fechar = qScopeGuard([fd] { ::close(fd); });
        QSocketNotifier livre(fd, QSocketNotifier::Write);
        bool pronto = false;
        QObject::connect(&livre, &QSocketNotifier::activated, &livre, [&] {
            livre.setEnabled(false);
            pronto = true;
            espera.progresso();
        });
        // Waits until the socket takes bytes again (or the connection is made).
        auto aguardar = [&] {
            pronto = false;
            livre.setEnabled(true);
            return espera.ate([&] { return pronto; });
        };
        // A new notifier starts enabled; it is kept quiet until `aguardar` clears `pronto` and
        // turns it on.
        livre.setEnabled(false);
        if (::connect(fd, a->ai_addr, a->ai_addrlen) != 0) {
            if (errno != EINPROGRESS) {
                ultimoErro = errno;
                continue;
            }
            // Every address gets the full wait, so two silent ones take about 20 seconds at the
            // default limit.
            if (!aguardar()) {
                ultimoErro = ETIMEDOUT;
                continue;
            }
            // The socket becomes writable when the attempt ends either way; SO_ERROR says whether
            // it connected.
            int e = 0;
            socklen_t n = sizeof e;
            ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &e, &n);
            if (e != 0) {
                ultimoErro = e;
                continue;
            }
        }
        // Connected: a failure from here on is this printer's, not the address's.
        qsizetype feito = 0;
        // Trying another address after this point could print the start of the job twice, so
        // errors return at once.
        while (feito < dados.size()) {
            // MSG_NOSIGNAL turns a connection closed by the printer into an EPIPE error instead of
            // a signal that would end the program.
            const ssize_t n =
                ::send(fd, dados.constData() + feito, static_cast<size_t>(dados.size() - feito), MSG_NOSIGNAL);
            if (n > 0) {
                feito += n;
                continue;
            }
            if (n < 0 && errno != EAGAIN && errno != EINTR)
                return recusa(EstadoEnvio::Falhou, erroDoSistema(errno));
            if (!aguardar())
                return recusa(EstadoEnvio::Falhou, nome + QStringLiteral(": a impressora não recebeu os dados"));
        }
        ::shutdown(fd, SHUT_WR); // the printer reads the end of the job
        return {};
    }
    return recusa(EstadoEnvio::Falhou, erroDoSistema(ultimoErro));
}

} // namespace qvrawspool
