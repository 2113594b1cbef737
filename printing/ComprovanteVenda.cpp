/*
 * Builds the text of a sale's non-fiscal receipt and of its commitment term, and sends both to the
 * text printer. The data comes from the sale's header row, its items with their complements and
 * its payments, and each helper returns or appends finished lines. The printer has to be
 * configured before a document is laid out, because the column widths come from its driver.
 * Payments with evento 2 are the credit-account part: they decide whether the summary, the
 * signature, a second copy and the term appear. An empty list means there is nothing to print.
 */
#include "printing/ComprovanteVenda.h"
#include "printing/LinhasDocumento.h"

#include "core/AbntRounding.h"
#include "core/Database.h"
#include "core/LookupTables.h"
#include "core/NumberText.h"
#include "core/ProgramFolder.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Windows1252.h"
#include "core/udm.h"
#include "platform/escpos/RawText.h"
#include "printing/PrinterCommands.h"
#include "printing/TerminalImpressao.h"
#include "printing/TextPrinting.h"

#include <QFile>
#include <QRegularExpression>

namespace {

using namespace linhasdoc;

// Receipt steps 5 to 11: operator, seller, date, client and its address.
QStringList LinhasCliente(const Linha& c, int w)
{
    QStringList out;
    out << LinhaOperador();
    // A sale with no seller has code 0 here and gets no seller line.
    if (c.inteiro("codigo_func") > 0)
        out << QStringLiteral("Vendedor..:") + QString::number(c.inteiro("codigo_func")) + u' ' + c.texto("nome_func");
    out << QStringLiteral("Emitido em:") + c.momento("data", "hora");
    out << QStringLiteral("Cliente...:") + QString::number(c.inteiro("codigo")) + u' ' + c.texto("nome");
    out << LinhasEnderecoCliente(c, w);
    return out;
}

double TotalConvenio(int numero)
{
    return banco()
        .SelectValue(QStringLiteral("select sum(valor) total from cupom2 where evento=2 and numero=?"), {numero})
        .toDouble();
}

// Summary steps 3 to 5.
QStringList LinhasResumo(const Linha& c, double conv)
{
    QStringList out;
    const double total = c.numero("total");
    // When only part of the sale went on the account, both figures are shown: a total of 100 with
    // 60 on the account prints two lines. When they are equal, one line is enough.
    if (conv != total)
        out << QStringLiteral("  Total da venda   R$ -> ") + Dinheiro(total)
            << QStringLiteral("  Convênio         R$ -> ") + Dinheiro(conv);
    else
        out << QStringLiteral("  Venda            R$ -> ") + Dinheiro(total);
    // The balance is taken to include this sale already, so the earlier one is found by
    // subtracting conv: with 250 open and 60 from this sale, the previous balance is 190.
    const double saldo = SaldoAbertoCliente(QString::number(c.inteiro("codigo")));
    if (saldo != 0)
        out << QStringLiteral("  Saldo Anterior   R$ -> ") + Dinheiro(saldo - conv)
            << QStringLiteral("  Devedor          R$ -> ") + Dinheiro(saldo);
    // A client with no limit gets neither line. With a limit of 300 and 250 open, 50 is still
    // available.
    const double limite = c.numero("limite_de_credito");
    if (limite > 0)
        out << QStringLiteral("  Limite Cred.     R$ -> ") + Dinheiro(limite)
            << QStringLiteral("  Cred. Disponivel R$ -> ") + Dinheiro(limite - saldo);
    return out;
}

QStringList Assinatura(const Linha& c, int w)
{
    return {Regra(u'-', w), QStringLiteral("Reconheco meu debito cfe. acima descrito."), QStringLiteral(" "),
            QStringLiteral("Ass.____________________________________"), c.texto("cnpj") + u' ' + c.texto("nome")};
}

void Itens(int numero, int w, int condensadas, bool economico, QStringList& out)
{
    // The left join keeps an item whose product row is gone; it prints with an empty description.
    // Sorting by qv_id fixes the order of the lines.
    const RowSet itens = banco().Select(
        QStringLiteral("select i.item, i.qtde, i.valor_bruto_unitario, i.desconto_percentual, p.descricao "
                       "from cupom1 i left join produtos p on p.codigo=i.codigo where i.numero=? order by i.qv_id"),
        {numero});
    for (const Row& row : itens.rows) {
        const Linha i(&itens, &row);
        const double q = i.numero("qtde"), bruto = i.numero("valor_bruto_unitario");
        const double pct = i.numero("desconto_percentual");
        // For a price of 10, 5 % off and a quantity of 3, the unit price is 9.50, the net amount
        // 28.50 and the discount 1.50. None of these is rounded here; rounding is left to the text
        // functions.
        const double unitario = bruto - bruto * pct / 100;
        const double liquido = unitario * q;
        const double desconto = pct / 100 * bruto * q;
        const QString descricao = i.texto("descricao").left(60);
        // On a printer 48 columns wide the description gets 48 - 27 = 21 characters.
        if (economico) {
            // 7 + 3 + description + 1 + 7 + 1 + 8: the description takes what
            // leaves the line exactly W wide.
            out << AlinhaDireita(QtdeAparada(q), 7) + QStringLiteral(" x ") + AlinhaEsquerda(descricao, w - 27) + u' '
                       + AlinhaDireita(QtdeAparada(unitario), 7) + u' ' + AlinhaDireita(DinheiroAparado(liquido), 8);
        } else {
            // Aligned to the condensed column count, since the tags around the text switch to that
            // font. Using w would leave the line short of the paper's edge.
            out << TagAtivaComprimido()
                       + AlinhaEsquerda(QtdeAparada(q) + QStringLiteral(" x ") + descricao, condensadas)
                       + TagDesativaComprimido();
            // Shows the price and amount before the discount, which has its own line below.
            out << TagAtivaComprimido()
                       + AlinhaDireita(QStringLiteral(" R$ ") + Dinheiro(ArredondaABNT(bruto, 2))
                                           + QStringLiteral(" =>") + Dinheiro(q * bruto),
                                       condensadas - 2)
                       + TagDesativaComprimido();
        }
        if (desconto > 0)
            out << QStringLiteral(" * Desconto -> ") + NumeroCampo(pct) + QStringLiteral("% R$ ")
                       + DinheiroAparado(desconto) + QStringLiteral(" = ") + DinheiroAparado(liquido);
        // Complements belong to one item of one sale, so both numbers are needed in the query.
        const RowSet comp = banco().Select(
            QStringLiteral("select descricao, valor from cupom3 where numero=? and item=? order by qv_id"),
            {numero, i.valor("item")});
        out << LinhasComplementos(comp, w);
    }
}

QStringList Rodape()
{
    // The footer file is optional: when it can't be opened, the receipt simply has no footer.
    QFile f(ProgramFolder::file(QStringLiteral("rodape.txt")));
    if (!f.open(QIODevice::ReadOnly))
        return {};
    QString texto = decodeTextFile(f.readAll());
    texto.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    // Drops one final line end, which would otherwise split into an extra blank line: "A\nB\n"
    // gives two lines, not three. Blank lines inside the text are kept.
    if (texto.endsWith(u'\n'))
        texto.chop(1);
    // Splitting an empty text would return one empty line, so that case is handled apart.
    return texto.isEmpty() ? QStringList() : texto.split(u'\n');
}

} // namespace

bool TemAlgarismo(const QString& texto)
{
    // Compares with the ASCII digits, so digits of other scripts don't count, as they would with
    // QChar::isDigit.
    for (const QChar c : texto)
        if (c >= u'0' && c <= u'9')
            return true;
    return false;
}

double SaldoAbertoCliente(const QString& codigo)
{
    const qlonglong cliente = CodigoDoTexto(codigo);
    if (banco().Select(QStringLiteral("select codigo from cliente where codigo=?"), {cliente}).rows.empty())
        return 0;
    // In SQL a null baixado fails this comparison, so such a row is left out along with the
    // settled ones.
    const RowSet rs = banco().Select(
        QStringLiteral("select debito, credito, desconto from ficha where codigo=? and baixado<>true"), {cliente});
    double saldo = 0;
    for (const Row& r : rs.rows) {
        const double debito = r.at(0).toDouble(), credito = r.at(1).toDouble(), desconto = r.at(2).toDouble();
        // The discount is a percentage of the debit: a debit of 200 with 10 % off and a credit of
        // 50 adds 200 - 20 - 50 = 130.
        saldo += debito - debito * desconto / 100 - credito;
    }
    return saldo;
}

QStringList ResumoConvenio(int numero, int w)
{
    const Registro v = LerVenda(numero);
    const double conv = TotalConvenio(numero);
    // The sale must exist and have a positive account amount, because LinhasResumo reads the
    // header without checking it.
    if (!v.existe() || !(conv > 0))
        return {};
    return QStringList{Regra(u'=', w)} + LinhasResumo(v.linha(), conv);
}

QStringList LinhasComprovanteVenda(int numero)
{
    // Has to come first: the widths read next, which the whole layout uses, belong to the printer
    // configured here.
    ConfigurarImpressoraTexto(99);
    const qvescpos::PosPrinter& driver = ImpressoraTexto();
    const int w = driver.ColunasFonteNormal(), cond = driver.ColunasFonteCondensada();
    const Registro v = LerVenda(numero);
    if (!v.existe())
        return {};
    const Linha c = v.linha();
    const PathSettings path(dm().dblocal);
    // Prepared here but printed near the end, after the signature.
    const QStringList entrega = EnderecoEntrega(c, w);

    QStringList out{TagInicializar(), Regra(u'=', w)};
    out << LinhasNumeroVenda(numero);
    out << LinhasCliente(c, w) << Regra(u'=', w);

    out << LinhasTipoDeVenda(c.inteiro("tipo_de_venda"), w);

    const bool economico = TerminalImpressao::atual().Terminal_Impressora_economico;
    Itens(numero, w, cond, economico, out);

    out << Regra(u'-', w);
    const double produtos = c.numero("produtos"), desconto = c.numero("desconto");
    const double arredondamento = c.numero("arredondamento"), encargos = c.numero("encargos");
    const double frete = c.numero("vl_frete"), total = c.numero("total");
    const auto direita = [&](const char* rotulo, double valor) {
        out << AlinhaDireita(QString::fromUtf8(rotulo) + Dinheiro(valor), w);
    };
    direita(" Total     ---> ", produtos);
    // Rounding is counted as part of the discount. With products of 50, discount 2, rounding 0.10,
    // delivery 5 and a total of 52.90, the lines are 50.00, 2.10, 5.00 and 52.90.
    if (encargos + frete + desconto + arredondamento > 0) {
        if (desconto + arredondamento > 0)
            direita(" Desconto   --> ", desconto + arredondamento);
        if (encargos > 0)
            direita(" Encargos   --> ", encargos);
        if (frete > 0)
            direita(" Entrega    --> ", frete);
        direita(" Liquido    --> ", total);
    } else if (produtos < total) {
        // With no adjustment to explain it, the final figure is printed only when it is higher
        // than the products.
        direita(" Liquido   ---> ", total);
    }
    out << Regra(u'-', w);

    // The rule is 40 characters, the length of the heading, whatever the printer's width.
    out << QStringLiteral("   F O R M A   D E   P A G A M E N T O  ") << Regra(u'=', 40);
    const RowSet pagamentos = banco().Select(
        QStringLiteral("select forma, liquido, vl_pgto, evento from cupom2 where numero=? order by qv_id"), {numero});
    double entregue = 0;
    bool convenio = false;
    for (const Row& row : pagamentos.rows) {
        const Linha p(&pagamentos, &row);
        out << AlinhaEsquerda(p.texto("forma"), 20) + AlinhaDireita(DinheiroAparado(p.numero("liquido")), 10);
        // Sums what was handed over, while the line above shows the amount applied. For a total of
        // 47.30 paid with 50, entregue is 50 and the change printed below is 2.70.
        entregue += ArredondaABNT(p.numero("vl_pgto"), 3);
        convenio = convenio || p.inteiro("evento") == 2;
    }
    out << Regra(u'-', w);
    if (total < entregue)
        out << QStringLiteral(" Pagamentos -> R$ ") + Dinheiro(entregue)
            << QStringLiteral(" Troco ------> R$ ") + Dinheiro(entregue - total) << Regra(u'-', w);

    out << Observacoes(c);

    // The setting governs the summary alone; an account sale gets the signature block either way.
    if (convenio) {
        if (path.get(PathField::CONVENIO_Imprimir_Resumo))
            out << ResumoConvenio(numero, w);
        out << Assinatura(c, w);
    }
    // The drawer command is the last line, so it follows all the text of the receipt.
    out << entrega << Rodape() << TagAbreGaveta();
    return out;
}

void ImprimirComprovanteVenda(int numero)
{
    const QStringList linhas = LinhasComprovanteVenda(numero);
    if (linhas.isEmpty())
        return;
    // The lines don't say whether the sale used the account, so the payments are asked again. One
    // evento 2 row is enough.
    const bool convenio =
        !banco().Select(QStringLiteral("select numero from cupom2 where numero=? and evento=2"), {numero}).rows.empty();
    const PathSettings path(dm().dblocal);
    const int vias = convenio && path.get(PathField::CONVENIO_Imprimir_Via_Adicional) ? 2 : 1;
    for (int n = 0; n < vias; ++n)
        ImprimirTextoComCabecalho(linhas, true);
    // The term is a separate document, printed once however many copies of the receipt were made.
    if (convenio && path.get(PathField::Nao_Fiscal_imprimir_adicional_convenio))
        ImprimirTermoCompromisso(numero);
}

void ImprimirTermoCompromisso(int numero)
{
    // Both checks come before the printer is configured, so a sale without an account part leaves
    // the printer untouched.
    const double conv = TotalConvenio(numero);
    if (!(conv > 0))
        return;
    const Registro v = LerVenda(numero);
    if (!v.existe())
        return;
    // Configures the printer itself, as this function can also be called on its own, without the
    // receipt before it.
    ConfigurarImpressoraTexto(99);
    const int w = ImpressoraTexto().ColunasFonteNormal(), e = ImpressoraTexto().ColunasFonteExpandida();
    QStringList out;
    // The title is centred in e, the expanded column count, because wide letters fit fewer to a
    // line; the rest uses w. The number is padded to nine digits, so 123 prints as 000000123.
    out << TagAtivaExpandido() + CentralizaLinha(QStringLiteral("TERMO DE COMPROMISSO"), e) + TagDesativaExpandido()
        << Regra(u'=', w) << QStringLiteral("Nro.......:") + ZerosAEsquerda(numero, 9) << LinhasCliente(v.linha(), w)
        << Regra(u'=', w) << LinhasResumo(v.linha(), conv) << Assinatura(v.linha(), w);
    ImprimirTextoComCabecalho(out, false);
}
