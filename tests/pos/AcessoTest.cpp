/*
 * Exercises who may perform a guarded operation at the point of sale: by the operator's own right,
 * by a second user's password, or by a badge. The fixture seeds three users with different rights
 * and leaves PEDRO logged in. Scripted responders then answer the login dialog that
 * VerificarAcesso opens, and the tests compare the result, the dialogs seen and the login state.
 * The other tests call the password, badge and picker code directly. All of it runs once per
 * database engine.
 */
#include "core/DocumentChecks.h"
#include "core/PasswordHash.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/Acesso.h"
#include "pos/ubuscafunc.h"
#include "pos/usenha.h"
#include "tests/pos/StartupFixture.h"

#include <QLabel>
#include <QLineEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

constexpr int kJoao = 1; // "JOAO", password 123 (hash), rights 1 and 500
constexpr int kMaria = 2; // "MARIA", plain password "abc" of an older row, right 500, a badge
constexpr int kPedro = 3; // "PEDRO", the operator, right 4 only

// Completes twelve digits with their EAN-13 check digit, because a badge whose last digit does not
// match is not looked up.
QString cracha(const QString& doze) { return doze + DigitoEAN13(doze); }

} // namespace

class Access : public StartupEngines {
protected:
    void SetUp() override
    {
        StartupEngines::SetUp();
        // Without a data module there is nothing to seed, so the rest of the setup is skipped.
        if (!HasDm())
            return;
        Database& banco = dm().dbdados;
        banco.Exec("insert into usuarios (codigo,nome,usuario,senha,user_senha) values(?,?,?,?,?)",
                   {kJoao, "JOAO DA SILVA", "JOAO", HashSenha("123"), QVariant()});
        banco.Exec("insert into usuarios (codigo,nome,usuario,senha,user_senha) values(?,?,?,?,?)",
                   {kMaria, "MARIA", "MARIA", "abc", cracha("560000000001")});
        banco.Exec("insert into usuarios (codigo,nome,usuario,senha) values(?,?,?,?)",
                   {kPedro, "PEDRO", "PEDRO", HashSenha("p")});
        // PEDRO lacks right 500, so the cases that ask for 500 with PEDIR_SENHA on need somebody
        // else's authorisation.
        for (auto [usuario, acesso] : {std::pair{kJoao, 1}, {kJoao, 500}, {kMaria, 500}, {kPedro, 4}})
            banco.Exec("insert into acesso (codigo_usuario,codigo_acesso) values(?,?)", {usuario, acesso});
        setSistema("PEDIR_SENHA", true);
        state_.login = TLogin{kPedro, "PEDRO", true, 0, QString(), false};
    }

    // Answers the login dialog: types the user (and password) and presses
    // ENTER in the password edit, or in the user edit when no password is given.
    static DialogResponder typing(const QString& usuario, const std::optional<QString>& senha)
    {
        // The strings are captured by value because the responder runs later, when the dialog
        // opens, after the arguments of typing are gone.
        return [usuario, senha](DialogRequest& r) {
            auto* form = qobject_cast<Tfrmsenha*>(r.dialog.data());
            // Other dialogs, such as the unknown badge message, are left alone here but still
            // count among the dialogs seen.
            if (!form)
                return;
            form->edtuser->setText(usuario);
            if (senha) {
                form->edtsenha->setText(*senha);
                QTest::keyClick(form->edtsenha, Qt::Key_Return);
            } else {
                QTest::keyClick(form->edtuser, Qt::Key_Return);
            }
        };
    }
};

TEST_P(Access, GuardedOperations)
{
    // The badge carries user and password as hex text joined by "||": JOAO||123 becomes
    // 4A4F414F7C7C313233.
    const QString hexJoao = QString::fromLatin1(QByteArray("JOAO||123").toHex().toUpper());
    struct Case {
        const char* name;
        int acesso;
        bool pedirSenha;
        QString usuario;
        std::optional<QString> senha;
        bool granted;
        int secundario; // code of the authorising user when granted (0: left as it was)
        QStringList dialogs; // first texts of the dialogs seen
    };
    const QString seguranca = QString::fromUtf8("Segurança");
    const Case cases[] = {
        {"PEDIR_SENHA off: no dialog", 500, false, {}, {}, true, 0, {}},
        {"the operator holds the right", 4, true, {}, {}, true, kPedro, {}},
        {"a user who holds it authorises", 500, true, "JOAO", QString("123"), true, kJoao, {seguranca}},
        {"wrong password: refused without a message", 500, true, "JOAO", QString("124"), false, 0, {seguranca}},
        {"a user without the right", 1, true, "MARIA", QString("abc"), false, 0, {seguranca}},
        {"a badge of a user", 500, true, cracha("560000000001"), {}, true, kMaria, {seguranca}},
        {"an unknown badge",
         500,
         true,
         cracha("560000000099"),
         {},
         false,
         0,
         {seguranca, QString::fromUtf8("Usuário não encontrado !")}},
        {"a credentials badge", 500, true, "#<" + hexJoao + "ZZ", {}, true, kJoao, {seguranca}},
        {"quotes in user and password", 500, true, "JOAO' or '1'='1", QString("x' or '1'='1"), false, 0, {seguranca}},
        {"a password that is the stored hash",
         500,
         true,
         "JOAO",
         dm().dbdados.SelectValue("select senha from usuarios where codigo=1").toString(),
         false,
         0,
         {seguranca}},
    };
    for (const Case& c : cases) {
        setSistema("PEDIR_SENHA", c.pedirSenha);
        // Clears the second user's flag so that a grant from the previous row cannot carry over
        // into this one.
        state_.login.Usuario_secundario_logado = false;
        // A new scope per row keeps the list of dialogs to those of this row alone.
        DialogResponderScope dialogs(typing(c.usuario, c.senha));
        EXPECT_EQ(VerificarAcesso(c.acesso), c.granted) << c.name;
        EXPECT_EQ(messages(dialogs), c.dialogs) << c.name;
        EXPECT_EQ(state_.login.Usuario_principal_codigo, kPedro) << c.name << ": the operator stays";
        // A zero means the row has no authorising user to compare, as when the password prompt is
        // switched off.
        if (c.granted && c.secundario != 0) {
            EXPECT_EQ(state_.login.Usuario_secundario_codigo, c.secundario) << c.name;
        }
    }
}

TEST_P(Access, APlainPasswordIsReplacedByItsHash)
{
    TLogin login;
    // The login starts blank, and one successful entry fills in MARIA as both the principal and
    // the secondary user.
    ASSERT_TRUE(EntrarComSenha(500, "MARIA", "abc", login));
    EXPECT_TRUE(login.Usuario_principal_logado);
    EXPECT_EQ(login.Usuario_principal_codigo, kMaria);
    EXPECT_EQ(login.Usuario_secundario_codigo, kMaria);
    // Read after the login, since it is the successful entry that swaps the plain "abc" for its
    // hash.
    const QString armazenada = dm().dbdados.SelectValue("select senha from usuarios where codigo=2").toString();
    EXPECT_TRUE(SenhaEmHash(armazenada));
    TLogin again;
    EXPECT_TRUE(EntrarComSenha(500, "MARIA", "abc", again)) << "the same password after the change";
    // Once hashed, the stored text no longer works as a password; a plain comparison with the
    // column would accept it.
    EXPECT_FALSE(EntrarComSenha(500, "MARIA", armazenada, again));
}

TEST_P(Access, CredentialsBadges)
{
    QString usuario, senha;
    const QString hex = QString::fromLatin1(QByteArray("JOAO||123").toHex());
    EXPECT_TRUE(LerCrachaCredenciais("#<" + hex + "99", usuario, senha));
    EXPECT_EQ(usuario, "JOAO");
    EXPECT_EQ(senha, "123");
    // Each text breaks one rule: no "||" between user and password, characters that are not hex,
    // nothing after the prefix, and no "#<" prefix at all. The last two characters of a badge are
    // not part of the data, which is why 99 and ZZ both work.
    for (const QString& texto : {"#<" + QString::fromLatin1(QByteArray("JOAO123").toHex()) + "99", QString("#<zz99"),
                                 QString("#<"), QString("JOAO")})
        EXPECT_FALSE(LerCrachaCredenciais(texto, usuario, senha)) << texto.toStdString();
}

TEST_P(Access, ABadgeThatFailsItsCheckDigitIsNotLookedUp)
{
    Tfrmsenha form;
    form.acesso = 500;
    // By the EAN-13 rule 560000000001 sums to 5 + 6*3 + 1*3 = 26, so its check digit is 4 and not
    // the 0 typed here.
    form.edtuser->setText("5600000000010"); // wrong check figure
    DialogResponderScope dialogs;
    form.edtKeyEnter(form.edtuser);
    EXPECT_TRUE(dialogs.seen().empty());
    EXPECT_EQ(form.edtuser->text(), "5600000000010");
    EXPECT_FALSE(form.login.Usuario_secundario_logado);
}

TEST_P(Access, TheOperatorPicker)
{
    Tfrmbuscafunc form(QString::fromUtf8("Garçons"));
    EXPECT_EQ(form.lbtitulo->text(), QString::fromUtf8("Garçons"));
    EXPECT_EQ(Tfrmbuscafunc().lbtitulo->text(), "Pesquisa de operadores");
    // The picker hands over its choice through the current row of the shared users table, so the
    // test positions that row and then presses ENTER.
    ASSERT_TRUE(tblusuarios().Locate("codigo", kMaria));
    QTest::keyClick(&form, Qt::Key_Return);
    EXPECT_EQ(form.result(), QDialog::Accepted);
    EXPECT_EQ(tblusuarios().FieldByName("codigo").AsInteger(), kMaria);

    Tfrmbuscafunc voltar;
    EXPECT_EQ(tblusuarios().RecordCount(), 3) << "every user is shown again";
    QTest::keyClick(&voltar, Qt::Key_Escape);
    // ESC must leave no current row, or a caller reading the table would take the last operator
    // shown as chosen.
    EXPECT_EQ(voltar.result(), QDialog::Rejected);
    EXPECT_TRUE(tblusuarios().IsEmpty()) << "no row is current after ESC";
}

QV_INSTANTIATE_BOTH_ENGINES(Access);
