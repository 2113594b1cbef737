// The NF-e documents as rows: the table check, a new document from an
// operation model, the totals recomputation (shares, item numbers, the
// header and the XML agreeing), the document made from a recorded sale, and
// the rest of the sales screen's "NF-e" button, and one fiscal document per
// sale.
#include "core/DailyLog.h"
#include "core/FileRoutines.h"
#include "core/SchemaManifest.h"
#include "core/ValoresNFe.h"
#include "core/ui/ModalDialogs.h"
#include "nfe55/DocumentoNFe.h"
#include "nfe55/MontagemNFe.h"
#include "nfe55/NFeDaVenda.h"
#include "nfe55/TabelasNFe.h"
#include "pos/FinalizacaoVenda.h"
#include "tests/nfe55/NFeShopFixture.h"

#include <gtest/gtest.h>

using qvtest::DocumentoTeste;
using qvtest::Item;
using qvtest::Pago;
using qvtest::SaleCatalogue;
using qvtest::Venda;

namespace {

class DocumentoNFe : public qvtest::NFeShop {
protected:
    static QString log() { return LeArquivoTexto(DailyLog::fileFor(Clock::today())); }
    static std::string xml(int numero)
    {
        MontarNFe(numero);
        return notaFiscalNFe().XMLOriginal();
    }
    static QVariantList numeros(const QVariantList& valores)
    {
        QVariantList r;
        for (const QVariant& v : valores)
            r << v.toDouble();
        return r;
    }
};

} // namespace

TEST(ValoresNFe, DisplayValuesAndCodes)
{
    EXPECT_DOUBLE_EQ(ValorBrutoTotalItemNFe(3, 3.333).toDouble(), 10.0);
    EXPECT_DOUBLE_EQ(ValorLiquidoTotalItemNFe(3, 3.333, 10).toDouble(), 9.0);
    // The discount is taken from the gross value at 2 decimals, as the item
    // form shows it: 12,346 gives 12,35, whose 10 % is 1,235, 1,24 (not
    // 1,2346, 1,23); the rate counts with the 3 decimals the form shows.
    EXPECT_DOUBLE_EQ(ValorDescontoTotalItemNFe(3, 3.333, 10).toDouble(), 1.0);
    EXPECT_DOUBLE_EQ(ValorDescontoTotalItemNFe(1, 12.346, 10).toDouble(), 1.24);
    EXPECT_DOUBLE_EQ(ValorDescontoTotalItemNFe(1, 100, 3.33333).toDouble(), 3.33);
    EXPECT_DOUBLE_EQ(TotalTributosItemNFe(2, 50, 12.5), 12.5);
    for (const QVariant& zero :
         {QVariant(), QVariant(QString()), QVariant(-1), QVariant(QStringLiteral("-1")), QVariant(QStringLiteral("x"))})
        EXPECT_EQ(CodigoNFe(zero), 0) << zero.toString().toStdString();
    EXPECT_EQ(CodigoNFe(3), 3);
    EXPECT_EQ(CodigoNFe(QStringLiteral("2")), 2);
}

TEST_P(DocumentoNFe, TablesAndTheirDetailsFollowTheHeader)
{
    // The items of one product are listed through an index of their own.
    ASSERT_NE(SchemaManifest::table("nfe1")->index("codigo"), nullptr);
    const int a = documento(documentoSimples());
    DocumentoTeste outro = documentoSimples();
    outro.itens.push_back(item(SaleCatalogue::kQueijo, 2, 5));
    const int b = documento(outro);
    DataSet& nfe = TabelaNFe();
    nfe.Open();
    ASSERT_TRUE(nfe.Locate("numero", b));
    TabelaItensNFe().Open();
    EXPECT_EQ(TabelaItensNFe().RecordCount(), 2);
    nfe.Locate("numero", a);
    EXPECT_EQ(TabelaItensNFe().RecordCount(), 1);
    // A row appended while a header is current belongs to it.
    DataSet& parcelas = TabelaParcelasNFe();
    parcelas.Open();
    parcelas.Append();
    parcelas.FieldByName("valor").SetAsFloat(10);
    parcelas.Post();
    EXPECT_EQ(dm().dbdados.SelectValue("select numero from nfe2").toInt(), a);
}

TEST_P(DocumentoNFe, NewDocumentFromAnOperationModel)
{
    const std::optional<int> numero = NovaNFeDaOperacao(kModelo);
    ASSERT_TRUE(numero.has_value());
    const RowSet r = dm().dbdados.Select("select * from nfe where numero=?", {*numero});
    ASSERT_EQ(r.rows.size(), 1u);
    auto v = [&r](const char* c) { return r.rows.front().value(r.fieldIndex(QLatin1String(c))); };
    EXPECT_EQ(v("codigo_operacao").toInt(), kModelo);
    EXPECT_EQ(v("natOp").toString(), "VENDA DE MERCADORIA");
    EXPECT_EQ(v("nNF").toInt(), 0);
    EXPECT_EQ(v("cNF").toInt(), dm().dbdados.SelectValue("select movimento from sistema").toInt());
    EXPECT_EQ(v("dEmi").toDate(), Clock::today());
    EXPECT_TRUE(v("dSaiEnt").isNull());
    EXPECT_EQ(v("freteporcontade").toInt(), 1);
    EXPECT_EQ(v("codigotransp").toInt(), kCliente);
    EXPECT_EQ(v("nometransp").toString(), "CLIENTE COM LIMITE");
    // Carrier's street, number and complement joined, no trailing blanks.
    EXPECT_EQ(v("enderecotransp").toString(), "RUA DOIS 20 SALA 3");
    EXPECT_EQ(v("obs1").toString(), "DOCUMENTO EMITIDO POR ME");
    EXPECT_TRUE(v("tributos_transparencia_fiscal").toBool());
    EXPECT_TRUE(v("NFe_Consumidor_Final").toBool());
    // Freight and other expenses are part of the ICMS and ST bases.
    EXPECT_TRUE(v("incluir_frete_na_bcicms").toBool());
    EXPECT_TRUE(v("incluir_frete_na_bcicmsst").toBool());
    EXPECT_FALSE(v("enviada").toBool());
    EXPECT_EQ(v("serie").toInt(), 1);
    EXPECT_DOUBLE_EQ(v("Total_ICMSTot_vNF").toDouble(), 0);
    EXPECT_TRUE(log().contains(QStringLiteral(":NOVA NFe. PADRÃO 1 VENDA DE MERCADORIA NRO INTERNO %1:").arg(*numero)))
        << log().toStdString();

    // A model that does not exist writes nothing (its movement number is spent).
    const int movimento = dm().dbdados.SelectValue("select movimento from sistema").toInt();
    EXPECT_FALSE(NovaNFeDaOperacao(99).has_value());
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe").toInt(), 1);
    EXPECT_EQ(dm().dbdados.SelectValue("select movimento from sistema").toInt(), movimento + 1);
}

TEST_P(DocumentoNFe, RecomputationSharesRenumbersAndAgreesWithTheXml)
{
    // Freight of 10,00 over three items of the same value: the shares are
    // cents and the first item takes the cent left over.
    DocumentoTeste tres = documentoSimples();
    tres.nfe["Total_ICMSTot_vFrete"] = 10.0;
    tres.itens = {item(SaleCatalogue::kArroz, 1, 10), item(SaleCatalogue::kArroz, 1, 10),
                  item(SaleCatalogue::kArroz, 1, 10)};
    for (int i = 0; i < 3; ++i)
        tres.itens[i]["item"] = 7 - i;
    const int a = documento(tres);
    RecalcularTotaisNFe(a);
    EXPECT_EQ(numeros(itens("VL_Frete_Distribuido", a)), (QVariantList{3.34, 3.33, 3.33}));
    EXPECT_EQ(itens("item", a), (QVariantList{1, 2, 3}));
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vNF", a).toDouble(), 40);
    const std::string x = xml(a);
    EXPECT_NE(x.find("<vFrete>10.00</vFrete>"), std::string::npos) << x;
    EXPECT_NE(x.find("<vNF>40.00</vNF>"), std::string::npos);

    // The shares follow VL_PROD (a document made from a sale holds the unit
    // price there), whatever the quantities.
    DocumentoTeste precos = documentoSimples();
    precos.nfe["Total_ICMSTot_vFrete"] = 10.0;
    precos.itens = {item(SaleCatalogue::kArroz, 5, 1), item(SaleCatalogue::kArroz, 1, 4)};
    precos.itens[0]["VL_PROD"] = 1.0;
    precos.itens[1]["VL_PROD"] = 4.0;
    const int b = documento(precos);
    RecalcularTotaisNFe(b);
    EXPECT_EQ(numeros(itens("VL_Frete_Distribuido", b)), (QVariantList{2.0, 8.0}));

    // No items: the note is its freight.
    DocumentoTeste vazio = documentoSimples();
    vazio.nfe["Total_ICMSTot_vFrete"] = 10.0;
    vazio.itens.clear();
    const int c = documento(vazio);
    RecalcularTotaisNFe(c);
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vNF", c).toDouble(), 10);

    // A discount leaves the header's total and the XML's equal.
    DocumentoTeste desconto = documentoSimples();
    desconto.itens[0]["desconto"] = 5.0;
    const int d = documento(desconto);
    RecalcularTotaisNFe(d);
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vDesc", d).toDouble(), 5);
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vNF", d).toDouble(), 95);
    EXPECT_NE(xml(d).find("<vNF>95.00</vNF>"), std::string::npos);
}

TEST_P(DocumentoNFe, DocumentFromARecordedSale)
{
    dm().dbdados.Exec("insert into prod6 (codigo,red_bc,icms,pis,cofins,cst_icms) values (?,10,18,1.65,7.6,'101')",
                      {SaleCatalogue::kArroz});
    dm().dbdados.Exec("update produtos set apagado=true where codigo=?", {SaleCatalogue::kQueijo});
    qvtest::RecordedSale v = Venda(
        {Item(SaleCatalogue::kArroz, 5, 10), Item(SaleCatalogue::kQueijo, 1, 20), Item(SaleCatalogue::kMinimo, 2, 15)},
        {Pago(QStringLiteral("DINHEIRO"), 74)});
    v.cliente = kCliente;
    v.frete = 12.5;
    const int venda = record(v);
    dm().dbdados.Exec("update cupom set produtos=100,desconto=5,arredondamento=1 where numero=?", {venda});

    GerarNFeDasVendas(venda);
    ASSERT_EQ(editados.size(), 1u);
    const int numero = editados.front().first;
    EXPECT_EQ(editados.front().second, venda);
    // The client's data and the sale's freight; the deleted product's
    // position stays unused.
    EXPECT_EQ(coluna("nfe", "cnpj", numero).toString(), kCpf);
    EXPECT_EQ(coluna("nfe", "nro", numero).toString(), "20");
    EXPECT_EQ(coluna("nfe", "telefone", numero).toString(), "1122223333");
    EXPECT_EQ(coluna("nfe", "email", numero).toString(), "nfe@example.com");
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vFrete", numero).toDouble(), 12.5);
    EXPECT_TRUE(coluna("nfe", "incluir_frete_na_bcicms", numero).toBool());
    EXPECT_TRUE(coluna("nfe", "incluir_frete_na_bcicmsst", numero).toBool());
    EXPECT_EQ(itens("item", numero), (QVariantList{1, 3}));
    EXPECT_EQ(numeros(itens("desconto", numero)), (QVariantList{6.0, 6.0}));
    EXPECT_EQ(numeros(itens("VL_PROD", numero)), (QVariantList{10.0, 15.0}));
    EXPECT_EQ(numeros(itens("TOTAL_Vl_Prod", numero)), (QVariantList{50.0, 30.0}));
    EXPECT_EQ(numeros(itens("VL_DESCONTO", numero)), (QVariantList{3.0, 1.8}));
    // CSOSN 101: the product's rate is the Simples credit, over the
    // operation's value (50,00 less 6 % = 47,00 x 18 % = 8,46); the group
    // writes no ICMS base nor value, so neither do the columns and totals.
    EXPECT_EQ(numeros(itens("ICMS_VBC", numero)), (QVariantList{0.0, 0.0}));
    EXPECT_EQ(numeros(itens("ICMS_VL", numero)), (QVariantList{0.0, 0.0}));
    EXPECT_EQ(numeros(itens("pCredSN", numero)), (QVariantList{18.0, 0.0}));
    EXPECT_EQ(numeros(itens("vCredICMSSN", numero)), (QVariantList{8.46, 0.0}));
    EXPECT_EQ(itens("csosn", numero), (QVariantList{"101", "102"}));
    EXPECT_EQ(itens("cfop", numero), (QVariantList{"102", "102"}));
    EXPECT_EQ(itens("cst_pis_cofins", numero), (QVariantList{"07", "07"}));
    EXPECT_EQ(itens("cstipi", numero), (QVariantList{"53", "53"}));
    EXPECT_EQ(itens("descricao", numero).back().toString(), "PRODUTO COM MINIMO");
    // The sale's payment, 74,00 in cash, is the document's: due today (the
    // sale's day has passed; a note's installment may not fall before it).
    const RowSet parcelas =
        dm().dbdados.Select("select forma,valor,venc,dup from nfe2 where numero=? order by qv_id", {numero});
    ASSERT_EQ(parcelas.rows.size(), 1u);
    EXPECT_EQ(parcelas.rows[0].value(0).toString(), "DINHEIRO");
    EXPECT_DOUBLE_EQ(parcelas.rows[0].value(1).toDouble(), 74);
    EXPECT_EQ(parcelas.rows[0].value(2).toDate(), Clock::today());
    EXPECT_EQ(parcelas.rows[0].value(3).toString(), "001");

    // Built and checked as the transmission would, once numbered.
    dm().dbdados.Exec("update nfe set nNF=7 where numero=?", {numero});
    RecalcularTotaisNFe(numero);
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vBC", numero).toDouble(), 0);
    // 12,50 + 80,00 - 4,80.
    EXPECT_DOUBLE_EQ(coluna("nfe", "Total_ICMSTot_vNF", numero).toDouble(), 87.7);
    MontarNFe(numero);
    EXPECT_EQ(validar(), "");
    const std::string nota = notaFiscalNFe().XMLOriginal();
    EXPECT_NE(nota.find("<detPag><indPag>0</indPag><tPag>01</tPag><vPag>74.00</vPag></detPag>"), std::string::npos)
        << nota;

    // A sale to the anonymous consumer names no recipient; a sale without
    // products has no discount to share.
    editados.clear();
    qvtest::RecordedSale consumidor = Venda({Item(SaleCatalogue::kArroz, 1, 10)}, {Pago("DINHEIRO", 10)});
    consumidor.cliente = 1;
    const int venda2 = record(consumidor);
    dm().dbdados.Exec("update cupom set produtos=0,desconto=1 where numero=?", {venda2});
    GerarNFeDasVendas(venda2);
    ASSERT_EQ(editados.size(), 1u);
    EXPECT_TRUE(coluna("nfe", "cnpj", editados.front().first).toString().isEmpty());
    EXPECT_EQ(numeros(itens("desconto", editados.front().first)), (QVariantList{0.0}));

    // No model chosen: nothing is made.
    editados.clear();
    operacaoEscolhida.reset();
    const int antes = dm().dbdados.SelectValue("select count(*) from nfe").toInt();
    GerarNFeDasVendas(record(consumidor));
    EXPECT_TRUE(editados.empty());
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe").toInt(), antes);
}

// One sale, one document: asked again, the sale's document is the one
// opened (refused once sent, a new one once it is cancelled); a sale whose
// NFC-e stands gets no NF-e until the NFC-e is cancelled; and a sale with its
// NF-e gets no NFC-e from the sales window.
TEST_P(DocumentoNFe, OneSaleOneDocument)
{
    DialogResponderScope alertas;
    const int venda = record(Venda({Item(SaleCatalogue::kArroz, 1, 10)}, {Pago("DINHEIRO", 10)}));
    ASSERT_TRUE(GerarNFeDasVendas(venda));
    ASSERT_TRUE(GerarNFeDasVendas(venda));
    ASSERT_EQ(editados.size(), 2u);
    EXPECT_EQ(editados[0], editados[1]);
    const int numero = editados[0].first;
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe where cupom=?", {venda}).toInt(), 1);

    // The window's "NFC-e of the last sale" of a non-fiscal terminal.
    setPath("NFCE_Fiscal_NaoFiscal", 1);
    state_.numero_da_ultima_venda = venda;
    EmitirNFCeUltimaVenda();
    EXPECT_EQ(alertas.seen().back().texts.value(0), "Esta venda já tem NFe. A NFCe não pode ser emitida !");
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfce").toInt(), 0);

    dm().dbdados.Exec("update nfe set enviada=true,nNF=50 where numero=?", {numero});
    editados.clear();
    GerarNFeDasVendas(venda);
    EXPECT_TRUE(editados.empty());
    EXPECT_EQ(alertas.seen().back().texts.value(0), "Esta nota já foi emitida ou inutilizada !");
    dm().dbdados.Exec("update nfe set cancelada=true where numero=?", {numero});
    GerarNFeDasVendas(venda);
    ASSERT_EQ(editados.size(), 1u);
    EXPECT_NE(editados[0].first, numero);

    // The NFC-e of another sale stands (issued in contingency too).
    const int comNFCe = record(Venda({Item(SaleCatalogue::kArroz, 1, 10)}, {Pago("DINHEIRO", 10)}));
    dm().dbdados.Exec(
        "insert into nfce (nfce_numero,NFCE_Numero_da_Venda,NFCE_Emitida_em_Contingencia) values (900,?,true)",
        {comNFCe});
    editados.clear();
    EXPECT_FALSE(GerarNFeDasVendas(comNFCe));
    EXPECT_TRUE(editados.empty());
    EXPECT_EQ(alertas.seen().back().texts,
              (QStringList{"Esta venda já tem NFCe emitida !", "Cancele a NFCe antes de emitir a NFe desta venda."}));
    EXPECT_EQ(dm().dbdados.SelectValue("select count(*) from nfe where cupom=?", {comNFCe}).toInt(), 0);
    dm().dbdados.Exec("update nfce set nfce_cancelada=true where nfce_numero=900");
    EXPECT_TRUE(GerarNFeDasVendas(comNFCe));
    EXPECT_EQ(editados.size(), 1u);
}

TEST_P(DocumentoNFe, LastSalesDocumentIsFoundByItsNumberAndSeries)
{
    DialogResponderScope alertas;
    state_.numero_da_ultima_venda = -1;
    EmitirNFeDaUltimaVenda();
    ASSERT_EQ(alertas.seen().size(), 1u);
    EXPECT_EQ(alertas.seen().front().texts.value(0), "Não foi feito venda ainda depois que o sistema foi iniciado !");
    EXPECT_TRUE(editados.empty());

    const int venda = record(Venda({Item(SaleCatalogue::kArroz, 1, 10)}, {Pago("DINHEIRO", 10)}));
    state_.numero_da_ultima_venda = venda;
    // A voided row of number 77 and the sale's document with the same number.
    DocumentoTeste inutilizada = documentoSimples();
    inutilizada.nfe["nNF"] = 77;
    inutilizada.nfe["inutilizada"] = true;
    documento(inutilizada);
    DocumentoTeste dela = documentoSimples();
    dela.nfe["nNF"] = 77;
    dela.nfe["cNF"] = 5; // the key's code never names the sale's document
    const int numero = documento(dela);
    dm().dbdados.Exec("update cupom set NFe_numero=77 where numero=?", {venda});
    EmitirNFeDaUltimaVenda();
    ASSERT_EQ(editados.size(), 1u);
    EXPECT_EQ(editados.front(), std::make_pair(numero, venda));

    // Once sent it is refused.
    dm().dbdados.Exec("update nfe set enviada=true where numero=?", {numero});
    editados.clear();
    EmitirNFeDaUltimaVenda();
    EXPECT_TRUE(editados.empty());
    EXPECT_EQ(alertas.seen().back().texts.value(0), "Esta nota já foi emitida ou inutilizada !");

    // A number without a document: the sale forgets it and gets a new one.
    dm().dbdados.Exec("update cupom set NFe_numero=88 where numero=?", {venda});
    EmitirNFeDaUltimaVenda();
    ASSERT_EQ(editados.size(), 1u);
    EXPECT_NE(editados.front().first, numero);
    EXPECT_TRUE(dm().dbdados.SelectValue("select NFe_numero from cupom where numero=?", {venda}).isNull());
}

QV_INSTANTIATE_BOTH_ENGINES(DocumentoNFe);
