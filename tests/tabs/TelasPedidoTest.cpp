// The order screens on both engines: advances taken and reversed (Tfrmpagped
// and the utility's advance page), the order identification and the orders
// utility (loading, editing, deleting, searches, closed orders, printing,
// redoing a closed order).
#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/LookupScreens.h"
#include "core/QtModelDate.h"
#include "core/ui/ModalDialogs.h"
#include "pos/TerminalState.h"
#include "core/CodigoInterno.h"
#include "tabs/GravacaoPre.h"
#include "tabs/VistasPre.h"
#include "tabs/ui/CarregarVenda.h"
#include "tabs/ui/uidpedido.h"
#include "tabs/ui/upagped.h"
#include "tabs/ui/uutilpedidos.h"
#include "tests/support/Fotografia.h"
#include "tests/tabs/TabsFixture.h"

#include <QAbstractItemModel>
#include <QApplication>
#include <QDateEdit>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTabWidget>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

namespace {

// The card and PIX providers, scripted: every charge answers `status`.
class Provedores : public NeutralPaymentServices {
public:
    // One line per charge or cancellation, in call order, so a test can check that a provider was
    // reached, with what, and also that it was not reached at all. The amounts go through arg() as
    // doubles, so 30.0 is recorded as "30".
    QStringList calls;
    QString status = QStringLiteral("APPROVED");
    QString bandeira = QStringLiteral("ELO");
    QString forma; // what the payment-form picker picks
    // The answer of both cancel calls. They record themselves before answering, so a refused
    // refund still shows up in `calls`.
    bool cancela = true;

    QString FindPaymentForm() override { return forma; }
    TTEF_PAYGO_Req ChargePayGo(const TTEF_PAYGO_Req& p) override
    {
        calls << QStringLiteral("ChargePayGo %1 %2").arg(p.Forma_Pagamento).arg(p.Requisicao_valor);
        // The answer starts as a copy of the request, so whatever is not scripted below comes back
        // exactly as the dialog sent it.
        TTEF_PAYGO_Req r = p;
        r.Retorno_TEF.statusTransaction = status;
        // idPaygo ends up in pre2.NSU and authorizerId in pre2.cAut. PG1 is also the number a
        // later cancellation has to quote.
        r.Retorno_TEF.idPaygo = QStringLiteral("PG1");
        r.Retorno_TEF.authorizerId = QStringLiteral("AUT1");
        r.Retorno_TEF.flag = bandeira;
        // Must equal rede_2 of the acquirer inserted in SetUp: that match is what gives a card
        // advance the CNPJ 11222333000181 expected in pre2.
        r.Retorno_TEF.acquirer = QStringLiteral("REDE");
        return r;
    }
    TPIX_Req ChargePix(const TPIX_Req& p) override
    {
        // Records the client code in place of the amount, unlike the card charge.
        calls << QStringLiteral("ChargePix %1 cliente=%2").arg(p.Forma_Pagamento).arg(p.cod_cliente);
        TPIX_Req r = p;
        r.Retorno_PIX.statusTransaction = status;
        // TxID is stored in pre2.NSU, the column that holds idPaygo for cards, and E2E in its own
        // column. A refund is asked for with the E2E value.
        r.Retorno_PIX.TxID = QStringLiteral("TX1");
        r.Retorno_PIX.E2E = QStringLiteral("E2E1");
        return r;
    }
    bool CancelPayGo(const QString& nsu, const QString&, double valor, const QString&) override
    {
        calls << QStringLiteral("CancelPayGo %1 %2").arg(nsu).arg(valor);
        return cancela;
    }
    bool CancelPix(const QString& e2e, double valor) override
    {
        calls << QStringLiteral("CancelPix %1 %2").arg(e2e).arg(valor);
        return cancela;
    }
};

// Fixture of all the tests below, each run once per engine. It adds to the base the scripted
// providers, the catalogue rows the advances depend on and a logged user, then offers helpers that
// build orders, take advances and collect the notices shown. The payment services are a registered
// pointer to a member of the fixture, so TearDown has to put the base's own back before that
// member is destroyed.
class OrderScreens : public qvtest::TabEngines {
protected:
    void SetUp() override
    {
        TabEngines::SetUp();
        // With no databases from the base set-up there is nothing to insert into, so the rest is
        // skipped.
        if (!dbs_)
            return;
        InstalarServicosDePagamento(&provedores_);
        // The only form here with evento 4. Its advances are expected with indPag 1, the others
        // with 0.
        banco().Exec("insert into formas (codigo,descricao,evento) values (90,'CREDIARIO',4)");
        banco().Exec("insert into adquirentes (descricao,rede_2,cnpj) values ('OUTRA','REDE','11222333000181')");
        banco().Exec("insert into usuarios (codigo,nome,usuario) values (2,'JOAO','JOAO')");
        // User 2, inserted just above, is the one expected in codigo_func of every stored advance.
        state_.login.Usuario_principal_codigo = 2;
        state_.login.Usuario_secundario_codigo = 2;
    }
    void TearDown() override
    {
        InstalarServicosDePagamento(&services_);
        TabEngines::TearDown();
    }

    // An order of `liquido` with one item of that value.
    void pedido(int numero, double liquido, bool aberto = true, const QDate& data = QDate(2026, 12, 10),
                const QDate& entrega = QDate(2026, 12, 20))
    {
        // registro creates the row and the update below completes it by number, so the order of
        // the two matters: an update run first would match nothing. The code comes from
        // CodigoInterno, which lets the search test rebuild it from the number alone.
        registro(numero, 3, CodigoInterno(PrefixoCodigoInterno::Pedido, numero), aberto);
        // The identifier is built as "PEDIDO 10", "PEDIDO 11" and so on, so orders share a prefix.
        // The search test relies on that: "PEDIDO 1" finds both, "PEDIDO 10" only one.
        banco().Exec("update pre set liquido=?,produtos=?,data=?,data_entrega=?,id_pre=? where numero=?",
                     {liquido, liquido, data, entrega, QStringLiteral("PEDIDO %1").arg(numero), numero});
        // The last argument is the item's status: 0 while the order is open, 2 (paid) once it is
        // closed. The tests also use 1 for a cancelled item.
        itemPre(numero, 1, 1, liquido, aberto ? 0 : 2);
    }
    // A cash line in this shift's drawer.
    void caixa(const QString& forma, double valor)
    {
        // Type 1 keeps this line apart from the advances (type 99) and the withdrawals (type 6)
        // that the tests count.
        banco().Exec("insert into pdv1 (numero,forma_pagamernto,valor_entrada,valor_saida,tipo_lancamento) values "
                     "(7,?,?,0,1)",
                     {forma, valor});
    }
    // F3 of the advance dialog on the order with that form and amount; the
    // texts of the notices it showed.
    QStringList adiantar(int numero, const QString& forma, const QString& valor)
    {
        // Must exist before the click, since it is what answers and records the modal notices. An
        // empty result therefore means that no notice was shown.
        DialogResponderScope d;
        Tfrmpagped f(numero);
        f.edtforma->setText(forma);
        f.edtvalor->setText(valor);
        f.btlancarClick();
        return textos(d);
    }
    // Responder that says yes to the question dialog and leaves any other alone. Tests that use
    // the scope without it get the opposite answer, no, to the same kind of question.
    static void sim(DialogRequest& r)
    {
        if (r.name == "Tfrmalerta")
            r.dialog->findChild<QPushButton*>(QStringLiteral("btok"))->click();
    }
    static QStringList textos(const DialogResponderScope& d)
    {
        QStringList out;
        // Keeps the first text of each dialog. One without texts still adds an empty string, so
        // the length of the list equals the number of dialogs seen.
        for (const auto& s : d.seen())
            out << s.texts.value(0);
        return out;
    }
    // The file is chosen by Clock::today(), so it has to be read under the same clock as the
    // action that wrote to it.
    static QString log() { return LeArquivoTexto(DailyLog::fileFor(Clock::today())); }
    // ASSERT_TRUE only compiles in a void function, and its failure returns from this helper, not
    // from the test that called it. Moving tblpre also decides which items and advances the
    // utility's buttons act on.
    static void noPedido(Tfrmutilpedidos& u, int numero) { ASSERT_TRUE(u.vistas().tblpre.Locate("numero", numero)); }

    Provedores provedores_;
};

} // namespace

// Each kind of form leaves its cash line and row, with the card, PIX and
// plain columns as the payment screen later reads them.
TEST_P(OrderScreens, AdvancesStoreWhatEachFormPaid)
{
    // What goes in and what the pre2 row must hold. A null QVariant stands for a NULL column,
    // which is different from 0. With gravado false the expected columns are not looked at, only
    // the absence of rows.
    struct Caso {
        const char* nome;
        const char* forma;
        const char* status;
        const char* bandeira;
        QVariant tpIntegra, tBand, indPag;
        const char *cnpj, *cAut, *nsu, *e2e;
        bool gravado;
    };
    // The brand decides tBand: ELO gives 5 and the made-up XYZ falls to 9. PIX is integrated as
    // well (tpIntegra 1) but has no brand, so tBand stays NULL.
    const Caso casos[] = {
        {"dinheiro", "DINHEIRO", "APPROVED", "ELO", {}, {}, 0, "", "", "", "", true},
        {"cartao ELO", "CARTAO", "APPROVED", "ELO", 1, 5, 0, "11222333000181", "AUT1", "PG1", "", true},
        {"cartao XYZ", "CARTAO", "APPROVED", "XYZ", 1, 9, 0, "11222333000181", "AUT1", "PG1", "", true},
        {"pix", "PIX", "APPROVED", "ELO", 1, {}, 0, "", "", "TX1", "E2E1", true},
        {"recusado", "CARTAO", "DECLINED", "ELO", {}, {}, 0, "", "", "", "", false},
        {"evento 4", "CREDIARIO", "APPROVED", "ELO", {}, {}, 1, "", "", "", "", true},
    };
    int numero = 10;
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case gets its own order, 11 to 16, so a select by number sees that case's row and
        // no other.
        ++numero;
        pedido(numero, 50);
        provedores_.status = QString::fromLatin1(c.status);
        provedores_.bandeira = QString::fromLatin1(c.bandeira);
        // The cash lines of earlier cases are still there, so the checks compare with this count
        // and not with zero.
        const int linhasAntes = contar("select count(*) from pdv1");
        EXPECT_EQ(adiantar(numero, QString::fromLatin1(c.forma), "30"), QStringList{});
        // Checked before the declined case leaves the loop: the attempt is logged even when the
        // provider refuses and nothing is stored.
        EXPECT_TRUE(log().contains(QStringLiteral("ADIANTAMENTO - %1 R$").arg(QString::fromLatin1(c.forma))));
        if (!c.gravado) {
            EXPECT_EQ(contar("select count(*) from pdv1"), linhasAntes);
            EXPECT_EQ(contar("select count(*) from pre2 where numero=?", {numero}), 0);
            continue;
        }
        // The two counts grow together. After the second card case both are 2, so this shows one
        // cash line per advance row without assuming how many came before.
        EXPECT_EQ(contar("select count(*) from pdv1 where tipo_lancamento=99 and valor_entrada=30 and "
                         "forma_pagamernto=?",
                         {QString::fromLatin1(c.forma)}),
                  contar("select count(*) from pre2 where forma_pagamento=?", {QString::fromLatin1(c.forma)}));
        EXPECT_EQ(contar("select count(*) from pdv1"), linhasAntes + 1);
        const RowSet rs = banco().Select("select tpIntegra,tBand,indPag,CNPJ,cAut,NSU,E2E,valor_entrada,evento,"
                                         "codigo_func,estornado from pre2 where numero=?",
                                         {numero});
        ASSERT_EQ(rs.rows.size(), 1u);
        const Row& r = rs.rows.front();
        // Nullness is compared apart from the value because toInt() turns NULL into 0, and the
        // next line alone could not tell a NULL from a stored 0.
        EXPECT_EQ(r.value(0).isNull(), c.tpIntegra.isNull());
        EXPECT_EQ(r.value(0).toInt(), c.tpIntegra.toInt());
        EXPECT_EQ(r.value(1).isNull(), c.tBand.isNull());
        EXPECT_EQ(r.value(1).toInt(), c.tBand.toInt());
        EXPECT_EQ(r.value(2).toInt(), c.indPag.toInt());
        EXPECT_EQ(r.value(3).toString(), c.cnpj);
        EXPECT_FALSE(r.value(3).isNull()); // empty texts, not NULL
        EXPECT_EQ(r.value(4).toString(), c.cAut);
        EXPECT_EQ(r.value(5).toString(), c.nsu);
        EXPECT_EQ(r.value(6).toString(), c.e2e);
        EXPECT_DOUBLE_EQ(r.value(7).toDouble(), 30);
        EXPECT_EQ(r.value(9).toInt(), 2);
        // A new advance has estornado NULL, not false. Code that looks for active advances must
        // treat NULL as not reversed.
        EXPECT_TRUE(r.value(10).isNull());
    }
}

// The limit applies to the sum of the advances, not to each one. With an order of 50 and 30
// already taken, 20,01 makes 50,01 and is refused, while 20 makes exactly 50 and passes. After
// that even 0,01 is too much.
TEST_P(OrderScreens, AdvancesTogetherNeverExceedTheOrder)
{
    pedido(10, 50);
    EXPECT_EQ(adiantar(10, "DINHEIRO", "30"), QStringList{});
    EXPECT_EQ(adiantar(10, "DINHEIRO", "20,01"), QStringList{"O Adiantamento é de valor superior ao valor do pedido!"});
    EXPECT_TRUE(log().contains("CANCELADO ADIANTAMENTO MAIOR QUE O VALOR DO PEDIDO - DINHEIRO R$"));
    // The rest to the cent is accepted; a card charge is never made past it.
    EXPECT_EQ(adiantar(10, "DINHEIRO", "20"), QStringList{});
    EXPECT_EQ(adiantar(10, "CARTAO", "0,01"), QStringList{"O Adiantamento é de valor superior ao valor do pedido!"});
    // No charge was recorded, so the limit is checked before the provider is called. In the other
    // order the customer would have paid for an advance that is then refused.
    EXPECT_TRUE(provedores_.calls.isEmpty());
    EXPECT_EQ(contar("select count(*) from pre2 where numero=10"), 2);
    // No right, no amount, no form; no order at all.
    services_.deniedRights = {10};
    // The 10 in the notice is the number of the right, not of the order. The order is already
    // full, so this amount would break the limit too: seeing only this notice shows that the right
    // is checked first.
    EXPECT_EQ(adiantar(10, "DINHEIRO", "1"), QStringList{"Usuário não autorizado a efetuar a operação (10) !"});
    services_.deniedRights = {};
    EXPECT_EQ(adiantar(10, "DINHEIRO", "0"), QStringList{"Não foi especificado valor para o adiantamento !"});
    // 5 is also above what is left of the order, yet the notice is about the form, so missing data
    // is reported before the limit is looked at.
    EXPECT_EQ(adiantar(10, "", "5"),
              QStringList{"Não foi especificado valor ou forma de pagamento para o adiantamento !"});
    // Order 0 does not exist and counts as worth nothing, so any amount is above its value.
    EXPECT_EQ(adiantar(0, "DINHEIRO", "5"), QStringList{"O Adiantamento é de valor superior ao valor do pedido!"});
    EXPECT_EQ(contar("select count(*) from pre2"), 2);
}

// An approved card payment whose row cannot be stored leaves no cash line,
// is cancelled with the provider and logged with its NSU.
TEST_P(OrderScreens, AnAdvanceNotStoredCancelsItsCharge)
{
    pedido(10, 50);
    // The trigger makes the insert into pre2 fail after the card has been charged. PostgreSQL
    // needs a function for the trigger to call, while SQLite raises the error in the trigger body.
    // The cash table has no trigger, so a cash line left behind would reveal that the two inserts
    // are not undone together.
    if (isPostgres()) {
        banco().Exec("create function falha_pre2() returns trigger as $$ begin raise exception 'falha injetada'; "
                     "end $$ language plpgsql");
        banco().Exec("create trigger falha before insert on pre2 for each row execute function falha_pre2()");
    } else {
        banco().Exec("create trigger falha before insert on pre2 begin select raise(abort,'falha injetada'); end");
    }
    const QStringList avisos = adiantar(10, "CARTAO", "30");
    EXPECT_EQ(avisos, QStringList{"O adiantamento não pôde ser gravado. O pagamento foi cancelado !"});
    // The charge comes before the database write, so undoing it takes a second call to the
    // provider, with the identifier it returned (PG1) and the same 30.
    EXPECT_EQ(provedores_.calls, (QStringList{"ChargePayGo CARTAO 30", "CancelPayGo PG1 30"}));
    EXPECT_EQ(contar("select count(*) from pdv1"), 0);
    EXPECT_EQ(contar("select count(*) from pre2"), 0);
    EXPECT_TRUE(log().contains("NSU/TxID PG1"));
}

TEST_P(OrderScreens, ReversingAnAdvanceWithdrawsItOnce)
{
    pedido(10, 50);
    ASSERT_EQ(adiantar(10, "DINHEIRO", "30"), QStringList{});
    // Opened after the advance was taken, so that FormActivate already lists it.
    Tfrmutilpedidos u;
    u.FormActivate();
    noPedido(u, 10);
    // tblpre2 follows the order selected in tblpre, hence the Locate first. The reference is still
    // used after the reversal, to see the row as it is then listed.
    DataSet& a = u.vistas().tblpre2;
    ASSERT_EQ(a.RecordCount(), 1);
    {
        DialogResponderScope d;
        services_.deniedRights = {20};
        u.btapagaradiantamentoClick();
        services_.deniedRights = {};
        // The drawer holds only the advance less a withdrawal of 5.
        banco().Exec("insert into pdv1 (numero,forma_pagamernto,valor_entrada,valor_saida,tipo_lancamento) values "
                     "(7,'DINHEIRO',0,5,6)");
        // 30 came in and 5 went out, so the drawer has 25, less than the 30 to be given back.
        u.btapagaradiantamentoClick();
        EXPECT_EQ(textos(d),
                  (QStringList{"Usuário não autorizado a efetuar a operação (20) !",
                               "O valor especificado para o estorno de adiantamento (SANGRIA) é maior que o saldo "
                               "em caixa !"}));
    }
    // Brings the drawer from 25 to 30, exactly the amount of the advance, which is enough: only a
    // larger reversal is refused.
    caixa("DINHEIRO", 5);
    {
        DialogResponderScope d;
        u.btapagaradiantamentoClick();
        EXPECT_EQ(textos(d), QStringList{});
        // Same row, still selected but now reversed. It counts as no advance at all, so the money
        // cannot leave the drawer twice.
        u.btapagaradiantamentoClick();
        EXPECT_EQ(textos(d), QStringList{"Não existe adiantamento para excluir!"});
    }
    EXPECT_TRUE(log().contains("EXCLUSÃO DE ADIANTAMENTO (SANGRIA) - DINHEIRO R$"));
    // The amount is part of the filter because the withdrawal of 5 inserted above is of type 6
    // too.
    EXPECT_EQ(contar("select count(*) from pdv1 where tipo_lancamento=6 and valor_saida=30"), 1);
    // A reversal marks the row and does not delete it, so the history of the order stays.
    EXPECT_EQ(contar("select count(*) from pre2 where estornado=true"), 1);
    // The reversed row stays listed, red with white text.
    ASSERT_EQ(a.RecordCount(), 1);
    // The colours are read from the grid's model, since they come through the item roles and not
    // from a style on the widget.
    const QModelIndex celula = u.DBGrid1->model()->index(0, 0);
    EXPECT_EQ(celula.data(Qt::BackgroundRole).value<QBrush>().color(), QColor(Qt::red));
    EXPECT_EQ(celula.data(Qt::ForegroundRole).value<QBrush>().color(), QColor(Qt::white));
}

// A PIX advance is refunded before anything is written; a refused refund
// changes nothing.
TEST_P(OrderScreens, AReversedPixAdvanceIsRefundedFirst)
{
    pedido(10, 50);
    ASSERT_EQ(adiantar(10, "PIX", "30"), QStringList{});
    Tfrmutilpedidos u;
    u.FormActivate();
    noPedido(u, 10);
    // The provider will refuse the refund. No other condition changes between the two attempts, so
    // the second result depends on this answer alone.
    provedores_.cancela = false;
    {
        DialogResponderScope d;
        u.btapagaradiantamentoClick();
        EXPECT_EQ(textos(d), QStringList{"O pagamento não foi cancelado. O adiantamento não foi estornado !"});
    }
    // Neither the withdrawal nor the mark may exist here. With either one, the shift would show
    // money returned that the customer did not receive.
    EXPECT_EQ(contar("select count(*) from pdv1 where tipo_lancamento=6"), 0);
    EXPECT_EQ(contar("select count(*) from pre2 where estornado=true"), 0);
    provedores_.cancela = true;
    {
        DialogResponderScope d;
        // The row was left unmarked by the refusal, so the same advance can be tried again.
        u.btapagaradiantamentoClick();
    }
    // mid(1) skips the charge made when the advance was taken. Both attempts quote E2E1, the
    // end-to-end id, and not the TX1 kept in NSU.
    EXPECT_EQ(provedores_.calls.mid(1), (QStringList{"CancelPix E2E1 30", "CancelPix E2E1 30"}));
    EXPECT_EQ(contar("select count(*) from pdv1 where tipo_lancamento=6"), 1);
    EXPECT_EQ(contar("select count(*) from pre2 where estornado=true"), 1);
}

TEST_P(OrderScreens, IdentificationDatesAndAddress)
{
    // Fixes today at 15/12/2026 for the whole test, so that the 14th, 15th and 16th are the past
    // day, the day that asks and the later day.
    const ClockOverride relogio(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    {
        // A new order opens on yesterday: F2 is refused until a day is chosen.
        Tfrmidpedido f;
        f.FormActivate();
        EXPECT_EQ(f.edtdata->date(), QDate(2026, 12, 14));
        DialogResponderScope d;
        EXPECT_FALSE(f.btlancarClick());
        EXPECT_EQ(textos(d), QStringList{"Data selecionada anterior a data atual!"});
        // Today asks; no keeps everything typed.
        f.edtdata->setDate(QDate(2026, 12, 15));
        f.edtendereco->setText("RUA A");
        // The scope has no responder, so the question is answered no. The click then returns false
        // and leaves the form open with its fields as typed.
        EXPECT_FALSE(f.btlancarClick());
        EXPECT_EQ(textos(d).last(), "Data de hoje selecionada, Deseja manter?");
        EXPECT_EQ(f.edtendereco->text(), "RUA A");
        EXPECT_FALSE(f.salvo);
        // F3 with the consumer changes nothing.
        state_.Venda_cliente.codigo = 1;
        f.btcarregarenderecoClick();
        EXPECT_EQ(textos(d).last(), "Não é possível carregar endereço pois não foi selecionado cliente!");
        EXPECT_EQ(f.edtendereco->text(), "RUA A");
        // A later day stores every field, a 30-character complement too.
        f.edtdata->setDate(QDate(2026, 12, 16));
        f.edthora->setTime(QTime(18, 0));
        // The text has 31 characters and the field keeps 30, so the final S of FUNDOS is missing
        // from the value expected below.
        f.edtcomplemento->setText("BLOCO C APARTAMENTO 1204 FUNDOS");
        // Typed key by key, because setText would bypass the field's key handling. The decimal
        // point is accepted here although the field shows its amounts with a comma.
        QTest::keyClicks(f.edtfrete, "7.5");
        f.edtobs1->setText("SEM CEBOLA");
        EXPECT_TRUE(f.btlancarClick());
        EXPECT_TRUE(f.salvo);
        EXPECT_EQ(FromModelDate(f.pedido.data_entrega).date(), QDate(2026, 12, 16));
        EXPECT_EQ(FromModelDate(f.pedido.hora_entrega).time(), QTime(18, 0));
        EXPECT_EQ(f.pedido.entrega_complemento, "BLOCO C APARTAMENTO 1204 FUNDO");
        EXPECT_DOUBLE_EQ(f.pedido.entrega_taxa_entrega.toDouble(), 7.5);
        EXPECT_EQ(f.pedido.obs1_venda, "SEM CEBOLA");
    }
    {
        // Editing shows the stored delivery, the notes empty.
        Tfrmidpedido f;
        // FormActivate chooses between a new and an existing order by this flag and copies the
        // fields from `pedido`, so all of it has to be filled before the call.
        f.pedido.edicao = true;
        f.pedido.data_entrega = ToModelDate(QDate(2026, 12, 20));
        // The value carries only a time; 30/12/1899 is just the date it needs to travel with, and
        // the form reads back 11:15.
        f.pedido.hora_entrega = ToModelDate(QDateTime(QDate(1899, 12, 30), QTime(11, 15)));
        f.pedido.entrega_endereco = "RUA B";
        f.pedido.entrega_taxa_entrega = Currency::fromInt(5);
        f.pedido.obs1_venda = "ANTIGA";
        f.FormActivate();
        EXPECT_EQ(f.edtdata->date(), QDate(2026, 12, 20));
        EXPECT_EQ(f.edthora->time(), QTime(11, 15));
        EXPECT_EQ(f.edtendereco->text(), "RUA B");
        EXPECT_EQ(f.edtfrete->text(), "5,00");
        EXPECT_EQ(f.edtobs1->text(), "");
        // F3 with a registered client takes its address, reference and fee.
        banco().Exec("update cliente set referencia='PORTAO AZUL',vl_frete=6 where codigo=?",
                     {qvtest::SaleCatalogue::kClienteLimite});
        // F3 draws on two sources: the address comes from the client of the current sale, set
        // here, while the reference and the fee come from the row just updated in cliente.
        state_.Venda_cliente.codigo = qvtest::SaleCatalogue::kClienteLimite;
        state_.Venda_cliente.endereco = "RUA DO CLIENTE";
        f.btcarregarenderecoClick();
        EXPECT_EQ(f.edtendereco->text(), "RUA DO CLIENTE");
        EXPECT_EQ(f.edtreferencia->text(), "PORTAO AZUL");
        EXPECT_EQ(f.edtfrete->text(), "6,00");
    }
}

// Enter leaves the date and the time for the next field, as in every
// other field of the form.
TEST_P(OrderScreens, EnterLeavesTheDateAndTheTime)
{
    Tfrmidpedido f;
    f.show();
    f.activateWindow();
    // Qt gives keyboard focus only in an active window. Without this wait the focus checks would
    // fail for reasons that have nothing to do with the form.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&f));
    f.edtdata->setFocus();
    ASSERT_TRUE(f.edtdata->hasFocus());
    // The key goes to whichever widget holds the focus, as from a real keyboard, and not to a
    // field chosen by name.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Return);
    EXPECT_TRUE(f.edthora->hasFocus());
    // Key_Enter is the numeric keypad's key and Key_Return the main one. Using one for each field
    // shows that both are handled.
    QTest::keyClick(QApplication::focusWidget(), Qt::Key_Enter);
    EXPECT_TRUE(f.edtendereco->hasFocus());
}

TEST_P(OrderScreens, LoadingFollowsTheModeAndTheDeliveryData)
{
    pedido(10, 50);
    pedido(11, 20);
    // Orders 11 and 12 have a single delivery field each, a reference and a fee. Either one is
    // enough to make the order a delivery, while order 10 has no pre8 row.
    banco().Exec("insert into pre8 (numero,entrega_referencia) values (11,'AO LADO DA PADARIA')");
    pedido(12, 20);
    banco().Exec("insert into pre8 (numero,entrega_taxa_entrega) values (12,4)");
    {
        DialogResponderScope d;
        // Mode 5 refuses to load an order: the notice appears and nothing is marked as loaded.
        state_.Terminal_Tipo_de_Movimento = 5;
        Tfrmutilpedidos u;
        u.FormActivate();
        u.btcarregarClick();
        EXPECT_EQ(textos(d), QStringList{"Operação não permitida para a o modo atual do sistema !"});
        EXPECT_FALSE(state_.pedido_geral_sistema.carregada);
    }
    for (const int numero : {11, 12}) {
        state_.Terminal_Tipo_de_Movimento = 0;
        // Empties the loaded order, so that the second round starts from nothing and its number
        // cannot be left over from the first.
        LimparPedidoCarregado();
        Tfrmutilpedidos u;
        u.FormActivate();
        noPedido(u, numero);
        u.btcarregarClick();
        EXPECT_EQ(u.result(), QDialog::Accepted);
        EXPECT_EQ(state_.pedido_geral_sistema.numero, numero);
        // Loading moved the terminal from mode 0 to 3 because of the delivery data. Order 10,
        // below, leaves it at 0.
        EXPECT_EQ(state_.Terminal_Tipo_de_Movimento, 3);
    }
    {
        // No delivery data: the mode stays.
        state_.Terminal_Tipo_de_Movimento = 0;
        LimparPedidoCarregado();
        // Removes the sale lines from the local database before the next load.
        dblocal().Exec("delete from vendanfce");
        Tfrmutilpedidos u;
        u.FormActivate();
        noPedido(u, 10);
        u.btcarregarClick();
        EXPECT_EQ(state_.Terminal_Tipo_de_Movimento, 0);
    }
    {
        // F1 switches to order mode even with nothing listed.
        banco().Exec("update pre set status=false");
        state_.Terminal_Tipo_de_Movimento = 5;
        DialogResponderScope d;
        Tfrmutilpedidos u;
        u.FormActivate();
        u.bteditarClick();
        // The mode changes before the selection is checked, so it ends at 11 even though the click
        // fails with a notice. Mode 5, which blocks loading, does not block editing.
        EXPECT_EQ(state_.Terminal_Tipo_de_Movimento, 11);
        EXPECT_EQ(textos(d), QStringList{"Não existe Pedido para carregar !"});
    }
}

TEST_P(OrderScreens, EditingAndDeletingGuardThePaidItemsAndTheAdvances)
{
    pedido(10, 50);
    itemPre(10, 2, 1, 5, 2); // paid
    pedido(11, 40);
    // The returned key ties the complement below to this item, which later shows whether deleting
    // the order also removes the complements of its items.
    const int item = itemPre(11, 2, 1, 5);
    complementoPre(11, item, "BORDA", 2);
    banco().Exec("insert into pre8 (numero,entrega_endereco) values (11,'RUA A')");
    banco().Exec("insert into pre10 (impressora,item,numero) values (1,1,11)");
    ASSERT_EQ(adiantar(11, "DINHEIRO", "10"), QStringList{});
    // Cash for the reversal further down, which is refused when the drawer has less than the
    // advance.
    caixa("DINHEIRO", 50);
    Tfrmutilpedidos u;
    u.FormActivate();
    {
        DialogResponderScope d(sim);
        noPedido(u, 10);
        u.bteditarClick();
        // The selection is placed again before each action, so that none depends on where the
        // previous one left the cursor.
        noPedido(u, 11);
        u.btapagarClick();
        // No question is among the notices: an order with an active advance is refused before the
        // user is asked to confirm.
        EXPECT_EQ(textos(d), (QStringList{"Pedido com ítens já pagos não pode ser editado !",
                                          "Existem adiantamentos neste pedido. Faça o estorno antes de excluir !"}));
        EXPECT_EQ(contar("select count(*) from pre where numero=11"), 1);
        noPedido(u, 11);
        u.btapagaradiantamentoClick();
        noPedido(u, 11);
        u.btapagarClick();
        EXPECT_EQ(textos(d).last(), "O Pedido selecionado será excluído, Deseja continuar?");
    }
    EXPECT_EQ(contar("select count(*) from pre where numero=11"), 0);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=11"), 0);
    EXPECT_EQ(contar("select count(*) from pre3 where numero=11"), 0);
    // Deleting takes the order, its items and their complements, but keeps the advance, delivery
    // and printer rows. The advance is the counterpart of cash lines that remain in pdv1.
    EXPECT_EQ(contar("select count(*) from pre2 where numero=11"), 1);
    EXPECT_EQ(contar("select count(*) from pre8 where numero=11"), 1);
    EXPECT_EQ(contar("select count(*) from pre10 where numero=11"), 1);
    EXPECT_EQ(u.edtpedidos->text(), "1");
}

TEST_P(OrderScreens, SearchesAndTheSummary)
{
    pedido(10, 50);
    pedido(11, 20);
    banco().Exec("update pre set codigo=? where numero=11", {qvtest::SaleCatalogue::kClienteLimite});
    Tfrmutilpedidos u;
    u.FormActivate();
    EXPECT_EQ(u.edtpedidos->text(), "2");
    EXPECT_EQ(u.edtconsumo->text(), "70,00");
    // A "572" order code typed as an identifier moves to the barcode field.
    const QString codigo = CodigoInterno(PrefixoCodigoInterno::Pedido, 11);
    // setText is enough to start the search, as the field reacts to each change of its text and
    // needs no Enter.
    u.edtidpedido->setText(codigo);
    EXPECT_EQ(u.edtidpedido->text(), "");
    EXPECT_EQ(u.edtcodbarra->text(), codigo);
    // The code was not only moved but also applied: the list is down to order 11.
    EXPECT_EQ(u.vistas().tblpre.RecordCount(), 1);
    EXPECT_EQ(u.edtpedidos->text(), "2"); // every open order, whatever the search
    u.edtcodbarra->clear();
    u.edtidpedido->setText("PEDIDO 1");
    EXPECT_EQ(u.vistas().tblpre.RecordCount(), 2);
    u.edtidpedido->setText("PEDIDO 10");
    EXPECT_EQ(u.vistas().tblpre.RecordCount(), 1);
    // A quote in the text changes no filter.
    u.edtidpedido->setText("X' OR '1'='1");
    EXPECT_EQ(u.vistas().tblpre.RecordCount(), 0);
    u.edtidpedido->clear();
    // The client: found by code, or "Cliente não encontrado !!".
    {
        DialogResponderScope d;
        u.edtcodigocliente->setText("999");
        // Here the search waits for Enter, unlike the identifier field. A code that is not found
        // is wiped from the field.
        QTest::keyClick(u.edtcodigocliente, Qt::Key_Return);
        EXPECT_EQ(textos(d), QStringList{"Cliente não encontrado !!"});
        EXPECT_EQ(u.edtcodigocliente->text(), "");
    }
    UtilitarioPre::MostrarCliente(qvtest::SaleCatalogue::kClienteLimite, u.edtcodigocliente, u.edtnomecliente);
    // MostrarCliente fills the two client fields but does not refresh the list, so the filter is
    // applied by hand. Only order 11 belongs to this client.
    u.FiltrarAbertos();
    EXPECT_EQ(u.vistas().tblpre.RecordCount(), 1);
    EXPECT_EQ(u.edtnomecliente->text(), "CLIENTE COM LIMITE");
}

TEST_P(OrderScreens, ClosedOrdersByBothPeriods)
{
    const ClockOverride relogio(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    pedido(10, 50);
    // An order must fall in both periods, and both ends count. With December as the default month,
    // 20 sits on the first day made and the last day delivered, 21 fails by the day it was made
    // and 22 by its delivery.
    pedido(20, 10, false, QDate(2026, 12, 1), QDate(2026, 12, 31)); // both ends
    pedido(21, 10, false, QDate(2026, 11, 30), QDate(2026, 12, 5)); // made last month
    pedido(22, 10, false, QDate(2026, 12, 5), QDate(2027, 1, 1)); // delivered next month
    Tfrmutilpedidos u;
    u.FormActivate();
    u.btfechadosClick();
    EXPECT_EQ(u.pgpedidos->currentWidget(), u.tsfechados);
    EXPECT_FALSE(u.pgpedidos->isTabVisible(0));
    EXPECT_EQ(u.dtinipedido->text(), "01/12/2026");
    EXPECT_EQ(u.dtfimentrega->text(), "31/12/2026");
    EXPECT_EQ(u.vistas().tblpre.RecordCount(), 1);
    EXPECT_EQ(u.vistas().tblpre.FieldByName("numero").AsInteger(), 20);
    EXPECT_EQ(u.edtpedidosfechados->text(), "1");
    // Widening the delivery period brings in the next month's delivery.
    u.dtfimentrega->setText("01/01/2027");
    // Called by hand because changing the text alone does not filter; that happens on leaving the
    // field. Order 22 now enters, while 21 stays out, as it was made on 30/11.
    u.DataSaiu(u.dtfimentrega);
    EXPECT_EQ(u.vistas().tblpre.RecordCount(), 2);
    // An invalid end becomes the month's last day and the list stays.
    u.dtfimentrega->setText("31/02/2026");
    u.DataSaiu(u.dtfimentrega);
    // The replacement is the last day of the current month by the clock, December, and not of the
    // February that was typed.
    EXPECT_EQ(u.dtfimentrega->text(), "31/12/2026");
    // Still two rows, although an end of 31/12 would exclude order 22: correcting an invalid date
    // does not run the filter again.
    EXPECT_EQ(u.vistas().tblpre.RecordCount(), 2);
    // "ESC - Voltar" of the page: the open orders again.
    u.btvoltarfechadosClick();
    EXPECT_EQ(u.pgpedidos->currentWidget(), u.tsabertos);
    EXPECT_EQ(u.vistas().tblpre.RecordCount(), 1);
}

TEST_P(OrderScreens, RedoingAClosedOrderLeavesItAsItWas)
{
    const ClockOverride relogio(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    pedido(20, 30, false, QDate(2026, 12, 2), QDate(2026, 12, 3));
    banco().Exec("update pre set codigo=? where numero=20", {qvtest::SaleCatalogue::kClienteLimite});
    // Left behind by the redo: of the two items, only the paid one becomes a line of the new sale,
    // hence the count of 1 below.
    itemPre(20, 2, 1, 5, 1); // cancelled
    banco().Exec("insert into pre8 (numero,entrega_endereco,entrega_taxa_entrega) values (20,'RUA A',4)");
    Tfrmutilpedidos u;
    u.FormActivate();
    u.btfechadosClick();
    ASSERT_EQ(u.vistas().tblpre.RecordCount(), 1);
    u.btrefazerClick();
    EXPECT_EQ(u.result(), QDialog::Accepted);
    EXPECT_EQ(contarLocal("select count(*) from vendanfce"), 1);
    // The new lines carry no order number. With one, the sale would be tied to order 20, which has
    // to stay closed.
    EXPECT_EQ(contarLocal("select count(*) from vendanfce where PRE_Numero is not null"), 0);
    EXPECT_EQ(state_.Venda_cliente.codigo, qvtest::SaleCatalogue::kClienteLimite);
    // The order is read back from the database: still closed, and its paid item still with status
    // 2.
    EXPECT_EQ(contar("select count(*) from pre where numero=20 and status=false"), 1);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=20 and Status_item=2"), 1);
}

TEST_P(OrderScreens, ThePrintingMenu)
{
    pedido(10, 50);
    Tfrmutilpedidos u;
    u.FormActivate();
    noPedido(u, 10);
    ASSERT_EQ(u.mnimpressoes->actions().size(), 2);
    DialogResponderScope d;
    // The item's production printer at this workstation.
    dblocal().Exec("insert into impressoes (codigo,descricao,nome_da_impressora_local,tiipo_de_impressora) "
                   "values (3,'COZINHA','cozinha',4)");
    QStringList portas;
    // Takes the place of the line printer and notes the port used; returning true reports success.
    // The lambda holds `portas` by reference, so it is removed again below, before that list goes
    // out of scope.
    LookupScreens::InstalarImpressoraLinhas([&portas](const QStringList&, const QString& porta, const QString&) {
        portas << porta;
        return true;
    });
    u.ImprimirGuias();
    LookupScreens::InstalarImpressoraLinhas({});
    // The port is the local name registered at this workstation ('cozinha'), not the description
    // COZINHA.
    EXPECT_EQ(portas, QStringList{"cozinha"});
    banco().Exec("update pre1 set impressora=null");
    // With no printer set on the items there is nothing to send, and the user is told so instead
    // of getting the success notice.
    u.ImprimirGuias();
    EXPECT_EQ(textos(d), (QStringList{"Enviado para a impressora!", "Nada a ser impresso!"}));
    banco().Exec("delete from pre");
    // Reloads the list after the delete. Without it, the utility would still hold the order it had
    // read before.
    u.FormActivate();
    u.ImprimirGuias();
    EXPECT_EQ(textos(d).last(), "Nenhum pedido selecionado!");
}

// The screens' pictures for docs/screenshots (QV_SCREENSHOTS=<folder>, under
// xvfb-run on a 1366x768 screen).
TEST_P(OrderScreens, Pictures)
{
    // Skipped on PostgreSQL because the second run would write the same file names again.
    if (!qEnvironmentVariableIsSet("QV_SCREENSHOTS") || isPostgres())
        GTEST_SKIP() << "pictures only with QV_SCREENSHOTS, once";
    const ClockOverride relogio(QDateTime(QDate(2026, 12, 15), QTime(10, 30)));
    pedido(10, 85.5);
    banco().Exec("update pre set nome='MARIA DAS DORES',data_entrega=?,hora_entrega='18:30:00' where numero=10",
                 {QDate(2026, 12, 18)});
    itemPre(10, 2, 2, 12.5, 1);
    itemPre(10, 3, 1, 30);
    banco().Exec("insert into pre8 (numero,entrega_endereco,entrega_nro,entrega_bairro,entrega_cidade,entrega_uf,"
                 "entrega_cep,entrega_complemento,entrega_referencia,entrega_taxa_entrega) values "
                 "(10,'RUA DAS FLORES','120','CENTRO','CURITIBA','PR','80010000','APTO 12','PORTAO AZUL',7.5)");
    pedido(11, 42);
    caixa("DINHEIRO", 100);
    ASSERT_EQ(adiantar(10, "DINHEIRO", "20"), QStringList{});
    ASSERT_EQ(adiantar(10, "PIX", "15"), QStringList{});
    Tfrmutilpedidos u;
    u.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&u));
    noPedido(u, 10);
    {
        DialogResponderScope d;
        // The advances page then shows a reversed row next to an active one. The 100 put in the
        // drawer covers the reversal.
        u.btapagaradiantamentoClick();
    }
    u.DBGridprodpedidos->setFocus();
    // Asks for the buttons that belong to the focused grid, so the picture matches what the user
    // would see there.
    u.MostrarBotoesDe(u.DBGridprodpedidos);
    qvtest::SalvarTela(u, "utilitario_pedidos.png");
    u.pgitens->setCurrentIndex(1);
    u.DBGrid1->setFocus();
    u.MostrarBotoesDe(u.DBGrid1);
    qvtest::SalvarTela(u, "utilitario_pedidos_adiantamentos.png");
    u.pgitens->setCurrentIndex(2);
    qvtest::SalvarTela(u, "utilitario_pedidos_entrega.png");
    u.btimpressoesClick();
    // Gives the event loop time to draw the menu before the picture is taken.
    QTest::qWait(100);
    qvtest::SalvarTela(u, "utilitario_pedidos_impressoes.png");
    u.mnimpressoes->hide();
    // Closes order 11 with a date in December, so that it falls within the month the closed orders
    // page opens on.
    banco().Exec("update pre set status=false,data=? where numero=11", {QDate(2026, 12, 12)});
    u.btfechadosClick();
    qvtest::SalvarTela(u, "utilitario_pedidos_fechados.png");
    u.hide();

    Tfrmidpedido id;
    id.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&id));
    id.edtdata->setDate(QDate(2026, 12, 18));
    id.edtendereco->setText("RUA DAS FLORES");
    id.edtnro->setText("120");
    id.edtbairro->setText("CENTRO");
    id.edtcidade->setText("CURITIBA");
    id.edtuf->setText("PR");
    id.edtfrete->setText("7,50");
    id.edtobs1->setText("ENTREGAR NA PORTARIA");
    qvtest::SalvarTela(id, "identificacao_pedido.png");
    id.hide();

    Tfrmpagped pag(10);
    pag.edtforma->setText("DINHEIRO");
    pag.edtvalor->setText("20,00");
    // The dialog is filled in but the advance is not taken, so this picture changes no data.
    qvtest::Fotografar(pag, "adiantamento_pedido.png");
}

// Without this the TEST_P bodies above would be compiled but not run on any engine.
QV_INSTANTIATE_BOTH_ENGINES(OrderScreens);
