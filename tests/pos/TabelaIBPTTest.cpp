// The IBPT table of the shop's state, from a file the operator picks or
// downloaded over https from its address (a server of the test CA on
// 127.0.0.1), and the CEST table from a fake maker host (plain HTTP), on both
// engines.
#include "core/AbntRounding.h"
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/ProgramFolder.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/TabelaIBPT.h"
#include "tests/pos/AlertTexts.h"
#include "tests/support/SaleFixture.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/support/TlsTestServer.h"

#include <QFile>
#include <QLabel>
#include <QSslConfiguration>
#include <QProgressBar>
#include <QWidget>
#include <gtest/gtest.h>

#include <map>
#include <mutex>

namespace {

using qvtest::alertas;

qvtest::TlsTestServerOptions plainHttp()
{
    qvtest::TlsTestServerOptions o;
    o.tls = false;
    o.requireClientCertificate = false;
    return o;
}

qvtest::TlsTestServerOptions https()
{
    qvtest::TlsTestServerOptions o;
    o.requireClientCertificate = false;
    return o;
}

// A download host: files by path, 404 for the others.
class FakeMakerDownloads {
public:
    explicit FakeMakerDownloads(const qvtest::TlsTestServerOptions& o = plainHttp()) : server_(o)
    {
        server_.setHandler([this](const qvtest::TlsRecordedRequest& r) {
            std::lock_guard<std::mutex> lock(mutex_);
            const auto it = files_.find(r.target);
            if (it == files_.end())
                return qvtest::scriptedReply(404, "not found");
            qvtest::TlsScriptedReply reply = qvtest::scriptedReply(200, it->second);
            reply.contentType = "text/plain";
            return reply;
        });
    }
    void serve(const std::string& path, const std::string& bytes)
    {
        std::lock_guard<std::mutex> lock(mutex_);
        files_[path] = bytes;
    }
    QString host() const { return QStringLiteral("127.0.0.1:%1").arg(server_.port()); }
    QString url(const char* caminho) const { return QStringLiteral("https://") + host() + QLatin1String(caminho); }

private:
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    qvtest::TlsTestServer server_;
};

const std::string kCabecalho = "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                               "vigenciainicio;vigenciafim;chave;versao;fonte\r\n";
// A line of the table (tipo 0: an NCM; 1: an NBS service; 2: an item of the
// service list), valid from 01/01/2026 to 30/06/2026.
std::string linha(const std::string& codigo, const std::string& aliquotas, const std::string& ex = "",
                  const char* tipo = "0")
{
    return codigo + ";" + ex + ";" + tipo + ";PRODUTO;" + aliquotas + ";01/01/2026;30/06/2026;B7C8D9;26.1.A;IBPT\r\n";
}
// The table of the tests: nacionalfederal;importadosfederal;estadual;municipal.
const std::string kTabela = kCabecalho + linha("0101", "1,5;2;3;0") + linha("10063021", "4,2;5;18;0,5")
                            + linha("10063021", "9;9;9;9", "01") + linha("22030000", "7;8;25;0");
const std::string kCest = "01.001.00;3815.12.10;Catalisadores\r\n28.038.00;4911.10.90;Impressos\r\n";

class TaxTables : public qvtest::SaleEngines {
protected:
    void SetUp() override
    {
        SaleEngines::SetUp();
        if (!HasDm())
            return;
        setPath("SERVICOS_Host_Download", maker_.host());
        // The machine trusts the authority of the table's server.
        QSslConfiguration ssl = QSslConfiguration::defaultConfiguration();
        ssl.addCaCertificates(
            QSslCertificate::fromData(QByteArray::fromStdString(qvtest::TlsTestCertificates::shared().caPem)));
        QSslConfiguration::setDefaultConfiguration(ssl);
        banco().Exec("insert into cf (cf,ibpt_aliq_fed) values ('99999999',1)");
        banco().Exec("update sistema set ibpt_vigencia=?,ibpt_chave='VELHA'", {QDate(2025, 12, 31)});
        maker_.serve("/tabela_cest.txt", kCest);
    }
    QStringList codigos()
    {
        QStringList out;
        for (const Row& r : banco().Select("select cf from cf order by cf").rows)
            out << r.value(0).toString();
        return out;
    }
    void expectUnchanged()
    {
        EXPECT_EQ(codigos(), (QStringList{"10063021", "99999999"}));
        EXPECT_EQ(banco().SelectValue("select ibpt_vigencia from sistema").toDate(), QDate(2025, 12, 31));
        EXPECT_EQ(banco().SelectValue("select ibpt_chave from sistema").toString(), "VELHA");
    }
    int cests() { return banco().SelectValue("select count(*) from cest").toInt(); }
    // Today's daily log (Windows-1252, read as Latin-1).
    static QString diario()
    {
        QFile f(DailyLog::fileFor(Clock::today()));
        return f.open(QIODevice::ReadOnly) ? QString::fromLatin1(f.readAll()) : QString();
    }

    void fonte(const char* caminho) { setConfignf("IBPT_URL_Download", fonte_.url(caminho)); }
    // The rates stored for an NCM: national federal, imported federal, state, municipal.
    QList<double> aliquotas(const char* ncm)
    {
        const Row r = banco()
                          .Select("select ibpt_aliq_fed,ibpt_aliq_imp,ibpt_aliq_est,ibpt_aliq_mun from cf where cf=?",
                                  {QString::fromLatin1(ncm)})
                          .rows.at(0);
        return {r.value(0).toDouble(), r.value(1).toDouble(), r.value(2).toDouble(), r.value(3).toDouble()};
    }

    // Within the tables' validity.
    ClockOverride relogio_{QDate(2026, 3, 16)};
    FakeMakerDownloads maker_;
    FakeMakerDownloads fonte_{https()};
    QWidget janela_;
    QLabel* titulo_ = new QLabel(QStringLiteral("NFC-e"), &janela_);
    QWidget* painel_ = new QWidget(&janela_);
    QProgressBar* barra_ = new QProgressBar(&janela_);
};

TEST_P(TaxTables, DownloadedOverHttpsLoadsPadsKeepsTheImportRateAndRemovesStaleCodes)
{
    painel_->setGeometry(10, 20, 300, 40);
    titulo_->setStyleSheet("color: navy");
    fonte_.serve("/TabelaIBPTaxSP26.1.A.csv", kTabela);
    fonte("/TabelaIBPTaxSP26.1.A.csv");
    DialogResponderScope dialogs;
    AtualizarTabelaIBPT({titulo_, painel_, barra_});
    EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Atualização concluída !")});
    EXPECT_TRUE(diario().contains(QString::fromUtf8("ATUALIZAÇÃO DA TABELA DE NCM - TabelaIBPTaxSP26.1.A.csv")));
    EXPECT_EQ(codigos(), (QStringList{"01010000", "10063021", "22030000"}));
    // The code's own row, not its exception "01".
    EXPECT_EQ(aliquotas("10063021"), (QList<double>{4.2, 5, 18, 0.5}));
    EXPECT_EQ(aliquotas("01010000"), (QList<double>{1.5, 2, 3, 0}));
    EXPECT_EQ(banco().SelectValue("select ibpt_vigencia from sistema").toDate(), QDate(2026, 6, 30));
    EXPECT_EQ(banco().SelectValue("select ibpt_chave from sistema").toString(), "B7C8D9");
    EXPECT_EQ(cests(), 2);
    // The bar lay over the title panel and is hidden again; the title is back.
    EXPECT_EQ(barra_->geometry(), painel_->geometry());
    EXPECT_TRUE(barra_->isHidden());
    EXPECT_EQ(titulo_->text(), "NFC-e");
    EXPECT_EQ(titulo_->styleSheet(), "color: navy");
}

// Without an address the start-up's update asks for the file of the shop's
// state; the settings load one at once.
TEST_P(TaxTables, ImportedFromTheFileTheOperatorPicks)
{
    const QString arquivo = ProgramFolder::file("TabelaIBPTaxSP26.1.A.csv");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(kTabela));
    }
    QStringList pedidos;
    DialogResponderScope dialogs([&](DialogRequest& r) {
        pedidos << r.name;
        if (r.name == QLatin1String("AbreArquivo"))
            r.answer = arquivo;
    });
    AtualizarTabelaIBPT({titulo_, painel_, barra_});
    EXPECT_EQ(pedidos.first(), QStringLiteral("AbreArquivo"));
    EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Atualização concluída !")});
    EXPECT_EQ(codigos(), (QStringList{"01010000", "10063021", "22030000"}));
    EXPECT_EQ(aliquotas("22030000"), (QList<double>{7, 8, 25, 0}));
    EXPECT_EQ(cests(), 2);

    // Picking nothing changes nothing and says nothing.
    DialogResponderScope cancela;
    banco().Exec("update sistema set ibpt_chave='VELHA'");
    AtualizarTabelaIBPT({titulo_, painel_, barra_});
    EXPECT_TRUE(alertas(cancela).isEmpty());
    EXPECT_EQ(banco().SelectValue("select ibpt_chave from sistema").toString(), "VELHA");
}

TEST_P(TaxTables, AnotherStatesFileIsRefused)
{
    const QString arquivo = ProgramFolder::file("TabelaIBPTaxRJ26.1.A.csv");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(kTabela));
    }
    banco().Exec("update sistema set uf='SP'");
    DialogResponderScope dialogs;
    EXPECT_FALSE(ImportarTabelaIBPT(arquivo));
    EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8(
                                    "A tabela IBPT TabelaIBPTaxRJ26.1.A.csv é do estado RJ e a loja é de SP !")});
    expectUnchanged();
}

// A failure is said as a failure: no "Atualização concluída !" after it and
// no log line of an update that did not happen. The table downloaded last
// stays where it was.
TEST_P(TaxTables, AFailedDownloadKeepsTheTableAndItsFileSaysSoAndStillRefreshesCEST)
{
    const QString anterior = ProgramFolder::file("TabelaIBPTax.csv");
    {
        QFile f(anterior);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write("ANTERIOR");
    }
    fonte("/TabelaIBPTaxSP26.1.A.csv"); // not served: 404
    DialogResponderScope dialogs;
    AtualizarTabelaIBPT({titulo_, painel_, barra_});
    EXPECT_EQ(alertas(dialogs), QStringList{"Download da tabela falhou. Tente mais tarde !!"});
    expectUnchanged();
    EXPECT_EQ(cests(), 2);
    EXPECT_FALSE(diario().contains("TABELA DE NCM"));
    QFile f(anterior);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("ANTERIOR"));
}

// The table travels only over https: a plain address downloads nothing.
TEST_P(TaxTables, APlainHttpAddressIsRefused)
{
    maker_.serve("/TabelaIBPTaxSP26.1.A.csv", kTabela);
    setConfignf("IBPT_URL_Download", QStringLiteral("http://") + maker_.host() + "/TabelaIBPTaxSP26.1.A.csv");
    DialogResponderScope dialogs;
    AtualizarTabelaIBPT({titulo_, painel_, barra_});
    EXPECT_EQ(alertas(dialogs),
              QStringList{QString::fromUtf8("O endereço da tabela IBPT deve começar com https:// !")});
    expectUnchanged();
}

TEST_P(TaxTables, AnEmptyOrCutTableRemovesNothingAndIsNotAnUpdate)
{
    banco().Exec("insert into cf (cf) values ('22030000')");
    banco().Exec("insert into cf (cf) values ('22040000')");
    fonte("/TabelaIBPTaxSP26.1.A.csv");
    for (const std::string& tabela : {kCabecalho, kCabecalho + linha("10063021", "1;1;1;1")}) {
        fonte_.serve("/TabelaIBPTaxSP26.1.A.csv", tabela);
        DialogResponderScope dialogs;
        AtualizarTabelaIBPT({titulo_, painel_, barra_});
        EXPECT_EQ(alertas(dialogs),
                  QStringList{QString::fromUtf8("A tabela baixada está incompleta. Tente mais tarde !!")});
        EXPECT_EQ(codigos(), (QStringList{"10063021", "22030000", "22040000", "99999999"}));
        EXPECT_EQ(banco().SelectValue("select ibpt_chave from sistema").toString(), "VELHA");
    }
    EXPECT_FALSE(diario().contains("TABELA DE NCM"));
}

// The rates a sale bears are the table's: the service rows of the file (an
// NBS code, an item of the service list) are no NCM of the shop's goods, and
// goods made in the country (origins 3 and 8 too, whatever their imported
// content) bear the national federal rate, foreign goods the imported one.
TEST_P(TaxTables, ASaleBearsTheTablesRatesForItsOrigin)
{
    const QString arquivo = ProgramFolder::file("TabelaIBPTaxSP26.1.A.csv");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(kCabecalho + linha("10063021", "13,45;15,45;7;0")
                                          + linha("0107", "13,45;15,45;0;2", "", "2")
                                          + linha("101011000", "13,45;15,45;0;2", "", "1")));
    }
    DialogResponderScope dialogs;
    ASSERT_TRUE(ImportarTabelaIBPT(arquivo));
    EXPECT_EQ(codigos(), (QStringList{"10063021"}));

    // The rice at 9,50: 9,50 x (13,45 + 7,00 + 0) % = 1,94275 -> 1,94 for
    // national goods; 9,50 x (15,45 + 7,00 + 0) % = 2,13275 -> 2,13 for
    // foreign ones.
    banco().Exec("update produtos set venda=9.5 where codigo=?", {qvtest::SaleCatalogue::kArroz});
    const struct {
        int origem;
        double percentual, valor;
    } casos[] = {{0, 20.45, 1.94}, {3, 20.45, 1.94}, {5, 20.45, 1.94}, {8, 20.45, 1.94},
                 {1, 22.45, 2.13}, {2, 22.45, 2.13}, {6, 22.45, 2.13}, {7, 22.45, 2.13}};
    int item = 0;
    for (const auto& c : casos) {
        SCOPED_TRACE(c.origem);
        banco().Exec("update produtos set origem=? where codigo=?", {c.origem, qvtest::SaleCatalogue::kArroz});
        ASSERT_TRUE(sellProduct(qvtest::SaleCatalogue::kArroz));
        ++item;
        EXPECT_DOUBLE_EQ(line(item, "total_liquido").toDouble(), 9.5);
        EXPECT_NEAR(line(item, "tributo_percentual").toDouble(), c.percentual, 1e-9);
        EXPECT_DOUBLE_EQ(ArredondaABNT(line(item, "tributo_valor").toDouble(), 2), c.valor);
    }
}

// A table whose validity has already ended is loaded (it is the best there
// is) with a warning instead of "Atualização concluída !".
TEST_P(TaxTables, ATablePastItsValidityLoadsWithAWarning)
{
    ClockOverride depois(QDate(2026, 12, 18));
    fonte_.serve("/TabelaIBPTaxSP26.1.A.csv", kTabela);
    fonte("/TabelaIBPTaxSP26.1.A.csv");
    DialogResponderScope dialogs;
    AtualizarTabelaIBPT({titulo_, painel_, barra_});
    EXPECT_EQ(alertas(dialogs),
              QStringList{QString::fromUtf8("A tabela IBPT foi carregada, mas a vigência dela terminou em 30/06/2026: "
                                            "os tributos aproximados podem estar desatualizados. Carregue a tabela "
                                            "atual !")});
    EXPECT_EQ(codigos(), (QStringList{"01010000", "10063021", "22030000"}));
    EXPECT_EQ(banco().SelectValue("select ibpt_vigencia from sistema").toDate(), QDate(2026, 6, 30));

    // The same through the settings' loading of a file.
    const QString arquivo = ProgramFolder::file("TabelaIBPTaxSP26.1.A.csv");
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray::fromStdString(kTabela));
    }
    DialogResponderScope outra;
    EXPECT_TRUE(ImportarTabelaIBPT(arquivo));
    ASSERT_EQ(alertas(outra).size(), 1);
    EXPECT_TRUE(alertas(outra).front().contains(QString::fromUtf8("terminou em 30/06/2026")));
}

QV_INSTANTIATE_BOTH_ENGINES(TaxTables);

} // namespace
