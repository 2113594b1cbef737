// The accountant export on both engines, over a month of March 2024 with
// authorized, cancelled, voided and contingency NFC-e, NF-e and purchases
// whose XML files lie in the data folder (on the fake file server in
// client/server mode): the files of each volume by the two boxes, the
// volumes' and the PDF's names, the PDF list, the files that cannot be
// copied, the volumes of 500 files, the e-mail through the fake SMTP server
// with its history row, and the form's opening rules and keys.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/DataSet.h"
#include "core/DateRoutines.h"
#include "core/LanFiles.h"
#include "core/PrivateFiles.h"
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/Transaction.h"
#include "core/ui/ModalDialogs.h"
#include "nfce/ExportacaoContabilidade.h"
#include "nfce/uemailcontab.h"
#include "nfce/uqrlistanfce.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/ContaDeEmailDeTeste.h"
#include "tests/support/FakeSmtpServer.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/support/Fotografia.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QPushButton>
#include <QSignalSpy>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// Windows-style root used twice: as the Caminho_Servidor_de_Arquivos setting and as the folder
// arquivo() fills through the fake server. Both must be the same string, or the export would look
// where nothing was placed.
const std::string kPastaServidor = "c:\\loja\\dados";
// Middle part of the volume and PDF names: the year and month, then the 14 digits of the CNPJ that
// SetUp stores with punctuation. Changing the CNPJ there means changing it here.
const QString kSufixo = QStringLiteral("2024-03_12345678000195");

// A null pointer gives an invalid QVariant rather than an empty string, so "no file" and "a file
// with an empty name" stay distinct in the rows.
QVariant nomeOuNulo(const char* nome) { return nome ? QVariant(QString::fromLatin1(nome)) : QVariant(); }

// The note number is the one varying part, padded with zeros to four digits (101 gives 0101).
// Numbers up to 9999 thus yield distinct keys of equal length, and finding a key in the PDF text
// identifies a single note.
QString chave(int numero)
{
    return QStringLiteral("352403123456780001956500100000%1123456789").arg(numero, 4, 10, QLatin1Char('0'));
}

// Fixture of the export tests. SetUp prepares the folders and settings, marco() fills the tables
// and the data folder through nota(), item() and arquivo(), exportacao() gives an export set to
// one month, and the static helpers read back what a run left on disk. A test has to call marco()
// itself; without it the tables hold no notes.
class Contabilidade : public qvtest::ProgramSchemaEngines {
protected:
    void SetUp() override
    {
        ProgramSchemaEngines::SetUp();
        // Without databases there is no folder or connection to configure, and the lines below
        // would use them.
        if (!dbs_)
            return;
        // Must precede every ProgramFolder::file() call, since xml_temp, temp, the log and the
        // saved copies are all looked up under this folder, next to the test's databases.
        ProgramFolder::set(QString::fromStdString(databases().folder().str()));
        QDir().mkpath(ProgramFolder::file(QStringLiteral("qvd_log")));
        SistemaSettings sistema(banco());
        // Stored with punctuation on purpose of the checks: file names are expected to carry the
        // bare digits, while the PDF and the mail show the value as it is here.
        sistema.set(SistemaField::cnpj, QStringLiteral("12.345.678/0001-95"));
        sistema.set(SistemaField::razao, QStringLiteral("MERCEARIA MODELO LTDA"));
        sistema.set(SistemaField::fantasia, QStringLiteral("MERCEARIA MODELO"));
        sistema.set(SistemaField::ie, QStringLiteral("110042490114"));
        // Client/server mode. The server has to be built before the settings are written because
        // its port is read from the running object. On SQLite servidor_ stays null, and arquivo()
        // takes that as its cue to write to the local data folder.
        if (isPostgres()) {
            servidor_ = std::make_unique<qvtest::FakeFileServer>(databases().folder() / "servidor");
            PathSettings path(dblocal());
            path.setValue(QStringLiteral("hostserver"), QStringLiteral("127.0.0.1"));
            path.setValue(QStringLiteral("LAN_Porta_Servidor_Arquivos"), servidor_->port());
            path.setValue(QStringLiteral("Caminho_Servidor_de_Arquivos"), QString::fromStdString(kPastaServidor));
        }
    }

    // A file of the data folder's xml\<pasta> holding its own name.
    void arquivo(const char* pasta, const QString& nome)
    {
        // For "nfce" this gives \xml\nfce, so the server side becomes c:\loja\dados\xml\nfce. Both
        // branches below turn the Windows form into a real path on the test machine.
        const std::string sub = std::string("\\xml\\") + pasta;
        const QString destino =
            servidor_ ? QString::fromStdString(servidor_->local(kPastaServidor + sub, nome.toStdString()).string())
                      : LanFiles::caminhoLocal(PastaDados() + QString::fromStdString(sub), nome);
        // Opening a file for writing does not create its folders.
        QDir().mkpath(QFileInfo(destino).absolutePath());
        QFile f(destino);
        // A failed ASSERT leaves this helper but not the test that called it, so the test
        // continues with the failure already recorded.
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        // The name inside the content lets a copy be matched to its source. The byte comparison at
        // the end of the boxes test repeats this exact text.
        f.write("<?xml version=\"1.0\" encoding=\"UTF-8\"?><arquivo>" + nome.toUtf8() + "</arquivo>");
    }

    // One nfce row. The flags are QVariants because a column may hold true, false or nothing, and
    // the export has to cope with all three; a null file name means the note has no such file.
    struct Nota {
        int nf;
        const char* data;
        QVariant transmitida, cancelada, contingencia, inutilizada;
        const char* enviado;
        const char* cancelamento;
        const char* inutilizacao;
        double total;
    };
    // Inserts the row, then creates the files it names. With comArquivos false the row names files
    // that were never put in place. The emission time comes from the number: 101 % 60 is 41, hence
    // the 10:41:00 the PDF test looks for.
    void nota(const Nota& n, bool comArquivos = true)
    {
        banco().Exec(QStringLiteral("insert into nfce (numero,nfce_numero,nfce_data_emissao,nfce_hora_emissao,"
                                    "total_vl_prod,NFCe_Transmitida,nfce_cancelada,NFCE_Emitida_em_Contingencia,"
                                    "NFCE_Numero_Inutilizado,NFCE_Chave,arquivo_XML_Enviado,arquivo_XML_Cancelamento,"
                                    "arquivo_XML_Inutilizacao) values (?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                     {n.nf, n.nf, QDate::fromString(QString::fromLatin1(n.data), Qt::ISODate), QTime(10, n.nf % 60),
                      n.total, n.transmitida, n.cancelada, n.contingencia, n.inutilizada, chave(n.nf),
                      nomeOuNulo(n.enviado), nomeOuNulo(n.cancelamento), nomeOuNulo(n.inutilizacao)});
        // Most notes have one file and leave the other names null, so null entries are skipped.
        for (const char* a : {n.enviado, n.cancelamento, n.inutilizacao})
            if (a && comArquivos)
                arquivo("nfce", QString::fromLatin1(a));
    }
    // nf ties the item to nfce.numero. The net and gross unit values are equal, so the expected
    // totals hold whichever of the two is summed.
    void item(int nf, const char* cfop, double qtde, double valor)
    {
        banco().Exec(QStringLiteral("insert into nfce1 (numero,cfop,qtde,valor_liquido_unitario,valor_bruto_unitario) "
                                    "values (?,?,?,?,?)"),
                     {nf, QString::fromLatin1(cfop), qtde, valor, valor});
    }

    // March 2024: three authorized notes, one cancelled with its canc- file,
    // one contingency note not yet transmitted, the voided number 105 (its
    // row dated in April), a February note; two NF-e (one cancelled) and a
    // voided NF-e number; two purchases of March and one of April.
    void marco()
    {
        // N is an empty QVariant, for a flag never filled in. Note 102 has explicit false where
        // 101 and 103 have N, and the tests expect the three to be treated alike.
        const QVariant T(true), F(false), N;
        // Just outside March. It must appear in no March result, and it is the one note the
        // February run of the volumes test finds.
        nota({100, "2024-02-28", T, N, N, N, "nfce100.xml", nullptr, nullptr, 12});
        nota({101, "2024-03-05", T, N, N, N, "nfce101.xml", nullptr, nullptr, 10});
        nota({102, "2024-03-10", T, F, F, F, "nfce102.xml", nullptr, nullptr, 20});
        // Dated on the last day, which checks that the end of the period is inclusive.
        nota({103, "2024-03-31", T, N, N, N, "nfce103.xml", nullptr, nullptr, 7.5});
        nota({104, "2024-03-12", T, T, N, N, "nfce104.xml", "canc-nfce104.xml", nullptr, 100});
        // Although the row's date is outside March, its inut- file is expected in the March sales
        // volume whenever the voided numbers are asked for.
        nota({105, "2024-04-01", N, N, N, T, nullptr, nullptr, "inut-nfce105.xml", 0});
        // Untransmitted contingency note: expected in the sales volume only when cancellations are
        // included, and never in the PDF.
        nota({106, "2024-03-20", F, N, T, N, "nfce106.xml", nullptr, nullptr, 5});
        item(101, "5102", 2, 5);
        item(102, "5405", 1, 20);
        item(103, "5102", 3, 2.5);
        // The items of 104 and 106 would add 100,00 and 5,00 to CFOP 5102, so a leak of either
        // note into the summary changes its total visibly.
        item(104, "5102", 10, 10);
        item(106, "5102", 1, 5);
        // Inserts an NF-e row and its files. cNF matters to the expectations: the volume names the
        // entry after it (NFe-11111111.xml), not after the source file nfe-1.xml.
        const auto nfe = [&](int nNF, int cNF, const char* dEmi, QVariant enviada, QVariant cancelada,
                             QVariant inutilizada, const char* xml, const char* canc, const char* inut) {
            banco().Exec(QStringLiteral("insert into nfe (nNF,cNF,dEmi,enviada,cancelada,inutilizada,"
                                        "Arquivo_XML_Enviado,Arquivo_XML_Cancelamento,Arquivo_XML_Inutilizacao) "
                                        "values (?,?,?,?,?,?,?,?,?)"),
                         {nNF, cNF, QDate::fromString(QString::fromLatin1(dEmi), Qt::ISODate), enviada, cancelada,
                          inutilizada, nomeOuNulo(xml), nomeOuNulo(canc), nomeOuNulo(inut)});
            for (const char* a : {xml, canc, inut})
                if (a)
                    arquivo("nfe", QString::fromLatin1(a));
        };
        nfe(1, 11111111, "2024-03-07", T, N, N, "nfe-1.xml", nullptr, nullptr);
        nfe(2, 22222222, "2024-03-20", T, T, N, "nfe-2.xml", "canc-nfe-2.xml", nullptr);
        // Has only a voiding file and no number in cNF, so it gives no NFe- entry; its file is
        // expected loose in the temp folder.
        nfe(3, 0, "2024-03-25", N, N, T, nullptr, nullptr, "inut-nfe-3.xml");
        for (const auto& [data, xml] :
             {std::pair{"2024-03-02", "compra-1.xml"}, std::pair{"2024-03-18", "compra-2.xml"},
              std::pair{"2024-04-03", "compra-3.xml"}}) {
            banco().Exec(QStringLiteral("insert into compra (emissao,Arquivo_XML) values (?,?)"),
                         {QDate::fromString(QString::fromLatin1(data), Qt::ISODate), QString::fromLatin1(xml)});
            arquivo("compras", QString::fromLatin1(xml));
        }
    }

    // Both ends of the period come from PeriodoDoMes, and the two box flags keep the export's own
    // defaults unless the test sets them.
    static ExportacaoContabilidade exportacao(int ano = 2024, int mes = 3)
    {
        ExportacaoContabilidade e;
        const auto periodo = PeriodoDoMes(ano, mes);
        e.inicio = periodo.first;
        e.fim = periodo.second;
        return e;
    }

    static QString xmlTemp(const QString& nome) { return ProgramFolder::file(QStringLiteral("xml_temp/") + nome); }
    // Keeps the order and drops the folders, so attachment order can be checked apart from
    // location.
    static QStringList nomes(const QStringList& caminhos)
    {
        QStringList r;
        for (const QString& c : caminhos)
            r << QFileInfo(c).fileName();
        return r;
    }
    // Lists the archive with the external unzip tool, one entry per line. Sorting makes the
    // comparison independent of the order in which the files were added.
    static QStringList conteudo(const QString& zip)
    {
        QStringList r =
            qvtest::runTool(QStringLiteral("unzip"), {QStringLiteral("-Z1"), zip}).split(u'\n', Qt::SkipEmptyParts);
        r.sort();
        return r;
    }
    // The cancellation and voiding files of NF-e are expected here rather than in the NF-e volume.
    // Sorted by name to compare directly with the table.
    static QStringList xmlDoTemp()
    {
        return QDir(ProgramFolder::file(QStringLiteral("temp")))
            .entryList({QStringLiteral("*.xml")}, QDir::Files, QDir::Name);
    }
    static void limpaTemp()
    {
        QDir temp(ProgramFolder::file(QStringLiteral("temp")));
        for (const QString& f : temp.entryList({QStringLiteral("*.xml")}, QDir::Files))
            temp.remove(f);
    }

    // Null on SQLite. The fixture owns it so that it answers for the whole test.
    std::unique_ptr<qvtest::FakeFileServer> servidor_;
};

TEST_P(Contabilidade, TheBoxesDecideTheFilesOfEachVolume)
{
    marco();
    // Leaving out cancellations drops more than the canc- files: the cancelled note's own XML
    // (nfce104, NFe-22222222) and the contingency note 106 go too. Leaving out voided numbers
    // drops just the inut- files. The temp column is what remains loose in the temp folder.
    const struct {
        bool cancelamentos, inutilizacoes;
        QStringList vendas, nfe, temp;
    } casos[] = {
        {true,
         true,
         {"canc-nfce104.xml", "inut-nfce105.xml", "nfce101.xml", "nfce102.xml", "nfce103.xml", "nfce104.xml",
          "nfce106.xml"},
         {"NFe-11111111.xml", "NFe-22222222.xml"},
         {"canc-nfe-2.xml", "inut-nfe-3.xml"}},
        {false,
         true,
         {"inut-nfce105.xml", "nfce101.xml", "nfce102.xml", "nfce103.xml"},
         {"NFe-11111111.xml"},
         {"inut-nfe-3.xml"}},
        {true,
         false,
         {"canc-nfce104.xml", "nfce101.xml", "nfce102.xml", "nfce103.xml", "nfce104.xml", "nfce106.xml"},
         {"NFe-11111111.xml", "NFe-22222222.xml"},
         {"canc-nfe-2.xml"}},
        {false, false, {"nfce101.xml", "nfce102.xml", "nfce103.xml"}, {"NFe-11111111.xml"}, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(::testing::Message()
                     << "cancelamentos " << c.cancelamentos << ", inutilizacoes " << c.inutilizacoes);
        // The first case leaves canc-nfe-2.xml there, which the second must not find.
        limpaTemp();
        ExportacaoContabilidade e = exportacao();
        e.incluirCancelamentos = c.cancelamentos;
        e.incluirInutilizacoes = c.inutilizacoes;
        QStringList passos;
        // The callback writes to passos by reference, so the list has to live until Exportar
        // returns.
        e.aoPasso = [&](const QString& p) { passos << p; };
        // With both arguments false the result carries no destination folder and reports the mail
        // as not requested, as checked below.
        const ResultadoExportacao r = e.Exportar(false, false);
        EXPECT_EQ(nomes(r.anexos),
                  (QStringList{"XML_NFCe_" + kSufixo + "_001.zip", "XML_NFe_" + kSufixo + "_001.zip",
                               "XML_Compras_" + kSufixo + "_001.zip", "REL_NFCe_" + kSufixo + ".pdf"}));
        // The PDF lies directly in xml_temp, unlike the sales volumes, which are in its vendas
        // subfolder.
        EXPECT_EQ(r.anexos.last(), xmlTemp("REL_NFCe_" + kSufixo + ".pdf"));
        EXPECT_EQ(conteudo(r.anexos[0]), c.vendas);
        EXPECT_EQ(conteudo(r.anexos[1]), c.nfe);
        // The same in all four cases, since the boxes do not touch purchases; compra-3.xml is
        // dated in April.
        EXPECT_EQ(conteudo(r.anexos[2]), (QStringList{"compra-1.xml", "compra-2.xml"}));
        EXPECT_EQ(xmlDoTemp(), c.temp);
        EXPECT_TRUE(r.ignorados.isEmpty()) << r.ignorados.join(u' ').toStdString();
        EXPECT_TRUE(r.pasta.isEmpty());
        EXPECT_EQ(r.email, EmailContabilidade::NaoPedido);
        // Compares the whole list, so a step that is missing, repeated or out of order fails.
        EXPECT_EQ(passos, (QStringList{ExportacaoContabilidade::kPassoCFOP, ExportacaoContabilidade::kPassoVendas,
                                       ExportacaoContabilidade::kPassoCompras, ExportacaoContabilidade::kPassoZip,
                                       ExportacaoContabilidade::kPassoAnexos}));
    }
    // The copies are the data folder's files, byte for byte.
    QFile f(xmlTemp(QStringLiteral("vendas/nfce101.xml")));
    // nfce101.xml belongs to all four cases, so the last run has left its loose copy beside the
    // zip.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    EXPECT_EQ(f.readAll(), QByteArray("<?xml version=\"1.0\" encoding=\"UTF-8\"?><arquivo>nfce101.xml</arquivo>"));
}

TEST_P(Contabilidade, ThePdfListsTheTransmittedNotesAndTheSalesByCfop)
{
    QV_REQUIRE_PDF_TOOLS();
    marco();
    ExportacaoContabilidade e = exportacao();
    const ResultadoExportacao r = e.Exportar(false, false);
    ASSERT_FALSE(r.pdf.isEmpty());
    const QString texto = qvtest::pdfText(r.pdf);
    // The labels have accents, hence fromUtf8 rather than the fromLatin1 used for plain names.
    for (const char* esperado :
         {"MERCEARIA MODELO", "MERCEARIA MODELO LTDA", "CNPJ: 12.345.678/0001-95", "I.E.: 110042490114", "Página: 1",
          "Relação de NFCe emitidas de 01/03/2024 a 31/03/2024 Modelo 65", "Emitida em", "Número", "Chave da NFCe",
          "Valor", "CPF / CNPJ", "Situação", "Total R$"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // Multiline mode makes ^ and $ match at each line of the extracted text, and the \\s+ in the
    // patterns absorbs whatever spacing the PDF layout produces.
    const auto linha = [&](const QString& padrao) {
        return texto.contains(QRegularExpression(padrao, QRegularExpression::MultilineOption));
    };
    // One line per note transmitted and not cancelled, in date order.
    EXPECT_TRUE(linha("05/03/2024 10:41:00\\s+101\\s+" + chave(101) + "\\s+10,00\\s+Transmitida$"));
    EXPECT_TRUE(linha("10/03/2024 10:42:00\\s+102\\s+" + chave(102) + "\\s+20,00\\s+Transmitida$"));
    EXPECT_TRUE(linha("31/03/2024 10:43:00\\s+103\\s+" + chave(103) + "\\s+7,50\\s+Transmitida$"));
    // Left out for different reasons: 100 by its date, 104 as cancelled, 105 as voided and dated
    // in April, 106 as not transmitted.
    for (int fora : {100, 104, 105, 106})
        EXPECT_FALSE(texto.contains(chave(fora))) << fora;
    EXPECT_LT(texto.indexOf(chave(102)), texto.indexOf(chave(103)));
    // The summary of CFOP 5102 (2 x 5,00 + 3 x 2,50) and 5405; the
    // cancelled and untransmitted notes' items left out.
    EXPECT_TRUE(linha("CFOP\\s+Qt\\.Venda R\\$\\s+Total R\\$"));
    EXPECT_TRUE(linha("^\\s*====\\s+==============\\s+==============$"));
    EXPECT_TRUE(linha("^\\s*5102\\s+5,00\\s+17,50$"));
    EXPECT_TRUE(linha("^\\s*5405\\s+1,00\\s+20,00$"));
    // 17,50 + 20,00 from the CFOP lines, which is also 10,00 + 20,00 + 7,50 from the notes: the
    // two halves of the report must agree.
    EXPECT_TRUE(linha("Total R\\$\\s+37,50"));
    // Values are right-aligned in columns of equal width, so 5,00 has one more space before it
    // than 17,50.
    EXPECT_EQ(LinhaResumoCFOP(QStringLiteral("5102"), 5, Moeda(17.5)),
              QStringLiteral("5102           5,00          17,50"));
    // A file that cannot be written is no PDF.
    EXPECT_FALSE(
        GerarRelatorioNFCePDF(ProgramFolder::file(QStringLiteral("nao/existe/rel.pdf")), e.inicio, e.fim, e.qrrelcont));
}

TEST_P(Contabilidade, RowsWhoseFileCannotBeCopiedAreListedAndLeftOut)
{
    marco();
    const QVariant T(true), N;
    // A plain name with no file behind it; the next two rows name a path instead of a plain file
    // name. All three are transmitted March notes, so the file alone can keep them out.
    nota({107, "2024-03-21", T, N, N, N, "sumiu.xml", nullptr, nullptr, 1}, false);
    nota({108, "2024-03-22", T, N, N, N, "../banco.db", nullptr, nullptr, 1}, false);
    nota({109, "2024-03-23", T, N, N, N, "c:\\windows\\win.ini", nullptr, nullptr, 1}, false);
    const QStringList faltam{"sumiu.xml", "../banco.db", "c:\\windows\\win.ini"};

    // With no closing recorded yet, this date makes the form open on March, and it also decides
    // which daily log the messages go to.
    ClockOverride relogio(QDateTime(QDate(2024, 4, 5), QTime(9, 30)));
    Tfrmemailcontab form;
    form.FormActivate();
    // Has to exist before the click, since it answers and records the modal dialogs that the click
    // opens.
    DialogResponderScope dialogos;
    form.btsalvarClick();
    // The list of skipped files comes before the notice that the copies were saved; skipped files
    // do not stop the export.
    ASSERT_EQ(dialogos.names(), (QStringList{"Tfrmalerta2", "Tfrmalerta"}));
    // The first two texts of the dialog are not file names; the rest must be the skipped names in
    // row order.
    EXPECT_EQ(dialogos.seen()[0].texts.mid(2), faltam);
    // Destination used while no CONTAB_Pasta_Arquivos is set; the mail test sets one. The month is
    // part of the folder name.
    const QString pasta = ProgramFolder::file(QStringLiteral("arquivos_contab/contab_2024-03"));
    EXPECT_EQ(dialogos.seen()[1].texts.first(),
              QStringLiteral("Os arquivos da contabilidade foram salvos em :") + pasta);
    // Sorted by name, so the order differs from that of the attachments.
    EXPECT_EQ(QDir(pasta).entryList(QDir::Files, QDir::Name),
              (QStringList{"REL_NFCe_" + kSufixo + ".pdf", "XML_Compras_" + kSufixo + "_001.zip",
                           "XML_NFCe_" + kSufixo + "_001.zip", "XML_NFe_" + kSufixo + "_001.zip"}));
    // The copies, their folder and the work folders are the owner's only.
    QStringList privados{pasta, ProgramFolder::file(QStringLiteral("xml_temp")),
                         ProgramFolder::file(QStringLiteral("xml_temp/vendas"))};
    for (const QString& f : QDir(pasta).entryList(QDir::Files))
        privados << pasta + u'/' + f;
    for (const QString& f : privados)
        EXPECT_FALSE(PrivateFiles::openToOthers(f)) << f.toStdString();
    const QStringList vendas = conteudo(pasta + "/XML_NFCe_" + kSufixo + "_001.zip");
    // The seven files of the case with both boxes ticked; the three bad rows add nothing.
    EXPECT_EQ(vendas.size(), 7);
    for (const QString& f : faltam)
        EXPECT_FALSE(vendas.contains(f));
    QFile log(DailyLog::fileFor(QDate(2024, 4, 5)));
    ASSERT_TRUE(log.open(QIODevice::ReadOnly));
    const QString linhas = QString::fromLatin1(log.readAll());
    for (const QString& f : faltam)
        EXPECT_TRUE(linhas.contains("ARQUIVO XML NAO INCLUIDO NA EXPORTACAO P/CONTABILIDADE: " + f)) << f.toStdString();
    // Where ../banco.db would land if it were joined to the vendas folder.
    EXPECT_FALSE(QFile::exists(ProgramFolder::file(QStringLiteral("xml_temp/banco.db"))));
}

TEST_P(Contabilidade, TheMailGoesWithTheVolumesAndThePdfAndIsRecorded)
{
    marco();
    // A relative setting with a backslash: the copies are expected under the program folder, in
    // copias/contador.
    PathSettings(dblocal()).set(PathField::CONTAB_Pasta_Arquivos, QStringLiteral("copias\\contador"));
    qvtest::FakeSmtpOptions opcoes;
    // Makes the server turn this address down, which gives the failed delivery below. Options are
    // set before the server is built from them.
    opcoes.refusedRecipients = {"recusado@escritorio.com.br"};
    qvtest::FakeSmtpServer smtp(opcoes);
    qvtest::ContaDeEmailDeTeste(dm(), smtp, databases().folder().path());

    const QString pasta = ProgramFolder::file(QStringLiteral("copias/contador/contab_2024-03"));
    // The order counts. linhas is the running total of history rows, and since the first two cases
    // add none, each form still opens on March. The successful case must stay last, because its
    // row changes the month the next form proposes.
    const struct {
        const char* email;
        const char* aviso;
        int linhas;
    } casos[] = {
        {"", "Falta email do destinatário !", 0},
        {"recusado@escritorio.com.br", "Falha no envio do email !", 0},
        {"Contador@Escritorio.com.br", "O email foi enviado com sucesso !", 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.email);
        // Removes the previous case's copies, so the four files counted at the end come from this
        // run.
        QDir(pasta).removeRecursively();
        ClockOverride relogio(QDateTime(QDate(2024, 4, 5), QTime(9, 30, 15)));
        Tfrmemailcontab form;
        form.show();
        // Set after show(), since opening the form fills in the address from the history.
        form.edtemail->setText(QString::fromLatin1(c.email));
        DialogResponderScope dialogos;
        QTest::keyClick(form.edtemail, Qt::Key_Return);
        ASSERT_EQ(dialogos.names(), QStringList{"Tfrmalerta"});
        EXPECT_EQ(dialogos.seen()[0].texts.first(), QString::fromUtf8(c.aviso));
        // The form closes after a failed sending as well as after a successful one.
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(banco().SelectValue(QStringLiteral("select count(*) from fechamentos")).toInt(), c.linhas);
        // The copies are saved whatever became of the mail.
        EXPECT_EQ(QDir(pasta).entryList(QDir::Files).size(), 4);
    }

    const std::vector<std::string> mensagens = smtp.messages();
    // Neither the empty address nor the refused one may have left a message on the server.
    ASSERT_EQ(mensagens.size(), 1u);
    const qvtest::ParsedMail mail = qvtest::parseMail(mensagens[0]);
    // Typed with capitals, expected in lower case both here and in the history row.
    EXPECT_EQ(mail.to, "contador@escritorio.com.br");
    EXPECT_EQ(mail.subject, "MERCEARIA MODELO LTDA - XMLs de compra e venda");
    // The body and four attachments.
    ASSERT_EQ(mail.parts.size(), 5u);
    // The < that ends the last two strings is the start of the next tag. Without it the trade name
    // MERCEARIA MODELO would also match inside MERCEARIA MODELO LTDA.
    for (const char* l :
         {"Em anexo arquivos XML das compras e vendas do periodo de:01/03/2024 a 31/03/2024",
          "CNPJ:12.345.678/0001-95 Insc.Est.:110042490114", "MERCEARIA MODELO<", "MERCEARIA MODELO LTDA<"})
        EXPECT_NE(mail.parts[0].body.find(l), std::string::npos) << l << "\n" << mail.parts[0].body;
    std::vector<std::string> anexos;
    // Part 0 is the body.
    for (size_t i = 1; i < mail.parts.size(); ++i)
        anexos.push_back(mail.parts[i].fileName);
    const std::string s = kSufixo.toStdString();
    EXPECT_EQ(anexos, (std::vector<std::string>{"XML_NFCe_" + s + "_001.zip", "XML_NFe_" + s + "_001.zip",
                                                "XML_Compras_" + s + "_001.zip", "REL_NFCe_" + s + ".pdf"}));
    // The r.at() indexes below follow this column order.
    const RowSet linha = banco().Select(QStringLiteral("select data,hora,dti,dtf,email_contador,obs from fechamentos"));
    ASSERT_EQ(linha.rows.size(), 1u);
    const Row& r = linha.rows.front();
    EXPECT_EQ(r.at(0).toDate(), QDate(2024, 4, 5));
    EXPECT_EQ(r.at(1).toTime().toString(QStringLiteral("HH:mm:ss")), QStringLiteral("09:30:15"));
    EXPECT_EQ(r.at(2).toDate(), QDate(2024, 3, 1));
    EXPECT_EQ(r.at(3).toDate(), QDate(2024, 3, 31));
    EXPECT_EQ(r.at(4).toString(), QStringLiteral("contador@escritorio.com.br"));
    EXPECT_EQ(r.at(5).toString(), QStringLiteral("ENVIADO POR loja@exemplo.com.br"));

    // Under Xvfb with QV_SCREENSHOTS set: the form with its history.
    if (const QByteArray fotos = qgetenv("QV_SCREENSHOTS"); !fotos.isEmpty()) {
        // January and February, each recorded on the 4th of the following month. They are inserted
        // after the last count of the table, so they cannot upset the checks above.
        for (int m : {1, 2})
            banco().Exec(QStringLiteral("insert into fechamentos (data,hora,dti,dtf,email_contador,obs) "
                                        "values (?,?,?,?,?,?)"),
                         {QDate(2024, m + 1, 4), QTime(10, 15, 2), PeriodoDoMes(2024, m).first,
                          PeriodoDoMes(2024, m).second, QStringLiteral("contador@escritorio.com.br"),
                          QStringLiteral("ENVIADO POR loja@exemplo.com.br")});
        ClockOverride relogio(QDate(2024, 5, 6));
        Tfrmemailcontab form;
        qvtest::Fotografar(form, "contabilidade.png");
    }
}

TEST_P(Contabilidade, TheFormOpensOnTheMonthAfterTheLastOneSent)
{
    // The expected months fit the last end plus 31 days, held back to today: 31 January gives 2
    // March, 30 November gives 31 December, and 31 March gives 1 May, which is past 5 April and so
    // becomes April. With no closing, 30 April less 31 days is 30 March. anoIndice is the position
    // in the year list, where 1 is today's year and 0 the one before.
    const struct {
        const char* nome;
        QDate hoje, ultimoFim;
        int mes, ano, anoIndice;
    } casos[] = {
        {"a month after the last end", {2024, 4, 5}, {2024, 1, 31}, 3, 2024, 1},
        {"December from January", {2025, 1, 10}, {2024, 11, 30}, 12, 2024, 0},
        {"never after today", {2024, 4, 5}, {2024, 3, 31}, 4, 2024, 1},
        {"none sent: this month's end less 31 days", {2024, 4, 5}, {}, 3, 2024, 1},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // The databases are shared by the cases, so the history of the previous one has to go.
        banco().Exec(QStringLiteral("delete from fechamentos"));
        // An invalid date stands for an empty history.
        if (c.ultimoFim.isValid()) {
            // The last row by number decides, whatever its date; the grid
            // starts on the earliest date.
            const struct {
                QDate data, dtf;
                const char* email;
            } linhas[] = {
                {c.ultimoFim.addDays(1), c.ultimoFim.addMonths(-1), "velho@contador.com.br"},
                {c.ultimoFim.addDays(-70), c.ultimoFim.addMonths(-2), "antigo@contador.com.br"},
                {c.ultimoFim.addDays(2), c.ultimoFim, "ultimo@contador.com.br"},
            };
            // Insertion order decides which row is last by number. addDays(1 - day) gives the
            // first day of the same month: for the 31st it goes back 30 days.
            for (const auto& l : linhas)
                banco().Exec(QStringLiteral("insert into fechamentos (data,dti,dtf,email_contador) values (?,?,?,?)"),
                             {l.data, l.dtf.addDays(1 - l.dtf.day()), l.dtf, QString::fromLatin1(l.email)});
        }
        ClockOverride relogio(c.hoje);
        Tfrmemailcontab form;
        form.FormActivate();
        EXPECT_EQ(form.mes(), c.mes);
        EXPECT_EQ(form.ano(), c.ano);
        const auto [inicio, fim] = PeriodoDoMes(c.ano, c.mes);
        EXPECT_EQ(form.edtdti->text(), inicio.toString(QStringLiteral("dd/MM/yyyy")));
        EXPECT_EQ(form.edtdtf->text(), fim.toString(QStringLiteral("dd/MM/yyyy")));
        // The address also comes from the last row by number, though the grid is positioned on
        // another one.
        EXPECT_EQ(form.edtemail->text(), c.ultimoFim.isValid() ? QStringLiteral("ultimo@contador.com.br") : QString());
        EXPECT_TRUE(form.cbincluircancelamentos->isChecked());
        EXPECT_TRUE(form.cbinutiliza->isChecked());
        EXPECT_EQ(form.fechamentos().RecordCount(), c.ultimoFim.isValid() ? 3 : 0);
        if (c.ultimoFim.isValid()) {
            EXPECT_EQ(form.fechamentos().FieldByName(QStringLiteral("email_contador")).AsString(),
                      QStringLiteral("antigo@contador.com.br"));
        }
        // Another year and month set the period.
        form.setAnoIndice(1 - c.anoIndice);
        // Both setters must refresh the date fields. The other year of the list is chosen too, so
        // February's last day has to follow the year now selected.
        form.setMes(2);
        EXPECT_EQ(form.edtdtf->text().left(6), EhAnoBissexto(form.ano()) ? "29/02/" : "28/02/");
    }
}

TEST_P(Contabilidade, EnterSendsAndEscLeaves)
{
    ClockOverride relogio(QDate(2024, 4, 5));
    // Enter in any of the three fields sends, and the form ends as Accepted even though the
    // missing address stops the mail. Esc leaves without a dialog.
    const struct {
        const char* edit;
        Qt::Key tecla;
        const char* botao;
        QDialog::DialogCode resultado;
        QStringList dialogos;
    } casos[] = {
        {"edtemail", Qt::Key_Return, "btenviar", QDialog::Accepted, {"Tfrmalerta"}}, // no address
        {"edtdti", Qt::Key_Enter, "btenviar", QDialog::Accepted, {"Tfrmalerta"}},
        {"edtdtf", Qt::Key_Return, "btenviar", QDialog::Accepted, {"Tfrmalerta"}},
        {"edtemail", Qt::Key_Escape, "btvoltar", QDialog::Rejected, {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.edit);
        Tfrmemailcontab form;
        form.show();
        // Widgets are found by object name, so renaming one in the form breaks this table. The spy
        // is attached before the key press in order to see the click.
        QSignalSpy clicado(form.findChild<QPushButton*>(QString::fromLatin1(c.botao)), &QPushButton::clicked);
        DialogResponderScope dialogos;
        QTest::keyClick(form.findChild<QLineEdit*>(QString::fromLatin1(c.edit)), c.tecla);
        // Exactly one: a default button and a key handler both reacting to Enter would send twice.
        EXPECT_EQ(clicado.count(), 1);
        EXPECT_FALSE(form.isVisible());
        EXPECT_EQ(form.result(), c.resultado);
        EXPECT_EQ(dialogos.names(), c.dialogos);
    }
}

QV_INSTANTIATE_BOTH_ENGINES(Contabilidade);

TEST(PeriodoDoMes, TheLastDayOfEachMonth)
{
    // 2100 is divisible by 100 but not by 400, so its February has 28 days, while 2000 has 29.
    // December checks that the end does not run into the next year.
    const struct {
        int ano, mes;
        QDate fim;
    } casos[] = {
        {2024, 2, {2024, 2, 29}}, {2023, 2, {2023, 2, 28}},   {2100, 2, {2100, 2, 28}}, {2000, 2, {2000, 2, 29}},
        {2024, 4, {2024, 4, 30}}, {2024, 12, {2024, 12, 31}}, {2024, 1, {2024, 1, 31}},
    };
    for (const auto& c : casos) {
        EXPECT_EQ(PeriodoDoMes(c.ano, c.mes).first, QDate(c.ano, c.mes, 1));
        EXPECT_EQ(PeriodoDoMes(c.ano, c.mes).second, c.fim) << c.ano << "-" << c.mes;
    }
}

TEST(NomeDeArquivoSimples, OnlyPlainNames)
{
    // Two dots inside a name are fine; what is refused is a name that consists of dots alone, is
    // empty, or contains a slash, backslash or colon.
    for (const char* sim : {"nfce101.xml", "35240312345678000195650010000001011234567890.xml", "a..b.xml"})
        EXPECT_TRUE(NomeDeArquivoSimples(QString::fromLatin1(sim))) << sim;
    for (const char* nao : {"", ".", "..", "../x.xml", "xml/x.xml", "xml\\x.xml", "c:x.xml", "/etc/passwd"})
        EXPECT_FALSE(NomeDeArquivoSimples(QString::fromLatin1(nao))) << nao;
}

// Volumes of 500 files, and what an earlier run leaves in xml_temp: its zips
// and PDFs stay, its XML files go, and a volume of this run's name that
// this run does not write again is neither left nor attached.
class ContabilidadeVolumes : public Contabilidade {};

TEST_P(ContabilidadeVolumes, FiveHundredFilesAVolumeAndEarlierRuns)
{
    marco();
    {
        // One transaction for the 495 rows, committed before the export reads them.
        Transaction tx(banco());
        // 1000 to 1494 is 495 notes.
        for (int n = 1000; n < 1495; ++n) {
            const QString xml = QStringLiteral("nfce%1.xml").arg(n);
            banco().Exec(QStringLiteral("insert into nfce (numero,nfce_numero,nfce_data_emissao,NFCe_Transmitida,"
                                        "arquivo_XML_Enviado) values (?,?,?,?,?)"),
                         {n, n, QDate(2024, 3, 15), true, xml});
            arquivo("nfce", xml);
        }
        tx.commit();
    }
    ExportacaoContabilidade e = exportacao();
    e.incluirInutilizacoes = false; // the month's 6 files and 495 more
    const ResultadoExportacao r = e.Exportar(false, false);
    ASSERT_EQ(nomes(r.anexos).mid(0, 2),
              (QStringList{"XML_NFCe_" + kSufixo + "_001.zip", "XML_NFCe_" + kSufixo + "_002.zip"}));
    // 6 + 495 = 501 files: the first volume is filled to 500 and the last file opens a second one.
    EXPECT_EQ(conteudo(r.anexos[0]).size(), 500);
    EXPECT_EQ(conteudo(r.anexos[1]).size(), 1);

    // February: one note, no NF-e, no purchase.
    ExportacaoContabilidade fevereiro = exportacao(2024, 2);
    const ResultadoExportacao f = fevereiro.Exportar(false, false);
    // Groups with no files produce no volume, while the PDF is made all the same.
    EXPECT_EQ(nomes(f.anexos),
              (QStringList{"XML_NFCe_2024-02_12345678000195_001.zip", "REL_NFCe_2024-02_12345678000195.pdf"}));
    // March's loose XML files have been cleared, or they could end up among February's.
    EXPECT_EQ(QDir(xmlTemp(QStringLiteral("vendas"))).entryList({QStringLiteral("*.xml")}, QDir::Files),
              QStringList{"nfce100.xml"});
    for (const QString& anterior : r.anexos)
        EXPECT_TRUE(QFile::exists(anterior)) << anterior.toStdString();

    // March again with fewer notes: its _002 goes.
    banco().Exec(QStringLiteral("delete from nfce where nfce_numero>=1000"));
    // Back to the default boxes, which select seven files and fill just one volume.
    const ResultadoExportacao denovo = exportacao().Exportar(false, false);
    EXPECT_EQ(nomes(denovo.anexos).first(), "XML_NFCe_" + kSufixo + "_001.zip");
    EXPECT_FALSE(nomes(denovo.anexos).contains("XML_NFCe_" + kSufixo + "_002.zip"));
    // Checked on disk as well as in the list: a leftover _002 would look like part of the new
    // export.
    EXPECT_FALSE(QFile::exists(xmlTemp("vendas/XML_NFCe_" + kSufixo + "_002.zip")));
}

// The derived fixture exists so that this suite can have its own instantiation, with SQLite alone,
// while the tests on Contabilidade run on both engines.
INSTANTIATE_TEST_SUITE_P(SQLite, ContabilidadeVolumes, ::testing::Values(SqlEngine::SQLite), ::qvtest::EngineName);

} // namespace
