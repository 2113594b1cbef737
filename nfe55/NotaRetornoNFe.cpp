/*
 * Nets a period's item movements per product into signed differences, then turns the positive ones
 * into documents. The two halves are separate calls joined by one static in-memory table:
 * ProcessarRetornoNFe gathers the movements in Diferencas and writes them to that table, and
 * EmitirNotasRetornoNFe later walks whatever rows the table holds at that moment. The list must
 * therefore be processed before documents are made. The first half only reads the database;
 * documents are created in the second.
 */
#include "nfe55/NotaRetornoNFe.h"

#include "core/AbntRounding.h"
#include "core/DataSet.h"
#include "core/LinhaLida.h"
#include "core/SchemaManifest.h"
#include "core/udm.h"
#include "nfe55/NotasDoModelo.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace {

// A product of the list as the catalogue has it.
struct ProdutoDaLista {
    QString ref, descricao, un, barra;
};

// One product's running difference. `qtde` is a signed sum that may end at zero or below; `venda`
// is set once and not averaged.
struct LinhaRetorno {
    int codigo = 0;
    ProdutoDaLista produto;
    double qtde = 0;
    double venda = 0;
};

// The products that are not deleted, by code.
QHash<int, ProdutoDaLista> ProdutosAtivos()
{
    QHash<int, ProdutoDaLista> r;
    const Leitura lidos = Ler(QStringLiteral("select codigo,ref,descricao,un,barra from produtos where apagado<>true"));
    for (const Row& row : lidos.rs.rows) {
        const LinhaLida p = lidos.linha(row);
        r.insert(p.inteiro("codigo"), {p.texto("ref"), p.texto("descricao"), p.texto("un"), p.texto("barra")});
    }
    return r;
}

// The typed codes as a set, trimmed and without duplicates. Blank entries are dropped, so an item
// whose CFOP is empty can match neither list.
QSet<QString> Linhas(const QStringList& cfops)
{
    QSet<QString> r;
    for (const QString& c : cfops)
        if (!c.trimmed().isEmpty())
            r.insert(c.trimmed());
    return r;
}

// The differences, in the order the products came onto the list.
class Diferencas {
public:
    explicit Diferencas(QHash<int, ProdutoDaLista> produtos) : produtos_(std::move(produtos)) {}

    // A movement of `qtde` (negative: sold) of the product at `valor`.
    void Somar(int codigo, double qtde, double valor)
    {
        // A product already listed only has its quantity changed. Sold 2 at 10.00 and then sent
        // out 5 at 12.00 gives -2 + 5 = 3, still at 10.00.
        if (const auto i = posicao_.constFind(codigo); i != posicao_.cend()) {
            linhas_[*i].qtde += qtde;
            return;
        }
        // A code outside the catalogue map is ignored without an error and takes no position.
        const auto p = produtos_.constFind(codigo);
        if (p == produtos_.cend())
            return;
        // The index is the size before push_back, so this line must stay ahead of it.
        posicao_.insert(codigo, static_cast<int>(linhas_.size()));
        linhas_.push_back({codigo, *p, qtde, valor});
    }
    const std::vector<LinhaRetorno>& linhas() const { return linhas_; }

private:
    QHash<int, ProdutoDaLista> produtos_;
    // Product code to index in `linhas_`. The hash has no order of its own, so the vector is what
    // keeps the order of arrival.
    QHash<int, int> posicao_;
    std::vector<LinhaRetorno> linhas_;
};

} // namespace

// The fields are defined only on the first call, while there are none. Later calls return the same
// dataset with its rows and cursor as they were left.
DataSet& TabelaRetornoNFe()
{
    static DataSet t(QStringLiteral("tblretorno"));
    if (t.FieldCount() == 0) {
        t.AddFieldDef(QStringLiteral("codigo"), FieldType::Integer);
        t.AddFieldDef(QStringLiteral("ref"), FieldType::String, 20);
        t.AddFieldDef(QStringLiteral("descricao"), FieldType::String, 80);
        t.AddFieldDef(QStringLiteral("un"), FieldType::String, 2);
        t.AddFieldDef(QStringLiteral("barra"), FieldType::String, 20);
        t.AddFieldDef(QStringLiteral("qtde"), FieldType::Float);
        t.AddFieldDef(QStringLiteral("venda"), FieldType::Float);
        t.CreateTable();
    }
    return t;
}

// Only the space character is removed: "5 904" passes, while "5.904" has five characters and
// fails. The length test comes first, which also makes reading the first figure valid. "3102"
// fails on that figure.
bool CfopDeRetornoValido(const QString& texto)
{
    QString cfop = texto;
    cfop.remove(u' ');
    if (cfop.size() != 4)
        return false;
    for (const QChar c : cfop)
        if (c < u'0' || c > u'9')
            return false;
    return QStringLiteral("1256").contains(cfop[0]);
}

// NF-e items are added before NFC-e items, so a product found in both takes its unit price from
// the NF-e.
void ProcessarRetornoNFe(const QDate& inicio, const QDate& fim, const QStringList& saidas, const QStringList& vendas)
{
    const QSet<QString> saida = Linhas(saidas);
    const QSet<QString> venda = Linhas(vendas);
    Diferencas lista(ProdutosAtivos());

    // Both end dates are included. The order by note and row key makes the first price of each
    // product the same on every run.
    const Leitura nfe =
        Ler(QStringLiteral("select nfe1.codigo,nfe1.qtde,nfe1.cfop_completa,nfe1.valor from nfe1,nfe "
                           "where nfe.numero=nfe1.numero and nfe.dEmi>=? and nfe.dEmi<=? and nfe.enviada=true "
                           "and nfe.cancelada<>true and nfe.inutilizada<>true order by nfe.numero,nfe1.")
                + QLatin1String(SchemaManifest::kSurrogateKey),
            {inicio, fim});
    for (const Row& row : nfe.rs.rows) {
        const LinhaLida i = nfe.linha(row);
        const QString cfop = i.texto("cfop_completa").trimmed();
        // The exit list is tested first, so a CFOP typed in both lists adds. One in neither gives
        // 0 and is skipped, which keeps the product from entering the list at zero. Ten sent out
        // and four sold leave 10 - 4 = 6.
        const double sinal = saida.contains(cfop) ? 1 : venda.contains(cfop) ? -1 : 0;
        if (sinal != 0)
            lista.Somar(i.inteiro("codigo"), sinal * i.numero("qtde"), i.numero("valor"));
    }
    const Leitura nfce =
        Ler(QStringLiteral("select nfce1.codigo,nfce1.qtde,nfce1.valor_liquido_unitario as valor from nfce1,nfce "
                           "where nfce.numero=nfce1.numero and nfce.nfce_data_emissao>=? and nfce.nfce_data_emissao<=? "
                           "and nfce.NFCe_Transmitida=true and nfce.nfce_cancelada<>true "
                           "and nfce.NFCE_Numero_Inutilizado<>true order by nfce.numero"),
            {inicio, fim});
    // No CFOP is tested here: each row returned counts as a sale. The query names its net unit
    // price `valor` so that it is read like the NF-e one.
    for (const Row& row : nfce.rs.rows) {
        const LinhaLida i = nfce.linha(row);
        lista.Somar(i.inteiro("codigo"), -i.numero("qtde"), i.numero("valor"));
    }

    DataSet& t = TabelaRetornoNFe();
    t.DisableControls();
    t.Close();
    t.CreateTable();
    // Zero and negative differences are written too; they are filtered out only when documents are
    // made.
    for (const LinhaRetorno& l : lista.linhas()) {
        t.Append();
        t.FieldByName(QStringLiteral("codigo")).SetAsInteger(l.codigo);
        t.FieldByName(QStringLiteral("ref")).SetAsString(l.produto.ref);
        t.FieldByName(QStringLiteral("descricao")).SetAsString(l.produto.descricao);
        t.FieldByName(QStringLiteral("un")).SetAsString(l.produto.un);
        t.FieldByName(QStringLiteral("barra")).SetAsString(l.produto.barra);
        t.FieldByName(QStringLiteral("qtde")).SetAsFloat(l.qtde);
        t.FieldByName(QStringLiteral("venda")).SetAsFloat(l.venda);
        t.Post();
    }
    t.First();
    t.EnableControls();
}

std::vector<int> EmitirNotasRetornoNFe(int modelo)
{
    std::vector<int> documentos;
    // The callback holds a reference to `documentos`, which is declared first and so outlives
    // `notas`. Numbers are collected as documents are created, whether or not they later receive
    // an item.
    NotasDoModelo notas(modelo, [&documentos](int numero) { documentos.push_back(numero); });
    if (!notas.Iniciar())
        return documentos;
    DataSet& lista = TabelaRetornoNFe();
    for (lista.First(); !lista.Eof(); lista.Next()) {
        // Called before the balance is tested, so that rows without an item also use up a
        // position.
        if (!notas.ProximaLinha())
            break;
        const double saldo = lista.FieldByName(QStringLiteral("qtde")).AsFloat();
        if (saldo <= 0)
            continue;
        if (const std::optional<Leitura> p =
                LerProdutoDaNota(lista.FieldByName(QStringLiteral("codigo")).AsInteger())) {
            // The quantity is rounded first and both values derive from it. A balance of 1.234 at
            // 3.50 gives 4.319, which goes in as 4.32 and as 4.319.
            const double qtde = ArredondaABNT(saldo, 3);
            const double venda = lista.FieldByName(QStringLiteral("venda")).AsFloat();
            // The item's value at cents, as the note's products total adds it.
            notas.Item(p->primeira(), qtde, venda, ArredondaABNT(venda * qtde, 2), ArredondaABNT(qtde * venda, 3));
        }
    }
    notas.Terminar();
    lista.First();
    return documentos;
}
