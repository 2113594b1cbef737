/*
 * Lays out and prints five documents: quote, order, instalment booklet, delivery note and
 * cancellation receipt. Each Linhas function configures the printer, reads the header row, returns
 * an empty list if there is none, and then adds its lines in printing order. Each Imprimir
 * function takes that list and prints nothing when it is empty. Quotes and orders come from the
 * pre tables and are printed only after a yes to the installed question; the other three read a
 * recorded sale and print without asking. That question callback is the one piece of state kept
 * between calls.
 */
#include "printing/DocumentosVenda.h"

#include "printing/GanchosDaImpressao.h"

#include "core/AbntRounding.h"
#include "core/Database.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "platform/escpos/RawText.h"
#include "printing/LinhasDocumento.h"
#include "printing/PrinterCommands.h"
#include "printing/TerminalImpressao.h"
#include "printing/TextPrinting.h"

using namespace linhasdoc;
using qvescpos::TextoLiteral;

namespace {

std::function<bool(const QString&)>& pergunta()
{
    // Created on first use, so it exists even if another static object installs the question
    // during start-up. It begins empty.
    static std::function<bool(const QString&)> p;
    return p;
}

// With no question installed the answer is no, so quotes and orders are not printed until one is.
bool Pergunta(const QString& texto) { return pergunta() && pergunta()(texto); }

// Width and expanded width of the workstation's printer, configured first.
struct Larguras {
    int w = 0;
    int e = 0;
};
Larguras ConfigurarLarguras()
{
    // The widths belong to the configured printer, so this call must stay ahead of the two reads.
    ConfigurarImpressoraTexto(99);
    return {LarguraImpressora(), LarguraImpressoraExpandida()};
}

// A quote or order header with its client's name and phone.
Registro LerPre(int numero)
{
    // The registered client's name wins; the name typed on the header is used when no client
    // matches or the client's name is null. The left join keeps the header in both cases, with a
    // null phone when there is no client.
    return LerRegistro(QStringLiteral("select p.*, coalesce(cl.nome, p.nome) as nome_cliente, cl.fone as fone_cliente "
                                      "from pre p left join cliente cl on cl.codigo=p.codigo where p.numero=?"),
                       {numero});
}

// Items of a quote or order (steps 6 of the quote).
QStringList ItensPre(int numero, int w)
{
    QStringList out;
    const bool economico = TerminalImpressao::atual().Terminal_Impressora_economico;
    const RowSet itens = banco().Select(QStringLiteral("select * from pre1 where numero=? order by item"), {numero});
    for (const Row& row : itens.rows) {
        const Linha i(&itens, &row);
        // Quantity and price are rounded before they are multiplied, so the total agrees with the
        // rounded figures: 1.2346 becomes 1.235, and at a price of 10 the total is 12.35.
        const double q = ArredondaABNT(i.numero("qtde"), 3);
        const double unitario = ArredondaABNT(i.numero("valor_bruto_unitario"), 3);
        const double total = ArredondaABNT(q * unitario, 3);
        // The narrow layout prints the stored net price and net total; the other one prints the
        // gross price and the total worked out above. At 48 columns the description keeps 21
        // characters.
        if (economico) {
            // 7 + 3 + description + 1 + 7 + 1 + 8 = W.
            out << AlinhaDireita(QtdeAparada(q), 7) + QStringLiteral(" x ")
                       + AlinhaEsquerda(i.texto("descricao"), w - 27) + u' '
                       + AlinhaDireita(NumeroCampo(i.numero("valor_liquido_unitario")), 7) + u' '
                       + AlinhaDireita(NumeroCampo(i.numero("valor_liquido_total")), 8);
        } else {
            out << AlinhaEsquerda(QtdeAparada(q) + QStringLiteral(" x ") + i.texto("descricao"), w)
                << AlinhaDireita(QStringLiteral(" R$ ") + Dinheiro(unitario) + QStringLiteral(" =>") + Dinheiro(total),
                                 w - 2);
        }
        // Complements are found by sale and item number together, as item numbers repeat from one
        // quote to the next.
        const RowSet comp =
            banco().Select(QStringLiteral("select descricao, valor from pre3 where numero=? and item=? order by qv_id"),
                           {numero, i.valor("item")});
        // Laid out for 40 characters whatever the printer's width.
        out << LinhasComplementos(comp, 40);
    }
    return out;
}

// The code as a barcode and in expanded letters, then the footer lines.
QStringList FechoPre(const Linha& p)
{
    // The same code is given twice, as bars for a reader and as large letters for a person.
    QStringList out{TagCodigoBarras(p.valor("id1").toString()), Expandido(p.texto("id1"))};
    const ConfignfSettings confignf(dm().dbdados);
    // Both footer lines come from the settings, and one that is empty after TextoLiteral leaves no
    // blank line.
    for (const char* linha : {"orcamento_linha1", "orcamento_linha2"})
        if (const QString t = TextoLiteral(confignf.text(QString::fromLatin1(linha))); !t.isEmpty())
            out << t;
    return out;
}

// Totals of a quote (`rotulo` 22 wide) or an order (24 wide).
QStringList TotaisPre(const Linha& p, int w, bool pedido, const QStringList& rotulos)
{
    // Needs four labels in this order: products, discount, charges, net. They are indexed without
    // a check, so a shorter list would be read past its end.
    QStringList out;
    const auto direita = [&](const QString& t) { out << AlinhaDireita(t, w); };
    const double produtos = p.numero("produtos"), descontos = p.numero("descontos");
    const double encargos = p.numero("encargos"), liquido = p.numero("liquido");
    direita(rotulos[0] + DinheiroAparado(produtos));
    if (pedido) {
        // Only an order looks for a delivery fee. A missing pre8 row yields 0 and so no line.
        const double taxa = banco()
                                .SelectValue(QStringLiteral("select entrega_taxa_entrega from pre8 where numero=?"),
                                             {p.valor("numero")})
                                .toDouble();
        if (taxa > 0)
            direita(QStringLiteral(" Taxa de Entrega   ---> ") + DinheiroAparado(taxa));
    }
    // An order shows its net value when it differs either way, a quote only when it is lower. With
    // products of 80, a net value of 87 and no discount, the order prints the net line and the
    // quote does not.
    const bool liquidoDiferente = pedido ? liquido != produtos : liquido < produtos;
    if (descontos > 0)
        direita(rotulos[1] + Dinheiro(descontos));
    if (encargos > 0)
        direita(rotulos[2] + DinheiroAparado(encargos));
    if (descontos > 0 || liquidoDiferente)
        direita(rotulos[3] + DinheiroAparado(liquido));
    return out;
}

// The order's delivery address; nothing when it has no delivery data.
QStringList EnderecoPedido(int numero, int w)
{
    // A row may exist with nothing filled in, so finding one isn't enough to print the block; the
    // fields are tested below.
    const Registro r = LerRegistro(QStringLiteral("select * from pre8 where numero=?"), {numero});
    if (!r.existe())
        return {};
    const Linha e = r.linha();
    // A delivery fee alone makes the block appear, even with no address text.
    bool vazio = !(e.numero("entrega_taxa_entrega") > 0);
    // Stays true only while each column is empty, so one filled field is enough to keep the block.
    for (const char* c : {"entrega_endereco", "entrega_nro", "entrega_bairro", "entrega_cidade", "entrega_uf",
                          "entrega_cep", "entrega_complemento", "entrega_referencia"})
        vazio = vazio && e.texto(c).isEmpty();
    if (vazio)
        return {};
    QStringList out{Regra(u'=', w), Expandido(QStringLiteral("ENDERECO DE ENTREGA")), Regra(u'=', w), Espacos(w)};
    // Skips a column with no text, together with its label and whatever follows it. The state is
    // passed as resto, so it appears only beside a city.
    const auto linha = [&](const char* coluna, const QString& rotulo, const QString& resto = QString()) {
        if (!e.texto(coluna).isEmpty())
            out << Expandido(rotulo + e.texto(coluna) + resto);
    };
    linha("entrega_endereco", QString());
    linha("entrega_nro", QStringLiteral("Numero "));
    linha("entrega_complemento", QStringLiteral("Complemento "));
    linha("entrega_bairro", QStringLiteral("Bairro :"));
    linha("entrega_cidade", QStringLiteral("Cidade :"), u' ' + e.texto("entrega_uf"));
    linha("entrega_referencia", QStringLiteral("Referencia :"));
    out << Regra(u'-', w);
    return out;
}

// Prints the document and asks for further copies until declined.
void ImprimirComVias(const QStringList& linhas, const QString& documento)
{
    // The empty list is tested first, so the user isn't asked about a document that doesn't exist.
    if (linhas.isEmpty() || !Pergunta(QStringLiteral("Deseja imprimir o ") + documento + QStringLiteral(" ?!")))
        return;
    // n is the copy being offered, not the one being printed: the first copy goes out, then the
    // question names copy 2. The lines were built once, so all copies are alike.
    for (int n = 2;; ++n) {
        ImprimirTextoComCabecalho(linhas, true);
        if (!Pergunta(QStringLiteral("Imprimir a ") + QString::number(n) + QStringLiteral("ª via do ") + documento
                      + QStringLiteral(" ?!")))
            return;
    }
}

// Pads to six digits: 42 becomes 000042.
QString Numero6(const Linha& l) { return ZerosAEsquerda(l.inteiro("numero"), 6); }

} // namespace

// Replaces the question set before. Passing an empty function stops quotes and orders from
// printing, since Pergunta then answers no.
void InstalarPerguntaImpressao(std::function<bool(const QString&)> p) { pergunta() = std::move(p); }

// Tells whether a question is installed at the moment of the call; a list taken earlier doesn't
// follow later changes.
ListaDeGanchos GanchosDosDocumentosVenda() { return {{QStringLiteral("InstalarPerguntaImpressao"), bool(pergunta())}}; }

QStringList LinhasOrcamento(int numero)
{
    const Larguras l = ConfigurarLarguras();
    // The header is read after the printer is configured, so the printer is set up even when the
    // number is unknown and the result is empty.
    const Registro r = LerPre(numero);
    if (!r.existe())
        return {};
    const Linha p = r.linha();
    QStringList out;
    out << QStringLiteral("Nro.......:") + Numero6(p) << QStringLiteral("Emitido em:") + p.momento("data", "hora")
        << QStringLiteral("Cliente...:") + QString::number(p.inteiro("codigo")) + u' ' + p.texto("nome_cliente");
    if (!p.texto("id2").isEmpty())
        out << QStringLiteral("Identificacao = ") + p.texto("id2");
    // Centred in the expanded width, because wide letters fill the line with fewer characters. The
    // rules around it use the normal width.
    out << Regra(u'=', l.w) << Expandido(CentralizaLinha(QStringLiteral("ORCAMENTO DE VENDA"), l.e))
        << Regra(u'=', l.w);
    out << ItensPre(numero, l.w);
    out << Regra(u'-', l.w)
        << TotaisPre(p, l.w, false,
                     {QStringLiteral(" Total           ---> "), QStringLiteral(" Desconto        ---> "),
                      QStringLiteral(" Encargos        ---> "), QStringLiteral(" Valor liquido   ---> ")});
    // The closing code comes from the header's id1, not from the number printed at the top.
    out << Regra(u'-', l.w) << Observacoes(p) << FechoPre(p);
    return out;
}

QStringList LinhasPedidoEncomenda(int numero)
{
    const Larguras l = ConfigurarLarguras();
    const Registro r = LerPre(numero);
    if (!r.existe())
        return {};
    const Linha p = r.linha();
    QStringList out;
    out << QStringLiteral("Nro..........:") + Numero6(p) << QStringLiteral("Emitido em...:") + p.momento("data", "hora")
        << QStringLiteral("Cliente......:") + QString::number(p.inteiro("codigo")) + u' ' + p.texto("nome_cliente")
        << QStringLiteral("Fone Cliente.:") + p.texto("fone_cliente")
        << QStringLiteral("Dt/Hr entrega:") + p.momento("data_entrega", "hora_entrega");
    // The identifier the order was given (an order given none keeps its code there).
    const QString id = p.texto("id_pre");
    // id_pre counts only when it differs from id1. With id1 "123", an id_pre of "MESA 4" is
    // printed as it is, while an id_pre of "123" gives way to id2.
    const QString identificacao = !id.isEmpty() && id != p.texto("id1") ? id : p.texto("id2");
    if (!identificacao.isEmpty())
        out << QStringLiteral("Identificacao = ") + identificacao;
    out << Regra(u'=', l.w) << Expandido(CentralizaLinha(QStringLiteral("PEDIDO/ENCOMENDA "), l.e)) << Regra(u'=', l.w);
    out << ItensPre(numero, l.w);
    out << Regra(u'-', l.w)
        << TotaisPre(p, l.w, true,
                     {QStringLiteral(" Total de Produtos ---> "), QStringLiteral(" Desconto          ---> "),
                      QStringLiteral(" Encargos          ---> "), QStringLiteral(" Valor liquido     ---> ")});
    // The address block brings its own rules and may be empty, in which case the barcode follows
    // the notes' rule directly.
    out << Regra(u'-', l.w) << Observacoes(p) << Regra(u'-', l.w) << EnderecoPedido(numero, l.w) << FechoPre(p);
    return out;
}

void ImprimirOrcamento(int numero) { ImprimirComVias(LinhasOrcamento(numero), QStringLiteral("orçamento")); }

void ImprimirPedidoEncomenda(int numero)
{
    ImprimirComVias(LinhasPedidoEncomenda(numero), QStringLiteral("pedido/encomenda"));
}

QStringList LinhasCarne(int numero)
{
    ConfigurarImpressoraTexto(99);
    const int w = ImpressoraTexto().ColunasFonteNormal();
    const Registro r = LerVenda(numero);
    if (!r.existe())
        return {};
    // Payments with evento 1 are the instalments. The order of qv_id is kept, so the slips follow
    // the order in which the payments are stored.
    const RowSet parcelas = banco().Select(
        QStringLiteral("select venc, liquido, dup from cupom2 where numero=? and evento=1 order by qv_id"), {numero});
    // A sale with no instalments has no booklet, so not even the client's heading is produced.
    if (parcelas.rows.empty())
        return {};
    const Linha c = r.linha();
    QStringList out;
    out << QStringLiteral("Nro..:") + ZerosAEsquerda(numero, 9)
        << QStringLiteral("Emitido em:") + c.momento("data", "hora")
        << QStringLiteral("Cliente...:") + QString::number(c.inteiro("codigo")) + u' ' + c.texto("nome")
        << LinhasEnderecoCliente(c, w) << Regra(u'=', w) << LinhasTipoDeVenda(c.inteiro("tipo_de_venda"), w)
        << Expandido(CentralizaLinha(QStringLiteral("CARNE DE PAGAMENTO"), LarguraImpressoraExpandida()))
        << Regra(u'=', w);
    // Each instalment closes with its own rule and carries its dup code both as a barcode and in
    // large letters.
    for (const Row& row : parcelas.rows) {
        const Linha p(&parcelas, &row);
        out << QStringLiteral("Vencimento          ") + p.data("venc")
            << QStringLiteral("Valor da parcela R$ ") + Dinheiro(p.numero("liquido"))
            << TagCodigoBarras(p.valor("dup").toString()) << Expandido(p.texto("dup")) << Regra(u'-', w);
    }
    return out;
}

void ImprimirCarne(int numero)
{
    if (const QStringList linhas = LinhasCarne(numero); !linhas.isEmpty())
        ImprimirTextoComCabecalho(linhas, true);
}

QStringList LinhasRomaneioEntrega(int numero)
{
    ConfigurarImpressoraTexto(99);
    const int w = ImpressoraTexto().ColunasFonteNormal(), e = ImpressoraTexto().ColunasFonteExpandida();
    const Registro r = LerVenda(numero);
    if (!r.existe())
        return {};
    const Linha c = r.linha();
    const QStringList entrega = EnderecoEntrega(c, w);
    // The initialising command comes first, ahead of the expanded title, so it can't undo the font
    // chosen for it.
    QStringList out{TagInicializar(), Expandido(CentralizaLinha(QStringLiteral("ROMANEIO DE ENTREGA"), e)),
                    Regra(u'=', w)};
    out << LinhasNumeroVenda(numero) << LinhaOperador() << QStringLiteral("Emitido em:") + c.momento("data", "hora")
        << QStringLiteral("Cliente...:") + QString::number(c.inteiro("codigo")) + u' ' + c.texto("nome")
        << LinhasEnderecoCliente(c, w) << Regra(u'=', w) << LinhasTipoDeVenda(c.inteiro("tipo_de_venda"), w);
    // No prices are read for the items: the delivery note lists quantities and descriptions, and
    // money appears only in the optional totals and in complements.
    const RowSet itens = banco().Select(
        QStringLiteral("select i.item, i.qtde, p.descricao from cupom1 i left join produtos p on p.codigo=i.codigo "
                       "where i.numero=? order by i.qv_id"),
        {numero});
    for (const Row& row : itens.rows) {
        const Linha i(&itens, &row);
        // At most three expanded slices; the rest of a longer text is dropped.
        const QString t = AlinhaEsquerda(DinheiroAparado(ArredondaABNT(i.numero("qtde"), 2)), 5) + QStringLiteral(" x ")
                          + i.texto("descricao");
        // With e = 24 a text of 60 characters gives slices starting at 0, 24 and 48, the last
        // padded to full width. A text of exactly 48 gives two, and the first slice is made even
        // for a short text.
        for (qsizetype fatia = 0; fatia < 3 && (fatia == 0 || t.size() > fatia * e); ++fatia)
            out << Expandido(AlinhaEsquerda(t.mid(fatia * e, e), e));
        const RowSet comp = banco().Select(
            QStringLiteral("select descricao, valor from cupom3 where numero=? and item=? order by qv_id"),
            {numero, i.valor("item")});
        out << LinhasComplementos(comp, w);
    }
    out << Regra(u'-', w) << Observacoes(c) << entrega;
    // The setting adds all three lines together, zero values included: products first, then the
    // delivery fee, then the final total.
    if (PathSettings(dm().dblocal).get(PathField::ROMANEIO_Imprimir_Totais)) {
        out << AlinhaDireita(QStringLiteral(" Total         -> ") + Dinheiro(c.numero("produtos")), w)
            << AlinhaDireita(QStringLiteral(" Tx.Entrega R$ -> ") + Dinheiro(c.numero("vl_frete")), w)
            << AlinhaDireita(QStringLiteral(" Total         -> ") + Dinheiro(c.numero("total")), w);
    }
    return out;
}

void ImprimirRomaneioEntrega(int numero)
{
    if (const QStringList linhas = LinhasRomaneioEntrega(numero); !linhas.isEmpty())
        ImprimirTextoComCabecalho(linhas, false);
}

// Only describes the sale: it reads the header and changes nothing in the database.
QStringList LinhasComprovanteCancelamento(int numero)
{
    const Larguras l = ConfigurarLarguras();
    const Registro r = LerVenda(numero);
    if (!r.existe())
        return {};
    const Linha c = r.linha();
    QStringList out{Expandido(CentralizaLinha(QStringLiteral("* * * > C A N C E L A M E N T O  < * * *"), l.e)),
                    Regra(u'=', l.w)};
    out << QStringLiteral("Nro.......:") + ZerosAEsquerda(numero, 6)
        << QStringLiteral("Emitido em:") + c.momento("data", "hora")
        << QStringLiteral("Cliente...:") + QString::number(c.inteiro("codigo")) + u' ' + c.texto("nome");
    // The named column alone decides the whole line, so the street's line, with its number and
    // complement, depends on endereco being filled.
    const auto seNaoVazio = [&](const char* coluna, const QString& texto) {
        if (!c.texto(coluna).isEmpty())
            out << texto;
    };
    seNaoVazio("endereco", c.texto("endereco") + u' ' + c.texto("nro") + u' ' + c.texto("complemento"));
    seNaoVazio("bairro", c.texto("bairro"));
    seNaoVazio("cidade", c.texto("cidade") + u' ' + c.texto("uf"));
    seNaoVazio("telefone", c.texto("telefone"));
    seNaoVazio("cnpj", QStringLiteral("CNPJ / CPF ") + c.texto("cnpj"));
    seNaoVazio("ie", QStringLiteral("Insc.Estadual / RG ") + c.texto("ie"));
    out << Regra(u'=', l.w);
    const double produtos = c.numero("produtos"), desconto = c.numero("desconto");
    const double encargos = c.numero("encargos"), arredondamento = c.numero("arredondamento");
    const double total = c.numero("total");
    out << QStringLiteral(" Total           ---> ") + Dinheiro(produtos);
    if (desconto > 0)
        out << QStringLiteral(" Desconto        ---> ") + Dinheiro(desconto);
    if (encargos > 0)
        out << QStringLiteral(" Encargos        ---> ") + Dinheiro(encargos);
    // Rounding has its own line here, whereas the sale receipt adds it to the discount.
    if (arredondamento > 0)
        out << QStringLiteral(" Arredondamento  ---> ") + Dinheiro(arredondamento);
    // The net value is shown after a discount, or when the total is above the products: products
    // of 100 with charges of 5 and a total of 105 print it.
    if (desconto > 0 || produtos < total)
        out << QStringLiteral(" Valor liquido   ---> ") + Dinheiro(total);
    return out;
}

void ImprimirComprovanteCancelamento(int numero)
{
    if (const QStringList linhas = LinhasComprovanteCancelamento(numero); !linhas.isEmpty())
        ImprimirTextoComCabecalho(linhas, true);
}
