// The shop's books to the cent on the demonstration shop, rung through the
// real windows of a program folder made by the program's real first start
// (on PostgreSQL the workstation is then pointed at the shop's database and
// its file server and started again), on both engines, at a workstation that
// issues no note: a delivery fee charged whichever way it was set, a tab paid
// in two parts, an order's advance counted once in the drawer, a delivered
// order's sale undone on the panel, and an order delivered in two parts
// charged its fee once. Every amount below is worked out from the
// demo's prices.
#include "app/ProgramStartup.h"
#include "cash/FigurasTurno.h"
#include "cash/ui/ucontagem.h"
#include "clients/ClientTables.h"
#include "clients/ui/ubuscaendereco.h"
#include "clients/ui/ufimteleentrega.h"
#include "core/Clock.h"
#include "core/CodigoInterno.h"
#include "core/DataSet.h"
#include "core/Money.h"
#include "core/NumberText.h"
#include "core/ProgramExit.h"
#include "core/ProgramFolder.h"
#include "core/QtModelDate.h"
#include "core/SettingsRow.h"
#include "core/SqlEngine.h"
#include "core/udm.h"
#include "core/ui/ModalDialogs.h"
#include "core/ui/ualerta.h"
#include "payments/upgto.h"
#include "pos/DesfazimentoVenda.h"
#include "pos/EtapasProducao.h"
#include "pos/LojaDemonstracao.h"
#include "pos/ubuscafunc.h"
#include "pos/uid.h"
#include "pos/uprinc.h"
#include "pos/usenha.h"
#include "tabs/ExtratoComanda.h"
#include "tabs/VistasPre.h"
#include "tabs/ui/AdiantamentoPedido.h"
#include "tabs/ui/uidentificacomanda.h"
#include "tabs/ui/uidpedido.h"
#include "tabs/ui/upagped.h"
#include "tabs/ui/upainel.h"
#include "tabs/ui/uutilcomandas.h"
#include "tabs/ui/uutilpedidos.h"
#include "tests/support/FakeFileServer.h"
#include "tests/support/PostgresTestServer.h"
#include "tests/support/ServidorDaLoja.h"
#include "tests/support/TestDatabases.h"
#include "tests/support/TestProgramFolder.h"

#include <QDateEdit>
#include <QLineEdit>
#include <QPushButton>
#include <QTableView>
#include <QTest>
#include <QTimeEdit>
#include <QToolButton>

#include <cmath>
#include <functional>
#include <memory>
#include <tuple>

#include <gtest/gtest.h>

namespace {

using L = LojaDemonstracao;

// Money in whole cents, so that sums compare exactly.
qint64 centavos(double v) { return std::llround(v * 100); }
qint64 centavos(Currency v) { return centavos(v.toDouble()); }

// What the cashier does with each window of a finishing; ESC on any other
// (the receipt is not printed).
struct Caixa {
    std::function<void(Tfrmbuscaendereco&)> endereco;
    std::function<void(Tfrmfimteleentrega&)> confirmacao;
    std::function<void(Tfrmpgto&)> pagamento;
    QStringList avisos; // the first text of every notice shown
};

class ContasDaLoja : public ::testing::TestWithParam<SqlEngine> {
protected:
    void SetUp() override
    {
        ProgramFolder::set(QString::fromStdString(pasta_.str()));
        clearProgramExitRequest();
        if (GetParam() == SqlEngine::PostgreSQL) {
            QV_REQUIRE_POSTGRES(server);
            pg_ = std::make_unique<qvtest::ScratchPostgresDatabase>(server);
            arquivos_ = qvtest::ApontarParaOServidor(pasta_, pg_->params(), kPastaServidor);
        }
        startup_ = std::make_unique<ProgramStartup>();
        ASSERT_TRUE(startup_->createForms());
        ASSERT_TRUE(SemearLojaDemonstracao(QString(), QString()));
        // A workstation of the shop that issues no note; the delivery
        // agenda on its window.
        PathSettings(dm().dblocal).setValues({{"NFCE_Fiscal_NaoFiscal", 1}, {"Entrega_Mostrar_Painel", true}});
        janela_ = frmprinc();
        ASSERT_NE(janela_, nullptr);
        janela_->resize(1366, 768);
        DialogResponderScope login([](DialogRequest& r) {
            if (auto* senha = qobject_cast<Tfrmsenha*>(r.dialog.data())) {
                senha->edtuser->setText(QString::fromLatin1(L::kUsuario));
                senha->edtsenha->setText(QString::fromLatin1(L::kSenha));
                QTest::keyClick(senha->edtsenha, Qt::Key_Return);
            }
        });
        janela_->FormActivate();
        ASSERT_FALSE(janela_->encerrado());
        dinheiro_ = banco()
                        .SelectValue("select descricao from formas where forma_nfce=0 and coalesce(evento,0)=0 "
                                     "order by codigo")
                        .toString();
        ASSERT_FALSE(dinheiro_.isEmpty());
        // Maria's own address and fee, as the registry holds them.
        banco().Exec("update cliente set endereco='RUA DAS FLORES',numero='12',bairro='CENTRO',cidade='SAO PAULO',"
                     "uf='SP',vl_frete=6 where codigo=?",
                     {L::kClienteCpf});
    }
    void TearDown() override
    {
        startup_.reset();
        clearProgramExitRequest();
    }

    static Database& banco() { return dm().dbdados; }
    Tfrmprinc& f() { return *janela_; }
    double valor(const QString& sql, const SqlParams& p = {}) { return banco().SelectValue(sql, p).toDouble(); }
    int contar(const QString& sql, const SqlParams& p = {}) { return banco().SelectValue(sql, p).toInt(); }
    int ultimaVenda() { return contar("select max(numero) from cupom"); }

    // Typed into the item field key by key, then ENTER.
    void digitar(const QString& texto)
    {
        for (const QChar c : texto) {
            const QChar r = f().edtrefKeyPress(c);
            if (!r.isNull())
                f().edtref->insert(QString(r));
        }
        f().edtrefKeyPress(QChar(13));
    }
    // The products by their barcodes (a product with add-ons gets none).
    void vender(std::initializer_list<int> produtos)
    {
        DialogResponderScope d([](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Escape);
        });
        for (const int p : produtos)
            digitar(L::barra(p));
    }

    // F5 with the cashier's answers.
    void finalizar(Caixa& c)
    {
        DialogResponderScope d([&c](DialogRequest& r) {
            if (auto* e = qobject_cast<Tfrmbuscaendereco*>(r.dialog.data()); e && c.endereco)
                c.endereco(*e);
            else if (auto* t = qobject_cast<Tfrmfimteleentrega*>(r.dialog.data()); t && c.confirmacao)
                c.confirmacao(*t);
            else if (auto* p = qobject_cast<Tfrmpgto*>(r.dialog.data()); p && c.pagamento)
                c.pagamento(*p);
            else {
                if (qobject_cast<Tfrmalerta*>(r.dialog.data()))
                    c.avisos << r.texts.value(0);
                if (r.dialog)
                    QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        f().edtrefKeyDown(Qt::Key_F5);
    }
    // The payment screen paid with what it shows due, in cash (its amount
    // due noted in `devido`).
    std::function<void(Tfrmpgto&)> pagarEmDinheiro(QString& devido)
    {
        return [&devido](Tfrmpgto& p) {
            devido = p.edtliquido->text().trimmed();
            p.edtpgto->setText(p.edtsaldo->text());
            p.TeclaPgto(Qt::Key_D, "D");
        };
    }

    // A cashier who confirms the delivery as shown (its address and fee
    // checked) and pays what is due in cash.
    Caixa confirmaEPaga(const QString& endereco, const QString& frete, QString& devido)
    {
        Caixa c;
        c.confirmacao = [endereco, frete](Tfrmfimteleentrega& t) {
            EXPECT_EQ(t.edtendereco->text(), endereco);
            EXPECT_EQ(t.edtfrete->text(), frete);
            t.Confirmar();
        };
        c.pagamento = pagarEmDinheiro(devido);
        return c;
    }

    // The recorded sale: products, fee, total and rounding, in cents.
    std::tuple<qint64, qint64, qint64, qint64> venda(int numero)
    {
        const RowSet rs =
            banco().Select("select produtos,vl_frete,total,arredondamento from cupom where numero=?", {numero});
        if (rs.rows.empty())
            return {-1, -1, -1, -1};
        const Row& r = rs.rows[0];
        return {centavos(r.value(0).toDouble()), centavos(r.value(1).toDouble()), centavos(r.value(2).toDouble()),
                centavos(r.value(3).toDouble())};
    }
    // What the sale's cash lines moved in and out of the drawer.
    qint64 caixaDaVenda(int numero)
    {
        return centavos(valor("select coalesce(sum(valor_entrada),0)-coalesce(sum(valor_saida),0) from pdv1 where "
                              "cupom_numero=?",
                              {numero}));
    }

    // An order terminal saves MARIA's order of a coffee and a soft drink
    // (18,90 + 9,99), delivered tomorrow at 19:00 to RUA DAS PALMEIRAS 45
    // for a fee of 5,00; its number.
    int pedidoDaMaria()
    {
        f().Terminal_Tipo_de_Movimento = 11;
        f().Venda_cliente.codigo = L::kClienteCpf;
        f().Venda_cliente.nome = QStringLiteral("MARIA OLIVEIRA");
        vender({L::kCafe, L::kRefrigerante});
        DialogResponderScope d([](DialogRequest& r) {
            if (auto* id = qobject_cast<Tfrmidpedido*>(r.dialog.data())) {
                id->edtdata->setDate(Clock::today().addDays(1));
                id->edthora->setTime(QTime(19, 0));
                id->edtendereco->setText("RUA DAS PALMEIRAS");
                id->edtnro->setText("45");
                id->edtbairro->setText("JARDINS");
                id->edtcidade->setText("SAO PAULO");
                id->edtuf->setText("SP");
                id->edtfrete->setText("5,00");
                id->btlancarClick();
            } else if (auto* ident = qobject_cast<Tfrmid*>(r.dialog.data())) {
                ident->edtid->setText("MARIA");
                ident->tecla(Qt::Key_Return);
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        f().edtrefKeyDown(Qt::Key_F5);
        f().Terminal_Tipo_de_Movimento = 0;
        return contar("select max(numero) from pre where tipo_movimento=3");
    }
    // The orders utility (its button): ENTER loads the order; `antes` runs
    // on the utility first.
    void carregarPedido(int pedido, const std::function<void(Tfrmutilpedidos&)>& antes = {})
    {
        DialogResponderScope d([&](DialogRequest& r) {
            if (auto* u = qobject_cast<Tfrmutilpedidos*>(r.dialog.data())) {
                ASSERT_TRUE(u->vistas().tblpre.Locate("numero", pedido));
                if (antes)
                    antes(*u);
                u->DBGridpedidos->setFocus();
                QTest::keyClick(u->DBGridpedidos, Qt::Key_Return);
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        f().findChild<QToolButton*>("btbuscapedidos")->click();
    }
    // The waiter saves a hamburger, a soft drink and a water (22,00 + 9,99
    // + 2,50) into tab 88; the tab's number.
    int comanda88()
    {
        f().Terminal_Tipo_de_Movimento = 7;
        vender({L::kLanche, L::kRefrigerante, L::kAgua});
        DialogResponderScope d([](DialogRequest& r) {
            if (auto* id = qobject_cast<Tfrmidentificacomanda*>(r.dialog.data())) {
                QTest::keyClicks(id->edtcomanda, "88");
                id->btgarcom->click();
                QTest::keyClick(id->edtgarcom, Qt::Key_F2);
            } else if (auto* g = qobject_cast<Tfrmbuscafunc*>(r.dialog.data())) {
                tblusuarios().Locate(QStringLiteral("usuario"), QString::fromLatin1(L::kUsuario));
                g->btokClick();
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        f().edtrefKeyDown(Qt::Key_F5);
        f().Terminal_Tipo_de_Movimento = 0;
        return contar("select max(numero) from pre where tipo_movimento=2 and status=true and id1=?",
                      {CodigoInterno(PrefixoCodigoInterno::Comanda, 88)});
    }

    static inline const std::string kPastaServidor = "c:\\loja\\dados";
    qvtest::TestProgramFolder pasta_;
    std::unique_ptr<qvtest::ScratchPostgresDatabase> pg_;
    std::unique_ptr<qvtest::FakeFileServer> arquivos_;
    std::unique_ptr<ProgramStartup> startup_;
    Tfrmprinc* janela_ = nullptr;
    QString dinheiro_;
};

// A delivery's fee is paid with the products, whichever way it was set: typed
// on the confirmation, an additional address's own fee picked on the address
// list, or a loaded order's. Nothing is left as rounding, and the drawer gets
// the whole amount. The order's address and promised moment reach the sale.
TEST_P(ContasDaLoja, TheDeliveryFeeIsChargedWhicheverWayItWasSet)
{
    // 1. Beans and coffee (8,49 + 18,90 = 27,39) for MARIA, whose registry
    //    fee is 6,00: 7,00 typed on the confirmation.
    f().Terminal_Tipo_de_Movimento = 3;
    f().Venda_cliente.codigo = L::kClienteCpf;
    f().Venda_cliente.nome = QStringLiteral("MARIA OLIVEIRA");
    vender({L::kFeijao, L::kCafe});
    QString devido;
    Caixa digitada;
    digitada.confirmacao = [](Tfrmfimteleentrega& t) {
        EXPECT_EQ(t.edtfrete->text(), "6,00");
        t.edtfrete->setText("7,00");
        t.Confirmar();
    };
    digitada.pagamento = pagarEmDinheiro(devido);
    finalizar(digitada);
    EXPECT_EQ(devido, "34,39");
    int n = ultimaVenda();
    EXPECT_EQ(venda(n), std::make_tuple(2739, 700, 3439, 0));
    EXPECT_EQ(caixaDaVenda(n), 3439);

    // 2. Rice (27,90) for the bakery, whose registry fee (5,00) the client
    //    picker put on the sale; the address list picks its branch, whose
    //    own fee is 9,00.
    banco().Exec("update cliente set vl_frete=5 where codigo=?", {L::kClienteEmpresa});
    banco().Exec("insert into cli2 (codigo,endereco,numero,bairro,cidade,uf,taxa) values "
                 "(?,'AV DO ESTADO','900','CAMBUCI','SAO PAULO','SP',9)",
                 {L::kClienteEmpresa});
    const int filial = contar("select max(indice) from cli2");
    f().Terminal_Tipo_de_Movimento = 3;
    f().Venda_cliente.codigo = L::kClienteEmpresa;
    f().Venda_cliente.nome = QStringLiteral("PADARIA BOM PAO LTDA");
    f().Terminal_Vl_Frete = 5;
    vender({L::kArroz});
    Caixa filialDaPadaria = confirmaEPaga(QStringLiteral("AV DO ESTADO"), QStringLiteral("9,00"), devido);
    filialDaPadaria.endereco = [filial](Tfrmbuscaendereco& e) {
        ASSERT_TRUE(tblcli2().Locate(QStringLiteral("indice"), filial));
        QTest::keyClick(e.DBGridendereco, Qt::Key_Return);
    };
    finalizar(filialDaPadaria);
    EXPECT_EQ(devido, "36,90");
    n = ultimaVenda();
    EXPECT_EQ(venda(n), std::make_tuple(2790, 900, 3690, 0));
    EXPECT_EQ(contar("select endereco_entrega from cupom where numero=?", {n}), filial);
    EXPECT_EQ(caixaDaVenda(n), 3690);

    // 3. MARIA's order (28,89 and a fee of 5,00) loaded on the orders
    //    utility becomes a delivery: its address (none of MARIA's own) and
    //    its fee are confirmed, and it is delivered when it was promised.
    const int pedido = pedidoDaMaria();
    ASSERT_GT(pedido, 0);
    EXPECT_EQ(centavos(valor("select liquido from pre where numero=?", {pedido})), 3389);
    carregarPedido(pedido);
    ASSERT_TRUE(f().pedido_geral_sistema.carregada);
    ASSERT_EQ(f().Terminal_Tipo_de_Movimento, 3);
    Caixa doPedido = confirmaEPaga(QStringLiteral("RUA DAS PALMEIRAS"), QStringLiteral("5,00"), devido);
    finalizar(doPedido);
    EXPECT_EQ(devido, "33,89");
    n = ultimaVenda();
    EXPECT_EQ(venda(n), std::make_tuple(2889, 500, 3389, 0));
    EXPECT_EQ(caixaDaVenda(n), 3389);
    const RowSet endereco = banco().Select("select e.endereco,e.numero,e.bairro,e.codigo from cupom c join cli2 e on "
                                           "e.indice=c.endereco_entrega where c.numero=?",
                                           {n});
    ASSERT_EQ(endereco.rows.size(), 1u);
    EXPECT_EQ(endereco.rows[0].value(0).toString(), "RUA DAS PALMEIRAS");
    EXPECT_EQ(endereco.rows[0].value(1).toString(), "45");
    EXPECT_EQ(endereco.rows[0].value(2).toString(), "JARDINS");
    EXPECT_EQ(endereco.rows[0].value(3).toInt(), L::kClienteCpf);
    EXPECT_EQ(banco().SelectValue("select endereco from cliente where codigo=?", {L::kClienteCpf}).toString(),
              "RUA DAS FLORES");
    const RowSet prometido =
        banco().Select("select data_para_entregar,hora_para_entregar from cupom8 where numero=?", {n});
    ASSERT_EQ(prometido.rows.size(), 1u);
    EXPECT_EQ(prometido.rows[0].value(0).toDate(), Clock::today().addDays(1));
    EXPECT_EQ(prometido.rows[0].value(1).toTime(), QTime(19, 0));
    EXPECT_EQ(contar("select count(*) from pre where numero=? and status=false", {pedido}), 1);
}

// Tab 88 (34,49) paid in two parts: the hamburger marked on the tab utility
// and charged; the tab then owes the rest (12,49), its extract says so, no
// mark is left, and the card read at this workstation loads the two items
// left, which pay the tab off.
TEST_P(ContasDaLoja, ATabPaidInTwoPartsOwesOnlyWhatIsLeft)
{
    const int comanda = comanda88();
    ASSERT_GT(comanda, 0);
    EXPECT_EQ(centavos(valor("select liquido from pre where numero=?", {comanda})), 3449);
    const int lanche = contar("select item from pre1 where numero=? and codigo=?", {comanda, L::kLanche});
    {
        DialogResponderScope d([&](DialogRequest& r) {
            if (auto* u = qobject_cast<Tfrmutilcomandas*>(r.dialog.data())) {
                ASSERT_TRUE(u->vistas().tblpre.Locate("numero", comanda));
                ASSERT_TRUE(u->vistas().tblpre1.Locate("item", lanche));
                u->btmarcarClick();
                EXPECT_EQ(u->edttotal_marcado->text(), "22,00");
                u->btcarregarClick();
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        f().findChild<QToolButton*>("btbuscacomanda")->click();
    }
    ASSERT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 1);
    QString devido;
    Caixa primeira;
    primeira.pagamento = pagarEmDinheiro(devido);
    finalizar(primeira);
    EXPECT_EQ(devido, "22,00");
    const int parte1 = ultimaVenda();
    EXPECT_EQ(venda(parte1), std::make_tuple(2200, 0, 2200, 0));

    // What the tab still owes, everywhere it is shown.
    EXPECT_EQ(centavos(valor("select produtos from pre where numero=?", {comanda})), 1249);
    EXPECT_EQ(centavos(valor("select liquido from pre where numero=?", {comanda})), 1249);
    EXPECT_EQ(contar("select count(*) from pre where numero=? and status=true", {comanda}), 1);
    EXPECT_EQ(contar("select count(*) from pre11 where numero=?", {comanda}), 0);
    const QStringList extrato = LinhasExtratoComanda(comanda, 48);
    EXPECT_TRUE(extrato.join(u'\n').contains(QStringLiteral("Consumo         R$ - > ") + FormataValor(12.49)))
        << extrato.join(u'\n').toStdString();

    digitar(CodigoInterno(PrefixoCodigoInterno::Comanda, 88));
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 2);
    Caixa segunda;
    segunda.pagamento = pagarEmDinheiro(devido);
    finalizar(segunda);
    EXPECT_EQ(devido, "12,49");
    const int parte2 = ultimaVenda();
    EXPECT_EQ(venda(parte2), std::make_tuple(1249, 0, 1249, 0));
    EXPECT_EQ(contar("select count(*) from pre1 where numero=? and Status_item=2", {comanda}), 3);
    EXPECT_EQ(contar("select count(*) from pre where numero=? and status=false", {comanda}), 1);
    EXPECT_EQ(caixaDaVenda(parte1) + caixaDaVenda(parte2), 3449);
}

// MARIA's order (33,89 with its fee) gets an advance of 20,00 in cash on the
// orders utility; loaded, it is offered as a payment and 13,89 more in cash
// pay it off. The drawer got 33,89: the shift's summary and the count agree,
// and the advance, spent, can no longer be reversed.
TEST_P(ContasDaLoja, AnOrdersAdvanceEntersTheDrawerOnce)
{
    const int turno = f().Terminal_numero_do_turno;
    const double antes = valor("select coalesce(sum(valor_entrada),0)-coalesce(sum(valor_saida),0) from pdv1 where "
                               "numero=? and forma_pagamernto=?",
                               {turno, dinheiro_});
    const int pedido = pedidoDaMaria();
    ASSERT_GT(pedido, 0);
    carregarPedido(pedido, [this](Tfrmutilpedidos& u) {
        DialogResponderScope a([this](DialogRequest& r) {
            if (auto* p = qobject_cast<Tfrmpagped*>(r.dialog.data())) {
                p->edtforma->setText(dinheiro_);
                p->edtvalor->setText("20");
                QTest::keyClick(p->edtvalor, Qt::Key_F3);
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        u.btnovoadiantamentoClick();
    });
    ASSERT_TRUE(f().pedido_geral_sistema.tem_adiantamento);
    EXPECT_EQ(contar("select count(*) from pdv1 where tipo_lancamento=99 and valor_entrada=20"), 1);

    QList<TPgto> oferecidos;
    QString devido;
    Caixa c;
    c.confirmacao = [](Tfrmfimteleentrega& t) { t.Confirmar(); };
    c.pagamento = [&](Tfrmpgto& p) {
        oferecidos = p.pagamentos.pagamentos;
        devido = p.edtsaldo->text().trimmed();
        p.edtpgto->setText(p.edtsaldo->text());
        p.TeclaPgto(Qt::Key_D, "D");
    };
    finalizar(c);
    ASSERT_EQ(oferecidos.size(), 1);
    EXPECT_EQ(centavos(oferecidos[0].valor.toDouble()), 2000);
    EXPECT_EQ(devido, "13,89");
    const int n = ultimaVenda();
    EXPECT_EQ(venda(n), std::make_tuple(2889, 500, 3389, 0));
    EXPECT_EQ(centavos(valor("select sum(valor) from cupom2 where numero=?", {n})), 3389);
    // Money in today: 20,00 with the advance and 13,89 at the sale.
    EXPECT_EQ(caixaDaVenda(n), 1389);
    FigurasTurno figuras(turno);
    qint64 emDinheiro = -1;
    for (const SaldoForma& s : figuras.formas)
        if (s.forma == dinheiro_)
            emDinheiro = centavos(s.saldo);
    EXPECT_EQ(emDinheiro, centavos(antes) + 3389);
    qint64 operacoes = 0;
    for (const SaldoOperacao& o : figuras.operacoes)
        operacoes += centavos(o.valor);
    EXPECT_EQ(operacoes, centavos(antes) + 3389);

    // The advance paid the sale: reversing it now is refused, and moves
    // nothing.
    const double movimento = valor("select movimento from pre2 where numero=?", {pedido});
    EXPECT_EQ(EstornarAdiantamento(pedido, movimento), ResultadoEstorno::UsadoEmVenda);
    EXPECT_EQ(contar("select count(*) from pdv1 where tipo_lancamento=6"), 0);
    EXPECT_EQ(contar("select count(*) from pre2 where numero=? and estornado=true", {pedido}), 0);

    // The drawer counted holds what came in, as the summary says.
    const qint64 contado = centavos(antes) + 3389;
    ASSERT_TRUE(FecharTurnoPorContagem(turno, {{dinheiro_, Currency::fromRaw(contado * (Currency::Scale / 100))}}));
    clearProgramExitRequest();
    EXPECT_EQ(centavos(valor("select sum(valor_contado) from pdv2 where numero=? and forma=?", {turno, dinheiro_})),
              emDinheiro);
}

// MARIA's order delivered and undone with F6 on the delivery panel: the
// sale, its cash and its delivery go, and the order is open again with all
// it owes (its items and its fee), to be charged again. A tab charged as a
// delivery whose card a new tab now holds cannot be opened again: the panel
// refuses to undo that sale and keeps it.
TEST_P(ContasDaLoja, UndoingADeliveredSaleOnThePanelOpensWhatItPaid)
{
    // The demo's order stages show the delivery on the panel.
    ASSERT_GT(contar("select count(*) from statuspd where usar_no_painel=true"), 0);
    const int pedido = pedidoDaMaria();
    ASSERT_GT(pedido, 0);
    carregarPedido(pedido);
    QString devido;
    Caixa c;
    c.confirmacao = [](Tfrmfimteleentrega& t) { t.Confirmar(); };
    c.pagamento = pagarEmDinheiro(devido);
    finalizar(c);
    const int entregue = ultimaVenda();
    ASSERT_EQ(venda(entregue), std::make_tuple(2889, 500, 3389, 0));
    ASSERT_EQ(contar("select count(*) from pre where numero=? and status=false", {pedido}), 1);

    // Tab 88 charged as a delivery to MARIA (34,49 and her fee of 6,00);
    // then tonight's tab 88 opens on the same card.
    const int comanda = comanda88();
    digitar(CodigoInterno(PrefixoCodigoInterno::Comanda, 88));
    f().Terminal_Tipo_de_Movimento = 3;
    f().Venda_cliente.codigo = L::kClienteCpf;
    f().Venda_cliente.nome = QStringLiteral("MARIA OLIVEIRA");
    finalizar(c);
    const int daComanda = ultimaVenda();
    ASSERT_EQ(venda(daComanda), std::make_tuple(3449, 600, 4049, 0));
    const int novaComanda = comanda88();
    ASSERT_NE(novaComanda, comanda);

    auto desfazerNoPainel = [this](int numero) {
        QStringList avisos;
        DialogResponderScope d([&](DialogRequest& r) {
            if (auto* p = qobject_cast<Tfrmpainel*>(r.dialog.data())) {
                ASSERT_TRUE(qrentregas().Locate(QStringLiteral("numero"), numero));
                p->btcancelarClick();
            } else if (auto* a = qobject_cast<Tfrmalerta*>(r.dialog.data())) {
                avisos << r.texts.value(0);
                if (r.texts.value(0) == QStringLiteral("A receita selecionada será cancelada ?!"))
                    a->btokClick();
                else
                    QTest::keyClick(r.dialog, Qt::Key_Escape);
            } else if (r.dialog) {
                avisos << r.texts.value(0);
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        f().dbgridagendaDblClick();
        return avisos;
    };

    desfazerNoPainel(entregue);
    EXPECT_EQ(contar("select count(*) from cupom where numero=?", {entregue}), 0);
    EXPECT_EQ(contar("select count(*) from cupom8 where numero=?", {entregue}), 0);
    EXPECT_EQ(caixaDaVenda(entregue), 0);
    EXPECT_EQ(contar("select count(*) from pre where numero=? and status=true", {pedido}), 1);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=? and coalesce(Status_item,0)=0", {pedido}), 2);
    EXPECT_EQ(centavos(valor("select liquido from pre where numero=?", {pedido})), 3389);
    carregarPedido(pedido);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 2);

    const QStringList avisos = desfazerNoPainel(daComanda);
    EXPECT_TRUE(avisos.contains(QStringLiteral("A venda não pode ser desfeita !"))) << avisos.join(u'|').toStdString();
    EXPECT_FALSE(avisos.contains(QStringLiteral("A receita selecionada será cancelada ?!")));
    EXPECT_EQ(venda(daComanda), std::make_tuple(3449, 600, 4049, 0));
    EXPECT_EQ(caixaDaVenda(daComanda), 4049);
    EXPECT_EQ(contar("select count(*) from pre where numero=? and status=false", {comanda}), 1);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=? and Status_item=2", {comanda}), 3);
}

// MARIA's order (coffee 18,90 and soft drink 9,99, fee 5,00: 33,89)
// delivered in two parts: the coffee, marked on the orders utility, goes
// first with the fee (23,90); the order then owes 9,99, and the soft drink
// goes without a fee. The drawer got 33,89. Deleting the first part makes
// its coffee and the fee owed again (23,90).
TEST_P(ContasDaLoja, AnOrderDeliveredInTwoPartsChargesItsFeeOnce)
{
    const int pedido = pedidoDaMaria();
    ASSERT_GT(pedido, 0);
    const int cafe = contar("select item from pre1 where numero=? and codigo=?", {pedido, L::kCafe});
    carregarPedido(pedido, [cafe](Tfrmutilpedidos& u) {
        ASSERT_TRUE(u.vistas().tblpre1.Locate("item", cafe));
        u.btmarcarClick();
        EXPECT_EQ(u.edttotal_marcado->text(), "18,90");
    });
    ASSERT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 1);
    QString devido;
    Caixa primeira = confirmaEPaga(QStringLiteral("RUA DAS PALMEIRAS"), QStringLiteral("5,00"), devido);
    finalizar(primeira);
    EXPECT_EQ(devido, "23,90");
    const int parte1 = ultimaVenda();
    EXPECT_EQ(venda(parte1), std::make_tuple(1890, 500, 2390, 0));
    EXPECT_EQ(centavos(valor("select liquido from pre where numero=?", {pedido})), 999);

    carregarPedido(pedido);
    ASSERT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 1);
    ASSERT_EQ(f().Terminal_Tipo_de_Movimento, 3);
    Caixa segunda = confirmaEPaga(QStringLiteral("RUA DAS PALMEIRAS"), QStringLiteral("0,00"), devido);
    finalizar(segunda);
    EXPECT_EQ(devido, "9,99");
    const int parte2 = ultimaVenda();
    ASSERT_NE(parte2, parte1);
    EXPECT_EQ(venda(parte2), std::make_tuple(999, 0, 999, 0));
    EXPECT_EQ(caixaDaVenda(parte1) + caixaDaVenda(parte2), 3389);
    EXPECT_EQ(contar("select count(*) from pre where numero=? and status=false", {pedido}), 1);

    {
        DialogResponderScope d([](DialogRequest& r) {
            if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Escape);
        });
        DesfazerVenda(parte1, true, false);
    }
    EXPECT_EQ(contar("select count(*) from cupom where numero=?", {parte1}), 0);
    EXPECT_EQ(contar("select count(*) from pre where numero=? and status=true", {pedido}), 1);
    EXPECT_EQ(centavos(valor("select liquido from pre where numero=?", {pedido})), 2390);
}

} // namespace

QV_INSTANTIATE_BOTH_ENGINES(ContasDaLoja);
