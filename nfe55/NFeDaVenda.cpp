/*
 * Turns a recorded sale into an NF-e document: the sale, its lines and its payments are read from
 * `cupom`, `cupom1` and `cupom2` and written as rows of `nfe`, `nfe1` and `nfe2`, then the editor
 * opens on the result. GerarNFeDasVendas does the whole run, while EmitirNFeDaUltimaVenda takes
 * the last sale from the terminal state and goes there when no document is found. ItensDaVenda
 * blends product, operation model and shop settings into each item. It reads the product from the
 * shared `tblprod` cursor, so that cursor has to be placed before each item is built.
 */
#include "nfe55/NFeDaVenda.h"

#include "core/AliquotaIBPT.h"
#include "core/Clock.h"
#include "core/DataSet.h"
#include "core/LinhaLida.h"
#include "core/LookupTables.h"
#include "core/ProductLookups.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/Vocabulary.h"
#include "core/udm.h"
#include "core/ui/Alerts.h"
#include "nfce/ReformaTributaria.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/TelasNFe.h"
#include "platform/sound/Sound.h"
#include "pos/DocumentoDaVenda.h"
#include "pos/TerminalState.h"
#include "nfe55/LeituraNFe.h"

#include <optional>

namespace {

using leituranfe::Verdadeiro;

// The first text that is not empty (blanks count as nothing), else "".
QString Primeiro(std::initializer_list<QString> textos)
{
    for (const QString& t : textos)
        if (!t.trimmed().isEmpty())
            return t.trimmed();
    return {};
}

// What the items take from the operation model and the shop's settings.
class ItensDaVenda {
public:
    // The model's row must outlive the items.
    ItensDaVenda(const LinhaLida& operacao, const ConfignfSettings& confignf, double descontoPercentual)
        : operacao_(operacao), confignf_(confignf), desconto_(descontoPercentual),
          ignorarProd6_(Verdadeiro(operacao.valor("produtosignorarprod6"))), reforma_(ReformaTributariaAtiva())
    {}

    // The item row of a sale line whose product tblprod stands on.
    ColunasNFe Item(int numero, int posicao, const LinhaLida& linha) const;

private:
    // The model's code when it overrides the product's (produtosignorarprod6).
    QString Codigo(const QString& doProduto, const char* doModelo, const QString& padrao) const
    {
        const QString modelo = operacao_.texto(doModelo).trimmed();
        const QString codigo = Primeiro({doProduto, modelo, padrao});
        // With the flag on, a model code that is not blank wins; otherwise the order is product,
        // model, default. For product 5102 and model 5405 the result is 5405 with the flag on and
        // 5102 with it off. A blank product gives 5405 either way, and the default is used only
        // when both are blank.
        return ignorarProd6_ && !modelo.isEmpty() ? modelo : codigo;
    }
    void Reforma(ColunasNFe& c, int codigo) const;

    LinhaLida operacao_;
    // Held by reference, so the settings must outlive this object. GerarNFeDasVendas keeps them as
    // a local declared before it.
    const ConfignfSettings& confignf_;
    // A percentage, not an amount, and the same one for each item of the document.
    double desconto_;
    bool ignorarProd6_;
    // Read once at construction, so all items of one document carry the same set of columns.
    bool reforma_;
};

// Three sources meet here: quantity, price and barcode come from the sale line, description, unit
// and NCM from the row `tblprod` stands on, and tax data from `prod6`. Nothing here moves or
// checks the cursor. If it stood on another product, the item would mix that product's description
// with this line's code and price.
ColunasNFe ItensDaVenda::Item(int numero, int posicao, const LinhaLida& linha) const
{
    DataSet& produto = tblprod();
    auto campo = [&produto](const char* c) { return produto.FieldByName(QLatin1String(c)).AsString(); };
    const int codigo = linha.inteiro("codigo");
    const Leitura prod6Lida = Ler(QStringLiteral("select * from prod6 where codigo=?"), {codigo});
    const LinhaLida prod6 = prod6Lida.primeira();
    // Whether the product has a CEST picks which pair of shop defaults (CFOP and CSOSN) applies,
    // and it matters only when neither product nor model gives the code.
    const bool comCest = !campo("CEST").trimmed().isEmpty();

    const double qtde = linha.numero("qtde");
    const double unitario = linha.numero("valor_bruto_unitario");
    // The text is tested rather than the number, so a product rate stored as 0 stays 0 and only a
    // blank one takes the shop's rate. COFINS follows the same rule.
    const double pis =
        prod6.texto("pis").trimmed().isEmpty() ? confignf_.get(ConfignfField::PIS_Aliquota) : prod6.numero("pis");
    const double cofins = prod6.texto("cofins").trimmed().isEmpty() ? confignf_.get(ConfignfField::COFINS_Aliquota)
                                                                    : prod6.numero("cofins");
    const QString ncmProduto = campo("ncm").trimmed();
    const double aliquotaIBPT = AliquotaIBPT(ncmProduto);
    // An NCM for which no rate above zero is found takes the shop's general rate instead.
    const double tributos = aliquotaIBPT > 0 ? aliquotaIBPT : confignf_.get(ConfignfField::tributos_nacionais);
    const double pDifModelo = operacao_.numero("produtospdif");
    const double pDifProduto = prod6.numero("pDif");
    // Unlike in Codigo, the model is no fallback here: it counts only with the flag on and a value
    // above 0. With the flag on, model 0 and product 20 give 20; with it off, model 30 and product
    // 0 give 0.
    const double pdif = ignorarProd6_ && pDifModelo > 0 ? pDifModelo : pDifProduto > 0 ? pDifProduto : 0;
    const QString un = campo("un").trimmed();

    // `valor` and `VL_PROD` both receive the unit price, not the line total, because the totals
    // are left to CalcularItensNFe once the rows are stored. The IPI code does not go through
    // Codigo: it is the model's or "53", whatever the product says.
    ColunasNFe c{
        {QStringLiteral("numero"), numero},
        {QStringLiteral("item"), posicao},
        {QStringLiteral("codigo"), codigo},
        {QStringLiteral("cfop"),
         Codigo(prod6.texto("cfop"), "produtos_cfop",
                confignf_.get(comCest ? ConfignfField::NFCe_CFOP_Com_ST : ConfignfField::NFCe_CFOP_Sem_ST))},
        {QStringLiteral("ref"), campo("ref")},
        {QStringLiteral("barra"), linha.texto("barra")},
        {QStringLiteral("descricao"), campo("descricao")},
        {QStringLiteral("un"), un.isEmpty() ? QStringLiteral("UN") : un},
        {QStringLiteral("informacoes"), QString()},
        {QStringLiteral("qtde"), qtde},
        {QStringLiteral("valor"), unitario},
        {QStringLiteral("VL_PROD"), unitario},
        {QStringLiteral("desconto"), desconto_},
        {QStringLiteral("csosn"),
         Codigo(prod6.texto("cst_icms"), "produtos_csosn",
                confignf_.get(comCest ? ConfignfField::NFCe_CSOSN_Com_ST : ConfignfField::NFCe_CSOSN_Sem_ST))},
        {QStringLiteral("modalidade"), 3},
        {QStringLiteral("modalidade_ST"), 3},
        {QStringLiteral("ncm"), ncmProduto.isEmpty() ? confignf_.get(ConfignfField::NCM_Padrao) : ncmProduto},
        {QStringLiteral("cstipi"), Primeiro({operacao_.texto("produtos_cst_ipi"), QStringLiteral("53")})},
        {QStringLiteral("cst_pis_cofins"),
         Codigo(prod6.texto("cst_pis_cofins"), "produtos_cst_pis_cofins",
                Primeiro({confignf_.get(ConfignfField::PIS_COFINS_CST), QStringLiteral("07")}))},
        {QStringLiteral("codigo_anp"), QString()},
        {QStringLiteral("origem"), 0},
        {QStringLiteral("VL_Frete_Distribuido"), 0.0},
        {QStringLiteral("VL_Despesas_Distribuido"), 0.0},
        {QStringLiteral("PIS_Aliquota"), pis},
        {QStringLiteral("COFINS_Aliquota"), cofins},
        {QStringLiteral("pRedBC"), prod6.valor("red_bc")},
        {QStringLiteral("ICMS_ALIQ"), prod6.valor("icms")},
        {QStringLiteral("cBenef"), prod6.texto("cBenef")},
        {QStringLiteral("pdif"), pdif},
        {QStringLiteral("vBCSTRet"), prod6.valor("vBCSTRet")},
        {QStringLiteral("pST"), prod6.valor("pST")},
        {QStringLiteral("vICMSSTRet"), prod6.valor("vICMSSTRet")},
        {QStringLiteral("ibpt_aliq_tributos"), tributos},
    };
    // Added only with the reform on, so otherwise the insert does not name these columns at all.
    if (reforma_)
        Reforma(c, codigo);
    return c;
}

void ItensDaVenda::Reforma(ColunasNFe& c, int codigo) const
{
    // Zero counts as "not given" for `aliqibsuf` and `aliqcbs`, which then become 0.1 and 0.9, and
    // blank CBS codes become "000" and "000001". The remaining values, `aliqibsmun` among them,
    // pass through as read, zero included.
    const TributacaoReforma r = LerTributacaoReforma(codigo);
    c += ColunasNFe{
        {QStringLiteral("cstis"), r.cstis},
        {QStringLiteral("cclasstribis"), r.cclasstribis},
        {QStringLiteral("aliqis"), r.aliqis},
        {QStringLiteral("aliqisespec"), r.aliqisespec},
        {QStringLiteral("cstcbs"), r.cstcbs.isEmpty() ? QStringLiteral("000") : r.cstcbs},
        {QStringLiteral("cclasstribcbs"), r.cclasstribcbs.isEmpty() ? QStringLiteral("000001") : r.cclasstribcbs},
        {QStringLiteral("aliqibsuf"), r.aliqibsuf != 0 ? r.aliqibsuf : 0.1},
        {QStringLiteral("aliqdifibsuf"), r.aliqdifibsuf},
        {QStringLiteral("vldevtribibsuf"), r.vldevtribibsuf},
        {QStringLiteral("aliqredibsuf"), r.aliqredibsuf},
        {QStringLiteral("aliqefetibsuf"), r.aliqefetibsuf},
        {QStringLiteral("aliqibsmun"), r.aliqibsmun},
        {QStringLiteral("aliqdifibsmun"), r.aliqdifibsmun},
        {QStringLiteral("vldevtribibsmun"), r.vldevtribibsmun},
        {QStringLiteral("aliqredibsmun"), r.aliqredibsmun},
        {QStringLiteral("aliqefetibsmun"), r.aliqefetibsmun},
        {QStringLiteral("aliqcbs"), r.aliqcbs != 0 ? r.aliqcbs : 0.9},
        {QStringLiteral("aliqdifcbs"), r.aliqdifcbs},
        {QStringLiteral("aliqefetcbs"), r.aliqefetcbs},
        {QStringLiteral("vldevtribcbs"), r.vldevtribcbs},
        {QStringLiteral("aliqredcbs"), r.aliqredcbs},
    };
}

// The sale with its client's data (the recipient).
Leitura LerVenda(int venda)
{
    // The left join keeps a sale whose client is not registered, with the client columns null.
    // `cli.numero` is renamed because the sale has its own `numero`, and the names `nro` and
    // `telefone` are those of the `nfe` columns, which lets the caller copy most fields by name.
    return Ler(QStringLiteral("select c.*,cli.cnpj,cli.cep,cli.endereco,cli.numero as nro,cli.complemento,cli.bairro,"
                              "cli.cidade,cli.uf,cli.fone as telefone,cli.ie,cli.nome,cli.email,cli.email_nfe "
                              "from cupom c left join cliente cli on cli.codigo=c.codigo where c.numero=?"),
               {venda});
}

void Recusa(const QString& texto)
{
    currentSound().beep();
    MostraAlerta(texto, 0);
}

// The sale's payments as the document's installments, so that the note tells
// the authority how the goods were paid: one per payment, in the order paid,
// its value what it settled of the sale (the change already off the cash),
// due when the sale fixed it but never before the day the document is made
// (a note's installment may not fall before its issue).
void ParcelasDaVenda(int numero, int venda)
{
    const Leitura pagamentos = Ler(
        QStringLiteral("select forma,coalesce(valor,liquido) as pago,venc from cupom2 where numero=? order by qv_id"),
        {venda});
    // Taken once, so all installments are measured against the same day even if midnight passes
    // during the loop.
    const QDate hoje = Clock::today();
    int parcela = 0;
    for (const Row& r : pagamentos.rs.rows) {
        const LinhaLida p = pagamentos.linha(r);
        // Skipped before the counter moves, so the numbering has no gaps: payments of 50, 0 and 30
        // become "001" with 50 and "002" with 30.
        if (p.numero("pago") <= 0)
            continue;
        const QDate venc = p.valor("venc").toDate();
        // A missing date is not valid and becomes today. With today at 10 March, a due date of 5
        // March is stored as 10 March and one of 9 April is kept.
        InserirLinhaNFe("nfe2", {{QStringLiteral("numero"), numero},
                                 {QStringLiteral("dup"), ZerosAEsquerda(++parcela, 3)},
                                 {QStringLiteral("venc"), venc.isValid() && venc > hoje ? venc : hoje},
                                 {QStringLiteral("valor"), p.numero("pago")},
                                 {QStringLiteral("forma"), p.texto("forma")}});
    }
}

// The document made from the sale that still stands, when there is one.
std::optional<std::pair<int, bool>> DocumentoDaVenda(int venda)
{
    // Leaving out cancelled and voided documents is what lets a sale whose NF-e was cancelled
    // receive a new one. If several stand, the lowest `numero` is taken. The bool returned with it
    // is `enviada`.
    const Leitura lida = Ler(QStringLiteral("select numero,enviada from nfe where cupom=? and cancelada<>true and "
                                            "inutilizada<>true order by numero"),
                             {venda});
    if (lida.rs.rows.empty())
        return std::nullopt;
    const LinhaLida d = lida.primeira();
    return std::make_pair(d.inteiro("numero"), Verdadeiro(d.valor("enviada")));
}

} // namespace

bool ExisteModeloNFeDeSaida()
{
    // A model without a stored effect counts as 0, that is, as an exit.
    return dm().dbdados
               .SelectValue(QStringLiteral("select count(*) from operacao where "
                                           "coalesce(efeito_entrada_saida,0)=0"))
               .toInt()
           > 0;
}

bool GerarNFeDasVendas(int venda, std::optional<int> modelo)
{
    // One sale, one document: goods an NFC-e declared are not declared again.
    if (VendaTemNFCe(venda)) {
        currentSound().beep();
        MostraAlerta2(QStringLiteral("Esta venda já tem NFCe emitida !"),
                      QStringLiteral("Cancele a NFCe antes de emitir a NFe desta venda."), std::nullopt, 0);
        return false;
    }
    if (const auto feito = DocumentoDaVenda(venda)) {
        if (feito->second) {
            Recusa(QStringLiteral("Esta nota já foi emitida ou inutilizada !"));
        } else {
            AbrirEditorNFe(feito->first, venda);
        }
        // True even when the document was only refused as already sent, since the result tells
        // whether the sale has a document, not whether a new one was made.
        return true;
    }
    // Asked only after both checks above, so the operator never picks a model for a sale that
    // cannot get a new document.
    if (!modelo)
        modelo = EscolherOperacaoNFe();
    if (!modelo)
        return false;
    // Made before the transaction below opens, because its `numero` is the key of each row written
    // there.
    const std::optional<int> numero = NovaNFeDaOperacao(*modelo);
    if (!numero) {
        Recusa(QStringLiteral("Não foi possível gerar a NFe para edição !"));
        return false;
    }
    const Leitura vendaLida = LerVenda(venda);
    const LinhaLida cupom = vendaLida.primeira();
    const Leitura operacaoLida = Ler(QStringLiteral("select * from operacao where codigo=?"), {*modelo});
    const ConfignfSettings confignf(dm().dbdados);
    // Discount and rounding are turned into one percentage of the products: with products of 200,
    // a discount of 15 and a rounding of 5, each item gets 10%.
    const double produtos = cupom.numero("produtos");
    // A sale without products has no discount to share (not a division by zero).
    const double desconto =
        produtos != 0 ? (cupom.numero("desconto") + cupom.numero("arredondamento")) / produtos * 100 : 0;
    const ItensDaVenda itens(operacaoLida.primeira(), confignf, desconto);

    Database& banco = dm().dbdados;
    Transaction tx(banco);
    // This link is what DocumentoDaVenda searches for, so a later request for the same sale finds
    // this document instead of making a second one.
    AtualizarLinhaNFe(*numero, {{QStringLiteral("cupom"), venda}});
    const QString cliente = cupom.texto("codigo").trimmed();
    // A blank client code or code 1 leaves the recipient as the model's header has it.
    if (!cliente.isEmpty() && cliente != u"1") {
        ColunasNFe destinatario{{QStringLiteral("codigo"), cupom.valor("codigo")}};
        for (const char* coluna :
             {"cnpj", "cep", "endereco", "nro", "complemento", "bairro", "cidade", "uf", "telefone", "ie", "nome"})
            destinatario.append({QLatin1String(coluna), cupom.texto(coluna)});
        // The address kept for NF-e comes first; the general one is used only when that is blank.
        destinatario.append({QStringLiteral("email"), Primeiro({cupom.texto("email_nfe"), cupom.texto("email")})});
        destinatario.append({QStringLiteral("Total_ICMSTot_vFrete"), cupom.numero("vl_frete")});
        AtualizarLinhaNFe(*numero, destinatario);
    }
    const Leitura linhas = Ler(QStringLiteral("select * from cupom1 where numero=? order by item"), {venda});
    int posicao = 0;
    for (const Row& r : linhas.rs.rows) {
        const LinhaLida linha = linhas.linha(r);
        // Counted before the product lookup, so a skipped line leaves a gap: if the second of
        // three products is gone, the items are 1 and 3. The lookup that follows also places
        // `tblprod` on the product, which Item then reads, so the two calls must stay in this
        // order.
        ++posicao;
        // A product deleted since the sale is left out; its position stays unused.
        if (LocalizaProdutoPorCodigo(linha.texto("codigo")))
            InserirLinhaNFe("nfe1", itens.Item(*numero, posicao, linha));
    }
    // Their values computed as the item form computes them, on the
    // recipient's terms.
    CalcularItensNFe(*numero);
    // These amounts come from the sale's payments, not from the item values just computed.
    ParcelasDaVenda(*numero, venda);
    tx.commit();
    // Refreshed after the commit, so that the tables and the editor show the finished document.
    AtualizarTabelasNFe(*numero);
    AbrirEditorNFe(*numero, venda);
    return true;
}

bool EmitirNFeDaUltimaVenda(std::optional<int> modelo)
{
    const int venda = terminal().numero_da_ultima_venda;
    if (venda <= 0) {
        Recusa(QStringLiteral("Não foi feito venda ainda depois que o sistema foi iniciado !"));
        return false;
    }
    const QVariant nfe =
        dm().dbdados.SelectValue(QStringLiteral("select NFe_numero from cupom where numero=?"), {venda});
    // Without a number on the sale there is nothing to search by, so the usual path decides,
    // including its own search by `nfe.cupom`.
    if (nfe.isNull() || nfe.toString().trimmed().isEmpty())
        return GerarNFeDasVendas(venda, modelo);
    // The sale keeps the NF-e number of its document: the document is found
    // by that number and the series, a voided number's row only when no
    // other row carries it.
    const ConfignfSettings confignf(dm().dbdados);
    const int serie = confignf.isEmpty(ConfignfField::NFE_Serie) ? 1 : confignf.get(ConfignfField::NFE_Serie);
    const Leitura documentos =
        Ler(QStringLiteral("select numero,enviada,inutilizada from nfe where nNF=? and serie=? order by numero"),
            {nfe.toInt(), serie});
    std::optional<int> achado;
    bool emitida = false;
    for (const Row& r : documentos.rs.rows) {
        const LinhaLida d = documentos.linha(r);
        const bool inutilizada = Verdadeiro(d.valor("inutilizada"));
        // The first row is taken provisionally and a voided one never replaces it. With row 10
        // voided and row 12 not, 10 is taken first, then 12 replaces it and ends the loop. With
        // only voided rows, the first stays.
        if (achado && inutilizada)
            continue;
        achado = d.inteiro("numero");
        // A voided number is treated as issued, so it is refused below rather than opened for
        // editing.
        emitida = inutilizada || Verdadeiro(d.valor("enviada"));
        if (!inutilizada)
            break;
    }
    if (achado && emitida) {
        Recusa(QStringLiteral("Esta nota já foi emitida ou inutilizada !"));
        return true;
    }
    if (achado) {
        AbrirEditorNFe(*achado, venda);
        return true;
    }
    {
        // The sale's number leads to no document, so it is cleared and committed first;
        // GerarNFeDasVendas then starts from a sale without a number and opens its own
        // transaction.
        Transaction tx(dm().dbdados);
        dm().dbdados.Exec(QStringLiteral("update cupom set NFe_numero=null where numero=?"), {venda});
        tx.commit();
    }
    return GerarNFeDasVendas(venda, modelo);
}
