// The NFC-e built from a recorded sale: one table of fixture sales with what
// their notes must carry (each note then written by the XML writer), the
// deleted product, and a two-item sale that is generated, signed and
// validated against the authority's schema, its model kept as a golden file.
#include "core/Clock.h"
#include "core/DocumentChecks.h"
#include "core/LookupTables.h"
#include "core/ProdutoVenda.h"
#include "core/SecretStore.h"
#include "core/SettingsRow.h"
#include "core/TableVersion.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/nfe/ModelText.h"
#include "fiscal/services/SchemasOficiais.h"
#include "nfce/MontagemNFCe.h"
#include "pos/ItemVenda.h"
#include "pos/SaleTables.h"
#include "pos/uprinc.h"
#include "tests/nfce/RecordedSaleFixture.h"
#include "tests/support/FusoDaMaquina.h"
#include "tests/support/GoldenFile.h"

#include <gtest/gtest.h>

#include <QCryptographicHash>
#include <QDateTime>
#include <QFile>
#include <QFileInfo>
#include <QLineEdit>
#include <QRegularExpression>
#include <functional>

using namespace qvfiscal;
using qvtest::Item;
using qvtest::Pago;
using qvtest::Payment;
using qvtest::RecordedSale;
using qvtest::SaleCatalogue;
using qvtest::Venda;

namespace {

// Each test records a sale, calls MontarNFCe and reads the resulting note through nota(), which is
// the model the build leaves in the data module. The using-declarations are needed because the
// table's lambdas are free functions, not members, and could not otherwise reach the fixture's
// inherited helpers.
class NFCeBuilder : public qvtest::RecordedSales {
public:
    // What the table of cases below uses.
    using RecordedSales::dialogo_;
    using RecordedSales::record;
    using RecordedSales::setConfignf;
    using RecordedSales::setPath;
    using RecordedSales::state_;

    // Changes the columns of client kClienteLimite as its registry screen
    // would (the client table shows the change).
    void cliente(const char* colunas)
    {
        // The text in colunas is spliced into the statement, so the caller writes ready SQL,
        // quotes included ("cnpj='12345678909'"). The client's code is the one bound value.
        dm().dbdados.Exec(QStringLiteral("update cliente set %1 where codigo=?").arg(QLatin1String(colunas)),
                          {SaleCatalogue::kClienteLimite});
        // The update goes past the client table, so the table is closed to make its next use read
        // the row afresh.
        tblcli().Close();
    }
    // The observation pairs of the note as "campo=texto" texts.
    static QStringList obsCont()
    {
        // The pairs keep the note's order, because the PIX case compares the whole list and a
        // swapped or extra pair must fail.
        QStringList r;
        const TobsContCollection& o = nota().InfAdic.obsCont;
        for (int i = 0; i < o.Count(); ++i)
            r << QString::fromStdString(o[i].xCampo + "=" + o[i].xTexto);
        return r;
    }
    // A PIX of 1,00 marked as integrated (the third argument of Pago; 2 there gives a payment that
    // is not integrated). The CNPJ is punctuated on purpose, as the note must carry its numerals
    // alone, and the NSU differs from the authorization so that a check can tell which of the two
    // was used.
    static Payment pixIntegrado(const QString& e2e, const QString& nsu = QStringLiteral("NSU"))
    {
        Payment p = qvtest::Pago(QStringLiteral("PIX"), 1, 1, 8);
        p.nsu = nsu;
        p.e2e = e2e;
        p.cAut = QStringLiteral("AUT");
        p.cnpj = QStringLiteral("12.345.678/0001-95");
        return p;
    }
};

// One row of the table. The sale step runs before the build and must set venda, since the loop
// passes it straight to MontarNFCe. It returns the note number to ask for, and 0 leaves the choice
// to the build. The check step runs once the note exists.
struct BuilderCase {
    const char* name;
    // Prepares the shop and records the sale; the note number to ask for.
    std::function<int(NFCeBuilder&, int& venda)> sale;
    std::function<void(NFCeBuilder&)> check;
};

// The cases run in this order on one shop, so what one changes is there for the next unless the
// loop undoes it. The client's columns are not undone, which is why each case that sells to the
// client sets cnpj itself.
const BuilderCase kCasos[] = {
    {"TaxableQuantityAndTwoFigurePisCofins",
     [](NFCeBuilder& f, int& venda) {
         // One unit sold counts as 12 taxable KG, so 2 units give 2 x 12 = 24 and the unit price
         // 60,00 becomes 60 / 12 = 5,00. The CST is stored with one figure, '1', and must still be
         // read as 01. On the 120,00 charged, 1,65 % is 1,98 and 7,6 % is 9,12.
         dm().dbdados.Exec("insert into prod6 (codigo,Qtde_Trib,UN_Trib,cst_pis_cofins,pis,cofins) "
                           "values (?,12,'KG','1',1.65,7.6)",
                           {SaleCatalogue::kArroz});
         venda = f.record(Venda({Item(SaleCatalogue::kArroz, 2, 60)}, {Pago(QStringLiteral("DINHEIRO"), 120)}));
         return 50;
     },
     [](NFCeBuilder&) {
         const TDetCollectionItem& d = NFCeBuilder::nota().Det[0];
         EXPECT_EQ(d.Prod.qTrib, Currency::fromInt(24));
         EXPECT_DOUBLE_EQ(d.Prod.vUnTrib, 5.0);
         EXPECT_EQ(d.Prod.uTrib, "KG");
         EXPECT_EQ(d.Imposto.PIS.CST, pis01);
         EXPECT_EQ(d.Imposto.COFINS.CST, cof01);
         EXPECT_EQ(d.Imposto.PIS.vPIS, Currency::fromDouble(1.98));
         EXPECT_EQ(d.Imposto.COFINS.vCOFINS, Currency::fromDouble(9.12));
         // A number other than 0 returned by the sale step goes into the note as it is.
         EXPECT_EQ(NFCeBuilder::nota().Ide.nNF, 50);
     }},
    // The normal regime's CST 20: 40 % off the base of 100,00 leaves 60,00,
    // whose 18 % is 10,80.
    {"Cst20ReducesTheBase",
     [](NFCeBuilder& f, int& venda) {
         // Under this setting the item's ICMS is stated by CST. The fuel case below, built without
         // it, gets a CSOSN instead.
         f.setConfignf("modalidade", 1);
         dm().dbdados.Exec("insert into prod6 (codigo,cst_icms,icms,red_bc) values (?,'20',18,40)",
                           {SaleCatalogue::kArroz});
         venda = f.record(Venda({Item(SaleCatalogue::kArroz, 1, 100)}, {Pago(QStringLiteral("DINHEIRO"), 100)}));
         return 0;
     },
     [](NFCeBuilder&) {
         const TICMS& i = NFCeBuilder::nota().Det[0].Imposto.ICMS;
         EXPECT_EQ(i.CST, cst20);
         EXPECT_EQ(i.pRedBC, Currency::fromInt(40));
         EXPECT_EQ(i.vBC, Currency::fromInt(60));
         EXPECT_EQ(i.vICMS, Currency::fromDouble(10.80));
     }},
    // PIS and COFINS on what the line charged: 2 x 60,00 with 10 % off is
    // 108,00.
    {"PisCofinsBaseAfterTheLineDiscount",
     [](NFCeBuilder& f, int& venda) {
         dm().dbdados.Exec("insert into prod6 (codigo,cst_pis_cofins,pis,cofins) values (?,'01',1.65,7.6)",
                           {SaleCatalogue::kArroz});
         // The item's desconto is a percentage of the line, not an amount: 10 takes 12,00 off
         // 120,00.
         qvtest::SoldItem arroz = Item(SaleCatalogue::kArroz, 2, 60);
         arroz.desconto = 10;
         venda = f.record(Venda({arroz}, {Pago(QStringLiteral("DINHEIRO"), 108)}));
         return 0;
     },
     [](NFCeBuilder&) {
         const TImposto& i = NFCeBuilder::nota().Det[0].Imposto;
         EXPECT_EQ(i.PIS.vBC, Currency::fromInt(108));
         EXPECT_EQ(i.COFINS.vBC, Currency::fromInt(108));
     }},
    {"PixIdentifiersAndProviderCnpj",
     [](NFCeBuilder& f, int& venda) {
         // An integrated payment with no provider CNPJ of its own gets the one that belongs to
         // this setting. Payments that bring a CNPJ keep it, and the payment that is not
         // integrated stays without one even though the setting is on.
         f.setPath("pix_psp_atual", 13);
         RecordedSale v;
         // Eight units at 1,00 match the eight payments of 1,00 made below: one without an
         // end-to-end id, six with one, and one not integrated.
         v.itens = {Item(SaleCatalogue::kArroz, 8, 1)};
         v.pagamentos.clear();
         for (int i = 1; i <= 6; ++i)
             v.pagamentos.push_back(NFCeBuilder::pixIntegrado(QStringLiteral("E2E%1").arg(i)));
         // With neither end-to-end id nor authorization, both the idPix pair and cAut fall back to
         // the NSU, hence NSU9 in the two places checked.
         Payment semE2E = NFCeBuilder::pixIntegrado(QString(), QStringLiteral("NSU9"));
         semE2E.cAut.clear();
         semE2E.cnpj.clear();
         // Put in front so that it becomes pag[0]; the six with ids follow as pag[1] to pag[6],
         // and the payment that is not integrated is pag[7].
         v.pagamentos.insert(v.pagamentos.begin(), semE2E);
         v.pagamentos.push_back(Pago(QStringLiteral("PIX"), 1, 2, 8));
         venda = f.record(v);
         return 0;
     },
     [](NFCeBuilder&) {
         const TNFe& n = NFCeBuilder::nota();
         // The first five integrated payments each leave a tPix=0 and idPix pair, while E2E5 and
         // E2E6 leave none. The payment that is not integrated still adds its tPix=1, with no id
         // after it.
         EXPECT_EQ(NFCeBuilder::obsCont(),
                   QStringList({"tPix=0", "idPix=NSU9", "tPix=0", "idPix=E2E1", "tPix=0", "idPix=E2E2", "tPix=0",
                                "idPix=E2E3", "tPix=0", "idPix=E2E4", "tPix=1"}));
         EXPECT_EQ(n.pag[0].CNPJ, "01027058000191");
         EXPECT_EQ(n.pag[0].cAut, "NSU9");
         EXPECT_EQ(n.pag[1].CNPJ, "12345678000195");
         EXPECT_EQ(n.pag[1].cAut, "AUT");
         EXPECT_EQ(n.pag[1].tPag, fpPagamentoInstantaneo);
         EXPECT_EQ(n.pag[7].tpIntegra, tiPagNaoIntegrado);
         EXPECT_TRUE(n.pag[7].CNPJ.empty());
     }},
    {"GtinRules",
     [](NFCeBuilder& f, int& venda) {
         // Three codes for the same product: its own valid one, the same with a wrong last figure,
         // and one starting with 2 whose check digit is right. Index 12 is the thirteenth figure,
         // the check digit; adding 1 modulo 10 makes it wrong whatever it was (9 becomes 0).
         const QString valido = SaleCatalogue::barra(SaleCatalogue::kArroz);
         QString digitoErrado = valido;
         digitoErrado[12] = QChar(u'0' + (valido[12].digitValue() + 1) % 10);
         const QString prefixoInterno = QStringLiteral("200000000001") + DigitoEAN13(QStringLiteral("200000000001"));
         RecordedSale v = Venda({}, {Pago(QStringLiteral("DINHEIRO"), 30)});
         for (const QString& barra : {valido, digitoErrado, prefixoInterno}) {
             v.itens.push_back(Item(SaleCatalogue::kArroz, 1, 10));
             v.itens.back().barra = barra;
         }
         venda = f.record(v);
         // A cash line whose brand column holds zero (the first brand).
         dm().dbdados.Exec("update cupom2 set tBand=0 where numero=?", {venda});
         return 0;
     },
     [](NFCeBuilder&) {
         EXPECT_EQ(NFCeBuilder::nota().pag[0].tBand, bcNaoInformado); // no card: no brand on the roll
         const TDetCollection& d = NFCeBuilder::nota().Det;
         EXPECT_EQ(d[0].Prod.cEAN, SaleCatalogue::barra(SaleCatalogue::kArroz).toStdString());
         EXPECT_EQ(d[0].Prod.cEANTrib, d[0].Prod.cEAN);
         // A check digit that does not match gives the literal SEM GTIN in both fields, not the
         // faulty code.
         EXPECT_EQ(d[1].Prod.cEAN, "SEM GTIN");
         EXPECT_EQ(d[1].Prod.cEANTrib, "SEM GTIN");
         // The code starting with 2 passes the check digit, yet it is not written either. Here
         // both fields stay empty, a different result from SEM GTIN, and the two must not be
         // merged.
         EXPECT_EQ(d[2].Prod.cEAN, "");
         EXPECT_EQ(d[2].Prod.cEANTrib, "");
     }},
    {"FuelCfopAndFreightOnTheFirstItem",
     [](NFCeBuilder& f, int& venda) {
         // The row asks for CFOP 102 and 18 % ICMS, but its ANP code makes the item a fuel, and
         // that wins: the note gets CFOP 5656 and CSOSN 500. The rice, with no such row, shows the
         // ordinary 5102.
         dm().dbdados.Exec("insert into prod6 (codigo,cfop,ANP,anp_tipo,icms) values (?,'102','210203001',1,18)",
                           {SaleCatalogue::kQueijo});
         // The gas shares come from this table, not from the product's row, and add up to 100
         // (60,5 + 39,5 + 0).
         dm().dbdados.Exec("insert into composic (pGLP,pGNn,pGNi) values (60.5,39.5,0)");
         RecordedSale v = Venda({Item(SaleCatalogue::kQueijo, 1, 20), Item(SaleCatalogue::kArroz, 1, 10)},
                                {Pago(QStringLiteral("DINHEIRO"), 37.5)});
         v.frete = 7.5;
         venda = f.record(v);
         // A cash line whose brand column holds zero (the first brand).
         dm().dbdados.Exec("update cupom2 set tBand=0 where numero=?", {venda});
         return 0;
     },
     [](NFCeBuilder&) {
         EXPECT_EQ(NFCeBuilder::nota().pag[0].tBand, bcNaoInformado); // no card: no brand on the roll
         const TDetCollection& d = NFCeBuilder::nota().Det;
         EXPECT_EQ(d[0].Prod.CFOP, "5656");
         EXPECT_EQ(d[0].Prod.comb.cProdANP, 210203001);
         EXPECT_EQ(d[0].Prod.comb.UFcons, "SP");
         EXPECT_EQ(d[0].Prod.comb.pGLP, Currency::fromDouble(60.5));
         EXPECT_EQ(d[0].Imposto.ICMS.CSOSN, csosn500);
         // The sale's freight is not shared out among the items: the first takes all 7,50 and the
         // second none. The note's total is then 20,00 + 10,00 + 7,50 = 37,50.
         EXPECT_EQ(d[0].Prod.vFrete, Currency::fromDouble(7.5));
         EXPECT_EQ(d[1].Prod.CFOP, "5102");
         EXPECT_TRUE(d[1].Prod.vFrete.isZero());
         EXPECT_EQ(NFCeBuilder::nota().Total.ICMSTot.vNF, Currency::fromDouble(37.5));
     }},
    {"NoClientNoDialogNoRecipient",
     [](NFCeBuilder& f, int& venda) {
         venda = f.record(RecordedSale{});
         return 0;
     },
     [](NFCeBuilder& f) {
         EXPECT_TRUE(f.dialogo_.asked.isEmpty());
         EXPECT_EQ(NFCeBuilder::nota().Dest.xNome, "");
         // Without a client the whole recipient group is left out of the XML, rather than written
         // with empty fields.
         EXPECT_EQ(dmfiscal().nfce().NotasFiscais().Items(0).GerarXML().find("<dest>"), std::string::npos);
     }},
    {"ClientConfirmedInTheDialog",
     [](NFCeBuilder& f, int& venda) {
         f.cliente("cnpj='123.456.789-09',cep='01001-000',cidade='SAO PAULO',uf='SP',"
                   "email_nfe='cliente@example.com',fone='(11) 9999-8888'");
         RecordedSale v;
         v.cliente = SaleCatalogue::kClienteLimite;
         venda = f.record(v);
         return 0;
     },
     [](NFCeBuilder& f) {
         // The dialog is offered the document as the registry stores it, punctuation included. The
         // note gets the numerals alone, and the telephone is stripped in the same way.
         EXPECT_EQ(f.dialogo_.asked, QStringList{"123.456.789-09"});
         const TDest& d = NFCeBuilder::nota().Dest;
         EXPECT_EQ(d.CNPJCPF, "12345678909");
         EXPECT_EQ(d.xNome, "CLIENTE COM LIMITE");
         EXPECT_EQ(d.indIEDest, inNaoContribuinte);
         // The CEP is held as a number, so the leading zero of 01001-000 is not in the model.
         EXPECT_EQ(d.EnderDest.CEP, 1001000);
         EXPECT_EQ(d.EnderDest.cMun, 3550308);
         EXPECT_EQ(d.EnderDest.fone, "1199998888");
         EXPECT_EQ(d.Email, "cliente@example.com");
     }},
    {"EscapeInTheDialogDropsTheDocument",
     [](NFCeBuilder& f, int& venda) {
         f.cliente("cnpj='12345678909'");
         // An empty answer is what Escape gives. The document is dropped, but the client's name
         // stays on the note.
         f.dialogo_.answer = [](const QString&) { return QString(); };
         RecordedSale v;
         v.cliente = SaleCatalogue::kClienteLimite;
         venda = f.record(v);
         return 0;
     },
     [](NFCeBuilder& f) {
         EXPECT_EQ(f.dialogo_.asked.size(), 1);
         EXPECT_EQ(NFCeBuilder::nota().Dest.CNPJCPF, "");
         EXPECT_EQ(NFCeBuilder::nota().Dest.xNome, "CLIENTE COM LIMITE");
     }},
    {"TenNumeralDocumentIsNoDocument",
     [](NFCeBuilder& f, int& venda) {
         // A CPF has 11 numerals and a CNPJ 14. Ten fit neither, so the note is built without a
         // document instead of failing.
         f.cliente("cnpj='1234567890'");
         RecordedSale v;
         v.cliente = SaleCatalogue::kClienteLimite;
         venda = f.record(v);
         return 0;
     },
     [](NFCeBuilder&) { EXPECT_EQ(NFCeBuilder::nota().Dest.CNPJCPF, ""); }},
    {"ReformGroupsAndTotalsWhenOn",
     [](NFCeBuilder& f, int& venda) {
         // The clock is moved into 2026 for this case together with the setting; the loop puts
         // both back afterwards.
         Clock::set(QDateTime(QDate(2026, 3, 10), QTime(10, 0)));
         f.setConfignf("aliqfixasreformatrib2026", true);
         venda = f.record(RecordedSale{});
         return 0;
     },
     [](NFCeBuilder&) {
         const TNFe& n = NFCeBuilder::nota();
         EXPECT_EQ(n.Ide.cMunFGIBS, 3550308);
         EXPECT_EQ(n.Det[0].Prod.indBemMovelUsado, tieNenhum);
         EXPECT_EQ(n.Det[0].Imposto.ISel.uTrib, "UNIDAD");
         EXPECT_EQ(n.Det[0].Imposto.IBSCBS.CST, cst000);
         // On the sale's 10,00, CBS at 0,9 % is 0,09 and the state's IBS at 0,1 % is 0,01. Both
         // are added on top for vNFTot: 10,00 + 0,09 + 0,01 = 10,10.
         EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot.gCBS.vCBS, 0.09);
         EXPECT_DOUBLE_EQ(n.Total.IBSCBSTot.gIBS.gIBSUFTot.vIBSUF, 0.01);
         EXPECT_DOUBLE_EQ(n.Total.vNFTot, 10.10);
     }},
    {"ImportedGoodsBearTheImportedFederalRate",
     [](NFCeBuilder& f, int& venda) {
         // The imported rate is set apart from the ordinary federal one so the result shows which
         // was used: at the ordinary 4,2 % the federal share would be 0,84, not 1,96.
         dm().dbdados.Exec("update cf set ibpt_aliq_imp=9.8 where cf='10063021'");
         dm().dbdados.Exec("update produtos set origem=1 where codigo=?", {SaleCatalogue::kArroz});
         RecordedSale v;
         v.itens = {Item(SaleCatalogue::kArroz, 2, 10)};
         v.pagamentos = {Pago(QStringLiteral("DINHEIRO"), 20)};
         venda = f.record(v);
         return 0;
     },
     [](NFCeBuilder& f) {
         // 20,00 x 9,8 % federal (imported), x 12,5 % state, x 0,3 % municipal.
         EXPECT_EQ(f.state_.valor_trib_fed, Moeda(1.96));
         EXPECT_EQ(f.state_.valor_trib_est, Moeda(2.5));
         EXPECT_EQ(f.state_.valor_trib_mun, Moeda(0.06));
     }},
    {"DefaultNcmNationalTaxesNumberDeliveryAndAdditionalText",
     [](NFCeBuilder& f, int& venda) {
         f.setConfignf("tributos_nacionais", 13.456);
         f.setConfignf("obs1", "TROCAS EM 7 DIAS");
         RecordedSale v;
         v.itens = {Item(SaleCatalogue::kQueijo, 2, 20)};
         v.pagamentos = {Pago(QStringLiteral("DINHEIRO"), 40)};
         v.tipo = 3;
         v.vendedor = 7;
         // The blank entry is there to be skipped: the additional text below goes from ENTREGAR A
         // TARDE straight to PORTAO AZUL.
         v.obs = QStringList{"ENTREGAR A TARDE", "", "PORTAO AZUL", "LIGAR ANTES"};
         venda = f.record(v);
         return 0;
     },
     [](NFCeBuilder& f) {
         const TNFe& n = NFCeBuilder::nota();
         EXPECT_EQ(n.Det[0].Prod.NCM, "21069090");
         // 40,00 x 13,46 % (the setting enters at two decimals) in the state share.
         EXPECT_EQ(f.state_.valor_trib_est, Moeda(5.38));
         // The national rate replaces the three IBPT shares. Its whole amount sits in the state
         // share, so the federal one is zero and the total equals the state's.
         EXPECT_EQ(f.state_.valor_trib_fed, Moeda(0));
         EXPECT_EQ(f.state_.valor_trib_total, Moeda(5.38));
         // Asked for number 0, the build takes the one after the counter, 41 + 1 = 42. Building
         // does not move the counter, which still reads 41.
         EXPECT_EQ(n.Ide.nNF, 42);
         EXPECT_EQ(dm().dbdados.SelectValue("select numero_nfce from sistema").toInt(), 41);
         EXPECT_EQ(n.Ide.indPres, pcEntregaDomicilio);
         EXPECT_EQ(n.Transp.modFrete, mfProprioDestinatario);
         EXPECT_EQ(n.Transp.Transporta.CNPJCPF, "11.222.333/0001-81");
         EXPECT_EQ(n.Transp.Transporta.xNome, "MERCEARIA MODELO LTDA");
         // The order is fixed: operator, seller, the text from the settings, then the sale's own
         // remarks. Every entry carries a trailing space, the last included, and CR LF stands
         // between entries but not at the end.
         EXPECT_EQ(n.InfAdic.infCpl, "Operador : 3 MARIA \r\nVendedor..:7 JOAO \r\nTROCAS EM 7 DIAS \r\n"
                                     "ENTREGAR A TARDE \r\nPORTAO AZUL \r\nLIGAR ANTES ");
     }},
};

TEST_P(NFCeBuilder, FixtureSalesTable)
{
    for (const BuilderCase& c : kCasos) {
        SCOPED_TRACE(c.name);
        // Without this, asked would still hold the previous case's document and the Escape case
        // would count two questions instead of one.
        dialogo_.reset();
        int venda = 0;
        const int numero = c.sale(*this, venda);
        ASSERT_NO_THROW(MontarNFCe(0, numero, venda));
        // The loop does not clear the notes between cases, so exactly one here also shows that a
        // build replaces the note before it instead of adding to it.
        ASSERT_EQ(notas(), 1);
        c.check(*this);
        NotaFiscal& nf = dmfiscal().nfce().NotasFiscais().Items(0);
        EXPECT_NE(nf.GerarXML().find("<infNFe"), std::string::npos);
        // The next case starts from the shop as the fixture made it.
        dm().dbdados.Exec("delete from prod6");
        // A case that changes anything beyond what is put back here needs its own line, or its
        // change leaks into the cases after it.
        dm().dbdados.Exec("delete from composic");
        setPath("pix_psp_atual", QVariant());
        setConfignf("tributos_nacionais", QVariant());
        setConfignf("obs1", QVariant());
        setConfignf("aliqfixasreformatrib2026", false);
        dm().dbdados.Exec("update cf set ibpt_aliq_imp=null");
        dm().dbdados.Exec("update produtos set origem=null");
        setConfignf("modalidade", QVariant());
        Clock::reset();
    }
}

// Two weighed lines of 5,235 each: rounded one by one they make 10,48, but
// the sale charged 10,47 (its lines summed, then rounded). The note states
// what was charged: the last item's discount takes the cent, and a note
// short of the sale's total takes it as other charges. A gap beyond a cent
// per item is no rounding and stays.
TEST_P(NFCeBuilder, TheNoteStatesWhatTheSaleCharged)
{
    // Each line is 0,75 x 6,98 = 5,235, written as 5,24, so the items make 10,48. Against 10,47
    // the extra cent becomes a discount, and against 10,49 the missing cent becomes other charges.
    // Two items allow a gap of 0,02 at most, so 10,20, which is 0,28 away, leaves the note at
    // 10,48.
    const struct Caso {
        const char* nome;
        double total;
        double vNF, vDesc, vOutro; // the note, and its last item
    } casos[] = {
        {"the note would say a cent more", 10.47, 10.47, 0.01, 0},
        {"the note would say a cent less", 10.49, 10.49, 0, 0.01},
        {"no rounding", 10.20, 10.48, 0, 0},
    };
    for (const Caso& c : casos) {
        const int venda =
            record(Venda({Item(SaleCatalogue::kQueijo, 0.75, 6.98), Item(SaleCatalogue::kQueijo, 0.75, 6.98)},
                         {Pago(QStringLiteral("DINHEIRO"), c.total)}));
        // The total is written straight into the sale's row, so that it can differ from what its
        // lines add up to.
        dm().dbdados.Exec("update cupom set total=? where numero=?", {c.total, venda});
        MontarNFCe(0, 0, venda);
        EXPECT_DOUBLE_EQ(nota().Total.ICMSTot.vNF.toDouble(), c.vNF) << c.nome;
        const qvfiscal::TProd& ultimo = nota().Det[1].Prod;
        EXPECT_DOUBLE_EQ(ultimo.vDesc.toDouble(), c.vDesc) << c.nome;
        EXPECT_DOUBLE_EQ(ultimo.vOutro.toDouble(), c.vOutro) << c.nome;
        EXPECT_DOUBLE_EQ(nota().Det[0].Prod.vDesc.toDouble(), 0) << c.nome;
        dmfiscal().nfce().NotasFiscais().Clear();
    }
}

TEST_P(NFCeBuilder, DeletedProductStopsTheBuild)
{
    // The product is marked deleted before the sale is recorded, so it is the build, not the
    // recording, that must refuse it.
    dm().dbdados.Exec("update produtos set apagado=true where codigo=?", {SaleCatalogue::kQueijo});
    const int venda = record(Venda({Item(SaleCatalogue::kArroz, 1, 10), Item(SaleCatalogue::kQueijo, 1, 20)},
                                   {Pago(QStringLiteral("DINHEIRO"), 30)}));
    try {
        MontarNFCe(0, 0, venda);
        FAIL() << "built without the deleted product";
    } catch (const std::exception& e) {
        // The message must name the product by code and description, so that the operator knows
        // which one to look at.
        EXPECT_NE(std::string(e.what()).find("3 - QUEIJO MUÇARELA"), std::string::npos) << e.what();
    }
    // The rice before it was a good item, yet no partly built note may remain. The same holds for
    // sale 999, which does not exist.
    EXPECT_EQ(notas(), 0);
    EXPECT_ANY_THROW(MontarNFCe(0, 0, 999));
    EXPECT_EQ(notas(), 0);
}

// A sale's products, their tax rows and IBPT rates are read for the whole
// note: a sale of eight lines asks the database what a sale of one asks.
TEST_P(NFCeBuilder, TheStatementsDoNotGrowWithTheItems)
{
    // The cheese gets a tax row and the rice none, so the longer sale covers both outcomes of the
    // lookup. The cheese has the odd positions: Det[7] shows its CST 49, and Det[6] the 07 a
    // product without a row gets.
    dm().dbdados.Exec("insert into prod6 (codigo,cst_pis_cofins) values (?,'49')", {SaleCatalogue::kQueijo});
    const int uma = record(Venda({Item(SaleCatalogue::kArroz, 1, 10)}, {Pago(QStringLiteral("DINHEIRO"), 10)}));
    std::vector<qvtest::SoldItem> itens;
    for (int i = 0; i < 8; ++i)
        itens.push_back(i % 2 ? Item(SaleCatalogue::kQueijo, 1, 20) : Item(SaleCatalogue::kArroz, 1, 10));
    const int venda = record(Venda(itens, {Pago(QStringLiteral("DINHEIRO"), 120)}));
    MontarNFCe(0, 0, uma); // the settings and the certificate read once
    const auto comandos = [](int v) {
        int n = 0;
        SetStatementObserver([&n](const Database&, const QString&) { ++n; });
        MontarNFCe(0, 0, v);
        // The observer holds a reference to the local n, so it must be removed before the lambda
        // returns.
        SetStatementObserver({});
        return n;
    };
    const int deUma = comandos(uma);
    EXPECT_EQ(comandos(venda), deUma);
    ASSERT_EQ(nota().Det.Count(), 8);
    EXPECT_EQ(nota().Det[7].Imposto.PIS.CST, pis49);
    EXPECT_EQ(nota().Det[6].Imposto.PIS.CST, pis07);
}

// An NCM with two IBPT rows: the sale's line, whether its product was just
// looked up or is read on its own, and the note take the first row made.
TEST_P(NFCeBuilder, TheLineAndItsNoteTakeTheFirstIbptRowOfTheNcm)
{
    // The second row's rates are far from the first's, so a wrong pick shows at once: they add up
    // to 60 %, against 4,2 + 12,5 + 0,3 = 17 % for the first row.
    dm().dbdados.Exec("insert into cf (cf,ibpt_aliq_fed,ibpt_aliq_est,ibpt_aliq_mun) values ('10063021',10,20,30)");
    const QString arroz = QString::number(SaleCatalogue::kArroz);
    const double aliquota =
        SaleCatalogue::kAliquotaFederal + SaleCatalogue::kAliquotaEstadual + SaleCatalogue::kAliquotaMunicipal;
    ASSERT_TRUE(CarregarProdutoItem(arroz, 0));
    EXPECT_DOUBLE_EQ(state_.Venda_Produto.tributo_percentual, aliquota);
    ASSERT_TRUE(LocalizaProdutoVendaPorCodigo(arroz));
    ASSERT_TRUE(CarregarProdutoItem(arroz, 0));
    EXPECT_DOUBLE_EQ(state_.Venda_Produto.tributo_percentual, aliquota);

    // 20,00 x 4,2 % federal, x 12,5 % state, x 0,3 % municipal.
    MontarNFCe(0, 0, record(Venda({Item(SaleCatalogue::kArroz, 2, 10)}, {Pago(QStringLiteral("DINHEIRO"), 20)})));
    // The second row would have given 2,00, 4,00 and 6,00 here.
    EXPECT_EQ(state_.valor_trib_fed, Moeda(0.84));
    EXPECT_EQ(state_.valor_trib_est, Moeda(2.5));
    EXPECT_EQ(state_.valor_trib_mun, Moeda(0.06));
}

TEST_P(NFCeBuilder, TwoItemSaleIsSignedAndValidWithItsGoldenModel)
{
    InstalarSchemasOficiais(ProgramFolder::file("schemas").toStdString());
    dm().dbdados.Exec("insert into prod6 (codigo,cst_pis_cofins,pis,cofins) values (?,'49',0,0)",
                      {SaleCatalogue::kQueijo});
    // A machine in the shop's own zone: the model keeps São Paulo's wall time.
    const qvtest::FusoDaMaquina fuso("<-03>3");
    // The issue time is part of the model, so a fixed clock is what lets the golden file match on
    // every run.
    const ClockOverride relogio(QDateTime(QDate(2026, 3, 10), QTime(14, 29)));
    RecordedSale v;
    v.itens = {Item(SaleCatalogue::kArroz, 2, 10), Item(SaleCatalogue::kQueijo, 0.5, 20)};
    v.itens[0].desconto = 10;
    v.itens[1].encargos = 0.25;
    v.pagamentos = {Pago(QStringLiteral("DINHEIRO"), 50)};
    v.vendedor = 7;
    const int venda = record(v);
    MontarNFCe(0, 0, venda);
    // The model is dumped before the XML is generated and signed, so the golden file holds what
    // the build alone produced.
    qvtest::ExpectGolden("tests/nfce/golden/nfce-duas-linhas.txt", DumpModel(nota()));
    // The rice costs 20,00 less 10 %, that is 18,00. The cheese costs 0,5 x 20,00 = 10,00 plus
    // 0,25 of charges per unit, 0,125. The change is 50 - 28,125 = 21,875, kept unrounded.
    EXPECT_EQ(state_.valor_troco, Moeda(21.875));

    NotaFiscal& nf = dmfiscal().nfce().NotasFiscais().Items(0);
    // The order matters: the signature covers the generated XML, and the schema check comes last,
    // on the signed note.
    ASSERT_NO_THROW(dmfiscal().nfce().NotasFiscais().GerarNFe());
    EXPECT_EQ(nf.Alertas(), "");
    ASSERT_NO_THROW(dmfiscal().nfce().NotasFiscais().Assinar());
    EXPECT_NO_THROW(dmfiscal().nfce().NotasFiscais().Validar()) << nf.ErroValidacaoCompleto();
    EXPECT_EQ(nf.ErroValidacao(), "");
    EXPECT_NE(nf.XMLAssinado().find("<qrCode>"), std::string::npos);
}

// The technical responsible (the program's maker) from the settings on the
// NFC-e too, with the CSRT's id and the Base64 of the SHA-1 of the code
// followed by the note's key.
TEST_P(NFCeBuilder, TechnicalResponsibleFromTheSettings)
{
    const QString csrt = QStringLiteral("G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO");
    setConfignf("RespTec_CNPJ", "99888777000100");
    setConfignf("RespTec_Contato", "SUPORTE QUORVEL");
    setConfignf("RespTec_Email", "fiscal@example.com");
    setConfignf("RespTec_Fone", "1133334444");
    setConfignf("RespTec_idCSRT", 2);
    // The settings hold the code encrypted with the shop's key, and the build has to decrypt it
    // before hashing. The expected hash below starts from the plain text, so hashing the stored
    // form would fail.
    setConfignf("RespTec_CSRT", SecretStore::protect(csrt, SecretKey::Shop));
    const int venda = record(Venda({Item(SaleCatalogue::kArroz, 1, 10)}, {Pago(QStringLiteral("DINHEIRO"), 10)}));
    MontarNFCe(0, 0, venda);
    NotaFiscal& nf = dmfiscal().nfce().NotasFiscais().Items(0);
    const std::string xml = nf.GerarXML();
    // The Base64 is taken over the 20 raw bytes of the digest, which gives 28 characters, and not
    // over its hexadecimal text.
    const QByteArray hash =
        QCryptographicHash::hash((csrt + QString::fromStdString(nf.NumID())).toLatin1(), QCryptographicHash::Sha1)
            .toBase64();
    // The group is compared as one unbroken string, so the order of its elements counts too, as
    // does the id 2 padded to 02.
    EXPECT_NE(xml.find("<infRespTec><CNPJ>99888777000100</CNPJ><xContato>SUPORTE QUORVEL</xContato>"
                       "<email>fiscal@example.com</email><fone>1133334444</fone><idCSRT>02</idCSRT><hashCSRT>"
                       + hash.toStdString() + "</hashCSRT></infRespTec>"),
              std::string::npos)
        << xml;
}

// Google Test pairs tests with this instantiation when it registers them at start-up, so the tests
// defined further down also run on both engines.
QV_INSTANTIATE_BOTH_ENGINES(NFCeBuilder);

} // namespace

// What the counter reads while it works: a scale label sold on the sales
// window, the sale's NFC-e built, a scale label again. No step reads the
// catalogue whole (a select of produtos without a bound key) and, once the
// settings rows are read, none reads them again.
TEST_P(NFCeBuilder, TheCounterReadsKeysNeverTheCatalogueNorTheSettingsAgain)
{
    // The label typed below reads under this mask as 2, then 0123 for the C places, 00, 03000 for
    // the T places and the check digit. 0123 finds the product whose scale code is 123.
    SistemaSettings(dm().dbdados).setValue(QStringLiteral("balanca_mascara_leitura"), "2CCCC00TTTTTDV");
    dm().dbdados.Exec("update produtos set codigo_balanca='123' where codigo=?", {SaleCatalogue::kQueijo});
    setConfignf("vl_max_prod", 100000);
    const int venda = record(Venda({Item(SaleCatalogue::kArroz, 2, 60), Item(SaleCatalogue::kQueijo, 1, 20)},
                                   {Pago(QStringLiteral("DINHEIRO"), 140)}));
    auto form = std::make_unique<Tfrmprinc>();
    setFrmprinc(form.get());
    ModalDialogs::setMainWindow(form.get());
    form->login = state_.login;
    tblvenda().Open();
    LimparItem();
    PrepararProximoItem();

    QStringList catalogo;
    QHash<QString, int> configuracoes;
    // The word boundary keeps longer table names that merely begin with produtos from matching. A
    // statement that does match counts as a read of the whole catalogue when it has no bound
    // parameter.
    static const QRegularExpression deProdutos(QStringLiteral("\\bfrom\\s+\"?produtos\\b"),
                                               QRegularExpression::CaseInsensitiveOption);
    // The pattern is anchored at both ends, so it counts full reads of these three tables and
    // ignores queries for a single column.
    static const QRegularExpression deConfiguracao(QStringLiteral("^select \\* from (path|sistema|confignf)$"),
                                                   QRegularExpression::CaseInsensitiveOption);
    SetStatementObserver([&](const Database&, const QString& sql) {
        if (sql.contains(deProdutos) && !sql.contains(u'?'))
            catalogo << sql;
        if (const QRegularExpressionMatch m = deConfiguracao.match(sql.trimmed()); m.hasMatch())
            ++configuracoes[m.captured(1).toLower()];
    });
    // Types the code as the keyboard would. The key handler may swallow a character by returning a
    // null one, and what it does return is inserted by hand. Character 13, Enter, then submits the
    // code.
    const auto vender = [&form](const QString& codigo) {
        for (QChar c : codigo) {
            const QChar r = form->edtrefKeyPress(c);
            if (!r.isNull())
                form->edtref->insert(QString(r));
        }
        form->edtrefKeyPress(QChar(13));
    };
    const QString etiqueta = QStringLiteral("201230003000") + DigitoEAN13(QStringLiteral("201230003000"));
    {
        DialogResponderScope dialogs;
        vender(etiqueta);
        MontarNFCe(0, 0, venda);
        // The second label comes after the note on purpose: a build that dropped the cached
        // settings would make this sale read them again.
        vender(etiqueta);
    }
    // The observer and the two registrations point at locals of this test, so all are withdrawn
    // before the form and the lists are destroyed.
    SetStatementObserver({});
    ModalDialogs::setMainWindow(nullptr);
    setFrmprinc(nullptr);

    // Both labels must really have been sold. Otherwise the empty list of catalogue reads below
    // would prove nothing.
    EXPECT_EQ(
        dm().dblocal.SelectValue("select count(*) from vendanfce where codigo=?", {SaleCatalogue::kQueijo}).toInt(), 2);
    EXPECT_EQ(nota().Det.Count(), 2);
    EXPECT_EQ(catalogo, QStringList());
    // Zero is accepted as well as one, because the settings may already have been read before the
    // observer was set.
    for (const char* tabela : {"path", "sistema", "confignf"})
        EXPECT_LE(configuracoes.value(QLatin1String(tabela)), 1) << tabela;
}

// The certificate is read and decrypted for the first note only: a file
// whose bytes are no certificate any more, but whose size and time are
// those read, still signs; once its time changes it is read again.
TEST_P(NFCeBuilder, TheCertificateIsReadOnceUntilItsFileChanges)
{
    const int venda = record(Venda({Item(SaleCatalogue::kArroz, 1, 10)}, {Pago(QStringLiteral("DINHEIRO"), 10)}));
    MontarNFCe(0, 0, venda);
    const QString arquivo = ProgramFolder::file("loja.pfx");
    const QDateTime quando = QFileInfo(arquivo).lastModified();
    {
        QFile f(arquivo);
        // The size is taken before opening, as WriteOnly truncates the file to nothing.
        const qint64 tamanho = f.size();
        ASSERT_TRUE(f.open(QIODevice::WriteOnly));
        f.write(QByteArray(tamanho, 'x'));
        f.close();
        // The old time is put back through a second opening, after the close has flushed the data,
        // so that the write cannot stamp the file again. ReadWrite leaves the content in place.
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        ASSERT_TRUE(f.setFileTime(quando, QFileDevice::FileModificationTime));
    }
    EXPECT_NO_THROW(MontarNFCe(0, 0, venda));
    {
        QFile f(arquivo);
        ASSERT_TRUE(f.open(QIODevice::ReadWrite));
        // The time alone moves, by 60 seconds, and the bytes stay the same. The failure expected
        // below therefore comes from reading the file again, during the build itself.
        ASSERT_TRUE(f.setFileTime(quando.addSecs(60), QFileDevice::FileModificationTime));
    }
    try {
        MontarNFCe(0, 0, venda);
        ADD_FAILURE() << "the changed file was not read again";
    } catch (const std::exception& e) {
        EXPECT_NE(std::string(e.what()).find("DadosPFX informado não são válidos"), std::string::npos) << e.what();
    }
}
