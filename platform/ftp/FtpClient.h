#pragma once
// A small FTP client: login (USER, PASS), binary mode (TYPE I), passive
// transfers (PASV with STOR and RETR), DELE and QUIT, over IPv4. Every
// connect, read and write has a time-out. Failures throw FtpError with the
// server's reply or the system's reason.
#include <chrono>
#include <stdexcept>
#include <string>

namespace qvftp {

class FtpError : public std::runtime_error {
public:
    using std::runtime_error::runtime_error;
};

struct FtpAccount {
    std::string host; // name or IPv4 address
    int port = 21;
    std::string user;
    std::string password;
    std::chrono::milliseconds timeout{15000};
};

class FtpClient {
public:
    explicit FtpClient(FtpAccount account);
    ~FtpClient();
    FtpClient(const FtpClient&) = delete;
    FtpClient& operator=(const FtpClient&) = delete;

    // Connects, logs in and switches to binary mode.
    void Connect();
    bool Connected() const { return control_ >= 0; }
    // Stores the bytes under `remote` (replacing a file of that name).
    void Put(const std::string& bytes, const std::string& remote);
    // The bytes of `remote`.
    std::string Get(const std::string& remote);
    void Delete(const std::string& remote);
    // QUIT when connected, then closes; never throws.
    void Disconnect();

private:
    struct Reply {
        int code = 0;
        std::string text;
    };
    Reply command(const std::string& line);
    Reply readReply();
    Reply expect(const std::string& line, int firstDigit);
    int openPassive();
    std::string readLine();
    void closeControl();

    FtpAccount account_;
    int control_ = -1;
    std::string buffer_;
};

} // namespace qvftp
