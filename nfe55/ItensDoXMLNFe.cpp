/*
 * Moves the items of a recorded NF-e in two directions, with the table nfe1 in the middle.
 * RemontarItensNFe rebuilds a document's item rows from its archived XML, and
 * CarregarItensNFeNaVenda turns such rows into lines of the sale in progress, adding unknown
 * products to the catalogue on the way. Reading the XML goes through the shared NF-e component, so
 * whatever notes it held before are dropped.
 */
#include "nfe55/ItensDoXMLNFe.h"

#include "core/AbntRounding.h"
#include "core/AliquotaIBPT.h"
#include "core/Clock.h"
#include "core/DocumentChecks.h"
#include "core/LanFiles.h"
#include "core/LinhaLida.h"
#include "core/ProductLookups.h"
#include "core/SettingsRow.h"
#include "core/TextRoutines.h"
#include "core/Transaction.h"
#include "core/udm.h"
#include "fiscal/base/DFeConversao.h"
#include "fiscal/nfe/ConversaoNFe.h"
#include "fiscal/services/NotasFiscais.h"
#include "fiscal/services/QvNFe.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/LinhaNaVenda.h"
#include "nfe55/LeituraNFe.h"
#include "nfe55/TabelasNFe.h"
#include "payments/udmfiscal.h"
#include "pos/SaleTables.h"
#include "pos/TerminalState.h"

namespace {

using leituranfe::Q;
// The component's money type becomes a plain number here, as the item row and the discount
// arithmetic take doubles.
double V(const qvfiscal::Currency& c) { return c.toDouble(); }

// The note of the archived file, or null.
const qvfiscal::NotaFiscal* NotaDoArquivo(const QString& arquivo)
{
    qvfiscal::TNotasFiscais& notas = dmfiscal().nfe().NotasFiscais();
    // Cleared before the checks, so the component is left without the earlier notes even when no
    // file is found. The pointer returned below belongs to this list and is good only until the
    // list changes again.
    notas.Clear();
    if (arquivo.isEmpty())
        return nullptr;
    const QString texto = LeTextoServidor(PastaXMLNFe(), arquivo);
    // An unreadable or empty file, text the component cannot load and a file without notes all end
    // the same way, as null, and the caller then keeps the existing rows.
    if (texto.isEmpty() || !notas.LoadFromString(texto.toStdString()) || notas.Count() == 0)
        return nullptr;
    return &notas.Items(0);
}

// Writes one item of the note as a row of nfe1. The amounts come from the XML as they were issued
// and are not recomputed, while the product code and the approximate-tax rate are looked up again,
// by reference and by NCM.
void InsereItem(int numero, int item, const qvfiscal::TDetCollectionItem& det, bool regimeNormal)
{
    const qvfiscal::TProd& p = det.Prod;
    const qvfiscal::TImposto& imp = det.Imposto;
    const qvfiscal::TICMS& icms = imp.ICMS;
    // Stored twice: a CFOP of 5102 goes whole into cfop_completa and as "102", without its first
    // digit, into cfop.
    const QString cfop = Q(p.CFOP);
    const double vProd = V(p.vProd);
    // The XML states the discount only as an amount, so the row's percentage is derived from it:
    // 10.00 off a vProd of 200.00 gives 5. An item with a zero vProd gets 0, which avoids the
    // division.
    const double vDesc = V(p.vDesc);
    // The regime decides which of the two ICMS codes is read, as both share the column csosn: the
    // CST in the normal regime, the CSOSN otherwise.
    InserirLinhaNFe(
        "nfe1", {{QStringLiteral("numero"), numero},
                 {QStringLiteral("item"), item},
                 {QStringLiteral("codigo"), CodigoPelaReferencia(Q(p.cProd))},
                 {QStringLiteral("cfop"), cfop.mid(1, 3)},
                 {QStringLiteral("cfop_completa"), cfop},
                 {QStringLiteral("ref"), Q(p.cProd)},
                 {QStringLiteral("barra"), Q(p.cEAN)},
                 {QStringLiteral("descricao"), Q(p.xProd)},
                 {QStringLiteral("un"), Q(p.uCom)},
                 {QStringLiteral("informacoes"), Q(det.infAdProd)},
                 {QStringLiteral("qtde"), V(p.qCom)},
                 {QStringLiteral("valor"), p.vUnCom},
                 {QStringLiteral("desconto"), vProd != 0 ? vDesc / vProd * 100 : 0.0},
                 {QStringLiteral("VL_DESCONTO"), vDesc},
                 {QStringLiteral("csosn"),
                  regimeNormal ? Q(qvfiscal::CSTIcmsParaTexto(icms.CST)) : Q(qvfiscal::CSOSNIcmsParaTexto(icms.CSOSN))},
                 {QStringLiteral("modalidade"), Q(qvfiscal::DeterminacaoBaseIcmsParaTexto(icms.modBC)).toInt()},
                 {QStringLiteral("modalidade_ST"), Q(qvfiscal::DeterminacaoBaseIcmsSTParaTexto(icms.modBCST)).toInt()},
                 {QStringLiteral("ncm"), Q(p.NCM)},
                 {QStringLiteral("cstipi"), Q(qvfiscal::CstIpiParaTexto(imp.IPI.CST))},
                 {QStringLiteral("cst_pis_cofins"), Q(qvfiscal::CSTPisParaTexto(imp.PIS.CST))},
                 {QStringLiteral("codigo_anp"), p.comb.cProdANP != 0 ? QString::number(p.comb.cProdANP) : QString()},
                 {QStringLiteral("ibpt_aliq_tributos"), AliquotaIBPT(Q(p.NCM))},
                 {QStringLiteral("origem"), static_cast<int>(icms.orig)},
                 {QStringLiteral("VL_Frete_Distribuido"), V(p.vFrete)},
                 {QStringLiteral("VL_Despesas_Distribuido"), V(p.vOutro)},
                 {QStringLiteral("ICMS_ALIQ"), V(icms.pICMS)},
                 {QStringLiteral("ICMS_VL"), V(icms.vICMS)},
                 {QStringLiteral("ICMS_VBC"), V(icms.vBC)},
                 {QStringLiteral("VL_PROD"), vProd},
                 {QStringLiteral("TOTAL_Vl_Prod"), vProd},
                 {QStringLiteral("VL_BC_ICMS_ST"), V(icms.vBCST)},
                 {QStringLiteral("VL_ICMS_ST"), V(icms.vICMSST)},
                 {QStringLiteral("VL_RED_BC"), V(icms.pRedBC)},
                 {QStringLiteral("VL_IPI"), V(imp.IPI.vIPI)}});
}

} // namespace

// Replaces the items of the document with those of its sent XML and returns whether the XML could
// be used. Without a usable file the rows stay as they are and false comes back, but the totals
// are recalculated all the same.
bool RemontarItensNFe(int numero)
{
    const QString arquivo =
        dm().dbdados.SelectValue(QStringLiteral("select Arquivo_XML_Enviado from nfe where numero=?"), {numero})
            .toString()
            .trimmed();
    const qvfiscal::NotaFiscal* nota = NotaDoArquivo(arquivo);
    if (nota) {
        const qvfiscal::TNFe& nfe = nota->NFe();
        const bool regimeNormal = ConfignfSettings(dm().dbdados).integer(QStringLiteral("modalidade")) != 0;
        Database& banco = dm().dbdados;
        // The old rows are deleted and the new ones inserted under one commit, so the document is
        // not stored with only part of its items.
        Transaction tx(banco);
        banco.Exec(QStringLiteral("delete from nfe1 where numero=?"), {numero});
        const QString documento = Q(nfe.Dest.CNPJCPF).trimmed();
        // The client table is searched by the punctuated number, while the XML carries bare
        // digits: 11 are formatted as a CPF, 14 as a CNPJ, and any other length is searched as it
        // stands.
        const QString formatado = documento.size() == 11   ? FormataCPF(documento)
                                  : documento.size() == 14 ? FormataCNPJ(documento)
                                                           : documento;
        // When several clients share the number, the lowest code is taken. No recipient number, or
        // no match, gives null.
        const QVariant cliente =
            formatado.isEmpty()
                ? QVariant()
                : banco.SelectValue(QStringLiteral("select min(codigo) from cliente where cnpj=?"), {formatado});
        ColunasNFe cabecalho{{QStringLiteral("nNF"), nfe.Ide.nNF}};
        // The client code is written only when one was found, so a failed lookup does not erase
        // the one already on the document.
        if (!cliente.isNull())
            cabecalho.append({QStringLiteral("codigo"), cliente.toInt()});
        AtualizarLinhaNFe(numero, cabecalho);
        // Rows are numbered from 1 in the order of the XML.
        for (int i = 0; i < nfe.Det.Count(); ++i)
            InsereItem(numero, i + 1, nfe.Det[i], regimeNormal);
        tx.commit();
    }
    // Runs after the commit, so that the totals are taken from the new rows.
    RecalcularTotaisNFe(numero);
    return nota != nullptr;
}

// Adds each item of the document to the sale and returns how many were added, 0 for a document
// without items. Nothing here empties the sale first, so lines already in it are not removed by
// this routine.
int CarregarItensNFeNaVenda(int numero)
{
    const Leitura itens = Ler(QStringLiteral("select * from nfe1 where numero=?") + OrdemDasLinhasNFe(), {numero});
    Database& banco = dm().dbdados;
    int carregados = 0;
    for (const Row& r : itens.rs.rows) {
        const LinhaLida i = itens.linha(r);
        const int codigoDoItem = i.inteiro("codigo");
        Leitura produto = Ler(QStringLiteral("select codigo,venda,custo,linha,marca,Tipo_Produto,CEST from produtos "
                                             "where codigo=?"),
                              {codigoDoItem});
        // An item whose product code is not in the catalogue gets a product made from its own
        // texts, unit price and NCM, with cost and stock at zero.
        if (!produto.primeira().existe()) {
            // The engine numbers the product: the barcode counter may name a
            // code the catalogue already has.
            Transaction tx(banco);
            const int novo =
                banco
                    .SelectValue(QStringLiteral("insert into produtos (descricao,un,barra,ref,custo,venda,"
                                                "valor_minimo_de_venda,qtde,origem,ncm,cest,balanca,"
                                                "data_hora_ultima_alteracao) values (?,?,?,?,0,?,0,0,0,?,?,false,?) "
                                                "returning codigo"),
                                 {RemoveAcentos(i.texto("descricao")), RemoveAcentos(i.texto("un")),
                                  RemoveAcentos(i.texto("barra")), i.texto("ref"), i.numero("valor"), i.texto("ncm"),
                                  QString(), Clock::now()})
                    .toInt();
            tx.commit();
            // Read back with the same query as an existing product, so that the code below treats
            // both cases alike.
            produto = Ler(QStringLiteral("select codigo,venda,custo,linha,marca,Tipo_Produto,CEST from produtos "
                                         "where codigo=?"),
                          {novo});
        }
        // From here the item and the product are merged: texts, quantity, price and tax codes come
        // from the document, while cost, line, brand and product type come from the catalogue.
        const LinhaLida p = produto.primeira();
        LinhaParaVenda l;
        l.codigo = p.inteiro("codigo");
        l.barra = i.texto("barra");
        l.ref = i.texto("ref");
        l.descricao = i.texto("descricao");
        l.un = i.texto("un");
        l.ncm = i.texto("ncm");
        l.qtde = i.numero("qtde");
        l.valor = i.numero("valor");
        l.tributoPercentual = i.numero("ibpt_aliq_tributos");
        l.tributoValor = i.numero("IBPT_Vl_Tributos");
        l.csosnCst = i.texto("csosn");
        l.cfop = i.texto("cfop");
        l.cstPisCofins = i.texto("cst_pis_cofins");
        // The catalogue's current price, kept beside the document's price in l.valor; the two
        // differ when the price has changed since the note or was negotiated.
        l.valorOriginal = p.numero("venda");
        l.custo = p.numero("custo");
        l.linha = p.texto("linha");
        l.marca = p.texto("marca");
        l.tipoProduto = p.inteiro("Tipo_Produto");
        // The code stored in the item row, which is not l.codigo when the product has just been
        // created.
        l.codigoDaUnidade = codigoDoItem;
        AcrescentarLinhaNaVenda(l);
        ++carregados;
    }
    // Refreshed once after the loop, not for each line.
    tblvenda().Refresh();
    return carregados;
}
