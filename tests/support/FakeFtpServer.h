#pragma once
// An FTP server for tests on 127.0.0.1 (a free port): one account, files
// kept in memory, passive transfers only. It answers USER, PASS, TYPE, PASV,
// STOR, RETR, DELE and QUIT and records every command line (PASS masked).
#include "tests/support/LoopbackListener.h"

#include <map>
#include <mutex>
#include <optional>
#include <string>
#include <vector>

namespace qvtest {

class FakeFtpServer {
public:
    FakeFtpServer(std::string user, std::string password);
    ~FakeFtpServer();

    int port() const { return listener_.port(); }

    // The files of the account.
    void putFile(const std::string& name, const std::string& bytes);
    std::optional<std::string> file(const std::string& name) const;
    std::vector<std::string> fileNames() const;
    // Command lines received, in order ("PASS ***").
    std::vector<std::string> commands() const;
    // STOR is refused ("553") while set.
    void refuseUploads(bool on);

private:
    void serve(int fd);

    std::string user_, password_;
    mutable std::mutex mutex_;
    std::map<std::string, std::string> files_;
    std::vector<std::string> commands_;
    bool refuseUploads_ = false;
    LoopbackListener listener_;
};

} // namespace qvtest
