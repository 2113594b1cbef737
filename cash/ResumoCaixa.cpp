/*
 * Lays out the figures of one shift twice, as fixed-width receipt lines and as an HTML page, and
 * rebuilds the local table of products sold in it. Both layouts share the helpers for the header,
 * the movement lines and the expense total, so a change there shows on paper and on the page. The
 * page also needs the products, so RefazerMovprod has to run before LinhasResumoHTML, while the
 * print works from the shift's figures alone. Free text passes through a different filter for each
 * output: lit for the printer, escapaHTML for the page.
 */
#include "cash/ResumoCaixa.h"

#include "core/Clock.h"
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/NumberText.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/Vocabulary.h"
#include "cash/SomaProdutos.h"
#include "core/udm.h"
#include "platform/escpos/RawText.h"
#include "printing/PrinterCommands.h"
#include "printing/TextPrinting.h"

#include <QHash>

namespace {

// Column rulers for the rows below them: 25 for the name, a space and 14 for the amount make 40.
// They are fixed text and do not follow the printer's width, so a change to a row's widths must be
// repeated here.
const QString kIgual25e14 = QStringLiteral("========================= ==============");
const QString kIgual39 = QStringLiteral("=======================================");
const QString kTraco40 = QStringLiteral("----------------------------------------");

// An invalid date or time gives an empty text in Qt, so a missing one leaves only its label on the
// line.
QString data(const QDate& d) { return d.toString(QStringLiteral("dd/MM/yyyy")); }
QString hora(const QTime& t) { return t.toString(QStringLiteral("HH:mm:ss")); }
QString valor(double v) { return FormataValor(v); }
QString valor(Currency v) { return FormataValor(v); }
// The trimmed forms let AlinhaDireita set a column narrower than FormataValor's own padding, such
// as the 12 or 8 used in the tables.
QString valorAparado(double v) { return FormataValor(v).trimmed(); }
QString valorAparado(Currency v) { return FormataValor(v).trimmed(); }
// A detail edit: empty when its sum was null, printed as "0,00".
QString valorDetalhe(const ValorComQuantidade& v) { return FormataValor(v.ou0()); }
QString textoOperacao(int tipo) { return RemoveAcentos(TextoTipoLancamento(tipo)); }
// Database text in a printed line: the driver's markup stays literal.
QString lit(const QString& texto) { return qvescpos::TextoLiteral(texto); }

// Goes through the text once, character by character, so the '&' of an inserted entity is not
// escaped again: "A&B <x>" becomes "A&amp;B &lt;x&gt;".
QString escapaHTML(const QString& texto)
{
    QString s;
    s.reserve(texto.size());
    for (const QChar c : texto) {
        switch (c.unicode()) {
        case u'&': s += QStringLiteral("&amp;"); break;
        case u'<': s += QStringLiteral("&lt;"); break;
        case u'>': s += QStringLiteral("&gt;"); break;
        case u'"': s += QStringLiteral("&quot;"); break;
        default: s += c;
        }
    }
    return s;
}

// The header lines of the print and of the page, without their endings.
QStringList cabecalho(const FigurasTurno& f, const EmissaoResumo& e, QString (*texto)(const QString&))
{
    // `texto` is the filter of the output being built and is applied to the terminal and the
    // operator's name, the two free texts here. An open shift has no closing date to show, so the
    // state takes that line and the header keeps its five lines.
    const CabecalhoTurno& t = f.turno;
    return {QStringLiteral("Dt.Abertura:") + data(t.data_abertura) + QStringLiteral(" Hora:") + hora(t.hora_abertura),
            t.turno_fechado ? QStringLiteral("Dt.Fecham..:") + data(t.data_fechamento) + QStringLiteral(" Hora:")
                                  + hora(t.hora_fechamento)
                            : QStringLiteral("Estado.....:Caixa aberto"),
            QStringLiteral("Terminal...:") + texto(t.nome_do_computador),
            QStringLiteral("Operador...:") + QString::number(e.operador_codigo) + u' ' + texto(e.operador_nome),
            QStringLiteral("Emitido em.:") + data(e.momento.date()) + QStringLiteral(" Hora:")
                + hora(e.momento.time())};
}

// The movement block's three lines (print and page alike).
QStringList linhasMovimento(const FigurasTurno& f)
{
    // A null sum counts as zero in the total: with no NFC-e amount and 50,00 in quotes, the total
    // is 50,00. The three labels are padded to 12 characters to keep the amounts aligned, and the
    // two leading spaces of the first are cut off by LinhasResumoHTML.
    return {QStringLiteral("  NFC-e     ") + valorDetalhe(f.nfce) + u' '
                + AlinhaDireita(QString::number(f.nfce.qtde), 14),
            QStringLiteral("  Orcamento ") + valorDetalhe(f.orcamentos) + u' '
                + AlinhaDireita(QString::number(f.orcamentos.qtde), 14),
            QStringLiteral("  Total     ") + valor(f.nfce.ou0() + f.orcamentos.ou0()) + u' '
                + AlinhaDireita(QString::number(f.qtde_cupons()), 14)};
}

Currency somaDespesas(const QList<DespesaTurno>& despesas)
{
    // Starts from a default Currency, which is zero, so an empty list totals zero.
    Currency soma;
    for (const DespesaTurno& d : despesas)
        soma += d.valor;
    return soma;
}

QString th(const QStringList& celulas)
{
    // Joins the cells without escaping them, so callers must pass database text through escapaHTML
    // first. An empty string still makes a cell, which the total rows use to keep their amounts
    // under the right column.
    return QStringLiteral("<tr><th>") + celulas.join(QStringLiteral("</th><th>")) + QStringLiteral("</th></tr>");
}

} // namespace

EmissaoResumo EmissaoNaImpressora(int operador_codigo, const QString& operador_nome, const QDateTime& momento)
{
    // Filled by position: the two widths and the two tags have the same types, so swapping them
    // would compile and print wrongly. Keep the order of the struct's fields.
    return EmissaoResumo{
        operador_codigo,     operador_nome,         momento, LarguraImpressora(), LarguraImpressoraExpandida(),
        TagAtivaExpandido(), TagDesativaExpandido()};
}

QStringList LinhasResumoCaixa(const FigurasTurno& f, const EmissaoResumo& e)
{
    const int w = e.largura;
    const QString regra = RepeteCaractere(u'-', w);
    QStringList l;
    // The title is centred within the expanded width because its characters print wider: 15
    // letters in 20 columns by default. The tags are added after centring so that they do not
    // count as columns.
    l << e.ativa_expandido + CentralizaLinha(QStringLiteral("RESUMO DE CAIXA"), e.largura_expandida)
             + e.desativa_expandido
      << regra;
    l << cabecalho(f, e, lit) << regra;
    l << CentralizaLinha(QStringLiteral("* * * FORMAS DE PAGAMENTO * * *"), w) << regra
      << QStringLiteral("        Forma / Moeda        Valor R$   ") << kIgual25e14;
    for (const SaldoForma& s : f.formas)
        l << AlinhaEsquerda(lit(s.forma), 25) + u' ' + valor(s.saldo);
    // The total is the shift's own figure, not a sum of the rows printed above it.
    l << kIgual25e14 << QStringLiteral("     Total                ") + valor(f.turno.total);
    if (f.calculou_detlhes) {
        l << regra << QStringLiteral("     OPERACAO            FORMA         Valor R$ ")
          << QStringLiteral("================ ================== ============");
        // The widths 16, 18 and 12 repeat the ruler above. The amount is trimmed first, then
        // aligned to the right of its column.
        for (const SaldoOperacaoForma& s : f.operacoes_formas)
            l << AlinhaEsquerda(TextoTipoLancamento(s.tipo), 16) + u' ' + AlinhaEsquerda(lit(s.forma), 18) + u' '
                     + AlinhaDireita(valorAparado(s.saldo), 12);
    }
    l << regra << CentralizaLinha(QStringLiteral("* * * OPERACOES * * *"), w) << regra
      << QStringLiteral("  Descricao da operacao      Valor R$   ") << kIgual25e14;
    for (const SaldoOperacao& o : f.operacoes)
        l << AlinhaEsquerda(textoOperacao(o.tipo), 25) + u' ' + valor(o.valor);
    l << regra;
    if (f.calculou_detlhes) {
        if (!f.vendedores.isEmpty()) {
            l << CentralizaLinha(QStringLiteral("RESUMO POR VENDEDORES"), w) << regra;
            // Each seller takes two lines, the sales and then the commission's rate and amount.
            for (const VendedorTurno& v : f.vendedores)
                l << AlinhaEsquerda(QString::number(v.codigo), 2) + u' ' + AlinhaEsquerda(lit(v.nome), 30) + u' '
                         + valor(v.valor)
                  << QStringLiteral("       ***   Comissao ") + AlinhaDireita(valorAparado(v.comissao), 7)
                         + QStringLiteral(" % => R$ ") + AlinhaDireita(valorAparado(v.valorComissao()), 10);
        }
        // On paper the movement block depends only on the details having been calculated, so it
        // also prints for a shift without sellers.
        l << regra << QStringLiteral("  Movimento    Valor R$      Qtde.Mov.")
          << QStringLiteral("  ========= ============== ==============") << linhasMovimento(f);
    }
    // Products and charges print together or not at all: with charges of zero, the products' value
    // is left out too.
    if (f.encargos > Currency())
        l << kTraco40 << QStringLiteral("   Produtos R$ -> ") + valor(f.produtos)
          << QStringLiteral("   Encargos R$ -> ") + valor(f.encargos);
    // Arrives as a finished line, so it is only made literal for the driver. It does not depend on
    // the details.
    if (!f.taxa_de_servico.isEmpty())
        l << lit(f.taxa_de_servico);
    if (f.calculou_detlhes) {
        const QList<TipoVendaTurno> tipos = f.TiposVenda();
        if (!tipos.isEmpty()) {
            l << kTraco40 << QStringLiteral("     RESUMO DAS OPERACOES DO TURNO      ") << kTraco40
              << QStringLiteral("  Tipo de movimento  Qtde.   Total R$   ")
              << QStringLiteral("==================== ===== =============");
            for (const TipoVendaTurno& t : tipos)
                l << CentralizaLinha(TextoCodigo(VocabularyId::CupomTipoDeVenda, t.tipo), 20) + u' '
                         + AlinhaDireita(QString::number(t.qtde), 5) + u' ' + AlinhaEsquerda(valorAparado(t.total), 12);
            l << QStringLiteral("==================== ===== ==============");
        }
        // The list is kept in a variable because it is used three times: to decide whether the
        // block appears, for the rows and for the total.
        const QList<DespesaTurno> despesas = f.Despesas();
        if (!despesas.isEmpty()) {
            l << QStringLiteral("RELACAO DE DESPESAS DO TURNO") << QStringLiteral(" ")
              << QStringLiteral("  Descricao do Lancamento      Valor R$")
              << QStringLiteral("============================== ========");
            for (const DespesaTurno& d : despesas)
                l << AlinhaEsquerda(lit(d.descricao), 30) + u' ' + AlinhaDireita(valorAparado(d.valor), 8);
            l << QStringLiteral("============================== ========")
              << QStringLiteral("      RESUMO DE DESPESAS POR GRUPO     ") << kIgual39;
            // 25 for the group, 6 for " R$ ->" and 8 for the amount make the 39 columns of the
            // ruler. The single expenses above reach the same 39 with 30, a space and 8.
            for (const GrupoDespesa& g : f.GruposDespesa())
                l << AlinhaEsquerda(lit(g.grupo), 25) + QStringLiteral(" R$ ->")
                         + AlinhaDireita(valorAparado(g.total), 8);
            l << kIgual39 << QStringLiteral("   Total de despesas R$ ") + valor(somaDespesas(despesas)) << kIgual39;
        }
    }
    return l;
}

bool ImprimirResumoCaixa(const FigurasTurno& f, int operador_codigo, const QString& operador_nome)
{
    // Logged before anything is sent, so the entry records the attempt and is there even when the
    // printer fails.
    GravaLogDiario(QStringLiteral("IMPRESSÃO DE RESUMO DE TURNO DE CAIXA"));
    // The printer is set up before EmissaoNaImpressora reads the widths and tags that the lines
    // are built with.
    ConfigurarImpressoraTexto(99);
    const QStringList linhas = LinhasResumoCaixa(f, EmissaoNaImpressora(operador_codigo, operador_nome, Clock::now()));
    const bool impresso = ImprimirTextoComCabecalho(linhas, true).ok();
    // Both results are stored before they are combined. Calling the two inside the && would leave
    // the drawer closed whenever the print failed.
    const bool gaveta = AbrirGavetaDinheiro().ok();
    return impresso && gaveta;
}

ProdutosTurno RefazerMovprod(int turno, LeitorMovprod leitor)
{
    // This flag decides three things below: whether the unit rounding is taken off, which product
    // columns are read and where the barcode comes from.
    const bool resumoProdutos = leitor == LeitorMovprod::ResumoProdutos;
    SomasProdutos somas;
    ProdutosTurno p;
    // Ordering by sale and then by the row key inside it gives the sums their items in the order
    // sold. Only column names are put into the text; the shift is bound.
    const RowSet itens = dm().dbdados.Select(
        QStringLiteral("select %1 from cupom1 inner join cupom on cupom.numero=cupom1.numero "
                       "where cupom.turno_numero=? and cupom.venda_estornada<>true order by cupom1.numero,cupom1.%2")
            .arg(QString::fromLatin1(kColunasLinhaItem), QString::fromLatin1(HiddenKeyColumn)),
        {turno});
    for (const Row& r : itens.rows) {
        LinhaItemVendida l = LerLinhaItem(r, resumoProdutos);
        l.temProduto = true; // a line without a code sums as product 0
        somas.somar(l);
    }

    // The products are read after the totals, as they stand now.
    const QString produto =
        resumoProdutos
            ? QStringLiteral("select ref,descricao,un,marca,ncm,barra,linha,qtde,apagado from produtos where codigo=?")
            : QStringLiteral("select ref,descricao,un,marca,ncm from produtos where codigo=? and apagado<>true");
    Database& local = dm().dblocal;
    // The delete and the inserts share one transaction, so the table passes from the former
    // shift's products to this one's in a single commit.
    Transaction tx(local);
    local.Exec(QStringLiteral("delete from movprod"));
    for (const SomaProduto& s : somas.produtos()) {
        // Amounts become cents once per product, and the totals add those cents. That is why the
        // page's totals match its rows exactly; summing the raw values and rounding at the end
        // could differ by a cent.
        const CentavosDoProduto c = s.centavos();
        p.custo += c.custo;
        p.venda += c.valor;
        p.nfce += c.vl_nfce;
        p.nfe += c.vl_nfe;
        p.orcamentos += c.vl_orcamento;
        const RowSet prod = dm().dbdados.Select(produto, {s.codigo});
        // Stands in for a product the query did not return, with nine empty values for positions 0
        // to 8. The product is still inserted with its quantities and amounts, just without a
        // description, so the totals do not lose it.
        const Row vazio(9);
        const Row& d = prod.rows.empty() ? vazio : prod.rows.front();
        // The product summary prefers the barcode of the product's record; in the other cases the
        // one kept from the sold items is used.
        const QVariant barra = resumoProdutos && !prod.rows.empty() ? d.value(5) : QVariant(s.barra);
        // The 20 columns and the 20 values must stay in the same order. Product fields are read by
        // position, and 5 is skipped in the list because the barcode was settled above.
        // `qtde_cupom` receives the number of item lines, so a product entered twice in one sale
        // counts 2.
        local.Exec(QStringLiteral("insert into movprod (codigo,barra,ref,descricao,un,marca,ncm,linha,estoque,apagado,"
                                  "qtde,custo,valor,qtde_cupom,qtde_nfce,vl_nfce,qtde_nfe,vl_nfe,qtde_orcamento,"
                                  "vl_orcamento) values (?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?,?)"),
                   {s.codigo,
                    barra,
                    d.value(0),
                    d.value(1),
                    d.value(2),
                    d.value(3),
                    d.value(4),
                    d.value(6),
                    d.value(7),
                    d.value(8),
                    s.qtde,
                    ColunaDaMoeda(c.custo),
                    ColunaDaMoeda(c.valor),
                    s.linhas,
                    s.qtde_nfce,
                    ColunaDaMoeda(c.vl_nfce),
                    s.qtde_nfe,
                    ColunaDaMoeda(c.vl_nfe),
                    s.qtde_orcamento,
                    ColunaDaMoeda(c.vl_orcamento)});
        p.produtos << ProdutoTurno{d.value(1).toString(), d.value(2).toString(), s.qtde, c.custo, c.valor};
    }
    tx.commit();
    return p;
}

QStringList LinhasResumoHTML(const FigurasTurno& f, const ProdutosTurno& p, const EmissaoResumo& e)
{
    // Used for the header lines only; the tables get their line ends from their rows.
    const auto br = [](const QString& s) { return s + QStringLiteral("<br>"); };
    QStringList h{QStringLiteral("<html><body text=blue>"),
                  QStringLiteral("<font color=black size=5>RESUMO DE CAIXA</font>"), QStringLiteral("<hr>")};
    for (const QString& linha : cabecalho(f, e, escapaHTML))
        h << br(linha);
    h << QStringLiteral("<hr>") << QStringLiteral("<h3>* * * FORMAS DE PAGAMENTO * * *</h3>")
      << QStringLiteral("<table border>") << th({QStringLiteral("Forma / Moeda"), QStringLiteral("Valor R$")});
    for (const SaldoForma& s : f.formas)
        h << th({escapaHTML(s.forma.trimmed()), valor(s.saldo)});
    h << th({QStringLiteral("Total"), valor(f.turno.total)}) << QStringLiteral("</table>");
    // The table is opened and closed even without details, which leaves it empty but keeps the
    // tags paired.
    h << QStringLiteral("<table border>");
    if (f.calculou_detlhes) {
        h << th({QStringLiteral("OPERACAO"), QStringLiteral("FORMA"), QStringLiteral("Valor R$")});
        for (const SaldoOperacaoForma& s : f.operacoes_formas)
            h << th({escapaHTML(TextoTipoLancamento(s.tipo)), escapaHTML(s.forma), valorAparado(s.saldo)});
    }
    h << QStringLiteral("</table>");
    h << QStringLiteral("<h3>* * * OPERACOES * * *</h3>") << QStringLiteral("<table border>")
      << th({QStringLiteral("Descricao da operacao"), QStringLiteral("Valor R$")});
    for (const SaldoOperacao& o : f.operacoes)
        h << th({escapaHTML(textoOperacao(o.tipo)), valor(o.valor)});
    h << QStringLiteral("</table>");
    // On the page the movement, charges and service lines are rows of the sellers' table, so they
    // appear only when the details were calculated and there is at least one seller.
    if (f.calculou_detlhes && !f.vendedores.isEmpty()) {
        h << QStringLiteral("<h3>RESUMO POR VENDEDORES</h3>") << QStringLiteral("<table border>")
          << th({QStringLiteral("Codigo"), QStringLiteral("Nome do Vendedor"), QStringLiteral("Venda R$"),
                 QStringLiteral("Comissao"), QStringLiteral("Comissao R$")});
        for (const VendedorTurno& v : f.vendedores)
            h << th({QString::number(v.codigo), escapaHTML(v.nome), valor(v.valor), valor(v.comissao),
                     valor(v.valorComissao())});
        const QStringList movimento = linhasMovimento(f);
        // Ends the second cell and adds three empty ones. With the empty first cell of each row
        // that makes five, the number of columns in the table's heading.
        const QString vazias = QStringLiteral("</th><th></th><th></th><th></th></tr>");
        // The three movement lines go into one cell, and mid(2) drops the indent of the first.
        // They hold only fixed labels and numbers, so they need no escaping.
        h << QStringLiteral("<tr><th></th><th>") + movimento.join(QStringLiteral("<br>")).mid(2) + vazias;
        if (f.encargos > Currency())
            h << QStringLiteral("<tr><th></th><th>Produtos R$ -> ") + valor(f.produtos)
                     + QStringLiteral("<br>Encargos R$ -> ") + valor(f.encargos) + vazias;
        if (!f.taxa_de_servico.isEmpty())
            h << QStringLiteral("<tr><th></th><th>") + escapaHTML(f.taxa_de_servico) + vazias;
        h << QStringLiteral("</table>");
    }
    h << QStringLiteral("<br>") << QStringLiteral("<h3>RELACAO DE PRODUTOS VENDIDOS NO TURNO</h3>")
      << QStringLiteral("<table border>")
      << th({QStringLiteral("Descricao do Produto"), QStringLiteral("UN"), QStringLiteral("Qtde."),
             QStringLiteral("Custo R$"), QStringLiteral("Venda R$"), QStringLiteral("Lucro R$")});
    // Profit is the net value less the cost, so 30,00 sold at a cost of 18,50 shows 11,50, and a
    // sale below cost shows a negative amount.
    for (const ProdutoTurno& r : p.produtos)
        h << th({escapaHTML(r.descricao), escapaHTML(r.un), valor(r.qtde), valor(r.custo), valor(r.valor),
                 valor(r.valor - r.custo)});
    // The empty cells put each total under its own column: cost in the fourth, sales in the fifth,
    // profit in the sixth. These rows appear even when no product was sold.
    h << th({QStringLiteral("Valor de custo R$"), {}, {}, valor(p.custo), {}, {}})
      << th({QStringLiteral("Valor de venda R$"), {}, {}, {}, valor(p.venda), {}})
      << th({QStringLiteral("Lucro bruto    R$"), {}, {}, {}, {}, valor(p.venda - p.custo)})
      << QStringLiteral("</table>");
    // Unlike the print, the page lists the expenses whether or not the details were calculated.
    const QList<DespesaTurno> despesas = f.Despesas();
    if (!despesas.isEmpty()) {
        // These headings already carry their entities, so passing them through escapaHTML would
        // show the codes instead of the accents.
        h << QStringLiteral("<h3>RELA&Ccedil;&Atilde;O DE DESPESAS DO TURNO</h3>") << QStringLiteral("<table border>")
          << th({QStringLiteral("Descri&ccedil;&atilde;o do Lan&ccedil;amento"), QStringLiteral("Valor R$")});
        for (const DespesaTurno& d : despesas)
            h << th({escapaHTML(d.descricao), valor(d.valor)});
        h << QStringLiteral("</table>") << QStringLiteral("<h3>RESUMO DE DESPESAS DO TURNO</h3>")
          << QStringLiteral("<table border>") << th({QStringLiteral("GRUPO DAS DESPESAS"), QStringLiteral("Valor R$")});
        for (const GrupoDespesa& g : f.GruposDespesa())
            h << th({escapaHTML(g.grupo), valor(g.total)});
        h << th({QStringLiteral("TOTAL"), valor(somaDespesas(despesas))}) << QStringLiteral("</table>");
    }
    h << QStringLiteral("</body></html>");
    return h;
}

bool GravarLinhasHTML(const QStringList& linhas, const QString& arquivo)
{
    // The join puts CR LF between the lines, and the last one gets its own. An exception while
    // writing becomes false, so the caller has a single failure to handle.
    try {
        return GravaArquivoTexto(linhas.join(QStringLiteral("\r\n")) + QStringLiteral("\r\n"), arquivo);
    } catch (const std::exception&) {
        return false;
    }
}

QString ArquivoResumoTurno(const CabecalhoTurno& t)
{
    // The terminal's name comes from the database: it never names a folder.
    QString terminal = t.nome_do_computador;
    // Both kinds of slash are replaced, so the name stays a single file name on any platform:
    // "LOJA\PC/1" becomes "LOJA_PC_1".
    terminal.replace(u'/', u'_').replace(u'\\', u'_');
    // The terminal is filled in last, so a "%1" inside its name is not taken for a placeholder.
    // Shift 12 on CAIXA1 gives "resumo_12_CAIXA1.htm".
    return QStringLiteral("resumo_%1_%2.htm").arg(t.numero).arg(terminal);
}

QString ArquivoResumoMes(const QDate& dia)
{
    // All days of a month give the same name: any date in March 2024 gives "resumo3-2024.htm".
    return QStringLiteral("resumo%1-%2.htm").arg(dia.month()).arg(dia.year());
}
