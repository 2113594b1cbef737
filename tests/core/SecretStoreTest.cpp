#include "core/EInOutError.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "tests/support/TestProgramFolder.h"

#include <functional>
#include <gtest/gtest.h>
#include <sys/stat.h>

namespace fs = std::filesystem;

TEST(SecretStore, ProtectsWithAPrivateKeyFileAndStillReadsPlainValues)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));

    const QString stored = SecretStore::protect("s3nh@ção");
    EXPECT_TRUE(stored.startsWith("qvenc1:"));
    EXPECT_FALSE(stored.contains("s3nh"));
    EXPECT_NE(stored, SecretStore::protect("s3nh@ção")); // fresh nonce each time
    EXPECT_EQ(SecretStore::reveal(stored), "s3nh@ção");

    struct stat st {};
    ASSERT_EQ(::stat((folder / "qvsegredo.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);
    EXPECT_EQ(st.st_size, 32);

    // An older plain value reads as it is; empty stays empty.
    EXPECT_EQ(SecretStore::reveal("antiga"), "antiga");
    EXPECT_EQ(SecretStore::protect(""), "");

    // A damaged value or a lost key reveals nothing rather than garbage.
    QString damaged = stored;
    damaged[damaged.size() - 3] = damaged[damaged.size() - 3] == 'A' ? 'B' : 'A';
    EXPECT_EQ(SecretStore::reveal(damaged), "");
    fs::remove(folder / "qvsegredo.key");
    EXPECT_EQ(SecretStore::reveal(stored), "");
}

TEST(SecretStore, RefusesAKeyFileOtherUsersCanReach)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));
    const QString stored = SecretStore::protect("segredo");
    const fs::path key = folder / "qvsegredo.key";
    for (const fs::perms loose : {fs::perms::group_read, fs::perms::others_read, fs::perms::others_write}) {
        fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write | loose);
        for (const auto& use : {std::function<void()>([&] { SecretStore::reveal(stored); }),
                                std::function<void()>([] { SecretStore::protect("outro"); })}) {
            try {
                use();
                ADD_FAILURE() << "a key open to others was used";
            } catch (const EInOutError& e) {
                EXPECT_NE(std::string(e.what()).find("pode ser lido ou alterado por outros usuários"),
                          std::string::npos)
                    << e.what();
            }
        }
    }
    fs::permissions(key, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(SecretStore::reveal(stored), "segredo");
}

// The shop's secrets use the shop key, which every workstation of the shop
// holds; the value names its key, so either reads back; without the shop key
// a shop value is unreadable (and said to be), never garbage.
TEST(SecretStore, ShopKeyIsItsOwnFile)
{
    qvtest::TestProgramFolder folder;
    ProgramFolder::set(QString::fromStdString(folder.str()));

    const QString loja = SecretStore::protect("csc'123", SecretKey::Shop);
    const QString estacao = SecretStore::protect("pw");
    EXPECT_TRUE(loja.startsWith("qvloja1:"));
    EXPECT_TRUE(SecretStore::isProtected(loja));
    EXPECT_EQ(SecretStore::reveal(loja), "csc'123");
    EXPECT_EQ(SecretStore::reveal(estacao), "pw");
    struct stat st {};
    ASSERT_EQ(::stat((folder / "qvloja.key").c_str(), &st), 0);
    EXPECT_EQ(st.st_mode & 0777, 0600);

    EXPECT_TRUE(SecretStore::readable(loja));
    EXPECT_TRUE(SecretStore::readable("antiga"));
    EXPECT_TRUE(SecretStore::readable(""));
    fs::remove(folder / "qvloja.key");
    EXPECT_FALSE(SecretStore::readable(loja));
    EXPECT_EQ(SecretStore::reveal(loja), "");
    EXPECT_EQ(SecretStore::reveal(estacao), "pw"); // the workstation's own key is another file
}
