// Reading and writing the settings rows on both engines.
#include "core/SettingsRow.h"
#include "core/TableVersion.h"
#include "fiscal/base/QvException.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/TestDatabases.h"

#include <QThread>
#include <gtest/gtest.h>

#include <type_traits>

namespace {

static_assert(std::is_same_v<decltype(std::declval<PathSettings>().get(PathField::nfce_preview)), bool>);
static_assert(std::is_same_v<decltype(std::declval<PathSettings>().get(PathField::NFCE_Fiscal_NaoFiscal)), int>);
static_assert(std::is_same_v<decltype(std::declval<SistemaSettings>().get(SistemaField::ibpt_vigencia)), QDate>);
static_assert(std::is_same_v<decltype(std::declval<ConfignfSettings>().get(ConfignfField::vl_max_venda)), double>);

class SettingsRows : public qvtest::ProgramSchemaEngines {};

// The workstation row lives in dblocal, which is SQLite whatever the shop's engine.
class PathRow : public SettingsRows {};

// What other code may have stored, and what it reads as.
TEST_P(PathRow, ReadingRules)
{
    const struct {
        const char* stored; // SQL literal written into the column
        bool asBoolean; // read from nfce_preview
        int asInteger; // read from NFCE_Fiscal_NaoFiscal
    } cases[] = {
        {"null", false, 0},  {"1", true, 1},      {"0", false, 0},     {"true", true, 1},
        {"'TRUE'", true, 0}, {"'true'", true, 0}, {"'True'", true, 0}, {"'False'", false, 0},
        {"'sim'", false, 0}, {"''", false, 0},    {"'abc'", false, 0},
    };
    PathSettings path(dblocal());
    for (const auto& c : cases) {
        SCOPED_TRACE(c.stored);
        dblocal().Exec(QString("update path set nfce_preview=%1, NFCE_Fiscal_NaoFiscal=%1").arg(c.stored));
        path.reload();
        EXPECT_EQ(path.get(PathField::nfce_preview), c.asBoolean);
        EXPECT_EQ(path.get(PathField::NFCE_Fiscal_NaoFiscal), c.asInteger);
    }
    // Every column of the row reads as empty text, false or 0 on a fresh row.
    dblocal().Exec("delete from path");
    dblocal().Exec("insert into path default values");
    path.reload();
    EXPECT_EQ(path.get(PathField::dados), QString());
    EXPECT_FALSE(path.get(PathField::local));
    EXPECT_EQ(path.get(PathField::pix_psp_atual), 0);
    EXPECT_EQ(path.get(PathField::NFE_Margem_Esquerda), 0.0);
    EXPECT_TRUE(path.isEmpty(PathField::local));
    EXPECT_EQ(path.text("nfce_preview"), QString());
}

TEST_P(PathRow, ByNameIsCheckedAgainstTheSchema)
{
    PathSettings path(dblocal());
    EXPECT_THROW(path.value("nao_existe"), qvfiscal::EQvException);
    EXPECT_THROW(path.setValue("dados=1;drop table path;--", "x"), qvfiscal::EQvException);
    path.setValue("NFCE_PREVIEW", true); // any case, as the old field names
    EXPECT_EQ(path.text("nfce_preview"), "True");
    EXPECT_TRUE(path.boolean("Nfce_Preview"));
    EXPECT_TRUE(dblocal().catalogue().hasTable("path"));
}

TEST_P(SettingsRows, WritesGoThroughUpdateAndSurviveAReload)
{
    SistemaSettings sistema(banco());
    ConfignfSettings confignf(banco());
    sistema.set(SistemaField::fantasia, QString("Padaria D'Ávila; \"central\""));
    sistema.set(SistemaField::PEDIR_SENHA, true);
    sistema.set(SistemaField::PRODUTOS_Alterar_Qtde_Manual, false);
    sistema.set(SistemaField::ibpt_vigencia, QDate(2025, 3, 31));
    sistema.set(SistemaField::codigo, 4711);
    confignf.set(ConfignfField::vl_max_venda, 1234.56);
    confignf.set(ConfignfField::obs1, QString("linha\ncom quebra"));
    confignf.set(ConfignfField::tipo_taxa_servico, -1);

    // Another reader (another screen or workstation) sees the stored values.
    SistemaSettings other(banco());
    EXPECT_EQ(other.get(SistemaField::fantasia), QString("Padaria D'Ávila; \"central\""));
    EXPECT_TRUE(other.get(SistemaField::PEDIR_SENHA));
    EXPECT_FALSE(other.get(SistemaField::PRODUTOS_Alterar_Qtde_Manual));
    EXPECT_FALSE(other.isEmpty(SistemaField::PRODUTOS_Alterar_Qtde_Manual));
    EXPECT_EQ(other.get(SistemaField::ibpt_vigencia), QDate(2025, 3, 31));
    EXPECT_EQ(other.get(SistemaField::codigo), 4711);
    EXPECT_EQ(other.get(SistemaField::CUPOM_Seq_Numero), 0);
    ConfignfSettings otherConfig(banco());
    EXPECT_DOUBLE_EQ(otherConfig.get(ConfignfField::vl_max_venda), 1234.56);
    EXPECT_EQ(otherConfig.get(ConfignfField::obs1), QString("linha\ncom quebra"));
    EXPECT_EQ(otherConfig.get(ConfignfField::tipo_taxa_servico), -1);

    // A reader keeps what it read until it reloads.
    sistema.set(SistemaField::fantasia, QString("Nova"));
    EXPECT_EQ(other.get(SistemaField::fantasia), QString("Padaria D'Ávila; \"central\""));
    other.reload();
    EXPECT_EQ(other.get(SistemaField::fantasia), QString("Nova"));

    // Emptying a field, and writing into a table that lost its row.
    sistema.clear(SistemaField::PEDIR_SENHA);
    other.reload();
    EXPECT_TRUE(other.isEmpty(SistemaField::PEDIR_SENHA));
    banco().Exec("delete from confignf");
    confignf.set(ConfignfField::NFCE_Serie, 3);
    EXPECT_EQ(banco().SelectValue("select count(*) from confignf").toInt(), 1);
    EXPECT_EQ(banco().SelectValue("select NFCE_Serie from confignf").toInt(), 3);
}

// The rows read once are kept while the settings tables stay as they are:
// another workstation's sales (its counters included) and other writes cost
// no read; a setting it saves is seen once the outside changes are looked
// for again.
TEST_P(SettingsRows, OnlyASettingsChangeElsewhereReadsTheRowsAgain)
{
    SistemaSettings(banco()).set(SistemaField::fantasia, QString("ANTES"));
    int leituras = 0;
    SetStatementObserver([&](const Database& db, const QString& sql) {
        leituras += &db == &banco() && sql.startsWith(QStringLiteral("select * from sistema")) ? 1 : 0;
    });
    struct SemObservador {
        ~SemObservador() { SetStatementObserver({}); }
    } semObservador;
    const auto fantasia = [this] { return SistemaSettings(banco()).get(SistemaField::fantasia); };
    EXPECT_EQ(fantasia(), QString("ANTES"));
    const int depoisDaPrimeira = leituras;

    Database outra(QStringLiteral("outra_estacao"));
    outra.Open(databases().sharedParams());
    const auto passaOIntervalo = [] { QThread::msleep(TableOutsideChangesInterval + 100); };
    outra.Exec(QStringLiteral("insert into cupom (numero,total) values (1,10)"));
    outra.Exec(QStringLiteral("update sistema set CUPOM_Seq_Numero=CUPOM_Seq_Numero+1"));
    passaOIntervalo();
    EXPECT_EQ(fantasia(), QString("ANTES"));
    EXPECT_EQ(leituras, depoisDaPrimeira);

    outra.Exec(QStringLiteral("update sistema set fantasia='DEPOIS'"));
    passaOIntervalo();
    EXPECT_EQ(fantasia(), QString("DEPOIS"));
    EXPECT_EQ(leituras, depoisDaPrimeira + 1);
}

QV_INSTANTIATE_BOTH_ENGINES(SettingsRows);
INSTANTIATE_TEST_SUITE_P(Local, PathRow, ::testing::Values(SqlEngine::SQLite), qvtest::EngineName);

} // namespace
