// The DANFCe of the NFC-e component's note on the terminal's layout: the
// roll and the A4 sheet as recording print-outs, the receipt printer through
// its driver, `danfce.txt` and the raw job; then the cut and the drawer of
// the program's printing routines, every job caught by a recording spooler.
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/printouts/ImpressosFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/RegistroImpressosFiscais.h"
#include "nfce/ConfiguracaoFiscal.h"
#include "nfce/ImpressaoDANFCe.h"
#include "platform/rawspool/RawSpooler.h"
#include "pos/TerminalState.h"
#include "printing/ui/PrintingServices.h"
#include "tests/fiscal/printouts/NotaDANFCe.h"
#include "tests/nfce/FiscalShopFixture.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvfiscal;

namespace {

// What a report layout was asked to print with.
struct Impressao {
    // Empty when the layout was given no queue name, which is what the A4 case expects.
    std::string impressora;
    bool preview = false;
    int largura = 0;
    // Federal, state and municipal approximate taxes, turned from currency into doubles for
    // comparison. All three stay 0 when the print was given none.
    double fed = 0, est = 0, mun = 0;
    std::string chaveTributos, sistema, logo;
    int qCom = 0, vUnCom = 0;
    std::string maskqCom, maskvUnCom;
    // The layout type is read twice, from two owners: `tipo` from the layout component and `tpImp`
    // from the note itself. A print has to set both, so a change that updates only one of them
    // shows up.
    TQvTipoImpressao tipo = tiRetrato;
    TQvTipoImpressao tpImp = tiRetrato;
};

// A roll or sheet layout that records its options instead of printing.
class DANFCeGravador : public TQvNFeDANFCEClass {
public:
    // Grows with each print and belongs to the fixture, so a test that loops over cases has to
    // clear it before each one.
    std::vector<Impressao> impressoes;
    // While true, each print throws. It stays set until the test resets it.
    bool falhar = false;

    // Copies the options by value at the moment of printing, so a later print that changes the
    // same component cannot alter an earlier record. The note argument is ignored; the note is
    // reached through the component instead.
    void ImprimirDANFE(const TNFe*) override
    {
        // Thrown before anything is recorded, so a failed print leaves `impressoes` as it was.
        if (falhar)
            throw std::runtime_error("Impressora sem papel");
        Impressao i;
        i.impressora = Impressora;
        i.preview = MostraPreview;
        i.largura = LarguraBobina;
        i.fed = vTribFed.toDouble();
        i.est = vTribEst.toDouble();
        i.mun = vTribMun.toDouble();
        i.chaveTributos = ChaveTributos;
        i.sistema = Sistema;
        i.logo = Logo;
        i.qCom = CasasDecimais().qCom();
        i.vUnCom = CasasDecimais().vUnCom();
        i.maskqCom = CasasDecimais().MaskqCom;
        i.maskvUnCom = CasasDecimais().MaskvUnCom;
        i.tipo = TipoDANFE();
        // Reads the first note of the component this layout is linked to. It needs that link and
        // at least one note, both provided by SetUp.
        i.tpImp = QvNFe()->NotasFiscais().Items(0).NFe().Ide.tpImp;
        impressoes.push_back(i);
    }
};

const QString kPorta = QStringLiteral("caixa1");

class ImpressaoDANFCe : public qvtest::FiscalShop {
protected:
    // Order matters here: the program's layouts are registered first, their pointers are kept, and
    // only then do the recorders take over the two names. Saving after the replacement would keep
    // the recorders themselves, and TearDown would have nothing real to put back.
    void SetUp() override
    {
        FiscalShop::SetUp();
        if (!dbs_)
            return;
        InstalarImpressosFiscais();
        roloDoPrograma_ = RegistroImpressosFiscais::Impresso("danfece");
        a4DoPrograma_ = RegistroImpressosFiscais::Impresso("danfeceqr");
        RegistroImpressosFiscais::Registrar("danfece", &rolo_);
        RegistroImpressosFiscais::Registrar("danfeceqr", &a4_);
        InstalarImpressao();
        ConfigurarNFCe();
        dmfiscal().nfce().SetDANFE(&rolo_);
        qvtest::NotaDANFCe(dmfiscal().nfce().NotasFiscais().Add().NFe());
        setPath("nfce_porta_40", kPorta);
        // Written with a backslash on purpose: the print is expected to hand the layout a path
        // under the program folder with a forward slash.
        setPath("NFCE_Pasta_Arquivo_LOGO", QStringLiteral("logo\\nfce.png"));
        // The key comes from the database rather than from a setting; the layout must receive this
        // same text in `ChaveTributos`.
        dm().dbdados.Exec("update sistema set ibpt_chave='A1B2C3'");
    }
    // The registry outlives the fixture while the recorders are its members, so the program's own
    // layouts go back in before the recorders are destroyed.
    void TearDown() override
    {
        FiscalShop::TearDown();
        RegistroImpressosFiscais::Registrar("danfece", roloDoPrograma_);
        RegistroImpressosFiscais::Registrar("danfeceqr", a4DoPrograma_);
    }
    // A file that is missing or cannot be opened reads as empty, the same as an empty file.
    static QByteArray ler(const QString& arquivo)
    {
        QFile f(arquivo);
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }
    // Each job caught, named by what it holds.
    static QStringList tipos(const qvrawspool::CaptureSpooler& s)
    {
        // The item description is tested first, so a job holding the note counts as "danfce" even
        // if cut or drawer bytes are in it too. Only a job without that text is judged by its
        // commands: GS V for the cut, ESC p for the drawer.
        QStringList out;
        for (const auto& t : s.trabalhos) {
            EXPECT_EQ(t.impressora, kPorta);
            if (t.dados.contains("ARROZ TIPO 1 5KG"))
                out << QStringLiteral("danfce");
            else if (t.dados.contains("\x1dV"))
                out << QStringLiteral("corte");
            else if (t.dados.contains("\x1bp"))
                out << QStringLiteral("gaveta");
            else
                out << QString::fromLatin1(t.dados.toHex());
        }
        return out;
    }

    // Registered by address, so they have to stay in place for the whole test.
    DANFCeGravador rolo_, a4_;
    TQvDFeDANFeReport* roloDoPrograma_ = nullptr;
    TQvDFeDANFeReport* a4DoPrograma_ = nullptr;
};

// Each row sets the options, prints once and checks three outlets: the recorded layouts, the raw
// jobs and `danfce.txt`. Checking all three also proves that the outlets a row does not use stayed
// quiet.
TEST_P(ImpressaoDANFCe, EachLayoutPrintsOnItsComponentThenCutsAndOpensTheDrawer)
{
    const QString danfce = ProgramFolder::file(QStringLiteral("danfce.txt"));
    const struct {
        const char* caso;
        int modelo;
        // `confirma` counts only when `pergunta` is true; without the question no dialog is
        // expected to answer.
        bool pergunta, confirma, gaveta, preview;
        QVariant largura; // NFCE_DANFCe_Largura_Bobina; null = empty
        int rolo, a4; // prints recorded
        bool escpos;
        QStringList jobs;
        // Compared only when a layout recorded a print, so rows without one carry 0.
        int larguraImpressa;
    } casos[] = {
        {"roll, empty width", 0, false, false, true, false, QVariant(), 1, 0, false, {"corte", "gaveta"}, 280},
        {"roll, width and preview", 0, false, false, false, true, 300, 1, 0, false, {}, 300},
        {"A4 keeps its width", 1, false, false, true, false, 300, 0, 1, false, {"corte", "gaveta"}, 302},
        {"receipt printer", 2, false, false, true, false, QVariant(), 0, 0, true, {"danfce", "corte", "gaveta"}, 0},
        {"receipt printer, confirmed", 2, true, true, false, false, 300, 0, 0, true, {"danfce"}, 0},
        {"no layout", 3, false, false, true, false, QVariant(), 0, 0, false, {"corte", "gaveta"}, 0},
        {"declined", 0, true, false, true, false, QVariant(), 0, 0, false, {"gaveta"}, 0},
        {"declined, no drawer", 2, true, false, false, false, QVariant(), 0, 0, false, {}, 0},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        rolo_.impressoes.clear();
        a4_.impressoes.clear();
        // The queue name is cleared as well as the records: a name left by an earlier row could
        // otherwise pass for one set by this print.
        rolo_.Impressora.clear();
        a4_.Impressora.clear();
        setPath("NFCE_danfce_modelo", c.modelo);
        setPath("NFCE_Perguntar_Para_Imprimir", c.pergunta);
        setPath("NFCE_Acionar_Gaveta_Guilhotina", c.gaveta);
        setPath("nfce_preview", c.preview);
        setPath("NFCE_DANFCe_Largura_Bobina", c.largura);
        // A job left by an earlier print: every print rewrites the file.
        QFile antigo(danfce);
        ASSERT_TRUE(antigo.open(QIODevice::WriteOnly));
        antigo.write("TRABALHO ANTERIOR ");
        // Closed before the print so that the old text is on disk when the driver opens the same
        // path.
        antigo.close();
        // A new spooler for each row, so the job list holds this print alone.
        auto spooler = std::make_shared<qvrawspool::CaptureSpooler>();
        qvrawspool::SpoolerScope escopo(spooler);
        // Return accepts the question and Escape declines it. Only the alert form gets a key.
        DialogResponderScope dialogos([&](DialogRequest& r) {
            if (r.name == QLatin1String("Tfrmalerta"))
                QTest::keyClick(r.dialog.data(), c.confirma ? Qt::Key_Return : Qt::Key_Escape);
        });

        ImprimirDANFCe();

        EXPECT_EQ(dialogos.names(), c.pergunta ? QStringList{QStringLiteral("Tfrmalerta")} : QStringList{});
        if (c.pergunta) {
            EXPECT_EQ(dialogos.seen().front().texts.front(), QStringLiteral("Imprimir a NFCe ?!"));
        }
        // These two stop the test on a mismatch because element 0 is read below.
        ASSERT_EQ(static_cast<int>(rolo_.impressoes.size()), c.rolo);
        ASSERT_EQ(static_cast<int>(a4_.impressoes.size()), c.a4);
        // Order counts as well as content. A declined print sends no cut but still opens the
        // drawer when that is switched on, while a model with no layout sends both.
        EXPECT_EQ(tipos(*spooler), c.jobs);
        // Null for the receipt printer, the unknown model and the declined rows, which have no
        // recorded options to check.
        const Impressao* i = c.rolo ? &rolo_.impressoes[0] : c.a4 ? &a4_.impressoes[0] : nullptr;
        if (i) {
            // An empty width gives the roll 280 and a width of 300 is passed on as 300. The A4
            // sheet stays at 302 even with 300 in the setting.
            EXPECT_EQ(i->largura, c.larguraImpressa);
            // Only the roll is sent to the receipt printer's queue; the A4 layout gets no printer
            // name.
            EXPECT_EQ(i->impressora, c.rolo ? kPorta.toStdString() : std::string());
            EXPECT_EQ(i->preview, c.preview);
            EXPECT_EQ(i->tipo, tiNFCe);
            EXPECT_EQ(i->tpImp, tiNFCe);
            EXPECT_EQ(i->sistema, "Quorvel");
            EXPECT_EQ(i->chaveTributos, "A1B2C3");
            // Passed as it is, though no such file exists.
            EXPECT_EQ(QString::fromStdString(i->logo), ProgramFolder::file(QStringLiteral("logo/nfce.png")));
            // Quantities and unit values with three decimals on the
            // component of this very print.
            EXPECT_EQ(i->qCom, 3);
            EXPECT_EQ(i->vUnCom, 3);
            EXPECT_EQ(i->maskqCom, "###,###,###,##0.000");
            EXPECT_EQ(i->maskvUnCom, "###,###,###,##0.000");
        }
        const QByteArray arquivo = ler(danfce);
        // The old text survives exactly when the receipt printer was not used. When it was, the
        // new job must replace the file from the start, not be appended to it.
        EXPECT_EQ(arquivo.startsWith("TRABALHO ANTERIOR"), !c.escpos);
        if (c.escpos) {
            ASSERT_FALSE(spooler->trabalhos.empty());
            // Job 0 is the note because the cut and the drawer follow it. It must equal the file
            // the driver wrote, with nothing added on the way to the queue.
            EXPECT_EQ(spooler->trabalhos[0].dados, arquivo);
            EXPECT_EQ(spooler->trabalhos[0].trabalho, QStringLiteral("TA - NFC-e - Doc."));
            EXPECT_TRUE(arquivo.contains(QByteArray::fromStdString(qvtest::kQRCodeDANFCe)));
        }
    }
}

// A receipt printer never set: the receipt-printer layout's DANFCe goes to
// the roll's report (which previews when the system has no printer either)
// and nothing goes to a port nobody named: no job, no cut, no drawer.
TEST_P(ImpressaoDANFCe, WithNoReceiptPrinterSetTheReceiptLayoutPrintsTheRoll)
{
    // An empty name is what turns the receipt layout, model 2, into a roll print. The drawer is
    // switched on below so that the absence of jobs comes from the missing port and not from that
    // setting.
    setPath("nfce_porta_40", QString());
    setPath("NFCE_danfce_modelo", 2);
    setPath("NFCE_Acionar_Gaveta_Guilhotina", true);
    setPath("nfce_preview", false);
    setPath("NFCE_DANFCe_Largura_Bobina", QVariant());
    auto spooler = std::make_shared<qvrawspool::CaptureSpooler>();
    qvrawspool::SpoolerScope escopo(spooler);
    DialogResponderScope dialogos;

    ImprimirDANFCe();

    EXPECT_TRUE(dialogos.seen().empty());
    ASSERT_EQ(rolo_.impressoes.size(), 1u);
    EXPECT_EQ(rolo_.impressoes[0].impressora, std::string());
    EXPECT_FALSE(rolo_.impressoes[0].preview); // the report decides, by the printers it finds
    // The fallback also applies the roll's default width for an empty setting.
    EXPECT_EQ(rolo_.impressoes[0].largura, 280);
    EXPECT_EQ(rolo_.impressoes[0].tpImp, tiNFCe);
    EXPECT_TRUE(spooler->trabalhos.empty());
}

// Each row loads the driver with a starting model and page, prints, and reads back what the print
// left on it.
TEST_P(ImpressaoDANFCe, ReceiptPrinterModelAndCodePageFollowTheirTables)
{
    using qvescpos::Modelo;
    using qvescpos::PaginaCodigo;
    setPath("NFCE_danfce_modelo", 2);
    setPath("NFCE_avanco_impressora_ESC_POS", 4);
    setPath("NFCE_DANFCe_Largura_Bobina", QVariant());
    qvescpos::PosPrinter& driver = *ImpressoraDANFCe();
    // The receipt layout is not replaced by a recorder, so this is the program's own. The cast to
    // a reference throws if another type is registered under the name.
    auto& escpos = dynamic_cast<TQvNFeDANFeESCPOS&>(*RegistroImpressosFiscais::Impresso("danfece_ESC_POS"));
    const struct {
        const char* modelo;
        // Null and 0 are different choices: 0 selects no code page, while null falls back to 850.
        QVariant pagina; // null: never set
        // The starting values differ from the expected ones except in the two rows outside the
        // tables. There they are equal, to show that the print left them alone.
        Modelo antes, depois;
        PaginaCodigo paginaAntes, paginaDepois;
    } casos[] = {
        {"0", 0, Modelo::Texto, Modelo::EscPosBematech, PaginaCodigo::Pc850, PaginaCodigo::Nenhuma},
        // Never set: 850, which the printers' factory pages take with its command.
        {"2", QVariant(), Modelo::Texto, Modelo::EscPosDiebold, PaginaCodigo::Nenhuma, PaginaCodigo::Pc850},
        {"3", 1, Modelo::Texto, Modelo::EscPosElginVox, PaginaCodigo::Nenhuma, PaginaCodigo::Pc437},
        {"4", 2, Modelo::Texto, Modelo::EscPosEpson, PaginaCodigo::Nenhuma, PaginaCodigo::Pc850},
        {"5", 4, Modelo::EscPosEpson, Modelo::Texto, PaginaCodigo::Nenhuma, PaginaCodigo::Pc860},
        {"6", 5, Modelo::Texto, Modelo::EscPosEpsonP2, PaginaCodigo::Nenhuma, PaginaCodigo::Utf8},
        {"10", 6, Modelo::Texto, Modelo::EscPosGPrinter, PaginaCodigo::Nenhuma, PaginaCodigo::Pc1252},
        // Outside the tables: the driver keeps what it had.
        {"11", 7, Modelo::EscPosStar, Modelo::EscPosStar, PaginaCodigo::Pc852, PaginaCodigo::Pc852},
        {"-1", -1, Modelo::EscPosDaruma, Modelo::EscPosDaruma, PaginaCodigo::Pc437, PaginaCodigo::Pc437},
        // Text that is no number reads 0.
        {"Epson", 3, Modelo::Texto, Modelo::EscPosBematech, PaginaCodigo::Nenhuma, PaginaCodigo::Pc852},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.modelo);
        setPath("NFCE_modelo_impressora_ESC_POS", QString::fromLatin1(c.modelo));
        setPath("IMPRESSORA_Nao_Fiscal_codigo", c.pagina);
        // Set before the print, since the print is what should overwrite them.
        driver.setModelo(c.antes);
        driver.setPaginaCodigo(c.paginaAntes);
        auto spooler = std::make_shared<qvrawspool::CaptureSpooler>();
        qvrawspool::SpoolerScope escopo(spooler);

        ImprimirDANFCe();

        EXPECT_EQ(driver.modelo(), c.depois);
        EXPECT_EQ(driver.paginaCodigo(), c.paginaDepois);
        // The driver's port is the file, not the queue: it writes the job there and the bytes then
        // go to the spooler as a raw job.
        EXPECT_EQ(driver.Porta, ProgramFolder::file(QStringLiteral("danfce.txt")));
        // The driver must be closed again after the print, or the file could still be incomplete
        // or held open for the next one.
        EXPECT_FALSE(driver.Ativo());
        // The 4 is the line feed setting made at the top of this test; the spacing and speed below
        // are not set here.
        EXPECT_EQ(driver.LinhasEntreCupons, 4);
        EXPECT_EQ(driver.EspacoEntreLinhas, 50);
        EXPECT_EQ(driver.DeviceBaud, 9600);
        EXPECT_EQ(escpos.LarguraBobina, 280);
        ASSERT_EQ(spooler->trabalhos.size(), 1u);
        // Plain text carries no printer command at all.
        EXPECT_EQ(spooler->trabalhos[0].dados.contains('\x1b'), c.depois != Modelo::Texto);
    }
}

// The approximate taxes of the note built last go only to the print of the
// issued note; a print without them leaves the layout to the note's own
// vTotTrib.
TEST_P(ImpressaoDANFCe, ApproximateTaxesOnlyForTheNoteBuiltLast)
{
    // Set before the first print, so its zeros prove that a plain print ignores the terminal's
    // values instead of merely finding none.
    setPath("NFCE_danfce_modelo", 0);
    terminal().valor_trib_fed = Moeda(1.5);
    terminal().valor_trib_est = Moeda(2.25);
    terminal().valor_trib_mun = Moeda(0.75);

    ImprimirDANFCe();
    ASSERT_TRUE(ImprimirDANFCeEmitida());
    // Taxes passed by the caller win over those the terminal still holds: 4, 5 and 6 are expected,
    // not 1.5, 2.25 and 0.75.
    ImprimirDANFCe({Currency::fromInt(4), Currency::fromInt(5), Currency::fromInt(6)});

    ASSERT_EQ(rolo_.impressoes.size(), 3u);
    const double esperado[3][3] = {{0, 0, 0}, {1.5, 2.25, 0.75}, {4, 5, 6}};
    for (int k = 0; k < 3; ++k) {
        EXPECT_DOUBLE_EQ(rolo_.impressoes[k].fed, esperado[k][0]);
        EXPECT_DOUBLE_EQ(rolo_.impressoes[k].est, esperado[k][1]);
        EXPECT_DOUBLE_EQ(rolo_.impressoes[k].mun, esperado[k][2]);
    }
}

// A print that fails reaches the caller of ImprimirDANFCe; the print step of
// an issued note shows it, logs it and returns false instead.
TEST_P(ImpressaoDANFCe, APrintErrorIsShownAndLoggedByTheIssuedNotesPrint)
{
    // Each case fails twice, once through each entry point, because the two must report the same
    // failure differently.
    const struct {
        const char* caso;
        int modelo;
        const char* motivo;
    } casos[] = {
        {"roll layout fails", 0, "Impressora sem papel"},
        {"receipt printer's port cannot be written", 2, "Não foi possível abrir a porta"},
    };
    const QString danfce = ProgramFolder::file(QStringLiteral("danfce.txt"));
    for (const auto& c : casos) {
        SCOPED_TRACE(c.caso);
        setPath("NFCE_danfce_modelo", c.modelo);
        setPath("NFCE_Acionar_Gaveta_Guilhotina", true);
        // Only the roll case uses the recorder's failure; the receipt printer has to fail by
        // itself when it opens its file.
        rolo_.falhar = c.modelo == 0;
        if (c.modelo == 2) {
            // A file left by an earlier print would keep the folder from being created under the
            // same name.
            QFile::remove(danfce);
            ASSERT_TRUE(QDir().mkpath(danfce)); // a folder where the port file goes
        }
        auto spooler = std::make_shared<qvrawspool::CaptureSpooler>();
        qvrawspool::SpoolerScope escopo(spooler);
        {
            // Held in its own block so that this responder is gone before the next one starts, and
            // the alert counted below belongs to the second print alone.
            DialogResponderScope dialogos;
            // The exception must come out with no dialog shown; telling the user is left to the
            // caller.
            EXPECT_THROW(ImprimirDANFCe(), std::exception);
            EXPECT_TRUE(dialogos.seen().empty());
        }
        DialogResponderScope dialogos;
        EXPECT_FALSE(ImprimirDANFCeEmitida());
        ASSERT_EQ(dialogos.names(), QStringList{QStringLiteral("Tfrmalerta")});
        const QString alerta = dialogos.seen().front().texts.front();
        EXPECT_TRUE(alerta.startsWith(QStringLiteral("Erro ao imprimir a NFCe: ")));
        // The reason is decoded as UTF-8 because one of the expected messages has accented
        // letters.
        EXPECT_TRUE(alerta.contains(QString::fromUtf8(c.motivo))) << alerta.toStdString();
        // The drawer setting is on, so an empty list shows that the failure stopped the print
        // before the cut and the drawer were reached.
        EXPECT_TRUE(spooler->trabalhos.empty()); // neither the raw job nor the cut and drawer
        const QByteArray log = ler(DailyLog::fileFor(Clock::now().date()));
        EXPECT_TRUE(log.contains("ERRO AO IMPRIMIR A NFCE: ")) << log.toStdString();
        rolo_.falhar = false;
        // Removes the folder standing in the port file's place, so that later prints can create
        // the file again.
        QDir(danfce).removeRecursively();
    }
}

INSTANTIATE_TEST_SUITE_P(SQLite, ImpressaoDANFCe, ::testing::Values(SqlEngine::SQLite), ::qvtest::EngineName);

} // namespace
