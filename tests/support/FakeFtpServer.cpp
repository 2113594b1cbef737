/*
 * Each connection is served by one serve() call, which reads CRLF-ended command lines and answers
 * them in order until QUIT or the client hangs up. Login state and the passive data socket belong
 * to that call, while the files, the command log and the upload refusal are shared with the test's
 * calls under one mutex. A transfer needs a successful USER and PASS and then its own PASV, since
 * the listening data socket is closed after one STOR or RETR.
 */
#include "tests/support/FakeFtpServer.h"

#include <arpa/inet.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/socket.h>
#include <unistd.h>

#include <cctype>

namespace qvtest {

namespace {

void sendText(int fd, const std::string& text) { ::send(fd, text.data(), text.size(), MSG_NOSIGNAL); }

// Bytes received past the line end stay in `buffer` for the next call, so several commands
// arriving in one packet are handled one by one. False means the peer closed or the read failed;
// an unfinished line is not delivered.
bool readLine(int fd, std::string& buffer, std::string& line)
{
    for (;;) {
        const auto end = buffer.find("\r\n");
        if (end != std::string::npos) {
            line = buffer.substr(0, end);
            buffer.erase(0, end + 2);
            return true;
        }
        char chunk[512];
        const ssize_t n = ::recv(fd, chunk, sizeof chunk, 0);
        if (n <= 0)
            return false;
        buffer.append(chunk, static_cast<size_t>(n));
    }
}

// A listening data socket on 127.0.0.1; its port through `port`. -1 when
// none could be opened.
int listenData(int& port)
{
    const int fd = ::socket(AF_INET, SOCK_STREAM | SOCK_CLOEXEC, 0);
    if (fd < 0)
        return -1;
    // The zeroed address leaves the port at 0, so the system picks a free one, and getsockname()
    // reads it back after the bind.
    sockaddr_in a{};
    a.sin_family = AF_INET;
    a.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof a;
    if (::bind(fd, reinterpret_cast<sockaddr*>(&a), sizeof a) != 0 || ::listen(fd, 1) != 0
        || ::getsockname(fd, reinterpret_cast<sockaddr*>(&a), &len) != 0) {
        ::close(fd);
        return -1;
    }
    port = ntohs(a.sin_port);
    return fd;
}

// Waits at most 5 seconds, so a client that never opens its data connection cannot block the
// serving thread for good. Gives -1 on time-out or error.
int acceptData(int listening)
{
    pollfd p{listening, POLLIN, 0};
    if (::poll(&p, 1, 5000) <= 0)
        return -1;
    return ::accept(listening, nullptr, nullptr);
}

} // namespace

// The listener is the last member, so the mutex, files and account are already built when its
// callback can first run serve().
FakeFtpServer::FakeFtpServer(std::string user, std::string password)
    : user_(std::move(user)), password_(std::move(password)), listener_([this](int fd) { serve(fd); })
{}

// Stops the listener while the members that serve() uses still exist.
FakeFtpServer::~FakeFtpServer() { listener_.stop(); }

void FakeFtpServer::putFile(const std::string& name, const std::string& bytes)
{
    std::lock_guard<std::mutex> lock(mutex_);
    files_[name] = bytes;
}

std::optional<std::string> FakeFtpServer::file(const std::string& name) const
{
    std::lock_guard<std::mutex> lock(mutex_);
    const auto it = files_.find(name);
    if (it == files_.end())
        return std::nullopt;
    return it->second;
}

std::vector<std::string> FakeFtpServer::fileNames() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    std::vector<std::string> out;
    for (const auto& [name, bytes] : files_)
        out.push_back(name);
    return out;
}

std::vector<std::string> FakeFtpServer::commands() const
{
    std::lock_guard<std::mutex> lock(mutex_);
    return commands_;
}

void FakeFtpServer::refuseUploads(bool on)
{
    std::lock_guard<std::mutex> lock(mutex_);
    refuseUploads_ = on;
}

void FakeFtpServer::serve(int fd)
{
    sendText(fd, "220 Fake FTP\r\n");
    std::string buffer, line, user;
    bool logged = false;
    int data = -1;
    // Resetting to -1 makes repeated calls harmless: the same descriptor is never closed twice.
    auto closeData = [&data] {
        if (data >= 0)
            ::close(data);
        data = -1;
    };
    while (readLine(fd, buffer, line)) {
        const auto space = line.find(' ');
        // Without a blank, `space` is npos and the whole line becomes the verb, with an empty
        // argument.
        std::string verb = line.substr(0, space);
        for (char& c : verb)
            c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
        const std::string arg = space == std::string::npos ? std::string() : line.substr(space + 1);
        {
            // Recorded before the reply is sent, so a test that has read the reply finds the
            // command here. The verb is already in upper case, so "pass x" is masked too.
            std::lock_guard<std::mutex> lock(mutex_);
            commands_.push_back(verb == "PASS" ? "PASS ***" : line);
        }
        if (verb == "USER") {
            user = arg;
            sendText(fd, "331 Password required\r\n");
        } else if (verb == "PASS") {
            // A wrong PASS also ends an earlier login. USER, PASS and QUIT are tested before the
            // login check below and so work without one.
            logged = user == user_ && arg == password_;
            sendText(fd, logged ? "230 Logged in\r\n" : "530 Login incorrect\r\n");
        } else if (verb == "QUIT") {
            sendText(fd, "221 Bye\r\n");
            break;
        } else if (!logged) {
            sendText(fd, "530 Not logged in\r\n");
        } else if (verb == "TYPE") {
            sendText(fd, "200 Type set\r\n");
        } else if (verb == "PASV") {
            // A repeated PASV replaces the earlier listening socket.
            closeData();
            int port = 0;
            data = listenData(port);
            if (data < 0)
                sendText(fd, "425 Cannot open data connection\r\n");
            else
                sendText(fd, "227 Entering Passive Mode (127,0,0,1," + std::to_string(port / 256) + ","
                                 + std::to_string(port % 256) + ")\r\n");
        } else if (verb == "STOR" || verb == "RETR") {
            bool refuse = false;
            std::optional<std::string> stored;
            {
                // The file is copied under the lock, so the mutex is not held while waiting for
                // the client's data connection.
                std::lock_guard<std::mutex> lock(mutex_);
                refuse = verb == "STOR" && refuseUploads_;
                if (const auto it = files_.find(arg); it != files_.end())
                    stored = it->second;
            }
            // A missing PASV gets the same 550 or 553 as a missing file or a refused upload.
            if (data < 0 || refuse || (verb == "RETR" && !stored)) {
                closeData();
                sendText(fd, verb == "RETR" ? "550 No such file\r\n" : "553 Not allowed\r\n");
                continue;
            }
            sendText(fd, "150 Opening data connection\r\n");
            const int conn = acceptData(data);
            closeData();
            if (conn < 0) {
                sendText(fd, "425 No data connection\r\n");
                continue;
            }
            if (verb == "STOR") {
                std::string bytes;
                char chunk[4096];
                ssize_t n = 0;
                // In a STOR the client marks the end of the file by closing the data connection.
                while ((n = ::recv(conn, chunk, sizeof chunk, 0)) > 0)
                    bytes.append(chunk, static_cast<size_t>(n));
                std::lock_guard<std::mutex> lock(mutex_);
                files_[arg] = bytes;
            } else {
                sendText(conn, *stored);
            }
            ::close(conn);
            // Sent after the file is stored and the data connection closed: the close is the end
            // of file for a RETR, and a STOR's file can be read once 226 arrives.
            sendText(fd, "226 Transfer complete\r\n");
        } else if (verb == "DELE") {
            std::lock_guard<std::mutex> lock(mutex_);
            const bool found = files_.erase(arg) > 0;
            sendText(fd, found ? "250 Deleted\r\n" : "550 No such file\r\n");
        } else {
            sendText(fd, "502 Not implemented\r\n");
        }
    }
    // Releases a passive socket left by a client that left without a transfer.
    closeData();
}

} // namespace qvtest
