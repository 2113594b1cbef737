/*
 * Checks the one-line answers of the LAN and certificate store commands, both registered in the
 * same registry. Two loopback ports are prepared first, one listening and one released, and their
 * numbers go into the table as arguments. Each row is then dispatched with fresh streams and
 * compared by exit code and output.
 */
#include "tools/qvtool/CommandRegistry.h"
#include "tools/qvtool/CertificateStoreCommands.h"
#include "tools/qvtool/LanCommands.h"

#include <gtest/gtest.h>

#include <arpa/inet.h>
#include <netinet/in.h>
#include <sstream>
#include <sys/socket.h>
#include <unistd.h>

using namespace qvtool;

TEST(LanCommands, EveryRoutineAnswersOnOneLine)
{
    // A port that listens and one that does not.
    const int fd = ::socket(AF_INET, SOCK_STREAM, 0);
    // Zero initialization leaves the port at 0, which lets the system pick a free one; fixed
    // numbers could collide with other programs.
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr), 0);
    // Nothing calls accept: the kernel completes connections from the backlog, which is enough for
    // a port probe. The socket stays open until the loop has ended.
    ASSERT_EQ(::listen(fd, 8), 0);
    // getsockname reads len as the buffer size and overwrites it, so it is set again before the
    // second call.
    socklen_t len = sizeof addr;
    ::getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len);
    const std::string open = std::to_string(ntohs(addr.sin_port));
    // The first socket still holds its port while this one binds, so the two numbers differ.
    const int other = ::socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in freed{};
    freed.sin_family = AF_INET;
    freed.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    ASSERT_EQ(::bind(other, reinterpret_cast<sockaddr*>(&freed), sizeof freed), 0);
    len = sizeof freed;
    ::getsockname(other, reinterpret_cast<sockaddr*>(&freed), &len);
    ::close(other); // bound, never listened: nothing answers there
    const std::string closed = std::to_string(ntohs(freed.sin_port));

    CommandRegistry registry;
    registerLanCommands(registry);
    registerCertificateStoreCommands(registry);
    struct C {
        Args argv;
        int code;
        std::string line;
    };
    // "rectxt" comes out in upper case, while an unlisted request type or a closing tag inside the
    // text is refused with 2. LerTag returns the first of two matches. A closed port and a
    // certificate that cannot be found are answers, not errors: both exit with 0.
    const C cases[] = {
        {{"RequisicaoLAN", "ATIVO"}, 0, "<qvd><req><tpreq>ATIVO</tpreq></req></qvd>\n"},
        {{"RequisicaoLAN", "rectxt", "c:\\dados\\xml", "a.xml"},
         0,
         "<qvd><req><tpreq>RECTXT</tpreq><pasta>c:\\dados\\xml</pasta><arquivo>a.xml</arquivo></req></qvd>\n"},
        {{"RequisicaoLAN", "UPLOAD", "c:\\dados", "a.xml", "/tmp/a.xml"},
         0,
         "<qvd><req><tpreq>UPLOAD</tpreq><pasta>c:\\dados</pasta><arquivo>a.xml</arquivo><origem>/tmp/a.xml</origem>"
         "</req></qvd>\n"},
        {{"RequisicaoLAN", "ENVIO", "c:\\dados", "a.txt", "x</texto>"}, 2, ""},
        {{"RequisicaoLAN", "LISTA"}, 2, ""},
        {{"LerTag", "status", "<status>OK</status><status>FALHA</status>"}, 0, "OK\n"},
        {{"TestaPorta", "127.0.0.1", open, "500"}, 0, "True\n"},
        {{"TestaPorta", "127.0.0.1", closed}, 0, "False\n"},
        {{"TemInternet", "127.0.0.1", closed}, 0, "False\n"},
        {{"ValidadeCertificado", "ABC", "/nao/existe"}, 0, "01/01/1800 00:00:00\n"},
        {{"ValidadeCertificado", "ABC", "/nao/existe", "env:QV_TESTE_SEM_SENHA"}, 0, "01/01/1800 00:00:00\n"},
    };
    for (const C& c : cases) {
        std::ostringstream out, err;
        EXPECT_EQ(registry.dispatch(c.argv, out, err), c.code) << c.argv[0] << " " << err.str();
        EXPECT_EQ(out.str(), c.line) << c.argv[0];
    }
    ::close(fd);
}
