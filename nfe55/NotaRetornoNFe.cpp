#include "nfe55/NotaRetornoNFe.h"

#include "core/AbntRounding.h"
#include "core/DataSet.h"
#include "core/LinhaLida.h"
#include "core/SchemaManifest.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/ParticaoNFe.h"
#include "nfe55/TabelasNFe.h"

#include <QHash>
#include <QSet>

#include <optional>

namespace {

// A product of the list as the catalogue has it.
struct ProdutoDaLista {
    QString ref, descricao, un, barra;
};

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
        if (const auto i = posicao_.constFind(codigo); i != posicao_.cend()) {
            linhas_[*i].qtde += qtde;
            return;
        }
        const auto p = produtos_.constFind(codigo);
        if (p == produtos_.cend())
            return;
        posicao_.insert(codigo, static_cast<int>(linhas_.size()));
        linhas_.push_back({codigo, *p, qtde, valor});
    }
    const std::vector<LinhaRetorno>& linhas() const { return linhas_; }

private:
    QHash<int, ProdutoDaLista> produtos_;
    QHash<int, int> posicao_;
    std::vector<LinhaRetorno> linhas_;
};

// The return item of a list row: the model's codes (its ST ones for a
// product with a CEST) and the product's unit, NCM and ANP code.
ColunasNFe ItemRetorno(int numero, int item, const LinhaLida& operacao, const LinhaLida& produto, DataSet& lista)
{
    auto campo = [&lista](const char* c) { return lista.FieldByName(QLatin1String(c)); };
    const bool comCest = !produto.texto("CEST").trimmed().isEmpty();
    const double qtde = ArredondaABNT(campo("qtde").AsFloat(), 3);
    const double venda = campo("venda").AsFloat();
    ColunasNFe c{
        {QStringLiteral("numero"), numero},
        {QStringLiteral("item"), item},
        {QStringLiteral("codigo"), campo("codigo").AsInteger()},
        {QStringLiteral("cfop"), operacao.texto(comCest ? "produtos_cfop_st" : "produtos_cfop")},
        {QStringLiteral("csosn"), operacao.texto(comCest ? "produtos_csosn_st" : "produtos_csosn")},
        {QStringLiteral("ref"), campo("ref").AsString()},
        {QStringLiteral("barra"), campo("barra").AsString()},
        {QStringLiteral("descricao"), campo("descricao").AsString()},
        {QStringLiteral("un"), produto.texto("un")},
        {QStringLiteral("ncm"), produto.texto("ncm")},
        {QStringLiteral("qtde"), qtde},
        {QStringLiteral("valor"), venda},
        {QStringLiteral("modalidade"), 3},
        {QStringLiteral("modalidade_ST"), 0},
        {QStringLiteral("origem"), 0},
        {QStringLiteral("desconto"), 0.0},
        {QStringLiteral("cstipi"), operacao.texto("produtos_cst_ipi")},
        {QStringLiteral("cst_pis_cofins"), operacao.texto("produtos_cst_pis_cofins")},
        {QStringLiteral("codigo_anp"), produto.texto("ANP")},
        // The item's value at cents, as the note's products total adds it.
        {QStringLiteral("VL_PROD"), ArredondaABNT(venda * qtde, 2)},
        {QStringLiteral("TOTAL_Vl_Prod"), ArredondaABNT(qtde * venda, 3)},
        {QStringLiteral("ICMS_Incluir_IPI_na_BC_ICMS"), false},
    };
    for (const char* zero : {"ibpt_aliq_tributos",
                             "VL_Frete_Distribuido",
                             "VL_Despesas_Distribuido",
                             "ICMS_ALIQ",
                             "ICMS_VL",
                             "ICMS_VBC",
                             "VL_BC_ICMS_ST",
                             "VL_ICMS_ST",
                             "VL_RED_BC",
                             "VL_IPI",
                             "IPI_Aliquota",
                             "PIS_Aliquota",
                             "COFINS_Aliquota",
                             "pICMSST",
                             "pMVAST",
                             "pRedBCST",
                             "pRedBC",
                             "VL_PIS",
                             "VL_COFINS",
                             "ICMS_Destinatario_aliq",
                             "FCP_Aliq",
                             "FCP_Vl",
                             "PARTILHA_Perc_Origem",
                             "PARTILHA_Perc_Destino",
                             "ICMS_Vl_ICMS_Destinatario",
                             "IBPT_Vl_Tributos",
                             "VL_DESCONTO",
                             "vICMSUFDest",
                             "vICMSUFRemet",
                             "vBCSTRet",
                             "vICMSSTRet",
                             "pST"})
        c.append({QLatin1String(zero), 0.0});
    return c;
}

} // namespace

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

void ProcessarRetornoNFe(const QDate& inicio, const QDate& fim, const QStringList& saidas, const QStringList& vendas)
{
    const QSet<QString> saida = Linhas(saidas);
    const QSet<QString> venda = Linhas(vendas);
    Diferencas lista(ProdutosAtivos());

    const Leitura nfe =
        Ler(QStringLiteral("select nfe1.codigo,nfe1.qtde,nfe1.cfop_completa,nfe1.valor from nfe1,nfe "
                           "where nfe.numero=nfe1.numero and nfe.dEmi>=? and nfe.dEmi<=? and nfe.enviada=true "
                           "and nfe.cancelada<>true and nfe.inutilizada<>true order by nfe.numero,nfe1.")
                + QLatin1String(SchemaManifest::kSurrogateKey),
            {inicio, fim});
    for (const Row& row : nfe.rs.rows) {
        const LinhaLida i = nfe.linha(row);
        const QString cfop = i.texto("cfop_completa").trimmed();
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
    for (const Row& row : nfce.rs.rows) {
        const LinhaLida i = nfce.linha(row);
        lista.Somar(i.inteiro("codigo"), -i.numero("qtde"), i.numero("valor"));
    }

    DataSet& t = TabelaRetornoNFe();
    t.DisableControls();
    t.Close();
    t.CreateTable();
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

std::vector<int> EmitirNotasRetornoNFe(int modelo, const DestinatarioDaNotaRetorno& destinatario)
{
    std::vector<int> documentos;
    const Leitura operacaoLida = Ler(QStringLiteral("select * from operacao where codigo=?"), {modelo});
    const LinhaLida operacao = operacaoLida.primeira();
    auto novo = [&]() -> bool {
        const std::optional<int> numero = NovaNFeDaOperacao(modelo);
        if (!numero)
            return false;
        const QVariant cnpj =
            dm().dbdados.SelectValue(QStringLiteral("select cnpj from nfe where numero=?"), {*numero});
        if (cnpj.toString().trimmed().isEmpty() && destinatario)
            destinatario(*numero);
        documentos.push_back(*numero);
        return true;
    };
    if (!operacao.existe() || !novo())
        return documentos;

    DataSet& lista = TabelaRetornoNFe();
    Database& banco = dm().dbdados;
    int contador = 0;
    for (lista.First(); !lista.Eof(); lista.Next()) {
        if (contador == kMaximoItensNFe) {
            RecalcularTotaisNFe(documentos.back());
            if (!novo())
                return documentos;
            contador = 0;
        }
        ++contador;
        if (lista.FieldByName(QStringLiteral("qtde")).AsFloat() <= 0)
            continue;
        const Leitura produtoLido =
            Ler(QStringLiteral("select p.un,p.ncm,p.CEST,p6.ANP from produtos p left join prod6 p6 "
                               "on p6.codigo=p.codigo where p.codigo=? and p.apagado<>true"),
                {lista.FieldByName(QStringLiteral("codigo")).AsInteger()});
        const LinhaLida produto = produtoLido.primeira();
        if (!produto.existe())
            continue;
        Transaction tx(banco);
        InserirLinhaNFe("nfe1", ItemRetorno(documentos.back(), contador, operacao, produto, lista));
        tx.commit();
    }
    RecalcularTotaisNFe(documentos.back());
    lista.First();
    return documentos;
}
