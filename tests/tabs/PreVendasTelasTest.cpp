// The pre-sale screens driven as an operator would, without showing them:
// the identification with its cards, the card list, the printed cards and
// the quote search;
// on both engines. With QV_SCREENSHOTS=<folder> under xvfb-run the screens'
// pictures are saved too.
#include "core/Clock.h"
#include "core/ProgramFolder.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/ReportDialogs.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/ReportLayout.h"
#include "pos/GravacaoVenda.h"
#include "pos/ubuscafunc.h"
#include "core/CartoesPreVenda.h"
#include "core/CodigoInterno.h"
#include "tabs/VistasPre.h"
#include "core/ui/uemailnfce.h"
#include "tabs/ui/Localizadores.h"
#include "tabs/ui/ubuscaorcam.h"
#include "tabs/ui/ucartoesprevenda.h"
#include "tabs/ui/uidpre.h"
#include "tabs/ui/uutilprevendas.h"
#include "tabs/ui/uqrcartaoprevenda.h"
#include "tests/support/Fotografia.h"
#include "tests/support/PdfTools.h"
#include "tests/tabs/TabsFixture.h"

#include <QDir>
#include <QFile>
#include <QFrame>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

#include <optional>

using qvtest::SaleCatalogue;

namespace {

QString codigoDoCartao(qint64 n) { return CodigoInterno(PrefixoCodigoInterno::CartaoPreVenda, n); }

class PreSaleScreens : public qvtest::TabEngines {
protected:
    void SetUp() override
    {
        TabEngines::SetUp();
        if (!dbs_)
            return;
        banco().Exec("insert into usuarios (codigo,nome,usuario) values (2,'JOAO','JOAO')");
    }

    // An open pre-sale another workstation saved.
    void preVenda(int numero, const QString& id1, const QString& id_pre, const QString& id2, double liquido)
    {
        registro(numero, 1, id1);
        banco().Exec("update pre set id_pre=?,id2=?,liquido=?,produtos=?,data=?,hora=?,atendente=2,"
                     "nome_atendente='JOAO' where numero=?",
                     {id_pre, id2, liquido, liquido, QDate(2026, 12, 14), QTime(18, 5, 30), numero});
    }
    int status(int item) { return contar("select coalesce(Status_item,0) from pre1 where item=?", {item}); }
    bool aberto(int cartao)
    {
        return contar("select count(*) from cartao_prevenda where numero=? and aberto=true", {cartao}) == 1;
    }
    static void sim(DialogRequest& r)
    {
        if (r.name == "Tfrmalerta")
            r.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
    }
    static QStringList textos(const DialogResponderScope& d)
    {
        QStringList out;
        for (const auto& s : d.seen())
            out << s.texts.value(0);
        return out;
    }
};

} // namespace

// A free card is taken on leaving the field and freed by ESC; a card in use
// is offered for reuse and, declined, left as it was; a text that is no
// card gives the notice. The card list paints cards in use red and returns
// the chosen one, or none.
TEST_P(PreSaleScreens, TheIdentificationTakesAFreeCardAndEscGivesItBack)
{
    NovosCartoesPreVenda(3);
    banco().Exec("update cartao_prevenda set aberto=true where numero=2");
    {
        Tfrmidpre f;
        f.pre.liquido = f.pre.produtos = Currency::fromInt(30);
        f.FormActivate();
        EXPECT_EQ(f.edtvalor_lancar->text(), "30,00");
        f.edtidpre->setText("1");
        f.edtidpreExit();
        EXPECT_TRUE(f.Localizou);
        EXPECT_EQ(f.edtbarra->text(), "5710000000010");
        EXPECT_FALSE(f.imgbarra->pixmap().isNull());
        EXPECT_FALSE(f.edtidpre->isEnabled());
        EXPECT_TRUE(f.pncomanda->isHidden());
        EXPECT_TRUE(aberto(1));
        if (qEnvironmentVariableIsSet("QV_SCREENSHOTS")) {
            f.edtcodigo->setText("2");
            f.edtcodigoEnter();
            qvtest::Fotografar(f, "identificacao_prevenda_cartao.png");
        }
        QTest::keyClick(f.edtcodigo, Qt::Key_Escape);
        EXPECT_EQ(f.result(), QDialog::Rejected);
        EXPECT_EQ(f.pre.atendente, 0);
        EXPECT_TRUE(f.pre.id1.isEmpty());
    }
    EXPECT_FALSE(aberto(1));

    Tfrmidpre g;
    g.FormActivate();
    {
        DialogResponderScope d; // reuse declined
        g.edtidpre->setText("2");
        g.edtidpreExit();
        EXPECT_EQ(textos(d), QStringList{"Cartão de Prevenda está em aberto, Deseja reutilizá-lo?"});
    }
    EXPECT_TRUE(g.Cancelado);
    EXPECT_FALSE(g.Localizou);
    EXPECT_TRUE(g.edtidpre->text().isEmpty());
    EXPECT_TRUE(g.edtbarra->text().isEmpty());
    {
        DialogResponderScope d;
        g.edtidpre->setText("999");
        g.edtidpreExit();
        EXPECT_EQ(textos(d), QStringList{"Identificador ou código de barras inválido!"});
        EXPECT_TRUE(g.edtidpre->text().isEmpty());
        // A card typed but never taken here stays in use when the form is left.
        g.edtidpre->setText("2");
        g.reject();
    }
    EXPECT_TRUE(aberto(2));

    // The list: the card in use red with white text; ENTER the current card, ESC none.
    Tfrmcartoesprevenda lista;
    lista.FormActivate();
    QAbstractItemModel* m = lista.dbgridcartoes->model();
    ASSERT_EQ(m->rowCount(), 3);
    EXPECT_EQ(m->index(1, 0).data(Qt::BackgroundRole).value<QColor>(), QColor(Qt::red));
    EXPECT_EQ(m->index(1, 0).data(Qt::ForegroundRole).value<QColor>(), QColor(Qt::white));
    EXPECT_FALSE(m->index(0, 0).data(Qt::BackgroundRole).isValid());
    ASSERT_TRUE(lista.cartoes().Locate("numero", 3));
    QTest::keyClick(lista.dbgridcartoes, Qt::Key_Return);
    EXPECT_EQ(lista.escolhido, 3);
    if (qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
        qvtest::Fotografar(lista, "cartoes_prevenda.png");
    lista.FormActivate();
    QTest::keyClick(lista.dbgridcartoes, Qt::Key_Escape);
    EXPECT_LT(lista.escolhido, 1);

    // The card picked in the list is read as if typed.
    Tfrmidpre h;
    h.FormActivate();
    {
        DialogResponderScope d([](DialogRequest& r) {
            if (auto* l = qobject_cast<Tfrmcartoesprevenda*>(r.dialog.data())) {
                l->cartoes().Locate("numero", 3);
                l->btokClick();
            }
        });
        QTest::keyClick(h.edtidpre, Qt::Key_Return); // ENTER in the empty field: the list
    }
    EXPECT_EQ(h.edtidpre->text(), "3");
    EXPECT_EQ(h.edtbarra->text(), codigoDoCartao(3));
    EXPECT_TRUE(aberto(3));
}

// The code of an open pre-sale's card shows that pre-sale, and F2 hands it
// over with its consumption; a second identifier of an open pre-sale, taken,
// frees the card typed before.
TEST_P(PreSaleScreens, AnOpenPreSaleIsFoundByItsCodeOrItsSecondIdentifier)
{
    NovosCartoesPreVenda(2);
    banco().Exec("update cartao_prevenda set aberto=true where numero=2");
    preVenda(50, codigoDoCartao(2), QString::fromUtf8("Ç2"), "BALCAO", 42.5);

    Tfrmidpre f;
    f.pre.codigo = 9;
    f.FormActivate();
    {
        DialogResponderScope d;
        f.edtidpre->setText(codigoDoCartao(2));
        f.edtidpreExit();
        EXPECT_TRUE(d.seen().empty());
    }
    EXPECT_FALSE(f.pncomanda->isHidden());
    EXPECT_EQ(f.edtdata->text(), "14/12/2026");
    EXPECT_EQ(f.edthora->text(), "18:05:30");
    EXPECT_EQ(f.edtconsumo->text(), "42,50");
    EXPECT_EQ(f.edtidpre->text(), "2");
    EXPECT_EQ(f.edtid2->text(), "BALCAO");
    EXPECT_EQ(f.edtnome->text(), "JOAO");
    if (qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
        qvtest::Fotografar(f, "identificacao_prevenda.png");
    QTest::keyClick(f.edtid2, Qt::Key_F2);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.pre.id1, codigoDoCartao(2));
    EXPECT_EQ(f.pre.id_pre, QString::fromUtf8("Ç2"));
    EXPECT_EQ(f.pre.id2, "BALCAO");
    EXPECT_EQ(f.pre.atendente, 2);
    EXPECT_EQ(f.pre.codigo, 9);
    EXPECT_DOUBLE_EQ(f.pre.liquido.toDouble(), 42.5);

    // Card 1 taken, then the second identifier of pre-sale 50 typed: it is
    // stored as typed, so it is found so; card 1 goes free.
    Tfrmidpre g;
    g.FormActivate();
    g.edtidpre->setText("1");
    g.edtidpreExit();
    ASSERT_TRUE(aberto(1));
    {
        DialogResponderScope d(sim);
        QTest::keyClicks(g.edtid2, "balcao");
        EXPECT_EQ(textos(d), QStringList{"Já existe Pré Venda com o mesmo identificador 2! Deseja carregar?"});
    }
    EXPECT_FALSE(aberto(1));
    EXPECT_FALSE(g.pncomanda->isHidden());
    EXPECT_EQ(g.edtidpre->text(), "2");
    EXPECT_EQ(g.edtbarra->text(), codigoDoCartao(2));
    EXPECT_FALSE(g.edtid2->isEnabled());
    g.reject();
    EXPECT_TRUE(aberto(2)); // the found pre-sale keeps its card
}

// F2 needs an employee (the picker opens) and a card code: another code is
// taken only when the operator accepts a pre-sale without one; an empty one
// opens the card list.
TEST_P(PreSaleScreens, ConfirmingNeedsAnEmployeeAndACardCode)
{
    NovoCartaoPreVenda();
    Tfrmidpre f;
    f.pre.codigo = 4;
    f.FormActivate();
    f.edtidpre->setText("1");
    f.edtidpreExit();
    {
        DialogResponderScope d([](DialogRequest& r) {
            if (auto* p = qobject_cast<Tfrmbuscafunc*>(r.dialog.data())) {
                tblusuarios().Locate("codigo", 2);
                p->btokClick();
            }
        });
        f.btlancarClick();
        EXPECT_EQ(d.names(), (QStringList{"Tfrmalerta", "Tfrmbuscafunc"}));
        EXPECT_EQ(textos(d).value(0), "Necesssário selecionar um usuário!");
        EXPECT_EQ(f.result(), 0);
    }
    EXPECT_EQ(f.edtnome->text(), "JOAO");
    f.btlancarClick();
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.pre.id1, "5710000000010");
    EXPECT_EQ(f.pre.id_pre, QString::fromUtf8("Ç1"));
    EXPECT_EQ(f.pre.atendente, 2);
    EXPECT_EQ(f.pre.nome_atendente, "JOAO");
    EXPECT_EQ(f.pre.codigo, 4);
    EXPECT_EQ(f.pre.terminal, "CAIXA01");
    EXPECT_EQ(f.pre.tipo_movimento, 1);
    EXPECT_TRUE(aberto(1)); // the pre-sale about to be saved holds it

    Tfrmidpre g;
    g.FormActivate();
    {
        DialogResponderScope d;
        g.edtcodigo->setText("77");
        g.edtcodigoEnter();
        EXPECT_EQ(textos(d), QStringList{"Código de usuário digitado inválido!"});
        EXPECT_TRUE(g.edtcodigo->text().isEmpty());
    }
    g.edtcodigo->setText("2");
    g.edtcodigoEnter();
    {
        DialogResponderScope d; // the card list left with ESC
        g.btlancarClick();
        EXPECT_EQ(textos(d), (QStringList{"Identificador ou código de barras inválido! Necessário selecionar.",
                                          "Cartões de Pré Venda"}));
    }
    g.edtbarra->setText("7891234567895");
    {
        DialogResponderScope d; // declined: the form stays
        g.btlancarClick();
        EXPECT_EQ(g.result(), 0);
    }
    {
        DialogResponderScope d(sim);
        g.btlancarClick();
        EXPECT_EQ(textos(d), QStringList{"Código de barras inválido ou fora do padrão estabelecido para Pré Vendas! "
                                         "Deseja criar um automático?"});
    }
    EXPECT_EQ(g.result(), QDialog::Accepted);
    EXPECT_TRUE(g.pre.id1.isEmpty());
    EXPECT_TRUE(g.pre.id_pre.isEmpty());
    EXPECT_EQ(g.pre.atendente, 2);
}

// The printed cards: one per card with the shop's picture ("pre.bmp" over
// the caller's logo), the notice, the number, the digits and a code a reader
// reads back.
TEST_P(PreSaleScreens, TheCardReportPrintsEachCardWithItsCode)
{
    NovosCartoesPreVenda(4);
    const QList<QPair<int, QString>> cartoes = CartoesPreVendaParaImprimir();
    ASSERT_EQ(cartoes.size(), 4);
    EXPECT_EQ(CartoesPreVendaParaImprimir(3), (QList<QPair<int, QString>>{{3, codigoDoCartao(3)}}));
    QImage logo(40, 20, QImage::Format_RGB32);
    logo.fill(Qt::blue);
    QImage pre(40, 20, QImage::Format_RGB32);
    pre.fill(Qt::green);

    const auto figuras = [&](const QString& qual) {
        Tqrcartaoprevenda r(QStringLiteral("LOJA DO TESTE"), cartoes, logo);
        const qvreport::PageDocument doc = qvreport::ReportLayout::run(r);
        QList<QColor> cores;
        for (const auto& p : doc.pages)
            for (const auto* i : p.find(QStringLiteral("logo")))
                cores << i->image.pixelColor(0, 0);
        EXPECT_EQ(cores.size(), 4) << qual.toStdString();
        return std::make_pair(cores, doc);
    };
    auto [semPre, doc] = figuras("logo");
    EXPECT_EQ(semPre, QList<QColor>(4, QColor(Qt::blue)));
    ASSERT_TRUE(pre.save(ProgramFolder::file("pre.bmp"), "BMP"));
    EXPECT_EQ(figuras("pre.bmp").first, QList<QColor>(4, QColor(Qt::green)));
    ASSERT_GE(doc.pages.size(), 1u);
    EXPECT_EQ(doc.pages.front().sizePx.toSize(), QSize(794, 1123)); // A4 portrait

    const QString pdf = ProgramFolder::file("temp/cartoes.pdf");
    qvreport::writePdf(doc, pdf);
    const QString texto = qvtest::pdfText(pdf);
    EXPECT_TRUE(texto.contains("Apresente no caixa para a liberação. Na perda avise imediatamente."));
    EXPECT_TRUE(texto.contains("LOJA DO TESTE"));
    QStringList lidos;
    for (int pagina = 1; pagina <= static_cast<int>(doc.pages.size()); ++pagina)
        lidos << qvtest::pdfBarcodes(pdf, pagina);
    for (const auto& [numero, codigo] : cartoes) {
        EXPECT_TRUE(texto.contains(codigo)) << codigo.toStdString();
        EXPECT_TRUE(lidos.contains("EAN-13:" + codigo)) << lidos.join(' ').toStdString();
    }
    EXPECT_EQ(contar("select count(*) from cartao_prevenda where status_impresso=true"), 0);
    if (qEnvironmentVariableIsSet("QV_SCREENSHOTS")) {
        ReportPreviewDialog previa(doc, {});
        previa.resize(1366, 740);
        qvtest::Fotografar(previa, "cartoes_prevenda_impressao.png");
    }
}

namespace {

class QuoteSearch : public PreSaleScreens {
protected:
    // An open quote (or another kind) with a client name and a first observation line.
    void orcamento(int numero, const QString& nome, const QString& obs = QString(), int tipo = 0, bool aberto = true)
    {
        registro(numero, tipo, CodigoInterno(PrefixoCodigoInterno::Orcamento, numero), aberto);
        banco().Exec("update pre set nome=?,obs1_venda=?,liquido=? where numero=?", {nome, obs, numero * 1.5, numero});
    }
    static QList<qint64> listados(Tfrmbuscaorcam& f)
    {
        QList<qint64> n;
        DataSet& t = f.vistas().tblpre;
        for (t.First(); !t.Eof(); t.Next())
            n << t.FieldByName("numero").AsLargeInt();
        t.Last();
        return n;
    }
};

} // namespace

// Typing narrows the list to the quotes with a word starting so in their
// identifiers, client name or observation lines; Backspace widens it again;
// quotes and punctuation typed change nothing but the words searched.
TEST_P(QuoteSearch, TypingNarrowsTheListByWordStarts)
{
    orcamento(10, "ABILIO SOUZA");
    orcamento(11, "MARIA", "ENTREGA ABERTA");
    orcamento(12, "JOSE");
    banco().Exec("update pre set id2='XABC' where numero=12");
    orcamento(13, "ABEL", QString(), 0, false);
    orcamento(14, "ABRAAO", QString(), 1);
    orcamento(15, "D'AGUA LTDA");

    Tfrmbuscaorcam f;
    f.FormActivate();
    EXPECT_EQ(listados(f), (QList<qint64>{10, 11, 12, 15}));
    EXPECT_EQ(f.OrcamentoAtual(), 15);
    QTest::keyClicks(f.dbgridorcam, "ab");
    EXPECT_EQ(f.edtbusca->text(), "AB");
    EXPECT_EQ(listados(f), (QList<qint64>{10, 11}));
    EXPECT_EQ(f.OrcamentoAtual(), 11);
    QTest::keyClick(f.DBGridprodorcam, Qt::Key_Backspace);
    EXPECT_EQ(listados(f), (QList<qint64>{10, 11, 15}));
    QTest::keyClick(f.dbgridorcam, Qt::Key_Backspace);
    EXPECT_EQ(listados(f), (QList<qint64>{10, 11, 12, 15}));
    const struct {
        const char* digitado;
        const char* busca;
        QList<qint64> lista;
    } casos[] = {
        {"D'AGUA", "D'AGUA", {15}},
        {"\"JOSE\"", "JOSE", {12}},
        {"%", "%", {10, 11, 12, 15}},
        {"' OR 1=1 --", "' OR 1=1 --", {}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.digitado);
        f.edtbusca->clear();
        f.Digitar(QString::fromUtf8(c.digitado));
        EXPECT_EQ(f.edtbusca->text(), QString::fromUtf8(c.busca));
        EXPECT_EQ(listados(f), c.lista);
    }

    // The other kinds, and the identifier the sales screen passes.
    Tfrmbuscaorcam g;
    g.tipo_busca = 1;
    g.FormActivate();
    EXPECT_EQ(listados(g), QList<qint64>{14});
    Tfrmbuscaorcam h;
    h.identificador = "xab";
    h.FormActivate();
    EXPECT_EQ(listados(h), QList<qint64>{12});
    if (qEnvironmentVariableIsSet("QV_SCREENSHOTS")) {
        itemPre(15, 1, 2, 12.5);
        itemPre(15, 2, 1, 30);
        f.edtbusca->clear();
        f.Digitar("D");
        qvtest::Fotografar(f, "busca_orcamentos.png");
    }
}

// DEL deletes the quote with its items and add-ons, F6 archives it (its
// rows kept, the quotes button no longer finds it); without a quote each
// key says so; ENTER leaves the quote for the caller, ESC none.
TEST_P(QuoteSearch, DeleteArchiveAndChoose)
{
    orcamento(10, "ANA");
    const int item = itemPre(10, 1, 1, 10);
    complementoPre(10, item, "SEM CEBOLA", 0);
    orcamento(11, "BIA");
    itemPre(11, 2, 1, 20);
    orcamento(12, "CIDA");

    Tfrmbuscaorcam f;
    f.FormActivate();
    ASSERT_TRUE(f.vistas().tblpre.Locate("numero", 10));
    {
        DialogResponderScope d; // declined
        QTest::keyClick(f.dbgridorcam, Qt::Key_Delete);
        EXPECT_EQ(textos(d), QStringList{"O orçamento selecionado será excluído ?!"});
    }
    EXPECT_EQ(contar("select count(*) from pre where numero=10"), 1);
    ASSERT_TRUE(f.vistas().tblpre.Locate("numero", 10));
    {
        DialogResponderScope d(sim);
        QTest::keyClick(f.dbgridorcam, Qt::Key_Delete);
    }
    EXPECT_EQ(contar("select count(*) from pre where numero=10"), 0);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=10"), 0);
    EXPECT_EQ(contar("select count(*) from pre3 where numero=10"), 0);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=11"), 1);

    ASSERT_TRUE(f.vistas().tblpre.Locate("numero", 11));
    {
        DialogResponderScope d(sim);
        QTest::keyClick(f.dbgridorcam, Qt::Key_F6);
        EXPECT_EQ(textos(d), QStringList{"O orçamento selecionado será arquivado ?!"});
    }
    EXPECT_EQ(listados(f), QList<qint64>{12});
    EXPECT_EQ(contar("select count(*) from pre where numero=11 and status=false"), 1);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=11"), 1);
    // The quotes button reading the archived quote's code finds nothing to load.
    TelasAbas::InstalarBuscaOrcamento([](const QString&) { return QString(); });
    BuscarOrcamentos(CodigoInterno(PrefixoCodigoInterno::Orcamento, 11));
    EXPECT_EQ(contarLocal("select count(*) from vendanfce"), 0);

    QTest::keyClick(f.dbgridorcam, Qt::Key_Return);
    EXPECT_EQ(f.result(), QDialog::Accepted);
    EXPECT_EQ(f.Escolhido(), "12");

    banco().Exec("update pre set status=false where numero=12");
    Tfrmbuscaorcam vazio;
    vazio.FormActivate();
    {
        DialogResponderScope d;
        for (const auto tecla : {Qt::Key_Delete, Qt::Key_F6, Qt::Key_F5, Qt::Key_F7, Qt::Key_F2})
            QTest::keyClick(vazio.dbgridorcam, tecla);
        EXPECT_EQ(
            textos(d),
            (QStringList{"Não existe um orçamento selecionado para apagar !",
                         "Não existe um orçamento selecionado para arquivar !", "Não existe orçamento para imprimir !",
                         "Não existe orçamento para imprimir !", "Não existe orçamento para imprimir !"}));
    }
    EXPECT_TRUE(QDir(ProgramFolder::file("temp")).entryList({"orc-*"}).isEmpty());

    // Modal, as the quotes button opens it: ENTER the quote, ESC none.
    banco().Exec("update pre set status=true where numero=12");
    for (const auto tecla : {Qt::Key_Return, Qt::Key_Escape}) {
        DialogResponderScope d([tecla](DialogRequest& r) {
            if (auto* b = qobject_cast<Tfrmbuscaorcam*>(r.dialog.data()))
                QTest::keyClick(b->dbgridorcam, tecla);
        });
        EXPECT_EQ(BuscarOrcamentoNaTela(QString()), tecla == Qt::Key_Return ? "12" : "");
    }
}

// F2 writes the quote as temp/orc-<n>.pdf, hands it to the composer with the
// shop's subject and panel, and removes it once the composer is closed.
TEST_P(QuoteSearch, TheQuoteIsMailedAsAPdfThatIsRemovedAfterwards)
{
    banco().Exec("update sistema set cnpj='12345678000195',razao='LOJA TESTE LTDA'");
    orcamento(10, "ANA");
    itemPre(10, 1, 2, 10);
    Tfrmbuscaorcam f;
    f.FormActivate();
    const QString arquivo = ProgramFolder::file("temp/orc-10.pdf");
    QString texto;
    QStringList anexos;
    QString assunto, painel;
    {
        DialogResponderScope d([&](DialogRequest& r) {
            if (auto* c = qobject_cast<Tfrmemailnfce*>(r.dialog.data())) {
                anexos = c->arquivos_anexo;
                assunto = c->assunto;
                painel = c->painel->text();
                texto = qvtest::pdfText(arquivo);
            }
        });
        QTest::keyClick(f.dbgridorcam, Qt::Key_F2);
        EXPECT_EQ(d.names(), QStringList{"Tfrmemailnfce"});
    }
    EXPECT_EQ(anexos, QStringList{arquivo});
    EXPECT_EQ(assunto, QString::fromUtf8("ORÇAMENTO - 12345678000195 LOJA TESTE LTDA"));
    EXPECT_EQ(painel, QString::fromUtf8("ORÇAMENTO PARA CLIENTE"));
    EXPECT_TRUE(texto.contains("ORCAMENTO Nr.:")) << texto.toStdString();
    EXPECT_FALSE(QFile::exists(arquivo));
}

namespace {

class PreSaleUtility : public PreSaleScreens {
protected:
    void SetUp() override
    {
        PreSaleScreens::SetUp();
        if (!dbs_)
            return;
        relogio_.emplace(QDateTime(QDate(2026, 12, 15), QTime(10, 0)));
    }
    void TearDown() override
    {
        relogio_.reset();
        PreSaleScreens::TearDown();
    }
    void data(int numero, const QDate& dia) { banco().Exec("update pre set data=? where numero=?", {dia, numero}); }
    static QList<qint64> listados(Tfrmutilprevendas& u)
    {
        QList<qint64> n;
        DataSet& t = u.vistas().tblpre;
        for (t.First(); !t.Eof(); t.Next())
            n << t.FieldByName("numero").AsLargeInt();
        t.First();
        return n;
    }
    std::optional<ClockOverride> relogio_;
};

} // namespace

// "Id:" and "Cód. Barras" narrow the open pre-sales; a card's code typed as
// identifier moves to the barcode field and its search stays in force;
// typed quotes or wildcards are only text. F3 deletes the pre-sale with its
// items and frees its card in the same transaction.
TEST_P(PreSaleUtility, TheOpenListIsSearchedAndDeletingFreesTheCard)
{
    NovosCartoesPreVenda(2);
    banco().Exec("update cartao_prevenda set aberto=true");
    preVenda(20, codigoDoCartao(1), QString::fromUtf8("Ç1"), "", 30);
    preVenda(21, codigoDoCartao(2), QString::fromUtf8("Ç2"), "", 12);
    preVenda(22, "", QString::fromUtf8("Ç77"), "", 8);
    preVenda(23, "", QString::fromUtf8("Ç7"), "", 5);
    banco().Exec("update pre set status=false where numero=23");
    const int item = itemPre(21, SaleCatalogue::kArroz, 1, 12);
    complementoPre(21, item, "GELO", 0);

    Tfrmutilprevendas u;
    u.FormActivate();
    EXPECT_EQ(listados(u), (QList<qint64>{20, 21, 22}));
    EXPECT_EQ(u.edtprevendas->text(), "3");
    // The identifiers as typed: the table's "Ç" mark is not shown.
    QStringList identificadores;
    const QAbstractItemModel* m = u.DBGridprevendas->model();
    for (int c = 0; c < m->columnCount(); ++c)
        if (m->headerData(c, Qt::Horizontal).toString() == "Identificador")
            for (int r = 0; r < m->rowCount(); ++r)
                identificadores << m->data(m->index(r, c)).toString();
    EXPECT_EQ(identificadores, (QStringList{"1", "2", "77"}));
    EXPECT_EQ(u.edtconsumo->text(), "50,00");
    EXPECT_EQ(u.edttotal_marcado->text(), "0,00");
    const struct {
        const char* campo;
        QString texto;
        QList<qint64> lista;
    } casos[] = {
        {"edtidprevenda", "7", {22}},
        {"edtidprevenda", "%", {}},
        {"edtidprevenda", "1' OR '1'='1", {}},
        {"edtidprevenda", "", {20, 21, 22}},
        {"edtcodbarra", "5710000000", {20, 21}},
        {"edtcodbarra", "", {20, 21, 22}},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.campo + (" " + c.texto.toStdString()));
        u.findChild<QLineEdit*>(c.campo)->setText(c.texto);
        EXPECT_EQ(listados(u), c.lista);
    }
    u.edtidprevenda->setText(codigoDoCartao(2));
    EXPECT_TRUE(u.edtidprevenda->text().isEmpty());
    EXPECT_EQ(u.edtcodbarra->text(), codigoDoCartao(2));
    EXPECT_EQ(listados(u), QList<qint64>{21});
    if (qEnvironmentVariableIsSet("QV_SCREENSHOTS")) {
        u.edtcodbarra->clear();
        itemPre(20, SaleCatalogue::kArroz, 2, 15);
        const int pago = itemPre(20, SaleCatalogue::kArroz, 1, 9, 2);
        banco().Exec("update pre1 set descricao='REFRIGERANTE 2L' where item=?", {pago});
        u.vistas().tblpre.Locate("numero", 20);
        qvtest::Fotografar(u, "utilitario_prevendas.png");
        u.edtcodbarra->setText(codigoDoCartao(2));
    }

    {
        DialogResponderScope d(sim);
        QTest::keyClick(u.DBGridprevendas, Qt::Key_F3);
        EXPECT_EQ(textos(d), QStringList{"A Pré venda selecionada será excluída ?!"});
    }
    EXPECT_EQ(contar("select count(*) from pre where numero=21"), 0);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=21"), 0);
    EXPECT_EQ(contar("select count(*) from pre3 where numero=21"), 0);
    EXPECT_FALSE(aberto(2));
    EXPECT_TRUE(aberto(1));
}

// Items marked here are what ENTER loads; paying them leaves the pre-sale
// open with the rest. DEL deactivates an active item and refuses a paid one.
TEST_P(PreSaleUtility, MarkedItemsLoadAloneAndPaidItemsCannotBeDeactivated)
{
    preVenda(30, codigoDoCartao(5), QString::fromUtf8("Ç5"), "", 35);
    const int a = itemPre(30, SaleCatalogue::kArroz, 1, 10);
    const int b = itemPre(30, SaleCatalogue::kArroz, 1, 25);
    const int pago = itemPre(30, SaleCatalogue::kArroz, 1, 5, 2);

    Tfrmutilprevendas u;
    u.FormActivate();
    ASSERT_TRUE(u.vistas().tblpre1.Locate("item", pago));
    {
        DialogResponderScope d;
        QTest::keyClick(u.DBGridprodprevenda, Qt::Key_Delete);
        QTest::keyClick(u.DBGridprodprevenda, Qt::Key_Space);
        EXPECT_EQ(textos(d), (QStringList{"Este ítem não pode ser desativado !",
                                          "Este item não pode ser selecionado. Já houve pagamento ou exclusão !"}));
    }
    ASSERT_TRUE(u.vistas().tblpre1.Locate("item", b));
    QTest::keyClick(u.DBGridprodprevenda, Qt::Key_Space);
    EXPECT_EQ(u.edttotal_marcado->text(), "25,00");
    QTest::keyClick(u.DBGridprodprevenda, Qt::Key_Return);
    EXPECT_EQ(u.result(), QDialog::Accepted);
    EXPECT_EQ(contarLocal("select count(*) from vendanfce"), 1);
    EXPECT_EQ(contarLocal("select count(*) from vendanfce where PRE_Item=?", {b}), 1);

    addPayment("DINHEIRO", 0, 25);
    ASSERT_TRUE(GravarVenda(false));
    EXPECT_EQ(status(b), 2);
    EXPECT_EQ(status(a), 0);
    EXPECT_EQ(contar("select count(*) from pre where numero=30 and status=true"), 1);

    Tfrmutilprevendas v;
    v.FormActivate();
    ASSERT_TRUE(v.vistas().tblpre1.Locate("item", a));
    {
        DialogResponderScope d(sim);
        v.btapagaritemClick();
        EXPECT_EQ(textos(d), QStringList{"O ítem selecionado será desativado ?!"});
    }
    EXPECT_EQ(status(a), 1);
    EXPECT_EQ(v.btapagaritem->text(), "DEL - Reativar");
}

// F8 shows the closed pre-sales of this month; the barcode narrows them;
// an invalid date becomes the month's first or last day; a client that does
// not exist is refused and both client fields emptied; ESC goes back.
TEST_P(PreSaleUtility, TheClosedPageListsThePeriodBarcodeAndClient)
{
    preVenda(40, codigoDoCartao(1), QString::fromUtf8("Ç1"), "", 10);
    preVenda(41, codigoDoCartao(1), QString::fromUtf8("Ç1"), "", 20);
    preVenda(42, codigoDoCartao(2), QString::fromUtf8("Ç2"), "", 40);
    preVenda(43, codigoDoCartao(1), QString::fromUtf8("Ç1"), "", 80);
    preVenda(44, codigoDoCartao(1), QString::fromUtf8("Ç1"), "", 160);
    banco().Exec("update pre set status=false where numero in (41,42,43)");
    data(41, QDate(2026, 12, 1));
    data(42, QDate(2026, 12, 31));
    data(43, QDate(2026, 11, 30));
    banco().Exec("update pre set codigo=? where numero=42", {SaleCatalogue::kClienteLimite});

    Tfrmutilprevendas u;
    u.FormActivate();
    QTest::keyClick(u.edtidprevenda, Qt::Key_F8);
    EXPECT_EQ(u.pgprevendas->currentWidget(), u.tsfechados);
    EXPECT_FALSE(u.pgprevendas->isTabVisible(0));
    EXPECT_EQ(u.dtiniprevenda->text(), "01/12/2026");
    EXPECT_EQ(u.dtfimprevenda->text(), "31/12/2026");
    EXPECT_EQ(listados(u), (QList<qint64>{41, 42}));
    EXPECT_EQ(u.edtprevendasfechadas->text(), "2");
    EXPECT_EQ(u.edtconsumofechado->text(), "60,00");
    u.edtcodbarrafechado->setText(codigoDoCartao(1));
    EXPECT_EQ(listados(u), QList<qint64>{41});
    EXPECT_EQ(u.edtprevendasfechadas->text(), "1");
    u.edtcodbarrafechado->clear();
    u.edtidprevendafechada->setText(codigoDoCartao(2));
    EXPECT_EQ(u.edtcodbarrafechado->text(), codigoDoCartao(2));
    EXPECT_EQ(listados(u), QList<qint64>{42});
    u.edtcodbarrafechado->clear();

    u.dtiniprevenda->setText("31/02/2026");
    u.SairData(u.dtiniprevenda);
    EXPECT_EQ(u.dtiniprevenda->text(), "01/12/2026");
    u.dtfimprevenda->setText("99/99/9999");
    u.SairData(u.dtfimprevenda);
    EXPECT_EQ(u.dtfimprevenda->text(), "31/12/2026");
    u.dtiniprevenda->setText("01/11/2026");
    u.SairData(u.dtiniprevenda);
    EXPECT_EQ(listados(u), (QList<qint64>{41, 42, 43}));

    {
        DialogResponderScope d;
        u.edtcodigo->setText("9999");
        QTest::keyClick(u.edtcodigo, Qt::Key_Return);
        EXPECT_EQ(textos(d), QStringList{"Cliente não encontrado !!"});
    }
    EXPECT_TRUE(u.edtcodigo->text().isEmpty());
    EXPECT_TRUE(u.edtnome->text().isEmpty());
    u.edtcodigo->setText(QString::number(SaleCatalogue::kClienteLimite));
    u.edtcodigoEnter();
    EXPECT_FALSE(u.edtnome->text().isEmpty());
    EXPECT_EQ(listados(u), QList<qint64>{42});
    if (qEnvironmentVariableIsSet("QV_SCREENSHOTS"))
        qvtest::Fotografar(u, "utilitario_prevendas_fechadas.png");

    QTest::keyClick(u.DBGridprevendasfechadas, Qt::Key_Escape);
    EXPECT_EQ(u.pgprevendas->currentWidget(), u.tsabertos);
    EXPECT_EQ(listados(u), (QList<qint64>{40, 44}));
    EXPECT_EQ(u.result(), 0);
}

QV_INSTANTIATE_BOTH_ENGINES(PreSaleScreens);
QV_INSTANTIATE_BOTH_ENGINES(PreSaleUtility);
QV_INSTANTIATE_BOTH_ENGINES(QuoteSearch);
