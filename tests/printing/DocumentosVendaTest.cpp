// Quote, order voucher, booklet, delivery list and cancellation voucher on
// the capture spooler (W = 48), with scripted copy questions, on both engines.
#include "core/Database.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "platform/escpos/RawText.h"
#include "printing/DocumentosVenda.h"
#include "printing/TerminalImpressao.h"
#include "tests/printing/PrintingFixture.h"
#include "tests/support/GoldenFile.h"

#include <gtest/gtest.h>

#include <functional>

namespace {

// Seeds one quote (5), one order (6) and one sale (57), all for client 7, so each test can print
// or list a document by its number. Printing goes through the capture spooler and is read back
// with trabalhos() and ultimo(), while the Linhas functions return the same documents as text
// lines that need no copy question. Tests change single columns with SQL before calling again, so
// the seeded amounts are the base of every expected value.
class SaleDocuments : public qvtest::ProgramSchemaEngines, protected qvtest::PrintingDatabases {
protected:
    void SetUp() override
    {
        ProgramSchemaEngines::SetUp();
        // The base set-up can leave dbs_ empty, and then there is nothing to open or seed.
        // TearDown makes the same check before closing.
        if (!dbs_)
            return;
        abrir(dbs_);
        sistema("fantasia", "LOJA");
        // Economy mode off and operator 2, ANA, so the documents don't depend on a running sales
        // screen.
        TerminalImpressao::InstalarFonte([] { return EstadoTerminalImpressao{false, 2, "ANA"}; });
        // Each question is recorded first and then takes one answer from the front of respostas_.
        // An empty queue answers no, so an unscripted question ends the copies instead of
        // repeating them.
        InstalarPerguntaImpressao([this](const QString& p) {
            perguntas_ << p;
            return respostas_.isEmpty() ? false : respostas_.takeFirst();
        });
        exec("insert into cliente (codigo, nome, endereco, numero, bairro, cidade, uf, fone, cnpj) values "
             "(7, 'MARIA', 'RUA A', '10', 'CENTRO', 'CURITIBA', 'PR', '(41) 9999-0000', '123.456.789-09')");
        exec("insert into produtos (codigo, descricao) values (3, 'ARROZ 5KG')");
        // Quote 5 and order 6, one item each with a complement.
        exec("insert into pre (numero, id1, id2, data, hora, codigo, produtos, descontos, encargos, liquido, "
             "tipo_movimento, obs1_venda) values (5, '5700000000052', '', '2026-03-05', '14:30:00', 7, 20, 0, 0, 20, "
             "0, 'SEM PRESSA')");
        exec("insert into pre (numero, id1, id2, data, hora, codigo, produtos, descontos, encargos, liquido, "
             "tipo_movimento, data_entrega, hora_entrega) values (6, '5720000000013', 'MESA 3', '2026-03-05', "
             "'15:00:00', 7, 20, 0, 0, 20, 3, '2026-03-06', '10:00:00')");
        for (int n : {5, 6}) {
            banco().Exec(QStringLiteral("insert into pre1 (numero, codigo, descricao, qtde, valor_bruto_unitario, "
                                        "valor_liquido_unitario, valor_liquido_total) values (?, 3, 'ARROZ 5KG', 2, "
                                        "10, 10, 20)"),
                         {n});
            // The insert gives no item number, so the one the database assigned is read back. pre3
            // needs it to tie the complement to this item.
            const QVariant item = banco().SelectValue(QStringLiteral("select max(item) from pre1 where numero=?"), {n});
            banco().Exec(QStringLiteral("insert into pre3 (numero, item, descricao, valor) values (?, ?, 'TIPO 1', 0)"),
                         {n, item});
        }
        confignf("orcamento_linha1", "VALIDO POR 5 DIAS");
        // Sale 57: an installment, an item, a rounding amount.
        exec("insert into cupom (numero, data, hora, codigo, tipo_de_venda, endereco_entrega, produtos, desconto, "
             "arredondamento, encargos, vl_frete, total) values (57, '2026-03-05', '16:00:00', 7, 0, 0, 10, 0, "
             "0.05, 0, 2, 11.95)");
        exec("insert into cupom1 (item, numero, codigo, qtde, valor_bruto_unitario) values (571, 57, 3, 1, 10)");
        // The single installment equals the sale total: products 10 plus freight 2 less the
        // rounding 0.05 gives 11.95. evento 1 matters, since the booklet test sets it to 0 and
        // then gets no booklet.
        exec("insert into cupom2 (numero, forma, dup, venc, valor, liquido, evento) values (57, 'CREDIARIO', "
             "'5100000000576', '2026-04-05', 11.95, 11.95, 1)");
    }
    void TearDown() override
    {
        // The question handler captures this fixture, so it has to be removed before the fixture
        // is destroyed.
        InstalarPerguntaImpressao({});
        TerminalImpressao::InstalarFonte({});
        if (dbs_)
            fechar();
        ProgramSchemaEngines::TearDown();
    }
    void exec(const char* sql) { banco().Exec(QString::fromUtf8(sql)); }
    void confignf(const char* coluna, const QVariant& v)
    {
        ConfignfSettings(dm().dbdados).setValue(QString::fromLatin1(coluna), v);
    }
    // True when some line contains the text, whatever padding or tags surround it.
    // QStringList::contains, used elsewhere here, compares whole lines, so it also proves the
    // exact spacing.
    static bool tem(const QStringList& linhas, const QString& trecho)
    {
        for (const QString& l : linhas)
            if (l.contains(trecho))
                return true;
        return false;
    }

    QStringList perguntas_;
    // Consumed from the front, one per question; a test fills it before it prints.
    QList<bool> respostas_;
};

TEST_P(SaleDocuments, QuoteCopiesAreAskedOneAtATime)
{
    ImprimirOrcamento(5);
    // No answer was scripted, so the first question got a no and ended the printing before any
    // job.
    EXPECT_TRUE(trabalhos().empty());
    EXPECT_EQ(perguntas_, QStringList{"Deseja imprimir o orçamento ?!"});

    perguntas_.clear();
    // Two yes answers print two copies and the no to the third ends the run: three questions, two
    // jobs.
    respostas_ = {true, true, false};
    ImprimirOrcamento(5);
    EXPECT_EQ(trabalhos().size(), 2u);
    EXPECT_EQ(perguntas_, (QStringList{"Deseja imprimir o orçamento ?!", "Imprimir a 2ª via do orçamento ?!",
                                       "Imprimir a 3ª via do orçamento ?!"}));

    perguntas_.clear();
    respostas_ = {true, false};
    ImprimirPedidoEncomenda(6);
    // The spooler keeps earlier jobs: two copies of the quote plus one of the order.
    EXPECT_EQ(trabalhos().size(), 3u);
    EXPECT_EQ(perguntas_,
              (QStringList{"Deseja imprimir o pedido/encomenda ?!", "Imprimir a 2ª via do pedido/encomenda ?!"}));
}

// The bytes of every document for the Epson (4) and plain-text (5) models.
TEST_P(SaleDocuments, DocumentBytesPerModel)
{
    const struct {
        const char* nome;
        std::function<void()> imprimir;
    } documentos[] = {
        {"orcamento", [] { ImprimirOrcamento(5); }},
        {"pedido", [] { ImprimirPedidoEncomenda(6); }},
        {"carne", [] { ImprimirCarne(57); }},
        {"romaneio", [] { ImprimirRomaneioEntrega(57); }},
        {"cancelamento", [] { ImprimirComprovanteCancelamento(57); }},
    };
    for (const char* modelo : {"4", "5"}) {
        path("NFCE_modelo_impressora_ESC_POS", modelo);
        for (const auto& d : documentos) {
            // Assigned anew for each document, which also drops answers left by one that asked
            // nothing. For those that ask, yes then no means exactly one copy.
            respostas_ = {true, false};
            const size_t antes = trabalhos().size();
            d.imprimir();
            // Has to stop the test here: without a new job, ultimo() would return the previous
            // document and the comparison below would mislead.
            ASSERT_EQ(trabalhos().size(), antes + 1) << d.nome;
            // The name is built from document and model, for example carne-modelo-4.bin. The
            // engine is not part of it, so both engines must produce identical bytes.
            qvtest::ExpectGolden(std::string("tests/printing/golden/") + d.nome + "-modelo-" + modelo + ".bin",
                                 ultimo().toStdString());
        }
    }
}

TEST_P(SaleDocuments, NetValueLineOfQuotesAndOrders)
{
    // The products stay at 20 in both rows, so the cases differ only in net value and discount.
    // With a net value of 25 the order gains the line and the quote does not; the quote gains it
    // at 18 with a discount of 2.
    const struct {
        int numero;
        double liquido;
        double descontos;
        bool linha;
    } casos[] = {
        {5, 20, 0, false}, // quote, net = products
        {6, 20, 0, false}, // order, net = products
        {6, 25, 0, true}, // order, net above products (delivery fee)
        {5, 25, 0, false}, // quote, net above products
        {5, 18, 2, true}, // quote with discount
    };
    for (const auto& c : casos) {
        banco().Exec(QStringLiteral("update pre set liquido=?, descontos=? where numero=?"),
                     {c.liquido, c.descontos, c.numero});
        const QStringList l = c.numero == 5 ? LinhasOrcamento(5) : LinhasPedidoEncomenda(6);
        EXPECT_EQ(tem(l, " Valor liquido"), c.linha) << c.numero << " " << c.liquido;
        // The discount line follows the discount alone, whatever the net value line does.
        EXPECT_EQ(tem(l, " Desconto "), c.descontos > 0) << c.numero;
    }
}

// The order voucher names the identifier the order was given when it was
// saved; an order given none keeps its own code there and shows its
// second identifier, as before.
TEST_P(SaleDocuments, TheOrderVoucherShowsTheOrdersIdentifier)
{
    // The second case stores the order's own id1 from SetUp, which counts as having no identifier,
    // just like the NULL of the third. Both then fall back to id2, MESA 3.
    const struct {
        QVariant id_pre;
        const char* linha;
    } casos[] = {
        {QStringLiteral("BOLO DA DONA MARIA"), "Identificacao = BOLO DA DONA MARIA"},
        {QStringLiteral("5720000000013"), "Identificacao = MESA 3"},
        {QVariant(), "Identificacao = MESA 3"},
    };
    for (const auto& c : casos) {
        banco().Exec(QStringLiteral("update pre set id_pre=? where numero=6"), {c.id_pre});
        EXPECT_TRUE(tem(LinhasPedidoEncomenda(6), c.linha)) << c.linha;
    }
}

TEST_P(SaleDocuments, OrderAddressBlockOnlyWithDeliveryData)
{
    // Three stages: no pre8 row, a row with empty texts and a zero fee, and a filled row. Only the
    // last may print the block, so the mere presence of a row is not enough.
    EXPECT_FALSE(tem(LinhasPedidoEncomenda(6), "ENDERECO DE ENTREGA"));
    exec("insert into pre8 (numero, entrega_endereco, entrega_nro, entrega_cidade, entrega_uf, "
         "entrega_taxa_entrega) values (6, '', '', '', '', 0)");
    EXPECT_FALSE(tem(LinhasPedidoEncomenda(6), "ENDERECO DE ENTREGA"));
    exec("update pre8 set entrega_endereco='RUA B', entrega_nro='5', entrega_cidade='CURITIBA', entrega_uf='PR', "
         "entrega_taxa_entrega=3 where numero=6");
    const QStringList l = LinhasPedidoEncomenda(6);
    EXPECT_TRUE(tem(l, "<e>ENDERECO DE ENTREGA</e>"));
    EXPECT_TRUE(tem(l, "<e>Numero 5</e>"));
    EXPECT_TRUE(tem(l, "<e>Cidade :CURITIBA PR</e>"));
    // Neither statement gives a district, so its line has to be left out, not printed with an
    // empty value.
    EXPECT_FALSE(tem(l, "Bairro :"));
    EXPECT_TRUE(tem(l, " Taxa de Entrega   ---> 3,00"));
}

TEST_P(SaleDocuments, BookletOnlyWithReceivableInstallments)
{
    const QStringList l = LinhasCarne(57);
    EXPECT_TRUE(tem(l, "Vencimento          05/04/2026"));
    EXPECT_TRUE(tem(l, "Valor da parcela R$          11,95"));
    EXPECT_TRUE(tem(l, "<e>5100000000576</e>"));
    // With evento 0 the sale has no receivable installment left. Printing then ends quietly, with
    // neither a job nor a notice.
    exec("update cupom2 set evento=0 where numero=57");
    ImprimirCarne(57);
    EXPECT_TRUE(trabalhos().empty());
    EXPECT_TRUE(avisos_.isEmpty());
}

TEST_P(SaleDocuments, DeliveryListItemSlicesAndTotals)
{
    path("ROMANEIO_Imprimir_Totais", true);
    path("Nao_Fiscal_Qtde_Colunas", 40); // expanded slices of 20
    exec("update produtos set descricao='ARROZ PARBOILIZADO TIPO 1 PACOTE DE CINCO QUILOS MARCA BOA' where codigo=3");
    exec("insert into cupom6 (numero, obs1_venda) values (57, 'PORTAO AZUL')");
    QStringList l = LinhasRomaneioEntrega(57);
    const QString t = "1,00  x ARROZ PARBOILIZADO TIPO 1 PACOTE DE CINCO QUILOS MARCA BOA";
    // Guards the test data: the text has 66 characters, so a remainder of six, "CA BOA", exists
    // past the third slice. A shorter text would leave nothing to be dropped.
    ASSERT_GT(t.size(), 60);
    const QStringList fatias = {"<e>" + t.mid(0, 20) + "</e>", "<e>" + t.mid(20, 20) + "</e>",
                                "<e>" + t.mid(40, 20) + "</e>"};
    const int i = l.indexOf(fatias[0]);
    // A missing first slice would make the comparison below meaningless, so the whole list is
    // shown and the test stops.
    ASSERT_GE(i, 0) << l.join('\n').toStdString();
    // The slices must be consecutive and in order, not just present somewhere.
    EXPECT_EQ(l.mid(i, 3), fatias);
    EXPECT_FALSE(tem(l, t.mid(60))); // the fourth slice is dropped
    // The totals close the list, aligned to the 40 columns set above and not to the default width.
    EXPECT_EQ(l.last(), AlinhaDireita(" Total         ->          11,95", 40));

    path("ROMANEIO_Imprimir_Totais", false);
    l = LinhasRomaneioEntrega(57);
    // Without totals the note from cupom6 becomes the last line. The freight of 2 is still stored,
    // yet its line goes away together with the totals.
    EXPECT_EQ(l.last(), "PORTAO AZUL");
    EXPECT_FALSE(tem(l, "Tx.Entrega"));
}

TEST_P(SaleDocuments, CancellationTotalsAreNotAligned)
{
    // Products 10 less the rounding 0.05 gives 9.95, so the net value is below the products and
    // gets no line of its own.
    exec("update cupom set vl_frete=0, total=9.95 where numero=57"); // only a rounding amount
    QStringList l = LinhasComprovanteCancelamento(57);
    // Compares the whole line, so padding added by an alignment would fail here.
    EXPECT_TRUE(l.contains(" Arredondamento  --->           0,05"));
    EXPECT_FALSE(tem(l, " Valor liquido")); // products above the total
    // A total of 12 is above the products of 10, and now the net value line appears.
    exec("update cupom set total=12 where numero=57");
    l = LinhasComprovanteCancelamento(57);
    EXPECT_TRUE(l.contains(" Arredondamento  --->           0,05"));
    EXPECT_TRUE(l.contains(" Valor liquido   --->          12,00"));
    EXPECT_TRUE(l.contains("CNPJ / CPF 123.456.789-09"));
    EXPECT_TRUE(l.contains("RUA A 10 "));
}

TEST_P(SaleDocuments, ClientTextNeverBecomesACommand)
{
    // Puts printer tags into two free texts that reach the quote, the client's name and the note,
    // to see how they come out.
    exec("update cliente set nome='</abre_gaveta> X' where codigo=7");
    exec("update pre set obs1_venda='<corte_total>' where numero=5");
    respostas_ = {true, false};
    ImprimirOrcamento(5);
    ASSERT_EQ(trabalhos().size(), 1u);
    EXPECT_TRUE(ultimo().contains("Cliente...:7 </abre_gaveta> X"));
    // 1b70 begins the ESC/POS drawer pulse. Its absence, with the tag readable in the line above,
    // shows the name was printed as text and not translated.
    EXPECT_FALSE(ultimo().contains(QByteArray::fromHex("1b70")));
}

// TEST_P bodies run only through an instantiation, so a new parameterised fixture needs its own.
QV_INSTANTIATE_BOTH_ENGINES(SaleDocuments);

} // namespace
