/*
 * Copies a stored record into the sales screen's structures and the workstation's sale tables. The
 * header readers share one template that runs the query and fills the common fields, then each
 * adds the columns of its own kind from the same row. The item loader reads everything from the
 * shop's database, filters the items, and inserts or updates sale lines in the local one. The
 * local writes share one transaction, so the sale does not show half a record; nothing is written
 * to the shop's database.
 */
#include "tabs/CarregamentoPre.h"

#include "core/Money.h"
#include "core/QtModelDate.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "tabs/ConsultasPre.h"

#include <QHash>
#include <QSet>

namespace {

// One row read by column name.
class Linha {
public:
    // Only references are kept, so the row set and the row must outlive this object; a temporary
    // result must not be passed in.
    Linha(const RowSet& rs, const Row& r) : rs_(rs), r_(r) {}
    QVariant valor(const char* coluna) const
    {
        // A column the result does not have reads as an empty value: empty text, zero or false,
        // with no error. A mistyped column name therefore goes unnoticed.
        const int i = rs_.fieldIndex(QLatin1String(coluna));
        return i < 0 ? QVariant() : r_.value(i);
    }
    QString texto(const char* coluna) const
    {
        const QVariant v = valor(coluna);
        return v.isNull() ? QString() : v.toString();
    }
    double numero(const char* coluna) const { return valor(coluna).toDouble(); }
    Currency moeda(const char* coluna) const { return MoedaDaColuna(valor(coluna)); }
    int inteiro(const char* coluna) const { return valor(coluna).toInt(); }
    bool verdadeiro(const char* coluna) const { return valor(coluna).toBool(); }
    TDate data(const char* coluna) const
    {
        // An empty or invalid date becomes 0, the value the model date has for no date.
        const QDate d = valor(coluna).toDate();
        return d.isValid() ? ToModelDate(d) : 0;
    }
    TTime hora(const char* coluna) const
    {
        const QTime t = valor(coluna).toTime();
        return t.isValid() ? qvfiscal::EncodeTime(t.hour(), t.minute(), t.second()) : 0;
    }

private:
    const RowSet& rs_;
    const Row& r_;
};

// The header row and its filling of the fields every kind shares.
template <class Registro> std::optional<Registro> lerCabecalho(qint64 numero, RowSet& rs)
{
    // The row set belongs to the caller, so the fields of one kind can be read afterwards without
    // a second query. Registro must have all the fields assigned below.
    rs = dm().dbdados.Select(QStringLiteral("select * from pre where numero=?"), {numero});
    if (rs.rows.empty())
        return std::nullopt;
    const Linha l(rs, rs.rows.front());
    Registro r;
    r.numero = static_cast<int>(numero);
    r.carregada = true;
    r.id1 = l.texto("id1");
    r.data = l.data("data");
    r.hora = l.hora("hora");
    r.codigo = l.inteiro("codigo");
    r.produtos = l.moeda("produtos");
    r.servicos = l.moeda("servicos");
    r.encargos = l.moeda("encargos");
    r.descontos = l.moeda("descontos");
    r.liquido = l.moeda("liquido");
    r.tipo_movimento = l.inteiro("tipo_movimento");
    r.status = l.verdadeiro("status");
    r.terminal = l.texto("terminal");
    r.obs1_venda = l.texto("obs1_venda");
    r.obs2_venda = l.texto("obs2_venda");
    r.obs3_venda = l.texto("obs3_venda");
    r.obs4_venda = l.texto("obs4_venda");
    return r;
}

} // namespace

std::optional<TComanda> LerComanda(qint64 numero)
{
    RowSet rs;
    std::optional<TComanda> c = lerCabecalho<TComanda>(numero, rs);
    if (c) {
        // A filled record guarantees that rs has a first row, so front() is valid here.
        const Linha l(rs, rs.rows.front());
        c->id2 = l.texto("id2");
        c->id3 = l.texto("id3");
        c->nome = l.texto("nome");
    }
    return c;
}

std::optional<TPre> LerPreVenda(qint64 numero)
{
    RowSet rs;
    std::optional<TPre> p = lerCabecalho<TPre>(numero, rs);
    if (p) {
        const Linha l(rs, rs.rows.front());
        p->id_pre = l.texto("id_pre");
        p->id2 = l.texto("id2");
        p->nome = l.texto("nome");
        p->atendente = l.inteiro("atendente");
        p->nome_atendente = l.texto("nome_atendente");
    }
    return p;
}

std::optional<TPedido> LerPedido(qint64 numero)
{
    RowSet rs;
    std::optional<TPedido> p = lerCabecalho<TPedido>(numero, rs);
    if (!p)
        return p;
    const Linha l(rs, rs.rows.front());
    p->id_pre = l.texto("id_pre");
    p->data_entrega = l.data("data_entrega");
    p->hora_entrega = l.hora("hora_entrega");
    p->atendente = l.inteiro("atendente");
    // An order without a row in pre8 keeps the address and fee as the record type initialises
    // them.
    const RowSet endereco = dm().dbdados.Select(QStringLiteral("select * from pre8 where numero=?"), {numero});
    if (!endereco.rows.empty()) {
        const Linha e(endereco, endereco.rows.front());
        p->entrega_endereco = e.texto("entrega_endereco");
        p->entrega_nro = e.texto("entrega_nro");
        p->entrega_bairro = e.texto("entrega_bairro");
        p->entrega_cidade = e.texto("entrega_cidade");
        p->entrega_uf = e.texto("entrega_uf");
        p->entrega_cep = e.texto("entrega_cep");
        p->entrega_complemento = e.texto("entrega_complemento");
        p->entrega_referencia = e.texto("entrega_referencia");
        p->entrega_taxa_entrega = e.moeda("entrega_taxa_entrega");
    }
    p->tem_adiantamento =
        dm().dbdados
            .SelectValue(QStringLiteral("select count(*) from pre2 where numero=? and estornado<>true"), {numero})
            .toInt()
        > 0;
    return p;
}

int CarregarItensPre(qint64 numero, TipoPre tipo, ItensACarregar quais)
{
    Database& banco = dm().dbdados;
    Database& local = dm().dblocal;
    const RowSet cabecalho = banco.Select(QStringLiteral("select id1,id2,id3 from pre where numero=?"), {numero});
    // Nothing has been written yet, so an unknown record leaves the sale as it was.
    if (cabecalho.rows.empty())
        return 0;
    const Row& ids = cabecalho.rows.front();
    const RowSet itens = banco.Select(QStringLiteral("select * from pre1 where numero=? order by item"), {numero});

    // Back-links go with AtivosOuMarcados and Ativos only. The flag governs both writing the PRE_
    // columns and looking for lines already loaded; the two must stay together, since the lookup
    // relies on those columns.
    const bool vinculos = quais != ItensACarregar::NaoCancelados && quais != ItensACarregar::Todos;
    QSet<qint64> marcados;
    // This workstation's marks decide whether filtering applies at all, while the set below takes
    // the marks of all terminals. With no mark here, every active item is loaded.
    const bool soMarcados = quais == ItensACarregar::AtivosOuMarcados && TemItensMarcadosNoTerminal(numero);
    if (soMarcados)
        for (const Row& m : banco.Select(QStringLiteral("select item from pre11 where numero=?"), {numero}).rows)
            marcados.insert(m.value(0).toLongLong());
    // The add-ons of every item, in their order.
    QHash<qint64, QList<Row>> complementos;
    // One query grouped by item saves a query per item, and appending in qv_id order keeps each
    // item's add-ons in sequence.
    for (const Row& c :
         banco
             .Select(QStringLiteral("select item,codigo,descricao,valor from pre3 where numero=? order by qv_id"),
                     {numero})
             .rows)
        complementos[c.value(0).toLongLong()].append(c);
    // The lines already loaded from this record, by their item.
    QHash<qint64, qint64> jaCarregadas;
    // Without back-links the map stays empty, so each item gets a new line, and loading the same
    // quote twice adds its items twice.
    if (vinculos)
        for (const Row& v :
             local.Select(QStringLiteral("select PRE_Item,item_na_venda from vendanfce where PRE_Numero=?"), {numero})
                 .rows)
            jaCarregadas.insert(v.value(0).toLongLong(), v.value(1).toLongLong());

    Transaction tx(local);
    // An empty sale gives a null maximum, read as 0, so the first new line is number 1.
    qint64 ultima = local.SelectValue(QStringLiteral("select max(item_na_venda) from vendanfce")).toLongLong();
    int carregados = 0;
    for (const Row& r : itens.rows) {
        const Linha i(itens, r);
        // A null status reads as 0 and counts as active. An item with status 2 would pass
        // NaoCancelados, which rejects only 1, but not the active choices, which demand 0.
        const int estado = i.inteiro("Status_item");
        const bool fica = quais == ItensACarregar::Todos           ? true
                          : quais == ItensACarregar::NaoCancelados ? estado != 1
                                                                   : estado == 0;
        if (!fica)
            continue;
        const qint64 item = i.valor("item").toLongLong();
        if (soMarcados && !marcados.contains(item))
            continue;

        // For 3 units at 20.00 with 10 percent off, the discount is 2.00, the net unit price
        // 18.00, the net total 54.00 and the gross total 60.00. Nothing is rounded here.
        const double qtde = i.numero("qtde");
        const double unitario = i.numero("valor_bruto_unitario");
        const double percentual = i.numero("desconto_percentual");
        const double desconto = percentual / 100 * unitario;
        const double liquido = unitario - desconto;
        // Values are bound by position and must follow the order of the column list below. The
        // quantity appears twice because it fills both qtde and qtde_de_unidades_vendidas.
        QVariantList valores{i.valor("codigo"),
                             i.valor("ref"),
                             i.valor("descricao"),
                             i.valor("un"),
                             i.valor("barra"),
                             qtde,
                             qtde,
                             unitario,
                             percentual,
                             desconto,
                             liquido,
                             qtde * liquido,
                             qtde * unitario,
                             i.valor("vendedor")};
        QString colunas = QStringLiteral("codigo,ref,descricao,un,barra,qtde,qtde_de_unidades_vendidas,valor_unitario,"
                                         "desconto_percentual,deconto_valor,valor_liq_unitario,total_liquido,"
                                         "total_bruto,vendedor");
        // Each optional group extends the column list and the values together, in the same order;
        // adding to one alone would shift or break the binding.
        if (vinculos) {
            colunas += QStringLiteral(",PRE_Numero,PRE_ID1,PRE_ID2,PRE_ID3,PRE_Item,PRE_Obs");
            valores << numero << ids.value(0) << ids.value(1) << ids.value(2) << item << i.valor("Obs");
        }
        if (tipo == TipoPre::Pedido) {
            colunas += QStringLiteral(",impressora");
            valores << i.valor("impressora");
        } else if (tipo == TipoPre::PreVenda) {
            colunas += QStringLiteral(",valor_original,custo");
            // The original value is the item's stored net unit price, whereas valor_unitario comes
            // from the gross one. The cost is read from the product as it is now, with one query
            // per item.
            valores << i.valor("valor_liquido_unitario")
                    << banco.SelectValue(QStringLiteral("select custo from produtos where codigo=?"),
                                         {i.valor("codigo")});
        }

        const auto achada = jaCarregadas.constFind(item);
        qint64 linha = 0;
        // The line keeps its number and its place in the sale. That number is bound last because
        // the WHERE placeholder follows all the assignments.
        if (achada != jaCarregadas.constEnd()) {
            linha = *achada;
            QString atribuicoes;
            for (const QString& c : colunas.split(u','))
                atribuicoes += (atribuicoes.isEmpty() ? QString() : QStringLiteral(",")) + c + QStringLiteral("=?");
            valores << linha;
            local.Exec(QStringLiteral("update vendanfce set ") + atribuicoes + QStringLiteral(" where item_na_venda=?"),
                       SqlParams(valores));
            // The old add-ons go first, since the loop below inserts the current ones again.
            local.Exec(QStringLiteral("delete from vendanfce2 where item=?"), {linha});
        } else {
            linha = ++ultima;
            // The line number goes to the front to match item_na_venda, the first column. With the
            // 14 basic values that makes 15: the placeholder is repeated 14 times and the closing
            // one completes them.
            valores.prepend(linha);
            local.Exec(QStringLiteral("insert into vendanfce (item_na_venda,") + colunas + QStringLiteral(") values (")
                           + QStringLiteral("?,").repeated(static_cast<int>(valores.size()) - 1) + QStringLiteral("?)"),
                       SqlParams(valores));
        }
        for (const Row& c : complementos.value(item))
            local.Exec(QStringLiteral("insert into vendanfce2 (item,codigo,descricao,valor) values (?,?,?,?)"),
                       {linha, c.value(1), c.value(2), c.value(3)});
        ++carregados;
    }
    tx.commit();
    return carregados;
}
