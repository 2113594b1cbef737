// The e-mail of an NFC-e on both engines: the authorized file read from the
// data folder (through the fake file server in client/server mode), the XML
// and the DANFCe PDF in `temp`, the composer's subject, panel and hidden
// QR-code link; notes that are not mailed.
#include "core/LanFiles.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/uemailnfce.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfce/EmailNFCe.h"
#include "tests/fiscal/printouts/NotaDANFCe.h"
#include "tests/nfce/FiscalShopFixture.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/PdfTools.h"

#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QRegularExpression>

#include <optional>

#include <gtest/gtest.h>

namespace {

// The data folder as a client of the file server names it. The same string goes into the client's
// settings and into the fake server's path lookup, so the two have to agree.
const std::string kPastaServidor = "c:\\loja\\dados";
// The four ampersands matter: the composer's hidden link must carry them escaped, which the test
// checks.
const std::string kQRCodeV1 = "http://www.homologacao.nfce.fazenda.sp.gov.br/NFCeConsultaPublica/Paginas/"
                              "ConsultaQRCode.aspx?chNFe="
                              + std::string("35250311222333000181650010000010011271828183")
                              + "&nVersao=100&tpAmb=2&vNF=33.00&cHashQRCode=A1B2";

// Runs the mailing on each engine against an archive the test fills itself. A non-null `servidor_`
// marks client/server mode, and both the settings and the archive's location follow from it.
class EmailNFCe : public qvtest::FiscalShop {
protected:
    void SetUp() override
    {
        FiscalShop::SetUp();
        // Without databases there is nothing to configure, and the lines below would use them.
        if (!dbs_)
            return;
        qvfiscal::InstalarImpressosFiscais();
        SistemaSettings sistema(dm().dbdados);
        // The CNPJ and the name below come back at the end of the expected subject, so a change
        // here must be made there too.
        sistema.setValue(QStringLiteral("cnpj"), QStringLiteral("11.222.333/0001-81"));
        sistema.setValue(QStringLiteral("razao"), QStringLiteral("MERCEARIA MODELO LTDA"));
        // Only PostgreSQL runs through the file server; its settings are written after the server
        // exists because the port is asked from it.
        if (engine() == SqlEngine::PostgreSQL) {
            servidor_ = std::make_unique<qvtest::FakeFileServer>(databases().folder() / "servidor");
            PathSettings path(dm().dblocal);
            path.setValue(QStringLiteral("hostserver"), QStringLiteral("127.0.0.1"));
            path.setValue(QStringLiteral("LAN_Porta_Servidor_Arquivos"), servidor_->port());
            path.setValue(QStringLiteral("Caminho_Servidor_de_Arquivos"), QString::fromStdString(kPastaServidor));
        }
    }

    // A note's authorized XML in the archive as "<key>.xml"; with `outroId`
    // the same text under another Id, as "curta.xml". The key and the text.
    std::pair<std::string, std::string> arquiva(const std::string& outroId = {})
    {
        qvfiscal::TQvNFe componente;
        qvfiscal::NotaFiscal& nota = componente.NotasFiscais().Add();
        qvtest::NotaDANFCe(nota.NFe());
        nota.NFe().infNFeSupl.qrCode = kQRCodeV1;
        std::string xml = nota.GerarXML(); // the writer makes the key from the note's fields
        // The search text is 7 characters long, so `inicio` lands on the first figure of the key,
        // after the "NFe" prefix; the next 44 characters are the key.
        const size_t inicio = xml.find("Id=\"NFe") + 7;
        std::string chave = xml.substr(inicio, 44);
        std::string arquivo = chave + ".xml";
        if (!outroId.empty()) {
            // Only the Id attribute changes, and `inicio` still holds because nothing before it
            // moved. A 10-figure `outroId` leaves an Id of "NFe" plus 10 figures.
            xml.replace(inicio, 44, outroId);
            chave = outroId;
            arquivo = "curta.xml";
        }
        const QString destino =
            servidor_
                ? QString::fromStdString(servidor_->local(kPastaServidor + "\\xml\\nfce", arquivo).string())
                : LanFiles::caminhoLocal(PastaDados() + QStringLiteral("/xml/nfce"), QString::fromStdString(arquivo));
        QDir().mkpath(QFileInfo(destino).absolutePath());
        // Opened without text mode, so the bytes on disk equal the returned text; the destructor
        // closes the file before the caller goes on.
        QFile f(destino);
        EXPECT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(xml.data(), static_cast<qint64>(xml.size()));
        return {chave, xml};
    }
    // The note's number is the row number plus 1000: row 1 is looked up as "1001". `arquivo` is a
    // bare file name, without its folder.
    void nota(int numero, bool transmitida, const std::string& arquivo)
    {
        dm().dbdados.Exec(QStringLiteral("insert into nfce (numero,nfce_numero,NFCe_Transmitida,arquivo_XML_Enviado) "
                                         "values (?,?,?,?)"),
                          {numero, numero + 1000, transmitida, QString::fromStdString(arquivo)});
    }
    static QString temp(const std::string& arquivo)
    {
        return ProgramFolder::file(QStringLiteral("temp/") + QString::fromStdString(arquivo));
    }

    std::unique_ptr<qvtest::FakeFileServer> servidor_;
};

TEST_P(EmailNFCe, OnlyATransmittedNoteWithARealKeyOpensTheComposer)
{
    QV_REQUIRE_PDF_TOOLS();
    const auto arquivado = arquiva();
    const std::string& chave = arquivado.first;
    const std::string& xml = arquivado.second;
    // Stored as "curta.xml", so it does not overwrite the first file.
    arquiva("3525031122");
    nota(1, true, chave + ".xml");
    // Names a file that exists, so the transmitted flag alone can turn this note away.
    nota(2, false, chave + ".xml");
    nota(3, true, "curta.xml");

    struct Visto {
        QStringList anexos;
        QString assunto, painel, oculto, pdf;
        QByteArray xml;
    };
    // The number is text so that a case can hold something that is no number; pasted into a query,
    // "1001 or 1=1" would match every row.
    const struct {
        const char* numero;
        bool abre;
    } casos[] = {
        {"1001", true},
        {"1002", false}, // not transmitted
        {"1001 or 1=1", false}, // not a number: finds nothing
        {"1003", false}, // the key is not 44 figures: nothing is written
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.numero);
        QDir pastaTemp(ProgramFolder::file(QStringLiteral("temp")));
        // The files of the "1001" round would otherwise fail the empty-folder check of the rounds
        // after it.
        for (const QString& f : pastaTemp.entryList(QDir::Files))
            pastaTemp.remove(f);
        // Stays empty when no composer opens, and is declared before the responder that writes to
        // it by reference.
        std::optional<Visto> visto;
        DialogResponderScope dialogos([&](DialogRequest& r) {
            auto* f = qobject_cast<Tfrmemailnfce*>(r.dialog.data());
            if (!f)
                return;
            // Everything is copied while the composer is open, since its widgets cannot be relied
            // on after the call returns.
            Visto v;
            for (int i = 0; i < f->anexos->count(); ++i)
                v.anexos << f->anexos->item(i)->text();
            v.assunto = f->edtassunto->text();
            // A hidden panel is recorded as empty text, so the comparison with "NFCe" also proves
            // it was visible.
            v.painel = f->painel->isVisible() ? f->painel->text() : QString();
            v.oculto = f->texto_oculto;
            QFile x(temp(chave + ".xml"));
            if (x.open(QIODevice::ReadOnly))
                v.xml = x.readAll();
            v.pdf = qvtest::pdfText(temp(chave + "-nfe.pdf"));
            visto = v;
        });
        EXPECT_EQ(EnviarEmailNFCe(QString::fromLatin1(c.numero)), c.abre);
        EXPECT_EQ(visto.has_value(), c.abre);
        if (!c.abre) {
            EXPECT_TRUE(pastaTemp.entryList(QDir::Files).isEmpty());
            continue;
        }
        ASSERT_TRUE(visto);
        EXPECT_EQ(visto->anexos, (QStringList{temp(chave + ".xml"), temp(chave + "-nfe.pdf")}));
        // White space at either end may differ between the archive and the attachment; anything
        // inside must match.
        EXPECT_EQ(visto->xml.trimmed().toStdString(), QByteArray::fromStdString(xml).trimmed().toStdString());
        EXPECT_EQ(visto->assunto,
                  QStringLiteral("QRCOde - XML e PDF da NFCe Nro. 1001 - 11.222.333/0001-81 MERCEARIA MODELO LTDA"));
        EXPECT_EQ(visto->painel, QStringLiteral("NFCe"));
        QString esperado = QString::fromStdString(kQRCodeV1);
        // The link is HTML, so "&tpAmb=2" is expected as "&amp;tpAmb=2".
        esperado.replace(QStringLiteral("&"), QStringLiteral("&amp;"));
        EXPECT_EQ(visto->oculto, QStringLiteral("<a href=\"") + esperado + QStringLiteral("\">Ver QRCode</a>"));
        // The extracted text may break the key with spaces or line ends, so all white space goes
        // before the 44 figures are sought.
        EXPECT_TRUE(
            visto->pdf.remove(QRegularExpression(QStringLiteral("\\s"))).contains(QString::fromStdString(chave)))
            << visto->pdf.toStdString();
    }
}

QV_INSTANTIATE_BOTH_ENGINES(EmailNFCe);

} // namespace
