/*
 * Runs the start-up checks and the opening of a shift against a test database, then looks at the
 * dialogs shown, the settings changed and the rows written. Each test stores its settings, pins
 * the date or computer name with scoped overrides where they matter, and calls
 * VerificacoesIniciais or AbrirTurno, which take no arguments and find their input in that
 * prepared state. A DialogResponderScope has to exist before the call whose messages it collects.
 * Several tests call a routine repeatedly on one database, so later steps depend on what earlier
 * ones left.
 */
#include "core/Clock.h"
#include "core/ComputerName.h"
#include "core/DocumentChecks.h"
#include "core/SecretStore.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/VerificacoesIniciais.h"
#include "tests/pos/StartupFixture.h"
#include "tests/support/TestCertificates.h"

#include <QFile>

#include <gtest/gtest.h>

using namespace qvtest;

class StartupChecks : public StartupEngines {
protected:
    void SetUp() override
    {
        StartupEngines::SetUp();
        // The base set-up can end without a data module, and then there is nowhere to write the
        // setting.
        if (!HasDm())
            return;
        // The weighed product is there already unless a test asks for it.
        setConfignf("codigo_diversos_na_balanca", 99);
    }
    // A PKCS#12 file of a certificate valid to `dia` (UTC noon).
    QString pfx(const QDate& dia)
    {
        // Static, so a single authority is built on first use and signs the certificates of all
        // later calls.
        static const TestCertificateAuthority ca;
        CertificateOptions options = icpBrasilCompany("LOJA TESTE", "11222333000181");
        options.keyType = KeyType::EcP256;
        // Starts early enough for the cases that expire in 2012 and 2013 to have an expiry later
        // than their start.
        options.notBefore = "20100101000000Z";
        // Noon keeps the calendar day the same when the expiry is converted to local time:
        // 20260409120000Z is 09:00 on 09/04 at UTC-3, while midnight would fall on the 8th.
        options.notAfter = dia.toString("yyyyMMdd").toStdString() + "120000Z";
        // The password must match the one the tests store in "senha", or the file can't be opened.
        const std::string bytes = ca.issue(options).pkcs12("segredo");
        // The name is fixed, so each call replaces the previous certificate; tests store the
        // returned path in "serie".
        const QString arquivo = ProgramFolder::file("certificado.pfx");
        QFile file(arquivo);
        // EXPECT rather than ASSERT, because a fatal assertion returns void and this method
        // returns a string.
        EXPECT_TRUE(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
        file.write(bytes.data(), static_cast<qint64>(bytes.size()));
        return arquivo;
    }
};

TEST_P(StartupChecks, CertificateExpiryWarning)
{
    const QDate hoje(2026, 3, 10);
    ClockOverride clock(hoje);
    setPath("CERTIFICADO_Alerta_Expirar", true);
    setConfignf("senha", SecretStore::protect("segredo"));
    struct Case {
        const char* name;
        QDate validade;
        QString aviso;
    };
    // The cases sit on both sides of each limit: 30 days warns and 31 doesn't; an expiry on
    // 01/01/2013 or earlier is silent, while a later one is reported as expired. An empty aviso
    // means no dialog at all.
    const Case cases[] = {
        {"in 30 days", hoje.addDays(30), "O certificado digital expira em 30 dias (09/04/2026)."},
        {"tomorrow", hoje.addDays(1), "O certificado digital expira em 1 dias (11/03/2026)."},
        {"its last day", hoje, "O certificado digital expira hoje (10/03/2026)."},
        {"in 31 days", hoje.addDays(31), ""},
        {"expired after 2013", QDate(2025, 12, 1),
         QString::fromUtf8("O certificado digital está expirado (01/12/2025).")},
        {"expired on 01/01/2013", QDate(2013, 1, 1), ""},
        {"expired before 2013", QDate(2012, 6, 30), ""},
    };
    for (const Case& c : cases) {
        setConfignf("serie", pfx(c.validade));
        // A fresh scope per case, so a message from one certificate can't count for the next.
        DialogResponderScope dialogs;
        VerificacoesIniciais();
        EXPECT_EQ(messages(dialogs), c.aviso.isEmpty() ? QStringList() : QStringList{c.aviso}) << c.name;
    }
    // A new install, where the setting was never made, warns.
    setConfignf("serie", pfx(hoje.addDays(5)));
    setPath("CERTIFICADO_Alerta_Expirar", QVariant());
    {
        DialogResponderScope novo;
        VerificacoesIniciais();
        EXPECT_EQ(messages(novo), QStringList{"O certificado digital expira em 5 dias (15/03/2026)."});
    }
    // Switched off, a wrong password or an unknown serial: nothing is said.
    setPath("CERTIFICADO_Alerta_Expirar", false);
    // One scope spans the three calls below, so the single check at the end covers them all.
    DialogResponderScope off;
    VerificacoesIniciais();
    // Switched on again so that the wrong password, not the setting, is what keeps the next call
    // silent.
    setPath("CERTIFICADO_Alerta_Expirar", true);
    setConfignf("senha", SecretStore::protect("errada"));
    VerificacoesIniciais();
    setConfignf("serie", "1234ABCD");
    VerificacoesIniciais();
    EXPECT_TRUE(off.seen().empty());
}

TEST_P(StartupChecks, CountersAreRaisedToTheirTables)
{
    Database& banco = dm().dbdados;
    banco.Exec("insert into cliente (codigo,nome,fornecedor) values(7,'ANA',null)");
    banco.Exec("insert into cliente (codigo,nome,fornecedor) values(8,'DISTRIBUIDORA',true)");
    banco.Exec("insert into compra (numero) values(3)");
    // A null QVariant stands for a counter that was never set. The counter ends at the highest
    // code in use, 8 here, not at the next free one.
    setSistema("CLIENTES_Seq_Codigo", QVariant());
    setSistema("COMPRA_Seq_Numero", 50);
    setSistema("CUPOM_Seq_Numero", QVariant());
    setSistema("PRE_Seq_Numero", 0);
    VerificacoesIniciais();
    // Read only after the checks have run, to see the values they stored.
    SistemaSettings sistema(banco);
    EXPECT_EQ(sistema.integer("CLIENTES_Seq_Codigo"), 8);
    EXPECT_EQ(sistema.integer("COMPRA_Seq_Numero"), 50) << "a counter is never lowered";
    EXPECT_EQ(sistema.integer("CUPOM_Seq_Numero"), 1) << "an empty table counts as 1";
    EXPECT_EQ(sistema.integer("PRE_Seq_Numero"), 1);
    // The same run also marks customers: code 7 has no supplier flag and gets cliente = true,
    // while code 8 is a supplier and stays null.
    EXPECT_EQ(banco.SelectValue("select cliente from cliente where codigo=7").toBool(), true);
    EXPECT_TRUE(banco.SelectValue("select cliente from cliente where codigo=8").isNull()) << "a supplier";
}

TEST_P(StartupChecks, TheGenericWeighedProductIsCreatedOnce)
{
    // Undoes the 99 from SetUp. The first call creates the product and stores its code here; the
    // second finds that code and must add nothing.
    setConfignf("codigo_diversos_na_balanca", QVariant());
    VerificacoesIniciais();
    VerificacoesIniciais();
    const RowSet rows = dm().dbdados.Select(
        "select codigo,ref,descricao,un,barra,custo,venda,qtde from produtos where descricao='PESAGEM DIVERSAS'");
    ASSERT_EQ(rows.rows.size(), 1u);
    const Row& p = rows.rows[0];
    const int codigo = p[0].toInt();
    EXPECT_EQ(p[1].toString(), "M_" + QString::number(codigo).rightJustified(6, '0'));
    EXPECT_EQ(p[3].toString(), "UN");
    const QString barra = p[4].toString();
    EXPECT_EQ(barra.size(), 13);
    EXPECT_TRUE(barra.startsWith("50"));
    EXPECT_TRUE(CodigoBarrasValido(barra)) << barra.toStdString();
    // Positions 7 to 11 hold the product code padded to five digits, so code 12 gives 00012; the
    // thirteenth digit is left for the check digit.
    EXPECT_EQ(barra.mid(7, 5), QString::number(codigo).rightJustified(5, '0'));
    EXPECT_EQ(QVariantList({p[5].toDouble(), p[6].toDouble(), p[7].toDouble()}), QVariantList({0.0, 1.0, 0.0}));
    EXPECT_EQ(ConfignfSettings(dm().dbdados).get(ConfignfField::codigo_diversos_na_balanca), codigo);
}

// The blocks share one database and state_, and each starts from the shifts the earlier ones left
// open or closed.
TEST_P(StartupChecks, TheWorkstationShift)
{
    ComputerNameOverride computador("CAIXA1");
    ClockOverride clock(QDateTime(QDate(2026, 3, 10), QTime(8, 30, 15)));
    state_.login.Usuario_principal_codigo = 5;
    const QString aberto = QString::fromUtf8("Um turno foi aberto para operação !");
    int fiscal = 0;
    {
        DialogResponderScope dialogs;
        AbrirTurno();
        EXPECT_EQ(messages(dialogs), QStringList{aberto});
        fiscal = state_.Terminal_numero_do_turno;
        const RowSet row = dm().dbdados.Select(
            "select nome_do_computador,data_abertura,hora_abertura,codigo_func,movimento from pdv where numero=?",
            {fiscal});
        ASSERT_EQ(row.rows.size(), 1u);
        EXPECT_EQ(row.rows[0][0].toString(), "CAIXA1_FS");
        EXPECT_EQ(row.rows[0][1].toDate(), QDate(2026, 3, 10));
        EXPECT_EQ(row.rows[0][2].toTime(), QTime(8, 30, 15));
        EXPECT_EQ(row.rows[0][3].toInt(), 5);
        EXPECT_GT(row.rows[0][4].toDouble(), 0);
        // The open dataset must also stand on the new shift, not just the table contain it.
        EXPECT_EQ(dm().Tabela("tblpdv").FieldByName("numero").AsInteger(), fiscal);
    }
    {
        DialogResponderScope dialogs; // the next start resumes it
        // Cleared so that the number can only come back from the shift still open in pdv.
        state_.Terminal_numero_do_turno = 0;
        AbrirTurno();
        EXPECT_TRUE(dialogs.seen().empty());
        EXPECT_EQ(state_.Terminal_numero_do_turno, fiscal);
    }
    {
        DialogResponderScope dialogs; // a non-fiscal terminal has a shift of its own
        setPath("NFCE_Fiscal_NaoFiscal", 1);
        AbrirTurno();
        EXPECT_EQ(messages(dialogs), QStringList{aberto});
        EXPECT_NE(state_.Terminal_numero_do_turno, fiscal);
        EXPECT_EQ(count("select count(*) from pdv where nome_do_computador='CAIXA1_NF'"), 1);
        // Opening the _NF shift must leave the _FS one open, since the suffix keeps the two apart
        // on one computer.
        EXPECT_EQ(count("select count(*) from pdv where nome_do_computador='CAIXA1_FS' and turno_fechado is null"), 1);
    }
    {
        DialogResponderScope dialogs; // a closed shift is not resumed
        dm().dbdados.Exec("update pdv set turno_fechado=true where nome_do_computador='CAIXA1_NF'");
        const int fechado = state_.Terminal_numero_do_turno;
        AbrirTurno();
        EXPECT_EQ(messages(dialogs), QStringList{aberto});
        EXPECT_GT(state_.Terminal_numero_do_turno, fechado);
    }
    {
        // A sale left on the screen goes on in the new shift, and the notice
        // says so.
        DialogResponderScope dialogs;
        dm().dbdados.Exec("update pdv set turno_fechado=true where nome_do_computador='CAIXA1_NF'");
        // A row in the local vendanfce table is what counts as a sale on the screen.
        dm().dblocal.Exec("insert into vendanfce (codigo,qtde) values (1,1)");
        AbrirTurno();
        ASSERT_EQ(dialogs.seen().size(), 1u);
        EXPECT_EQ(dialogs.seen()[0].texts.value(0), aberto);
        EXPECT_EQ(dialogs.seen()[0].texts.value(1),
                  QString::fromUtf8("A venda que estava na tela continua em andamento neste turno."));
    }
}

// TEST_P bodies run only once instantiated; this line supplies the engines.
QV_INSTANTIATE_BOTH_ENGINES(StartupChecks);
