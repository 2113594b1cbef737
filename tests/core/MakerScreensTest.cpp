// What the maker's services show: the history notices with their tone, the
// history forms through their hooks, the description picker, and the IP
// camera's picture.
#include "core/DataSet.h"
#include "core/MakerLineService.h"
#include "core/MakerProductRegistration.h"
#include "core/MakerScreens.h"
#include "core/ProgramFolder.h"
#include "core/ui/ImagemDaURL.h"
#include "core/ui/MakerHistories.h"
#include "core/ui/ModalDialogs.h"
#include "platform/sound/RecordingSound.h"
#include "tests/support/FakeTcpLineService.h"
#include "tests/support/TestProgramFolder.h"
#include "tests/support/TlsTestServer.h"

#include <QBuffer>
#include <QDialog>
#include <QImage>
#include <QTest>

#include <gtest/gtest.h>

namespace {

using qvtest::FakeTcpLineService;

QString qTela(const std::string& s) { return QString::fromStdString(s); }

// The waiting times, the sound and the screen hooks are program-wide, so the fixture sets them up
// and puts them back for whatever test runs next. The tests queue a reply on the fake, call the
// service function and then look at the sound, the dialogs and the result.
class MakerScreensTest : public ::testing::Test {
protected:
    void SetUp() override
    {
        // The copy must be taken before the next lines, because TemposTCP() gives access to the
        // shared values themselves. The short waits only keep the tests quick.
        saved_ = TemposTCP();
        TemposTCP().pausaInicialMs = 10;
        TemposTCP().linhaMs = 10;
        TemposTCP().entreLeiturasMs = 5;
        installSound(&sound);
    }
    void TearDown() override
    {
        // The installed sound is a member of this fixture, so it has to be taken out before the
        // fixture is destroyed. The hooks below capture local variables of the tests by reference
        // and must not outlive them either. TearDown also runs after a failed ASSERT, which a
        // clean-up at the end of a test would not.
        installSound(nullptr);
        TemposTCP() = saved_;
        MakerScreens::InstalarHistoricoNcm({});
        MakerScreens::InstalarHistoricoTributos({});
        MakerScreens::InstalarSeletorDescricao({});
    }
    MakerSettings settings() const
    {
        MakerSettings s;
        s.host = qTela(fake.host());
        s.portaTCP = fake.port();
        return s;
    }

    RecordingSound sound;
    FakeTcpLineService fake;
    TemposServicoTCP saved_;
};

TEST_F(MakerScreensTest, AnEmptyHistorySoundsTheToneAndShowsItsNotice)
{
    const struct {
        const char* name;
        std::function<void(const MakerSettings&)> ask;
        QString notice;
    } cases[] = {
        {"NCM", [](const MakerSettings& s) { EXPECT_EQ(HistoricoNCM(s, "789", "CAFE", "1", "2").NCM, ""); },
         "O produto não possui histórico de NCM no servidor !"},
        {"tributos", [](const MakerSettings& s) { EXPECT_FALSE(HistoricoTributos(s, "789", "", "SP", "RJ").definido); },
         "O item não possui histórico no XKWB (QVD Server Service Center) !"},
    };
    // Both forms get a hook that only raises this flag, so opening either form by mistake fails
    // the case instead of passing unnoticed.
    bool formOpened = false;
    MakerScreens::InstalarHistoricoNcm([&](auto&&...) {
        formOpened = true;
        return TNCM_CEST{};
    });
    MakerScreens::InstalarHistoricoTributos([&] {
        formOpened = true;
        return THistorico_tributos{};
    });
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The recorder is shared by both cases. Without clearing it, the second would also see the
        // tone of the first.
        sound.clear();
        // The reply says OK and found but carries no item. It is the absence of rows that makes
        // the history empty, not the status.
        fake.enqueue(FakeTcpLineService::reply("<status>OK</status><achou>OK</achou>\r\n", 100));
        // The notice is modal and holds up the call until it is closed, so the responder must be
        // in place before the question is asked. It presses Return and keeps a record of what was
        // shown.
        DialogResponderScope scope([](DialogRequest& r) { QTest::keyClick(r.dialog.data(), Qt::Key_Return); });
        c.ask(settings());
        EXPECT_EQ(sound.played(), std::vector<std::string>{"tone 1000 500"});
        // An ASSERT, because the next lines read the first entry and there would be none if no
        // dialog had opened.
        ASSERT_EQ(scope.seen().size(), 1u);
        EXPECT_EQ(scope.seen()[0].name, "Tfrmalerta");
        EXPECT_EQ(scope.seen()[0].texts.value(0), c.notice);
        EXPECT_FALSE(formOpened);
    }
}

TEST_F(MakerScreensTest, AHistoryWithRowsOpensItsFormAndItsChoiceIsTheResult)
{
    fake.enqueue(FakeTcpLineService::reply(
        "<achou>OK</achou>\r\n<item><ncm>09012100</ncm><cest>1709600</cest><operacao>1</operacao>\r\n", 100));
    QStringList given;
    int rowsShown = 0;
    // The hook stands in for the form. It reads the row count and the fields while it runs, which
    // shows that the table is filled before the form opens, and what it returns must come back
    // unchanged from HistoricoNCM.
    MakerScreens::InstalarHistoricoNcm([&](const QString& b, const QString& d, const QString& n, const QString& c) {
        given = {b, d, n, c};
        rowsShown = tblhistncm().RecordCount();
        return TNCM_CEST{tblhistncm().FieldByName("ncm").AsString(), tblhistncm().FieldByName("cest").AsString()};
    });
    // No responder is given: this scope only records, and the check below expects that no notice
    // appeared.
    DialogResponderScope none;
    const TNCM_CEST r = HistoricoNCM(settings(), "789", "CAFE", "0901", "");
    EXPECT_EQ(given, (QStringList{"789", "CAFE", "0901", ""}));
    EXPECT_EQ(rowsShown, 1);
    EXPECT_EQ(r.NCM, "09012100");
    EXPECT_EQ(r.CEST, "1709600");
    EXPECT_TRUE(sound.played().empty());
    EXPECT_TRUE(none.seen().empty());

    fake.enqueue(
        FakeTcpLineService::reply("<status>OK</status>\r\n<item><barra>789</barra><mva>40</mva></item>\r\n", 100));
    // The tax hook takes no arguments, so the form has only the table to work from. The text 40 in
    // the reply has to arrive as the number 40.0.
    MakerScreens::InstalarHistoricoTributos([] {
        THistorico_tributos t;
        t.definido = true;
        t.barra = tblhisttrib().FieldByName("barra").AsString();
        t.mva = tblhisttrib().FieldByName("mva").AsFloat();
        return t;
    });
    const THistorico_tributos t = HistoricoTributos(settings(), "789", "", "SP", "SP");
    EXPECT_TRUE(t.definido);
    EXPECT_EQ(t.barra, "789");
    EXPECT_DOUBLE_EQ(t.mva, 40.0);
}

TEST_F(MakerScreensTest, TheDescriptionPickerGivesItsLineOrTheDefault)
{
    // This has to come before a picker is installed, since it checks the fallback used when there
    // is none.
    EXPECT_EQ(EscolheDescricao({"A", "B"}, "PADRAO"), "PADRAO"); // no picker installed
    // Starts at -1, a value the picker is not expected to receive, so the later 0 proves that the
    // hook ran and was given that type.
    int kind = -1;
    // Captured by reference, so changing it later changes what the same installed picker answers.
    QString answer = "B";
    MakerScreens::InstalarSeletorDescricao([&](const QStringList& lista, int tipo) {
        kind = tipo;
        EXPECT_EQ(lista, (QStringList{"A", "B"}));
        return answer;
    });
    EXPECT_EQ(EscolheDescricao({"A", "B"}, "PADRAO"), "B");
    EXPECT_EQ(kind, 0);
    // An empty line from the picker counts as no choice, and the caller gets the default again.
    answer.clear(); // ESC
    EXPECT_EQ(EscolheDescricao({"A", "B"}, "PADRAO"), "PADRAO");
}

std::string imageBytes(const char* format)
{
    // Width and height differ, so a size with the two swapped would not pass as 4 by 3.
    QImage img(4, 3, QImage::Format_RGB32);
    img.fill(Qt::red);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    img.save(&buffer, format);
    return bytes.toStdString();
}

TEST(ImagemDaURL, OnlyADownloadedJpegIsAnImage)
{
    qvtest::TestProgramFolder folder;
    // The picture is downloaded to imagem.tmp in the program folder, so the folder must be set
    // before the first call. The file is still there after the image has been read.
    ProgramFolder::set(qTela(folder.str()));
    qvtest::TlsTestServerOptions plain;
    plain.tls = false;
    plain.requireClientCertificate = false;
    qvtest::TlsTestServer camera(plain);

    camera.enqueue(qvtest::scriptedReply(200, imageBytes("JPEG")));
    const QImage jpeg = ImagemDaURL(qTela(camera.url("/foto.jpg")));
    EXPECT_EQ(jpeg.size(), QSize(4, 3));
    EXPECT_TRUE(QFile::exists(qTela((folder / "imagem.tmp").string())));

    // The PNG holds the same picture as the JPEG that was accepted and comes with status 200, so
    // only its format can be the reason for the null image.
    const struct {
        const char* name;
        qvtest::TlsScriptedReply reply;
    } cases[] = {
        {"png", qvtest::scriptedReply(200, imageBytes("PNG"))},
        {"404", qvtest::scriptedReply(404, "nada")},
        {"not an image", qvtest::scriptedReply(200, "texto")},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        camera.enqueue(c.reply);
        EXPECT_TRUE(ImagemDaURL(qTela(camera.url("/foto.jpg"))).isNull());
    }
    // Taken after the cases above, so an unchanged count shows that the last call did not reach
    // the camera.
    const size_t asked = camera.requests().size();
    EXPECT_TRUE(ImagemDaURL(QString()).isNull());
    EXPECT_EQ(camera.requests().size(), asked);
}

} // namespace
