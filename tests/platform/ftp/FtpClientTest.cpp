// The FTP client against the in-memory FTP server, and against peers that
// refuse or stay silent.
#include "platform/ftp/FtpClient.h"
#include "tests/support/FakeFtpServer.h"
#include "tests/support/LoopbackListener.h"

#include <gtest/gtest.h>

#include <sys/socket.h>
#include <thread>

namespace {

using qvftp::FtpAccount;
using qvftp::FtpClient;
using qvftp::FtpError;

// The default password matches the one the fake servers are built with, so a test passes its own
// only to be refused. The two-second timeout keeps a stuck exchange from hanging the run.
FtpAccount account(int port, std::string password = "s3nha")
{
    FtpAccount a;
    a.host = "127.0.0.1";
    a.port = port;
    a.user = "loja";
    a.password = std::move(password);
    a.timeout = std::chrono::milliseconds(2000);
    return a;
}

TEST(FtpClient, StoresFetchesAndDeletes)
{
    qvtest::FakeFtpServer server("loja", "s3nha");
    FtpClient ftp(account(server.port()));
    ftp.Connect();
    // The zero byte needs the explicit length of 6. Together with the CR LF it shows that nothing
    // is treated as text, and the 100000 further bytes make the transfer longer than a small
    // buffer.
    std::string binary("a\0b\r\nc", 6);
    binary += std::string(100000, 'x');
    ftp.Put(binary, "pedido.xml");
    EXPECT_EQ(server.file("pedido.xml"), binary);
    EXPECT_EQ(ftp.Get("pedido.xml"), binary);
    ftp.Delete("pedido.xml");
    EXPECT_FALSE(server.file("pedido.xml"));
    // The file is gone, so both calls are refused by the server. The DELE that follows the failed
    // RETR in the command list shows that a refusal leaves the session usable.
    EXPECT_THROW(ftp.Get("pedido.xml"), FtpError);
    EXPECT_THROW(ftp.Delete("pedido.xml"), FtpError);
    ftp.Disconnect();
    EXPECT_FALSE(ftp.Connected());
    const std::vector<std::string> expected = {"USER loja",
                                               "PASS ***",
                                               "TYPE I",
                                               "PASV",
                                               "STOR pedido.xml",
                                               "PASV",
                                               "RETR pedido.xml",
                                               "DELE pedido.xml",
                                               "PASV",
                                               "RETR pedido.xml",
                                               "DELE pedido.xml",
                                               "QUIT"};
    EXPECT_EQ(server.commands(), expected);
}

TEST(FtpClient, RefusalsAndBadNames)
{
    qvtest::FakeFtpServer server("loja", "s3nha");
    FtpClient wrong(account(server.port(), "outra"));
    EXPECT_THROW(wrong.Connect(), FtpError);
    // A login that fails must not leave the client reporting a connection, even though the server
    // was reached.
    EXPECT_FALSE(wrong.Connected());

    FtpClient ftp(account(server.port()));
    ftp.Connect();
    server.refuseUploads(true);
    EXPECT_THROW(ftp.Put("x", "pedido.xml"), FtpError);
    // Sent as it stands, this name would reach the server as two lines, DELE a and DELE b.
    EXPECT_THROW(ftp.Delete("a\r\nDELE b"), FtpError) << "a name never carries a second command";
    ftp.Disconnect();
    EXPECT_FALSE(server.file("pedido.xml"));

    FtpClient nobody(account(1)); // nothing listens on port 1
    EXPECT_THROW(nobody.Connect(), FtpError);
}

TEST(FtpClient, ASilentServerTimesOut)
{
    // The connection itself succeeds here; it is the wait for the greeting that has to run out.
    qvtest::LoopbackListener silent([](int fd) {
        char c;
        ::recv(fd, &c, 1, 0); // never greets; returns when the client closes
    });
    FtpAccount a = account(silent.port());
    a.timeout = std::chrono::milliseconds(200);
    FtpClient ftp(a);
    const auto start = std::chrono::steady_clock::now();
    EXPECT_THROW(ftp.Connect(), FtpError);
    // The bound is ten times the 200 ms timeout, which leaves room for a slow machine and still
    // catches a client that waits without end. The steady clock keeps changes of the system time
    // out of the measurement.
    EXPECT_LT(std::chrono::steady_clock::now() - start, std::chrono::seconds(2));
    EXPECT_FALSE(ftp.Connected());
}

TEST(FtpClient, AReplyWithoutAThreeDigitCodeIsRefusedAsInvalid)
{
    qvtest::LoopbackListener garbled([](int fd) {
        // The code is a 2 followed by two letters O, not zeros. A client that looked at the first
        // digit alone would take it for a success reply.
        const std::string hello = "2OO pronto\r\n";
        ::send(fd, hello.data(), hello.size(), MSG_NOSIGNAL);
        // Waiting here holds the connection open, so the client fails on the text of the greeting
        // and not on a closed socket.
        char c;
        ::recv(fd, &c, 1, 0);
    });
    FtpClient ftp(account(garbled.port()));
    // A try block is used instead of EXPECT_THROW because the message is checked too: it must name
    // an invalid reply, not a timeout or a refusal.
    try {
        ftp.Connect();
        ADD_FAILURE() << "a garbled greeting was taken";
    } catch (const FtpError& e) {
        EXPECT_NE(std::string(e.what()).find("resposta inválida"), std::string::npos) << e.what();
    }
    EXPECT_FALSE(ftp.Connected());
}

} // namespace
