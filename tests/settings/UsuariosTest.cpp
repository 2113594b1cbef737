// The users tab: required fields, the password kept as a hash (and kept
// when left empty), the badge identifier, the rights granted and removed one
// by one or all at once as the login checks them, deleting a user with its
// rights, and the badges that scan.
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/PasswordHash.h"
#include "core/ui/ReportDialogs.h"
#include "pos/Acesso.h"
#include "settings/PaginaUsuarios.h"
#include "settings/uqrcracha.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/PdfTools.h"

#include <QCheckBox>
#include <QPushButton>
#include <QGroupBox>
#include <QLineEdit>
#include <QTabWidget>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvtest;

// Works the users tab as an operator would, through its editor, its two lists of rights and its
// buttons, then reads the result back with SQL and through the login's own checks. The page acts
// on the current row of datasets reached by static accessors, so a test locates a row before it
// calls Alterar, ConcederAcesso, RemoverAcesso or Apagar. Rows changed directly in the database
// are followed by Carregar where the page has to see them. Dialogs are answered and recorded by a
// DialogResponderScope, kept to a small block so that its messages belong to one action.
class Users : public SettingsEngines {
protected:
    void SetUp() override
    {
        // The base comes first, as HasDm and dm() are used right after it. Without a data module
        // the setup ends here and p_ stays null.
        SettingsEngines::SetUp();
        if (!HasDm())
            return;
        // The catalogue, as every start seeds it (three rights are enough).
        for (const auto& [c, d] : {std::pair{500, "RELATORIOS"}, {800, "CONFIGURACOES"}, {900, "GERENCIADOR NFE"}})
            dm().dbdados.Exec("insert into acessos (codigo,descricao) values (?,?)", {c, QString::fromLatin1(d)});
        p_ = static_cast<PaginaUsuarios*>(janela().Pagina(QStringLiteral("tsusuarios")));
        ASSERT_NE(p_, nullptr);
        // Loads the page after the rights above are stored, so that its catalogue has them.
        p_->Carregar();
    }
    // A new user saved through the editor: its code.
    int novoUsuario(const QString& nome, const QString& login, const QString& senha)
    {
        // The code is read from the editor after saving, which relies on the editor still holding
        // the saved user. The check is an EXPECT because an ASSERT cannot be used in a function
        // that returns a value.
        p_->Novo();
        p_->edtnome_user->setText(nome);
        p_->edtuser_user->setText(login);
        p_->edtsenha_user->setText(senha);
        EXPECT_TRUE(p_->SalvarUsuario());
        return p_->edtcodigo_user->text().toInt();
    }
    void editar(int codigo)
    {
        // A failed ASSERT leaves this helper but not the test that called it, which goes on with
        // no user opened.
        ASSERT_TRUE(PaginaUsuarios::usuarios().Locate(QStringLiteral("codigo"), codigo));
        p_->Alterar();
    }
    QVariant coluna(const char* c, int codigo)
    {
        // The column name is put into the text because a placeholder can stand for a value but not
        // for a name; callers pass literals. When no row has the code, the result reads as an
        // empty string, which the deletion test relies on.
        return dm().dbdados.SelectValue(
            QStringLiteral("select %1 from usuarios where codigo=?").arg(QString::fromLatin1(c)), {codigo});
    }
    int direitos(int codigo)
    {
        // Counted in the table itself and not in the page's list, so a right that is merely
        // displayed does not count.
        return dm().dbdados.SelectValue("select count(*) from acesso where codigo_usuario=?", {codigo}).toInt();
    }
    // The catalogue on the right of this code.
    void naCatalogo(int direito) { ASSERT_TRUE(PaginaUsuarios::acessos().Locate(QStringLiteral("codigo"), direito)); }
    static DialogResponder confirmando()
    {
        // Return presses the dialog's default button, which the tests use as the yes to a
        // question. A request that carries no dialog is left alone.
        return [](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Return);
        };
    }

    // Set by SetUp for each test; null until the page has been found.
    PaginaUsuarios* p_ = nullptr;
};

TEST_P(Users, RequiredFieldsPasswordHashAndBadge)
{
    PaginaUsuarios& p = *p_;
    // Each row leaves out one field in turn: the name, the login, the password.
    const struct {
        const char* nome;
        const char* login;
        const char* senha;
    } faltando[] = {{"", "ANA", "1"}, {"ANA", "", "1"}, {"ANA", "ANA", ""}};
    for (const auto& f : faltando) {
        p.Novo();
        EXPECT_FALSE(p.pnlacessos->isHidden()); // the rights are there from the start
        p.edtnome_user->setText(QString::fromLatin1(f.nome));
        p.edtuser_user->setText(QString::fromLatin1(f.login));
        p.edtsenha_user->setText(QString::fromLatin1(f.senha));
        // A new scope for each case, so that the list holds the message of this one save and
        // nothing from the case before.
        DialogResponderScope dialogos;
        EXPECT_FALSE(p.SalvarUsuario());
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("Falta dados para cadastrar um usuário !!")});
    }
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from usuarios").toInt(), 0);

    EXPECT_EQ(p.edtsenha_user->echoMode(), QLineEdit::Password);
    p.Novo();
    // The apostrophes in the name and the password would break a statement built by joining text.
    // The small letters must come back as capitals, and "2,5" with its decimal comma as 2.5.
    p.edtnome_user->setText(QStringLiteral("ana d'arc"));
    p.edtuser_user->setText(QStringLiteral("ana"));
    p.edtsenha_user->setText(QStringLiteral("s3nh'a"));
    p.edtcomissao->setText(QStringLiteral("2,5"));
    p.cbusar_dispositivo->setChecked(true);
    ASSERT_TRUE(p.SalvarUsuario());
    const int c = p.edtcodigo_user->text().toInt();
    ASSERT_GT(c, 0);
    EXPECT_EQ(coluna("nome", c).toString(), QStringLiteral("ANA D'ARC"));
    EXPECT_EQ(coluna("usuario", c).toString(), QStringLiteral("ANA"));
    EXPECT_DOUBLE_EQ(coluna("comissao", c).toDouble(), 2.5);
    EXPECT_TRUE(coluna("COMANDA_Usar_Dispositivo", c).toBool());
    // No device name was typed: with the box checked, it is taken from the user's name as stored.
    EXPECT_EQ(coluna("COMANDA_Nome_Dispositivo", c).toString(), QStringLiteral("ANA D'ARC"));
    const QString hash = coluna("senha", c).toString();
    EXPECT_TRUE(SenhaEmHash(hash));
    EXPECT_FALSE(hash.contains(QStringLiteral("s3nh'a")));
    const QString cracha = coluna("user_senha", c).toString();
    // The badge has 13 digits: 56 in front, the user's code in the five digits from index 7, and a
    // check digit at the end. Code 12 would show there as 00012.
    EXPECT_EQ(cracha.size(), 13);
    EXPECT_TRUE(cracha.startsWith(QStringLiteral("56")));
    EXPECT_EQ(cracha.mid(7, 5), QString::number(c).rightJustified(5, u'0'));
    EXPECT_TRUE(CodigoBarrasValido(cracha));

    // The login at start-up accepts the stored hash.
    dm().dbdados.Exec("insert into acesso (codigo_usuario,codigo_acesso) values (?,1)", {c});
    // Right 1 is not among the three seeded, so its row was inserted directly. The login is given
    // in capitals, as it was stored, and the password exactly as typed.
    TLogin login;
    EXPECT_TRUE(EntrarComSenha(1, QStringLiteral("ANA"), QStringLiteral("s3nh'a"), login));

    // Saved again with the password left empty: the hash stays; the badge too.
    editar(c);
    EXPECT_TRUE(p.edtsenha_user->text().isEmpty());
    EXPECT_FALSE(p.pnlacessos->isHidden());
    // Changing another field shows that the save did reach the row, so an unchanged hash means it
    // was kept and not that nothing was written.
    p.edtcpf->setText(QStringLiteral("123"));
    ASSERT_TRUE(p.SalvarUsuario());
    EXPECT_EQ(coluna("senha", c).toString(), hash);
    EXPECT_EQ(coluna("user_senha", c).toString(), cracha);
    EXPECT_EQ(coluna("cpf", c).toString(), QStringLiteral("123"));

    // An invalid badge of an older row is replaced on the next save.
    dm().dbdados.Exec("update usuarios set user_senha='123' where codigo=?", {c});
    // The row was changed behind the page's back, so it is loaded again before the user is opened.
    p.Carregar();
    editar(c);
    ASSERT_TRUE(p.SalvarUsuario());
    EXPECT_TRUE(CodigoBarrasValido(coluna("user_senha", c).toString()));
}

TEST_P(Users, RightsGrantedAndRemovedAsTheLoginSeesThem)
{
    PaginaUsuarios& p = *p_;
    const int c = novoUsuario(QStringLiteral("BRUNO"), QStringLiteral("BRUNO"), QStringLiteral("1"));
    editar(c);
    setSistema("PEDIR_SENHA", true);
    // The user is made the one logged in, so that VerificarAcesso answers from the rights this
    // test gives and takes.
    state_.login.Usuario_principal_logado = true;
    state_.login.Usuario_principal_codigo = c;
    {
        DialogResponderScope dialogos;
        EXPECT_FALSE(VerificarAcesso(900));
    }

    // The right to grant is the current row of the catalogue; ConcederAcesso takes no argument.
    naCatalogo(900);
    p.ConcederAcesso();
    EXPECT_EQ(direitos(c), 1);
    {
        DialogResponderScope dialogos;
        p.ConcederAcesso();
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("O acesso selecionado já foi concedido (900)!")});
        EXPECT_EQ(direitos(c), 1);
    }
    EXPECT_TRUE(VerificarAcesso(900));

    {
        DialogResponderScope dialogos(confirmando());
        p.ConcederTodos();
        // With 900 already granted, the answer to the question is followed by one notice, for 900
        // alone. The other two, 500 and 800, are added in silence: 1 + 2 = 3 rights.
        EXPECT_EQ(messages(dialogos),
                  (QStringList{QString::fromUtf8("Todos os acessos serão concedidos a este usuário ?!"),
                               QString::fromUtf8("O acesso selecionado já foi concedido (900)!")}));
    }
    EXPECT_EQ(direitos(c), 3);

    // Removal works on the list of granted rights, acesso, and not on the catalogue, acessos, so
    // the row is located there.
    ASSERT_TRUE(PaginaUsuarios::acesso().Locate(QStringLiteral("codigo_acesso"), 900));
    {
        DialogResponderScope dialogos(confirmando());
        p.RemoverAcesso();
        EXPECT_EQ(messages(dialogos),
                  QStringList{QString::fromUtf8("O acesso selecionado será excluído do usuário ?!")});
    }
    EXPECT_EQ(direitos(c), 2);
    {
        DialogResponderScope dialogos;
        // No second user may be logged in here, or the refusal would not depend on the first
        // user's rights alone.
        state_.login.Usuario_secundario_logado = false;
        EXPECT_FALSE(VerificarAcesso(900));
    }
    {
        DialogResponderScope dialogos(confirmando());
        p.RemoverTodos();
    }
    EXPECT_EQ(direitos(c), 0);
    {
        DialogResponderScope dialogos;
        // With no rights left there is no row to remove, and the page says so without asking for
        // confirmation.
        p.RemoverAcesso();
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("Sem ítem selecionado para efetuar a exclusão !")});
    }
}

// A new user's first right granted stores the user (refused with the same
// message while its data is missing) and the editor stays open with it.
TEST_P(Users, ANewUserIsStoredByItsFirstRight)
{
    PaginaUsuarios& p = *p_;
    p.Novo();
    p.edtnome_user->setText(QStringLiteral("CARLA"));
    naCatalogo(900);
    {
        DialogResponderScope dialogos;
        p.ConcederAcesso();
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("Falta dados para cadastrar um usuário !!")});
    }
    // The refused grant must leave no half-filled user behind.
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from usuarios").toInt(), 0);
    p.edtuser_user->setText(QStringLiteral("carla"));
    p.edtsenha_user->setText(QStringLiteral("9"));
    // Located again, so that the second try does not depend on where the refused one left the
    // catalogue.
    naCatalogo(900);
    p.ConcederAcesso();
    const int c = p.edtcodigo_user->text().toInt();
    ASSERT_GT(c, 0);
    EXPECT_EQ(coluna("usuario", c).toString(), QStringLiteral("CARLA"));
    EXPECT_EQ(direitos(c), 1);
    EXPECT_EQ(p.pgcusuarios->currentIndex(), 1);
    // The page's own list must show the new right as well, not just the table.
    EXPECT_EQ(PaginaUsuarios::acesso().RecordCount(), 1);
}

// A deleted user takes its rights along, and the next user gets a new code
// (so it never inherits anything of the deleted one).
TEST_P(Users, DeletingAUserDropsItsRights)
{
    PaginaUsuarios& p = *p_;
    novoUsuario(QStringLiteral("CAIO"), QStringLiteral("CAIO"), QStringLiteral("1"));
    // The user to be deleted is the last one created. With codes 1 and 2, numbering by the highest
    // code left plus one would hand out 2 again; the check below demands a code above 2.
    const int c = novoUsuario(QStringLiteral("DORA"), QStringLiteral("DORA"), QStringLiteral("2"));
    dm().dbdados.Exec("insert into acesso (codigo_usuario,codigo_acesso) values (?,900)", {c});
    p.Carregar();
    ASSERT_TRUE(PaginaUsuarios::usuarios().Locate(QStringLiteral("codigo"), c));
    {
        DialogResponderScope dialogos(confirmando());
        p.Apagar();
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("O ítem selecionado será excluído ?!")});
    }
    EXPECT_EQ(coluna("nome", c).toString(), QString());
    EXPECT_EQ(direitos(c), 0);
    const int proximo = novoUsuario(QStringLiteral("EVA"), QStringLiteral("EVA"), QStringLiteral("3"));
    EXPECT_GT(proximo, c);
    // Rights are tied to a user by code alone, so a leftover row under a reused code would show up
    // here.
    EXPECT_EQ(direitos(proximo), 0);
}

TEST_P(Users, BadgesScan)
{
    QV_REQUIRE_PDF_TOOLS();
    novoUsuario(QStringLiteral("FABIO"), QStringLiteral("FABIO"), QStringLiteral("1"));
    novoUsuario(QStringLiteral("GABI"), QStringLiteral("GABI"), QStringLiteral("2"));
    InstalarDialogosDeRelatorio();
    const QString pdf = ProgramFolder::file(QStringLiteral("crachas.pdf"));
    // The responder runs while the click below is being handled and saves the preview to the file.
    // It holds pdf by reference, so pdf is declared before the scope and outlives it.
    DialogResponderScope dialogos([&](DialogRequest& r) {
        if (r.name == QStringLiteral("ReportPreviewDialog"))
            static_cast<ReportPreviewDialog*>(r.dialog.data())->salvarPdf(pdf);
    });
    p_->btcracha->click();
    EXPECT_EQ(dialogos.names(), QStringList{QStringLiteral("ReportPreviewDialog")});
    QStringList esperados;
    // The expected texts carry the prefix EAN-13: because the barcode reader gives the type before
    // the digits.
    for (const Row& r : dm().dbdados.Select("select user_senha from usuarios order by codigo").rows)
        esperados << QStringLiteral("EAN-13:") + r[0].toString();
    QStringList lidos = pdfBarcodes(pdf, 1, 300);
    // Both lists are sorted, since the order in which codes are read off the page need not be that
    // of the users.
    lidos.sort();
    esperados.sort();
    EXPECT_EQ(lidos, esperados);
    const QString texto = pdfText(pdf);
    EXPECT_TRUE(texto.contains(QStringLiteral("FABIO")));
    EXPECT_TRUE(texto.contains(QStringLiteral("GABI")));
}

// Runs the tests above on the engines the macro names; without it the suite would have no cases.
QV_INSTANTIATE_BOTH_ENGINES(Users);
