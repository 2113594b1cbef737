// Every window of the program, opened as the program opens it (shown, its
// activation run, fitted to its screen as the program's run fits every
// dialog), on a program folder made by the real first start: its frame
// (the size it takes and what a desktop draws around it) fits the
// checkout's 1366 x 768 screen and the touch terminals' 1024 x 768 (the
// same test run again by this program in a child process on that screen).
// A maximized window takes what the desktop leaves it, so there the least
// size its layout allows is what must fit.
#include "app/ProgramStartup.h"
#include "cash/ui/ucontagem.h"
#include "cash/ui/udespesa.h"
#include "cash/ui/uresumocaixa.h"
#include "cash/ui/uturno.h"
#include "clients/ui/ubuscacidades.h"
#include "clients/ui/ubuscacli.h"
#include "clients/ui/ubuscacnpjsefaz.h"
#include "clients/ui/ubuscaendereco.h"
#include "clients/ui/ucadcli.h"
#include "clients/ui/uconsultacnpjcaptcha.h"
#include "clients/ui/ucontato.h"
#include "clients/ui/uconvenio.h"
#include "clients/ui/ucpfcupom.h"
#include "clients/ui/udev.h"
#include "clients/ui/uedtitem.h"
#include "clients/ui/uendereco.h"
#include "clients/ui/ufiltro.h"
#include "clients/ui/ufimcr.h"
#include "clients/ui/ufimteleentrega.h"
#include "clients/ui/upgtoconvenio.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/ui/CertificatePicker.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/ReportDialogs.h"
#include "core/ui/uajuda.h"
#include "core/ui/ualerta.h"
#include "core/ui/ualerta2.h"
#include "core/ui/kit/Colours.h"
#include "core/ui/kit/ScreenFit.h"
#include "core/ui/kit/Widgets.h"
#include "core/ui/ualertatef.h"
#include "core/ui/uaviso.h"
#include "core/ui/ubd.h"
#include "core/ui/ubuscapasta.h"
#include "core/ui/uemailnfce.h"
#include "core/ui/uselecaodatas.h"
#include "core/ui/uselecionabd.h"
#include "core/ui/uselecionadata.h"
#include "labels/uedtitemetq.h"
#include "labels/uetiquetadora.h"
#include "labels/uetiquetadoragrafica.h"
#include "nfce/uemailcontab.h"
#include "nfce/ugerenciadornfce.h"
#include "nfe55/ui/uanular.h"
#include "nfe55/ui/ubuscanfce.h"
#include "nfe55/ui/ubuscanfe.h"
#include "nfe55/ui/ubuscaoperacao.h"
#include "nfe55/ui/ubuscaromaneio.h"
#include "nfe55/ui/ucancelanfe.h"
#include "nfe55/ui/ucce.h"
#include "nfe55/ui/uedtnfe.h"
#include "nfe55/ui/uedtprod.h"
#include "nfe55/ui/ugerenciador.h"
#include "nfe55/ui/unotaretorno.h"
#include "payments/CardProgramWait.h"
#include "payments/ubuscaforma.h"
#include "payments/ucadpgto.h"
#include "payments/ucancelatef.h"
#include "payments/udmfiscal.h"
#include "payments/uentrada.h"
#include "payments/umenutefpaygo.h"
#include "payments/uobtemcampotefpaygo.h"
#include "payments/upgto.h"
#include "payments/upix.h"
#include "payments/upix_tela2.h"
#include "payments/utef.h"
#include "payments/utefpaygo.h"
#include "pos/ubuscacomplementos.h"
#include "pos/ubuscafunc.h"
#include "pos/ubuscareceita.h"
#include "pos/uconsultapreco.h"
#include "pos/uedtitemvenda.h"
#include "pos/uid.h"
#include "pos/uitens.h"
#include "pos/upesagem.h"
#include "pos/uprinc.h"
#include "pos/ureceita.h"
#include "pos/usangria.h"
#include "pos/usenha.h"
#include "pos/usenharoot.h"
#include "pos/utipomov.h"
#include "pos/utouch.h"
#include "pos/utroco.h"
#include "pos/uutil.h"
#include "printing/ui/PrinterPickerForms.h"
#include "products/ubaixar.h"
#include "products/ubalancas.h"
#include "products/ublocoh.h"
#include "products/ubuscaanp.h"
#include "products/ubuscacest.h"
#include "products/ubuscacfop.h"
#include "products/ubuscacompras.h"
#include "products/ubuscacsosn.h"
#include "products/ubuscagrupocp.h"
#include "products/ubuscalinhas.h"
#include "products/ubuscaprod.h"
#include "products/ubuscaprodutos.h"
#include "products/ucadprod.h"
#include "products/ucaptura.h"
#include "products/ucomplementos.h"
#include "products/ucomplprod.h"
#include "products/ucompraex.h"
#include "products/ucompras.h"
#include "products/ucp.h"
#include "products/udadosprod.h"
#include "products/udescricoes.h"
#include "products/udupcompra.h"
#include "products/uedtitemcompra.h"
#include "products/uedtncmprod.h"
#include "products/uembalagem.h"
#include "products/uembalagens.h"
#include "products/ufiltraprod.h"
#include "products/ugruposdesp.h"
#include "products/uhistncm.h"
#include "products/uhistprod.h"
#include "products/uhisttrib.h"
#include "products/uimagem.h"
#include "products/ukit.h"
#include "products/umanufatura.h"
#include "products/umargem.h"
#include "products/uperdas.h"
#include "products/uprecoprod.h"
#include "products/uprod.h"
#include "products/uprodpromocao.h"
#include "products/upromocao.h"
#include "products/upromocoes.h"
#include "products/uterminais.h"
#include "settings/uconfigdados.h"
#include "settings/uconfignf.h"
#include "settings/uinfosadcimpressaoappbalanca.h"
#include "tabs/ui/ubuscaorcam.h"
#include "tabs/ui/ucartoesprevenda.h"
#include "tabs/ui/uidentificacomanda.h"
#include "tabs/ui/uidpedido.h"
#include "tabs/ui/uidpgtoparcialcomanda.h"
#include "tabs/ui/uidpre.h"
#include "tabs/ui/umesas.h"
#include "tabs/ui/uobs.h"
#include "tabs/ui/upagped.h"
#include "tabs/ui/upainel.h"
#include "tabs/ui/utransfconsumocomanda.h"
#include "tabs/ui/utrocamesacomanda.h"
#include "tabs/ui/uutilcomandas.h"
#include "tabs/ui/uutilitarioscomanda.h"
#include "tabs/ui/uutilpedidos.h"
#include "tabs/ui/uutilprevendas.h"
#include "tests/support/Fotografia.h"
#include "tests/support/TestProgramFolder.h"

#include <QAbstractItemView>
#include <QApplication>
#include <QDate>
#include <QDialog>
#include <QFrame>
#include <QLabel>
#include <QProcess>
#include <QRegularExpression>
#include <QScreen>
#include <QTest>
#include <QWidget>

#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include <filesystem>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include <gtest/gtest.h>

namespace {

// The screen this process checks on: the checkout's, or the one
// QV_TELA_DO_TESTE names ("1024x768": the run on the terminal's screen).
const char* const kVariavelTela = "QV_TELA_DO_TESTE";
const QSize tela = [] {
    const QList<QByteArray> medidas = qgetenv(kVariavelTela).split('x');
    return medidas.size() == 2 ? QSize(medidas[0].toInt(), medidas[1].toInt()) : qvtest::kTelaDoCaixa;
}();

// Headless, this program's screen is that one: one screen with no frame
// margins of its own, so a window's frame is its size plus the desktop's
// (`qvtest::kMolduraDeJanela`). Set before the application object is
// made; a real display (xvfb-run) is left as it is.
const bool telaDoCaixa = [] {
    if (!qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM") && qgetenv("QT_QPA_PLATFORM") != "offscreen")
        return false;
    static const std::string arquivo =
        (std::filesystem::temp_directory_path() / ("qv-tela-caixa-" + std::to_string(getpid()) + ".json")).string();
    std::atexit([] { std::remove(arquivo.c_str()); }); // read once, when the application object is made
    std::ofstream(arquivo) << R"({"windowFrameMargins": false, "screens": [{"name": "caixa", "x": 0, "y": 0, )"
                           << R"("width": )" << tela.width() << R"(, "height": )" << tela.height()
                           << R"(, "logicalDpi": 96, "logicalBaseDpi": 96, "dpr": 1}]})";
    qputenv("QT_QPA_PLATFORM", QByteArray("offscreen:configfile=") + arquivo.c_str());
    return true;
}();

struct Janela {
    const char* nome; // the class, as the failure names it
    // Makes the form and sets what its caller sets before showing it.
    std::function<std::unique_ptr<QWidget>()> fazer;
    // Maximized by its activation, which starts a card transaction: checked
    // by the least size its layout allows, without being shown.
    bool maximizadaSemMostrar = false;
};

template <class Form, class... Args> Janela feita(Args... args)
{
    return {Form::staticMetaObject.className(), [=] { return std::unique_ptr<QWidget>(new Form(args...)); }};
}

// A form made and then prepared by `preparar` as its caller does.
template <class Form> Janela preparada(std::function<void(Form&)> preparar)
{
    return {Form::staticMetaObject.className(), [preparar] {
                auto f = std::make_unique<Form>();
                preparar(*f);
                return std::unique_ptr<QWidget>(std::move(f));
            }};
}

// Every top-level form of the program. The ones that need a document, a
// tab or a sale get a number that names none: what is checked here is the
// room their layout takes, not their data.
std::vector<Janela> janelas()
{
    return {
        feita<Tfrmcontagem>(),
        preparada<Tfrmdespesa>([](Tfrmdespesa& f) { f.novo_lancamento = true; }),
        feita<Tfrmresumocaixa>(),
        feita<Tfrmturno>(),
        feita<Tfrmbuscacidades>(),
        feita<Tfrmbuscacli>(),
        feita<Tfrmconscli>(),
        feita<Tfrmbuscacnpjsefaz>(),
        feita<Tfrmbuscaendereco>(),
        feita<Tfrmcadcli>(),
        feita<Tfrmconsultacnpjcaptcha>(),
        feita<Tfrmcontato>(),
        feita<Tfrmconvenio>(),
        feita<Tfrmcpfcupom>(),
        feita<Tfrmdev>(),
        feita<Tfrmedtitem>(),
        feita<Tfrmendereco>(),
        feita<Tfrmfiltro>(),
        preparada<Tfrmfimcr>([](Tfrmfimcr& f) {
            f.tblcr << TituloReceber{.nro = 1, .valor = 45.9, .documento = QStringLiteral("000001")};
        }),
        feita<Tfrmfimteleentrega>(),
        feita<Tfrmpgtoconvenio>(),
        feita<Tfrmajuda>(),
        feita<Tfrmalerta>(),
        feita<Tfrmalerta2>(),
        feita<Tfrmalertatef>(),
        feita<Tfrmaviso>(),
        feita<Tfrmbd>(),
        feita<Tfrmbuscapasta>(),
        feita<Tfrmemailnfce>(),
        feita<Tfrmselecaodatas>(),
        feita<Tfrmselecionabd>(),
        feita<Tfrmselecionadata>(),
        preparada<Tfrmedtitemetq>([](Tfrmedtitemetq& f) {
            f.novo = true;
            f.FormActivate();
        }),
        feita<Tfrmetiquetadora>(),
        feita<Tfrmetiquetadoragrafica>(),
        feita<Tfrmemailcontab>(),
        feita<Tfrmgerenciadornfce>(),
        feita<Tfrmanular>(),
        feita<Tfrmbuscanfce>(QDate::currentDate()),
        feita<Tfrmbuscanfe>(QDate::currentDate()),
        feita<Tfrmbuscaoperacao>(),
        feita<Tfrmbuscaromaneio>(),
        feita<Tfrmcancelanfe>(1),
        feita<Tfrmcce>(1),
        feita<Tfrmedtnfe>(1, 0),
        feita<Tfrmedtprod>(1),
        feita<Tfrmgerenciador>(),
        feita<Tfrmnotaretorno>(),
        feita<Tfrmbuscaforma>(),
        feita<Tfrmbuscaformacomdesconto>(),
        feita<Tfrmbuscapgto>(),
        feita<Tfrmcadpgto>(),
        feita<Tfrmcancelatef>(),
        feita<Tfrmentrada>(),
        feita<Tfrmmenutefpaygo>(),
        feita<Tfrmobtemcampotefpaygo>(),
        feita<Tfrmpgto>(),
        {"Tfrmpix", [] { return std::unique_ptr<QWidget>(new Tfrmpix(dmfiscal())); }},
        feita<Tfrmpix_tela2>(),
        {"Tfrmtef", [] { return std::unique_ptr<QWidget>(new Tfrmtef); }, true},
        {"Tfrmtefpaygo", [] { return std::unique_ptr<QWidget>(new Tfrmtefpaygo(dmfiscal())); }},
        feita<Tfrmbuscacomplementos>(),
        feita<Tfrmbuscafunc>(QStringLiteral("Vendedor")),
        feita<Tfrmbuscareceitas>(),
        feita<Tfrmconsultapreco>(),
        feita<Tfrmedtitemvenda>(),
        feita<Tfrmid>(),
        feita<Tfrmitens>(),
        feita<Tfrmpesagem>(),
        feita<Tfrmprinc>(),
        feita<Tfrmreceita>(),
        feita<Tfrmsangria>(),
        feita<Tfrmsenha>(),
        feita<Tfrmsenharoot>(),
        feita<Tfrmtipomovimento>(),
        feita<Tfrmtouch>(),
        feita<Tfrmtroco>(1),
        feita<Tfrmutil>(),
        feita<Tfrmbuscaimpressoras>(),
        feita<Tfrmbuscamodelos>(),
        feita<Tfrmmodelos>(),
        feita<Tfrmimpressoras>(),
        feita<Tfrmbaixar>(),
        feita<Tfrmbalancas>(),
        feita<Tfrmblocoh>(),
        feita<Tfrmbuscaanp>(),
        feita<Tfrmbuscacest>(),
        feita<Tfrmbuscacfop>(),
        feita<Tfrmbuscacompras>(),
        feita<Tfrmbuscacsosn>(),
        feita<Tfrmbuscagrupocp>(),
        feita<Tfrmbuscalinhas>(),
        feita<Tfrmbuscaprod>(),
        feita<Tfrmbuscaprodutos>(),
        feita<Tfrmcadprod>(),
        feita<Tfrmcaptura>(),
        feita<Tfrmcomplementos>(),
        feita<Tfrmcomplprod>(),
        feita<Tfrmcompraex>(),
        feita<Tfrmcompras>(),
        feita<Tfrmcp>(),
        feita<Tfrmdadosprod>(),
        feita<Tfrmdescricoes>(),
        feita<Tfrmdupcompra>(),
        feita<Tfrmedtitemcompra>(),
        feita<Tfrmedtncmprod>(),
        feita<Tfrmembalagem>(),
        feita<Tfrmembalagens>(),
        feita<Tfrmfiltraprod>(),
        feita<Tfrmgruposdesp>(),
        feita<Tfrmhistncm>(),
        feita<Tfrmhistprod>(),
        feita<Tfrmhisttrib>(),
        feita<Tfrmimagem>(),
        feita<Tfrmkit>(),
        feita<Tfrmmanufatura>(),
        feita<Tfrmmargem>(1),
        feita<Tfrmperdas>(),
        feita<Tfrmprecoprod>(),
        feita<Tfrmprod>(),
        feita<Tfrmprodpromocao>(),
        feita<Tfrmpromocao>(),
        feita<Tfrmpromocoes>(),
        feita<Tfrmterminais>(),
        feita<Tfrmconfigdados>(),
        feita<Tfrmconfignf>(),
        feita<Tfrminfosadcimpressaoappbalanca>(),
        feita<Tfrmbuscaorcam>(),
        feita<Tfrmcartoesprevenda>(),
        feita<Tfrmidentificacomanda>(),
        feita<Tfrmidpedido>(),
        feita<Tfrmidpgtoparcialcomanda>(),
        feita<Tfrmidpre>(),
        feita<Tfrmmesas>(),
        feita<Tfrmobs>(),
        feita<Tfrmpagped>(qint64(1)),
        feita<Tfrmpainel>(),
        feita<Tfrmtransfconsumocomanda>(qint64(1), false),
        feita<Tfrmtrocamesacomanda>(qint64(1)),
        feita<Tfrmutilcomandas>(),
        feita<Tfrmutilitarioscomanda>(qint64(1)),
        feita<Tfrmutilpedidos>(),
        feita<Tfrmutilprevendas>(),
        {"CardProgramWait", [] { return std::unique_ptr<QWidget>(new CardProgramWait(QString(), 60)); }},
        {"CertificatePicker", [] { return std::unique_ptr<QWidget>(new CertificatePicker({})); }},
        {"ReportPreviewDialog",
         [] {
             qvreport::PrintOptions opcoes;
             opcoes.noPrinter = true;
             return std::unique_ptr<QWidget>(new ReportPreviewDialog(
                 DocumentoDeTexto(QStringLiteral("Comprovante"), QStringList(40, QStringLiteral("SUPRIMENTO"))),
                 opcoes));
         }},
    };
}

// A maximized window takes the room the desktop leaves it, frame included:
// what must fit there is the least size its layout allows.
::testing::AssertionResult CabeMaximizada(const QWidget& janela)
{
    const QSize minimo = janela.minimumSizeHint().expandedTo(janela.minimumSize()) + qvtest::kMolduraDeJanela;
    if (minimo.width() <= tela.width() && minimo.height() <= tela.height())
        return ::testing::AssertionSuccess();
    return ::testing::AssertionFailure() << janela.metaObject()->className() << ", maximized, needs at least "
                                         << minimo.width() << "x" << minimo.height() << " with its frame";
}

// The labels and plain frames of a window that paint the title bars' navy
// themselves, by a style sheet or a palette of their own, where the kit's
// title bar takes its look from the application's sheet: a title bar
// written by hand. A grid's selected row may be navy; it is no title bar.
std::string BarrasDeTituloFeitasAMao(QWidget& janela)
{
    static const QRegularExpression fundoMarinho(
        QStringLiteral(R"((?<![-\w])background(-color)?\s*:\s*(navy|#000080|rgb\(\s*0\s*,\s*0\s*,\s*128\s*\)))"),
        QRegularExpression::CaseInsensitiveOption);
    static const QRegularExpression regraDeLinha(QStringLiteral(R"([^{}]*::item[^{}]*\{[^}]*\})"));
    QList<QWidget*> widgets = janela.findChildren<QWidget*>();
    widgets.prepend(&janela);
    QStringList feitas;
    for (QWidget* w : widgets) {
        const QMetaObject* tipo = w->metaObject();
        const bool barraPossivel = qobject_cast<QLabel*>(w) || tipo == &QFrame::staticMetaObject
                                   || tipo == &QWidget::staticMetaObject || w == &janela;
        if (!barraPossivel || qobject_cast<QAbstractItemView*>(w))
            continue;
        const bool pelaFolha = fundoMarinho.match(QString(w->styleSheet()).remove(regraDeLinha)).hasMatch();
        const bool pelaPaleta = w->autoFillBackground() && w->styleSheet().isEmpty() && !w->property("role").isValid()
                                && w->palette().color(w->backgroundRole()) == ui::colour::navy;
        if (pelaFolha || pelaPaleta)
            feitas << QStringLiteral("%1 '%2' \"%3\"")
                          .arg(QString::fromLatin1(tipo->className()), w->objectName(),
                               qobject_cast<QLabel*>(w) ? qobject_cast<QLabel*>(w)->text() : QString());
    }
    return feitas.join(QStringLiteral("; ")).toStdString();
}

class JanelasNaTela : public ::testing::Test {
protected:
    void SetUp() override
    {
        ProgramFolder::set(QString::fromStdString(pasta_.str()));
        clearProgramExitRequest();
        ui::fitDialogsToScreen(*static_cast<QApplication*>(QCoreApplication::instance())); // as the program's run
        respostas_ = std::make_unique<DialogResponderScope>([](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog.data(), Qt::Key_Escape);
        });
        startup_ = std::make_unique<ProgramStartup>();
        ASSERT_TRUE(startup_->createForms());
    }
    void TearDown() override
    {
        startup_.reset();
        respostas_.reset();
        clearProgramExitRequest();
    }

    qvtest::TestProgramFolder pasta_;
    std::unique_ptr<DialogResponderScope> respostas_;
    std::unique_ptr<ProgramStartup> startup_;

    // The long-lived form of that class, if the start keeps one (the
    // program shows that one, not a new one); else a new one, kept in `nova`.
    QWidget* janelaDe(const Janela& j, std::unique_ptr<QWidget>& nova)
    {
        if (auto* janela = qobject_cast<QWidget*>(startup_->form(QLatin1String(j.nome))))
            return janela;
        nova = j.fazer();
        return nova.get();
    }
};

} // namespace

TEST_F(JanelasNaTela, EveryWindowWithItsFrameFitsTheScreen)
{
    if (telaDoCaixa) {
        ASSERT_EQ(QGuiApplication::primaryScreen()->size(), tela);
    }
    int vistas = 0;
    for (const Janela& j : janelas()) {
        std::unique_ptr<QWidget> nova;
        QWidget* janela = janelaDe(j, nova);
        if (j.maximizadaSemMostrar) {
            EXPECT_TRUE(CabeMaximizada(*janela));
            ++vistas;
            continue;
        }
        const size_t antes = respostas_->seen().size();
        try {
            janela->show();
            if (!QTest::qWaitForWindowExposed(janela)) {
                ADD_FAILURE() << j.nome << " not exposed";
                continue;
            }
            QCoreApplication::processEvents(); // the activation a form queues for after it is shown
            QCoreApplication::processEvents();
        } catch (const std::exception& e) {
            ADD_FAILURE() << j.nome << ": " << e.what();
            janela->hide();
            continue;
        }
        if (!janela->isVisible()) {
            QStringList vistos;
            for (size_t i = antes; i < respostas_->seen().size(); ++i)
                vistos << respostas_->seen()[i].name + u':' + respostas_->seen()[i].texts.join(u'|');
            ADD_FAILURE() << j.nome << " closed itself when shown; " << vistos.join(u';').toStdString();
            continue;
        }
        ++vistas;
        if (janela->isMaximized() || janela->isFullScreen())
            EXPECT_TRUE(CabeMaximizada(*janela));
        else if (janela->windowFlags().testFlag(Qt::FramelessWindowHint))
            EXPECT_TRUE(qvtest::CabeNaTela(*janela, tela)); // no frame: its size is all it takes
        else
            EXPECT_TRUE(qvtest::MolduraCabeNaTela(*janela, tela));
        janela->hide();
        QCoreApplication::processEvents();
    }
    EXPECT_EQ(vistas, static_cast<int>(janelas().size()));
}

// The same windows on the 1024 x 768 screen of a 15" touch terminal: this
// program again, headless, on that screen.
TEST(JanelasNoTerminal, EveryWindowWithItsFrameFitsA1024x768Screen)
{
    if (!qEnvironmentVariableIsEmpty(kVariavelTela) || !telaDoCaixa)
        GTEST_SKIP() << "the run on the terminal's screen itself, or a real display";
    QProcess filho;
    QProcessEnvironment ambiente = QProcessEnvironment::systemEnvironment();
    ambiente.insert(QString::fromLatin1(kVariavelTela),
                    QStringLiteral("%1x%2").arg(qvtest::kTelaDoTerminal.width()).arg(qvtest::kTelaDoTerminal.height()));
    ambiente.insert(QStringLiteral("QT_QPA_PLATFORM"), QStringLiteral("offscreen"));
    filho.setProcessEnvironment(ambiente);
    filho.setProcessChannelMode(QProcess::MergedChannels);
    filho.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--gtest_filter=JanelasNaTela.EveryWindowWithItsFrameFitsTheScreen")});
    ASSERT_TRUE(filho.waitForStarted());
    filho.waitForFinished(-1);
    const QByteArray saida = filho.readAll();
    EXPECT_EQ(filho.exitStatus(), QProcess::NormalExit);
    EXPECT_EQ(filho.exitCode(), 0) << saida.toStdString();
    EXPECT_TRUE(saida.contains("[  PASSED  ] 1 test.")) << saida.toStdString();
}

// The check below finds a title bar written by hand, by a style sheet or a
// palette of its own, and passes the kit's.
TEST(BarrasDeTitulo, AHandWrittenTitleBarIsFoundAndTheKitsIsNot)
{
    QDialog aMao;
    auto* porFolha = new QLabel(QStringLiteral("Recebimento"), &aMao);
    porFolha->setObjectName(QStringLiteral("titulo"));
    porFolha->setStyleSheet(QStringLiteral("background: navy; color: white; font-weight: bold"));
    auto* porPaleta = new QFrame(&aMao);
    porPaleta->setObjectName(QStringLiteral("pntitulo"));
    porPaleta->setAutoFillBackground(true);
    QPalette p = porPaleta->palette();
    p.setColor(QPalette::Window, QColor(0, 0, 128));
    porPaleta->setPalette(p);
    aMao.setStyleSheet(QStringLiteral("QTableView::item:selected { background: #000080; }")); // a grid's row
    EXPECT_EQ(BarrasDeTituloFeitasAMao(aMao), "QLabel 'titulo' \"Recebimento\"; QFrame 'pntitulo' \"\"");

    QDialog doKit;
    ui::titleBar(&doKit, QStringLiteral("Recebimento"), ui::TitleSize::Large, "titulo");
    doKit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&doKit));
    EXPECT_EQ(BarrasDeTituloFeitasAMao(doKit), "");
}

// No window writes its own title bar: each takes the kit's.
TEST_F(JanelasNaTela, NoWindowWritesItsOwnTitleBar)
{
    for (const Janela& j : janelas()) {
        std::unique_ptr<QWidget> nova;
        EXPECT_EQ(BarrasDeTituloFeitasAMao(*janelaDe(j, nova)), "") << j.nome;
    }
}
