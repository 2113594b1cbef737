/*
 * Speaks FTP over one control connection that the client keeps, plus a short-lived data connection
 * for each transfer. Commands go out one line at a time and each is followed by reading its reply,
 * so both sides stay in step; bytes received beyond the current line wait in a buffer for the next
 * read. Connect must come before any other command, and a transfer runs as PASV, the transfer
 * command, the data, then a closing reply. Sockets are polled before each read or write, and
 * failures surface as FtpError.
 */
#include "platform/ftp/FtpClient.h"

#include <arpa/inet.h>
#include <cerrno>
#include <cstring>
#include <fcntl.h>
#include <netdb.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <regex>

namespace qvftp {

namespace {

// Stops at 0 once the deadline has passed: poll takes a negative time-out as "wait for ever".
int msLeft(std::chrono::steady_clock::time_point deadline)
{
    const auto left =
        std::chrono::duration_cast<std::chrono::milliseconds>(deadline - std::chrono::steady_clock::now());
    return left.count() > 0 ? static_cast<int>(left.count()) : 0;
}

// Returns when poll reports anything on the descriptor, errors and hang-ups included; the caller's
// next socket call then finds out which.
void waitFor(int fd, short events, std::chrono::milliseconds timeout, const char* what)
{
    pollfd p{fd, events, 0};
    int r = 0;
    do {
        r = ::poll(&p, 1, static_cast<int>(timeout.count()));
    } while (r < 0 && errno == EINTR);
    if (r == 0)
        throw FtpError(std::string("FTP: tempo esgotado ") + what);
    if (r < 0)
        throw FtpError(std::string("FTP: ") + std::strerror(errno));
}

// A TCP connection to an IPv4 address within the time-out.
int connectTo(const std::string& host, int port, std::chrono::milliseconds timeout)
{
    addrinfo hints{};
    // Asking for IPv4 only is what makes the cast to sockaddr_in below valid. Only the first
    // address found is tried, and it is copied before the list is freed.
    hints.ai_family = AF_INET;
    hints.ai_socktype = SOCK_STREAM;
    addrinfo* found = nullptr;
    if (::getaddrinfo(host.c_str(), std::to_string(port).c_str(), &hints, &found) != 0 || !found)
        throw FtpError("FTP: servidor não encontrado: " + host);
    const sockaddr_in addr = *reinterpret_cast<const sockaddr_in*>(found->ai_addr);
    ::freeaddrinfo(found);

    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        throw FtpError(std::string("FTP: ") + std::strerror(errno));
    // Non-blocking during the connect, so that poll and not the system decides how long to wait;
    // the saved flags are put back once connected.
    const int flags = ::fcntl(fd, F_GETFL);
    ::fcntl(fd, F_SETFL, flags | O_NONBLOCK);
    if (::connect(fd, reinterpret_cast<const sockaddr*>(&addr), sizeof addr) != 0 && errno != EINPROGRESS) {
        // Copied before close, which may overwrite errno.
        const std::string reason = std::strerror(errno);
        ::close(fd);
        throw FtpError("FTP: " + reason);
    }
    try {
        waitFor(fd, POLLOUT, timeout, "ao conectar");
    } catch (...) {
        ::close(fd);
        throw;
    }
    // A socket also turns writable when the connect has failed, so SO_ERROR gives the real
    // outcome.
    int error = 0;
    socklen_t len = sizeof error;
    ::getsockopt(fd, SOL_SOCKET, SO_ERROR, &error, &len);
    if (error != 0) {
        ::close(fd);
        throw FtpError(std::string("FTP: ") + std::strerror(error));
    }
    ::fcntl(fd, F_SETFL, flags);
    // The caller owns the descriptor and must close it.
    return fd;
}

// send may take only part of the bytes, so the loop goes on from `sent`. The time-out applies to
// each wait, not to the whole transfer.
void sendAll(int fd, const std::string& bytes, std::chrono::milliseconds timeout)
{
    size_t sent = 0;
    while (sent < bytes.size()) {
        waitFor(fd, POLLOUT, timeout, "ao enviar");
        // MSG_NOSIGNAL turns a write to a closed connection into an error return; otherwise
        // SIGPIPE could end the process.
        const ssize_t n = ::send(fd, bytes.data() + sent, bytes.size() - sent, MSG_NOSIGNAL);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            throw FtpError(std::string("FTP: ") + std::strerror(errno));
        }
        sent += static_cast<size_t>(n);
    }
}

// Reads until the peer closes; a silence longer than the time-out fails.
std::string readAll(int fd, std::chrono::milliseconds timeout)
{
    std::string out;
    char chunk[8192];
    for (;;) {
        waitFor(fd, POLLIN, timeout, "ao receber");
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n < 0) {
            if (errno == EINTR || errno == EAGAIN)
                continue;
            throw FtpError(std::string("FTP: ") + std::strerror(errno));
        }
        // The peer closing is how the end of the file is marked; whether the file is complete is
        // told by the reply read afterwards.
        if (n == 0)
            return out;
        out.append(chunk, static_cast<size_t>(n));
    }
}

// Closes a data connection on every way out of a transfer, exceptions included; an fd of -1 means
// there is nothing to close.
struct Socket {
    int fd;
    ~Socket()
    {
        if (fd >= 0)
            ::close(fd);
    }
};

// No line breaks in a command's argument: a name never becomes a command.
void checkArgument(const std::string& s)
{
    if (s.find_first_of("\r\n") != std::string::npos)
        throw FtpError("FTP: nome inválido");
}

} // namespace

FtpClient::FtpClient(FtpAccount account) : account_(std::move(account)) {}

FtpClient::~FtpClient() { closeControl(); }

// Can be called again when already closed. The buffer goes too, or leftover bytes would be read as
// replies on the next connection.
void FtpClient::closeControl()
{
    if (control_ >= 0)
        ::close(control_);
    control_ = -1;
    buffer_.clear();
}

std::string FtpClient::readLine()
{
    // One deadline covers the whole line, so a server sending a byte now and then can't stretch
    // the wait.
    const auto deadline = std::chrono::steady_clock::now() + account_.timeout;
    for (;;) {
        const size_t end = buffer_.find('\n');
        if (end != std::string::npos) {
            std::string line = buffer_.substr(0, end);
            // What follows the line break stays for the next call: from "220 a\r\n331" this
            // returns "220 a" and keeps "331".
            buffer_.erase(0, end + 1);
            if (!line.empty() && line.back() == '\r')
                line.pop_back();
            return line;
        }
        waitFor(control_, POLLIN, std::chrono::milliseconds(msLeft(deadline)), "aguardando resposta");
        char chunk[1024];
        const ssize_t n = ::recv(control_, chunk, sizeof chunk, 0);
        if (n < 0 && (errno == EINTR || errno == EAGAIN))
            continue;
        if (n <= 0)
            throw FtpError("FTP: conexão encerrada pelo servidor");
        buffer_.append(chunk, static_cast<size_t>(n));
    }
}

FtpClient::Reply FtpClient::readReply()
{
    // "123 text", or "123-text" ... up to the line "123 text".
    std::string line = readLine();
    // Checked before stoi, which would throw something other than FtpError on text without digits.
    if (line.size() < 3 || !std::all_of(line.begin(), line.begin() + 3, [](char c) { return c >= '0' && c <= '9'; }))
        throw FtpError("FTP: resposta inválida: " + line);
    Reply r{std::stoi(line.substr(0, 3)), line};
    // For "220-Hello" the lines are skipped until one starts with "220 ", and that last line
    // becomes the text.
    if (line.size() > 3 && line[3] == '-') {
        const std::string last = line.substr(0, 3) + ' ';
        do
            line = readLine();
        while (line.compare(0, 4, last) != 0);
        r.text = line;
    }
    return r;
}

// Reads exactly one reply per command. A transfer has a second one, which its method must read, or
// every later command would get the reply of the one before.
FtpClient::Reply FtpClient::command(const std::string& line)
{
    if (control_ < 0)
        throw FtpError("FTP: não conectado");
    sendAll(control_, line + "\r\n", account_.timeout);
    return readReply();
}

// The first digit is the reply's class: 226 / 100 is 2, success.
FtpClient::Reply FtpClient::expect(const std::string& line, int firstDigit)
{
    const Reply r = command(line);
    if (r.code / 100 != firstDigit)
        throw FtpError("FTP: " + r.text);
    return r;
}

void FtpClient::Connect()
{
    checkArgument(account_.user);
    checkArgument(account_.password);
    // Connecting again drops the previous connection first.
    closeControl();
    control_ = connectTo(account_.host, account_.port, account_.timeout);
    try {
        const Reply hello = readReply();
        if (hello.code / 100 != 2)
            throw FtpError("FTP: " + hello.text);
        const Reply user = command("USER " + account_.user);
        // 331 asks for the password; a 2xx reply means the user name was enough, so PASS is
        // skipped.
        if (user.code == 331)
            expect("PASS " + account_.password, 2);
        else if (user.code / 100 != 2)
            throw FtpError("FTP: " + user.text);
        expect("TYPE I", 2);
    } catch (...) {
        // After a failed login nothing stays half open, and Connected() is false.
        closeControl();
        throw;
    }
}

int FtpClient::openPassive()
{
    const Reply r = expect("PASV", 2);
    // Only the last two numbers are used, as the high and low byte of the port: "19,137" gives 19
    // * 256 + 137 = 5001.
    static const std::regex numbers(R"((\d+),(\d+),(\d+),(\d+),(\d+),(\d+))");
    std::smatch m;
    if (r.code != 227 || !std::regex_search(r.text, m, numbers))
        throw FtpError("FTP: " + r.text);
    // The data connection goes to the control connection's host: an address
    // in the reply never sends data elsewhere.
    const int port = std::stoi(m[5]) * 256 + std::stoi(m[6]);
    return connectTo(account_.host, port, account_.timeout);
}

void FtpClient::Put(const std::string& bytes, const std::string& remote)
{
    checkArgument(remote);
    // The data connection is opened before STOR is sent, and the 1xx reply must arrive before any
    // data goes out.
    Socket data{openPassive()};
    const Reply start = command("STOR " + remote);
    if (start.code / 100 != 1)
        throw FtpError("FTP: " + start.text);
    sendAll(data.fd, bytes, account_.timeout);
    ::close(data.fd);
    // Closing told the server the file is over, and it must happen before waiting for the final
    // reply. With -1 the destructor won't close the same number twice.
    data.fd = -1;
    const Reply done = readReply();
    if (done.code / 100 != 2)
        throw FtpError("FTP: " + done.text);
}

std::string FtpClient::Get(const std::string& remote)
{
    checkArgument(remote);
    Socket data{openPassive()};
    const Reply start = command("RETR " + remote);
    if (start.code / 100 != 1)
        throw FtpError("FTP: " + start.text);
    std::string bytes = readAll(data.fd, account_.timeout);
    // Bytes already received are discarded when this reply isn't 2xx, so a cut transfer isn't
    // returned as a file.
    const Reply done = readReply();
    if (done.code / 100 != 2)
        throw FtpError("FTP: " + done.text);
    return bytes;
}

void FtpClient::Delete(const std::string& remote)
{
    checkArgument(remote);
    expect("DELE " + remote, 2);
}

void FtpClient::Disconnect()
{
    if (control_ < 0)
        return;
    try {
        // The reply's code is ignored, and an FtpError here doesn't stop the close.
        command("QUIT");
    } catch (const FtpError&) {
        // Closing anyway.
    }
    closeControl();
}

} // namespace qvftp
