// The file-exchange card program: the request file's bytes, the answer
// read into the record, and the wait against the scripted card programs of
// tests/support (one answers, one never does).
#include "core/Clock.h"
#include "core/QtModelDate.h"
#include "core/ui/ModalDialogs.h"
#include "payments/CardProgramWait.h"
#include "payments/TrocaArquivosTEF.h"
#include "tests/payments/PaymentFixture.h"
#include "tests/support/TestProgramFolder.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <gtest/gtest.h>

namespace {

TEST(TefArquivoRequisicao, LinesInOrder)
{
    EXPECT_EQ(LinhasRequisicaoTEF("", "", "00", 1234.5, "00", "12.345.678/0001-90"),
              (QStringList{"[TEF]", "operacao=VENDA", "valor=      1.234,50", "tipo_financiamento=00",
                           "tipo_operacao=00", "cnpj_do_usuario=12345678000190"}));
    EXPECT_EQ(LinhasRequisicaoTEF("DOC-9", "REDE", "01", 10, "02", "12345678000190"),
              (QStringList{"[TEF]", "operacao=VENDA", "documento=DOC-9", "valor=         10,00", "rede=REDE",
                           "tipo_financiamento=01", "tipo_operacao=02", "cnpj_do_usuario=12345678000190"}));
}

TEST(TefArquivoResposta, KeysDefaultsAndFormats)
{
    const QDateTime agora(QDate(2026, 12, 14), QTime(9, 15, 30));
    ClockOverride relogio(agora);
    const TRetorno_TEF vazio = LerRetornoTEF("[OUTRA]\r\nNSU=1\r\n");
    EXPECT_EQ(vazio.NSU, "") << "only section [TEF] counts";
    EXPECT_EQ(vazio.valor, 0);
    EXPECT_EQ(FromModelDate(vazio.quando), agora);
    EXPECT_EQ(FromModelDate(vazio.data).date(), agora.date());
    EXPECT_EQ(FromModelDate(vazio.hora).time(), agora.time());

    const TRetorno_TEF r = LerRetornoTEF("[tef]\r\nnsu = 42 \r\nValor=1.234,50\r\nquando=13/12/2026 23:59:58\r\n"
                                         "data=13/12/2026\r\nhora=23:59\r\nCodigo_de_autorizacao=A1\r\n"
                                         "Hora_No_Comprovante=23:59:58\r\n");
    EXPECT_EQ(r.NSU, "42");
    EXPECT_EQ(r.valor, 1234.5);
    EXPECT_EQ(FromModelDate(r.quando), QDateTime(QDate(2026, 12, 13), QTime(23, 59, 58)));
    EXPECT_EQ(FromModelDate(r.data).date(), QDate(2026, 12, 13));
    EXPECT_EQ(FromModelDate(r.hora).time(), QTime(23, 59));
    EXPECT_EQ(r.Codigo_de_autorizacao, "A1");
    EXPECT_EQ(r.Hora_No_Comprovante, "23:59:58");
    EXPECT_EQ(LerRetornoTEF("[TEF]\nvalor=12.5\n").valor, 12.5);
    // Control bytes are no part of a value.
    EXPECT_EQ(LerRetornoTEF(QString::fromLatin1("[TEF]\r\nNSU=12\x01"
                                                "3\x1b[2J\x7f\r\n"))
                  .NSU,
              "123[2J");
}

TEST(CardProgramWait, AnAnswerWrittenInStepsIsTakenWhenWhole)
{
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath("tef.txt");
    CardProgramWait espera(arquivo, 60);
    int aceitos = 0;
    QObject::connect(&espera, &QDialog::accepted, [&aceitos] { ++aceitos; });
    auto escreve = [&arquivo](const QByteArray& parte) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(parte);
    };
    DialogResponderScope scope([&](DialogRequest&) {
        escreve("");
        espera.TimerTimer();
        EXPECT_EQ(aceitos, 0) << "an empty file is no answer";
        escreve("[TEF]\r\noperacao=VENDA\r\n");
        espera.TimerTimer();
        EXPECT_EQ(aceitos, 0) << "first seen: it may still be written";
        escreve("NSU=000123\r\nCodigo_de_autorizacao=AUT77\r\n");
        espera.TimerTimer();
        EXPECT_EQ(aceitos, 0) << "it grew since the look before";
        espera.TimerTimer();
        EXPECT_EQ(aceitos, 1);
    });
    EXPECT_TRUE(espera.esperar());
}

// An answer is whole by its own fields: an authorization or an explicit
// refusal; a message that only asks to wait is no outcome, and the last
// line's break is no part of one.
TEST(CardProgramWait, AnAnswerIsWholeWithAnAuthorizationOrAnExplicitRefusal)
{
    const struct {
        const char* texto;
        bool completa;
    } casos[] = {
        {"", false},
        {"[TEF]\r\n", false},
        {"[TEF]\r\noperacao=VENDA\r\nNSU=000123\r\n", false},
        {"[OUTRA]\r\nCodigo_de_autorizacao=AUT77\r\n", false},
        {"[TEF]\r\nMensagem_ao_operador=AGUARDE PROCESSANDO\r\n", false},
        {"[TEF]\r\nMensagem_ao_operador=INSIRA OU PASSE O CARTAO", false},
        {"[TEF]\r\nNSU=000123\r\nCodigo_de_autorizacao=AUT77\r\n", true},
        {"[TEF]\r\nNSU=000123\r\nCodigo_de_autorizacao=AUT77", true},
        {"[TEF]\nMensagem_ao_operador=TRANSACAO NEGADA\n", true},
        {"[TEF]\r\nMensagem_ao_operador=Transação não aprovada", true},
        {"[TEF]\r\nMensagem_ao_operador=CANCELADA PELO OPERADOR\r\n", true},
        {"[TEF]\r\nMensagem_ao_operador=ERRO DE COMUNICACAO\r\n", true},
    };
    for (const auto& c : casos)
        EXPECT_EQ(RespostaTEFCompleta(c.texto), c.completa) << c.texto;

    // A program that writes the header, pauses and then the rest: the header
    // alone, however long it stays, is no answer.
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath("tef.txt");
    CardProgramWait espera(arquivo, 60, nullptr, RespostaTEFCompleta);
    int aceitos = 0;
    QObject::connect(&espera, &QDialog::accepted, [&aceitos] { ++aceitos; });
    auto escreve = [&arquivo](const QByteArray& parte) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::Append));
        f.write(parte);
    };
    DialogResponderScope scope([&](DialogRequest&) {
        escreve("[TEF]\r\n");
        for (int i = 0; i < 4; ++i)
            espera.TimerTimer();
        EXPECT_EQ(aceitos, 0) << "no outcome yet";
        escreve("NSU=000123\r\nCodigo_de_autorizacao=AUT77\r\n");
        espera.TimerTimer();
        espera.TimerTimer();
        EXPECT_EQ(aceitos, 1);
    });
    EXPECT_TRUE(espera.esperar());
}

// The card program writes "AGUARDE PROCESSANDO" first and its approval in
// its place later, the last line unended: the interim message, however long
// it stays, is no answer; the approval is, once it stopped changing.
TEST(CardProgramWait, AnApprovalAfterAnInterimMessageIsTaken)
{
    QTemporaryDir pasta;
    const QString arquivo = QDir(pasta.path()).filePath("tef.txt");
    ClockOverride relogio(QDateTime(QDate(2026, 12, 14), QTime(10, 0)));
    CardProgramWait espera(arquivo, 60, nullptr, RespostaTEFCompleta);
    int aceitos = 0;
    QObject::connect(&espera, &QDialog::accepted, [&aceitos] { ++aceitos; });
    auto grava = [&arquivo](const QByteArray& texto) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(texto);
    };
    DialogResponderScope scope([&](DialogRequest&) {
        grava("[TEF]\r\nMensagem_ao_operador=AGUARDE PROCESSANDO\r\n");
        for (int i = 0; i < 4; ++i) {
            Clock::set(Clock::now().addMSecs(500));
            espera.TimerTimer();
        }
        EXPECT_EQ(aceitos, 0) << "an interim message is no answer";
        grava("[TEF]\r\nNSU=000789\r\nCodigo_de_autorizacao=AUT99\r\nMensagem_ao_operador=TRANSACAO APROVADA");
        espera.TimerTimer();
        EXPECT_EQ(aceitos, 0) << "it changed since the look before";
        espera.TimerTimer();
        EXPECT_EQ(aceitos, 1);
    });
    EXPECT_TRUE(espera.esperar());
}

// At the limit the answer is read as it stands: an approval written at the
// last moment counts; a file that says nothing yet is read as no approval
// by the caller; no file at all gives up.
TEST(CardProgramWait, AtTheLimitWhatIsThereIsRead)
{
    for (const QByteArray& texto : {QByteArray("[TEF]\r\nNSU=1\r\nCodigo_de_autorizacao=A1"),
                                    QByteArray("[TEF]\r\nMensagem_ao_operador=AGUARDE"), QByteArray()}) {
        SCOPED_TRACE(texto.toStdString());
        QTemporaryDir pasta;
        const QString arquivo = QDir(pasta.path()).filePath("tef.txt");
        const QDateTime inicio(QDate(2026, 12, 14), QTime(10, 0));
        ClockOverride relogio(inicio);
        CardProgramWait espera(arquivo, 30, nullptr, RespostaTEFCompleta);
        DialogResponderScope scope([&](DialogRequest&) {
            if (!texto.isEmpty()) {
                QFile f(arquivo);
                ASSERT_TRUE(f.open(QIODevice::WriteOnly));
                f.write(texto);
            }
            Clock::set(inicio.addSecs(30));
            espera.TimerTimer();
        });
        EXPECT_EQ(espera.esperar(), !texto.isEmpty());
    }
}

// The card program's folder, the workstation's settings pointing at it and
// the shop's CNPJ; the wait is answered by letting it run.
class TefArquivo : public qvtest::PaymentEngines {
protected:
    void SetUp() override
    {
        PaymentEngines::SetUp();
        if (!dbs_)
            return;
        ASSERT_TRUE(pasta_.isValid());
        dm().dbdados.Exec("update sistema set cnpj=?", {QString("12.345.678/0001-90")});
        setPath("TEF_Disc_Dial_Pasta", pasta_.path());
        setPath("TEF_Disc_Dial_Espera", 1);
        programa("card-program-answers.sh");
    }

    void programa(const char* script, const QString& argumento = {})
    {
        const QString caminho = QString::fromStdString((qvtest::sourceDir() / "tests/support" / script).string());
        setPath("TEF_Disc_Dial_Comando", "sh " + caminho + (argumento.isEmpty() ? "" : " " + argumento));
    }

    // Runs one sale; the wait window is left to its own timer, while a
    // second timer checks that the event loop kept running.
    bool venda(int* ticks = nullptr)
    {
        QTimer vivo;
        int n = 0;
        QObject::connect(&vivo, &QTimer::timeout, [&n] { ++n; });
        DialogResponderScope scope([&](DialogRequest& r) {
            auto* espera = qobject_cast<CardProgramWait*>(r.dialog.data());
            ASSERT_NE(espera, nullptr) << r.name.toStdString();
            vivo.start(20);
            QElapsedTimer limite;
            limite.start();
            while (espera->isVisible() && limite.elapsed() < 10000)
                QTest::qWait(20);
            vivo.stop();
        });
        const bool ok = TEFArquivo_Venda("", "", "00", 1234.5, "00");
        if (ticks)
            *ticks = n;
        return ok;
    }

    QByteArray ler(const QString& nome)
    {
        QFile f(QDir(pasta_.path()).filePath(nome));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    QTemporaryDir pasta_;
};

TEST_P(TefArquivo, ApprovedSale)
{
    const QDateTime agora(QDate(2026, 12, 14), QTime(10, 31, 7));
    ClockOverride relogio(agora);
    ASSERT_TRUE(venda());
    const QByteArray pedido = "[TEF]\r\noperacao=VENDA\r\nvalor=      1.234,50\r\ntipo_financiamento=00\r\n"
                              "tipo_operacao=00\r\ncnpj_do_usuario=12345678000190\r\n";
    EXPECT_EQ(ler("req/tef.txt"), pedido);
    EXPECT_EQ(ler("pedido-recebido.txt"), pedido) << "the program ran in its folder";

    TRetorno_TEF r;
    TEFArquivo_LerResposta(r);
    EXPECT_EQ(r.operacao, "VENDA");
    EXPECT_EQ(r.valor, 1234.5);
    EXPECT_EQ(r.NSU, "000123");
    EXPECT_EQ(r.Codigo_de_autorizacao, "AUT77");
    EXPECT_EQ(r.rede, "REDE TESTE");
    EXPECT_EQ(r.Mensagem_ao_operador, "TRANSACAO APROVADA");
    EXPECT_EQ(FromModelDate(r.quando), agora);
    EXPECT_EQ(FromModelDate(r.data).date(), QDate(2026, 12, 14));
    EXPECT_EQ(FromModelDate(r.hora).time(), QTime(10, 31, 5));
}

// A program that waits for the network between the header of its answer
// and the rest: its approval is read as an approval.
TEST_P(TefArquivo, AnAnswerWrittenWithAPauseIsReadWhole)
{
    programa("card-program-pauses.sh");
    // The limit never passes on the program's clock: only the answer ends the wait.
    ClockOverride relogio(QDateTime::currentDateTime());
    ASSERT_TRUE(venda());
    TRetorno_TEF r;
    TEFArquivo_LerResposta(r);
    EXPECT_EQ(r.NSU, "000456");
    EXPECT_EQ(r.Codigo_de_autorizacao, "AUT88");
}

// An interim message first, the approval a second and a half later without
// a final line break: the sale is approved.
TEST_P(TefArquivo, AnApprovalAfterAnInterimMessageIsAnApproval)
{
    programa("card-program-interim.sh");
    ClockOverride relogio(QDateTime::currentDateTime());
    ASSERT_TRUE(venda());
    TRetorno_TEF r;
    TEFArquivo_LerResposta(r);
    EXPECT_EQ(r.NSU, "000789");
    EXPECT_EQ(r.Codigo_de_autorizacao, "AUT99");
    EXPECT_EQ(r.Mensagem_ao_operador, "TRANSACAO APROVADA");
}

TEST_P(TefArquivo, AnApprovalOfAnotherAmountOrDocumentIsRefused)
{
    // The scripted program approves 1.234,50 with no document.
    QStringList avisos;
    DialogResponderScope scope([&avisos](DialogRequest& r) {
        if (auto* espera = qobject_cast<CardProgramWait*>(r.dialog.data())) {
            QElapsedTimer limite;
            limite.start();
            while (espera->isVisible() && limite.elapsed() < 10000)
                QTest::qWait(20);
            return;
        }
        avisos << r.texts.value(0);
    });
    EXPECT_FALSE(TEFArquivo_Venda("", "", "00", 10, "00"));
    EXPECT_EQ(avisos, QStringList{"A resposta do programa de TEF é de outro valor ou documento: a transação não foi "
                                  "aceita !"});
    EXPECT_TRUE(TEFArquivo_Venda("DOC-9", "", "00", 1234.5, "00")) << "an answer naming no document";
    programa("card-program-answers.sh", "000123 DOC-8");
    avisos.clear();
    EXPECT_FALSE(TEFArquivo_Venda("DOC-9", "", "00", 1234.5, "00"));
    EXPECT_EQ(avisos.size(), 1);
}

TEST_P(TefArquivo, AnswerWithoutNsuIsNotApproved)
{
    programa("card-program-answers.sh", "-");
    EXPECT_FALSE(venda());
    TRetorno_TEF r;
    TEFArquivo_LerResposta(r);
    EXPECT_EQ(r.Codigo_de_autorizacao, "AUT77");
    EXPECT_EQ(r.NSU, "");
}

TEST_P(TefArquivo, SilentProgramGivesUpAtTheLimit)
{
    programa("card-program-silent.sh");
    // An answer left by an earlier sale is not this sale's.
    QDir(pasta_.path()).mkpath("resp");
    QFile velho(QDir(pasta_.path()).filePath("resp/tef.txt"));
    ASSERT_TRUE(velho.open(QIODevice::WriteOnly));
    velho.write("[TEF]\r\nNSU=999\r\nCodigo_de_autorizacao=OLD\r\n");
    velho.close();

    // The limit (1 s) is read on the program's clock: the window waits,
    // with its event loop running, until the clock passes it.
    const QDateTime inicio = QDateTime::currentDateTime();
    ClockOverride relogio(inicio);
    int ticks = 0;
    QString tempoMostrado;
    bool esperavaNoLimite = false;
    DialogResponderScope scope([&](DialogRequest& r) {
        auto* espera = qobject_cast<CardProgramWait*>(r.dialog.data());
        ASSERT_NE(espera, nullptr);
        QTimer vivo;
        QObject::connect(&vivo, &QTimer::timeout, [&ticks] { ++ticks; });
        vivo.start(20);
        QTest::qWait(600); // the window's own timer looks for the file meanwhile
        tempoMostrado = espera->lbtempo->text();
        Clock::set(inicio.addMSecs(999));
        espera->TimerTimer();
        esperavaNoLimite = espera->isVisible();
        Clock::set(inicio.addSecs(1));
        espera->TimerTimer();
        vivo.stop();
    });
    EXPECT_FALSE(TEFArquivo_Venda("", "", "00", 1234.5, "00"));
    EXPECT_EQ(tempoMostrado, "1 s");
    EXPECT_TRUE(esperavaNoLimite) << "not given up before the limit";
    EXPECT_GT(ticks, 10) << "the window kept running while it waited";
    EXPECT_FALSE(QFile::exists(QDir(pasta_.path()).filePath("resp/tef.txt")));

    TRetorno_TEF r;
    r.NSU = "antes";
    TEFArquivo_LerResposta(r);
    EXPECT_EQ(r.NSU, "antes") << "without an answer file the record stays";
}

TEST_P(TefArquivo, EscapeGivesUp)
{
    programa("card-program-silent.sh");
    setPath("TEF_Disc_Dial_Espera", 60);
    // The program's clock stands still: only ESC can end this wait.
    ClockOverride relogio(QDateTime::currentDateTime());
    bool fechouComESC = false;
    DialogResponderScope scope([&fechouComESC](DialogRequest& r) {
        ASSERT_NE(qobject_cast<CardProgramWait*>(r.dialog.data()), nullptr);
        QTest::qWait(50);
        QTest::keyClick(r.dialog, Qt::Key_Escape);
        fechouComESC = !r.dialog->isVisible();
    });
    EXPECT_FALSE(TEFArquivo_Venda("", "", "00", 10, "00"));
    EXPECT_TRUE(fechouComESC);
}

TEST_P(TefArquivo, NoFolderOrProgramIsToldAtOnce)
{
    std::vector<QString> avisos;
    DialogResponderScope scope([&avisos](DialogRequest& r) {
        avisos.push_back(r.texts.value(0));
        if (r.dialog)
            QTest::keyClick(r.dialog, Qt::Key_Escape);
    });
    setPath("TEF_Disc_Dial_Comando", "/nao/existe/programa-tef");
    EXPECT_FALSE(TEFArquivo_Venda("", "", "00", 10, "00"));
    setPath("TEF_Disc_Dial_Pasta", QVariant());
    EXPECT_FALSE(TEFArquivo_Venda("", "", "00", 10, "00"));
    EXPECT_EQ(avisos, (std::vector<QString>{"Não foi possível iniciar o programa de TEF !",
                                            "Não foi possível preparar a troca de arquivos do TEF !"}));
}

QV_INSTANTIATE_BOTH_ENGINES(TefArquivo);

} // namespace
