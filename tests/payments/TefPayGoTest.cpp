// PayGo card payments through a scripted card client: the operator's
// prompts and menus, approval and refusal, receipts and their files, the
// `tef` row, pending transactions, cancellation, the administrative menu
// and QR codes.
#include "core/ProgramFolder.h"
#include "core/ui/ModalDialogs.h"
#include "payments/udmfiscal.h"
#include "payments/umenutefpaygo.h"
#include "payments/uobtemcampotefpaygo.h"
#include "payments/utefpaygo.h"
#include "pos/ServicosImpressao.h"
#include "tests/payments/PaymentFixture.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/ScriptedTefClient.h"
#include "tests/support/Fotografia.h"

#include <QDialog>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvtef;
using qvtest::ScriptedTefClient;

namespace {

class PayGo : public qvtest::PaymentEngines {
protected:
    void SetUp() override
    {
        PaymentEngines::SetUp();
        // With no databases the rest of the setup is skipped, so tef_ stays null and no card
        // client is installed.
        if (!dbs_)
            return;
        auto cliente = std::make_unique<ScriptedTefClient>();
        // The raw pointer is taken before the move, because dmfiscal() becomes the owner and the
        // unique_ptr here is left empty. tef_ may be used as long as dmfiscal() keeps this client.
        tef_ = cliente.get();
        dmfiscal().DefinirClienteTEF(std::move(cliente));
        pasta_ = ProgramFolder::path();
        setPath("dados", pasta_);
        comprovantes_ = pasta_ + "/comprovantes_tef";
        // On PostgreSQL the receipts are expected in the file server's local copy of the same
        // folder. comprovantes_ is remapped to it, so the tests can check one path whatever the
        // engine.
        if (GetParam() == SqlEngine::PostgreSQL) {
            // Client/server mode: the receipts go to the shop's file server.
            arquivos_ = std::make_unique<qvtest::FakeFileServer>(databases().folder() / "lan");
            setPath("hostserver", "127.0.0.1");
            setPath("LAN_Porta_Servidor_Arquivos", arquivos_->port());
            comprovantes_ = QString::fromStdString(arquivos_->local(comprovantes_.toStdString()).string());
        }
        QDir().mkpath(comprovantes_);
        // The services are one global object and s below is a reference to it, so the copy has to
        // be made before the first assignment. The lambdas capture this, which is why TearDown
        // puts the copy back before the fixture dies.
        servicosAntes_ = servicosImpressao();
        ServicosImpressao& s = servicosImpressao();
        // The prefix tells the two print routes apart in impressos_. List items are joined with a
        // bar, so a text handed over as one item keeps its own line breaks, as in "VIA DO
        // CLIENTE\nNSU 5", while split lines show as "VIA DO CLIENTE|NSU 31".
        s.ImprimirTextoComCabecalho = [this](const QStringList& l, bool) { impressos_ << "cabecalho:" + l.join('|'); };
        s.ImprimirLinhas = [this](const QStringList& l, const QString&, const QString&) { impressos_ << l.join('|'); };
        // A fixed mark replaces the cutter command, so a test can see where the paper would be cut
        // without depending on a printer model.
        s.TagGuilhotina = [](const QString&, const QString&) { return QStringLiteral("<corte>"); };
        s.ConfigurarImpressoraTexto = [](int) {};
    }
    void TearDown() override
    {
        servicosImpressao() = servicosAntes_;
        PaymentEngines::TearDown();
    }

    // A payment of `valor` in form `forma`; the progress form gets one timer
    // tick, `outros` answers every other dialog (alerts are left).
    TTEF_PAYGO_Req pagar(double valor, const std::function<void(DialogRequest&)>& outros = {},
                         const QString& forma = QStringLiteral("CARTAO"))
    {
        // The request carries only form, value and document number. Modality, card type and
        // financing keep their defaults, so a test that needs them set fills its own request or
        // changes the row of the form.
        TTEF_PAYGO_Req req;
        req.Forma_Pagamento = forma;
        req.Requisicao_valor = valor;
        req.Requisicao_documentNumber = QStringLiteral("NFCe-15");
        DialogResponderScope scope([&](DialogRequest& r) {
            // The responder knows dialogs by name, and the static_cast below relies on this
            // comparison, since no run-time type check follows.
            if (r.name == QLatin1String("Tfrmtefpaygo")) {
                auto* form = static_cast<Tfrmtefpaygo*>(r.dialog.data());
                // The timer handler is called directly. The state of the form is copied out
                // straight afterwards, because the form belongs to the payment call and cannot be
                // counted on once that call has returned.
                form->TimerTimer();
                retentar_ = form->bttentar->isVisible();
                mensagem_ = form->pnmensagem->text();
                qr_ = form->imagemQRCode;
            } else if (outros) {
                outros(r);
            }
        });
        // The call blocks until its dialogs are done, so scope must already exist here, and the
        // lambda's references to outros and to the fixture stay valid throughout.
        const TTEF_PAYGO_Req resultado = dmfiscal().SA_Efetuar_Pagamento_TEF_PAYGO(req);
        vistos_ = scope.names();
        return resultado;
    }
    // Sorted by name, so the customer's file comes before the shop's ("cliente" before
    // "estabelecimento"), the reverse of the printing order.
    QStringList comprovantes() const { return QDir(comprovantes_).entryList(QDir::Files, QDir::Name); }
    int linhasTef() { return dm().dbdados.SelectValue("select count(*) from tef").toInt(); }

    // Not owned; see SetUp.
    ScriptedTefClient* tef_ = nullptr;
    QString pasta_;
    QString comprovantes_; // where the receipt files land
    std::unique_ptr<qvtest::FakeFileServer> arquivos_;
    ServicosImpressao servicosAntes_;
    QStringList impressos_;
    // Names of the dialogs seen by the last pagar(), like the three fields below a result of that
    // call alone. Tests that run the payment themselves leave them untouched.
    QStringList vistos_;
    bool retentar_ = false;
    QString mensagem_;
    QImage qr_;
};

// What the field prompt showed and answered for typed keys.
struct CampoDigitado {
    const char* nome;
    const char* mascara;
    TefTipoEntrada tipo;
    int minimo;
    const char* teclas;
    const char* mostra;
    const char* responde; // nullptr: the prompt stayed open (then cancelled)
    const char* aviso;
};

TEST_P(PayGo, FieldPromptMasksKindsAndMinimum)
{
    // The currency mask fills from the right, so "1234" shows as "R$ 12,34" and is answered as
    // "12.34", with a point and no symbol. The date mask only decorates: "1225" shows as "12/25"
    // but is answered as typed. In the last row two characters fall short of a minimum of four.
    const CampoDigitado casos[] = {
        {"currency", "R$@.@@@.@@@,@@", TefTipoEntrada::tedNumerico, 0, "1234", "R$ 12,34", "12.34", ""},
        {"date mask", "@@/@@", TefTipoEntrada::tedNumerico, 0, "1225", "12/25", "1225", ""},
        {"minimum", "", TefTipoEntrada::tedTodos, 4, "12", "12", nullptr, "O Tamanho Mínimo para este campo é: 4"},
    };
    for (const CampoDigitado& c : casos) {
        SCOPED_TRACE(c.nome);
        TefDefinicaoCampo def;
        def.TituloPergunta = QStringLiteral("Informe");
        def.MascaraDeCaptura = QString::fromUtf8(c.mascara);
        def.TipoDeEntrada = c.tipo;
        def.TamanhoMinimo = c.minimo;
        ScriptedTefClient::Campo campo;
        // The script returns false because the payment's outcome does not matter here, just the
        // prompt's answer. It holds references to locals of this pass, so it is set anew each time
        // round.
        tef_->aoPagar = [&](ScriptedTefClient& t) {
            campo = t.campo(def);
            return false;
        };
        QString mostrado;
        QStringList avisos;
        bool abertoAposAviso = false;
        pagar(10, [&](DialogRequest& r) {
            if (r.name == QLatin1String("Tfrmalerta")) {
                avisos << r.texts.value(0);
                return;
            }
            if (r.name != QLatin1String("Tfrmobtemcampotefpaygo"))
                return;
            auto* edt = r.dialog->findChild<QLineEdit*>("edtResposta");
            QTest::keyClicks(edt, QString::fromUtf8(c.teclas));
            mostrado = edt->text();
            QTest::keyClick(edt, Qt::Key_Return);
            // Still visible after Enter means that the prompt refused the text. Escape is sent
            // only then; without it the rejected prompt would have no end in this script.
            abertoAposAviso = r.dialog->isVisible();
            if (abertoAposAviso)
                QTest::keyClick(edt, Qt::Key_Escape);
        });
        EXPECT_EQ(mostrado, QString::fromUtf8(c.mostra));
        if (c.responde) {
            EXPECT_FALSE(campo.cancelado);
            EXPECT_EQ(campo.resposta, QString::fromUtf8(c.responde));
            EXPECT_TRUE(avisos.isEmpty());
        } else {
            EXPECT_TRUE(abertoAposAviso);
            EXPECT_EQ(avisos, QStringList{QString::fromUtf8(c.aviso)});
            EXPECT_TRUE(campo.cancelado);
            EXPECT_TRUE(dmfiscal().tefCanceladoPeloOperador);
        }
        EXPECT_FALSE(campo.validado);
        // The flag belongs to dmfiscal() and outlives the payment, so the cancelled case must not
        // leak into whatever runs next.
        dmfiscal().tefCanceladoPeloOperador = false;
    }
}

TEST_P(PayGo, PasswordFieldsAreAskedWithHiddenTyping)
{
    for (TefValidacao v : {TefValidacao::valdSenhaGerente, TefValidacao::valdSenhaLojista}) {
        TefDefinicaoCampo def;
        def.TituloPergunta = QStringLiteral("Senha do lojista");
        def.ValidacaoDado = v;
        ScriptedTefClient::Campo campo;
        tef_->aoPagar = [&](ScriptedTefClient& t) {
            campo = t.campo(def);
            return false;
        };
        bool oculto = false;
        pagar(10, [&](DialogRequest& r) {
            if (r.name != QLatin1String("Tfrmobtemcampotefpaygo"))
                return;
            auto* edt = r.dialog->findChild<QLineEdit*>("edtResposta");
            // The echo mode is read while the prompt is open. If no prompt appeared, oculto would
            // stay false and the check on vistos_ above it would name the cause.
            oculto = edt->echoMode() == QLineEdit::Password;
            QTest::keyClicks(edt, "4321");
            QTest::keyClick(edt, Qt::Key_Return);
        });
        EXPECT_TRUE(vistos_.contains("Tfrmobtemcampotefpaygo"));
        EXPECT_TRUE(oculto);
        EXPECT_EQ(campo.resposta, "4321"); // never the operator's name
    }
}

TEST_P(PayGo, MenuByNumberKeyOrRefusedNumber)
{
    // The start value is neither an option index nor the -1 of a refused choice, so a menu that
    // was never asked cannot pass as either.
    int escolhido = -2;
    tef_->aoPagar = [&](ScriptedTefClient& t) {
        escolhido = t.menu("Tipo", {"CREDITO", "DEBITO"});
        return false;
    };
    // Keys count from one and answers from zero: key 2 gives index 1, DEBITO. Key 3 has no option
    // in a menu of two and gives -1.
    for (auto [tecla, esperado] : {std::pair{Qt::Key_2, 1}, std::pair{Qt::Key_3, -1}}) {
        QStringList avisos;
        // A structured binding cannot be captured by plain reference in C++17, hence the named
        // copy of tecla.
        pagar(10, [&, tecla = tecla](DialogRequest& r) {
            if (r.name == QLatin1String("Tfrmalerta"))
                avisos << r.texts.value(0);
            if (r.name != QLatin1String("Tfrmmenutefpaygo"))
                return;
            QTest::keyClick(r.dialog->findChild<QListWidget*>("lbOpcoes"), tecla);
        });
        EXPECT_EQ(escolhido, esperado);
        if (esperado == -1) {
            EXPECT_EQ(avisos, QStringList{"Não existe opção para o número digitado!"});
            EXPECT_TRUE(dmfiscal().tefCanceladoPeloOperador);
            // The next wait of the client is cancelled, once.
            EXPECT_TRUE(tef_->esperar());
            EXPECT_FALSE(tef_->esperar());
        }
    }
}

TEST_P(PayGo, ApprovedWritesTheRowTheReceiptsAndTheirFiles)
{
    // The message comes before the final answer and must still be on the panel when pagar() reads
    // it after the tick.
    tef_->aoPagar = [](ScriptedTefClient& t) {
        t.mensagem("APROXIME O CARTAO");
        t.finalizar(ScriptedTefClient::aprovada("000123", 47.3));
        return true;
    };
    const TTEF_PAYGO_Req r = pagar(47.3);
    EXPECT_EQ(r.Retorno_TEF.statusTransaction, "APPROVED");
    EXPECT_EQ(r.Retorno_TEF.idPaygo, "000123");
    // The returned value is text with a decimal comma and no padding to two places, while the row
    // below holds the number 47.3.
    EXPECT_EQ(r.Retorno_TEF.value, "47,3");
    EXPECT_EQ(r.Retorno_TEF.paymentType, "CREDITO A VISTA");
    EXPECT_EQ(r.Retorno_TEF.documentNumber, "NFCe-15");
    EXPECT_EQ(r.Retorno_TEF.transactionDateTime, "14/12/2026 10:30:15");
    EXPECT_EQ(mensagem_, "APROXIME O CARTAO");
    // The document number travels both ways: it goes to the client as the fiscal reference and
    // comes back in the returned record.
    EXPECT_EQ(tef_->parametrosDoPagamento.value(PWINFO_FISCALREF), "NFCe-15");

    const RowSet tef = dm().dbdados.Select("select operacao,nsu,valor,Pagamento_Cartao,Pagamento_Tipo,"
                                           "Rede_Adquirente,Documento_numero from tef");
    // A fatal check, because front() on an empty result would be undefined behaviour.
    ASSERT_EQ(tef.rows.size(), 1u);
    const Row& row = tef.rows.front();
    EXPECT_EQ(row.at(0).toInt(), 2);
    EXPECT_EQ(row.at(1).toString(), "000123");
    EXPECT_DOUBLE_EQ(row.at(2).toDouble(), 47.3);
    EXPECT_EQ(row.at(3).toString(), "VISA");
    EXPECT_EQ(row.at(4).toString(), "CREDITO A VISTA");
    EXPECT_EQ(row.at(5).toString(), "REDE");
    EXPECT_EQ(row.at(6).toString(), "NFCe-15");

    // The shop's copy is printed first. Each copy arrives as one item with its line break inside,
    // so no bar appears.
    EXPECT_EQ(impressos_,
              (QStringList{"cabecalho:VIA DO ESTABELECIMENTO\nNSU 000123", "cabecalho:VIA DO CLIENTE\nNSU 000123"}));
    EXPECT_EQ(comprovantes(), (QStringList{"000123_via_do_cliente.txt", "000123_via_do_estabelecimento.txt"}));
    QFile loja(comprovantes_ + "/000123_via_do_estabelecimento.txt");
    ASSERT_TRUE(loja.open(QIODevice::ReadOnly));
    EXPECT_EQ(loja.readAll(), "VIA DO ESTABELECIMENTO\nNSU 000123");
}

// The network and card names contain quotes and SQL text, and must come back from the table
// character for character, which holds only if they are bound as values and not pasted into the
// statement.
TEST_P(PayGo, PeerTextsReachTheRowAsValuesAndTheNsuIsReducedForFileNames)
{
    tef_->aoPagar = [](ScriptedTefClient& t) {
        // The dots, the slash and the quote are dropped from the file name, so "../77'x" becomes
        // "77x".
        TefResposta a = ScriptedTefClient::aprovada("../77'x", 10);
        a.Rede = "RE'DE); drop table tef;--";
        a.CodigoBandeiraPadrao = "MASTER'CARD";
        t.finalizar(a);
        return true;
    };
    const TTEF_PAYGO_Req r = pagar(10);
    EXPECT_EQ(r.Retorno_TEF.statusTransaction, "APPROVED");
    EXPECT_EQ(dm().dbdados.SelectValue("select Rede_Adquirente from tef").toString(), "RE'DE); drop table tef;--");
    EXPECT_EQ(dm().dbdados.SelectValue("select Pagamento_Cartao from tef").toString(), "MASTER'CARD");
    EXPECT_EQ(comprovantes(), (QStringList{"77x_via_do_cliente.txt", "77x_via_do_estabelecimento.txt"}));
    // Had the leading "../" been kept, the file would have landed one folder up, beside the
    // receipts folder.
    EXPECT_FALSE(QFile::exists(pasta_ + "/77x_via_do_cliente.txt"));
}

TEST_P(PayGo, RefusedOffersARetryAndWritesNothing)
{
    tef_->aoPagar = [](ScriptedTefClient& t) {
        t.finalizar(ScriptedTefClient::recusada("CARTAO RECUSADO"));
        return false;
    };
    QStringList avisos;
    // Every dialog other than the progress form is recorded, so the comparison below also proves
    // that the refusal raises exactly one alert.
    const TTEF_PAYGO_Req r = pagar(10, [&](DialogRequest& d) { avisos << d.texts.value(0); });
    EXPECT_EQ(r.Retorno_TEF.statusTransaction, "REJECTED");
    EXPECT_TRUE(retentar_);
    EXPECT_EQ(avisos, QStringList{"CARTAO RECUSADO"});
    EXPECT_EQ(linhasTef(), 0);
    EXPECT_TRUE(comprovantes().isEmpty());
    EXPECT_TRUE(impressos_.isEmpty());
}

TEST_P(PayGo, RetryWithEnterPaysAgain)
{
    int tentativas = 0;
    tef_->aoPagar = [&](ScriptedTefClient& t) {
        if (++tentativas == 1) {
            t.finalizar(ScriptedTefClient::recusada(""));
            return false;
        }
        t.finalizar(ScriptedTefClient::aprovada("9", 10));
        return true;
    };
    // The request is run here and not through pagar(), since one call has to receive a tick, an
    // Enter and a second tick.
    TTEF_PAYGO_Req req;
    req.Requisicao_valor = 10;
    DialogResponderScope scope([&](DialogRequest& r) {
        if (r.name != QLatin1String("Tfrmtefpaygo"))
            return;
        auto* form = static_cast<Tfrmtefpaygo*>(r.dialog.data());
        form->TimerTimer();
        QTest::keyClick(form, Qt::Key_Return);
        form->TimerTimer();
    });
    const TTEF_PAYGO_Req r = dmfiscal().SA_Efetuar_Pagamento_TEF_PAYGO(req);
    EXPECT_EQ(tentativas, 2);
    EXPECT_EQ(r.Retorno_TEF.statusTransaction, "APPROVED");
    // The refused attempt leaves no row, so two attempts within one call add just one.
    EXPECT_EQ(linhasTef(), 1);
}

TEST_P(PayGo, EscWithTheClientNotInitialisedLeavesAnEmptyStatus)
{
    // The first flag says that the client is not ready yet, the second makes the attempt to
    // initialise it fail.
    tef_->inicializado = false;
    tef_->inicializa = false;
    TTEF_PAYGO_Req req;
    req.Requisicao_valor = 10;
    DialogResponderScope scope([](DialogRequest& r) { QTest::keyClick(r.dialog, Qt::Key_Escape); });
    const TTEF_PAYGO_Req r = dmfiscal().SA_Efetuar_Pagamento_TEF_PAYGO(req);
    // An abandoned payment is not a refused one: the status stays empty instead of "REJECTED", and
    // the call list shows that no payment was ever asked of the client.
    EXPECT_EQ(r.Retorno_TEF.statusTransaction, "");
    EXPECT_EQ(tef_->chamadas, QStringList{"Inicializar"});
    EXPECT_EQ(scope.names(), QStringList{"Tfrmtefpaygo"});
}

TEST_P(PayGo, SaleIdentifierAndCodesOfThePaymentForm)
{
    // pagar() sends none of these codes, so the 1, 2 and 1 expected in the first call can only
    // come from this row of the form.
    dm().dbdados.Exec("update formas set TEF_PAYGO_Modalidade=1,TEF_PAYGO_Tipocartao=2,TEF_PAYGO_ModFinanciamento=1,"
                      "TEF_PAYGO_autorizador='CIELO' where descricao='CARTAO'");
    // With no sequence number the sale identifier falls back to 1; with 57 stored it is 57.
    dm().dbdados.Exec("update sistema set CUPOM_Seq_Numero=null");
    pagar(10);
    dm().dbdados.Exec("update sistema set CUPOM_Seq_Numero=57");
    // Copied now, because the second payment replaces the client's parameters.
    const QMap<int, QString> parametros = tef_->parametrosDoPagamento;
    TTEF_PAYGO_Req outra;
    // A form without a row in the table leaves the codes of the request in force: modality 3 and
    // financing 4 pass through, and card type 9 becomes 0.
    outra.Forma_Pagamento = "SEM CADASTRO";
    outra.Requisicao_valor = 5;
    outra.Requisicao_modalidade = 3;
    outra.Requisicao_Tipocartao = 9; // out of range: not defined
    outra.Requisicao_ModFinanciamento = 4;
    // No responder function is given, so the form gets no tick from the test, yet the call to the
    // client is still expected.
    DialogResponderScope scope;
    dmfiscal().SA_Efetuar_Pagamento_TEF_PAYGO(outra);
    EXPECT_EQ(tef_->chamadas,
              (QStringList{"EfetuarPagamento id=1 valor=10 modalidade=1 cartao=2 financiamento=1 parcelas=0",
                           "EfetuarPagamento id=57 valor=5 modalidade=3 cartao=0 financiamento=4 parcelas=0"}));
    EXPECT_EQ(parametros.value(PWINFO_AUTHSYST), "CIELO");
    // Without a configured authoriser the parameter must be absent, not sent as an empty text.
    EXPECT_FALSE(tef_->parametrosDoPagamento.contains(PWINFO_AUTHSYST));
}

TEST_P(PayGo, ReceiptModelAndTheCustomerCopyQuestion)
{
    tef_->aoPagar = [](ScriptedTefClient& t) {
        t.finalizar(ScriptedTefClient::aprovada("5", 10));
        return true;
    };
    // Under this model neither copy is printed, and the alert appears once for each, hence twice.
    setPath("NFCE_danfce_modelo", 1);
    QStringList avisos;
    pagar(10, [&](DialogRequest& r) { avisos << r.texts.value(0); });
    EXPECT_EQ(avisos, (QStringList{"Modelo não Suportado", "Modelo não Suportado"}));
    EXPECT_TRUE(impressos_.isEmpty());

    setPath("NFCE_danfce_modelo", 2);
    setPath("perguntar_segunda_via_payer", true);
    // The lambdas append to the same list, so the alerts of the first payment must go before the
    // second one is compared.
    avisos.clear();
    pagar(10, [&](DialogRequest& r) { avisos << r.texts.value(0); }); // the question is refused
    EXPECT_EQ(avisos, QStringList{"Deseja imprimir via do cliente?"});
    EXPECT_EQ(impressos_, QStringList{"cabecalho:VIA DO ESTABELECIMENTO\nNSU 5"});
}

TEST_P(PayGo, PendingTransactionConfirmedOrNot)
{
    const TefResposta pendente = ScriptedTefClient::aprovada("31", 20);
    // The same pending transaction is offered twice; only the operator's reply changes. Both
    // recordings are cleared at the start of a pass, as each list is compared whole.
    for (bool sim : {true, false}) {
        impressos_.clear();
        tef_->pendentesResolvidas.clear();
        tef_->aoPagar = [&](ScriptedTefClient& t) {
            t.pendente(pendente, "TRANSACAO ANTERIOR");
            return false;
        };
        QStringList perguntas;
        pagar(10, [&](DialogRequest& r) {
            perguntas << r.texts.value(0);
            // Enter accepts the question. In the other pass nothing is pressed, and a question
            // left alone counts as a refusal.
            if (sim && r.texts.value(0).startsWith("Transação Pendente"))
                QTest::keyClick(r.dialog, Qt::Key_Return);
        });
        EXPECT_EQ(perguntas.value(0), "Transação Pendente\r\nTRANSACAO ANTERIOR\r\n\r\nConfirmar ?");
        if (sim) {
            // Confirming settles the transaction as a manual success and prints both copies,
            // through the plain line route without header or cut. Refusing settles it with an
            // error status and prints nothing.
            EXPECT_EQ(tef_->pendentesResolvidas, QList<TefStatus>{TefStatus::tefstsSucessoManual});
            EXPECT_EQ(impressos_, (QStringList{"VIA DO ESTABELECIMENTO|NSU 31", "VIA DO CLIENTE|NSU 31"}));
        } else {
            EXPECT_EQ(tef_->pendentesResolvidas, QList<TefStatus>{TefStatus::tefstsErroDiverso});
            EXPECT_TRUE(impressos_.isEmpty());
        }
    }
}

TEST_P(PayGo, CancellationIsTrueOnlyWhenCancelled)
{
    // SA_Cancelar_tef_paygo is given no date. The one expected in the client call, 01/12/2026,
    // comes from this row, found by its nsu.
    dm().dbdados.Exec("insert into tef(dh,nsu,valor,operacao) values(?,?,?,2)",
                      {QDateTime(QDate(2026, 12, 1), QTime(9, 0)), QStringLiteral("444"), 10.0});
    for (bool cancela : {true, false}) {
        tef_->chamadas.clear();
        tef_->aoCancelar = [cancela](ScriptedTefClient& t) {
            TefResposta r;
            r.Header = "CNC";
            // Answer and return value agree, so the result must follow the client in both
            // directions.
            r.Sucesso = cancela;
            t.finalizar(r);
            return cancela;
        };
        DialogResponderScope scope([](DialogRequest& r) {
            if (r.name == QLatin1String("Tfrmtefpaygo"))
                static_cast<Tfrmtefpaygo*>(r.dialog.data())->TimerTimer();
        });
        EXPECT_EQ(dmfiscal().SA_Cancelar_tef_paygo("444", "AUT9", 10, "REDE"), cancela);
        EXPECT_EQ(tef_->chamadas,
                  QStringList{"CancelarTransacao nsu=444 autorizacao=AUT9 data=01/12/2026 valor=10 rede=REDE"});
    }
    EXPECT_TRUE(comprovantes().isEmpty());
    // The inserted row is still the only one: cancelling neither adds a row nor removes the
    // original.
    EXPECT_EQ(linhasTef(), 1);
}

TEST_P(PayGo, AdministrativeMenuPrintsEveryHeldAnswerShopCopyFirst)
{
    // Two answers arrive within one administrative call. Both must be held until printing, so that
    // the second does not replace the first.
    tef_->aoAdministrar = [](ScriptedTefClient& t) {
        TefResposta a = ScriptedTefClient::aprovada("1", 0);
        a.Header = "ADM";
        TefResposta b = ScriptedTefClient::aprovada("2", 0);
        b.Header = "ADM";
        t.finalizar(a);
        t.finalizar(b);
        return true;
    };
    auto tick = [](DialogRequest& r) {
        if (r.name == QLatin1String("Tfrmtefpaygo"))
            static_cast<Tfrmtefpaygo*>(r.dialog.data())->TimerTimer();
    };
    {
        DialogResponderScope scope(tick);
        dmfiscal().SA_administrativopaygo();
    }
    // Answers keep their order of arrival, and each copy ends with its own cut so that the slips
    // come apart.
    EXPECT_EQ(impressos_, (QStringList{"VIA DO ESTABELECIMENTO|NSU 1|<corte>", "VIA DO CLIENTE|NSU 1|<corte>",
                                       "VIA DO ESTABELECIMENTO|NSU 2|<corte>", "VIA DO CLIENTE|NSU 2|<corte>"}));

    impressos_.clear();
    // An exception from the client must stop inside the administrative call, with no dialog loop
    // left broken and no half-made receipt printed.
    tef_->aoAdministrar = [](ScriptedTefClient&) -> bool { throw std::runtime_error("falha do menu"); };
    DialogResponderScope scope(tick);
    EXPECT_NO_THROW(dmfiscal().SA_administrativopaygo());
    EXPECT_TRUE(impressos_.isEmpty());
}

TEST_P(PayGo, QrCodeShownPrintedOrHidden)
{
    tef_->aoPagar = [](ScriptedTefClient& t) {
        t.qrCode("00020101021226870014br.gov.bcb.pix");
        return false;
    };
    pagar(10);
    // Fatal, because the pixel checks below mean nothing on a null image.
    ASSERT_FALSE(qr_.isNull());
    // Two modules of quiet zone: the first two rows and columns are white.
    for (int i = 0; i < qr_.width(); ++i)
        for (int k : {0, 1}) {
            EXPECT_EQ(qr_.pixelColor(i, k), Qt::white);
            EXPECT_EQ(qr_.pixelColor(k, i), Qt::white);
        }
    // The corner of a QR code's finder pattern is dark. Finding it at (2,2), right after two white
    // modules, also fixes the scale at one pixel per module.
    EXPECT_EQ(qr_.pixelColor(2, 2), Qt::black);

    tef_->aoPagar = [](ScriptedTefClient& t) {
        t.qrCode("ABC");
        // An empty code takes down the one on show, so the form ends without a picture.
        t.qrCode("");
        return false;
    };
    pagar(10);
    EXPECT_TRUE(qr_.isNull());
    EXPECT_TRUE(impressos_.isEmpty());

    // With this setting the code is printed instead of shown: the image stays null and the code
    // goes to the plain line route as a single string of printer tags.
    setPath("paygoqrcode", 4);
    tef_->aoPagar = [](ScriptedTefClient& t) {
        t.qrCode("ABC");
        return false;
    };
    pagar(10);
    EXPECT_TRUE(qr_.isNull());
    EXPECT_EQ(impressos_, QStringList{"</zera></ce><qrcode_largura>8</qrcode_largura><qrcode>ABC</qrcode></lf></lf>"
                                      "</corte_total>"});
}

TEST_P(PayGo, TimedMessagesGoToTheNoticeOthersToThePanel)
{
    tef_->aoPagar = [](ScriptedTefClient& t) {
        // This one carries a time, so it opens a notice of its own and never reaches the panel.
        // The next two go to the panel without opening a dialog.
        t.mensagem("SENHA BLOQUEADA", TefTela::telaOperador, 3000);
        t.mensagem("PROCESSANDO", TefTela::telaCliente);
        t.mensagem("", TefTela::telaCliente);
        return false;
    };
    QStringList avisos;
    pagar(10, [&](DialogRequest& r) { avisos << r.name + ":" + r.texts.value(0); });
    EXPECT_EQ(avisos, QStringList{"Tfrmalertatef:SENHA BLOQUEADA"});
    // An empty message blanks the panel to a single space, not to an empty text.
    EXPECT_EQ(mensagem_, " ");
}

// Not a check: with QV_SCREENSHOTS naming a folder (taken under Xvfb),
// the progress form with a message and a QR code, the field prompt with a
// currency mask and the menu.
TEST_P(PayGo, Screenshots)
{
    // One engine is enough, since the pictures do not depend on the database.
    if (qEnvironmentVariableIsEmpty("QV_SCREENSHOTS") || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS=<folder> writes the pictures";
    auto grava = [](QWidget* w, const char* arquivo) {
        // The window has to be exposed before it is captured, or the picture could be blank. A
        // failed ASSERT leaves just this lambda, so the caller goes on and still answers the
        // dialog.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(w));
        qvtest::SalvarTela(*w, arquivo);
    };
    tef_->aoPagar = [&](ScriptedTefClient& t) {
        t.mensagem("APONTE A CAMERA PARA O QR CODE E CONFIRME O PAGAMENTO NO APLICATIVO");
        t.qrCode(
            "00020101021226870014br.gov.bcb.pix2565qrpix.exemplo.com.br/qr/v2/cobv/9d36b84f52045204000053039865802BR");
        TefDefinicaoCampo valor;
        valor.TituloPergunta = "Informe o valor do saque";
        valor.MascaraDeCaptura = "R$@.@@@.@@@,@@";
        t.campo(valor);
        t.menu("Selecione a forma de pagamento", {"CREDITO", "DEBITO", "VOUCHER"});
        return false;
    };
    DialogResponderScope scope([&](DialogRequest& r) {
        if (r.name == QLatin1String("Tfrmobtemcampotefpaygo")) {
            auto* edt = r.dialog->findChild<QLineEdit*>("edtResposta");
            // By the rule of the currency mask this shows as "R$ 123,45".
            QTest::keyClicks(edt, "12345");
            grava(r.dialog, "tef-campo-valor.png");
            QTest::keyClick(edt, Qt::Key_Return);
        } else if (r.name == QLatin1String("Tfrmmenutefpaygo")) {
            grava(r.dialog, "tef-menu.png");
            QTest::keyClick(r.dialog->findChild<QListWidget*>("lbOpcoes"), Qt::Key_1);
        } else if (r.name == QLatin1String("Tfrmtefpaygo")) {
            // A maximised or full-screen window would not take the new size, so its state is reset
            // first.
            r.dialog->showNormal();
            r.dialog->resize(1024, 700);
            dmfiscal().MensagemTEF("APONTE A CAMERA PARA O QR CODE", "");
            grava(r.dialog, "tef-paygo-qrcode.png");
        }
    });
    TTEF_PAYGO_Req req;
    req.Forma_Pagamento = "CARTAO";
    req.Requisicao_valor = 123.45;
    dmfiscal().SA_Efetuar_Pagamento_TEF_PAYGO(req);
}

// Runs each TEST_P above once per database engine; the engine is what GetParam() returns.
QV_INSTANTIATE_BOTH_ENGINES(PayGo);

} // namespace
