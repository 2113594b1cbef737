// The e-mail composer offscreen, on both engines, against the fake SMTP
// server; and the order receipt: its PDF, its mail and its preview.
#include "core/ProgramFolder.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/ui/CupomPedido.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/ReportDialogs.h"
#include "core/ui/uemailnfce.h"
#include "tests/support/FakeSmtpServer.h"
#include "tests/support/PdfTools.h"
#include "tests/support/ProgramSchema.h"
#include "tests/support/TlsTestCertificates.h"
#include "tests/support/Fotografia.h"

#include <QCheckBox>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>
#include <gtest/gtest.h>

namespace {

using qvtest::FakeSmtpServer;

// Each test gets its own SMTP server and a database prepared with the shop's data, three clients
// and a mail account that points at that server. Tests run the real composer and judge it by its
// widgets, the client table and the mails the server received.
class EmailComposer : public qvtest::ProgramSchemaEngines {
protected:
    void SetUp() override
    {
        ProgramSchemaEngines::SetUp();
        // Without databases there is nothing to prepare. fake_ then stays null, which TearDown
        // accepts because reset() on an empty unique_ptr does nothing.
        if (!dbs_)
            return;
        pasta_ = QString::fromStdString(databases().folder().str());
        ProgramFolder::set(pasta_);
        QDir(pasta_).mkpath(QStringLiteral("qvd_log"));
        const QString ca = pasta_ + QStringLiteral("/ca-teste.pem");
        // The setting holds a path, not the certificate itself, so the test authority's PEM has to
        // be on disk under that name.
        grava(ca, QByteArray::fromStdString(qvtest::TlsTestCertificates::shared().caPem));
        PathSettings(dblocal()).set(PathField::SMTP_Arquivo_CA, ca);
        SistemaSettings sistema(banco());
        sistema.setValue(QStringLiteral("cnpj"), QStringLiteral("12.345.678/0001-95"));
        sistema.setValue(QStringLiteral("razao"), QStringLiteral("PADARIA SAO JOAO LTDA"));
        sistema.setValue(QStringLiteral("fantasia"), QStringLiteral("Padaria São João"));
        // The three clients cover the storing rules: 1 is the consumer, 5 is a real client with
        // both address columns empty, and 6 has a different address in each column, so a change to
        // one can't be mistaken for a change to the other.
        banco().Exec(QStringLiteral("insert into cliente (codigo,nome,fantasia,email,email_nfe) values "
                                    "(1,'CONSUMIDOR','','',''),(5,'JOSE DA SILVA','ZE DO PAO','',''),"
                                    "(6,'MARIA','','maria@exemplo.com.br','nfe.maria@exemplo.com.br')"));
        // The server must be built before the account is saved, because its port, user and
        // password are read back from it below.
        fake_ = std::make_unique<FakeSmtpServer>(opcoes_);
        ConfignfSettings c(banco());
        c.set(ConfignfField::smtp_host, QStringLiteral("127.0.0.1"));
        c.set(ConfignfField::smtp_porta, QString::number(fake_->port()));
        c.set(ConfignfField::smtp_user, QString::fromStdString(fake_->options().user));
        c.set(ConfignfField::smtp_senha, SecretStore::protect(QString::fromStdString(fake_->options().password)));
    }
    void TearDown() override
    {
        // Taken down in the reverse order of SetUp: the server first, then the databases.
        fake_.reset();
        ProgramSchemaEngines::TearDown();
    }

    // ASSERT_TRUE leaves only this function. If the file can't be opened the test is marked as
    // failed, but the caller carries on. The bytes are flushed when f is destroyed at the end.
    static void grava(const QString& arquivo, const QByteArray& bytes)
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(bytes);
    }
    // Writes a file whose content is its own name and returns the full path, ready for an
    // attachment list.
    QString anexo(const QString& nome)
    {
        const QString arquivo = pasta_ + u'/' + nome;
        grava(arquivo, nome.toUtf8());
        return arquivo;
    }
    // Returns email first and email_nfe second. The client must exist, since row 0 is read without
    // a check for an empty result.
    QStringList emails(int codigo)
    {
        const RowSet r =
            banco().Select(QStringLiteral("select email, email_nfe from cliente where codigo=?"), {codigo});
        return {r.rows.at(0).at(0).toString(), r.rows.at(0).at(1).toString()};
    }
    // The alerts' messages; every alert answered with ENTER.
    static QStringList alertas(const DialogResponderScope& s)
    {
        // Dialogs of other classes are left out, and so are alerts without text. The order is that
        // in which they were seen, so an empty list means no alert with a message came up.
        QStringList out;
        for (const auto& v : s.seen())
            if (v.name.startsWith(QLatin1String("Tfrmalerta")) && !v.texts.isEmpty())
                out << v.texts.front();
        return out;
    }
    static DialogResponder confirma()
    {
        // A request may come without a dialog widget, so the pointer is tested before the key is
        // sent.
        return [](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Return);
        };
    }

    // Server options that refuse one address. The send test types that address to get a failure
    // from the server rather than from the composer's own checks.
    static qvtest::FakeSmtpOptions recusando()
    {
        qvtest::FakeSmtpOptions o;
        o.refusedRecipients = {"recusado@exemplo.com.br"};
        return o;
    }

    QString pasta_;
    // Initialised with the fixture object, thus before SetUp passes it to the server. Changing it
    // after SetUp would not alter the options already handed over.
    qvtest::FakeSmtpOptions opcoes_ = recusando();
    std::unique_ptr<FakeSmtpServer> fake_;
};

TEST_P(EmailComposer, SendingStoresTheAddressOnlyForARealClientAndReportsEachFailure)
{
    const struct Caso {
        const char* nome;
        const char* cliente;
        const char* prefixo; // what the composer fills in
        const char* destinatario; // typed over it ("" clears it)
        bool salvar;
        const char* alerta; // "" when it went
        const char* email; // the client's columns afterwards
        const char* email_nfe;
    } casos[] = {
        {"empty recipient", "5", "", "", true, "Não foi informado email do destinatário !!", "", ""},
        {"client 5, email empty: both stored", "5", "", "ze@exemplo.com.br", true, "", "ze@exemplo.com.br",
         "ze@exemplo.com.br"},
        {"client 6, email filled: only email_nfe", "6", "nfe.maria@exemplo.com.br", "NOVA@Exemplo.com.br", true, "",
         "maria@exemplo.com.br", "nova@exemplo.com.br"},
        {"client 6 without the tick: nothing stored", "6", "nfe.maria@exemplo.com.br", "outra@exemplo.com.br", false,
         "", "maria@exemplo.com.br", "nfe.maria@exemplo.com.br"},
        {"the consumer: nothing stored", "1", "", "consumidor@exemplo.com.br", true, "", "", ""},
        {"refused send: the composer stays", "5", "", "recusado@exemplo.com.br", true,
         "Não foi possível enviar o email !!!", "", ""},
    };
    const QStringList anexos{anexo(QStringLiteral("nota.xml")), anexo(QStringLiteral("nota.pdf"))};
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        banco().Exec(QStringLiteral("update cliente set email='', email_nfe='' where codigo=5"));
        banco().Exec(QStringLiteral("update cliente set email_nfe='nfe.maria@exemplo.com.br' where codigo=6"));
        // One server serves all the rows and keeps its messages, so each row compares against the
        // count from before its own send.
        const size_t antes = fake_->messages().size();
        Tfrmemailnfce f;
        // The inputs go in before show(), and the checks after it read the widgets filled from
        // them.
        f.arquivos_anexo = anexos;
        f.assunto = QStringLiteral("Assunto do teste");
        f.cliente = QString::fromLatin1(c.cliente);
        f.texto_oculto = QStringLiteral("<a href=\"http://x/?a=1&amp;b=2\">Ver QRCode</a>");
        f.show();
        EXPECT_EQ(f.windowTitle(), QStringLiteral("Envio de Email"));
        EXPECT_FALSE(f.painel->isVisible());
        EXPECT_EQ(f.lbcodigo->text(), QString::fromLatin1(c.cliente));
        EXPECT_EQ(f.edtemail->text(), QString::fromLatin1(c.prefixo));
        EXPECT_EQ(f.anexos->count(), 2);
        EXPECT_EQ(f.edtassunto->text(), QStringLiteral("Assunto do teste"));
        // Key clicks insert at the cursor, so the address offered for client 6 has to go first or
        // the typed one would be joined to it.
        f.edtemail->clear();
        QTest::keyClicks(f.edtemail, QString::fromUtf8(c.destinatario));
        f.edtcorpo->setPlainText(QStringLiteral("Bom dia,\nsegue a nota."));
        f.cbsalvar->setChecked(c.salvar);
        // Must be in place before ENTER is pressed, because an alert raised during the send is
        // answered through it.
        DialogResponderScope dialogos(confirma());
        // ENTER in the subject sends.
        f.edtassunto->setFocus();
        QTest::keyClick(f.edtassunto, Qt::Key_Return);

        // This is what the row expects, not what happened: an empty alert text stands for a send
        // that succeeds. The next three checks hold the composer to it.
        const bool enviou = *c.alerta == '\0';
        EXPECT_EQ(alertas(dialogos), enviou ? QStringList() : QStringList{QString::fromUtf8(c.alerta)});
        EXPECT_EQ(f.result() == QDialog::Accepted, enviou);
        EXPECT_EQ(f.isVisible(), !enviou);
        // After a failure the operator's text must still be there, so that it can be corrected and
        // sent again.
        if (!enviou) {
            EXPECT_EQ(f.edtemail->text(), QString::fromUtf8(c.destinatario));
            EXPECT_EQ(f.edtcorpo->toPlainText(), QStringLiteral("Bom dia,\nsegue a nota."));
        }
        const int cliente = QString::fromLatin1(c.cliente).toInt();
        EXPECT_EQ(emails(cliente), (QStringList{QString::fromLatin1(c.email), QString::fromLatin1(c.email_nfe)}));
        // An empty recipient is stopped before any mail is delivered, and the cursor returns to
        // the field that needs filling.
        if (*c.destinatario == '\0') {
            EXPECT_EQ(f.focusWidget(), f.edtemail);
            EXPECT_EQ(fake_->messages().size(), antes);
            continue;
        }
        // The refused address leaves no new mail to parse.
        if (!enviou)
            continue;
        ASSERT_EQ(fake_->messages().size(), antes + 1);
        const qvtest::ParsedMail mail = qvtest::parseMail(fake_->messages().back());
        // The address is lowered for the mail as well as for the table.
        EXPECT_EQ(mail.to, QString::fromUtf8(c.destinatario).toLower().toStdString());
        EXPECT_EQ(mail.subject, "Assunto do teste");
        // One part for the body and one for each of the two attachments.
        ASSERT_EQ(mail.parts.size(), 3u);
        // The line break in the typed text becomes <br>, and the hidden text follows after one
        // more <br> in the same paragraph. Its link arrives as markup, with the &amp; unchanged.
        EXPECT_NE(mail.parts[0].body.find(
                      "<p>Bom dia,<br>segue a nota.<br><a href=\"http://x/?a=1&amp;b=2\">Ver QRCode</a></p>"),
                  std::string::npos)
            << mail.parts[0].body;
        EXPECT_EQ(mail.parts[1].fileName, "nota.xml");
        EXPECT_EQ(mail.parts[2].fileName, "nota.pdf");
    }
}

// No client is set, so the shown code is 0 and no address is offered. The tick is set on purpose:
// with no client to write to, it must change nothing.
TEST_P(EmailComposer, WithoutAClientThePanelShowsAndNothingIsStored)
{
    Tfrmemailnfce f;
    f.painel->setText(QStringLiteral("NFCe"));
    f.arquivos_anexo = {anexo(QStringLiteral("35250311222333000181650010000010011271828183.xml")),
                        anexo(QStringLiteral("35250311222333000181650010000010011271828183-nfe.pdf"))};
    f.assunto = QStringLiteral("QRCOde - XML e PDF da NFCe Nro. 1001 - 12.345.678/0001-95 PADARIA SAO JOAO LTDA");
    f.edtcorpo->setPlainText(QStringLiteral("Segue a nota fiscal da sua compra.\nObrigado pela preferência!"));
    f.show();
    EXPECT_TRUE(f.painel->isVisible());
    EXPECT_EQ(f.anexos->count(), 2);
    // Under Xvfb with QV_SCREENSHOTS set: the composer as the operator sees it.
    if (!qEnvironmentVariableIsEmpty("QV_SCREENSHOTS")) {
        // The window has to be on screen before its picture is taken.
        ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
        qvtest::SalvarTela(f, "email_nfce.png");
    }
    EXPECT_EQ(f.clienteMostrado(), 0);
    EXPECT_TRUE(f.edtemail->text().isEmpty());
    QTest::keyClicks(f.edtemail, "alguem@exemplo.com.br");
    f.cbsalvar->setChecked(true);
    DialogResponderScope dialogos(confirma());
    EXPECT_TRUE(f.Enviar());
    // The one row counted is client 6, which SetUp gave an email_nfe.
    EXPECT_EQ(banco().SelectValue(QStringLiteral("select count(*) from cliente where email_nfe<>''")).toInt(), 1);
}

TEST_P(EmailComposer, KeysAttachmentsAndLineBreaks)
{
    Tfrmemailnfce f;
    f.cliente = QStringLiteral("5");
    f.show();
    // F2 in both edits ticks and clears the box; ENTER in the recipient moves on.
    for (QLineEdit* e : {f.edtemail, f.edtassunto}) {
        // Compared with the state just before the key, because the second edit's F2 undoes the
        // first one's.
        const bool antes = f.cbsalvar->isChecked();
        QTest::keyClick(e, Qt::Key_F2);
        EXPECT_NE(f.cbsalvar->isChecked(), antes) << e->objectName().toStdString();
    }
    f.edtemail->setFocus();
    QTest::keyClick(f.edtemail, Qt::Key_Return);
    EXPECT_EQ(f.focusWidget(), f.edtassunto);

    {
        DialogResponderScope dialogos(confirma());
        // With an empty list Remover() only raises an alert, which the responder answers with
        // ENTER.
        f.Remover();
        EXPECT_EQ(alertas(dialogos), QStringList{QStringLiteral("A lista de anexos está vazia!")});
    }
    f.anexos->addItems({QStringLiteral("a.xml"), QStringLiteral("b.pdf"), QStringLiteral("c.txt")});
    // Row 1 is b.pdf. Once the question is answered with ENTER, a.xml and c.txt must remain in
    // their old order.
    f.anexos->setCurrentRow(1);
    {
        DialogResponderScope dialogos(confirma());
        f.Remover();
        EXPECT_EQ(alertas(dialogos), QStringList{QStringLiteral("O ítem do anexo será excluído ?!")});
    }
    ASSERT_EQ(f.anexos->count(), 2);
    EXPECT_EQ(f.anexos->item(0)->text(), QStringLiteral("a.xml"));
    EXPECT_EQ(f.anexos->item(1)->text(), QStringLiteral("c.txt"));
    {
        // The file picker is recognised by its request name and answered with a path instead of a
        // key. The path is then appended as the third item, at index 2.
        DialogResponderScope dialogos([](DialogRequest& r) {
            if (r.name == QLatin1String("AbreArquivo"))
                r.answer = QStringLiteral("/tmp/d.pdf");
        });
        f.Adicionar();
    }
    EXPECT_EQ(f.anexos->item(2)->text(), QStringLiteral("/tmp/d.pdf"));

    // A line break in the recipient or the subject would add headers: refused.
    for (const auto& [email, assunto] : {std::pair{"ze@exemplo.com.br\r\nBcc: outro@exemplo.com.br", "Assunto"},
                                         std::pair{"ze@exemplo.com.br", "Assunto\nBcc: outro@exemplo.com.br"}}) {
        f.edtemail->setText(QString::fromLatin1(email));
        f.edtassunto->setText(QString::fromLatin1(assunto));
        DialogResponderScope dialogos(confirma());
        // Each pair has the break in one field only, so both fields are proved to be checked.
        // Enviar() returns false and raises one alert each time.
        EXPECT_FALSE(f.Enviar());
        EXPECT_EQ(alertas(dialogos).size(), 1);
    }
    // Covers the whole test, since nothing before this point was meant to be sent.
    EXPECT_TRUE(fake_->messages().empty());

    // ESC leaves.
    QTest::keyClick(f.edtemail, Qt::Key_Escape);
    EXPECT_FALSE(f.isVisible());
    EXPECT_EQ(f.result(), QDialog::Rejected);
}

// --- The order receipt ------------------------------------------------------

class CupomPedido : public EmailComposer {
protected:
    // Adds order 7 for client 5 to the composer's data. The payments are left out, because each
    // test chooses its own through pagamentos().
    void SetUp() override
    {
        EmailComposer::SetUp();
        // The return in the base SetUp leaves only that function, so the same test is needed again
        // here.
        if (!dbs_)
            return;
        banco().Exec(QStringLiteral("insert into produtos (codigo,ref,descricao,un,marca,venda) values "
                                    "(1,'REF-1','ARROZ TIPO 1','UN','TIO JOAO',21.15),"
                                    "(2,'REF-2','FEIJAO PRETO','KG','CAMIL',10)"));
        banco().Exec(QStringLiteral("insert into cupom (numero,data,hora,codigo,produtos,desconto,total) values "
                                    "(7,'2026-12-14','10:30:00',5,52.30,10,42.30)"));
        // The figures agree with the order row: 2 x 21.15 + 1 x 10 = 52.30 gross. The second item
        // has a 100 percent discount, which takes off 10 and leaves 42.30.
        banco().Exec(QStringLiteral(
            "insert into cupom1 (item,numero,codigo,qtde,valor_bruto_unitario,desconto_percentual) values "
            "(71,7,1,2,21.15,0),(72,7,2,1,10,100)"));
        banco().Exec(QStringLiteral("insert into cupom6 (numero,obs1_venda) values (7,'ENTREGAR APOS AS 18H')"));
    }
    using Pagamentos = std::vector<std::tuple<const char*, double, double>>;
    // Replaces the payments of order 7. Each tuple holds the form, the part of the order it pays
    // and the amount handed over. The old rows are deleted first so that a test can call this
    // repeatedly.
    void pagamentos(const Pagamentos& linhas)
    {
        banco().Exec(QStringLiteral("delete from cupom2 where numero=7"));
        for (const auto& [forma, valor, entregue] : linhas)
            banco().Exec(QStringLiteral("insert into cupom2 (numero,forma,valor,vl_pgto) values (7,?,?,?)"),
                         {QString::fromUtf8(forma), valor, entregue});
    }
};

// Change is what was handed over less what was due: 50 - 42.30 = 7.70 in the first case, and (30 +
// 20) - (30 + 12.30) = 7.70 in the last. Paid exactly, there is no change line at all.
TEST_P(CupomPedido, PaymentLinesAndChange)
{
    // The form in 20 characters, a blank, the amount handed over in 14.
    const auto linha = [](const char* forma, const char* valor) {
        // leftJustified() pads but does not cut here, so a long name has to be given already cut,
        // as in CARTAO DE CREDITO VI, which is exactly 20 characters.
        return QString::fromLatin1(forma).leftJustified(20) + u' ' + QString::fromLatin1(valor).rightJustified(14);
    };
    const QString troco = QStringLiteral("             TROCO = ") + QStringLiteral("          7,70");
    const struct {
        const char* nome;
        Pagamentos linhas;
        QStringList obs;
    } casos[] = {
        {"cash with change", {{"DINHEIRO", 42.30, 50}}, {linha("DINHEIRO", "50,00"), troco}},
        {"paid exactly", {{"DINHEIRO", 42.30, 42.30}}, {linha("DINHEIRO", "42,30")}},
        {"long form name cut to 20, two lines",
         {{"CARTAO DE CREDITO VISA 3X", 30, 30}, {"DINHEIRO", 12.30, 20}},
         {linha("CARTAO DE CREDITO VI", "30,00"), linha("DINHEIRO", "20,00"), troco}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        pagamentos(c.linhas);
        // A new receipt is built for each case, after its payments are in the table.
        EXPECT_EQ(Tqrcupomv(7).obs, c.obs);
    }
}

TEST_P(CupomPedido, PdfGoesToTheComposerAndIsDeletedAfterIt)
{
    QV_REQUIRE_PDF_TOOLS();
    pagamentos({{"DINHEIRO", 42.30, 50}});
    const QString pdf = pasta_ + QStringLiteral("/pedido-7.pdf");
    // The first round leaves the composer without sending and the second sends. The PDF must be
    // gone after both. The order matters for the message count, since the server is shared: 0,
    // then 1.
    for (const bool envia : {false, true}) {
        SCOPED_TRACE(envia);
        QString texto, assunto, painel;
        QStringList anexos;
        int tipo = 0;
        DialogResponderScope dialogos([&](DialogRequest& r) {
            // The cast gives null for any other kind of dialog, which is then passed over.
            auto* f = qobject_cast<Tfrmemailnfce*>(r.dialog.data());
            if (!f)
                return;
            // The PDF has to be read here, while the composer is open: by the time
            // ImprimeCupomPedido() returns it has been deleted. The widgets' values are copied out
            // for the same reason, to be compared after the dialog has closed.
            texto = qvtest::pdfText(pdf);
            assunto = f->edtassunto->text();
            painel = f->painel->text();
            tipo = f->tipo_de_email;
            for (int i = 0; i < f->anexos->count(); ++i)
                anexos << f->anexos->item(i)->text();
            EXPECT_TRUE(f->painel->isVisible());
            EXPECT_TRUE(f->edtemail->text().isEmpty());
            if (envia) {
                QTest::keyClicks(f->edtemail, "cliente@exemplo.com.br");
                EXPECT_TRUE(f->Enviar());
            }
        });
        ImprimeCupomPedido(7, pdf);
        EXPECT_EQ(dialogos.names().count(QStringLiteral("Tfrmemailnfce")), 1);
        EXPECT_EQ(assunto, QStringLiteral("PEDIDO - 12.345.678/0001-95 PADARIA SAO JOAO LTDA"));
        EXPECT_EQ(painel, QStringLiteral("ENVIAR EMAIL DE PEDIDO"));
        EXPECT_EQ(tipo, 3);
        EXPECT_EQ(anexos, QStringList{pdf});
        EXPECT_FALSE(QFile::exists(pdf));
        EXPECT_EQ(fake_->messages().size(), envia ? 1u : 0u);
        // Column titles, both items, the note, the client, the shop and the amounts. The 7,70 is
        // the change from 50.
        for (const char* t : {"Referência",
                              "Descrição do Produto",
                              "UN",
                              "Marca / Fabricante",
                              "Qtde",
                              "Preço",
                              "Desc. %",
                              "Total",
                              "Valor bruto R$",
                              "Desconto em itens R$",
                              "Total R$",
                              "ARROZ TIPO 1",
                              "TIO JOAO",
                              "FEIJAO PRETO",
                              "CAMIL",
                              "ENTREGAR APOS AS 18H",
                              "JOSE DA SILVA",
                              "Padaria São João",
                              "TROCO =",
                              "7,70",
                              "52,30",
                              "42,30"})
            EXPECT_TRUE(texto.contains(QString::fromUtf8(t))) << t << "\n" << texto.toStdString();
    }
}

// An empty file name sends the receipt to the preview instead of the composer, given that the
// preview setting is on. The report dialogs are installed before printing, and the scope has no
// responder because the test needs only its record of what was opened.
TEST_P(CupomPedido, WithoutAFileThePreviewIsShownWhenAsked)
{
    pagamentos({{"DINHEIRO", 42.30, 42.30}});
    InstalarDialogosDeRelatorio();
    PathSettings(dblocal()).set(PathField::nfce_preview, true);
    DialogResponderScope dialogos;
    ImprimeCupomPedido(7, QString());
    EXPECT_EQ(dialogos.names(), QStringList{QStringLiteral("ReportPreviewDialog")});
    ASSERT_FALSE(dialogos.seen().empty());
    EXPECT_EQ(dialogos.seen().front().texts.front(), QStringLiteral("Pedido 7"));
}

// Parameterised tests are instantiated by suite. CupomPedido derives from EmailComposer but is a
// suite of its own, so it needs its own line or its tests would not run.
QV_INSTANTIATE_BOTH_ENGINES(EmailComposer);
QV_INSTANTIATE_BOTH_ENGINES(CupomPedido);

} // namespace
