// The shift's figures on both engines: balances by form and operation, the
// stored total, the details, reversed sales left out, the 40-column lines and
// the HTML page.
#include "cash/FigurasTurno.h"
#include "cash/ResumoCaixa.h"
#include "core/NumberText.h"
#include "core/Windows1252.h"
#include "tests/cash/TurnoFixture.h"
#include "tests/support/GoldenFile.h"

#include <QFile>
#include <gtest/gtest.h>

namespace {

// Checks the figures FigurasTurno gathers for a cash shift against known sales, once per SQL
// engine. Constructing it with a shift number loads the balances and entries and writes the total
// back to pdv; CalcularDetalhes then adds documents, sellers, fee and operations by form. The text
// lines and the HTML page are built from that same object, so what they print depends on whether
// the details were computed first.
class FigurasTurnoTest : public qvtest::TurnoEngines {
protected:
    // A fixed issuer for the printed outputs. The moment comes from Clock, which the expected
    // lines find at 15/07/2024 18:30:00, and the two expandido codes are readable marks, so a test
    // sees where they open and close.
    static EmissaoResumo emissao()
    {
        EmissaoResumo e;
        e.operador_codigo = 3;
        e.operador_nome = QStringLiteral("ANA");
        e.momento = Clock::now();
        e.ativa_expandido = QStringLiteral("<e>");
        e.desativa_expandido = QStringLiteral("</e>");
        return e;
    }
};

TEST_P(FigurasTurnoTest, BalancesByFormAndTypeAndTheStoredTotal)
{
    const FigurasTurno f(7);
    QStringList formas;
    for (const SaldoForma& s : f.formas)
        formas << s.forma + u' ' + FormataValor(s.saldo).trimmed();
    // The forms come sorted by name and add up to the stored total: 64,50 + 145,00 + 150,00 =
    // 359,50.
    EXPECT_EQ(formas, (QStringList{"CARTAO DEBITO 64,50", "DINHEIRO 145,00", "PIX 150,00"}));
    QStringList tipos;
    for (const SaldoOperacao& o : f.operacoes)
        tipos << TextoTipoLancamento(o.tipo) + u' ' + FormataValor(o.valor).trimmed();
    // The same 359,50 split by operation, with a minus sign on the money that leaves: 270 + 100 +
    // 72 - 50 - 12,50 - 20.
    EXPECT_EQ(tipos, (QStringList{"VENDA 270,00", "SUPRIMENTO 100,00", "RECEBIMENTO 72,00", "SANGRIA -50,00",
                                  "DESPESAS -12,50", "Estorno/Cancelamento -20,00"}));
    EXPECT_DOUBLE_EQ(pdv("total").toDouble(), 359.5);
    EXPECT_EQ(f.turno.total, Moeda(359.5));
    EXPECT_EQ(f.lancamentos.size(), 9);
    // An entry that belongs to no sale keeps a null number, not 0.
    EXPECT_TRUE(f.lancamentos[4].cupom_numero.isNull());
    // The reversed sale 1004 is not among the products.
    EXPECT_EQ(f.produtos, Moeda(270));
    EXPECT_EQ(f.turno.nome_func, "ANA");
}

TEST_P(FigurasTurnoTest, DetailsCountDistinctSalesAndLeaveReversedSalesOut)
{
    // Makes product 11 the service fee. The placeholder of asterisks stays until CalcularDetalhes
    // replaces it with the product and its sales in the shift, 10 + 150 = 160,00.
    exec("update confignf set tipo_taxa_servico=1, codigo_taxa_servico=11");
    FigurasTurno f(7);
    EXPECT_EQ(f.taxa_de_servico, "* * *");
    f.CalcularDetalhes();
    // The three kinds of document share out the products' 270: 100 + 150 + 20, one sale each,
    // which makes the 3 of qtde_cupons.
    EXPECT_EQ(*f.nfce.valor, Moeda(100));
    EXPECT_EQ(f.nfce.qtde, 1);
    EXPECT_EQ(*f.nfe.valor, Moeda(150));
    EXPECT_EQ(f.nfe.qtde, 1);
    EXPECT_EQ(*f.orcamentos.valor, Moeda(20));
    EXPECT_EQ(f.orcamentos.qtde, 1);
    EXPECT_EQ(f.qtde_cupons(), 3);
    // Sellers: ANA 90 + 20 (the reversed 20 left out), BRUNO 10 + 150.
    ASSERT_EQ(f.vendedores.size(), 2);
    EXPECT_EQ(f.vendedores[0].valor, Moeda(110));
    EXPECT_EQ(f.vendedores[0].valorComissao(), Moeda(2.2));
    EXPECT_EQ(f.vendedores[1].valor, Moeda(160));
    EXPECT_EQ(f.taxa_de_servico, "R11 CAFE R$ 160,00");
    ASSERT_EQ(f.operacoes_formas.size(), 8);
    EXPECT_EQ(f.operacoes_formas[0].forma, "CARTAO DEBITO");
    EXPECT_EQ(f.operacoes_formas[1].saldo, Moeda(107.5));
}

TEST_P(FigurasTurnoTest, EachFormIsRoundedToCentsBeforeTheSumAndAnEmptyShiftIsZero)
{
    // Shifts 8 and 9 start with a stored total of 99 that matches nothing, so a total left
    // untouched cannot pass for a computed one.
    exec("insert into pdv (numero, nome_do_computador, data_abertura, hora_abertura, total) values "
         "(8, 'CAIXA01_AA', '2024-07-11', '08:00:00', 99)");
    exec("insert into pdv (numero, nome_do_computador, data_abertura, hora_abertura, total, turno_fechado) values "
         "(9, 'CAIXA01_AA', '2024-07-11', '08:00:00', 99, true)");
    for (const char* forma : {"DINHEIRO", "PIX"})
        banco().Exec(QStringLiteral("insert into pdv1 (numero, forma_pagamernto, valor_entrada, valor_saida, "
                                    "tipo_lancamento) values (8, ?, 10.004, 0, 0)"),
                     {QString::fromLatin1(forma)});
    // Each 10,004 becomes 10,00 before the sum, giving 20,00; adding first would give 20,008,
    // which rounds to 20,01.
    EXPECT_EQ(FigurasTurno(8).turno.total, Moeda(20));
    EXPECT_DOUBLE_EQ(pdv("total", 8).toDouble(), 20);
    // A closed shift without lines is stored again, as 0.
    const FigurasTurno vazio(9);
    EXPECT_DOUBLE_EQ(pdv("total", 9).toDouble(), 0);
    EXPECT_EQ(FormataValor(vazio.turno.total).trimmed(), "0,00");
    EXPECT_TRUE(vazio.formas.isEmpty());
    EXPECT_EQ(vazio.produtos, Currency());
}

TEST_P(FigurasTurnoTest, TheFortyColumnLines)
{
    FigurasTurno f(7);
    QStringList sem = LinhasResumoCaixa(f, emissao());
    EXPECT_EQ(sem[0], "<e>    RESUMO DE CAIXA </e>");
    EXPECT_EQ(sem[3], "Estado.....:Caixa aberto");
    EXPECT_EQ(sem[5], "Operador...:3 ANA");
    EXPECT_EQ(sem[6], "Emitido em.:15/07/2024 Hora:18:30:00");
    EXPECT_TRUE(sem.contains("DINHEIRO                          145,00"));
    EXPECT_TRUE(sem.contains("     Total                        359,50"));
    EXPECT_TRUE(sem.contains("ESTORNO/CANCELAMENTO              -20,00"));
    // Without the details: no operation by form, no movement block, the fee label.
    EXPECT_FALSE(sem.contains("     OPERACAO            FORMA         Valor R$ "));
    EXPECT_EQ(sem.last(), "* * *");
    // The size counts the print marks too. Only this shorter listing is held to 40 columns; detail
    // rows such as a sale by form are wider.
    for (const QString& l : sem)
        EXPECT_LE(l.size(), 40) << l.toStdString();

    // Inserted after the constructor ran and still listed below: the expenses are read later than
    // the balances.
    exec("insert into despesas (descricao, valor, grupo, turno_numero) values ('CAFE D AGUA', 12.5, 'COPA', 7)");
    f.CalcularDetalhes();
    const QStringList com = LinhasResumoCaixa(f, emissao());
    EXPECT_TRUE(com.contains("VENDA            CARTAO DEBITO             12,50"));
    EXPECT_TRUE(com.contains("  Total             120,00              3"));
    EXPECT_TRUE(com.contains("3  ANA                                    110,00"));
    EXPECT_TRUE(com.contains("       ***   Comissao    2,00 % => R$       2,20"));
    EXPECT_TRUE(com.contains("         Local           2 120,00      "));
    EXPECT_TRUE(com.contains("CAFE D AGUA                       12,50"));
    EXPECT_TRUE(com.contains("COPA                      R$ ->   12,50"));
    EXPECT_TRUE(com.contains("   Total de despesas R$          12,50"));
}

TEST_P(FigurasTurnoTest, TheHtmlPageMatchesItsGoldenCopy)
{
    // Has to precede the constructor, which loads the shift's row into f.turno.
    exec("update pdv set turno_fechado=true, data_fechamento='2024-07-10', hora_fechamento='20:15:00' where numero=7");
    exec(QString::fromUtf8("insert into despesas (descricao, valor, grupo, turno_numero) values ('CAFÉ \"D\" ÁGUA', "
                           "12.5, 'COPA', 7)"));
    FigurasTurno f(7);
    f.CalcularDetalhes();
    const ProdutosTurno p = RefazerMovprod(7);
    // movprod: 3 x (40 − 10) + 20 for product 10, 10 + 150 for 11.
    EXPECT_EQ(dm().dblocal.SelectValue("select count(*) from movprod").toInt(), 2);
    EXPECT_DOUBLE_EQ(dm().dblocal.SelectValue("select valor from movprod where codigo=10").toDouble(), 110);
    // The same 270 as f.produtos, reached here through movprod: 110 + 160.
    EXPECT_EQ(p.venda, Moeda(270));
    EXPECT_EQ(p.custo, Moeda(60 + 20 + 4 + 90));

    const QString arquivo = QString::fromStdString(databases().folder().str()) + u'/' + ArquivoResumoTurno(f.turno);
    EXPECT_TRUE(arquivo.endsWith("/resumo_7_CAIXA01_AA.htm"));
    ASSERT_TRUE(GravarLinhasHTML(LinhasResumoHTML(f, p, emissao()), arquivo));
    QFile file(arquivo);
    // Opened without the Text flag, so the line ends arrive as they were written and the check for
    // \r\n means something.
    ASSERT_TRUE(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    EXPECT_TRUE(bytes.startsWith("<html><body text=blue>\r\n<font color=black size=5>RESUMO DE CAIXA</font>\r\n"
                                 "<hr>\r\n"));
    EXPECT_TRUE(bytes.contains("<tr><th>A&lt;B</th>"));
    EXPECT_TRUE(bytes.contains("BRUNO &amp; FILHOS"));
    // Windows-1252: one byte per accented letter.
    EXPECT_TRUE(bytes.contains("<th>CAF\xC9 &quot;D&quot; \xC1GUA</th>"));
    // The whole page against its golden copy; the narrower checks above tell which rule broke when
    // it differs.
    qvtest::ExpectGolden("tests/cash/golden/resumo_7_CAIXA01_AA.htm", bytes.toStdString());
    EXPECT_EQ(ArquivoResumoMes(QDate(2024, 7, 15)), "resumo7-2024.htm");
}

QV_INSTANTIATE_BOTH_ENGINES(FigurasTurnoTest);

} // namespace
