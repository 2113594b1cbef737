// The NF-e manager driven without a window on both engines: the filter and
// its totals, the quick search, the row colours, the refusals of its
// buttons, the delete and the status toggle; then, against the fake tax
// authority, the query, the cancellation screen with its reprint, and the
// voiding dialog of both models.
#include "core/DailyLog.h"
#include "fiscal/base/DFeSSL.h"
#include "core/FileRoutines.h"
#include "core/ui/ModalDialogs.h"
#include "nfce/OperacoesGerenciadorNFCe.h"
#include "core/TableVersion.h"
#include "core/Transaction.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/ItensDoXMLNFe.h"
#include "nfe55/MontagemNFe.h"
#include "nfe55/ParticaoNFe.h"
#include "nfe55/TransmissaoNFe.h"
#include "nfe55/ui/InstalarTelasNFe.h"
#include "nfe55/ui/uanular.h"
#include "nfe55/ui/ucancelanfe.h"
#include "nfe55/ui/ucce.h"
#include "nfe55/ui/ugerenciador.h"
#include "pos/TerminalState.h"
#include "tests/nfe55/DANFeGravador.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/support/FakeEventService.h"
#include "tests/support/FakeSefazCadastroCscDistribuicao.h"
#include "tests/support/Fotografia.h"
#include "tests/support/FusoDaMaquina.h"
#include "tests/support/PdfTools.h"
#include "tests/support/TestCertificates.h"
#include "platform/report/PageRenderer.h"
#include "platform/report/PdfOutput.h"
#include "platform/report/PrintJob.h"

#include <QImage>
#include <QTimeZone>
#include <QLineEdit>
#include <QMap>
#include <QPainter>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QRegularExpression>
#include <QScrollBar>
#include <QTableView>
#include <QTest>

#include <map>

#include <gtest/gtest.h>

using qvtest::DocumentoTeste;

namespace {

using qvtest::alertas;
using qvtest::responde;

// The fixture the tests build on. SetUp puts recorders in place of the printed DANFE and of the
// event service, a test stores documents and drives the form through its buttons and keys, and the
// results are read from three sides: the database rows, the alerts shown and the requests the fake
// authority received. Tests call the click handlers directly or send keys to the grid, so no event
// loop runs between an action and its checks.
class NFeNoGerenciador : public qvtest::NFeShop {
protected:
    void SetUp() override
    {
        NFeShop::SetUp();
        // Without databases the base set nothing up, so dbs_ is the sign to stop here. The return
        // leaves just this body; a derived SetUp goes on after calling this one and has to make
        // the same check itself, as ListaNFe does.
        if (!dbs_)
            return;
        danfe_ = std::make_unique<qvtest::DANFeGravador>();
        dmfiscal().nfe().SetDANFE(danfe_.get());
        // The raw pointer is taken before the move because sefaz_ owns the service afterwards.
        // eventos_ therefore points into sefaz_ and may be used only while that object lives; the
        // tests script refusals and read the received events through it.
        auto eventos =
            std::make_unique<qvtest::EventosQueCancelam>(qvtest::ac().certificate().certificatePem(), autorizadora_);
        eventos_ = eventos.get();
        sefaz_->addService(std::move(eventos));
        addVoidingRegistryServices(*sefaz_);
        // The printer name is a marker: the cancellation test expects the recorder to have been
        // given this same "laser1" for the event it prints.
        setPath("NFe_Impressora_Padrao_Nome", "laser1");
    }
    void TearDown() override
    {
        // The order matters. The form goes first, while the databases it reads are still open.
        // Then the component gets its own DANFE back, because danfe_ dies with this fixture and
        // the component would be left holding a pointer to a destroyed recorder. The base takes
        // down the rest last.
        form_.reset();
        if (dbs_)
            dmfiscal().nfe().SetDANFE(dmfiscal().danfe());
        NFeShop::TearDown();
    }

    // The form is made at the first call and kept for the whole test. FormActivate already lists
    // the current period, so rows stored before that call show at once, while rows written later
    // need btaplicarClick before sobre can find them. That is why the tests refresh the list after
    // changing the database directly.
    Tfrmgerenciador& form()
    {
        if (!form_) {
            form_ = std::make_unique<Tfrmgerenciador>();
            form_->FormActivate();
        }
        return *form_;
    }
    // The `numero` of every listed row, in the list's order.
    QList<int> listados()
    {
        // Walking the list moves its cursor, and First at the end leaves it on the first row, not
        // where it was. A caller that was standing on a row has to go back to it with sobre.
        QList<int> r;
        DataSet& t = form().tblnfe();
        for (t.First(); !t.Eof(); t.Next())
            r << t.FieldByName(QStringLiteral("numero")).AsInteger();
        t.First();
        return r;
    }
    // ASSERT_TRUE needs a function that returns nothing, and it leaves this helper, not the test
    // that called it. The row must already be in the list under the filter last applied.
    void sobre(int numero) { ASSERT_TRUE(form().tblnfe().Locate(QStringLiteral("numero"), numero)); }

    // A document of 100,00 paid in cash, not numbered yet, issued today.
    int documentoNovo()
    {
        // The number 0 stands for "not numbered yet", so that the transmission gives the note its
        // number. The single instalment equals the note's 100,00, and the file column is set to
        // null so that the row starts with no file made earlier.
        DocumentoTeste d = documentoSimples();
        d.nfe["nNF"] = 0;
        d.parcelas = {parcela("DINHEIRO", 100, Clock::today())};
        d.nfe["Arquivo_XML_Antes_de_Enviar"] = QVariant();
        return documento(d);
    }
    // A document authorized by the fake: its `numero`.
    int autorizado()
    {
        // EXPECT is used since an ASSERT cannot stand in a function returning a value: a note that
        // was not authorized is reported here, but its id still goes back to the test. The
        // transmission shows its effect in the row, which is read again from the database.
        const int numero = documentoNovo();
        TransmitirNFe(numero);
        EXPECT_TRUE(coluna("nfe", "enviada", numero).toBool());
        return numero;
    }
    // The tests run over two kinds of archive. With servidor_ the files lie in the folder the fake
    // file server keeps for the remote path; without it they lie in the LAN folder itself. Either
    // way the result is a path a test can read, delete or check with plain file calls.
    QString arquivoLocal(const QString& nome) const
    {
        if (servidor_)
            return QString::fromStdString(servidor_->local(PastaXMLNFe().toStdString(), nome.toStdString()).string());
        return LanFiles::caminhoLocal(PastaXMLNFe(), nome);
    }
    // Returns copies of the requests whose XML root is `raiz`, in the order they were received.
    // The authority keeps what came earlier in the test, so a caller either takes back() for the
    // latest or notes the size beforehand and looks from there on.
    std::vector<qvtest::FakeSefazRequest> pedidos(const char* raiz) const
    {
        std::vector<qvtest::FakeSefazRequest> r;
        for (const auto& q : sefaz_->requests())
            if (q.requestRoot == raiz)
                r.push_back(q);
        return r;
    }
    // The file is chosen by the program's clock, so under a ClockOverride this reads the log of
    // the pretended day. Once the override has ended, lines written under it have to be looked up
    // by their own date, as the test of the refused archive does for its letter.
    static QString log() { return LeArquivoTexto(DailyLog::fileFor(Clock::today())); }
    // F8 on the row `numero` with the file `arquivo` chosen and every
    // question confirmed: the alerts shown.
    QStringList importa(const QString& arquivo, int numero)
    {
        // The list is refreshed first because callers change rows directly in the database. The
        // file choice arrives as a request named "AbreArquivo" and is answered with the path; any
        // other dialog has its btok pressed, if it has one. The responder must exist before the
        // key is sent, since the dialogs open while keyClick is still running.
        form().btaplicarClick();
        sobre(numero);
        DialogResponderScope dialogos([&arquivo](DialogRequest& r) {
            if (r.name == "AbreArquivo")
                r.answer = arquivo;
            else if (r.dialog)
                if (auto* ok = r.dialog->findChild<QPushButton*>(QStringLiteral("btok")))
                    ok->click();
        });
        QTest::keyClick(form().dbgridnf, Qt::Key_F8);
        return alertas(dialogos);
    }

    // Members are destroyed in reverse order, which would make the form outlive the recorder below
    // it. TearDown resets it by hand so that this never decides anything.
    std::unique_ptr<Tfrmgerenciador> form_;
    std::unique_ptr<qvtest::DANFeGravador> danfe_;
    qvtest::EventosQueCancelam* eventos_ = nullptr;
};

// Five documents of March 2026 (one of February) in every situation.
class ListaNFe : public NFeNoGerenciador {
protected:
    // The middle of March makes the default period the month that holds five of the documents. It
    // is also what an unreadable start date falls back to: the first day of this month.
    static inline const QDate kHoje{2026, 3, 15};
    void SetUp() override
    {
        NFeNoGerenciador::SetUp();
        if (!dbs_)
            return;
        // The clock is fixed after the base is ready and before the form exists, because the form
        // takes its default dates from it when it is activated. Without this the lists would
        // depend on the day the tests run.
        relogio_ = std::make_unique<ClockOverride>(kHoje);
        // Stores one document made from the simple one. The entries of `extra` are applied last,
        // so they may replace a value set just above: the first document starts with nNF 0 and
        // ends with 40. Day 0 does not mean a day of March but 20 February, outside the default
        // period.
        auto doc = [this](int cNF, int dia, const char* natOp, int codigo, const char* nome, QVariantMap extra,
                          std::vector<QVariantMap> itens) {
            DocumentoTeste d = documentoSimples();
            d.nfe["cNF"] = cNF;
            d.nfe["nNF"] = 0;
            d.nfe["dEmi"] = dia > 0 ? QDate(2026, 3, dia) : QDate(2026, 2, 20);
            d.nfe["natOp"] = natOp;
            d.nfe["codigo"] = codigo;
            d.nfe["nome"] = nome;
            for (auto i = extra.cbegin(); i != extra.cend(); ++i)
                d.nfe[i.key()] = i.value();
            d.itens = std::move(itens);
            return documento(d);
        };
        // One unit at the price `total`, so quantity times value is the figure wanted. The call is
        // qualified because this lambda has the same name as the fixture's function.
        auto item = [](double total, QVariant naocobrar) {
            QVariantMap i = NFeShop::item(qvtest::SaleCatalogue::kArroz, 1, total);
            i["naocobrar"] = naocobrar;
            return i;
        };
        // The figures are meant to be added by hand: 100 of products, 10 of freight and 5 of
        // expenses make 115. Its two items, 60 and 40, are both marked as not charged and alone
        // give the 100,00 expected in the "without payment" total.
        enviada_ = doc(12345, 2, "VENDA DE MERCADORIA", 10, "CLIENTE COM LIMITE",
                       {{"enviada", true},
                        {"nNF", 40},
                        {"Total_ICMSTot_vProd", 100.0},
                        {"Total_ICMSTot_vFrete", 10.0},
                        {"Total_ICMSTot_vOutro", 5.0},
                        {"Total_ICMSTot_vNF", 115.0}},
                       {item(60, true), item(40, true)});
        // Its cNF 12999 shares the first two digits with 12345 of the document before and differs
        // at the third, so typing "12" stops at the first and a further 9 has to move on to this
        // one. It has no items and adds nothing to the items not charged.
        cancelada_ = doc(
            12999, 3, "DEVOLUCAO", 11, "MARIA DA SILVA",
            {{"enviada", true}, {"cancelada", true}, {"Total_ICMSTot_vProd", 50.0}, {"Total_ICMSTot_vNF", 50.0}}, {});
        // Both flags are stored as null, not false, so a filter that just compared with false
        // would lose this row. Its cNF 31215 contains "12" without beginning with it, and its item
        // is charged, which keeps 30,00 out of the total without payment.
        naoEnviada_ = doc(31215, 4, "VENDA A PRAZO", 0, "JOSE SILVA",
                          {{"enviada", QVariant()},
                           {"cancelada", QVariant()},
                           {"Total_ICMSTot_vProd", 30.0},
                           {"Total_ICMSTot_vNF", 30.0}},
                          {item(30, false)});
        inutilizada_ = doc(55555, 5, "VENDA", 0, "", {{"inutilizada", true}}, {});
        contingencia_ = doc(66666, 6, "REMESSA", 0, "", {{"enviada_contingencia", true}}, {});
        // The document outside the period. It is sent and belongs to client 10, like the first
        // one, so only its date keeps it out of those filters, and its 999,00 would stand out in
        // any total or printed list that took it in.
        doc(77777, 0, "VENDA", 10, "CLIENTE COM LIMITE", {{"enviada", true}, {"Total_ICMSTot_vProd", 999.0}}, {});
    }
    void TearDown() override
    {
        // The form is destroyed while the clock is still the pretended one, and the clock is given
        // back before the base ends. The base resets form_ once more, which does nothing on a null
        // pointer.
        form_.reset();
        relogio_.reset();
        NFeNoGerenciador::TearDown();
    }

    std::unique_ptr<ClockOverride> relogio_;

public:
    // These ids are public because the tests form pointers such as &ListaNFe::enviada_. Each
    // TEST_P is a class derived from this one, and C++ does not let a derived class form a pointer
    // to a protected member through the base's name.
    int enviada_ = 0, cancelada_ = 0, naoEnviada_ = 0, inutilizada_ = 0, contingencia_ = 0;
};

} // namespace

TEST_P(ListaNFe, FilterSelectsBySituationNatureAndRecipient)
{
    // The expected rows are pointers to the fixture's members because the ids exist only after
    // SetUp has stored the documents. The situation codes follow from the cases: 0 cancelled, 1
    // sent, 2 not sent, 3 every situation. The comparison is by list, so the order by date is
    // checked too.
    struct Caso {
        const char* nome;
        int situacao;
        const char* natureza;
        const char* codigo;
        const char* cliente;
        const char* inicio;
        std::vector<int ListaNFe::*> esperados;
    };
    // Each text is chosen so that a wrong search gives a different list. "PRAZO" stands in the
    // middle of "VENDA A PRAZO" and must find nothing. "%" passed on as a wildcard would match
    // every nature, and "J_SE" would match JOSE. Code 10 together with the name SILVA must give
    // client 10's note, which has no SILVA in it. With the bad date, the February note, also sent,
    // shows whether the start fell back to 1 March.
    const std::vector<Caso> casos = {
        {"todas",
         3,
         "",
         "",
         "",
         "01/03/2026",
         {&ListaNFe::enviada_, &ListaNFe::cancelada_, &ListaNFe::naoEnviada_, &ListaNFe::inutilizada_,
          &ListaNFe::contingencia_}},
        {"canceladas", 0, "", "", "", "01/03/2026", {&ListaNFe::cancelada_}},
        {"enviadas", 1, "", "", "", "01/03/2026", {&ListaNFe::enviada_}},
        {"não enviadas, Null incluído",
         2,
         "",
         "",
         "",
         "01/03/2026",
         {&ListaNFe::naoEnviada_, &ListaNFe::inutilizada_, &ListaNFe::contingencia_}},
        {"natureza é prefixo",
         3,
         "VENDA",
         "",
         "",
         "01/03/2026",
         {&ListaNFe::enviada_, &ListaNFe::naoEnviada_, &ListaNFe::inutilizada_}},
        {"natureza do meio não serve", 3, "PRAZO", "", "", "01/03/2026", {}},
        {"% digitado é só um sinal", 3, "%", "", "", "01/03/2026", {}},
        {"_ digitado é só um sinal", 3, "", "", "J_SE", "01/03/2026", {}},
        {"nome contido", 3, "", "", "SILVA", "01/03/2026", {&ListaNFe::cancelada_, &ListaNFe::naoEnviada_}},
        {"código vence o nome", 3, "", "10", "SILVA", "01/03/2026", {&ListaNFe::enviada_}},
        {"data inválida vira o início do mês", 1, "", "", "", "99/99/2026", {&ListaNFe::enviada_}},
    };
    // One form serves the whole table, so each case sets the five fields it may filter by and
    // nothing is left over from the case before. The end date is not touched and stays as the
    // activation set it.
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        Tfrmgerenciador& f = form();
        f.setStatus(c.situacao);
        f.edtnatureza->setText(QString::fromUtf8(c.natureza));
        f.edtcodigo->setText(QString::fromUtf8(c.codigo));
        f.edtnome->setText(QString::fromUtf8(c.cliente));
        f.edtdti->setText(QString::fromUtf8(c.inicio));
        f.btaplicarClick();
        QList<int> esperados;
        for (int ListaNFe::*m : c.esperados)
            esperados << this->*m;
        EXPECT_EQ(listados(), esperados);
    }
    // February alone: the document of the month before.
    form().setStatus(3);
    form().edtnatureza->clear();
    form().edtcodigo->clear();
    form().edtnome->clear();
    // Here both ends of the period are given. Only the count is checked, because the id of the
    // February document is not kept by the fixture.
    form().edtdti->setText("01/02/2026");
    form().edtdtf->setText("28/02/2026");
    form().btaplicarClick();
    EXPECT_EQ(listados().size(), 1);
}

TEST_P(ListaNFe, TotalsQuickSearchAndColours)
{
    // No filter is applied: the figures are those of the list the activation made. Products are
    // 100 + 50 + 30 = 180 and the note totals 115 + 50 + 30 = 195, so the cancelled note is
    // counted with the others.
    Tfrmgerenciador& f = form();
    // Items not charged: all of the first document's; the second has none.
    EXPECT_EQ(f.edtvlprodsempgto->text().trimmed(), "100,00");
    EXPECT_EQ(f.edtvlprod->text().trimmed(), "180,00");
    EXPECT_EQ(f.edtvlfrete->text().trimmed(), "10,00");
    EXPECT_EQ(f.edtvldespesas->text().trimmed(), "5,00");
    EXPECT_EQ(f.edttotalnf->text().trimmed(), "195,00");

    // "12" typed in the list: the first row whose cNF begins with 12.
    f.tblnfe().Last();
    QTest::keyClicks(f.dbgridnf, "12");
    EXPECT_EQ(f.edtbusca->text(), "12");
    EXPECT_EQ(f.tblnfe().FieldByName("numero").AsInteger(), enviada_);
    QTest::keyClick(f.dbgridnf, Qt::Key_9);
    EXPECT_EQ(f.tblnfe().FieldByName("numero").AsInteger(), cancelada_);
    QTest::keyClick(f.dbgridnf, Qt::Key_Backspace);
    EXPECT_EQ(f.edtbusca->text(), "12");

    // The colours: orange last wins; the selection over everything.
    const QPalette p;
    const QColor laranja(255, 165, 0);
    struct Cor {
        const char* nome;
        EstadoLinhaNFe estado;
        bool selecionada;
        std::optional<QColor> fundo, fonte;
    };
    const std::vector<Cor> cores = {
        {"enviada e cancelada", {true, true, false, false}, false, QColor(Qt::yellow), std::nullopt},
        {"enviada", {true, false, false, false}, false, std::nullopt, std::nullopt},
        {"não enviada", {false, false, false, false}, false, std::nullopt, QColor(Qt::red)},
        {"inutilizada", {false, false, true, false}, false, QColor(Qt::red), QColor(Qt::white)},
        {"contingência", {false, false, false, true}, false, laranja, QColor(Qt::white)},
        {"inutilizada em contingência", {false, false, true, true}, false, laranja, QColor(Qt::white)},
        {"selecionada",
         {true, true, false, false},
         true,
         p.color(QPalette::Active, QPalette::Highlight),
         QColor(Qt::white)},
    };
    for (const Cor& c : cores) {
        SCOPED_TRACE(c.nome);
        const CoresLinhaNFe r = CoresDaLinhaNFe(c.estado, c.selecionada, p);
        EXPECT_EQ(r.fundo, c.fundo);
        EXPECT_EQ(r.fonte, c.fonte);
    }
    // Pictures are taken only when the variable names a folder. Without it the block is skipped
    // and the test checks the same things.
    if (!qgetenv("QV_SCREENSHOTS").isEmpty()) {
        f.resize(1300, 720);
        qvtest::Fotografar(f, "gerenciador-nfe.png");
    }
}

// The items grid shows each item's whole CFOP (the figure of its note's
// direction and destination before the three typed, or the one its note
// wrote when it was rebuilt from the XML) and its quantity with three
// decimals.
TEST_P(ListaNFe, TheItemsShowTheWholeCfopAndTheirQuantities)
{
    // The note has to be stored before form() is called for the first time, since the activation
    // makes the list. In the row tpNF 1 is an entry, and the recipient is in another state than
    // the shop, so the three typed digits 102 are shown as 2102. The second item carries its own
    // whole CFOP, 2949, which must win over that derivation.
    DocumentoTeste d = documentoSimples();
    d.nfe["dEmi"] = QDate(2026, 3, 8);
    d.nfe["tpNF"] = 1;
    d.nfe["uf"] = "RJ";
    d.nfe["cidade"] = "RIO DE JANEIRO";
    d.itens = {item(qvtest::SaleCatalogue::kArroz, 2.5, 10), item(qvtest::SaleCatalogue::kArroz, 10, 1)};
    d.itens[1]["cfop_completa"] = "2949";
    const int entrada = documento(d);
    Tfrmgerenciador& f = form();
    const QAbstractItemModel* m = f.DBGridprodnf->model();
    // Columns are found by their titles, so moving or adding columns does not disturb the test.
    // The texts come back in the grid's order, here the CFOP before the quantity.
    const auto colunas = [m](int linha) {
        QStringList r;
        for (int c = 0; c < m->columnCount(); ++c) {
            const QString titulo = m->headerData(c, Qt::Horizontal).toString();
            if (titulo == QStringLiteral("CFOP") || titulo == QStringLiteral("Qtde"))
                r << m->index(linha, c).data().toString();
        }
        return r;
    };
    // Moving to a note is what fills the items grid. The sent note is an exit inside the state,
    // hence 5102; the entry stored above gives 2102 for the same typed digits.
    sobre(enviada_);
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(colunas(0), (QStringList{"5102", "1,000"}));
    sobre(entrada);
    ASSERT_EQ(m->rowCount(), 2);
    EXPECT_EQ(colunas(0), (QStringList{"2102", "2,500"}));
    EXPECT_EQ(colunas(1), (QStringList{"2949", "10,000"}));
}

// The items not charged of the whole list come from one statement under the
// list's filter, not one per listed note.
TEST_P(ListaNFe, TheItemsNotChargedAreOneStatementForTheWholeList)
{
    Tfrmgerenciador& f = form();
    // The observer refers to local variables of the test. This guard takes it off even when the
    // test is left early by a failed ASSERT or an exception, so that no later statement calls into
    // variables that are gone.
    struct SemObservador {
        ~SemObservador() { SetStatementObserver({}); }
    } semObservador;
    int perguntas = 0;
    // Statements are recognised by the condition they contain, whatever the case of the letters.
    // The observer goes on just before the list is applied and off straight after, so the
    // statements of the later checks are not counted. With more than three notes listed, a count
    // of one cannot come from asking note by note.
    SetStatementObserver([&](const Database&, const QString& sql) {
        perguntas += sql.contains(QLatin1String("naocobrar=true"), Qt::CaseInsensitive) ? 1 : 0;
    });
    f.btaplicarClick();
    SetStatementObserver({});
    EXPECT_GT(f.tblnfe().RecordCount(), 3);
    EXPECT_EQ(perguntas, 1);
    EXPECT_EQ(f.edtvlprodsempgto->text().trimmed(), "100,00");
    // Narrowed to a recipient without such items: none.
    f.edtcodigo->setText(QStringLiteral("11"));
    f.btaplicarClick();
    EXPECT_EQ(f.edtvlprodsempgto->text().trimmed(), "0,00");
}

// The notes come with everything the list shows and colours: going over
// every cell of the grid asks the database nothing more.
TEST_P(ListaNFe, TheListShowsItsNotesWithoutAnotherStatement)
{
    Tfrmgerenciador& f = form();
    f.btaplicarClick();
    ASSERT_GT(f.tblnfe().RecordCount(), 3);
    struct SemObservador {
        ~SemObservador() { SetStatementObserver({}); }
    } semObservador;
    QStringList perguntas;
    // The observer is set after the list was applied, so the statements that load it are not
    // recorded. The three roles are the text and the two colours a grid asks for when it paints a
    // cell; the values are thrown away, as only the asking matters. The column count checked
    // beforehand keeps the loop from passing on an empty model.
    SetStatementObserver([&](const Database&, const QString& sql) { perguntas << sql; });
    const QAbstractItemModel& m = *f.dbgridnf->model();
    ASSERT_GT(m.columnCount(), 20);
    for (int r = 0; r < m.rowCount(); ++r)
        for (int c = 0; c < m.columnCount(); ++c)
            for (const int papel : {int(Qt::DisplayRole), int(Qt::BackgroundRole), int(Qt::ForegroundRole)})
                m.data(m.index(r, c), papel);
    EXPECT_TRUE(perguntas.isEmpty()) << perguntas.join(u'\n').toStdString();
}

// A period of more notes than the grid holds at a time: the grid holds part
// of them, while the totals are every note's figures in cents added up, and
// the quick search and the printed list reach notes the grid did not hold.
TEST_P(ListaNFe, APeriodOfManyNotesIsHeldAWindowAtATime)
{
    // 300 sent notes of April 2026, eleven a day (the last on the 28th),
    // each of 2.125 in products, 0.375 of freight, 0.625 of expenses and
    // 3.125 in all: rows of 2,12, 0,38, 0,62 and 3,12 (a half cent to the
    // even cent).
    constexpr int kNotas = 300;
    {
        // Only headers are inserted, straight into the table and in one transaction, as the list
        // and its totals need no items here. With (i - 1) / 11 days added, note 300 falls 27 days
        // after the 1st, and i also gives the note's number, so cNF 500287 is nNF 287.
        Database& banco = dm().dbdados;
        Transaction tx(banco);
        for (int i = 1; i <= kNotas; ++i)
            banco.Exec("insert into nfe (cNF,nNF,dEmi,natOp,nome,Total_ICMSTot_vProd,Total_ICMSTot_vFrete,"
                       "Total_ICMSTot_vOutro,Total_ICMSTot_vNF,enviada) values (?,?,?,?,?,?,?,?,?,?)",
                       {500000 + i, i, QDate(2026, 4, 1).addDays((i - 1) / 11), "VENDA", "CLIENTE DE ABRIL", 2.125,
                        0.375, 0.625, 3.125, true});
        tx.commit();
    }
    Tfrmgerenciador& f = form();
    f.edtdti->setText("01/04/2026");
    f.edtdtf->setText("30/04/2026");
    f.show(); // the grid on screen, as the operator has it
    f.btaplicarClick();
    // RecordCount is the number of notes held, not of notes found, which is how the test sees that
    // the list is a window. The totals must still cover the 300: freight is 300 x 0,38 = 114,00
    // and expenses 300 x 0,62 = 186,00. The four values end in an exact half cent in binary too,
    // so the rounding is not blurred by the representation. The parts add up: 636 + 114 + 186 =
    // 936.
    EXPECT_LT(f.tblnfe().RecordCount(), kNotas);
    // 300 rows of 2,12 are 636,00 (the sum rounded once would be 637,50).
    EXPECT_EQ(f.edtvlprod->text().trimmed(), "636,00");
    EXPECT_EQ(f.edtvlfrete->text().trimmed(), "114,00");
    EXPECT_EQ(f.edtvldespesas->text().trimmed(), "186,00");
    EXPECT_EQ(f.edttotalnf->text().trimmed(), "936,00");
    EXPECT_EQ(f.edtvlprodsempgto->text().trimmed(), "0,00");

    // "50028": the first of 500280..500289 in the list's order (by date),
    // then "500287" itself, both past the notes first held.
    QTest::keyClicks(f.dbgridnf, "50028");
    EXPECT_EQ(f.tblnfe().FieldByName("nNF").AsInteger(), 280);
    QTest::keyClick(f.dbgridnf, Qt::Key_7);
    EXPECT_EQ(f.tblnfe().FieldByName("nNF").AsInteger(), 287);
    // Reaching a far note must not load what lies between: the list still holds fewer notes than
    // the period has.
    EXPECT_LT(f.tblnfe().RecordCount(), kNotas);

    // The printed list has every note, the last day's too.
    const QString pdf = QString::fromStdString(databases().folder().str()) + "/abril.pdf";
    // The preview takes the place of the printer and writes the pages to a PDF whose text can be
    // read. It refers to local variables, so it is taken off as soon as the key has been handled.
    // The recipient's name appears once per listed note, which turns the count of that text into a
    // count of printed notes.
    qvreport::installPreview(
        [&](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) { qvreport::writePdf(doc, pdf); });
    setPath("NFe_DANFE_Mostrar_preview", true);
    QTest::keyClick(f.dbgridnf, Qt::Key_F5);
    qvreport::installPreview(nullptr);
    const QString texto = qvtest::pdfText(pdf);
    EXPECT_EQ(texto.count(QStringLiteral("CLIENTE DE ABRIL")), kNotas);
    EXPECT_TRUE(texto.contains(QStringLiteral("28/04/2026")));
    EXPECT_TRUE(texto.contains(QStringLiteral("936,00")));
    // Printing goes over the whole period, yet the operator's row must be the same afterwards.
    EXPECT_EQ(f.tblnfe().FieldByName("nNF").AsInteger(), 287);

    // Scrolled up to the grid's top, the grid reads the notes before those
    // around the one found, and stays on it.
    QScrollBar& barra = *f.dbgridnf->verticalScrollBar();
    // A scroll bar reports a change only when its value differs, so it is moved one step away
    // before going to the minimum; set twice to the minimum it would stay silent. Each round may
    // bring in only part of the earlier notes, hence the loop, and the limit of ten keeps the test
    // from hanging if none come.
    for (int i = 0; i < 10 && f.tblnfe().CanFetchBefore(); ++i) {
        QCoreApplication::processEvents();
        barra.setValue(barra.minimum() + 1);
        barra.setValue(barra.minimum());
    }
    EXPECT_FALSE(f.tblnfe().CanFetchBefore());
    EXPECT_EQ(f.tblnfe().FieldByName("nNF").AsInteger(), 287);
    // The window now reaches the beginning, so First must give the first note of the period and
    // not merely the first one held at the time of the search.
    f.tblnfe().First();
    EXPECT_EQ(f.tblnfe().FieldByName("nNF").AsInteger(), 1);
}

TEST_P(ListaNFe, ListingPrintsTheListedRowsAndTheTotals)
{
    Tfrmgerenciador& f = form();
    const QString pdf = QString::fromStdString(databases().folder().str()) + "/lista.pdf";
    qvreport::PageDocument paginas;
    // The preview keeps a copy of the pages as well as writing the PDF, because the picture at the
    // end is drawn after the preview is taken off. The PDF serves the text checks.
    qvreport::installPreview([&](const qvreport::PageDocument& doc, const qvreport::PrintOptions&) {
        paginas = doc;
        qvreport::writePdf(doc, pdf);
    });
    setPath("NFe_DANFE_Mostrar_preview", true);
    f.edtdtf->setText("31/03/2026");
    f.btaplicarClick();
    // The cursor is put on a row in the middle before printing, so that a listing that walks the
    // list and does not come back is noticed.
    sobre(naoEnviada_);
    QTest::keyClick(f.dbgridnf, Qt::Key_F5);
    qvreport::installPreview(nullptr);
    EXPECT_EQ(f.tblnfe().FieldByName("numero").AsInteger(), naoEnviada_);
    const QString texto = qvtest::pdfText(pdf);
    // The expected texts cover the heading with its period, each total with its label, the
    // recipient as code and name together, the two situations and the page number. The text read
    // from the PDF is added to a failure, since a missing accent or blank is otherwise hard to
    // see.
    for (const char* esperado : {"LISTA DE NOTAS FISCAIS DE VENDA - De 01/03/2026 a 31/03/2026",
                                 "Valor dos produtos R$", "180,00", "Valor do frete R$", "Valor das despesas R$",
                                 "Valor total R$", "195,00", "Valor dos Produtos sem Pagamento R$", "100,00",
                                 "10 CLIENTE COM LIMITE", "VENDA A PRAZO", "Cancelada", "Inutilizada", "Página: 1"})
        EXPECT_TRUE(texto.contains(QString::fromUtf8(esperado))) << esperado << "\n" << texto.toStdString();
    // The February document is not in the period.
    EXPECT_FALSE(texto.contains("999,00"));
    if (!qgetenv("QV_SCREENSHOTS").isEmpty() && !paginas.pages.empty()) {
        // The image is filled with white first because a new QImage has undefined contents. The
        // painter is ended before saving, as it must no longer be at work on the image then.
        QImage pagina(paginas.pages.front().sizePx.toSize(), QImage::Format_RGB32);
        pagina.fill(Qt::white);
        QPainter pintor(&pagina);
        qvreport::drawPage(pintor, paginas.pages.front());
        pintor.end();
        EXPECT_TRUE(pagina.save(qEnvironmentVariable("QV_SCREENSHOTS") + "/listagem-nfe.png"));
    }
}

TEST_P(ListaNFe, RefusalsLeaveTheRowsAsTheyWere)
{
    auto* f = &form();
    // The handler is kept as a pointer to member, so one loop can press each button. The row is a
    // pointer to the fixture's id for the same reason as in the filter test: ids are known only at
    // run time.
    struct Caso {
        const char* nome;
        int ListaNFe::*linha; // null: an empty list
        void (Tfrmgerenciador::*acao)();
        const char* texto;
    };
    const std::vector<Caso> casos = {
        {"alterar sem linha", nullptr, &Tfrmgerenciador::btalteraClick, "Nenhum documento para alterar !"},
        {"cancelar sem linha", nullptr, &Tfrmgerenciador::btcancelanfClick, "Não existe NF para cancelar !!"},
        {"alterar enviada", &ListaNFe::enviada_, &Tfrmgerenciador::btalteraClick,
         "Esta nota já foi emitida ou inutilizada !"},
        {"alterar em contingência", &ListaNFe::contingencia_, &Tfrmgerenciador::btalteraClick,
         "Esta nota já foi emitida ou inutilizada !"},
        {"apagar enviada", &ListaNFe::enviada_, &Tfrmgerenciador::btapagaClick,
         "A NFe foi transmitida, não é possível excluir !"},
        {"apagar inutilizada", &ListaNFe::inutilizada_, &Tfrmgerenciador::btapagaClick,
         "A NFe foi transmitida, não é possível excluir !"},
        {"DANFE sem arquivo", &ListaNFe::enviada_, &Tfrmgerenciador::btimprimedanfeClick,
         "Não existe um arquivo XML catalogado !"},
        {"consulta sem arquivo", &ListaNFe::naoEnviada_, &Tfrmgerenciador::btconsultaClick,
         "XML não disponível para realizar a consulta !!"},
        {"cancelar cancelada", &ListaNFe::cancelada_, &Tfrmgerenciador::btcancelanfClick,
         "Nota fiscal já cancelada !!"},
        {"transmitir enviada", &ListaNFe::enviada_, &Tfrmgerenciador::btenviarClick,
         "A NFe já foi transmitida ou inutilizada !"},
    };
    // The number of documents is taken once, before the first case, and compared after the last,
    // so an insertion or a deletion by any of the refused actions shows.
    const int antes = dm().dbdados.SelectValue("select count(*) from nfe").toInt();
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // For the cases without a row the period is moved to January 2020, where no document
        // exists. The form is shared, so the dates are set in both branches and the list applied
        // again each time.
        f->edtdti->setText(c.linha ? "01/03/2026" : "01/01/2020");
        f->edtdtf->setText(c.linha ? "31/03/2026" : "31/01/2020");
        f->btaplicarClick();
        if (c.linha)
            sobre(this->*c.linha);
        // The responder says yes to whatever is asked, so it is the program that has to refuse.
        // Exactly one dialog may be seen: a second one would mean that the action went past its
        // refusal to a question or a screen.
        DialogResponderScope dialogos(responde(true));
        (f->*c.acao)();
        EXPECT_EQ(alertas(dialogos), QStringList{QString::fromUtf8(c.texto)});
        EXPECT_EQ(dialogos.seen().size(), 1u);
    }
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe").toInt(), antes);
    EXPECT_TRUE(coluna("nfe", "enviada", enviada_).toBool());
    EXPECT_TRUE(editados.empty());
}

// Each key the captions name belongs to one button, and pressing it in the
// list does that button's work: F6 transmits (here a sent row, refused).
TEST_P(ListaNFe, EachKeyOfTheCaptionsNamesOneButtonAndWorks)
{
    auto* f = &form();
    // The key is read from the start of the caption, as in "F6 - ..."; a button whose caption does
    // not begin that way is left out. Gathering the names per key and not just counting them lets
    // a failure say which buttons share one.
    QMap<QString, QStringList> porTecla;
    for (const auto* b : f->findChildren<QPushButton*>()) {
        const auto m = QRegularExpression(QStringLiteral("^(F\\d+|INS|ENTER|DEL|ESC|CTRL\\+\\w) - ")).match(b->text());
        if (m.hasMatch())
            porTecla[m.captured(1)] << b->objectName();
    }
    for (auto i = porTecla.cbegin(); i != porTecla.cend(); ++i)
        EXPECT_EQ(i.value().size(), 1) << i.key().toStdString() << ": " << i.value().join(u' ').toStdString();
    EXPECT_EQ(porTecla.value(QStringLiteral("F6")), QStringList{QStringLiteral("btenviar")});

    f->edtdti->setText("01/03/2026");
    f->edtdtf->setText("31/03/2026");
    f->btaplicarClick();
    sobre(enviada_);
    DialogResponderScope dialogos(responde(true));
    // The key is sent to the grid, where the operator's focus is, and the handler is recognised by
    // the refusal that belongs to btenviar on a sent row. Nothing is transmitted.
    QTest::keyClick(f->dbgridnf, Qt::Key_F6);
    EXPECT_EQ(alertas(dialogos), QStringList{QString::fromUtf8("A NFe já foi transmitida ou inutilizada !")});
}

TEST_P(ListaNFe, DeleteOfANumberedDocumentAsksTwiceAndToggleIsLogged)
{
    terminal().login.Usuario_principal_Nome = "MARIA";
    Database& b = dm().dbdados;
    // The document was stored without a number, and the second question names one, so it gets 41
    // here. The list is applied again to bring the new number into it.
    b.Exec("update nfe set nNF=41 where numero=?", {naoEnviada_});
    form().btaplicarClick();
    sobre(naoEnviada_);
    {
        // The second question names the number; refused, nothing goes.
        int perguntas = 0;
        // Only the first dialog has its button pressed. The second is left unanswered, which has
        // to count as a refusal: the row is still there after two questions.
        DialogResponderScope dialogos([&perguntas](DialogRequest& r) {
            if (r.dialog && ++perguntas == 1)
                r.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
        });
        form().btapagaClick();
        ASSERT_EQ(alertas(dialogos).size(), 2);
        EXPECT_EQ(alertas(dialogos)[0], "A NFe selecionada será excluída ?!");
        EXPECT_TRUE(alertas(dialogos)[1].contains("Nro. 41")) << alertas(dialogos)[1].toStdString();
        EXPECT_EQ(b.SelectValue("select count(*) from nfe where numero=?", {naoEnviada_}).toInt(), 1);
    }
    {
        // Now both questions are confirmed. The header and its items must go together, and the log
        // names the document by its internal number.
        DialogResponderScope dialogos(responde(true));
        form().btapagaClick();
        for (const char* t : {"nfe", "nfe1"})
            EXPECT_EQ(
                b.SelectValue(QStringLiteral("select count(*) from %1 where numero=?").arg(t), {naoEnviada_}).toInt(),
                0)
                << t;
        EXPECT_TRUE(log().contains(QStringLiteral("APAGAR NFe NRo. INTERNO %1").arg(naoEnviada_)));
    }
    sobre(enviada_);
    {
        DialogResponderScope dialogos(responde(true));
        // The toggle works on a sent document, so it turns to not sent. The log line must carry
        // the note's number 40, the internal number, the new state and the user name set at the
        // start of the test.
        form().bttrocastatusClick();
        EXPECT_EQ(alertas(dialogos), QStringList{"O status da NFe será invertido !!"});
    }
    EXPECT_FALSE(coluna("nfe", "enviada", enviada_).toBool());
    EXPECT_TRUE(log().contains(
        QStringLiteral("STATUS DA NFe NRo.40 NRo. INTERNO %1 INVERTIDO PARA NÃO ENVIADA POR MARIA").arg(enviada_)))
        << log().toStdString();
}

// ---------------------------------------------------------------- the authority

TEST_P(NFeNoGerenciador, QueryStoresAnAuthorizationAndMarksACancellation)
{
    // The values are the status codes the authority answers, so the checks can compare the start
    // of the alert with the enumerator itself. Falha is 0 because no status comes back in that
    // case.
    enum Desfecho { Autorizada = 100, Tarde = 150, Cancelada = 101, Falha = 0 };
    for (const Desfecho d : {Autorizada, Tarde, Cancelada, Falha}) {
        SCOPED_TRACE(static_cast<int>(d));
        const int numero = documentoNovo();
        // The outcome is registered under the note's own Id, which exists only after the note was
        // numbered and assembled. Both steps are therefore done here, ahead of the transmission
        // that will meet the status 150.
        if (d == Tarde) {
            NumerarNFe(numero);
            MontarNFe(numero);
            qvtest::FakeDesfechoNota tarde;
            tarde.cStat = 150;
            autorizadora_->desfecho(notaFiscalNFe().NumID(), tarde);
        }
        {
            DialogResponderScope silencio;
            TransmitirNFe(numero);
        }
        const QString chave = coluna("nfe", "chave", numero).toString();
        ASSERT_EQ(chave.size(), 44);
        // The answer was lost: the row knows only the file sent.
        dm().dbdados.Exec("update nfe set enviada=false, Arquivo_XML_Enviado=null where numero=?", {numero});
        // The archived file is removed as well, so a file with a protocol found at the end can
        // only have been written by the query.
        QFile::remove(arquivoLocal(chave + ".xml"));
        if (d == Cancelada)
            autorizadora_->cancelar(chave.toStdString());
        // The failure is put in the query's way only after the note was sent, and as an HTTP
        // error, so the program gets no status to show and reports a problem.
        if (d == Falha) {
            qvtest::FakeSefazStep queda;
            queda.fault = qvtest::FakeSefazStep::Fault::Http500;
            sefaz_->script("NfeConsultaProtocolo", queda);
        }
        form().btaplicarClick();
        sobre(numero);
        const size_t impressas = danfe_->impressoes.size();
        DialogResponderScope dialogos(responde(true));
        form().btconsultaClick();
        const QStringList vistos = alertas(dialogos);
        switch (d) {
        // An authorization in time and a late one are treated alike: the status is shown, the
        // operator is asked whether to save, then the row is marked sent, the file is written with
        // the protocol and one DANFE is printed. A cancellation shows its status and asks nothing,
        // and the row is marked cancelled without becoming sent.
        case Autorizada:
        case Tarde:
            ASSERT_EQ(vistos.size(), 2) << vistos.join('|').toStdString();
            EXPECT_TRUE(vistos[0].startsWith(QString::number(d) + ' ')) << vistos[0].toStdString();
            EXPECT_EQ(vistos[1], "Salvar os dados da consulta na NFe emitida ? !");
            EXPECT_TRUE(coluna("nfe", "enviada", numero).toBool());
            EXPECT_EQ(coluna("nfe", "Arquivo_XML_Enviado", numero).toString(), chave + ".xml");
            EXPECT_TRUE(LeArquivoTexto(arquivoLocal(chave + ".xml")).contains("<protNFe"));
            EXPECT_EQ(danfe_->impressoes.size(), impressas + 1);
            break;
        case Cancelada:
            ASSERT_EQ(vistos.size(), 1) << vistos.join('|').toStdString();
            EXPECT_TRUE(vistos[0].startsWith("101 "));
            EXPECT_TRUE(coluna("nfe", "cancelada", numero).toBool());
            EXPECT_FALSE(coluna("nfe", "enviada", numero).toBool());
            break;
        case Falha:
            EXPECT_EQ(vistos, QStringList{"Problemas na consulta !"});
            EXPECT_FALSE(coluna("nfe", "enviada", numero).toBool());
            break;
        }
    }
}

TEST_P(NFeNoGerenciador, CancellationIsSentArchivedMarkedAndReprinted)
{
    const int numero = autorizado();
    const QString cNF = coluna("nfe", "cNF", numero).toString();
    form().btaplicarClick();
    sobre(numero);

    // Fourteen letters and blanks are too short; a refusal by the authority
    // leaves the row; then fifteen letters cancel it.
    eventos_->roteiroDosEventos({573});
    QStringList motivos = {"ABCDEFGHIJKLMN   ", "ABCDEFGHIJKLMNO", "ABCDEFGHIJKLMNO"};
    QStringList vistos;
    bool fotografado = false;
    // The responder is called for each dialog, the alerts raised by btokClick included; the cast
    // lets only the cancellation screen through. The reasons are tried one after another on the
    // same open screen, because btokClick gives false while the cancellation has not gone through
    // and the operator can correct the text.
    DialogResponderScope dialogos(responde(true, [&](QDialog& d) {
        auto* tela = qobject_cast<Tfrmcancelanfe*>(&d);
        if (!tela)
            return;
        if (!fotografado && !qgetenv("QV_SCREENSHOTS").isEmpty()) {
            fotografado = true;
            tela->edtmotivo->setText("MERCADORIA DEVOLVIDA PELO CLIENTE");
            qvtest::SalvarTela(*tela, "cancelamento-nfe.png");
        }
        for (const QString& m : motivos) {
            tela->edtmotivo->setText(m);
            if (tela->btokClick())
                break;
        }
    }));
    form().btcancelanfClick();
    vistos = alertas(dialogos);
    ASSERT_GE(vistos.size(), 5) << vistos.join('|').toStdString();
    EXPECT_EQ(vistos[0], "A justificativa não é válida ( Mínimo de 15 caracteres ) !!");
    EXPECT_EQ(vistos[1], "A NF selecionada será cancelada ?!");
    EXPECT_TRUE(vistos[2].startsWith("573 ")) << vistos[2].toStdString();
    EXPECT_EQ(vistos[3], "A NF selecionada será cancelada ?!");
    EXPECT_TRUE(vistos[4].startsWith("135 ")) << vistos[4].toStdString();

    // Two events and not three: the first reason, fourteen letters followed by three blanks, was
    // stopped in the screen. The second event received carries the note's key and the reason as
    // typed.
    const auto recebidos = eventos_->eventos();
    ASSERT_EQ(recebidos.size(), 2u);
    EXPECT_EQ(recebidos[1].chNFe, coluna("nfe", "chave", numero).toString().toStdString());
    EXPECT_NE(recebidos[1].detalhe.find("<xJust>ABCDEFGHIJKLMNO</xJust>"), std::string::npos);
    EXPECT_TRUE(coluna("nfe", "cancelada", numero).toBool());
    EXPECT_EQ(coluna("nfe", "motivo_cancelamento", numero).toString(), "ABCDEFGHIJKLMNO");
    EXPECT_EQ(coluna("nfe", "Arquivo_XML_Cancelamento", numero).toString(), "canc-" + cNF + ".xml");
    EXPECT_EQ(coluna("nfe", "data_cancelamento", numero).toDate(), Clock::today());
    EXPECT_TRUE(LeArquivoTexto(arquivoLocal("canc-" + cNF + ".xml")).contains("<cStat>135</cStat>"));
    // The refused attempt printed nothing: the recorder has one event, the 135, sent to the
    // printer set in SetUp.
    EXPECT_EQ(danfe_->eventos, std::vector<int>{135});
    EXPECT_EQ(danfe_->impressoraEventos, "laser1");

    // The reprint reads the archived answer.
    dmfiscal().nfe().EventoNFe().Evento.Clear();
    form().btimprimecancelamentopClick();
    EXPECT_EQ(danfe_->eventosPDF, 1);
    EXPECT_EQ(danfe_->eventos, (std::vector<int>{135, 135}));
}

// The authority registered the event but the archive refuses its answer:
// the document is marked all the same, the answer waits in temp, the daily
// log and the operator name it.
TEST_P(NFeNoGerenciador, AnEventAnswerTheArchiveRefusesWaitsInTemp)
{
    const int numero = autorizado();
    const QString nNF = coluna("nfe", "nNF", numero).toString();
    const QString cNF = coluna("nfe", "cNF", numero).toString();
    form().btaplicarClick();
    sobre(numero);
    // The file server fails the write that follows the event's answer; a
    // local archive finds a folder in the file's place.
    auto recusa = [this](const QString& arquivo) {
        if (servidor_)
            eventos_->aoResponder = [this] {
                servidor_->enqueue(qvtest::FakeFileServer::reply("<status>FALHA</status>"));
            };
        else
            QDir().mkpath(LanFiles::caminhoLocal(PastaXMLNFe(), arquivo));
    };
    const QString temp = ProgramFolder::file("temp");

    // The letter's file is named after the note's number and the moment down to the millisecond.
    // The fixed clock below, 4 March 2025 at 10:11:12.345, gives 20250304101112345, which is how
    // the name can be known before the letter is sent.
    const QString carta = "CCE-" + nNF + "-20250304101112345.xml";
    recusa(carta);
    {
        const ClockOverride relogio(QDateTime(QDate(2025, 3, 4), QTime(10, 11, 12, 345)));
        DialogResponderScope dialogos(responde(true, [](QDialog& d) {
            if (auto* tela = qobject_cast<Tfrmcce*>(&d)) {
                tela->edtcorrecao->setPlainText("TROCA DO ITEM A PELO ITEM B");
                tela->btokClick();
            }
        }));
        form().btcartaClick();
        EXPECT_TRUE(alertas(dialogos).value(0).startsWith("O arquivo da CCe não foi gravado em"))
            << alertas(dialogos).join('|').toStdString();
    }
    // The authority holds the letter, so it is counted in nfe_cce, while the header names no file
    // because there is none in the archive.
    EXPECT_EQ(coluna("nfe_cce", "count(*)", numero).toInt(), 1);
    EXPECT_TRUE(coluna("nfe", "Arquivo_XML_Carta_Correcao", numero).toString().isEmpty());
    EXPECT_TRUE(LeArquivoTexto(temp + "/" + carta).contains("<cStat>135</cStat>"));
    // The letter's day is the clock's.
    const QString diario = LeArquivoTexto(DailyLog::fileFor(QDate(2025, 3, 4)));
    EXPECT_TRUE(diario.contains("ARQUIVO DA CCE DA NFe NRo." + nNF + " NÃO GRAVADO")) << diario.toStdString();

    const QString cancelamento = "canc-" + cNF + ".xml";
    // The cancellation is another file with another name, built from cNF, so the refusal is
    // prepared again for it.
    recusa(cancelamento);
    {
        DialogResponderScope dialogos(responde(true, [](QDialog& d) {
            if (auto* tela = qobject_cast<Tfrmcancelanfe*>(&d)) {
                tela->edtmotivo->setText("MERCADORIA DEVOLVIDA");
                tela->btokClick();
            }
        }));
        form().btcancelanfClick();
        EXPECT_TRUE(alertas(dialogos).contains("O arquivo do cancelamento não foi gravado em " + PastaXMLNFe()
                                               + ". Foi guardado em " + temp + "/" + cancelamento + " !"))
            << alertas(dialogos).join('|').toStdString();
    }
    // The row is marked cancelled and its file column left empty. That empty column is what the
    // reprint at the end of the test runs into.
    EXPECT_TRUE(coluna("nfe", "cancelada", numero).toBool());
    EXPECT_TRUE(coluna("nfe", "Arquivo_XML_Cancelamento", numero).toString().isEmpty());
    EXPECT_TRUE(LeArquivoTexto(temp + "/" + cancelamento).contains("<cStat>135</cStat>"));
    EXPECT_TRUE(log().contains("ARQUIVO DO CANCELAMENTO DA NFe NRo." + nNF + " NÃO GRAVADO")) << log().toStdString();
    // Nothing in the archive to reprint from.
    DialogResponderScope dialogos(responde(true));
    form().btimprimecancelamentopClick();
    EXPECT_EQ(alertas(dialogos), QStringList{"Não é possível imprimir o cancelamento !"});
}

// A cancellation or a correction letter whose answer never comes back: the
// operator is told the authority did not answer, the note's key is queried
// and what the authority holds is recorded: the event it registered (the
// row cancelled, the letter stored, each archived as the authority holds
// it), or nothing when it holds none or the query gets no answer either.
TEST_P(NFeNoGerenciador, AnEventWhoseAnswerIsLostIsAskedOfTheAuthority)
{
    using Falha = qvtest::FakeSefazStep::Fault;
    // `envio` says how the answer is lost: after the authority dealt with the event, or with the
    // connection closed before it did. `registrado` is what the shop is expected to record, not
    // what the authority holds: in "query unanswered too" the event was dealt with, yet nothing is
    // recorded because the shop has no way to learn of it.
    const struct {
        const char* nome;
        bool carta;
        Falha envio;
        bool consultaSemResposta;
        bool registrado;
        const char* linha2; // the start of the verdict's line
    } casos[] = {
        {"cancellation registered", false, Falha::AnswerThenClose, false, true,
         "A consulta da NF-e confirma o cancelamento: 101 "},
        {"cancellation never arrived", false, Falha::CloseConnection, false, false,
         "A NF-e não foi cancelada (consulta: 100 "},
        {"query unanswered too", false, Falha::AnswerThenClose, true, false,
         "A consulta da NF-e também não teve resposta"},
        {"letter registered", true, Falha::AnswerThenClose, false, true,
         "A consulta da NF-e confirma a carta de correção registrada."},
        {"letter never arrived", true, Falha::CloseConnection, false, false,
         "A carta de correção não foi registrada (consulta: 100 "},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const int numero = autorizado();
        const QString nNF = coluna("nfe", "nNF", numero).toString();
        const QString cNF = coluna("nfe", "cNF", numero).toString();
        form().btaplicarClick();
        sobre(numero);
        // The fault is set after the note was authorized and only for the event service, so the
        // query that follows can still be answered. When the case wants it unanswered too, the
        // query service gets a fault of its own.
        qvtest::FakeSefazStep perdida;
        perdida.fault = c.envio;
        sefaz_->script("RecepcaoEvento", perdida);
        if (c.consultaSemResposta) {
            qvtest::FakeSefazStep queda;
            queda.fault = Falha::CloseConnection;
            sefaz_->script("NfeConsultaProtocolo", queda);
        }
        // The recorder keeps the events of the cases before, so the print is checked as a
        // difference from this count.
        const size_t impressos = danfe_->eventos.size();
        // The same responder fills in whichever of the two screens the case opens. Other dialogs
        // are just confirmed.
        DialogResponderScope dialogos(responde(true, [&c](QDialog& d) {
            if (auto* carta = qobject_cast<Tfrmcce*>(&d)) {
                carta->edtcorrecao->setPlainText("TROCA DO ITEM A PELO ITEM B");
                carta->btokClick();
            } else if (auto* cancela = qobject_cast<Tfrmcancelanfe*>(&d)) {
                cancela->edtmotivo->setText("MERCADORIA DEVOLVIDA PELO CLIENTE");
                cancela->btokClick();
            }
        }));
        if (c.carta)
            form().btcartaClick();
        else
            form().btcancelanfClick();
        // The verdict is picked out by its first line, because other alerts may stand around it.
        // Its texts are kept line by line: the first says that no answer came, the second what the
        // query found out. At least two are required before the second is read.
        QStringList veredito;
        for (const auto& v : dialogos.seen())
            if (v.texts.value(0).startsWith("A SEFAZ não respondeu"))
                veredito = v.texts;
        ASSERT_GE(veredito.size(), 2) << alertas(dialogos).join('|').toStdString();
        EXPECT_EQ(veredito[0], c.carta ? "A SEFAZ não respondeu à CCe !" : "A SEFAZ não respondeu ao cancelamento !");
        EXPECT_TRUE(veredito[1].startsWith(QString::fromUtf8(c.linha2))) << veredito[1].toStdString();
        EXPECT_TRUE(log().contains((c.carta ? "CCe DA NFe. NR." : "CANCELAMENTO DA NFe. NR.") + nNF
                                   + " SEM RESPOSTA DA SEFAZ"));
        if (c.carta) {
            EXPECT_EQ(coluna("nfe_cce", "count(*)", numero).toInt(), c.registrado ? 1 : 0);
            const QString arquivo = coluna("nfe", "Arquivo_XML_Carta_Correcao", numero).toString();
            EXPECT_EQ(arquivo.isEmpty(), !c.registrado);
            // The archived file did not come from the lost answer but from the query. It must
            // still hold the event itself, with the text typed, and the status of its
            // registration.
            if (c.registrado) {
                const QString xml = LeArquivoTexto(arquivoLocal(arquivo));
                EXPECT_TRUE(xml.contains("<xCorrecao>TROCA DO ITEM A PELO ITEM B</xCorrecao>")) << xml.toStdString();
                EXPECT_TRUE(xml.contains("<cStat>135</cStat>"));
            }
        } else {
            EXPECT_EQ(coluna("nfe", "cancelada", numero).toBool(), c.registrado);
            if (c.registrado) {
                EXPECT_EQ(coluna("nfe", "Arquivo_XML_Cancelamento", numero).toString(), "canc-" + cNF + ".xml");
                const QString xml = LeArquivoTexto(arquivoLocal("canc-" + cNF + ".xml"));
                EXPECT_TRUE(xml.contains("<tpEvento>110111</tpEvento>")) << xml.toStdString();
                EXPECT_TRUE(xml.contains("<cStat>135</cStat>"));
            }
        }
        // An event is printed only when the authority confirmed it; in the other cases the count
        // stays as it was.
        EXPECT_EQ(danfe_->eventos.size(), impressos + (c.registrado ? 1 : 0));
    }
}

// A return note (finality "Devolução") of each direction, to a recipient of
// the shop's state and of another, with items stored under sale codes: the
// note names the document it returns, says "no payment", declares the
// return's nature and the return CFOP of its direction (goods bought for
// resale 202, under tax substitution 411; a return code typed is kept), is
// authorized, and moves the goods once: in for a customer's return, out to
// the supplier, a box of twelve as twelve units of its product; asked of the
// authority again it moves nothing more, and its cancellation undoes it.
TEST_P(NFeNoGerenciador, AReturnNoteDeclaresTheReturnOfItsDirectionAndMovesTheStock)
{
    using qvtest::SaleCatalogue;
    // An authorized note provides the 44-digit key that the returns will name. One is enough for
    // the four cases.
    const QString referenciada = coluna("nfe", "chave", autorizado()).toString();
    ASSERT_EQ(referenciada.size(), 44);
    // In the row tpNF 1 is an entry and 0 an exit. A nature that already speaks of a return is
    // kept, while a sale or a purchase is replaced by the matching return. The first digit of each
    // CFOP comes from direction and state: 1 and 2 for entries from inside and outside, 5 and 6
    // for exits. The rest follows the item: 102 becomes 202, 405 becomes 411 and the typed 201
    // stays.
    const struct {
        const char* nome;
        int tpNF;
        const char* uf;
        const char* natOp;
        const char* natOpNaNota;
        QStringList cfops;
    } casos[] = {
        {"a customer's return", 1, "SP", "VENDA DE MERCADORIA", "DEVOLUCAO DE VENDA", {"1202", "1411", "1202", "1201"}},
        {"a customer of another state",
         1,
         "RJ",
         "DEVOLUCAO DE MERCADORIA",
         "DEVOLUCAO DE MERCADORIA",
         {"2202", "2411", "2202", "2201"}},
        {"back to a supplier", 0, "SP", "COMPRA PARA REVENDA", "DEVOLUCAO DE COMPRA", {"5202", "5411", "5202", "5201"}},
        {"a supplier of another state", 0, "RJ", "DEVOLUCAO", "DEVOLUCAO", {"6202", "6411", "6202", "6201"}},
    };
    const int produtos[] = {SaleCatalogue::kArroz, SaleCatalogue::kQueijo, SaleCatalogue::kMinimo};
    // A product whose quantity was never filled in counts as 0, so the differences below can be
    // worked out for it as well.
    auto estoque = [](int codigo) {
        return ::dm().dbdados.SelectValue("select coalesce(qtde,0) from produtos where codigo=?", {codigo}).toDouble();
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        DocumentoTeste d = documentoSimples();
        d.nfe["nNF"] = 0;
        // The row holds 1 for a return, while the XML checked further down must say 4.
        d.nfe["finNFe"] = 1;
        d.nfe["tpNF"] = c.tpNF;
        d.nfe["natOp"] = c.natOp;
        d.nfe["uf"] = c.uf;
        d.nfe["cidade"] = QString::fromLatin1(c.uf) == "RJ" ? "RIO DE JANEIRO" : "SAO PAULO";
        auto linha = [](int codigo, double qtde, const char* cfop, const char* csosn) {
            QVariantMap i = item(codigo, qtde, 10);
            i["cfop"] = cfop;
            i["csosn"] = csosn;
            return i;
        };
        // Four items for three stocks: the box is sold under its own code but counted in units of
        // rice, so it has no stock of its own in the checks. The 1.5 of cheese shows that a
        // fraction is moved unrounded.
        d.itens = {linha(SaleCatalogue::kArroz, 2, "102", "102"), linha(SaleCatalogue::kQueijo, 1.5, "405", "500"),
                   linha(SaleCatalogue::kCaixa, 1, "102", "102"), linha(SaleCatalogue::kMinimo, 1, "201", "102")};
        d.referencias = {QVariantMap{{"tipo", 3}, {"chave_nfe", referenciada}}};
        const int numero = documento(d);
        std::map<int, double> antes;
        for (const int p : produtos)
            antes[p] = estoque(p);
        // In for an entry, out for an exit: 2 + a box of 12 of rice, 1,5 kg
        // of cheese, 1 of the last.
        const double sinal = c.tpNF == 1 ? 1 : -1;
        // For an entry the rice goes up by 2 + 12 = 14, for an exit it goes down by the same
        // amount. These figures serve twice: right after the transmission and after the query,
        // which must not change them.
        const std::map<int, double> movido{{SaleCatalogue::kArroz, sinal * 14},
                                           {SaleCatalogue::kQueijo, sinal * 1.5},
                                           {SaleCatalogue::kMinimo, sinal * 1}};
        {
            DialogResponderScope dialogos(responde(true));
            ASSERT_TRUE(TransmitirNFe(numero));
            ASSERT_TRUE(coluna("nfe", "enviada", numero).toBool()) << alertas(dialogos).join('|').toStdString();
        }
        for (const int p : produtos)
            EXPECT_DOUBLE_EQ(estoque(p), antes[p] + movido.at(p)) << p;

        const QString xml = LeArquivoTexto(arquivoLocal(coluna("nfe", "Arquivo_XML_Enviado", numero).toString()));
        QStringList cfops;
        static const QRegularExpression cfop(QStringLiteral("<CFOP>([0-9]+)</CFOP>"));
        // The CFOPs are collected in the order of the items in the XML, so the comparison also
        // shows that each one landed on its own item.
        for (auto m = cfop.globalMatch(xml); m.hasNext();)
            cfops << m.next().captured(1);
        EXPECT_EQ(cfops, c.cfops);
        // The parts are looked for as whole elements, with the values as the XML writes them: the
        // direction turned round from the row's own code, the key inside its reference, and the
        // payment given as kind 90 with 0.00.
        for (const QString& parte :
             {QStringLiteral("<natOp>%1</natOp>").arg(QString::fromLatin1(c.natOpNaNota)),
              QStringLiteral("<tpNF>%1</tpNF>").arg(c.tpNF == 1 ? 0 : 1), QStringLiteral("<finNFe>4</finNFe>"),
              QStringLiteral("<NFref><refNFe>%1</refNFe></NFref>").arg(referenciada),
              QStringLiteral("<detPag><tPag>90</tPag><vPag>0.00</vPag></detPag>")})
            EXPECT_TRUE(xml.contains(parte)) << parte.toStdString() << "\n" << xml.toStdString();

        // Asked of the authority again, the note is recorded again but the
        // goods do not move a second time.
        form().btaplicarClick();
        sobre(numero);
        {
            DialogResponderScope dialogos(responde(true));
            form().btconsultaClick();
        }
        for (const int p : produtos)
            EXPECT_DOUBLE_EQ(estoque(p), antes[p] + movido.at(p)) << p;
        {
            DialogResponderScope dialogos(responde(true, [](QDialog& tela) {
                if (auto* cancela = qobject_cast<Tfrmcancelanfe*>(&tela)) {
                    cancela->edtmotivo->setText("DEVOLUCAO EMITIDA POR ENGANO");
                    cancela->btokClick();
                }
            }));
            form().btcancelanfClick();
        }
        EXPECT_TRUE(coluna("nfe", "cancelada", numero).toBool());
        // The stock must be back at the figures taken before the note was sent. A query that had
        // moved the goods again would show here too, as the cancellation undoes one movement.
        for (const int p : produtos)
            EXPECT_DOUBLE_EQ(estoque(p), antes[p]) << p;
    }
}

// Whatever zone the machine keeps (UTC, São Paulo's, Manaus'), the
// correction letter and the cancellation name the true moment in the issuer
// state's legal offset (São Paulo, -03:00).
TEST_P(NFeNoGerenciador, EventsNameTheTrueMomentInTheIssuerStatesOffset)
{
    const int numero = autorizado();
    form().btaplicarClick();
    sobre(numero);
    // The milliseconds are cut off because the event's time is written in whole seconds. The
    // expected text is worked out from UTC: 15:00:00 UTC becomes 12:00:00-03:00, and it is the
    // same for each zone.
    QDateTime instante = QDateTime::currentDateTimeUtc();
    instante.setTime(QTime(instante.time().hour(), instante.time().minute(), instante.time().second()));
    const std::string esperado =
        (instante.toOffsetFromUtc(-3 * 3600).toString("yyyy-MM-ddTHH:mm:ss") + "-03:00").toStdString();
    for (const char* zona : qvtest::kFusosDasMaquinas) {
        SCOPED_TRACE(zona);
        // The zone must be set before toLocalTime is called. The instant stays the same and only
        // the wall clock differs, so a program that wrote the machine's hour with a fixed offset
        // would be wrong in at least one of the zones.
        const qvtest::FusoDaMaquina maquina(zona);
        const ClockOverride relogio(instante.toLocalTime());
        DialogResponderScope dialogos(responde(true, [](QDialog& d) {
            if (auto* tela = qobject_cast<Tfrmcce*>(&d)) {
                tela->edtcorrecao->setPlainText("TROCA DO ITEM A PELO ITEM B");
                tela->btokClick();
            }
        }));
        // The same note receives one letter per zone. From the second on, the question about
        // replacing the earlier letter is confirmed by the responder. The latest request is the
        // one compared.
        form().btcartaClick();
        ASSERT_FALSE(pedidos("envEvento").empty());
        EXPECT_EQ(pedidos("envEvento").back().requestField("dhEvento"), esperado);
    }
    const qvtest::FusoDaMaquina maquina("UTC0");
    const ClockOverride relogio(instante.toLocalTime());
    DialogResponderScope dialogos(responde(true, [](QDialog& d) {
        if (auto* tela = qobject_cast<Tfrmcancelanfe*>(&d)) {
            tela->edtmotivo->setText("MERCADORIA DEVOLVIDA");
            tela->btokClick();
        }
    }));
    form().btcancelanfClick();
    EXPECT_TRUE(coluna("nfe", "cancelada", numero).toBool());
    EXPECT_EQ(pedidos("envEvento").back().requestField("tpEvento"), "110111");
    EXPECT_EQ(pedidos("envEvento").back().requestField("dhEvento"), esperado);
}

// The items of an authorized note rebuilt from its archived XML, and a
// document's items loaded into the sale being entered.
TEST_P(NFeNoGerenciador, ItemsAreRebuiltFromTheArchiveAndLoadedIntoTheSale)
{
    Database& b = dm().dbdados;
    const int numero = autorizado();
    const int nNF = coluna("nfe", "nNF", numero).toInt();
    // Refreshes the list, goes to the note and presses one of two buttons: the one for the current
    // note or the one for the whole list. The alerts returned show the difference, since the first
    // asks for confirmation and the second, as used below, shows nothing.
    auto refaz = [this, numero](bool todas = false) {
        form().btaplicarClick();
        sobre(numero);
        DialogResponderScope dialogos(responde(true));
        todas ? form().btremontaproddetudoClick() : form().btremontaritensClick();
        return alertas(dialogos);
    };
    // The items lost, the header left without its number and recipient.
    b.Exec("delete from nfe1 where numero=?", {numero});
    b.Exec("update nfe set nNF=0,codigo=0,Total_ICMSTot_vProd=0 where numero=?", {numero});
    EXPECT_EQ(refaz(), QStringList{"Os ítens desta NFe serão remontados ?!"});
    const RowSet itensRefeitos =
        b.Select("select item,codigo,cfop,cfop_completa,ref,descricao,un,qtde,valor,csosn,ncm,cstipi,"
                 "cst_pis_cofins,VL_PROD,TOTAL_Vl_Prod,desconto,VL_DESCONTO from nfe1 where numero=?",
                 {numero});
    ASSERT_EQ(itensRefeitos.rows.size(), 1u);
    const Row& i = itensRefeitos.rows[0];
    // The values stand in the order of the columns selected above. They are compared as text
    // because the two engines may give the same number in different types. The CFOP appears twice:
    // the three digits that are typed, 102, and the whole one the note wrote, 5102.
    const QVariantList esperado = {1,
                                   qvtest::SaleCatalogue::kArroz,
                                   "102",
                                   "5102",
                                   QStringLiteral("REF%1").arg(qvtest::SaleCatalogue::kArroz),
                                   "ARROZ D'AGUA 5KG",
                                   "UN",
                                   1.0,
                                   100.0,
                                   "102",
                                   "10063021",
                                   "53",
                                   "07",
                                   100.0,
                                   100.0,
                                   0.0,
                                   0.0};
    for (int c = 0; c < esperado.size(); ++c)
        EXPECT_EQ(i.value(c).toString(), esperado[c].toString()) << itensRefeitos.fields[c].name.toStdString();
    EXPECT_EQ(coluna("nfe", "nNF", numero).toInt(), nNF);
    EXPECT_EQ(coluna("nfe", "codigo", numero).toInt(), kCliente);
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vProd", numero).toDouble(), 100);

    // Under the normal regime the note's CST, which this "Simples" note has
    // not (never its CSOSN); a reference no product has gives code 0; a
    // recipient who is no client keeps the code.
    setConfignf("modalidade", 1);
    b.Exec("update produtos set ref='OUTRA' where codigo=?", {qvtest::SaleCatalogue::kArroz});
    b.Exec("update cliente set cnpj='000' where codigo=?", {kCliente});
    b.Exec("update nfe set codigo=77 where numero=?", {numero});
    EXPECT_TRUE(refaz(true).isEmpty());
    EXPECT_EQ(coluna("nfe1", "csosn", numero).toString(), "");
    EXPECT_EQ(coluna("nfe1", "codigo", numero).toInt(), 0);
    EXPECT_EQ(coluna("nfe", "codigo", numero).toInt(), 77);

    // A document without an archived note gets its totals only.
    const int semArquivo = documentoNovo();
    // The call returns false because no items were rebuilt, yet it is not without effect: the
    // stored item stays and the header total is worked out from it.
    EXPECT_FALSE(RemontarItensNFe(semArquivo));
    EXPECT_EQ(itens("codigo", semArquivo).size(), 1);
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vProd", semArquivo).toDouble(), 100);

    // Into the sale: the code-0 item makes a product of the next own code;
    // the line carries no discount.
    b.Exec("update nfe1 set desconto=10 where numero=?", {numero});
    const int produtos = b.SelectValue("select count(*) from produtos").toInt();
    terminal().Terminal_Codigo_vendedor = 3;
    form().btaplicarClick();
    sobre(numero);
    {
        // First the question is refused and the sale stays empty. Only then is it confirmed, so
        // that what is found later comes from the second press.
        DialogResponderScope dialogos(responde(false));
        form().btcarregarClick();
        EXPECT_EQ(alertas(dialogos), QStringList{"Deseja carregar os ítens desta NFe para a tela de venda ?!"});
    }
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 0);
    {
        DialogResponderScope dialogos(responde(true));
        form().btcarregarClick();
    }
    // The item had code 0, so one product is added, and the highest code is the new one. The sale
    // line must carry that code and not the 0 of the document.
    EXPECT_EQ(b.SelectValue("select count(*) from produtos").toInt(), produtos + 1);
    const int novo = b.SelectValue("select max(codigo) from produtos").toInt();
    // The new product's texts go without accents and signs, the sale line's
    // as the document has them.
    EXPECT_EQ(b.SelectValue("select descricao from produtos where codigo=?", {novo}).toString(), "ARROZ D AGUA 5KG");
    const RowSet venda = dm().dblocal.Select("select codigo,qtde,valor_unitario,desconto_percentual,deconto_valor,"
                                             "total_liquido,vendedor,codigo_da_unidade,descricao from vendanfce");
    ASSERT_EQ(venda.rows.size(), 1u);
    const Row& l = venda.rows[0];
    EXPECT_EQ(l.value(0).toInt(), novo);
    EXPECT_DOUBLE_EQ(l.value(1).toDouble(), 1);
    EXPECT_DOUBLE_EQ(l.value(2).toDouble(), 100);
    EXPECT_DOUBLE_EQ(l.value(3).toDouble(), 0);
    EXPECT_DOUBLE_EQ(l.value(4).toDouble(), 0);
    EXPECT_DOUBLE_EQ(l.value(5).toDouble(), 100);
    EXPECT_EQ(l.value(6).toInt(), 3);
    EXPECT_EQ(l.value(7).toInt(), 0);
    EXPECT_EQ(l.value(8).toString(), "ARROZ D'AGUA 5KG");
}

// F8: the shop's own note of the current row stored with its totals; another
// issuer's note changes nothing.
TEST_P(NFeNoGerenciador, F8TakesTheShopsOwnNoteIntoItsRow)
{
    Database& b = dm().dbdados;
    const int numero = autorizado();
    const QString chave = coluna("nfe", "chave", numero).toString();
    const QString xml = LeArquivoTexto(arquivoLocal(chave + ".xml"));
    ASSERT_TRUE(xml.contains("<protNFe"));
    const QString pasta = QString::fromStdString(databases().folder().str());
    GravaArquivoTexto(xml, pasta + "/propria.xml");
    QString alheia = xml;
    // Only the issuer's CNPJ is changed. The check after it makes sure that something was
    // replaced; otherwise the shop's own note would be tried twice under two names.
    alheia.replace("<CNPJ>11222333000181</CNPJ>", "<CNPJ>99888777000166</CNPJ>");
    ASSERT_NE(alheia, xml);
    GravaArquivoTexto(alheia, pasta + "/alheia.xml");
    // The totals, the Id and the file name are cleared and the archived file is removed, so each
    // of them found again later was put back by the import.
    b.Exec("update nfe set Total_ICMSTot_vProd=0,Total_ICMSTot_vNF=0,id=null,Arquivo_XML_Enviado=null "
           "where numero=?",
           {numero});
    QFile::remove(arquivoLocal(chave + ".xml"));
    auto f8 = [&](const QString& arquivo) { return importa(arquivo, numero); };
    const size_t impressas = danfe_->impressoes.size();
    // Another issuer's note can be looked at, which prints its DANFE, but the question about
    // saving is not even asked and the file column stays null.
    EXPECT_EQ(f8(pasta + "/alheia.xml"), QStringList{"Visualizar DANFE ?!"});
    EXPECT_EQ(danfe_->impressoes.size(), impressas + 1);
    EXPECT_TRUE(coluna("nfe", "Arquivo_XML_Enviado", numero).isNull());

    EXPECT_EQ(f8(pasta + "/propria.xml"),
              (QStringList{"Visualizar DANFE ?!", "Salvar XML no arquivo de dados do sistema ?!"}));
    EXPECT_TRUE(danfe_->impressoes.back().preview);
    EXPECT_EQ(coluna("nfe", "Arquivo_XML_Enviado", numero).toString(), chave + ".xml");
    EXPECT_EQ(coluna("nfe", "id", numero).toString(), "NFe" + chave);
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vProd", numero).toDouble(), 100);
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vNF", numero).toDouble(), 100);
    // The archived file must equal the one chosen, character for character: rewriting the XML
    // could break its signature.
    EXPECT_EQ(LeArquivoTexto(arquivoLocal(chave + ".xml")), xml);
}

// F8 takes in only a note the authority authorized for its own key, signed
// by a certificate of the issuer's CNPJ: the file of a note not yet
// authorized, a protocol of another key or that denies the note, a note
// whose signature does not hold, one signed by another company and one
// changed and signed again by the shop after its authorization are each
// refused with their reason, and nothing is written.
TEST_P(NFeNoGerenciador, F8RefusesWhatTheAuthorityDidNotAuthorizeForTheShop)
{
    Database& b = dm().dbdados;
    const int numero = autorizado();
    const QString chave = coluna("nfe", "chave", numero).toString();
    const QString xml = LeArquivoTexto(arquivoLocal(chave + ".xml"));
    const QString antes = LeArquivoTexto(arquivoLocal(coluna("nfe", "Arquivo_XML_Antes_de_Enviar", numero).toString()));
    ASSERT_TRUE(antes.contains("<Signature") && !antes.contains("<protNFe"));
    // The blank after "<NFe" keeps the search to the note's opening tag with its attributes. The
    // numbers added are the lengths of the closing tags, 6 for "</NFe>" and 10 for "</protNFe>",
    // so that each piece includes its own end.
    const auto inicio = xml.indexOf("<NFe ");
    const QString nfe = xml.mid(inicio, xml.indexOf("</NFe>") + 6 - inicio);
    const QString protocolo =
        xml.mid(xml.indexOf("<protNFe"), xml.indexOf("</protNFe>") + 10 - xml.indexOf("<protNFe"));
    // Cuts the signature out, from its opening tag to the end of its closing tag of 12 characters.
    // A note has to be without its old signature before it can be signed again.
    const auto semAssinatura = [](QString t) {
        const auto a = t.indexOf("<Signature");
        return t.remove(a, t.indexOf("</Signature>") + 12 - a);
    };

    // The same note signed with a certificate of another company.
    const qvtest::TestCertificateAuthority ac;
    // This signature is sound in itself; what is wrong is whose certificate made it. That sets the
    // case apart from "alterada", where the text was changed under the old signature.
    const std::string pfx = ac.issue(qvtest::icpBrasilCompany("OUTRA EMPRESA LTDA", "99888777000166")).pkcs12("senha");
    qvfiscal::TDFeSSL ssl;
    ssl.SetSSLCryptLib(qvfiscal::TSSLCryptLib::cryOpenSSL);
    ssl.SetSSLXmlSignLib(qvfiscal::TSSLXmlSignLib::xsLibXml2);
    ssl.SetDadosPFX(pfx);
    ssl.SetSenha("senha");
    QString outraEmpresa = QString::fromStdString(ssl.Assinar(semAssinatura(nfe).toStdString(), "NFe", "infNFe"));
    // The signer may put an XML declaration in front. It is allowed only at the very start of a
    // file, and this note is placed inside the envelope of the authorized one.
    outraEmpresa.remove(QRegularExpression("^<\\?xml[^>]*>"));
    QString alheia = xml;
    alheia.replace(nfe, outraEmpresa);
    // The note changed and signed again with the shop's own certificate after
    // its authorization: the protocol names the digest of the note authorized.
    qvfiscal::TDFeSSL daLoja;
    daLoja.SetSSLCryptLib(qvfiscal::TSSLCryptLib::cryOpenSSL);
    daLoja.SetSSLXmlSignLib(qvfiscal::TSSLXmlSignLib::xsLibXml2);
    daLoja.SetDadosPFX(loja().pkcs12(""));
    daLoja.SetSenha("");
    QString mudada = semAssinatura(nfe);
    mudada.replace("<vNF>100.00</vNF>", "<vNF>101.00</vNF>");
    QString deNovo = QString::fromStdString(daLoja.Assinar(mudada.toStdString(), "NFe", "infNFe"));
    deNovo.remove(QRegularExpression("^<\\?xml[^>]*>"));
    QString assinadaDeNovo = xml;
    assinadaDeNovo.replace(nfe, deNovo);

    QString outraChave = xml;
    // Only the last digit of the key in the protocol is changed, so the rest of the file, the
    // note's signature included, is as the authority left it.
    outraChave.replace("<chNFe>" + chave + "</chNFe>", "<chNFe>" + chave.left(43) + "9</chNFe>");
    QString denegada = xml;
    // The replacement is made inside the protocol's own text and then put back into the file, so
    // no other status in the file can be hit.
    denegada.replace(protocolo, QString(protocolo).replace("<cStat>100</cStat>", "<cStat>302</cStat>"));

    const struct {
        const char* nome;
        QString texto;
        QString motivo;
    } casos[] = {
        {"antes", antes, "a nota não tem protocolo de autorização"},
        {"chave", outraChave, "o protocolo é de outra chave de acesso"},
        {"denegada", denegada, "o protocolo não autoriza o uso da nota"},
        {"alterada", QString(xml).replace("<vNF>100.00</vNF>", "<vNF>101.00</vNF>"),
         "a assinatura da nota não confere"},
        // The authorized note's schema asks for the signature.
        {"sem-assinatura", semAssinatura(xml), "a nota não segue o leiaute da NF-e autorizada (procNFe_v4.00.xsd)"},
        {"outra-empresa", alheia, "a nota não foi assinada com um certificado do CNPJ do emitente"},
        {"assinada-de-novo", assinadaDeNovo, "a nota foi alterada depois de autorizada"},
    };
    b.Exec("update nfe set Total_ICMSTot_vNF=0,id=null,Arquivo_XML_Enviado=null where numero=?", {numero});
    QFile::remove(arquivoLocal(chave + ".xml"));
    const QString pasta = QString::fromStdString(databases().folder().str());
    // On its own row and on another row (whose code is not the note's).
    const int outro = documentoNovo();
    b.Exec("update nfe set cNF=2 where numero=?", {outro});
    const int documentos = b.SelectValue("select count(*) from nfe").toInt();
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each altered text must differ from the good file. A replacement that found nothing to
        // replace would otherwise pass the authorized note off as a bad one.
        ASSERT_NE(c.texto, xml);
        GravaArquivoTexto(c.texto, pasta + "/" + c.nome + ".xml");
        // Each file is tried with the note's own row selected and with another one, and both times
        // the refusal must come after the viewing. The reason is matched at the start and the
        // final mark at the end, which leaves room for details in between.
        for (const int linha : {numero, outro}) {
            const QStringList vistos = importa(pasta + "/" + c.nome + ".xml", linha);
            ASSERT_EQ(vistos.size(), 2);
            EXPECT_EQ(vistos[0], "Visualizar DANFE ?!");
            EXPECT_TRUE(vistos[1].startsWith("A NF-e não foi gravada: " + c.motivo) && vistos[1].endsWith(" !"))
                << vistos[1].toStdString();
        }
        // Nothing may be left of a refused file: no new row, no file name, no total and no file in
        // the archive. The row was cleared before the loop, so a value written by an earlier case
        // would still be there for a later one to show.
        EXPECT_EQ(b.SelectValue("select count(*) from nfe").toInt(), documentos);
        EXPECT_TRUE(coluna("nfe", "Arquivo_XML_Enviado", numero).isNull());
        EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vNF", numero).toDouble(), 0);
        EXPECT_FALSE(QFile::exists(arquivoLocal(chave + ".xml")));
    }
}

// F8 on another row: the shop's note goes into the row of its Id, or into
// a new sent row when none has it.
TEST_P(NFeNoGerenciador, F8TakesAnotherOfTheShopsNotesIntoItsOwnRow)
{
    Database& b = dm().dbdados;
    const int numero = autorizado();
    const QString chave = coluna("nfe", "chave", numero).toString();
    const QString xml = LeArquivoTexto(arquivoLocal(chave + ".xml"));
    const QString arquivo = QString::fromStdString(databases().folder().str()) + "/nota.xml";
    GravaArquivoTexto(xml, arquivo);
    const int outro = documentoNovo();
    // The row gets a wrong cNF while its id column is kept, so it can still be recognised by the
    // Id, and the import has to put 31415926 back. The other row gets a different code so that it
    // cannot be taken for the note's.
    b.Exec("update nfe set cNF=1,Total_ICMSTot_vNF=0,Arquivo_XML_Enviado=null where numero=?", {numero});
    b.Exec("update nfe set cNF=2 where numero=?", {outro});
    QFile::remove(arquivoLocal(chave + ".xml"));
    const int documentos = b.SelectValue("select count(*) from nfe").toInt();
    // The cursor stands on the other document, yet that one must stay untouched. Only the viewing
    // is asked about: the note goes into its row without the question that appears when the
    // current row is the note's own.
    EXPECT_EQ(importa(arquivo, outro), QStringList{"Visualizar DANFE ?!"});
    EXPECT_EQ(b.SelectValue("select count(*) from nfe").toInt(), documentos);
    EXPECT_EQ(coluna("nfe", "cNF", numero).toInt(), 31415926);
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vNF", numero).toDouble(), 100);
    EXPECT_EQ(coluna("nfe", "Arquivo_XML_Enviado", numero).toString(), chave + ".xml");
    EXPECT_EQ(LeArquivoTexto(arquivoLocal(chave + ".xml")), xml);
    EXPECT_EQ(coluna("nfe", "cNF", outro).toInt(), 2);

    // The row gone: a new sent one with the note's header, listed.
    const int nNF = coluna("nfe", "nNF", numero).toInt();
    // Only the header is deleted. With no row left that has the Id, the import makes one, and the
    // highest number is the new row.
    b.Exec("delete from nfe where numero=?", {numero});
    importa(arquivo, outro);
    const int novo = b.SelectValue("select max(numero) from nfe").toInt();
    ASSERT_GT(novo, outro);
    // The list has not been applied again by the test, so the import itself must have refreshed
    // it.
    EXPECT_TRUE(form().tblnfe().Locate(QStringLiteral("numero"), novo));
    // The day of the note's instant in its state, São Paulo (UTC-3, no summer
    // time since 2019), whatever zone and hour the machine is in.
    const QRegularExpression dhEmi(QStringLiteral("<dhEmi>([^<]+)</dhEmi>"));
    const QDateTime emitida = QDateTime::fromString(dhEmi.match(xml).captured(1), Qt::ISODate);
    ASSERT_TRUE(emitida.isValid());
    // The day can differ from the machine's. A note issued at 01:00 UTC belongs to the day before
    // in São Paulo, where it was 22:00.
    const QDate diaDaNota = emitida.toOffsetFromUtc(-3 * 3600).date();
    const QVariantList esperado = {31415926, nNF, 1, diaDaNota, "12345678909",
                                   // the name a test-environment note carries
                                   "NF-E EMITIDA EM AMBIENTE DE HOMOLOGACAO - SEM VALOR FISCAL", "RUA DOIS", "20",
                                   "CENTRO", "SAO PAULO", "SP", "01002000", true, false, "NFe" + chave, chave, 100.0,
                                   100.0};
    // The names stand in the same order as the expected values, and the loop pairs them by
    // position; a value added to one list needs its column in the other. The comparison is made on
    // texts, so that true, a number or a date may come back in either engine's type.
    const char* colunas[] = {"cNF",
                             "nNF",
                             "serie",
                             "dEmi",
                             "cnpj",
                             "nome",
                             "endereco",
                             "nro",
                             "bairro",
                             "cidade",
                             "uf",
                             "cep",
                             "enviada",
                             "cancelada",
                             "id",
                             "chave",
                             "Total_ICMSTot_vProd",
                             "Total_ICMSTot_vNF"};
    for (int c = 0; c < esperado.size(); ++c)
        EXPECT_EQ(coluna("nfe", colunas[c], novo).toString(), esperado[c].toString()) << colunas[c];
    EXPECT_FALSE(coluna("nfe", "protocolo", novo).toString().isEmpty());
}

TEST_P(NFeNoGerenciador, VoidingDialogRoutesEachModel)
{
    const QString motivo = QStringLiteral("NUMERACAO PULADA");
    // Sixteen characters is the shortest reason this dialog takes, so cutting one off gives the
    // first case its refusal. A longer text here would no longer test the limit.
    ASSERT_EQ(motivo.size(), 16);
    struct Caso {
        const char* nome;
        QString modelo;
        bool massa;
        QString primeiro, ultimo, justificativa;
        std::vector<std::pair<std::string, std::string>> anulados; // (mod, nNFIni)
        const char* recusa;
    };
    // In bulk, model 65 sends one request per number: 10 to 12 makes three. Model 55 sends one for
    // the first number even though an end was typed. A range without an end and a model that is
    // neither of the two are confirmed by the operator and still send nothing, and the dialog
    // reports success all the same.
    const std::vector<Caso> casos = {
        {"15 caracteres", "55", false, "42", "", motivo.left(15), {}, "Falta dados para realizar a operação !!"},
        {"sem número", "55", false, "", "", motivo, {}, "Falta dados para realizar a operação !!"},
        {"modelo 55 uma vez", "55", true, "42", "44", motivo, {{"55", "42"}}, nullptr},
        {"faixa NFC-e", "65", true, "10", "12", motivo, {{"65", "10"}, {"65", "11"}, {"65", "12"}}, nullptr},
        {"faixa sem fim", "65", true, "10", "", motivo, {}, nullptr},
        {"modelo 56", "56", false, "10", "", motivo, {}, nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // The authority keeps the requests of the cases before, so this size marks where the ones
        // of the present case begin.
        const size_t antes = pedidos("inutNFe").size();
        Tfrmanular tela;
        tela.edtmodelo->setText(c.modelo);
        tela.inutilizacaoemmassa = c.massa;
        tela.FormActivate();
        tela.edtnumeroi->setText(c.primeiro);
        tela.edtultimonro->setText(c.ultimo);
        tela.edtmotivo->setText(c.justificativa);
        if (c.massa && c.modelo == "65" && !c.ultimo.isEmpty() && !qgetenv("QV_SCREENSHOTS").isEmpty())
            qvtest::Fotografar(tela, "inutilizacao-numeracao.png");
        DialogResponderScope dialogos(responde(true));
        const bool ok = tela.btokClick();
        EXPECT_EQ(ok, c.recusa == nullptr);
        if (c.recusa)
            EXPECT_EQ(alertas(dialogos).value(0), QString::fromUtf8(c.recusa));
        else
            EXPECT_TRUE(alertas(dialogos).value(0).startsWith("Confirma a inutilização"))
                << alertas(dialogos).join('|').toStdString();
        const auto todos = pedidos("inutNFe");
        std::vector<std::pair<std::string, std::string>> vistos;
        for (size_t i = antes; i < todos.size(); ++i)
            vistos.emplace_back(todos[i].requestField("mod"), todos[i].requestField("nNFIni"));
        EXPECT_EQ(vistos, c.anulados);
    }
}

TEST_P(NFeNoGerenciador, CtrlCOnAnUnsentDocumentOpensTheVoidingWithItsNumber)
{
    // The NFC-e manager's operations are shared by the whole program. They are saved before the
    // real screens are installed and put back at the end, together with an empty set for the NF-e
    // manager, so that the tests that follow do not open these screens.
    const OperacoesGerenciadorNFCe salvas = operacoesGerenciadorNFCe();
    InstalarTelasNFe();
    // The NFC-e manager's voiding button opens the same dialog, model 65.
    QStringList modelos;
    // The responder only notes down what each dialog shows and presses nothing, so the dialog ends
    // without voiding. That is why no request may have reached the authority.
    DialogResponderScope dialogos([&modelos](DialogRequest& r) {
        if (auto* t = qobject_cast<Tfrmanular*>(r.dialog.data()))
            modelos << t->edtmodelo->text() + '/' + t->edtnumeroi->text();
    });
    const int comNumero = documentoNovo();
    dm().dbdados.Exec("update nfe set nNF=42 where numero=?", {comNumero});
    const int semNumero = documentoNovo();
    form().btaplicarClick();
    sobre(comNumero);
    // Two ways into the same dialog: the key on a numbered document and the button on one without
    // a number. The number 0 must appear as an empty field and not as a zero.
    QTest::keyClick(form().dbgridnf, Qt::Key_C, Qt::ControlModifier);
    sobre(semNumero);
    form().btcancelanfClick();
    operacoesGerenciadorNFCe().MostrarInutilizacao(true);
    EXPECT_EQ(modelos, (QStringList{"55/42", "55/", "65/"}));
    EXPECT_TRUE(pedidos("inutNFe").empty());
    operacoesGerenciadorNFCe() = salvas;
    InstalarGerenciadorNFe({});
}

TEST_P(NFeNoGerenciador, CorrectionLettersAreNumberedSentPlainAndStoredAsTyped)
{
    const int numero = autorizado();
    const QString nNF = coluna("nfe", "nNF", numero).toString();
    form().btaplicarClick();
    sobre(numero);
    // Each letter typed into the screen and sent; the screen's texts seen.
    auto envia = [this](const QString& texto, bool sobrepor) {
        QString memo;
        DialogResponderScope dialogos(responde(sobrepor, [&texto, &memo](QDialog& d) {
            if (auto* tela = qobject_cast<Tfrmcce*>(&d)) {
                memo = tela->edtcorrecao->toPlainText();
                tela->edtcorrecao->setPlainText(texto);
                if (!qgetenv("QV_SCREENSHOTS").isEmpty() && texto.startsWith("TROCA"))
                    qvtest::SalvarTela(*tela, "carta-correcao-nfe.png");
                tela->btokClick();
            }
        }));
        form().btcartaClick();
        return std::pair{alertas(dialogos), memo};
    };
    {
        const ClockOverride relogio(QDateTime(QDate(2025, 3, 4), QTime(10, 11, 12, 345)));
        const auto [vistos, memo] = envia("TROCA DO ITEM A\r\nPELO ITEM B", true);
        EXPECT_TRUE(vistos.isEmpty()) << vistos.join('|').toStdString();
        EXPECT_TRUE(memo.isEmpty());
    }
    const QString primeiro = "CCE-" + nNF + "-20250304101112345.xml";
    EXPECT_EQ(coluna("nfe", "Arquivo_XML_Carta_Correcao", numero).toString(), primeiro);
    EXPECT_TRUE(LeArquivoTexto(arquivoLocal(primeiro)).contains("<cStat>135</cStat>"));
    {
        // A later letter starts from the last one's text.
        const auto [vistos, memo] = envia(QStringLiteral("correção da descrição"), true);
        EXPECT_EQ(vistos, QStringList{"Esta NFe já possui uma CCe emitida. Deseja sobrepor a anterior  ?!"});
        EXPECT_EQ(memo, "TROCA DO ITEM A\nPELO ITEM B");
    }
    // The third letter is the one refused. It shows an alert, but the fourth must still go out
    // afterwards.
    eventos_->roteiroDosEventos({573});
    {
        const auto [vistos, memo] = envia("TERCEIRA CARTA DE CORRECAO", true);
        EXPECT_EQ(vistos.value(1), "Falha na emissão da CCe");
    }
    envia("QUARTA CARTA DE CORRECAO", true);

    const auto recebidos = eventos_->eventos();
    ASSERT_EQ(recebidos.size(), 4u);
    std::vector<std::string> sequencias, textos;
    for (const auto& e : recebidos) {
        sequencias.push_back(e.nSeqEvento);
        // The 11 is the length of the opening tag, so the text begins right behind it.
        const size_t i = e.detalhe.find("<xCorrecao>") + 11;
        textos.push_back(e.detalhe.substr(i, e.detalhe.find("</xCorrecao>") - i));
        EXPECT_EQ(e.tpEvento, "110110");
    }
    // The refused third letter used up its number, and the fourth goes out as 4, not as a second
    // 3.
    EXPECT_EQ(sequencias, (std::vector<std::string>{"1", "2", "3", "4"}));
    // The break became two blanks, which the component's writer makes one
    // (it writes no double blanks in a text field).
    EXPECT_EQ(textos, (std::vector<std::string>{"TROCA DO ITEM A PELO ITEM B", "CORRECAO DA DESCRICAO",
                                                "TERCEIRA CARTA DE CORRECAO", "QUARTA CARTA DE CORRECAO"}));
    // The table keeps the letters as typed, with their line break, accents and small letters,
    // while the authority received them in plain capitals. Reading them by their sequence number
    // also shows that the refused one was stored in its place.
    const RowSet cartas =
        dm().dbdados.Select("select dados_correcao from nfe_cce where numero=? order by numero_sequencial", {numero});
    QStringList guardadas;
    for (const Row& r : cartas.rows)
        guardadas << r.value(0).toString();
    EXPECT_EQ(guardadas, (QStringList{"TROCA DO ITEM A\r\nPELO ITEM B", "correção da descrição",
                                      "TERCEIRA CARTA DE CORRECAO", "QUARTA CARTA DE CORRECAO"}));
    // The 573 stored its letter and left the document naming the last good one.
    const QString ultimo = coluna("nfe", "Arquivo_XML_Carta_Correcao", numero).toString();
    EXPECT_NE(ultimo, primeiro);
    // Four letters were sent and three printed, as the refused one gives nothing to print.
    EXPECT_EQ(danfe_->eventos.size(), 3u);

    // Refusing to overwrite reprints the last letter, nothing sent.
    EXPECT_EQ(envia("NADA", false).first,
              QStringList{"Esta NFe já possui uma CCe emitida. Deseja sobrepor a anterior  ?!"});
    // The number of events is unchanged while the recorder has one print more, and its status 135
    // shows that a registered letter was reprinted and not the refused one.
    EXPECT_EQ(eventos_->eventos().size(), 4u);
    EXPECT_EQ(danfe_->eventos.size(), 4u);
    EXPECT_EQ(danfe_->eventos.back(), 135);
}

// ---------------------------------------------------------------- split

namespace {

// The header totals the split must keep whole across the documents.
const char* const kTotaisDivididos[] = {"Total_ICMSTot_vProd",  "Total_ICMSTot_vDesc",   "Total_ICMSTot_vICMS",
                                        "Total_ICMSTot_vST",    "Total_ICMSTot_vBCST",   "Total_ICMSTot_vIPI",
                                        "Total_ICMSTot_vPIS",   "Total_ICMSTot_vCOFINS", "Total_ICMSTot_vFrete",
                                        "Total_ICMSTot_vOutro", "Total_ICMSTot_vNF"};

// Adds what the split needs: a document with many items, sums to compare before and after, and the
// split made through the manager's button. What the tests guard is that no item and no cent is
// lost between the source and the documents made from it.
class ParticaoNoGerenciador : public NFeNoGerenciador {
protected:
    // An unsent document of `n` items of varied values and taxes, with
    // freight and expenses to share, its items stored unnumbered as an
    // import leaves them.
    int documentoGrande(int n)
    {
        DocumentoTeste d = documentoSimples();
        d.nfe["nNF"] = 0;
        d.nfe["Total_ICMSTot_vFrete"] = 100.0;
        d.nfe["Total_ICMSTot_vOutro"] = 33.33;
        d.nfe["obs_estendida"] = "ENTREGA EM DUAS CARGAS";
        d.nfe["bairroentrega"] = "JARDIM";
        d.itens.clear();
        // The remainders give neighbouring items different quantities, values, discounts and
        // taxes, so the cents do not divide evenly and a split that rounds wrongly changes a sum.
        // The first item, for example, has quantity 1, value 1.37 and a discount of 5. One item in
        // nine is not charged, which puts some of them into each of the parts.
        for (int i = 0; i < n; ++i) {
            const double qtde = 1 + i % 3, valor = 1.37 + (i % 11) * 0.41;
            QVariantMap it = item(qvtest::SaleCatalogue::kArroz, qtde, valor);
            it["item"] = 0;
            it["desconto"] = i % 4 == 0 ? 5.0 : 0.0;
            it["ICMS_VL"] = 0.07 * (i % 5);
            it["VL_BC_ICMS_ST"] = 1.1 * (i % 2);
            it["VL_ICMS_ST"] = 0.13 * (i % 2);
            it["VL_IPI"] = 0.05 * (i % 3);
            it["VL_PIS"] = 0.0165 * qtde * valor;
            it["VL_COFINS"] = 0.076 * qtde * valor;
            it["cBenef"] = "SP000123";
            it["pdif"] = 33.33;
            it["naocobrar"] = i % 9 == 0;
            it["cstcbs"] = "000";
            it["aliqcbs"] = 0.9;
            d.itens.push_back(it);
        }
        // The header and its many items are stored in a single transaction. It has to be committed
        // before the list is applied and the split opens its own.
        Transaction tx(dm().dbdados);
        const int numero = documento(d);
        tx.commit();
        return numero;
    }
    // The totals of the documents, added up, in cents.
    static std::vector<qint64> somas(const QList<int>& numeros)
    {
        // The amounts are added first and turned into whole cents at the end, which takes out the
        // noise of adding doubles. The results are integers and can be compared exactly, in the
        // order of kTotaisDivididos.
        std::vector<qint64> r;
        for (const char* total : kTotaisDivididos) {
            double soma = 0;
            for (const int numero : numeros)
                soma += coluna("nfe", total, numero).toDouble();
            r.push_back(qRound64(soma * 100));
        }
        return r;
    }
    static int contaItens(int numero)
    {
        return ::dm().dbdados.SelectValue("select count(*) from nfe1 where numero=?", {numero}).toInt();
    }
    static QVariantList numerosDosItens(int numero)
    {
        QVariantList r;
        // The rows are read in the order they were stored, not by their number, so comparing with
        // 1, 2, 3 and so on shows that the numbering follows the order of the items.
        for (const Row& l : ::dm().dbdados.Select("select item from nfe1 where numero=? order by qv_id", {numero}).rows)
            r << l.value(0).toInt();
        return r;
    }
    int particionarNaTela(int numero, QStringList* vistos = nullptr)
    {
        // A split shows as a higher number in the table after the button than before it. When none
        // was made the function returns 0, which is what the refusals expect.
        const int maior = dm().dbdados.SelectValue("select max(numero) from nfe").toInt();
        form().btaplicarClick();
        sobre(numero);
        DialogResponderScope dialogos(responde(true));
        form().btparticionarClick();
        if (vistos)
            *vistos = alertas(dialogos);
        const int novo = dm().dbdados.SelectValue("select max(numero) from nfe").toInt();
        return novo > maior ? novo : 0;
    }
};

QVariantList UmAte(int n)
{
    QVariantList r;
    for (int i = 1; i <= n; ++i)
        r << i;
    return r;
}

} // namespace

TEST_P(ParticaoNoGerenciador, TwelveHundredItemsBecomeThreeDocumentsThatAddUpToTheSource)
{
    const int origem = documentoGrande(1200);
    // The totals are worked out from the items before they are noted down. The simple document's
    // header brings its own figures, which do not belong to these 1200 items.
    RecalcularTotaisNFe(origem);
    const std::vector<qint64> antes = somas({origem});

    const int segundo = particionarNaTela(origem);
    ASSERT_GT(segundo, origem);
    // One split leaves the first 500 items in the source and moves the rest: 1200 become 500 and
    // 700. Splitting the second again gives 500 and 200. In each new document the items are
    // numbered from 1.
    EXPECT_EQ(contaItens(origem), 500);
    EXPECT_EQ(numerosDosItens(segundo), UmAte(700));
    const int terceiro = particionarNaTela(segundo);
    ASSERT_GT(terceiro, segundo);
    EXPECT_EQ(numerosDosItens(segundo), UmAte(500));
    EXPECT_EQ(numerosDosItens(terceiro), UmAte(200));
    // The sums must agree to the cent in each total, freight and expenses included, although those
    // are shared out between the documents and not taken from the items.
    EXPECT_EQ(somas({origem, segundo, terceiro}), antes);
    // The freight follows the items: the source keeps its share only.
    EXPECT_LT(coluna("nfe", "Total_ICMSTot_vFrete", origem).toDouble(), 100.0);
    EXPECT_GT(coluna("nfe", "Total_ICMSTot_vFrete", terceiro).toDouble(), 0.0);

    // The copy is a new unsent document with the source's header and items.
    for (const int n : {segundo, terceiro}) {
        // These fields fall into two groups. Those that identify a note at the authority must be
        // new or empty in the copy: code, number, sent flag and key. Those that describe the sale
        // must have come along, in the header and in the items.
        SCOPED_TRACE(n);
        EXPECT_NE(coluna("nfe", "cNF", n), coluna("nfe", "cNF", origem));
        EXPECT_EQ(coluna("nfe", "nNF", n).toInt(), 0);
        EXPECT_FALSE(coluna("nfe", "enviada", n).toBool());
        EXPECT_TRUE(coluna("nfe", "chave", n).isNull());
        EXPECT_EQ(coluna("nfe", "nome", n), coluna("nfe", "nome", origem));
        EXPECT_EQ(coluna("nfe", "obs_estendida", n).toString(), "ENTREGA EM DUAS CARGAS");
        EXPECT_EQ(coluna("nfe", "bairroentrega", n).toString(), "JARDIM");
        EXPECT_EQ(coluna("nfe1", "max(cBenef)", n).toString(), "SP000123");
        EXPECT_DOUBLE_EQ(coluna("nfe1", "min(pdif)", n).toDouble(), 33.33);
        EXPECT_EQ(coluna("nfe1", "max(cstcbs)", n).toString(), "000");
        EXPECT_EQ(coluna("nfe1", "count(*)", n, "and naocobrar=true").toInt() > 0, true);
    }
    // Both lists show the result.
    EXPECT_TRUE(form().tblnfe().Locate(QStringLiteral("numero"), terceiro));
}

TEST_P(ParticaoNoGerenciador, RefusalsAndAFailedSplitWriteNothing)
{
    // 500 items is the most a note takes, so this document is just at the limit and must be
    // refused. The other has one more and would be split if it were not already sent, so its
    // refusal can only come from that flag.
    const int quinhentos = documentoGrande(500);
    const int emitida = documentoGrande(501);
    dm().dbdados.Exec("update nfe set enviada=true where numero=?", {emitida});
    const int contagem = dm().dbdados.SelectValue("select count(*) from nfe").toInt();
    struct Caso {
        const char* nome;
        int numero;
        const char* texto;
    };
    for (const Caso& c :
         {Caso{"500 itens", quinhentos, "A quantidade de ítens não ultrapassa a capacidade máxima para NFe !"},
          Caso{"enviada", emitida, "A NFe já foi transmitida ou inutilizada !"}}) {
        SCOPED_TRACE(c.nome);
        QStringList vistos;
        EXPECT_EQ(particionarNaTela(c.numero, &vistos), 0);
        EXPECT_EQ(vistos, QStringList{QString::fromUtf8(c.texto)});
    }
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe").toInt(), contagem);

    // A failure at the last statement before the commit: both documents as
    // they were, the source's items still unnumbered.
    const int origem = documentoGrande(501);
    const std::vector<qint64> antes = somas({origem});
    // The trigger lets updates of the source pass and fails at an update of any other document,
    // and so at the new one, after much of the split's work has been written. The same failure is
    // written once for each engine, as their trigger languages differ.
    if (isPostgres()) {
        dm().dbdados.Exec(QStringLiteral("create function falha_nfe() returns trigger as $$ begin if new.numero<>%1 "
                                         "then raise exception 'falha injetada'; end if; return new; end $$ "
                                         "language plpgsql")
                              .arg(origem));
        dm().dbdados.Exec("create trigger falha_nfe before update on nfe for each row execute function falha_nfe()");
    } else {
        dm().dbdados.Exec(QStringLiteral("create trigger falha_nfe before update on nfe when new.numero<>%1 begin "
                                         "select raise(abort, 'falha injetada'); end")
                              .arg(origem));
    }
    EXPECT_THROW(ParticionarNFe(origem), std::exception);
    // The one document more than the earlier count is the source stored just above. A new document
    // left behind by the failed split would make it two.
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe").toInt(), contagem + 1);
    EXPECT_EQ(contaItens(origem), 501);
    // The items had been stored with number 0. Finding 501 zeros shows that the renumbering of the
    // source was undone together with the rest.
    EXPECT_EQ(numerosDosItens(origem), QVariantList(501, 0));
    EXPECT_EQ(somas({origem}), antes);
    // PostgreSQL wants the table named when a trigger is dropped, the other engine does not. It
    // must go before the next split, which has to succeed on the same source.
    dm().dbdados.Exec("drop trigger falha_nfe" + QString(isPostgres() ? " on nfe" : ""));

    // 501 items: the new document holds the last one, numbered 1.
    const ParticaoNFe p = ParticionarNFe(origem);
    // The result is checked with ASSERT because p.novo means something only when the split was
    // made.
    ASSERT_EQ(p.resultado, ResultadoParticao::Particionada);
    EXPECT_EQ(numerosDosItens(p.novo), QVariantList{1});
    EXPECT_EQ(numerosDosItens(origem), UmAte(500));
}

// The tests are parameterised, so they run only through these lines, once for each engine. A new
// fixture derived from these needs a line of its own, or its tests are not run on either.
QV_INSTANTIATE_BOTH_ENGINES(ParticaoNoGerenciador);
QV_INSTANTIATE_BOTH_ENGINES(NFeNoGerenciador);
QV_INSTANTIATE_BOTH_ENGINES(ListaNFe);
