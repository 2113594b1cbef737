/*
 * Builds production guides, one per production printer, for the items of a tab order, a sale or a
 * `pre` record. The public functions all go through Construir, which checks the record, finds the
 * printers its items name, looks each up in this computer's local table and fills a
 * TGuia_Producao. Its lines come from LinhasComanda, LinhasVenda or LinhasPre. Construir sets the
 * current text printer before each guide, and the widths and tags taken without a model depend on
 * that. Building sends nothing; InstalarImpressoraGuias registers the function that prints
 * finished lines.
 */
#include "printing/GuiasProducao.h"

#include "core/Clock.h"
#include "core/HoraDaLoja.h"
#include "core/ComputerName.h"
#include "core/DailyLog.h"
#include "core/Database.h"
#include "core/DisplayNames.h"
#include "core/EInOutError.h"
#include "core/LookupScreens.h"
#include "core/LookupTables.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/udm.h"
#include "platform/escpos/RawText.h"
#include "printing/LinhasDocumento.h"
#include "printing/PrinterCommands.h"
#include "printing/TerminalImpressao.h"
#include "printing/TextPrinting.h"

#include <QDateTime>

using namespace linhasdoc;

namespace {

// Selects the queries, the document name's suffix and the line builder. Comanda and Pre both read
// `pre` and `pre1`, but only Comanda narrows the items to one `pedido`.
enum class Documento { Comanda, Venda, Pre };

QString Sufixo(Documento d)
{
    switch (d) {
    case Documento::Comanda: return QStringLiteral("-PED-");
    case Documento::Venda: return QStringLiteral("-CUPOM-");
    case Documento::Pre: return QStringLiteral("-PRE-");
    }
    // Reached only by a value outside the enum. The switch has no default, so compilers can warn
    // when a new Documento is not handled.
    return {};
}

// The production printers among the document's items, by printer code (so
// positions agree on every engine); items on printer 0 or none are left out.
QList<int> ImpressorasDosItens(Documento d, qlonglong numero, qlonglong pedido)
{
    QString sql;
    // Only the Comanda query has a second placeholder, so `pedido` is added only in that case; the
    // parameters must match the question marks in number and order.
    SqlParams params{numero};
    switch (d) {
    case Documento::Comanda:
        // Items already marked `impresso` are left out, so a tab order prints only what is new.
        // Sales and `pre` records have no such filter: calling again yields the same items again.
        sql = QStringLiteral("select count(impressora) qtde,impressora from pre1 where numero=? and pedido_numero=? "
                             "and tipo_movimento=2 and impresso<>true and impressora<>null and impressora<>0 "
                             "group by impressora order by impressora");
        params.add(pedido);
        break;
    case Documento::Venda:
        sql = QStringLiteral("select count(impressora) qtde,impressora from cupom1 where numero=? and "
                             "impressora<>null and impressora<>0 group by impressora order by impressora");
        break;
    case Documento::Pre:
        sql = QStringLiteral("select count(impressora) qtde,impressora from pre1 where numero=? and "
                             "impressora<>null and impressora<>0 group by impressora order by impressora");
        break;
    }
    QList<int> out;
    // Column 0 is the item count and column 1 the printer code.
    for (const Row& r : banco().Select(sql, params).rows)
        out << r.at(1).toInt();
    return out;
}

// The pickup ticket of the printer's items (sales and orders); empty when none.
QString Ticket(Documento d, qlonglong numero, int impressora)
{
    const QString sql =
        d == Documento::Venda
            ? QStringLiteral("select count(*) qtde,numero_ticket,impressora from cupom10 where numero=? "
                             "group by numero_ticket")
            : QStringLiteral("select count(*) qtde,numero_ticket,impressora,numero,item from pre10 where numero=? "
                             "group by numero_ticket");
    const RowSet rs = banco().Select(sql, {numero});
    // The query brings the tickets of all printers for this number. The first row for this printer
    // that has a ticket wins, and an empty result later drops the ticket line in LinhaTicket.
    for (const Row& r : rs.rows) {
        const Linha l(&rs, &r);
        if (l.inteiro("impressora") == impressora && !l.nulo("numero_ticket"))
            return l.valor("numero_ticket").toString();
    }
    return {};
}

void Registrar(const QString& texto)
{
    // A log that cannot be written must not stop the remaining guides, so this one error is
    // swallowed; other exceptions still pass.
    try {
        GravaLogDiario(texto);
    } catch (const EInOutError&) {}
}

QStringList Avanco(const QString& i = {}, const QString& m = {})
{
    QStringList out;
    // Feeds paper with one-space lines: a feed of 3 adds three, while 0 or less adds none.
    for (int n = AvancoImpressora(i, m); n > 0; --n)
        out << QStringLiteral(" ");
    return out;
}

// `largura` is 6 on tab and sale guides and 9 on `pre` guides.
QString Quantidade(const Linha& item, int largura) { return AlinhaDireita(QtdeAparada(item.numero("qtde")), largura); }

QString Descricao20(const Linha& item)
{
    // Reads the column named `descricao`. LinhasPre selects the product's text under another name
    // and therefore does the same padding itself.
    const QString d = item.texto("descricao");
    return AlinhaEsquerda(d.isEmpty() ? QStringLiteral(" ") : d, 20);
}

QStringList ComplementosNegrito(const QString& tabela, qlonglong numero, const QVariant& item)
{
    QStringList out;
    // A table name cannot be a bound parameter, so it is put into the text; the callers pass only
    // the constants `cupom3` and `pre3`.
    const RowSet rs =
        banco().Select(QStringLiteral("select descricao from %1 where numero=? and item=? order by qv_id").arg(tabela),
                       {numero, item});
    // Only the description goes through TextoLiteral; the bold tags stay outside it so that they
    // still work as tags.
    for (const Row& r : rs.rows)
        out << TagAtivaNegrito() + QStringLiteral("   * - ") + qvescpos::TextoLiteral(r.at(0).toString())
                   + TagDesativaNegrito();
    return out;
}

QStringList LinhaOperadorGuia()
{
    const EstadoTerminalImpressao t = TerminalImpressao::atual();
    // Without an operator the list is empty, and appending an empty list adds no line, so the
    // guide shows no blank row.
    if (t.operador_codigo <= 0)
        return {};
    return {QStringLiteral("Operador...:") + QString::number(t.operador_codigo) + u' '
            + qvescpos::TextoLiteral(t.operador_nome)};
}

QStringList LinhaTicket(const TGuia_Producao& g)
{
    // Two conditions must hold: the local setting is 1 and the guide has a ticket. Otherwise the
    // list is empty and no line is printed.
    if (PathSettings(dm().dblocal).get(PathField::TICKET_Tipo_Emissao) != 1 || g.ticket_numero.isEmpty())
        return {};
    return {QStringLiteral("Ticket Ret.:") + Expandido(g.ticket_numero)};
}

// The sale and order guides' head: title and department.
QStringList Titulo(const TGuia_Producao& g, int w, int e)
{
    // Text inside Expandido is centred on the expanded width `e`, while the rules run over the
    // normal width `w`. Swapping the two would shift the titles.
    return {Expandido(CentralizaLinha(QStringLiteral("GUIA DE PRODUCAO"), e)), Regra(u'-', w),
            Expandido(CentralizaLinha(qvescpos::TextoLiteral(g.departamento), e)), Regra(u'-', w)};
}

void LinhasComanda(TGuia_Producao& g, qlonglong numero, qlonglong pedido)
{
    // Tab guides pass their own custom model and model to the width, tag and feed calls. Sale and
    // `pre` guides pass none and use the printer Construir has set.
    const QString& i = g.modelo_custom;
    const QString& m = g.modelo_impressora;
    const int wp = LarguraImpressora(i, m);
    const Registro pre = LerRegistro(QStringLiteral("select * from pre where numero=?"), {numero});
    const Linha p = pre.linha();
    QStringList& out = g.linhas;
    out << TagInicializar(i, m)
        << Expandido(CentralizaLinha(qvescpos::TextoLiteral(g.departamento), LarguraImpressoraExpandida()), i, m)
        << Regra(u'-', wp);
    out << QStringLiteral("Ordem geral:") + QString::number(numero)
        << QStringLiteral("PEDIDO Nr..:") + QString::number(pedido);
    // Each of the three identifiers gets a line only when it is filled, so any combination can
    // appear.
    if (!p.texto("id1").isEmpty())
        out << QStringLiteral("Comanda ID.:") + p.texto("id1");
    if (!p.texto("id2").isEmpty())
        out << QStringLiteral("Comanda Nr.:") + p.texto("id2");
    if (!p.texto("id3").isEmpty())
        out << QStringLiteral("Mesa Nr....:") + p.texto("id3");
    // These conditions must stay in step with the Comanda query in ImpressorasDosItens, or a
    // printer would get a guide without items. The left join keeps items whose `vendedor` is not
    // in `usuarios`, with an empty name.
    const RowSet itens = banco().Select(
        QStringLiteral("select pre1.*, u.nome as nome_garcom from pre1 left join usuarios u on u.codigo=pre1.vendedor "
                       "where pre1.numero=? and pre1.pedido_numero=? and pre1.tipo_movimento=2 and pre1.impresso<>true "
                       "and pre1.impressora=? order by pre1.item"),
        {numero, pedido, CodigoDoTexto(g.codigo_impressora)});
    if (!itens.rows.empty()) {
        // Date and waiter come from the item with the lowest `pre1.item`; an order entered by
        // several waiters shows only that one. Without an order time, the current time is printed.
        const Linha primeiro(&itens, &itens.rows.front());
        const QDateTime quando =
            primeiro.nulo("data_hora_pedido") ? Clock::now() : primeiro.valor("data_hora_pedido").toDateTime();
        out << QStringLiteral("Data/Hora :") + DataHoraImpressa(quando);
        if (primeiro.inteiro("vendedor") > 0)
            out << QStringLiteral("Garcom....:") + QString::number(primeiro.inteiro("vendedor")) + u' '
                       + primeiro.texto("nome_garcom");
    }
    out << Regra(u'-', wp);
    for (const Row& row : itens.rows) {
        const Linha item(&itens, &row);
        // Quantity, " x " and description take 6, 3 and 20 columns, 29 in all, and the whole line
        // is expanded.
        out << Expandido(Quantidade(item, 6) + QStringLiteral(" x ") + Descricao20(item), i, m);
        // An add-on belongs to its item by the item's own key (pre1.item).
        const RowSet comp =
            banco().Select(QStringLiteral("select descricao from pre3 where numero=? and item=? order by qv_id"),
                           {numero, item.valor("item")});
        for (const Row& c : comp.rows)
            out << QStringLiteral("   * - ") + qvescpos::TextoLiteral(c.at(0).toString());
    }
    // The feed comes before the cut, so that the last lines are past the blade. Of the three kinds
    // of guide only this one beeps.
    out << Regra(u'-', wp) << Avanco(i, m) << QStringLiteral(" ") + TagBeep() << TagGuilhotina(i, m);
}

void LinhasVenda(TGuia_Producao& g, qlonglong numero)
{
    // No model is passed, so these widths belong to the printer configured just before the call;
    // the function must not run without that step.
    const int w = LarguraImpressora(), e = LarguraImpressoraExpandida();
    const Registro venda = LerVenda(static_cast<int>(numero));
    const Linha c = venda.linha();
    const QString tipo = NomeTipoMovimento(c.inteiro("tipo_de_venda"), 0);
    QStringList& out = g.linhas;
    out << Titulo(g, w, e) << CentralizaLinha(tipo, w) << Regra(u'-', w);
    out << QStringLiteral("Cupom Nr...:") + QString::number(numero) + QStringLiteral(" Dt/Hr.:")
               + c.momento("data", "hora");
    out << LinhaOperadorGuia();
    // Null and 0 both mean that no number is printed.
    if (!c.nulo("nfce_numero") && c.inteiro("nfce_numero") != 0)
        out << QStringLiteral("NFCe Nr....:") + c.texto("nfce_numero");
    const RowSet ordem = banco().Select(QStringLiteral("select ordem_no_turno from cupom5 where numero=?"), {numero});
    if (!ordem.rows.empty())
        out << QStringLiteral("Ordem Nr...:") + ordem.rows.front().at(0).toString();
    out << LinhaTicket(g) << Observacoes(c) << Regra(u'=', w);
    out << Expandido(CentralizaLinha(tipo, e)) << Regra(u'-', w);
    // The description comes from `produtos`, so an item is listed only if its code exists there.
    // The qv_id order is the order of the lines on the guide.
    const RowSet itens = banco().Select(
        QStringLiteral("select cupom1.*,produtos.descricao from cupom1,produtos where produtos.codigo=cupom1.codigo "
                       "and cupom1.numero=? and cupom1.impressora=? order by cupom1.qv_id"),
        {numero, CodigoDoTexto(g.codigo_impressora)});
    for (const Row& row : itens.rows) {
        const Linha item(&itens, &row);
        // Only the description is expanded here; quantity and " x " keep normal width, unlike on
        // the tab guide.
        out << Quantidade(item, 6) + QStringLiteral(" x ") + Expandido(Descricao20(item));
        // Add-ons are looked up by the item's own key and printed right below it.
        out << ComplementosNegrito(QStringLiteral("cupom3"), numero, item.valor("item"));
    }
    out << Regra(u'-', w) << Avanco() << TagGuilhotina();
}

// The movement type that names a tab, pre-sale, quote or order.
int TipoMovimentoDoPre(int tipo)
{
    // `pre.tipo_movimento` has its own numbering: 0, 1 and 2 become 5, 6 and 7, and any other
    // value becomes 11. A record with 2 is therefore titled with the name of type 7.
    switch (tipo) {
    case 0: return 5;
    case 1: return 6;
    case 2: return 7;
    default: return 11;
    }
}

void LinhasPre(TGuia_Producao& g, qlonglong numero)
{
    const int w = LarguraImpressora(), e = LarguraImpressoraExpandida();
    // The registered client's name wins over the one stored on the record. Without a client the
    // left join still returns the record, and the phone is empty.
    const Registro pre = LerRegistro(
        QStringLiteral("select p.*, coalesce(cl.nome, p.nome) as nome_cliente, cl.fone as fone_cliente from pre p "
                       "left join cliente cl on cl.codigo=p.codigo where p.numero=?"),
        {numero});
    const Linha p = pre.linha();
    QStringList& out = g.linhas;
    out << Titulo(g, w, e) << CentralizaLinha(NomeTipoMovimento(TipoMovimentoDoPre(p.inteiro("tipo_movimento")), 0), w)
        << Regra(u'-', w);
    out << QStringLiteral("Pre codigo...:") + p.texto("id1")
        << QStringLiteral("Dt/Hr........:") + p.momento("data", "hora")
        << QStringLiteral("Dt/Hr entrega:") + p.momento("data_entrega", "hora_entrega")
        << QStringLiteral("Cliente......:") + QString::number(p.inteiro("codigo")) + u' ' + p.texto("nome_cliente")
        << QStringLiteral("Fone Cliente.:") + p.texto("fone_cliente");
    out << LinhaOperadorGuia() << LinhaTicket(g) << Observacoes(p) << Regra(u'=', w) << Regra(u'-', w);
    // `pre1` has a `descricao` of its own, the one LinhasComanda prints. Here the product's
    // description is wanted, and the alias keeps the two apart.
    const RowSet itens = banco().Select(
        QStringLiteral("select pre1.*,produtos.descricao as descricao_produto from pre1,produtos where "
                       "produtos.codigo=pre1.codigo and pre1.numero=? and pre1.impressora=? order by pre1.item"),
        {numero, CodigoDoTexto(g.codigo_impressora)});
    for (const Row& row : itens.rows) {
        const Linha item(&itens, &row);
        const QString d = item.texto("descricao_produto");
        // 9, 3 and 20 columns make a line of 32, all in normal width.
        out << Quantidade(item, 9) + QStringLiteral(" x ") + AlinhaEsquerda(d.isEmpty() ? QStringLiteral(" ") : d, 20);
        out << ComplementosNegrito(QStringLiteral("pre3"), numero, item.valor("item"));
    }
    out << Regra(u'-', w) << Avanco() << TagGuilhotina();
}

void Construir(Documento d, const QString& numeroTexto, const QString& pedidoTexto, TLista_Guia_Producao& lista)
{
    // `pedido` is used for Comanda only; the other two entry points pass an empty text, and
    // nothing on their path reads the number.
    const qlonglong numero = CodigoDoTexto(numeroTexto), pedido = CodigoDoTexto(pedidoTexto);
    const QString tabela = d == Documento::Venda ? QStringLiteral("cupom") : QStringLiteral("pre");
    // On this return and the next, `lista` is left as the caller passed it, so earlier contents
    // stay in it.
    if (banco().Select(QStringLiteral("select numero from %1 where numero=?").arg(tabela), {numero}).rows.empty())
        return;
    const QList<int> impressoras = ImpressorasDosItens(d, numero, pedido);
    if (impressoras.isEmpty())
        return;
    // One slot per printer, created before the local lookup. A printer skipped below leaves its
    // slot unfilled, so whoever reads the list must expect entries without lines.
    lista = TLista_Guia_Producao(impressoras.size());
    for (int k = 0; k < impressoras.size(); ++k) {
        const int codigo = impressoras[k];
        // The mapping is in the local database, so one printer code can lead to different devices
        // on different computers.
        const RowSet mapa = dm().dblocal.Select(
            QStringLiteral("select descricao, nome_da_impressora_local, tiipo_de_impressora, modelo_custom from "
                           "impressoes where codigo=?"),
            {codigo});
        if (mapa.rows.empty()) {
            // Nobody here prints for it: say so where the shop can find it.
            Registrar(QStringLiteral("Impressora de produção ") + QString::number(codigo)
                      + QStringLiteral(" sem impressora local neste computador: guia de ") + tabela + u' ' + numeroTexto
                      + QStringLiteral(" não impressa"));
            continue;
        }
        const Row& r = mapa.rows.front();
        TGuia_Producao& g = lista[k];
        g.codigo_impressora = QString::number(codigo);
        g.departamento = r.at(0).toString();
        g.impressora = r.at(1).toString();
        g.modelo_impressora = r.at(2).toString();
        // Other guides leave the custom model unset.
        if (d == Documento::Comanda)
            g.modelo_custom = r.at(3).toString();
        // On computer CAIXA1, tab 123 with order 4 gives "CAIXA1-PED-0000123004-001" for the first
        // printer. The last part counts slots, skipped ones included, so the numbers can have
        // gaps.
        g.documento_nome = NomeDoComputador() + Sufixo(d) + ZerosAEsquerda(static_cast<int>(numero), 7)
                           + (d == Documento::Comanda ? ZerosAEsquerda(static_cast<int>(pedido), 3) : QString()) + u'-'
                           + ZerosAEsquerda(k + 1, 3);
        if (d != Documento::Comanda)
            g.ticket_numero = Ticket(d, numero, codigo);
        // Must come before the line builders, which read widths and tags of the current printer.
        // An empty model counts as 99, and text that is not a number becomes 0.
        ConfigurarImpressoraTexto(g.modelo_impressora.isEmpty() ? 99 : g.modelo_impressora.toInt());
        switch (d) {
        case Documento::Comanda: LinhasComanda(g, numero, pedido); break;
        case Documento::Venda: LinhasVenda(g, numero); break;
        case Documento::Pre: LinhasPre(g, numero); break;
        }
    }
}

} // namespace

void ImprimirGuiaProducaoComanda(const QString& numero, const QString& pedido_numero, TLista_Guia_Producao& lista)
{
    Construir(Documento::Comanda, numero, pedido_numero, lista);
}

void ImprimirGuiaProducaoVenda(const QString& numero, TLista_Guia_Producao& lista)
{
    Construir(Documento::Venda, numero, QString(), lista);
}

void ImprimirGuiaProducaoPre(const QString& numero, TLista_Guia_Producao& lista)
{
    Construir(Documento::Pre, numero, QString(), lista);
}

void InstalarImpressoraGuias()
{
    LookupScreens::InstalarImpressoraLinhas([](const QStringList& linhas, const QString& porta, const QString& modelo) {
        // The guard has a name so that it lives until the lambda returns and covers the whole
        // ImprimirLinhas call; an unnamed temporary would end at once. The caller learns of a
        // failure from the false result.
        const AvisoImpressoraSuspenso umAvisoSo;
        return ImprimirLinhas(linhas, porta, modelo).ok();
    });
}
