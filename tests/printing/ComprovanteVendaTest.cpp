// The sale receipt, its credit-account summary and the commitment term, on
// both engines (W = 48, plain text printer).
#include "core/Database.h"
#include "core/udm.h"
#include "printing/ComprovanteVenda.h"
#include "core/TextRoutines.h"
#include "printing/TerminalImpressao.h"
#include "tests/printing/PrintingFixture.h"

#include <gtest/gtest.h>

namespace {

// Every test starts from the same sale, number 57: one item of 10,00 for customer 7, paid in cash
// with the exact amount. A test changes a few columns with exec and renders the receipt again, so
// its assertions show the effect of just those columns.
class SaleReceipt : public qvtest::ProgramSchemaEngines, protected qvtest::PrintingDatabases {
protected:
    void SetUp() override
    {
        ProgramSchemaEngines::SetUp();
        if (!dbs_)
            return;
        // Has to come before the settings and inserts below, which write to the databases it
        // opens.
        abrir(dbs_);
        path("NFCE_modelo_impressora_ESC_POS", "5");
        sistema("fantasia", "LOJA");
        // The receipt takes the operator from this callback; 2 and ANA come back in the "Operador"
        // line.
        TerminalImpressao::InstalarFonte([] {
            EstadoTerminalImpressao e;
            e.operador_codigo = 2;
            e.operador_nome = "ANA";
            return e;
        });
        // The empty ie is deliberate input: the expected receipt has a CNPJ / CPF line and none
        // for ie.
        exec("insert into cliente (codigo, nome, endereco, numero, complemento, bairro, cidade, uf, referencia, "
             "fone, cnpj, ie) values (7, 'MARIA', 'RUA A', '10', 'AP 2', 'CENTRO', 'CURITIBA', 'PR', 'PERTO DA "
             "PRACA', '(41) 9999-0000', '123.456.789-09', '')");
        exec("insert into usuarios (codigo, nome) values (4, 'JOAO')");
        exec("insert into produtos (codigo, descricao) values (3, 'ARROZ 5KG')");
        exec("insert into cupom (numero, data, hora, codigo, codigo_func, tipo_de_venda, endereco_entrega, produtos, "
             "desconto, arredondamento, encargos, vl_frete, total) values (57, '2026-03-05', '14:30:00', 7, 4, 0, 0, "
             "10, 0, 0, 0, 0, 10)");
        // 571 is the item's own key, which cupom3 uses to attach complements to it.
        exec("insert into cupom1 (item, numero, codigo, qtde, valor_bruto_unitario, desconto_percentual) values "
             "(571, 57, 3, 1, 10, 0)");
        // valor, liquido and vl_pgto are equal, so there is no change to give; evento 0 keeps the
        // payment off the credit account.
        exec("insert into cupom2 (numero, forma, valor, liquido, vl_pgto, evento) values (57, 'DINHEIRO', 10, 10, 10, "
             "0)");
    }
    void TearDown() override
    {
        // The source is installed statically and would outlive this test, so it is removed even
        // when no database was opened.
        TerminalImpressao::InstalarFonte({});
        if (dbs_)
            fechar();
        ProgramSchemaEngines::TearDown();
    }
    void exec(const char* sql) { banco().Exec(QString::fromUtf8(sql)); }
    // Builds the receipt anew on each call, so it reflects whatever exec changed just before.
    QStringList linhas() { return LinhasComprovanteVenda(57); }
    // Matches the text anywhere in a line, not only at its start.
    bool tem(const QString& inicio)
    {
        for (const QString& l : linhas())
            if (l.contains(inicio))
                return true;
        return false;
    }
};

TEST_P(SaleReceipt, PlainSaleLines)
{
    const QStringList l = linhas();
    const QString regra = QString(48, u'='), traco = QString(48, u'-');
    // Compared as a whole, so an extra, missing or moved line fails as well. The tags are still in
    // the list at this stage; they are resolved on printing. The total line fills the paper
    // exactly: 19 blanks plus 29 characters make 48.
    const QStringList esperado = {
        "</zera>",
        regra,
        "Nro.......:000000057",
        "Operador..:2 ANA",
        "Vendedor..:4 JOAO",
        "Emitido em:05/03/2026 14:30:00",
        "Cliente...:7 MARIA",
        "<n>" + AlinhaEsquerda("RUA A 10 AP 2", 48) + "</n>",
        "<n>" + AlinhaEsquerda("CENTRO", 48) + "</n>",
        "<n>" + AlinhaEsquerda("CURITIBA PR", 48) + "</n>",
        "<n>PERTO DA PRACA</n>",
        AlinhaEsquerda("(41) 9999-0000", 48),
        "CNPJ / CPF 123.456.789-09",
        regra,
        "<c>" + AlinhaEsquerda("1,000 x ARROZ 5KG", 48) + "</c>",
        "<c>" + AlinhaDireita("R$          10,00 =>         10,00", 46) + "</c>",
        traco,
        QString(19, u' ') + "Total     --->          10,00",
        traco,
        "   F O R M A   D E   P A G A M E N T O  ",
        QString(40, u'='),
        "DINHEIRO                 10,00",
        traco,
        "</abre_gaveta>",
    };
    EXPECT_EQ(l, esperado);
    ImprimirComprovanteVenda(57);
    ASSERT_EQ(trabalhos().size(), 1u);
    EXPECT_TRUE(ultimo().contains("Total     --->          10,00\r\n"));
    // On this printer model the tags must disappear from the job instead of being printed.
    EXPECT_FALSE(ultimo().contains('<'));
}

TEST_P(SaleReceipt, TotalsByDiscountRoundingChargesAndFreight)
{
    // Rounding of 0,05 is shown as a discount, 10 - 0,05 = 9,95. Charges and freight add up to 10
    // + 1 + 5 = 16 and get a line each. In the third case nothing explains the 11, yet the net
    // line appears because it differs from the products' 10, with a slightly different arrow. When
    // both are 10 there is no net line.
    const struct {
        const char* update;
        QStringList presentes;
        QStringList ausentes;
    } casos[] = {
        {"update cupom set arredondamento=0.05, total=9.95 where numero=57",
         {" Desconto   -->           0,05", " Liquido    -->           9,95"},
         {" Encargos", " Entrega"}},
        {"update cupom set encargos=1, vl_frete=5, total=16 where numero=57",
         {" Encargos   -->           1,00", " Entrega    -->           5,00", " Liquido    -->          16,00"},
         {" Desconto"}},
        {"update cupom set total=11 where numero=57", {" Liquido   --->          11,00"}, {" Desconto"}},
        {"update cupom set total=10 where numero=57", {}, {"Liquido", "Desconto"}},
    };
    for (const auto& c : casos) {
        // Clears what the previous case set; total is left out because each case sets its own.
        exec("update cupom set arredondamento=0, encargos=0, vl_frete=0, desconto=0 where numero=57");
        exec(c.update);
        for (const QString& s : c.presentes)
            EXPECT_TRUE(tem(s)) << c.update << " / " << s.toStdString();
        for (const QString& s : c.ausentes)
            EXPECT_FALSE(tem(s)) << c.update << " / " << s.toStdString();
    }
}

TEST_P(SaleReceipt, ChangeOnlyWhenOverpaid)
{
    EXPECT_FALSE(tem("Troco"));
    // Paid 50 against a value of 10, so the change is 40.
    exec("update cupom2 set vl_pgto=50 where numero=57");
    EXPECT_TRUE(tem(" Pagamentos -> R$          50,00"));
    EXPECT_TRUE(tem(" Troco ------> R$          40,00"));
}

TEST_P(SaleReceipt, ItemsInEconomyModeWithDiscountAndComplements)
{
    // Replaces the source installed in SetUp; TearDown removes this one in the same way.
    TerminalImpressao::InstalarFonte([] {
        EstadoTerminalImpressao e;
        e.Terminal_Impressora_economico = true;
        return e;
    });
    // The unit price becomes 1.234,50 x 0,9 = 1.111,05, the line total 2.222,10 and the discount 2
    // x 123,45 = 246,90.
    exec("update cupom1 set qtde=2, valor_bruto_unitario=1234.5, desconto_percentual=10 where numero=57");
    exec("insert into cupom3 (numero, item, descricao, valor) values (57, 571, 'SEM CEBOLA', 0)");
    exec("insert into cupom3 (numero, item, descricao, valor) values (57, 571, 'BACON', 2.5)");
    // Key 5710 begins with 571, so a match on the prefix instead of the whole key would print this
    // complement too.
    exec("insert into cupom3 (numero, item, descricao, valor) values (57, 5710, 'OUTRO ITEM', 1)");
    const QStringList l = linhas();
    // Index 0 is </zera> and index 1 the first rule, so the search from 2 finds the rule that
    // closes the customer block, and the item follows it. If there were none, -1 + 1 gives 0 and
    // the assertion below stops the test.
    const qsizetype i = l.indexOf(QString(48, u'='), 2) + 1;
    ASSERT_GT(i, 0);
    // 1.234,50 less 10% = 1.111,05: only its last 7 characters
    EXPECT_EQ(l.at(i), "  2,000 x " + AlinhaEsquerda("ARROZ 5KG", 21) + " 111,050 2.222,10");
    // The parts add up to the paper width: 10 + 21 + 8 + 9 = 48.
    EXPECT_EQ(l.at(i).size(), 48);
    EXPECT_EQ(l.at(i + 1), " * Desconto -> 10% R$ 246,90 = 2.222,10");
    EXPECT_EQ(l.at(i + 2), QString(48, u'-'));
    // A complement with no value prints only its description; one with a value gives up width for
    // the amount.
    EXPECT_EQ(l.at(i + 3), "   - " + AlinhaEsquerda("SEM CEBOLA", 33));
    EXPECT_EQ(l.at(i + 4), "   - " + AlinhaEsquerda("BACON", 27) + " 2,50  ");
    EXPECT_EQ(l.at(i + 5), QString(48, u'-'));
    EXPECT_FALSE(l.join("|").contains("OUTRO ITEM"));
    exec("update cupom1 set valor_bruto_unitario=1234.5, desconto_percentual=0 where numero=57");
    // Without a discount the price 1.234,500 is cut in the same way, to 234,500.
    EXPECT_TRUE(tem(" 234,500 "));
}

TEST_P(SaleReceipt, ClientDataIsPrintedAsTextNeverAsCommands)
{
    // Tag-like text is put in the name and in a note, to tell the receipt's own commands from data
    // that merely looks like them.
    exec("update cliente set nome='</abre_gaveta> X', fone='(  ) -' where codigo=7");
    exec("insert into cupom6 (numero, obs1_venda, obs3_venda) values (57, 'TROCO PARA 50', '</corte_total>')");
    const QStringList l = linhas();
    EXPECT_EQ(l.count("</abre_gaveta>"), 1); // the drawer, last line only
    EXPECT_FALSE(l.contains(AlinhaEsquerda("(  ) -", 48))); // no figure: no phone line
    EXPECT_TRUE(l.contains("TROCO PARA 50"));
    ImprimirComprovanteVenda(57);
    // The first job used the plain text model; switching to this one makes the next job carry real
    // control bytes.
    path("NFCE_modelo_impressora_ESC_POS", "4");
    ImprimirComprovanteVenda(57);
    const QByteArray bytes = ultimo();
    EXPECT_TRUE(bytes.contains("Cliente...:7 </abre_gaveta> X"));
    EXPECT_TRUE(bytes.contains("</corte_total>\r\n"));
    // 1b70 is the ESC/POS drawer pulse. Exactly one may appear, although the customer's name
    // spells the same tag.
    EXPECT_EQ(bytes.count(QByteArray::fromHex("1b70")), 1);
    // The job has to end with the drawer pulse, a rule, two line ends and the paper cut (1d56), in
    // that order.
    EXPECT_TRUE(bytes.endsWith(QByteArray::fromHex("1b700019fa0d0a") + QByteArray(48, '=') + "\r\n\r\n"
                               + QByteArray::fromHex("1d56000d0a")));
}

TEST_P(SaleReceipt, CreditAccountSummary)
{
    // evento 2 makes the payment a charge to the customer's account. It covers the whole sale, and
    // there is no earlier debt or limit, so the summary shrinks to the "Venda" line.
    exec("update cupom2 set evento=2, forma='CONVENIO' where numero=57");
    path("CONVENIO_Imprimir_Resumo", true);
    QStringList l = linhas();
    EXPECT_TRUE(l.contains("  Venda            R$ ->          10,00"));
    for (const char* s : {"Total da venda", "Saldo Anterior", "Devedor", "Limite Cred.", "Cred. Disponivel"})
        EXPECT_FALSE(l.join("|").contains(s)) << s;
    EXPECT_TRUE(l.contains("Reconheco meu debito cfe. acima descrito."));
    EXPECT_TRUE(l.contains("123.456.789-09 MARIA"));

    // The sale is now split, 4 on account and 6 in cash, which brings out the separate total and
    // account lines.
    exec("update cupom2 set valor=4, liquido=4 where numero=57");
    exec("insert into cupom2 (numero, forma, valor, liquido, vl_pgto, evento) values (57, 'DINHEIRO', 6, 6, 6, 0)");
    // Open rows count as debit less credit less discount: 100 - 10 = 90, plus 4, gives 94. A null
    // baixado is open just like false, while the settled 500 is left out. The available credit is
    // 200 - 94 = 106.
    exec("insert into ficha (codigo, debito, credito, desconto, baixado) values (7, 100, 0, 10, null)");
    exec("insert into ficha (codigo, debito, credito, desconto, baixado) values (7, 4, 0, 0, false)");
    exec("insert into ficha (codigo, debito, credito, desconto, baixado) values (7, 500, 0, 0, true)");
    exec("update cliente set limite_de_credito=200 where codigo=7");
    l = ResumoConvenio(57, 48);
    const QStringList esperado = {
        QString(48, u'='),
        "  Total da venda   R$ ->          10,00",
        "  Convênio         R$ ->           4,00",
        "  Saldo Anterior   R$ ->          90,00",
        "  Devedor          R$ ->          94,00",
        "  Limite Cred.     R$ ->         200,00",
        "  Cred. Disponivel R$ ->         106,00",
    };
    EXPECT_EQ(l, esperado);
    EXPECT_DOUBLE_EQ(SaldoAbertoCliente("7"), 94);
    EXPECT_DOUBLE_EQ(SaldoAbertoCliente("8"), 0);
    // A code that isn't a number gives zero, the same as a customer without entries.
    EXPECT_DOUBLE_EQ(SaldoAbertoCliente("x"), 0);
    // The payment is still on account here, so the setting alone removes the summary.
    path("CONVENIO_Imprimir_Resumo", false);
    EXPECT_FALSE(linhas().join("|").contains("Total da venda"));
}

TEST_P(SaleReceipt, ExtraCopyAndTermMakeThreeJobs)
{
    exec("update cupom2 set evento=2 where numero=57");
    path("CONVENIO_Imprimir_Via_Adicional", true);
    path("Nao_Fiscal_imprimir_adicional_convenio", true);
    ImprimirComprovanteVenda(57);
    ASSERT_EQ(trabalhos().size(), 3u);
    // The additional copy must be identical to the receipt; the term comes last.
    EXPECT_EQ(trabalhos()[0].dados, trabalhos()[1].dados);
    const QByteArray termo = trabalhos()[2].dados;
    EXPECT_TRUE(termo.contains("TERMO DE COMPROMISSO"));
    EXPECT_TRUE(termo.contains("Nro.......:000000057\r\n"));
    EXPECT_TRUE(termo.contains("  Venda            R$ ->          10,00"));
    EXPECT_FALSE(termo.contains("LOJA")); // no company header
    for (const auto& t : trabalhos())
        EXPECT_EQ(t.trabalho, "TA - NFC-e - Doc.");
    // a sale with no account payment prints no term
    exec("update cupom2 set evento=0 where numero=57");
    ImprimirTermoCompromisso(57);
    ImprimirComprovanteVenda(57);
    EXPECT_EQ(trabalhos().size(), 4u);
}

TEST_P(SaleReceipt, DeliveryBlockOrderOfTheDayAndSaleType)
{
    exec("insert into cli2 (indice, codigo, endereco, numero, bairro, cidade, uf) values (3, 7, 'RUA B', '5', "
         "'BATEL', 'CURITIBA', 'PR')");
    exec("insert into cupom5 (numero, ordem_no_turno) values (57, 12)");
    // endereco_entrega refers to indice in cli2, so 3 selects RUA B instead of the customer's own
    // address.
    exec("update cupom set endereco_entrega=3, tipo_de_venda=3 where numero=57");
    path("imprimir_guia_producao_venda", true);
    const QStringList l = linhas();
    EXPECT_TRUE(l.contains("Nro..:000000057"));
    EXPECT_TRUE(l.contains("Ordem do dia.:<e>12</e>"));
    EXPECT_TRUE(l.contains("<e>" + CentralizaLinha("ENTREGA A DOMICILIO", 48) + "</e>"));
    const qsizetype i = l.indexOf("<e>ENDERECO DE ENTREGA</e>");
    ASSERT_GT(i, 0);
    // Starts one line before the title to take in the rule above it.
    const QStringList bloco = l.mid(i - 1, 9);
    const QStringList esperado = {QString(48, u'='),      "<e>ENDERECO DE ENTREGA</e>",
                                  QString(48, u'='),      QString(48, u' '),
                                  "<e>RUA B</e>",         "<e>Numero 5</e>",
                                  "<e>Bairro :BATEL</e>", "<e>Cidade :CURITIBA PR</e>",
                                  QString(48, u'-')};
    EXPECT_EQ(bloco, esperado);
    EXPECT_EQ(l.last(), "</abre_gaveta>");
    // No cli2 row has indice 99, and the whole block is then left out.
    exec("update cupom set endereco_entrega=99 where numero=57");
    EXPECT_FALSE(tem("ENDERECO DE ENTREGA"));
}

TEST_P(SaleReceipt, FooterFromRodapeTxt)
{
    const QString arquivo = folder_ + "/rodape.txt";
    // The file is closed when the lambda returns, so the bytes are on disk before the receipt
    // reads them.
    const auto grava = [&](const QByteArray& bytes) {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::WriteOnly | QIODevice::Truncate));
        f.write(bytes);
    };
    // Measured before the file exists, so a missing file and an empty one can be compared.
    const qsizetype semRodape = linhas().size();
    grava("");
    EXPECT_EQ(linhas().size(), semRodape);
    // The byte ea is a Latin-1 "ê", which must reach the receipt as that letter. The final line
    // end must not produce a third, empty line, hence exactly two more.
    grava("Obrigado pela prefer\xeancia\r\nVolte sempre\r\n");
    const QStringList l = linhas();
    ASSERT_EQ(l.size(), semRodape + 2);
    EXPECT_EQ(l.mid(l.size() - 3), (QStringList{"Obrigado pela preferência", "Volte sempre", "</abre_gaveta>"}));
}

// The test for any digit is what decides whether a phone line is printed: a mask with only
// brackets and a dash has none.
TEST(TemAlgarismo, AnyFigure)
{
    EXPECT_TRUE(TemAlgarismo("(41) 9"));
    EXPECT_TRUE(TemAlgarismo("0"));
    EXPECT_FALSE(TemAlgarismo("( ) -"));
    EXPECT_FALSE(TemAlgarismo(""));
}

// TemAlgarismo is a plain TEST that needs no database, so it runs once and not per engine.
QV_INSTANTIATE_BOTH_ENGINES(SaleReceipt);

} // namespace
