/*
 * Prepares an empty or partly filled shop database as the program's start does and checks what was
 * written. The same preparation is run more than once in each test, because it has to be
 * repeatable: what is missing is filled in, and what the shop changed is mostly left alone. The
 * checks read the tables directly or through the settings classes, on both database engines.
 * Payment forms follow a rule of their own, in which a single touch order marks the table as
 * arranged by the operator.
 */
#include "core/PasswordHash.h"
#include "core/SettingsRow.h"
#include "core/udm.h"
#include "pos/Acesso.h"
#include "pos/PrimeiraExecucao.h"
#include "tests/pos/StartupFixture.h"

#include <gtest/gtest.h>

using namespace qvtest;

class FirstRun : public StartupEngines {};

TEST_P(FirstRun, ANewDatabaseGetsWhatAShopNeeds)
{
    // The printer row comes without widths, so the preparation has to fill both; they are checked
    // further down as 48.
    dm().dblocal.Exec(QStringLiteral("insert into iescpos (descricao) values('EPSON')"));
    PrepararDadosPrimeiraExecucao();
    Database& banco = dm().dbdados;

    const RowSet formas = banco.Select(QStringLiteral(
        "select atalho,descricao,forma_nfce,evento,ordem_touch,arquivo_imagem from formas order by codigo"));
    const QString pasta = ProgramFolder::path() + QLatin1Char('/');
    const std::vector<QVariantList> esperadas = {
        {"D", "DINHEIRO", 0, 0, "1", pasta + "dinheiro.bmp"},
        {"T", "CARTAO DE DEBITO", 3, 0, "2", pasta + "c_debito.bmp"},
        {"O", "CARTAO DE CREDITO", 2, 0, "3", pasta + "c_credito.bmp"},
        {"A", "VALE ALIMENTACAO", 5, 0, "4", pasta + "valiment.bmp"},
        {"R", "VALE REFEICAO", 6, 0, "5", pasta + "vrefeica.bmp"},
        {"V", "CONVENIO", 4, 2, QVariant(), QVariant()},
        {"U", "OUTRAS", 17, 5, QVariant(), QVariant()}, // "Outro": tPag 99
    };
    // The loop below indexes the rows by the expected list, so a different size has to stop the
    // test here.
    ASSERT_EQ(formas.rows.size(), esperadas.size());
    for (size_t i = 0; i < esperadas.size(); ++i)
        for (int c = 0; c < 6; ++c) {
            const QVariant& v = formas.rows[i][c];
            // Null is compared before the text because a null value also reads as an empty string,
            // and the last two forms must have no touch order or picture at all.
            EXPECT_EQ(v.isNull(), esperadas[i][c].isNull()) << i << "," << c;
            if (!v.isNull()) {
                EXPECT_EQ(v.toString(), esperadas[i][c].toString()) << i << "," << c;
            }
        }

    const RowSet acessos = banco.Select(QStringLiteral("select codigo,descricao from acessos order by codigo"));
    ASSERT_EQ(acessos.rows.size(), 50u);
    for (size_t i = 0; i < CatalogoAcessos().size(); ++i) {
        EXPECT_EQ(acessos.rows[i][0].toInt(), CatalogoAcessos()[i].first);
        EXPECT_EQ(acessos.rows[i][1].toString(), CatalogoAcessos()[i].second);
    }
    EXPECT_EQ(banco.SelectValue("select descricao from acessos where codigo=5").toString(),
              QString::fromUtf8("EXCLUIR ÍTEM DA VENDA EM ANDAMENTO"));

    const RowSet usuarios = banco.Select(QStringLiteral("select nome,usuario,senha from usuarios"));
    ASSERT_EQ(usuarios.rows.size(), 1u);
    EXPECT_EQ(usuarios.rows[0][0].toString(), "ADMINISTRADOR");
    EXPECT_EQ(usuarios.rows[0][1].toString(), "ADMIN");
    EXPECT_TRUE(usuarios.rows[0][2].toString().isEmpty()) << "no built-in password";

    SistemaSettings sistema(banco);
    EXPECT_FALSE(sistema.get(SistemaField::PEDIR_SENHA));
    // Together the two checks tell a stored false from a field nobody has written.
    EXPECT_FALSE(sistema.isEmpty(SistemaField::PEDIR_SENHA));
    EXPECT_EQ(sistema.get(SistemaField::balanca_mascara_leitura), "2CCCC00TTTTTDV");
    EXPECT_EQ(dm().dblocal.SelectValue("select largura from iescpos").toInt(), 48);
    EXPECT_EQ(dm().dblocal.SelectValue("select largura_comprimido from iescpos").toInt(), 48);

    ConfignfSettings confignf(banco);
    EXPECT_EQ(
        QStringList({confignf.get(ConfignfField::NFCe_CFOP_Com_ST), confignf.get(ConfignfField::NFCe_CSOSN_Com_ST),
                     confignf.get(ConfignfField::NFCe_CFOP_Sem_ST), confignf.get(ConfignfField::NFCe_CSOSN_Sem_ST),
                     confignf.get(ConfignfField::NFCe_CFOP_Produtos_Com_ANP),
                     confignf.get(ConfignfField::NFCe_CSOSN_Produtos_Com_ANP)}),
        QStringList({"405", "500", "102", "102", "656", "500"}));
    EXPECT_DOUBLE_EQ(confignf.get(ConfignfField::vl_max_prod), 9999999.0);
    EXPECT_DOUBLE_EQ(confignf.get(ConfignfField::vl_max_venda), 9999999.0);

    // The first user cannot log in with any password until one is set.
    TLogin login;
    // The empty password is tried too: the stored one is empty, and that must not count as a
    // match.
    for (const char* senha : {"", "123", "000", "ADMIN"})
        EXPECT_FALSE(EntrarComSenha(1, "ADMIN", senha, login)) << senha;

    // A second start adds nothing.
    PrepararDadosPrimeiraExecucao();
    // The counts are those found after the first run: seven forms, fifty accesses and one user.
    EXPECT_EQ(count("select count(*) from formas"), 7);
    EXPECT_EQ(count("select count(*) from acessos"), 50);
    EXPECT_EQ(count("select count(*) from usuarios"), 1);
}

// After a first preparation the data is damaged and edited by hand, then prepared again. The
// deleted access 2000 returns, while the renamed access 1 and the CFOP 5102 stay.
TEST_P(FirstRun, OnlyWhatIsMissingIsFilled)
{
    PrepararDadosPrimeiraExecucao();
    Database& banco = dm().dbdados;
    banco.Exec("delete from acessos where codigo=2000");
    banco.Exec("update acessos set descricao='RENOMEADO' where codigo=1");
    setSistema("PEDIR_SENHA", true);
    setConfignf("NFCe_CFOP_Sem_ST", "5102");
    // A null code is filled again with 500, unlike the 5102 above, which is a value and is kept.
    setConfignf("NFCe_CSOSN_Com_ST", QVariant());
    setConfignf("vl_max_prod", 0);
    // The sale limit is not a case of an empty value: 500 is replaced by 9999999 just as the zero
    // of vl_max_prod is.
    setConfignf("vl_max_venda", 500);
    PrepararDadosPrimeiraExecucao();

    EXPECT_EQ(count("select count(*) from acessos"), 50);
    EXPECT_EQ(banco.SelectValue("select descricao from acessos where codigo=2000").toString(),
              "FECHAR TURNO COM COMANDAS ABERTAS");
    EXPECT_EQ(banco.SelectValue("select descricao from acessos where codigo=1").toString(), "RENOMEADO");
    EXPECT_TRUE(SistemaSettings(banco).get(SistemaField::PEDIR_SENHA)) << "users exist: the setting is theirs";
    ConfignfSettings confignf(banco);
    EXPECT_EQ(confignf.get(ConfignfField::NFCe_CFOP_Sem_ST), "5102");
    EXPECT_EQ(confignf.get(ConfignfField::NFCe_CSOSN_Com_ST), "500");
    EXPECT_DOUBLE_EQ(confignf.get(ConfignfField::vl_max_prod), 9999999.0);
    EXPECT_DOUBLE_EQ(confignf.get(ConfignfField::vl_max_venda), 9999999.0);
}

// A table that already has forms gets no new ones, only touch orders and pictures. Form 1 must be
// recognised as DINHEIRO in spite of its spaces and small letters, and CHEQUE, which has no known
// picture, gets just its order.
TEST_P(FirstRun, PaymentFormsOfAnOlderInstallation)
{
    Database& banco = dm().dbdados;
    banco.Exec("insert into formas (codigo,descricao,arquivo_imagem) values(1,' dinheiro ',null)");
    banco.Exec("insert into formas (codigo,descricao,arquivo_imagem) values(2,'VALE REFEICAO','/img/vr.bmp')");
    banco.Exec("insert into formas (codigo,descricao) values(3,'CHEQUE')");
    PrepararDadosPrimeiraExecucao();
    const RowSet rows = banco.Select("select ordem_touch,arquivo_imagem from formas order by codigo");
    ASSERT_EQ(rows.rows.size(), 3u);
    EXPECT_EQ(rows.rows[0][0].toString(), "1");
    EXPECT_EQ(rows.rows[0][1].toString(), ProgramFolder::path() + "/dinheiro.bmp");
    EXPECT_EQ(rows.rows[1][1].toString(), "/img/vr.bmp") << "a picture of the shop's own stays";
    EXPECT_EQ(rows.rows[2][0].toString(), "3");
    EXPECT_TRUE(rows.rows[2][1].isNull());

    // Once any form has a touch order the table is the operator's.
    banco.Exec("update formas set ordem_touch=null,arquivo_imagem=null where codigo=3");
    // Form 1 keeps its touch order, and that one value is enough for the second preparation to
    // leave the nulls of forms 2 and 3 as they are.
    banco.Exec("update formas set ordem_touch=null where codigo=2");
    PrepararDadosPrimeiraExecucao();
    EXPECT_TRUE(banco.SelectValue("select ordem_touch from formas where codigo=3").isNull());
    EXPECT_TRUE(banco.SelectValue("select arquivo_imagem from formas where codigo=3").isNull());
    EXPECT_EQ(count("select count(*) from formas"), 3);
}

QV_INSTANTIATE_BOTH_ENGINES(FirstRun);
