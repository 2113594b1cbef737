// Digests, RSA signatures and HMAC of the facade with their output forms.
#include "fiscal/base/DFeSSL.h"
#include "fiscal/base/SslEncoding.h"
#include "tests/fiscal/base/SslTestSupport.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace qvfiscal;
using namespace qvtest;

namespace {

// The SHA-1 of "abc" appears in hex and again in Base64, so a failure in just one of these rows
// points to the output form and not to the digest. Hex is expected in upper case, and the
// comparison is an exact text match.
TEST(Digest, KnownDigestsInEveryOutputForm)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    struct Row {
        TSSLDgst digest;
        TSSLHashOutput out;
        const char* expected;
    } rows[] = {
        {TSSLDgst::dgstSHA1, TSSLHashOutput::outHexa, "A9993E364706816ABA3E25717850C26C9CD0D89D"},
        {TSSLDgst::dgstSHA1, TSSLHashOutput::outBase64, "qZk+NkcGgWq6PiVxeFDCbJzQ2J0="},
        {TSSLDgst::dgstSHA256, TSSLHashOutput::outHexa,
         "BA7816BF8F01CFEA414140DE5DAE2223B00361A396177A9CB410FF61F20015AD"},
        {TSSLDgst::dgstSHA512, TSSLHashOutput::outHexa,
         "DDAF35A193617ABACC417349AE20413112E6FA4E89A97EA20A9EEEE64B55D39A2192992A274FC1A836BA3C23A3FEEBBD"
         "454D4423643CE80E2A9AC94FA54CA49F"},
        {TSSLDgst::dgstMD5, TSSLHashOutput::outHexa, "900150983CD24FB0D6963F7D28E17F72"},
        {TSSLDgst::dgstMD4, TSSLHashOutput::outHexa, "A448017AAF21D8525FC10AE87AA6729D"},
        {TSSLDgst::dgstRMD160, TSSLHashOutput::outHexa, "8EB208F7E05D987A9B044A8E98C6B087F15A0BFC"},
    };
    for (const auto& r : rows)
        EXPECT_EQ(ssl.CalcHash(std::string("abc"), r.digest, r.out), r.expected) << NomeSSLDgst(r.digest);
    // The binary form is the 20 raw SHA-1 bytes. Decoding the Base64 row yields them without
    // unprintable characters in the source.
    EXPECT_EQ(ssl.CalcHash(std::string("abc"), TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary),
              Base64Decode("qZk+NkcGgWq6PiVxeFDCbJzQ2J0="));

    // A list is digested as it is saved: each line ends in CR LF.
    EXPECT_EQ(ssl.CalcHash(std::vector<std::string>{"a", "b"}, TSSLDgst::dgstSHA1),
              ssl.CalcHash(std::string("a\r\nb\r\n"), TSSLDgst::dgstSHA1));

    TestProgramFolder folder;
    writeFile(folder / "abc.txt", "abc");
    // No output form is passed here, so this also fixes hex as the default of the file variant.
    EXPECT_EQ(ssl.CalcHashArquivo((folder / "abc.txt").string(), TSSLDgst::dgstSHA1),
              "A9993E364706816ABA3E25717850C26C9CD0D89D");

    // Streams longer than one read block.
    const std::string big(100000, 'x');
    // The in-memory overload supplies the expected value, so the stream overload has to digest all
    // 100000 bytes; losing or repeating a block would change the result.
    std::istringstream s(big);
    EXPECT_EQ(ssl.CalcHash(&s, TSSLDgst::dgstSHA1), ssl.CalcHash(big, TSSLDgst::dgstSHA1));
}

TEST(Digest, BadStreamsAndHashesAreRefused)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    // A default-constructed stream holds no bytes. It has to be refused, although SHA-1 of empty
    // input is well defined.
    std::istringstream vazio;
    EXPECT_EQ(messageOf([&] { ssl.CalcHash(static_cast<std::istream*>(nullptr), TSSLDgst::dgstSHA1); }),
              "Stream inválido");
    EXPECT_EQ(messageOf([&] { ssl.CalcHash(&vazio, TSSLDgst::dgstSHA1); }), "Stream vazio");
    // An empty expected hash is reported as an error instead of a plain false, so a caller must be
    // ready for both outcomes.
    EXPECT_EQ(messageOf([&] { ssl.ValidarHash(std::string("abc"), TSSLDgst::dgstSHA1, ""); }), "Hash vazio");
}

TEST(Digest, DigestCheckIsExact)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryOpenSSL);
    // ValidarHash is given the digest as raw bytes here, hence outBinary; SHA-1 makes this 20
    // bytes.
    const std::string d = ssl.CalcHash(std::string("abc"), TSSLDgst::dgstSHA1, TSSLHashOutput::outBinary);
    EXPECT_TRUE(ssl.ValidarHash(std::string("abc"), TSSLDgst::dgstSHA1, d));
    EXPECT_FALSE(ssl.ValidarHash(std::string("abc"), TSSLDgst::dgstSHA1, "x" + d + "y")); // merely contains it
    EXPECT_FALSE(ssl.ValidarHash(std::string("abd"), TSSLDgst::dgstSHA1, d));
}

// Comparing byte for byte works because RSA signing with PKCS#1 v1.5 padding, the default of
// openssl dgst for RSA keys, is deterministic. A padding with a random salt would give different
// bytes on each run.
TEST(Digest, SignaturesMatchOpenSslCommandLineAndCheck)
{
    TestProgramFolder folder;
    TDFeSSL ssl;
    configurarFacade(ssl);
    // Both sides must sign identical bytes. The text has a non-ASCII letter and a line feed, so a
    // file written with another encoding or with translated line ends would yield a different
    // signature.
    const std::string data = "conteúdo a assinar\n" + std::string(50000, 'z');
    writeFile(folder / "data.bin", data);
    // The command line reads its key from a file. It has to be the key the facade signs with, or
    // the two signatures could not match.
    writeFile(folder / "key.pem", empresaCertificate().privateKeyPem());
    for (auto [digest, name] : {std::pair{TSSLDgst::dgstSHA1, "sha1"}, std::pair{TSSLDgst::dgstSHA256, "sha256"}}) {
        // The last argument turns the result from a digest into a signature: 256 bytes come back
        // instead of 20 or 32.
        const std::string sig = ssl.CalcHash(data, digest, TSSLHashOutput::outBinary, true);
        EXPECT_EQ(sig.size(), 256u) << name; // 2048-bit key, most significant byte first
        auto r = runCommand(std::string("openssl dgst -") + name + " -sign " + quoted(folder / "key.pem") + " -out "
                            + quoted(folder / "sig.bin") + " " + quoted(folder / "data.bin"));
        // Going on after a failed command would compare against a missing sig.bin or, in the
        // second pass, the one left by sha1.
        ASSERT_EQ(r.exitCode, 0) << r.output;
        EXPECT_EQ(sig, readFile(folder / "sig.bin")) << name;
        EXPECT_TRUE(ssl.ValidarHash(data, digest, sig, true)) << name;
        // One extra byte at the end of the data must break the check, while the signature itself
        // stays the same.
        EXPECT_FALSE(ssl.ValidarHash(data + ".", digest, sig, true)) << name;
    }
}

// A key longer than the block is hashed first and then padded with zeros to the block size: 64
// bytes for SHA-1 and SHA-256, 128 for SHA-512. The 131-byte key exceeds both sizes, so padding
// the SHA-512 case to 64 would still run but give a wrong code.
TEST(Digest, HmacUsesEachDigestsOwnBlockSize)
{
    TDFeSSL ssl;
    const std::string data = "Test Using Larger Than Block-Size Key - Hash Key First";
    struct Row {
        TSSLDgst digest;
        std::size_t keyLen;
        const char* expected;
    } rows[] = {
        // RFC 2202 / RFC 4231 vectors with keys longer than the block.
        {TSSLDgst::dgstSHA1, 80, "AA4AE5E15272D00E95705637CE8A3B55ED402112"},
        {TSSLDgst::dgstSHA256, 131, "60E431591EE0B67F0D8A26AACBF5B77F8E0BC6213728C5140546040F0EE37F54"},
        {TSSLDgst::dgstSHA512, 131,
         "80B24263C7C1A3EBB71493C1DD7BE8B49B46D1F41B4AEEC1121B013783F8F3526B56D037E05F2598BD0FD2215D6A1E52"
         "95E64F73F63F0AEC8B915A985D786598"},
    };
    // CalcHMAC returns raw bytes, so they are turned into upper-case hex to match the table.
    for (const auto& r : rows)
        EXPECT_EQ(HexaMaiusculo(ssl.CalcHMAC(data, std::string(r.keyLen, '\xaa'), r.digest)), r.expected)
            << NomeSSLDgst(r.digest);
}

// The choice of library decides which digests exist: RIPEMD-160 works with cryOpenSSL in the first
// test but raises here, with the digest and the class named in the message.
TEST(Digest, StoreBackEndKeepsItsDigestTable)
{
    TDFeSSL ssl;
    ssl.SetSSLCryptLib(TSSLCryptLib::cryWinCrypt);
    EXPECT_EQ(messageOf([&] { ssl.CalcHash(std::string("abc"), TSSLDgst::dgstRMD160); }),
              "Digest dgstRMD160 não suportado em TDFeWinCrypt");
    // dgstSHA has to give the same value as dgstSHA1 does for "abc" in the first test.
    EXPECT_EQ(ssl.CalcHash(std::string("abc"), TSSLDgst::dgstSHA), "A9993E364706816ABA3E25717850C26C9CD0D89D");
}

} // namespace
