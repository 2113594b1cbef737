// "Impressões (DANFCe e Comprovantes)" and "Balança de pesagem e etiqueta":
// the stored values and their conversions, the production printers kept in
// step with the shop's, the model pickers of the grid, the waiter app's QR
// ticket; the weighing product made by the same routine as the start-up
// check, the scale-code rule of the automatic weighing products and the
// extra print lines through the file services.
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/DocumentChecks.h"
#include "core/LanSettings.h"
#include "core/LookupTables.h"
#include "core/NetworkProbes.h"
#include "core/ProductLookups.h"
#include "pos/NeighbourServices.h"
#include "pos/ServicosImpressao.h"
#include "pos/VerificacoesIniciais.h"
#include "printing/ui/PrinterPickerForms.h"
#include "settings/PaginaBalanca.h"
#include "settings/PaginaImpressoes.h"
#include "settings/uinfosadcimpressaoappbalanca.h"
#include "tests/settings/SettingsFixture.h"
#include "tests/support/FakeFileServer.h"

#include <QCheckBox>
#include <QPushButton>
#include <QComboBox>
#include <QGroupBox>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTest>

#include <gtest/gtest.h>

using namespace qvtest;

namespace {

// The product picker: leaves `tblprod` on the product given (0: cancelled).
class PickerDeProdutos : public NeutralProductServices {
public:
    int escolha = 0;
    QStringList filtros;
    bool SearchProducts(const QString& filtro) override
    {
        // Each filter is kept, so that a test can check what the page asked the picker for.
        filtros << filtro;
        // With 0 the search is not even made, so a cancelled picker leaves the product table where
        // it was.
        return escolha != 0 && LocalizaProdutoPorCodigo(QString::number(escolha));
    }
};

} // namespace

// Drives the printing and the scale tabs of the settings window. The tests fill widgets, save, and
// read the result back with `guardado()` from `path`, `confignf` or `sistema`, or from the
// printers table of the local database with `impressao()`. The product picker, the print routine
// and the clock are replaced for the whole process, so `TearDown` puts them back after each test,
// before the base class closes its own things.
class PrintingAndScale : public SettingsEngines {
protected:
    void SetUp() override
    {
        SettingsEngines::SetUp();
        if (!HasDm())
            return;
        // The services get a pointer to a member of this fixture, so it must not stay installed
        // after the test.
        InstalarServicosDeProdutos(&produtos_);
    }
    void TearDown() override
    {
        InstalarServicosDeProdutos(nullptr);
        // The function set in `WaiterAppTicket` captures that test's local variables by reference;
        // left in place, it would write to variables that no longer exist.
        servicosImpressao().ImprimirTextoComCabecalho = {};
        // `TearDown` also runs after a failed ASSERT, so the fixed clock cannot reach the next
        // test even when the one that set it stops early.
        Clock::reset();
        SettingsEngines::TearDown();
    }
    PaginaImpressoes& impressoes() { return static_cast<PaginaImpressoes&>(pagina("tsimpressoes")); }
    PaginaBalanca& balanca() { return static_cast<PaginaBalanca&>(pagina("tsbalanca")); }
    void produto(int codigo, const char* ref, const char* balanca)
    {
        // A null `balanca` is stored as NULL, which is how a test makes a product without a scale
        // code.
        dm().dbdados.Exec("insert into produtos (codigo,ref,descricao,codigo_balanca) values (?,?,?,?)",
                          {codigo, QString::fromLatin1(ref), QStringLiteral("PRODUTO ") + QString::fromLatin1(ref),
                           balanca ? QVariant(QString::fromLatin1(balanca)) : QVariant()});
    }
    // Answers the model list with the item given.
    static DialogResponder modelo(int item)
    {
        // The item is captured by value because the lambda outlives this call. Dialogs of another
        // class are ignored.
        return [item](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrmbuscamodelos*>(r.dialog.data())) {
                f->impressoras->setCurrentRow(item);
                f->btokClick();
            }
        };
    }
    QVariant impressao(const char* coluna, int codigo)
    {
        // The printers of the grid are in the local database, while the shop's own list,
        // `impressoras`, is in the data one.
        return dm().dblocal.SelectValue(
            QStringLiteral("select %1 from impressoes where codigo=?").arg(QString::fromLatin1(coluna)), {codigo});
    }

    PickerDeProdutos produtos_;
};

TEST_P(PrintingAndScale, PrintingControlsStoredAndShownAgain)
{
    PaginaImpressoes& p = impressoes();
    // NULL stands for a setting never saved; the tab then has to show 850 and 9600 instead of an
    // empty list.
    setPath("IMPRESSORA_Nao_Fiscal_codigo", QVariant());
    setPath("NFCE_Baud_Porta_DANFE_ESC_POS", QVariant());
    p.Carregar();
    EXPECT_EQ(p.edtlargura_nfce_danfce->text(), QStringLiteral("280"));
    // Never set: the page and speed the printing uses then.
    EXPECT_EQ(p.cbpagina->currentText(), QStringLiteral("850"));
    EXPECT_EQ(p.cbbaud_ESC_POS->currentText(), QStringLiteral("9600"));
    // What is typed, the column, the value stored and the text shown in a new window. Numbers that
    // cannot be read become 0, also when they start well: "2x" gives 0 and not 2. An empty width
    // goes back to 280. The speed is stored as itself and not as its position: item 5 is stored as
    // 38400 and is shown as item 5 again.
    const struct {
        QWidget* controle;
        QVariant digitado;
        const char* coluna;
        QVariant guardado;
        QString recarregado;
    } linhas[] = {
        {p.cbmodelodanfce, 2, "NFCE_danfce_modelo", 2, "2"},
        {p.cbimpressora_ESC_POS, 4, "NFCE_modelo_impressora_ESC_POS", "4", "4"},
        {p.edtavanco, "abc", "NFCE_avanco_impressora_ESC_POS", 0, "0"},
        {p.edtcolunas, "48", "Nao_Fiscal_Qtde_Colunas", 48, "48"},
        {p.edtlargura_nfce_danfce, "", "NFCE_DANFCe_Largura_Bobina", 280, "280"},
        {p.edtviasromaneio, "2x", "Romaneio_vias_impresso", 0, "0"},
        {p.edtvias_comprovante, "1", "COMPROVANTE_Vias", 1, "1"},
        {p.cbpagina, 6, "IMPRESSORA_Nao_Fiscal_codigo", 6, "6"},
        {p.cbbaud_ESC_POS, 5, "NFCE_Baud_Porta_DANFE_ESC_POS", 38400, "5"},
        {p.cbtipoticket, 1, "TICKET_Tipo_Emissao", 1, "1"},
        {p.edtporta_impressora_ESC_POS, "TERMICA D'CAIXA", "nfce_porta_40", "TERMICA D'CAIXA", "TERMICA D'CAIXA"},
        {p.cbeconomico, true, "Nao_Fiscal_Modo_economico", true, "true"},
        {p.cbticket_fora, true, "Imprimir_Ticket_Retirada_fora", true, "true"},
        {p.cb_perguntar_impressao_comanda, true, "perguntar_impressao_comanda", true, "true"},
    };
    for (const auto& l : linhas)
        preencher(l.controle, l.digitado);
    // Set to the opposite first, so that the true checked below can only come from the save: the
    // running program takes the new value at once.
    state_.Terminal_Impressora_economico = false;
    p.btsalvar->click();
    // Saving also moves on to the next tab.
    EXPECT_EQ(janela().AbaAtual(), QStringLiteral("tsbalanca"));
    EXPECT_TRUE(state_.Terminal_Impressora_economico);
    for (const auto& l : linhas) {
        // Compared as booleans, so that 1 and true are equal whichever of them the engine returns.
        if (l.guardado.typeId() == QMetaType::Bool)
            EXPECT_EQ(guardado("path", l.coluna).toBool(), l.guardado.toBool()) << l.coluna;
        else
            EXPECT_EQ(guardado("path", l.coluna).toString(), l.guardado.toString()) << l.coluna;
    }
    // The pointers in the table belong to the first window. The object names are taken while it
    // still exists, and the controls of the new window are found by them.
    QStringList nomes;
    for (const auto& l : linhas)
        nomes << l.controle->objectName();
    novaJanela();
    impressoes().Carregar();
    // Only the expected texts and the column names of the table are used from here on, not its
    // pointers.
    for (std::size_t i = 0; i < std::size(linhas); ++i)
        EXPECT_EQ(mostrado(janela().findChild<QWidget*>(nomes[static_cast<int>(i)])), linhas[i].recarregado)
            << linhas[i].coluna;
}

TEST_P(PrintingAndScale, CustomPanelAndProductionPrinters)
{
    PaginaImpressoes& p = impressoes();
    p.Carregar();
    // Model 7 shows the customising panel, and another model hides it again.
    p.cbimpressora_ESC_POS->setCurrentIndex(7);
    EXPECT_FALSE(p.pnlcustom->isHidden());
    p.cbimpressora_ESC_POS->setCurrentIndex(3);
    EXPECT_TRUE(p.pnlcustom->isHidden());

    // A production printer added to the shop is listed the next time.
    dm().dbdados.Exec("insert into impressoras (codigo,descricao) values (?,?)", {4, QStringLiteral("COZINHA")});
    // The row added to the shop's list is not in the local table yet; loading the tab is what
    // copies it.
    EXPECT_EQ(tblimpressoes().RecordCount(), 0);
    p.Carregar();
    ASSERT_EQ(tblimpressoes().RecordCount(), 1);
    EXPECT_EQ(impressao("descricao", 4).toString(), QStringLiteral("COZINHA"));
    // The name of the local printer starts empty: the shop's list gives only the code and the
    // description.
    EXPECT_TRUE(impressao("nome_da_impressora_local", 4).toString().isEmpty());
    p.Carregar();
    EXPECT_EQ(tblimpressoes().RecordCount(), 1) << "not twice";

    {
        DialogResponderScope dialogos(modelo(7));
        p.SelecionarModelo();
    }
    EXPECT_EQ(impressao("tiipo_de_impressora", 4).toInt(), 7);
    // Written straight to the table, so that there is a customised model to lose when the printer
    // changes from model 7 to model 1.
    dm().dblocal.Exec("update impressoes set modelo_custom=3 where codigo=4");
    {
        DialogResponderScope dialogos(modelo(1));
        p.SelecionarModelo();
    }
    EXPECT_EQ(impressao("tiipo_de_impressora", 4).toInt(), 1);
    EXPECT_TRUE(impressao("modelo_custom", 4).isNull());
    {
        DialogResponderScope dialogos;
        // The printer is now model 1, so customising is refused with a message.
        p.btmodelocustom->click();
        EXPECT_EQ(messages(dialogos),
                  QStringList{QString::fromUtf8("O modelo de impressora não pode ser customizada !")});
    }
}

TEST_P(PrintingAndScale, WaiterAppTicket)
{
    QStringList impresso;
    bool cabecalho = false;
    servicosImpressao().ImprimirTextoComCabecalho = [&](const QStringList& l, bool c) {
        impresso = l;
        cabecalho = c;
    };
    // Taken from the same function the page's texts are compared with, so the test does not depend
    // on the machine's address.
    const QString ip = IPLocal();
    {
        DialogResponderScope dialogos([](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Return);
        });
        impressoes().btqrcode->click();
        EXPECT_EQ(messages(dialogos), QStringList{QStringLiteral("Imprimir o ticket para LEITOR QRCODE -> IP ") + ip
                                                  + QStringLiteral(" ?!")});
    }
    EXPECT_TRUE(cabecalho);
    // The whole list is compared, so the order counts too: the three settings of the code come
    // before the code itself, and the address is repeated as plain text at the end.
    EXPECT_EQ(impresso,
              (QStringList{"<qrcode_tipo>3</qrcode_tipo>", "<qrcode_largura>8</qrcode_largura>",
                           "<qrcode_error>0</qrcode_error>", "<qrcode>http://" + ip + "</qrcode>", "",
                           "Execute a leitura do QRCode acima para", "acessar o aplicativo.", "http://" + ip}));
}

// The tab and the start-up check make the same product, under a fixed clock.
TEST_P(PrintingAndScale, WeighingProductAndTheScaleSettings)
{
    Clock::set(QDateTime(QDate(2026, 3, 7), QTime(10, 20, 30)));
    // The new product takes the number after this one: 42 for its code, its reference and its bar
    // code.
    setSistema("PRODUTOS_Seq_Codigo_Barras", 41);
    PaginaBalanca& p = balanca();
    p.Carregar();
    // Loading the tab does not make the product; that is left to the save.
    EXPECT_TRUE(p.edtcodigo_diversos->text().isEmpty());
    setPath("NFCE_Balanca_Checkout_porta_Baud", 57600);
    p.Carregar();
    EXPECT_EQ(p.cbbaudbalanca->currentText(), QStringLiteral("57600"));
    // 1234 is not in the list of speeds, so the box keeps the 57600 of the load before. The save
    // below then writes 57600 over the 1234.
    setPath("NFCE_Balanca_Checkout_porta_Baud", 1234);
    p.Carregar();
    EXPECT_EQ(p.cbbaudbalanca->currentText(), QStringLiteral("57600"));
    p.edtmascara->setText(QStringLiteral("2CCCCCTTTTTTDV"));
    p.cbmodelobalanca->setCurrentIndex(2);
    p.cbparidade->setCurrentIndex(2);
    p.edtintervalo->setText(QStringLiteral("250"));
    // No product is chosen for "DIVERSOS", so this save makes one and stores its code.
    p.btsalvar->click();
    EXPECT_EQ(janela().AbaAtual(), QStringLiteral("tsinternet"));

    const int c = guardado("confignf", "codigo_diversos_na_balanca").toInt();
    EXPECT_EQ(c, 42);
    const RowSet r =
        dm().dbdados.Select("select ref,descricao,un,custo,venda,qtde,barra from produtos where codigo=?", {c});
    ASSERT_EQ(r.rows.size(), 1u);
    const Row& linha = r.rows.front();
    EXPECT_EQ(linha[0].toString(), QStringLiteral("M_000042"));
    EXPECT_EQ(linha[1].toString(), QStringLiteral("PESAGEM DIVERSAS"));
    EXPECT_EQ(linha[2].toString(), QStringLiteral("UN"));
    EXPECT_DOUBLE_EQ(linha[3].toDouble(), 0);
    EXPECT_DOUBLE_EQ(linha[4].toDouble(), 1);
    EXPECT_DOUBLE_EQ(linha[5].toDouble(), 0);
    // "50" + "yyddz" ("26", "07", "0") + 00042 + check figure.
    EXPECT_EQ(linha[6].toString().left(12), QStringLiteral("502607000042"));
    // The last figure is checked by the rule and not against a fixed value; the twelve before it
    // are compared above.
    EXPECT_TRUE(CodigoBarrasValido(linha[6].toString()));
    EXPECT_EQ(p.edtdesc_diversos->text(), QStringLiteral("PESAGEM DIVERSAS"));
    EXPECT_EQ(guardado("sistema", "balanca_mascara_leitura").toString(), QStringLiteral("2CCCCCTTTTTTDV"));
    EXPECT_EQ(guardado("path", "NFCE_Balanca_Checkout_modelo").toInt(), 2);
    EXPECT_EQ(guardado("path", "NFCE_Balanca_Checkout_porta_Baud").toInt(), 57600);
    EXPECT_EQ(guardado("path", "NFCE_Balanca_Checkout_Paridade").toInt(), 2);
    EXPECT_EQ(guardado("path", "NFCE_Balanca_Checkout_intervalo").toInt(), 250);
    // No automatic product was chosen, and that is stored as 0.
    EXPECT_EQ(guardado("path", "Balanca_auto_codProd").toInt(), 0);

    // The start-up check makes the same product, from the next counter.
    setConfignf("codigo_diversos_na_balanca", QVariant());
    // With the code taken away, the start-up check finds no weighing product and makes another
    // one. The counter was moved on by the save, so this one is 43.
    VerificacoesIniciais();
    const int d = guardado("confignf", "codigo_diversos_na_balanca").toInt();
    EXPECT_EQ(d, 43);
    EXPECT_EQ(dm().dbdados.SelectValue("select barra from produtos where codigo=?", {d}).toString().left(12),
              QStringLiteral("502607000043"));
    EXPECT_EQ(dm().dbdados.SelectValue("select ref from produtos where codigo=?", {d}).toString(),
              QStringLiteral("M_000043"));
}

TEST_P(PrintingAndScale, AutomaticWeighingProductsNeedAScaleCode)
{
    produto(5, "PAO", "123");
    produto(6, "CAFE", nullptr);
    PaginaBalanca& p = balanca();
    p.Carregar();
    {
        DialogResponderScope dialogos;
        p.edtrefprod_pesagensauto->setText(QStringLiteral("CAFE"));
        // The product exists but has no scale code, so the reference is found and still refused,
        // and the code box stays empty.
        p.BuscarProduto(PaginaBalanca::PesagemAuto);
        EXPECT_EQ(messages(dialogos),
                  QStringList{QString::fromUtf8("Necessário que o produto tenha código de balança!")});
        EXPECT_TRUE(p.edtcodprod_pesagensauto->text().isEmpty());
    }
    p.edtrefprod_pesagensauto->setText(QStringLiteral("PAO"));
    p.BuscarProduto(PaginaBalanca::PesagemAuto);
    EXPECT_EQ(p.edtcodprod_pesagensauto->text(), QStringLiteral("5"));
    // The picker: a product without a scale code is refused; cancelled, the
    // group is cleared (stored 0).
    produtos_.escolha = 5;
    // Product 5 has the scale code 123, so the picker's choice is accepted.
    p.EscolherProduto(PaginaBalanca::BuffetLivre);
    EXPECT_EQ(p.edtcodprod_buffetlivre->text(), QStringLiteral("5"));
    EXPECT_EQ(produtos_.filtros.back(), QStringLiteral("ativo<>true"));
    // "DIVERSOS" needs no scale code.
    produtos_.escolha = 6;
    p.EscolherProduto(PaginaBalanca::Diversos);
    EXPECT_EQ(p.edtcodigo_diversos->text(), QStringLiteral("6"));
    produtos_.escolha = 0;
    // The two groups treat a cancelled picker differently: this one is cleared, while "DIVERSOS"
    // below keeps product 6. The save then stores 0 for the first and 6 for the second.
    p.EscolherProduto(PaginaBalanca::BuffetLivre);
    EXPECT_TRUE(p.edtcodprod_buffetlivre->text().isEmpty());
    p.EscolherProduto(PaginaBalanca::Diversos);
    EXPECT_EQ(p.edtcodigo_diversos->text(), QStringLiteral("6"));
    ASSERT_TRUE(p.Salvar());
    EXPECT_EQ(guardado("path", "Balanca_auto_codProd").toInt(), 5);
    EXPECT_EQ(guardado("path", "Balanca_auto_codProdLivre").toInt(), 0);
    EXPECT_EQ(guardado("confignf", "codigo_diversos_na_balanca").toInt(), 6);
    p.Carregar();
    EXPECT_EQ(p.edtrefprod_pesagensauto->text(), QStringLiteral("PAO"));
}

// The extra lines: the file server in client/server mode, the local data
// folder (the shop database's) otherwise, whatever the workstation's data
// folder setting holds: an empty one never sends the file to the root.
TEST_P(PrintingAndScale, ExtraPrintLinesThroughTheFileServices)
{
    std::unique_ptr<FakeFileServer> servidor;
    QString arquivo;
    // The empty folder setting is the case under test: a path built from it alone would start at
    // the root.
    setPath("dados", QString());
    if (isPostgres()) {
        servidor = std::make_unique<FakeFileServer>(databases().folder() / "servidor");
        setPath("hostserver", QStringLiteral("127.0.0.1"));
        setPath("LAN_Porta_Servidor_Arquivos", servidor->port());
        setPath("Caminho_Servidor_de_Arquivos", QStringLiteral("c:\\loja\\dados"));
        // The fake server's folder is made beforehand, so that the file has a place to arrive in.
        std::filesystem::create_directories(servidor->local("c:\\loja\\dados"));
        arquivo = QString::fromStdString(
            servidor->local("c:\\loja\\dados", Tfrminfosadcimpressaoappbalanca::kArquivo.toStdString()).string());
    } else {
        arquivo = PastaDados() + QLatin1Char('/') + Tfrminfosadcimpressaoappbalanca::kArquivo;
    }
    {
        DialogResponderScope dialogos([](DialogRequest& r) {
            if (auto* f = qobject_cast<Tfrminfosadcimpressaoappbalanca*>(r.dialog.data())) {
                // There is no file yet, and the editor opens empty without reporting an error.
                EXPECT_TRUE(f->memo->toPlainText().isEmpty());
                f->memo->setPlainText(QStringLiteral("OBRIGADO\nVOLTE SEMPRE"));
                f->btsalvar->click();
            }
        });
        balanca().bteditarapp->click();
        // Exactly one dialog: an alert about the file would make the list longer.
        EXPECT_EQ(dialogos.names(), QStringList{QStringLiteral("Tfrminfosadcimpressaoappbalanca")});
    }
    QFile f(arquivo);
    // Read directly from the disk and without text conversion, so the line break and the UTF-8
    // bytes are the ones written.
    ASSERT_TRUE(f.open(QIODevice::ReadOnly)) << arquivo.toStdString();
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("OBRIGADO\nVOLTE SEMPRE"));
    f.close();
    // A second editor, so the text shown must come from the file and not from the memo that was
    // just typed in.
    Tfrminfosadcimpressaoappbalanca editor;
    editor.Carregar();
    EXPECT_EQ(editor.memo->toPlainText(), QStringLiteral("OBRIGADO\nVOLTE SEMPRE"));
    // The rest puts a folder in the file's place, which is tested only where the file is written
    // locally.
    if (isPostgres())
        return;
    // A file that cannot be written (a folder stands in its place): told,
    // not taken for written.
    ASSERT_TRUE(QFile::remove(arquivo));
    // A folder with the file's own name makes opening it for writing fail, whatever rights the
    // user running the tests has.
    ASSERT_TRUE(QDir().mkpath(arquivo));
    DialogResponderScope dialogos;
    EXPECT_FALSE(editor.Salvar());
    EXPECT_EQ(messages(dialogos), QStringList{QString::fromUtf8("Não foi possível gravar o arquivo ")
                                              + Tfrminfosadcimpressaoappbalanca::kArquivo + QStringLiteral(" !")});
}

// ENTER in the memo starts a new line; on "Salvar" while it has the focus it
// saves and closes the editor.
TEST_P(PrintingAndScale, ExtraPrintLinesEditorTakesEnter)
{
    if (isPostgres())
        GTEST_SKIP() << "the keys are the same on both engines; the file server's road is tested above";
    setPath("dados", QString());
    {
        DialogResponderScope dialogos([](DialogRequest& r) {
            auto* f = qobject_cast<Tfrminfosadcimpressaoappbalanca*>(r.dialog.data());
            if (!f)
                return;
            // Typed in small letters on purpose: the file checked at the end holds capitals.
            // `setPlainText`, used in the test above, does not go through the keys.
            QTest::keyClicks(f->memo, QStringLiteral("obrigado"));
            QTest::keyClick(f->memo, Qt::Key_Return);
            QTest::keyClicks(f->memo, QStringLiteral("volte"));
            // ENTER in the memo must not reach the "Salvar" button, or the second line would be
            // typed into a closed editor.
            EXPECT_TRUE(f->isVisible());
            f->btsalvar->setFocus();
            // With the focus on the button, the same key saves: the editor closes with the result
            // `Accepted`.
            QTest::keyClick(f->btsalvar, Qt::Key_Return);
            EXPECT_FALSE(f->isVisible());
            EXPECT_EQ(f->result(), QDialog::Accepted);
        });
        balanca().bteditarapp->click();
        EXPECT_EQ(dialogos.names(), QStringList{QStringLiteral("Tfrminfosadcimpressaoappbalanca")});
    }
    QFile f(PastaDados() + QLatin1Char('/') + Tfrminfosadcimpressaoappbalanca::kArquivo);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    // One line break only: the ENTER pressed on the button must not add another one to the text.
    EXPECT_EQ(QString::fromUtf8(f.readAll()), QStringLiteral("OBRIGADO\nVOLTE"));
}

QV_INSTANTIATE_BOTH_ENGINES(PrintingAndScale);
