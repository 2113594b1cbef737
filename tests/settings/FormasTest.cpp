// The payment forms tab: what a new form stores, the editor's table, the
// Payer lists that keep their value, the client code, the panels that follow
// the event, the discount refused before anything is written, and the
// touch-screen picture copied to the data folder (the file server in
// client/server mode).
#include "core/DataSet.h"
#include "core/LanSettings.h"
#include "core/LookupScreens.h"
#include "core/Vocabulary.h"
#include "settings/PaginaFormas.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/FakeFileServer.h"

#include <QComboBox>
#include <QDir>
#include <QGroupBox>
#include <QImage>
#include <QLabel>
#include <QTabWidget>
#include <QTcpServer>
#include <QTest>

#include <QRegularExpression>

#include <gtest/gtest.h>

using namespace qvtest;

// Drives the payment forms page through its widgets and reads the table `formas` back with SQL.
// `SetUp` loads the page into `p_`, and a test then goes through `Novo`, the controls and
// `salvar()`, finds the new row with `ultima()`, checks it with `coluna()` and may reopen it with
// `editar()`. The page's table is static, so `editar()` has to place it on the right row before
// `Alterar`. The class is outside any unnamed namespace, so its name must be unique in the test
// program.
class PaymentForms : public SettingsEngines {
protected:
    void SetUp() override
    {
        SettingsEngines::SetUp();
        // `p_` stays null on this way out, and the tests dereference it in their first lines, so
        // they must not run without a data module.
        if (!HasDm())
            return;
        p_ = static_cast<PaginaFormas*>(janela().Pagina(QStringLiteral("tsformas")));
        // A fatal failure in `SetUp` keeps GoogleTest from running the test body, so a missing tab
        // is reported instead of dereferenced.
        ASSERT_NE(p_, nullptr);
        p_->Carregar();
    }
    void TearDown() override
    {
        // The picker is installed through a static call and would outlive the test that set it;
        // the empty function takes it away again.
        LookupScreens::InstalarBuscaCliente({});
        SettingsEngines::TearDown();
    }
    QVariant coluna(const char* c, int codigo)
    {
        // A placeholder cannot stand for a column name, so the name is pasted in and only the code
        // is bound.
        return dm().dbdados.SelectValue(
            QStringLiteral("select %1 from formas where codigo=?").arg(QString::fromLatin1(c)), {codigo});
    }
    // The newest form, as long as codes grow. It is read right after a save; an empty table gives
    // 0.
    int ultima() { return dm().dbdados.SelectValue("select max(codigo) from formas").toInt(); }
    // Saves the editor; the messages shown.
    QStringList salvar(bool* ok = nullptr)
    {
        // The scope ends with this method, so the list returned holds the messages of this one
        // save. An empty list means that nothing was refused or told.
        DialogResponderScope dialogos;
        const bool r = p_->SalvarForma();
        if (ok)
            *ok = r;
        return messages(dialogos);
    }
    void editar(int codigo)
    {
        p_->Carregar();
        // Inside a helper, ASSERT leaves only the helper: the test itself goes on after a failed
        // search, and its later checks then fail too.
        ASSERT_TRUE(PaginaFormas::tabela().Locate(QStringLiteral("codigo"), codigo));
        p_->Alterar();
    }

    PaginaFormas* p_ = nullptr;
};

TEST_P(PaymentForms, ADescriptionAloneAndTheRefusals)
{
    PaginaFormas& p = *p_;
    p.Novo();
    EXPECT_TRUE(janela().nova_forma);
    EXPECT_EQ(p.pgcformas->currentIndex(), 1);
    EXPECT_EQ(salvar(), QStringList{QStringLiteral("Falta dados para salvar a forma !")});
    // A discount that is not a number stops the save before the transaction.
    p.edtforma_forma->setText(QStringLiteral("VALE D'OURO"));
    // Two decimal commas make no number. `ok` starts as true, so the false checked below must come
    // from the save.
    p.p_desconto_na_forma->setText(QStringLiteral("1,2,3"));
    bool ok = true;
    EXPECT_EQ(salvar(&ok).size(), 1);
    EXPECT_FALSE(ok);
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from formas").toInt(), 0);

    // An empty discount is accepted, unlike a malformed one, and is stored as 0.
    p.p_desconto_na_forma->clear();
    EXPECT_TRUE(salvar().isEmpty());
    const int c = ultima();
    // The apostrophe would break a statement built by joining texts, so this also checks how the
    // value gets into the SQL.
    EXPECT_EQ(coluna("descricao", c).toString(), QStringLiteral("VALE D'OURO"));
    EXPECT_EQ(coluna("evento", c).toInt(), 0);
    EXPECT_EQ(coluna("forma_nfce", c).toInt(), 0);
    EXPECT_EQ(coluna("bandeira_cartao", c).toInt(), 9);
    // No client is stored as NULL and not as 0, so the column never points to a client that does
    // not exist.
    EXPECT_TRUE(coluna("cliente", c).isNull());
    EXPECT_EQ(coluna("tipo_operacao", c).toString(), QStringLiteral("00"));
    EXPECT_EQ(coluna("tipo_financiamento", c).toString(), QStringLiteral("00"));
    EXPECT_DOUBLE_EQ(coluna("percentual_desconto_forma", c).toDouble(), 0);
    EXPECT_EQ(p.pgcformas->currentIndex(), 0);
    EXPECT_FALSE(janela().nova_forma);
    // The list shows the event's name.
    ASSERT_TRUE(PaginaFormas::tabela().Locate(QStringLiteral("codigo"), c));
    EXPECT_EQ(PaginaFormas::tabela().FieldByName(QStringLiteral("desc_evento")).AsString(),
              TextoCodigo(VocabularyId::FormasEvento, 0));

    // Deleting asks first.
    for (bool confirma : {false, true}) {
        DialogResponderScope dialogos([confirma](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, confirma ? Qt::Key_Return : Qt::Key_Escape);
        });
        p.Apagar();
        EXPECT_EQ(messages(dialogos), QStringList{QStringLiteral("Apagar a forma de pagamento selecionada ?!")});
        EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from formas").toInt(), confirma ? 0 : 1);
    }
}

TEST_P(PaymentForms, EditorTableAndReload)
{
    // The client has to exist before the form is reopened, since the editor shows its name next to
    // code 31.
    dm().dbdados.Exec("insert into cliente (codigo,nome) values (?,?)", {31, QStringLiteral("CONVENIO D'AGUA")});
    PaginaFormas& p = *p_;
    p.Novo();
    // One row for each control: what is typed, the column, the value stored and the text shown
    // after reopening. The last two can differ from what was typed: "c" is stored as "C", item 1
    // of `cboperacao` is stored as "01" and comes back as item 1, and "2,5" is stored as the
    // number 2.5.
    const struct {
        QWidget* controle;
        QVariant digitado;
        const char* coluna;
        QVariant guardado;
        QString recarregado;
    } linhas[] = {
        {p.edtforma_forma, "CARTAO D'CREDITO", "descricao", "CARTAO D'CREDITO", "CARTAO D'CREDITO"},
        {p.edtatalho_forma, "c", "atalho", "C", "C"},
        {p.edtordemtouch, "b", "ordem_touch", "B", "B"},
        {p.cbformanfce, 2, "forma_nfce", 2, "2"},
        {p.rgevento, 4, "evento", 4, "4"},
        {p.edtcodigo_cliente, "31", "cliente", 31, "31"},
        {p.p_desconto_na_forma, "2,5", "percentual_desconto_forma", 2.5, "2,5"},
        {p.edtrede, "REDE'X", "rede", "REDE'X", "REDE'X"},
        {p.cboperacao, 1, "tipo_operacao", "01", "1"},
        {p.cbfinanciamento, 3, "tipo_financiamento", "03", "3"},
    };
    for (const auto& l : linhas)
        preencher(l.controle, l.digitado);
    ASSERT_TRUE(salvar().isEmpty());
    const int c = ultima();
    for (const auto& l : linhas) {
        SCOPED_TRACE(l.coluna);
        // Doubles are compared as numbers with a small tolerance. The rest is compared as text, so
        // an integer 2 and a text "2" are equal whichever type the engine returns.
        if (l.guardado.typeId() == QMetaType::Double)
            EXPECT_DOUBLE_EQ(coluna(l.coluna, c).toDouble(), l.guardado.toDouble());
        else
            EXPECT_EQ(coluna(l.coluna, c).toString(), l.guardado.toString());
    }
    editar(c);
    // The same controls are read again after `Alterar`, so the values shown come from the stored
    // row.
    for (const auto& l : linhas)
        EXPECT_EQ(mostrado(l.controle), l.recarregado) << l.coluna;
    EXPECT_EQ(p.edtnome_cliente->text(), QStringLiteral("CONVENIO D'AGUA"));
    // Event 4 was loaded and not clicked this time; the panel has to follow it in that case too.
    EXPECT_FALSE(p.pnltef->isHidden());
}

TEST_P(PaymentForms, PayerListsKeepTheirValueAndPayGoIsWritten)
{
    PaginaFormas& p = *p_;
    p.Novo();
    p.edtforma_forma->setText(QStringLiteral("PAYER"));
    // Event 5 is the one that shows the Payer panel, as `PanelsFollowTheEvent` checks.
    p.rgevento->setItemIndex(5);
    p.cbpayermetodo->setCurrentIndex(3);
    p.cbpayerpagtipo->setCurrentIndex(2);
    p.cbpayerpagmetodo->setCurrentIndex(1);
    ASSERT_TRUE(salvar().isEmpty());
    const int c = ultima();
    editar(c);
    EXPECT_EQ(p.cbpayermetodo->currentIndex(), 3);
    // Going back to the first item does not erase the stored method: the column still holds 3
    // after the save. The type changed in the same save goes from 2 to 4, and the subtype, left
    // alone, stays 1.
    p.cbpayermetodo->setCurrentIndex(0); // "NENHUM"
    p.cbpayerpagtipo->setCurrentIndex(4);
    ASSERT_TRUE(salvar().isEmpty());
    EXPECT_EQ(coluna("TEF_PAYER_paymentMethod", c).toInt(), 3);
    EXPECT_EQ(coluna("TEF_PAYER_paymentType", c).toInt(), 4);
    EXPECT_EQ(coluna("TEF_PAYER_paymentMethodSubType", c).toInt(), 1);

    p.Novo();
    p.edtforma_forma->setText(QStringLiteral("PAY GO"));
    p.rgevento->setItemIndex(7);
    p.cbpgmodfinan->setCurrentIndex(2);
    p.cbpgmodalidade->setCurrentIndex(1);
    p.cbpgtipocartao->setCurrentIndex(3);
    p.edtpgadq->setText(QStringLiteral("CIELO"));
    ASSERT_TRUE(salvar().isEmpty());
    const int g = ultima();
    EXPECT_EQ(coluna("TEF_PAYGO_ModFinanciamento", g).toInt(), 2);
    EXPECT_EQ(coluna("TEF_PAYGO_Modalidade", g).toInt(), 1);
    EXPECT_EQ(coluna("TEF_PAYGO_Tipocartao", g).toInt(), 3);
    EXPECT_EQ(coluna("TEF_PAYGO_autorizador", g).toString(), QStringLiteral("CIELO"));
    // The Payer lists were not touched for this form, so the column is NULL: the values of the
    // form edited before must not leak into a new one.
    EXPECT_TRUE(coluna("TEF_PAYER_paymentMethod", g).isNull());
}

TEST_P(PaymentForms, PanelsFollowTheEvent)
{
    PaginaFormas& p = *p_;
    p.Novo();
    const struct {
        int evento;
        bool tef, payer, paygo;
    } casos[] = {{4, true, false, false},
                 {5, false, true, false},
                 {7, false, false, true},
                 {8, false, false, false},
                 {0, false, false, false}};
    // The same editor goes through all the events, so each step also checks that the panel of the
    // event before is hidden again. Events 8 and 0 show none of the three.
    for (const auto& c : casos) {
        p.rgevento->setItemIndex(c.evento);
        // `isHidden` looks at the panel's own state. `isVisible` would be false for every panel
        // while the window itself is not shown.
        EXPECT_EQ(!p.pnltef->isHidden(), c.tef) << c.evento;
        EXPECT_EQ(!p.pnlpayer->isHidden(), c.payer) << c.evento;
        EXPECT_EQ(!p.pnlpaygo->isHidden(), c.paygo) << c.evento;
    }
}

TEST_P(PaymentForms, ClientCode)
{
    dm().dbdados.Exec("insert into cliente (codigo,nome) values (?,?)", {8, QStringLiteral("MERCADO BOM")});
    PaginaFormas& p = *p_;
    p.Novo();
    {
        DialogResponderScope dialogos;
        p.edtcodigo_cliente->setText(QStringLiteral("77"));
        p.BuscarCliente();
        EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("Código do cliente não encontrado !")});
        // The unknown code is cleared as well as reported, so it cannot be saved with the form.
        EXPECT_TRUE(p.edtcodigo_cliente->text().isEmpty());
    }
    p.edtcodigo_cliente->setText(QStringLiteral("8"));
    p.BuscarCliente();
    EXPECT_EQ(p.edtnome_cliente->text(), QStringLiteral("MERCADO BOM"));
    // An empty code opens the picker.
    LookupScreens::InstalarBuscaCliente([](const PedidoCliente& pedido) {
        // The answer carries only the code; the name expected below is the one client 8 has in the
        // database.
        EXPECT_TRUE(pedido.consulta);
        ClienteEscolhido c;
        c.codigo = 8;
        return c;
    });
    // The name is cleared too, otherwise the one found by the search before would satisfy the
    // check.
    p.edtcodigo_cliente->clear();
    p.edtnome_cliente->clear();
    p.BuscarCliente();
    EXPECT_EQ(p.edtcodigo_cliente->text(), QStringLiteral("8"));
    EXPECT_EQ(p.edtnome_cliente->text(), QStringLiteral("MERCADO BOM"));
}

// The picture goes to "imagens" of the data folder: through the file server
// in client/server mode, straight to the folder locally; the editor shows it
// again when the form is opened.
TEST_P(PaymentForms, PictureCopiedToTheDataFolderAndShown)
{
    const QString pasta = ProgramFolder::path();
    const QString origem = pasta + QStringLiteral("/escolhida/pix.png");
    QDir().mkpath(pasta + QStringLiteral("/escolhida"));
    // A real picture and not just any bytes, because the editor has to decode it for the label.
    QImage img(40, 30, QImage::Format_RGB32);
    img.fill(Qt::darkGreen);
    ASSERT_TRUE(img.save(origem));
    std::unique_ptr<FakeFileServer> servidor;
    QString destino = PastaDados() + QStringLiteral("/imagens/pix.png");
    if (isPostgres()) {
        servidor = std::make_unique<FakeFileServer>(databases().folder() / "servidor");
        // Listening without a port number lets the system choose a free one. The socket is closed
        // again so that the file transfer can use that port.
        QTcpServer livre;
        ASSERT_TRUE(livre.listen(QHostAddress::AnyIPv4));
        const int porta = livre.serverPort();
        livre.close();
        // The fake server and the setting `LAN_Porta_Envio_Arquivos` must hold the same port, or
        // the two sides of the transfer do not meet.
        servidor->workstationPort = porta;
        setPath("hostserver", QStringLiteral("127.0.0.1"));
        setPath("LAN_Porta_Servidor_Arquivos", servidor->port());
        setPath("LAN_Porta_Envio_Arquivos", porta);
        setPath("Caminho_Servidor_de_Arquivos", QStringLiteral("c:\\loja\\dados"));
        // `local()` turns the server's Windows path into the place under the test folder where the
        // fake server keeps the file.
        destino = QString::fromStdString(servidor->local("c:\\loja\\dados\\imagens", "pix.png").string());
    } else {
        QDir().mkpath(PastaDados() + QStringLiteral("/imagens"));
    }
    PaginaFormas& p = *p_;
    p.Novo();
    p.edtforma_forma->setText(QStringLiteral("PIX"));
    {
        // Stands in for the user in the file dialog; other requests are left without an answer
        // from here.
        DialogResponderScope dialogos([&](DialogRequest& r) {
            if (r.name == QStringLiteral("AbreArquivo"))
                r.answer = origem;
        });
        p.EscolherImagem();
        // A failed copy would show an alert, and its text is printed with the failure.
        EXPECT_FALSE(dialogos.names().contains(QStringLiteral("Tfrmalerta")))
            << messages(dialogos).join('|').toStdString();
    }
    // Only the file name is kept, not the folder it was chosen from: the picture is looked up in
    // the data folder afterwards.
    EXPECT_EQ(p.edtarquivo_imagem_forma->text(), QStringLiteral("pix.png"));
    EXPECT_TRUE(QFileInfo::exists(destino)) << destino.toStdString();
    EXPECT_FALSE(p.imgforma->pixmap().isNull());
    ASSERT_TRUE(salvar().isEmpty());
    // Without the copy in "temp", the picture shown after reopening has to be fetched from the
    // data folder or the server again.
    QFile::remove(pasta + QStringLiteral("/temp/pix.png"));
    editar(ultima());
    EXPECT_FALSE(p.imgforma->pixmap().isNull());
}

// A form saved without a touch order has no order at all (NULL): it is no
// quick button of the payment screens.
TEST_P(PaymentForms, NoTouchOrderIsStoredAsNone)
{
    PaginaFormas& p = *p_;
    p.Novo();
    p.edtforma_forma->setText(QStringLiteral("CHEQUE"));
    // Blanks only, to check that they count as no order and are not stored as a text of two
    // spaces.
    p.edtordemtouch->setText(QStringLiteral("  "));
    ASSERT_TRUE(salvar().isEmpty());
    EXPECT_TRUE(coluna("ordem_touch", ultima()).isNull());
    // The form is changed and not added again, so `ultima()` still gives the same code after the
    // second save.
    editar(ultima());
    p.edtordemtouch->setText(QStringLiteral("c"));
    ASSERT_TRUE(salvar().isEmpty());
    EXPECT_EQ(coluna("ordem_touch", ultima()).toString(), QStringLiteral("C"));
}

// The kinds of payment read as the authority receives them: the code and
// its name, never the engine's enum names.
TEST_P(PaymentForms, KindsOfPaymentShowTheAuthoritysCode)
{
    PaginaFormas& p = *p_;
    // The code cannot be worked out from the position: item 0 is 01 and item 3 is 04, but item 5
    // is 10, and item 21 is 91 although item 17 is already 99. An item added or moved in the list
    // breaks these pairs.
    const struct {
        int item;
        const char* texto;
    } casos[] = {
        {0, "01 - Dinheiro"},         {3, "04 - Cartão de Débito"},     {4, "05 - Cartão da Loja (Private Label)"},
        {5, "10 - Vale Alimentação"}, {6, "11 - Vale Refeição"},        {12, "17 - PIX - Dinâmico"},
        {17, "99 - Outro"},           {21, "91 - Pagamento Posterior"},
    };
    ASSERT_EQ(p.cbformanfce->count(), 22);
    for (const auto& c : casos)
        EXPECT_EQ(p.cbformanfce->itemText(c.item), QString::fromUtf8(c.texto));
    static const QRegularExpression codigo(QStringLiteral("^[0-9]{2} - "));
    // Matches a small prefix running into a capital letter, as in "fpDinheiro"; "01 - Dinheiro"
    // does not match.
    static const QRegularExpression enumerado(QStringLiteral("^(tef|fp)[a-z]*[A-Z]"));
    // The enum names are looked for in four lists, while the two-digit code is required only in
    // `cbformanfce`.
    for (QComboBox* c : {p.cbformanfce, p.cbpgmodfinan, p.cbpgmodalidade, p.cbpgtipocartao})
        for (int i = 0; i < c->count(); ++i) {
            EXPECT_FALSE(enumerado.match(c->itemText(i)).hasMatch()) << c->itemText(i).toStdString();
            if (c == p.cbformanfce) {
                EXPECT_TRUE(codigo.match(c->itemText(i)).hasMatch()) << c->itemText(i).toStdString();
            }
        }
}

QV_INSTANTIATE_BOTH_ENGINES(PaymentForms);
