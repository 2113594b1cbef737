// The shop's books to the cent on the demonstration shop, rung through the
// real windows of a program folder made by the program's real first start
// (on PostgreSQL the workstation is then pointed at the shop's database and
// its file server and started again), on both engines, at a workstation that
// issues no note: a delivery fee charged whichever way it was set, a tab paid
// in two parts, an order's advance counted once in the drawer, a delivered
// order's sale undone on the panel, and an order delivered in two parts
// charged its fee once; the demo's supplier note imported. Every amount
// below is worked out from the demo's prices.
#include "app/ProgramStartup.h"
#include "cash/ui/AbaMovimentosTurno.h"
#include "cash/ui/AbasTurno.h"
#include "cash/ui/uresumocaixa.h"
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
#include "fiscal/base/ApplicationFolder.h"
#include "payments/upgto.h"
#include "products/ucompras.h"
#include "pos/DesfazimentoVenda.h"
#include "pos/EtapasProducao.h"
#include "pos/LojaDemonstracao.h"
#include "pos/NotaFornecedorDemonstracao.h"
#include "pos/ubuscafunc.h"
#include "pos/SaleTables.h"
#include "pos/uedtitemvenda.h"
#include "pos/uid.h"
#include "pos/uprinc.h"
#include "pos/usenha.h"
#include "pos/uutil.h"
#include "products/ucomplementos.h"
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
#include <QFile>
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

    // The cash in the drawer of the shift `turno`, in cents.
    qint64 dinheiroNoCaixa(int turno)
    {
        return centavos(valor("select coalesce(sum(valor_entrada),0)-coalesce(sum(valor_saida),0) from pdv1 where "
                              "numero=? and forma_pagamernto=?",
                              {turno, dinheiro_}));
    }
    // An advance of `valor` in cash on the order the orders utility stands on.
    void adiantar(Tfrmutilpedidos& u, const char* valor)
    {
        DialogResponderScope a([this, valor](DialogRequest& r) {
            if (auto* p = qobject_cast<Tfrmpagped*>(r.dialog.data())) {
                p->edtforma->setText(dinheiro_);
                p->edtvalor->setText(QString::fromLatin1(valor));
                QTest::keyClick(p->edtvalor, Qt::Key_F3);
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        u.btnovoadiantamentoClick();
    }

    // The three ways a recorded sale is undone, each through its window,
    // the undo's own question answered yes and every other window closed
    // with ESC; the first text of every window shown.
    enum class Desfazer { CancelarVenda, Estornar, Painel };
    QStringList desfazer(Desfazer como, int numero)
    {
        static const QStringList sim{QStringLiteral("O movimento selecionado será estornado ?!"),
                                     QStringLiteral("A receita selecionada será cancelada ?!")};
        QStringList avisos;
        textosDesfazer_.clear();
        auto responder = [&avisos, this](DialogRequest& r) {
            avisos << r.texts.value(0);
            textosDesfazer_ << r.texts.join(QStringLiteral(" | "));
            auto* ok = r.dialog ? r.dialog->findChild<QPushButton*>(QStringLiteral("btok")) : nullptr;
            if (ok && sim.contains(r.texts.value(0)))
                ok->click();
            else if (r.dialog)
                QTest::keyClick(r.dialog, Qt::Key_Escape);
        };
        const int turno = f().Terminal_numero_do_turno;
        switch (como) {
        case Desfazer::CancelarVenda: {
            // The sale's number typed in the item field, then the button.
            DialogResponderScope d(responder);
            f().edtref->setText(QString::number(numero));
            f().findChild<QAbstractButton*>(QStringLiteral("btcancelamento"))->click();
            break;
        }
        case Desfazer::Estornar: {
            // F11, key 4 of the menu, the shift in "Relação de turnos", the
            // sale in "Relação de movimentos" and F6.
            DialogResponderScope d([&](DialogRequest& r) {
                if (auto* menu = qobject_cast<Tfrmutil*>(r.dialog.data())) {
                    menu->tecla(Qt::Key_4, QStringLiteral("4"));
                } else if (auto* t = qobject_cast<Tfrmresumocaixa*>(r.dialog.data())) {
                    t->pgccaixa->setCurrentWidget(t->turnos);
                    EXPECT_TRUE(tblpdvRelatorios().Locate(QStringLiteral("numero"), turno));
                    t->pgccaixa->setCurrentWidget(t->movimentos);
                    if (tblcupomRelatorios().Locate(QStringLiteral("numero"), numero)) {
                        DialogResponderScope q(responder);
                        t->movimentos->tecla(t->movimentos->DBGridcupom, Qt::Key_F6);
                    } else {
                        avisos << QStringLiteral("venda não listada");
                    }
                    t->Fechar();
                } else {
                    responder(r);
                }
            });
            f().edtrefKeyDown(Qt::Key_F11);
            break;
        }
        case Desfazer::Painel: {
            // The delivery agenda's double click, the sale and F6.
            DialogResponderScope d([&](DialogRequest& r) {
                if (auto* p = qobject_cast<Tfrmpainel*>(r.dialog.data())) {
                    if (qrentregas().Locate(QStringLiteral("numero"), numero))
                        p->btcancelarClick();
                    else
                        avisos << QStringLiteral("venda não listada");
                } else {
                    responder(r);
                }
            });
            f().dbgridagendaDblClick();
            break;
        }
        }
        return avisos;
    }
    QStringList textosDesfazer_; // every text of the windows of the last undo

    static inline const std::string kPastaServidor = "c:\\loja\\dados";
    qvtest::TestProgramFolder pasta_;
    std::unique_ptr<qvtest::ScratchPostgresDatabase> pg_;
    std::unique_ptr<qvtest::FakeFileServer> arquivos_;
    std::unique_ptr<ProgramStartup> startup_;
    Tfrmprinc* janela_ = nullptr;
    QString dinheiro_;
};

// The demo's supplier note, seeded with the shop, imports through the
// purchases screen as the program started in its folder finds it (its
// authority in the folder's CA file, the schemas the first start
// installed): the supplier registered, the three items matched to the
// catalogue by barcode at the note's unit costs (195,00 / 10 = 19,50;
// 116,00 / 20 = 5,80; 154,80 / 12 = 12,90) and two installments of 232,90
// (465,80). The same file with an installment changed is refused with the
// real reason, not as a bad file.
TEST_P(ContasDaLoja, TheDemosSupplierNoteImportsAndAChangedCopyIsRefusedWithItsReason)
{
    qvfiscal::DefinirPastaAplicacao(pasta_.str() + "/");
    struct Restaura {
        ~Restaura() { qvfiscal::DefinirPastaAplicacao(""); }
    } restaura;
    const QString nota = ProgramFolder::file(QString::fromLatin1(NotaFornecedorDemonstracao::kArquivo));
    ASSERT_TRUE(QFile::exists(nota));
    Tfrmcompras compras;
    {
        DialogResponderScope d;
        compras.ImportarArquivos({nota});
        EXPECT_TRUE(d.seen().empty()) << d.seen().front().texts.join(u'|').toStdString();
    }
    ASSERT_EQ(contar("select count(*) from compra"), 1);
    const int numero = contar("select numero from compra");
    const RowSet itens = banco().Select("select codigo,qtde,custo from compra1 where numero=? order by item", {numero});
    ASSERT_EQ(itens.rows.size(), 3u);
    const int produtos[] = {L::kArroz, L::kFeijao, L::kCafe};
    const double qtdes[] = {10, 20, 12}, custos[] = {19.5, 5.8, 12.9};
    for (int i = 0; i < 3; ++i) {
        EXPECT_EQ(itens.rows[i].value(0).toInt(), produtos[i]) << i;
        EXPECT_DOUBLE_EQ(itens.rows[i].value(1).toDouble(), qtdes[i]) << i;
        EXPECT_EQ(centavos(itens.rows[i].value(2).toDouble()), centavos(custos[i])) << i;
    }
    EXPECT_EQ(centavos(valor("select sum(valor) from compra2 where numero=?", {numero})), 46580);
    EXPECT_EQ(contar("select count(*) from compra2 where numero=? and valor=232.9", {numero}), 2);
    EXPECT_EQ(contar("select count(*) from cliente where cnpj=? and fornecedor=true",
                     {QString::fromLatin1(NotaFornecedorDemonstracao::kCnpj)}),
              1);

    // An installment of 2.329,00 where the supplier signed 232,90.
    QFile f(nota);
    ASSERT_TRUE(f.open(QIODevice::ReadOnly));
    QByteArray texto = f.readAll();
    f.close();
    const qsizetype p = texto.lastIndexOf("<vDup>232.90</vDup>");
    ASSERT_GE(p, 0);
    texto.replace(p, 19, "<vDup>2329.00</vDup>");
    const QString mudada = ProgramFolder::file(QStringLiteral("mudada.xml"));
    QFile m(mudada);
    ASSERT_TRUE(m.open(QIODevice::WriteOnly));
    m.write(texto);
    m.close();
    banco().Exec("delete from compra2");
    banco().Exec("delete from compra1");
    banco().Exec("delete from compra");
    DialogResponderScope d;
    compras.ImportarArquivos({mudada});
    ASSERT_EQ(d.seen().size(), 1u);
    EXPECT_EQ(d.seen().front().texts, (QStringList{QStringLiteral("A NF-e não foi importada !"),
                                                   QString::fromUtf8("a assinatura da nota não confere")}));
    EXPECT_EQ(contar("select count(*) from compra"), 0);
}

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
    carregarPedido(pedido, [this](Tfrmutilpedidos& u) { adiantar(u, "20"); });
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

// MARIA's order (coffee 18,90, soft drink 9,99, fee 5,00: 33,89) gets an
// advance of 20,00 in cash; the coffee goes first with the fee (23,90): the
// advance pays 20,00 of it and 10,00 handed in cash the rest, 6,10 back as
// change, so that sale puts 3,90 into the drawer. It is undone each of the
// three ways: the drawer gives back those 3,90 and no more, the advance
// stays in it and with the order, and the order is open again owing all it
// did (33,89, its fee included; the coffee back in stock). Charged again,
// the advance is offered again and 13,89 in cash pay the rest, after which
// it can no longer be refunded; or it is refunded once (20,00 out of the
// drawer, a second refund refused) and the order is charged whole. Either
// way the drawer ends 33,89 up.
TEST_P(ContasDaLoja, UndoingAnOrdersPartGivesBackOnlyWhatThatSaleTookAndKeepsTheAdvance)
{
    const struct {
        const char* nome;
        Desfazer como;
        bool devolverAdiantamento;
    } casos[] = {
        {"Cancelar venda", Desfazer::CancelarVenda, true},
        {"Estornar on the reports screen", Desfazer::Estornar, false},
        {"F6 on the delivery panel", Desfazer::Painel, false},
    };
    const int turno = f().Terminal_numero_do_turno;
    DialogResponderScope semPerguntas([](DialogRequest& r) {
        if (r.dialog)
            QTest::keyClick(r.dialog, Qt::Key_Escape);
    });
    for (const auto& c : casos) {
        SCOPED_TRACE(c.nome);
        const qint64 antes = dinheiroNoCaixa(turno);
        const double cafes = valor("select qtde from produtos where codigo=?", {L::kCafe});
        const int pedido = pedidoDaMaria();
        ASSERT_GT(pedido, 0);
        const int cafe = contar("select item from pre1 where numero=? and codigo=?", {pedido, L::kCafe});
        carregarPedido(pedido, [&](Tfrmutilpedidos& u) {
            adiantar(u, "20");
            ASSERT_TRUE(u.vistas().tblpre1.Locate("item", cafe));
            u.btmarcarClick();
        });
        const double movimento = valor("select movimento from pre2 where numero=?", {pedido});
        EXPECT_EQ(dinheiroNoCaixa(turno), antes + 2000);

        QList<TPgto> oferecidos;
        QString devido;
        Caixa parte;
        parte.confirmacao = [](Tfrmfimteleentrega& t) {
            EXPECT_EQ(t.edtfrete->text(), "5,00");
            t.Confirmar();
        };
        parte.pagamento = [&](Tfrmpgto& p) {
            oferecidos = p.pagamentos.pagamentos;
            devido = p.edtsaldo->text().trimmed();
            p.edtpgto->setText("10,00");
            p.TeclaPgto(Qt::Key_D, "D");
        };
        finalizar(parte);
        ASSERT_EQ(oferecidos.size(), 1);
        EXPECT_EQ(centavos(oferecidos[0].valor.toDouble()), 2000);
        EXPECT_EQ(devido, "3,90");
        const int n = ultimaVenda();
        ASSERT_EQ(venda(n), std::make_tuple(1890, 500, 2390, 0));
        EXPECT_EQ(caixaDaVenda(n), 390);
        EXPECT_EQ(dinheiroNoCaixa(turno), antes + 2000 + 390);
        EXPECT_EQ(centavos(valor("select liquido from pre where numero=?", {pedido})), 999);

        const QStringList avisos = desfazer(c.como, n);
        EXPECT_FALSE(avisos.contains(QStringLiteral("venda não listada")));
        EXPECT_FALSE(avisos.contains(QStringLiteral("A venda não pode ser desfeita !")));
        if (c.como == Desfazer::Painel) {
            EXPECT_EQ(contar("select count(*) from cupom where numero=?", {n}), 0);
        } else {
            EXPECT_EQ(contar("select count(*) from cupom where numero=? and venda_estornada=true", {n}), 1);
            // A reversed delivery is no longer on the agenda.
            RestaurarConsultaEntregas();
            EXPECT_FALSE(qrentregas().Locate(QStringLiteral("numero"), n));
        }
        // Only the 3,90 this sale took leave; the advance's 20,00 stay, with
        // the order, not reversed.
        EXPECT_EQ(caixaDaVenda(n), 0);
        EXPECT_EQ(dinheiroNoCaixa(turno), antes + 2000);
        EXPECT_EQ(contar("select count(*) from pre2 where numero=? and coalesce(estornado,false)=false", {pedido}), 1);
        EXPECT_EQ(contar("select count(*) from pre where numero=? and status=true", {pedido}), 1);
        EXPECT_EQ(contar("select count(*) from pre1 where numero=? and coalesce(Status_item,0)=0", {pedido}), 2);
        EXPECT_EQ(centavos(valor("select liquido from pre where numero=?", {pedido})), 3389);
        EXPECT_DOUBLE_EQ(valor("select qtde from produtos where codigo=?", {L::kCafe}), cafes);

        if (c.devolverAdiantamento) {
            EXPECT_EQ(EstornarAdiantamento(pedido, movimento), ResultadoEstorno::Estornado);
            EXPECT_EQ(EstornarAdiantamento(pedido, movimento), ResultadoEstorno::SemAdiantamento);
            EXPECT_EQ(dinheiroNoCaixa(turno), antes);
        }
        carregarPedido(pedido);
        Caixa resto;
        resto.confirmacao = parte.confirmacao;
        resto.pagamento = [&](Tfrmpgto& p) {
            oferecidos = p.pagamentos.pagamentos;
            devido = p.edtsaldo->text().trimmed();
            p.edtpgto->setText(p.edtsaldo->text());
            p.TeclaPgto(Qt::Key_D, "D");
        };
        finalizar(resto);
        EXPECT_EQ(oferecidos.size(), c.devolverAdiantamento ? 0 : 1);
        EXPECT_EQ(devido, c.devolverAdiantamento ? "33,89" : "13,89");
        const int tudo = ultimaVenda();
        ASSERT_NE(tudo, n);
        EXPECT_EQ(venda(tudo), std::make_tuple(2889, 500, 3389, 0));
        EXPECT_EQ(contar("select count(*) from pre where numero=? and status=false", {pedido}), 1);
        EXPECT_EQ(dinheiroNoCaixa(turno), antes + 3389);
        if (!c.devolverAdiantamento) {
            EXPECT_EQ(EstornarAdiantamento(pedido, movimento), ResultadoEstorno::UsadoEmVenda);
        }
        EXPECT_EQ(dinheiroNoCaixa(turno), antes + 3389);
    }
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

    desfazer(Desfazer::Painel, entregue);
    EXPECT_EQ(contar("select count(*) from cupom where numero=?", {entregue}), 0);
    EXPECT_EQ(contar("select count(*) from cupom8 where numero=?", {entregue}), 0);
    EXPECT_EQ(caixaDaVenda(entregue), 0);
    EXPECT_EQ(contar("select count(*) from pre where numero=? and status=true", {pedido}), 1);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=? and coalesce(Status_item,0)=0", {pedido}), 2);
    EXPECT_EQ(centavos(valor("select liquido from pre where numero=?", {pedido})), 3389);
    carregarPedido(pedido);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce").toInt(), 2);

    const QStringList avisos = desfazer(Desfazer::Painel, daComanda);
    EXPECT_TRUE(avisos.contains(QStringLiteral("A venda não pode ser desfeita !"))) << avisos.join(u'|').toStdString();
    EXPECT_FALSE(avisos.contains(QStringLiteral("A receita selecionada será cancelada ?!")));
    EXPECT_EQ(venda(daComanda), std::make_tuple(3449, 600, 4049, 0));
    EXPECT_EQ(caixaDaVenda(daComanda), 4049);
    EXPECT_EQ(contar("select count(*) from pre where numero=? and status=false", {comanda}), 1);
    EXPECT_EQ(contar("select count(*) from pre1 where numero=? and Status_item=2", {comanda}), 3);

    // "Cancelar venda" refuses it as well, before its question, and says
    // why; nothing is reversed.
    const QStringList recusa = desfazer(Desfazer::CancelarVenda, daComanda);
    EXPECT_EQ(recusa, QStringList{"A venda não pode ser desfeita !"});
    EXPECT_TRUE(
        textosDesfazer_.value(0).contains(QStringLiteral("Registro %1: o código %2 está em outro registro aberto")
                                              .arg(comanda)
                                              .arg(CodigoInterno(PrefixoCodigoInterno::Comanda, 88))))
        << textosDesfazer_.join(u'\n').toStdString();
    EXPECT_EQ(contar("select count(*) from cupom where numero=? and venda_estornada=true", {daComanda}), 0);
    EXPECT_EQ(caixaDaVenda(daComanda), 4049);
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

// Coffee (18,90) then soft drink (9,99) on the sales screen. A double click
// on the coffee opens its line in the item dialog, and the 10 % discount
// typed there lands on it: 18,90 - 1,89 = 17,01, the soft drink keeps 9,99,
// the total is 27,00. With the soft drink clicked, "Apagar ítem" asks about
// it by name and deletes it; the coffee stays. Enter on the highlighted
// coffee opens the coffee again.
TEST_P(ContasDaLoja, TheItemDialogTheDiscountAndTheDeletionActOnTheLineChosen)
{
    f().show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f()));
    vender({L::kCafe, L::kRefrigerante});
    QTableView* grade = f().dbgridprod;
    ASSERT_EQ(grade->model()->rowCount(), 2);
    // The line just sold is the one highlighted.
    EXPECT_EQ(grade->currentIndex().row(), 1);
    auto centro = [grade](int linha) { return grade->visualRect(grade->model()->index(linha, 1)).center(); };
    auto linha = [](int codigo, const char* coluna) {
        return dm()
            .dblocal
            .SelectValue(QStringLiteral("select %1 from vendanfce where codigo=?").arg(QLatin1String(coluna)), {codigo})
            .toDouble();
    };

    QStringList abertos;
    {
        DialogResponderScope d([&](DialogRequest& r) {
            if (auto* e = qobject_cast<Tfrmedtitemvenda*>(r.dialog.data())) {
                abertos << e->descricao->text();
                e->edtdesconto->setText("10");
                e->btsalvarClick();
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        // A double click as the mouse gives it: a click, then the second
        // press that is the double click, then its release.
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, centro(0));
        QTest::mouseDClick(grade->viewport(), Qt::LeftButton, {}, centro(0));
        QTest::mouseRelease(grade->viewport(), Qt::LeftButton, {}, centro(0));
    }
    ASSERT_EQ(abertos.size(), 1);
    EXPECT_TRUE(abertos[0].startsWith(QStringLiteral("CAFE"))) << abertos[0].toStdString();
    EXPECT_EQ(centavos(linha(L::kCafe, "total_liquido")), 1701);
    EXPECT_EQ(centavos(linha(L::kRefrigerante, "total_liquido")), 999);
    EXPECT_EQ(f().edttotal->text().trimmed(), "27,00");

    QStringList perguntas;
    {
        DialogResponderScope d([&](DialogRequest& r) {
            perguntas << r.texts.join(QStringLiteral(" | "));
            if (auto* ok = r.dialog ? r.dialog->findChild<QPushButton*>(QStringLiteral("btok")) : nullptr)
                ok->click();
        });
        QTest::mouseClick(grade->viewport(), Qt::LeftButton, {}, centro(1));
        f().edtref->setFocus();
        f().findChild<QAbstractButton*>(QStringLiteral("btapagaitem"))->click();
    }
    ASSERT_EQ(perguntas.size(), 1);
    EXPECT_TRUE(perguntas[0].startsWith(QStringLiteral("Deseja excluir o ítem da venda ?!")));
    EXPECT_TRUE(perguntas[0].contains(QStringLiteral("REFRIGERANTE COLA 2L"))) << perguntas[0].toStdString();
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce where codigo=?", {L::kRefrigerante}).toInt(), 0);
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from vendanfce where codigo=?", {L::kCafe}).toInt(), 1);
    EXPECT_EQ(f().edttotal->text().trimmed(), "17,01");
}

// The demo's hamburger (22,00) offers its add-ons as it is rung: BACON
// (4,00), OVO (2,50) and CHEDDAR (3,00); with the bacon the line costs
// 26,00. Delivered to MARIA (her fee 6,00: 32,00 in cash), the sale is on
// the sales window's agenda as soon as it is recorded.
TEST_P(ContasDaLoja, TheHamburgerOffersItsAddOnsAndTheDeliveryIsOnTheAgenda)
{
    QStringList oferecidos;
    {
        DialogResponderScope d([&](DialogRequest& r) {
            if (auto* c = qobject_cast<Tfrmcomplementos*>(r.dialog.data())) {
                for (c->qrprod3_geral.First(); !c->qrprod3_geral.Eof(); c->qrprod3_geral.Next())
                    oferecidos << c->qrprod3_geral.FieldByName("descricao").AsString() + u' '
                                      + c->qrprod3_geral.FieldByName("valor").AsString();
                ASSERT_TRUE(c->qrprod3_geral.Locate("atalho", QStringLiteral("BC")));
                c->dbgridcadcomplementoClick();
                c->btconfirmarClick();
            } else if (r.dialog) {
                QTest::keyClick(r.dialog, Qt::Key_Escape);
            }
        });
        digitar(L::barra(L::kLanche));
    }
    EXPECT_EQ(oferecidos, (QStringList{"BACON 4", "OVO 2,5", "CHEDDAR 3"}));
    EXPECT_EQ(f().edttotal->text().trimmed(), "26,00");

    f().Terminal_Tipo_de_Movimento = 3;
    f().Venda_cliente.codigo = L::kClienteCpf;
    f().Venda_cliente.nome = QStringLiteral("MARIA OLIVEIRA");
    QString devido;
    Caixa c;
    c.confirmacao = [](Tfrmfimteleentrega& t) { t.Confirmar(); };
    c.pagamento = pagarEmDinheiro(devido);
    finalizar(c);
    EXPECT_EQ(devido, "32,00");
    const int n = ultimaVenda();
    EXPECT_EQ(venda(n), std::make_tuple(2600, 600, 3200, 0));
    EXPECT_FALSE(f().dbgridagenda->isHidden());
    EXPECT_TRUE(qrentregas().Locate(QStringLiteral("numero"), n));
}

} // namespace

QV_INSTANTIATE_BOTH_ENGINES(ContasDaLoja);
