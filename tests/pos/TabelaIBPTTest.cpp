// The IBPT and CEST tables refreshed from a fake maker host (plain HTTP on
// 127.0.0.1), on both engines.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "pos/TabelaIBPT.h"
#include "tests/pos/AlertTexts.h"
#include "tests/support/SaleFixture.h"
#include "tests/support/TlsTestServer.h"

#include <QFile>
#include <QLabel>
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

// The maker's download host: files by path, 404 for the others.
class FakeMakerDownloads {
public:
    FakeMakerDownloads() : server_(plainHttp())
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

private:
    std::mutex mutex_;
    std::map<std::string, std::string> files_;
    qvtest::TlsTestServer server_;
};

const std::string kCabecalho = "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;"
                               "vigenciainicio;vigenciafim;chave;versao;fonte\r\n";
std::string linha(const std::string& codigo, const std::string& aliquotas)
{
    return codigo + ";;0;PRODUTO;" + aliquotas + ";01/01/2026;30/06/2026;B7C8D9;26.1.A;IBPT\r\n";
}
const std::string kCest = "01.001.00;3815.12.10;Catalisadores\r\n28.038.00;4911.10.90;Impressos\r\n";

class TaxTables : public qvtest::SaleEngines {
protected:
    void SetUp() override
    {
        SaleEngines::SetUp();
        if (!HasDm())
            return;
        setPath("SERVICOS_Host_Download", maker_.host());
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

    FakeMakerDownloads maker_;
    QWidget janela_;
    QLabel* titulo_ = new QLabel(QStringLiteral("NFC-e"), &janela_);
    QWidget* painel_ = new QWidget(&janela_);
    QProgressBar* barra_ = new QProgressBar(&janela_);
};

TEST_P(TaxTables, LoadsPadsAndRemovesStaleCodes)
{
    painel_->setGeometry(10, 20, 300, 40);
    titulo_->setStyleSheet("color: navy");
    maker_.serve("/ibpt/TabelaIBPTax.csv", kCabecalho + linha("0101", "1,5;2;3;0") + linha("10063021", "4,2;5;18;0,5")
                                               + linha("22030000", "7;8;25;0"));
    DialogResponderScope dialogs;
    AtualizarTabelaIBPT({titulo_, painel_, barra_});
    EXPECT_EQ(alertas(dialogs), QStringList{QString::fromUtf8("Atualização concluída !")});
    EXPECT_TRUE(diario().contains(QString::fromUtf8("ATUALIZAÇÃO DA TABELA DE NCM - TabelaIBPTax.csv")));
    EXPECT_EQ(codigos(), (QStringList{"01010000", "10063021", "22030000"}));
    const Row r =
        banco().Select("select ibpt_aliq_fed,ibpt_aliq_est,ibpt_aliq_mun from cf where cf='10063021'").rows[0];
    EXPECT_DOUBLE_EQ(r.value(0).toDouble(), 4.2);
    EXPECT_DOUBLE_EQ(r.value(1).toDouble(), 18);
    EXPECT_DOUBLE_EQ(r.value(2).toDouble(), 0.5);
    EXPECT_EQ(banco().SelectValue("select ibpt_vigencia from sistema").toDate(), QDate(2026, 6, 30));
    EXPECT_EQ(banco().SelectValue("select ibpt_chave from sistema").toString(), "B7C8D9");
    EXPECT_EQ(cests(), 2);
    // The bar lay over the title panel and is hidden again; the title is back.
    EXPECT_EQ(barra_->geometry(), painel_->geometry());
    EXPECT_TRUE(barra_->isHidden());
    EXPECT_EQ(titulo_->text(), "NFC-e");
    EXPECT_EQ(titulo_->styleSheet(), "color: navy");
}

// A failure is said as a failure: no "Atualização concluída !" after it and
// no log line of an update that did not happen.
TEST_P(TaxTables, AFailedDownloadKeepsTheTableSaysSoAndStillRefreshesCEST)
{
    DialogResponderScope dialogs;
    AtualizarTabelaIBPT({titulo_, painel_, barra_});
    EXPECT_EQ(alertas(dialogs), QStringList{"Download da tabela falhou. Tente mais tarde !!"});
    expectUnchanged();
    EXPECT_EQ(cests(), 2);
    EXPECT_FALSE(diario().contains("TABELA DE NCM"));
}

TEST_P(TaxTables, AnEmptyOrCutTableRemovesNothingAndIsNotAnUpdate)
{
    banco().Exec("insert into cf (cf) values ('22030000')");
    banco().Exec("insert into cf (cf) values ('22040000')");
    for (const std::string& tabela : {kCabecalho, kCabecalho + linha("10063021", "1;1;1;1")}) {
        maker_.serve("/ibpt/TabelaIBPTax.csv", tabela);
        DialogResponderScope dialogs;
        AtualizarTabelaIBPT({titulo_, painel_, barra_});
        EXPECT_EQ(alertas(dialogs),
                  QStringList{QString::fromUtf8("A tabela baixada está incompleta. Tente mais tarde !!")});
        EXPECT_EQ(codigos(), (QStringList{"10063021", "22030000", "22040000", "99999999"}));
        EXPECT_EQ(banco().SelectValue("select ibpt_chave from sistema").toString(), "VELHA");
    }
    EXPECT_FALSE(diario().contains("TABELA DE NCM"));
}

QV_INSTANTIATE_BOTH_ENGINES(TaxTables);

} // namespace
