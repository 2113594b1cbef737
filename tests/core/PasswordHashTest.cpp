/*
 * Checks that HashSenha and ConfereSenha agree: a password matches its own hash, and other
 * passwords do not. The second test feeds ConfereSenha stored values that HashSenha did not
 * produce, where the answer also tells whether the stored value is due for replacement.
 */
#include "core/PasswordHash.h"

#include <gtest/gtest.h>

TEST(PasswordHash, AHashMatchesItsPasswordOnly)
{
    const QString hash = HashSenha(QStringLiteral("123"));
    EXPECT_TRUE(SenhaEmHash(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("123$"))) << "the password is not kept";
    EXPECT_NE(hash, HashSenha(QStringLiteral("123"))) << "each hash has its own salt";
    EXPECT_TRUE(ConfereSenha(QStringLiteral("123"), hash).confere);
    EXPECT_FALSE(ConfereSenha(QStringLiteral("123"), hash).substituir);
    EXPECT_FALSE(ConfereSenha(QStringLiteral("124"), hash).confere);
    EXPECT_FALSE(ConfereSenha(QString(), hash).confere);
}

TEST(PasswordHash, StoredValuesThatAreNotOurHashes)
{
    struct Case {
        const char* name;
        QString senha;
        QString armazenada;
        bool confere;
        // True just for a plain stored value that matched; a failed check never asks for a
        // replacement.
        bool substituir;
    };
    // In the last row both texts are equal, yet the check must fail: a stored value in hash form
    // is not compared as plain text, or the hash itself would work as a password.
    const Case cases[] = {
        {"plain value of an older row", "abc", "abc", true, true},
        {"plain value, other password", "abd", "abc", false, false},
        {"empty stored value never matches", "", "", false, false},
        {"empty stored value, any password", "123", "", false, false},
        {"damaged hash", "123", "pbkdf2-sha256$x$AAAA$BBBB", false, false},
        {"hash text typed as the password", "pbkdf2-sha256$1$AAAA$BBBB", "pbkdf2-sha256$1$AAAA$BBBB", false, false},
    };
    for (const Case& c : cases) {
        const PasswordCheck check = ConfereSenha(c.senha, c.armazenada);
        EXPECT_EQ(check.confere, c.confere) << c.name;
        EXPECT_EQ(check.substituir, c.substituir) << c.name;
    }
}
