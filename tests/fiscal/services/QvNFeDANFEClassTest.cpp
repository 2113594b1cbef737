// Item and additional-information texts of the print-out base and of the
// DANFE and DANFCe option classes.
#include "fiscal/base/AccessKey.h"
#include "fiscal/nfe/NFe.h"
#include "fiscal/services/QvNFe.h"
#include "fiscal/services/QvNFeDANFEClass.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

namespace {

Currency C(double v) { return Currency::fromDouble(v); }

// The amounts all differ, so a sum shows which of them went into it: 100 - 10 + 5 + 2 + 1 is 98,
// and the exempted ICMS of 3 stays outside that sum until an option asks for it.
TNFe NotaComItem()
{
    TNFe n;
    auto& det = n.Det.New();
    det.Prod.xProd = "PRODUTO";
    det.Prod.vProd = C(100);
    det.Prod.vDesc = C(10);
    det.Prod.vFrete = C(5);
    det.Prod.vSeg = C(2);
    det.Prod.vOutro = C(1);
    det.Imposto.ICMS.vICMSDeson = C(3);
    return n;
}

} // namespace

TEST(QvDFeDANFeReport, TextosDoItem)
{
    TQvDFeDANFeReport r;
    r.ImprimeCodigoEan = true;
    // The literal SEM GTIN counts as no barcode, so the product code in the second argument is
    // used although ImprimeCodigoEan is on. A real barcode is trimmed and wins while the option is
    // on.
    EXPECT_EQ(r.ManterCodigo("SEM GTIN", "123"), "123");
    EXPECT_EQ(r.ManterCodigo(" 789 ", "123"), "789");
    r.ImprimeCodigoEan = false;
    EXPECT_EQ(r.ManterCodigo(" 789 ", "123"), "123");
    // Both units are trimmed and stacked with CR LF, not with the configurable break character
    // that other texts use.
    EXPECT_EQ(r.ManterUnidades(" UN ", " CX "), "UN\r\nCX");
    // A zero second quantity drops the second line instead of printing 0,00.
    EXPECT_EQ(r.ManterQuantidades(2, 0), "2,00");
    EXPECT_EQ(r.ManterQuantidades(2, 3), "2,00\r\n3,00");
    // The length picks the mask, 14 digits for a CNPJ and 11 for a CPF. The result starts with a
    // blank so that it can be appended to other text as it is.
    EXPECT_EQ(r.TrataDocumento("12345678000195"), " CNPJ: 12.345.678/0001-95");
    EXPECT_EQ(r.TrataDocumento("12345678909"), " CPF: 123.456.789-09");
    EXPECT_EQ(r.TrataDocumento(""), "");
    // The tax regime decides which code is printed: Simples Nacional takes the CSOSN and the
    // normal regime the CST. cst61 is the exception, printed even under Simples Nacional.
    EXPECT_EQ(r.ManterCst(crtSimplesNacional, csosn102, cst00), "102");
    EXPECT_EQ(r.ManterCst(crtSimplesNacional, csosn102, cst61), "61");
    EXPECT_EQ(r.ManterCst(crtRegimeNormal, csosn102, cst00), "00");
    EXPECT_EQ(r.ManterVprod(100, 10), "100,00");
    r.ImprimeTotalLiquido = true;
    // The discount in the second argument counts only with this option on: 100 - 10 gives 90,00.
    EXPECT_EQ(r.ManterVprod(100, 10), "90,00");
    // With the option off the amount is replaced by zero but still formatted, so the caller gets
    // 0,00 and not an empty text.
    EXPECT_EQ(r.ManterdvTotTrib(5), "0,00");
    r.ExibeTotalTributosItem = true;
    EXPECT_EQ(r.ManterdvTotTrib(5), "5,00");
    EXPECT_EQ(r.ManterNomeImpresso("RAZAO", ""), "RAZAO");
    r.ImprimeNomeFantasia = true;
    EXPECT_EQ(r.ManterNomeImpresso("RAZAO", "FANTASIA"), "FANTASIA");
}

TEST(QvDFeDANFeReport, DescricaoDoItemComInformacaoEPedido)
{
    TQvDFeDANFeReport r;
    TNFe n = NotaComItem();
    n.Det[0].infAdProd = " lote 1|validade 2 ";
    r.QuebraLinhaEmDetalhamentos = false;
    // With line breaks in details switched off, the bar inside the text and the joint after the
    // product name both become a dash between blanks, and the outer blanks are trimmed.
    EXPECT_EQ(r.ManterXProd(n, 0), "PRODUTO - lote 1 - validade 2");
    // An index past the last item gives an empty text instead of an exception.
    EXPECT_EQ(r.ManterXProd(n, 5), "");
    r.ImprimeXPedNItemPed = true;
    n.Det[0].Prod.xPed = "55";
    // No item number of the order was set, yet its label is still printed with nothing after it.
    EXPECT_EQ(r.ManterXPedNItemPed(n, 0), " - N.Pedido = 55  N.Item = ");
    r.ExibeInforAdicProduto = infSeparadamente;
    EXPECT_EQ(r.ManterinfAdProd(n, 0), "");
}

TEST(QvDFeDANFeReport, ObservacoesProcessosEFisco)
{
    TQvDFeDANFeReport r;
    TNFe n;
    auto& a = n.InfAdic.obsCont.New();
    a.xCampo = "A";
    a.xTexto = "1";
    auto& b = n.InfAdic.obsCont.New();
    b.xCampo = "B";
    b.xTexto = "2";
    // Every pair is written as field, colon, text, with a bar between pairs and a bar plus a blank
    // closing the block.
    EXPECT_EQ(r.ManterInfContr(n), "A: 1|B: 2| ");
    r.ImprimeInfContr = false;
    EXPECT_EQ(r.ManterInfContr(n), "");
    auto& p1 = n.InfAdic.procRef.New();
    p1.nProc = "111";
    auto& p2 = n.InfAdic.procRef.New();
    p2.nProc = "222";
    const std::string procs = r.ManterProcreferenciado(n);
    // Only the text up to ORIGEM is compared, because the origin was never set on these entries.
    // The leading bar in the next search proves that the second entry starts on a new line.
    EXPECT_EQ(procs.find("PROCESSO OU ATO CONCESSÓRIO Nº: 111 - ORIGEM: "), 0u);
    EXPECT_NE(procs.find("|PROCESSO OU ATO CONCESSÓRIO Nº: 222 - ORIGEM: "), std::string::npos);
    EXPECT_EQ(procs.substr(procs.size() - 2), "| ");
    n.InfAdic.infAdFisco = "FISCO\r\n";
    // A closing CR LF is turned into one bar, and a text that already ends in a bar does not get a
    // second one.
    EXPECT_EQ(r.ManterInfAdFisco(n), "FISCO|");
    n.InfAdic.infAdFisco = "FISCO|";
    EXPECT_EQ(r.ManterInfAdFisco(n), "FISCO|");
    TNFe so;
    so.InfAdic.infAdFisco = "FISCO";
    EXPECT_EQ(r.ManterInfAdFisco(so), "FISCO");
}

TEST(QvDFeDANFeReport, ValoresLiquidosEDescontos)
{
    TQvDFeDANFeReport r;
    const TNFe n = NotaComItem();
    EXPECT_DOUBLE_EQ(r.CalcularValorLiquidoItem(n, 0), 100 - 10 + 1 + 5 + 2);
    // Asking for freight alone leaves out the discount of 10 and the other expenses of 1: 100 + 5
    // + 2 gives 107.
    EXPECT_DOUBLE_EQ(r.CalcularValorLiquidoItem(n, 0, ValorLiquido(TVLFrete)), 107); // insurance comes too
    EXPECT_DOUBLE_EQ(r.CalcularValorLiquidoItem(n, 3), 0);
    EXPECT_DOUBLE_EQ(r.CalcularValorDescontoItem(n, 0), 10);
    r.ExibeICMSDesoneradoComoDesconto = true;
    // The exempted ICMS joins the discount only through this option: 10 + 3 gives 13.
    EXPECT_DOUBLE_EQ(r.CalcularValorDescontoItem(n, 0), 13);
}

TEST(QvDFeDANFeReport, QuebraDeLinhaVemDoComponenteELinkMantemAmbosOsLados)
{
    TQvDFeDANFeReport r;
    EXPECT_EQ(r.CaractereQuebraDeLinha(), "|");
    TQvNFe nfe;
    nfe.Configuracoes().WebServices().QuebradeLinha = ";";
    // One call links both sides: the component returns this report from DANFE(), and the report
    // takes its break character from the component's web service settings instead of the default
    // bar.
    r.SetQvNFe(&nfe);
    EXPECT_EQ(nfe.DANFE(), &r);
    EXPECT_EQ(r.CaractereQuebraDeLinha(), ";");
    try {
        // The base class has no such print-out and throws. The message carries the class name,
        // which is why the text is compared and not just the exception type.
        r.ImprimirCupomVerde("qr", "msg");
        FAIL();
    } catch (const EQvNFeException& e) {
        EXPECT_STREQ(e.what(), "ImprimirCupomVerde não implementado em: TQvDFeDANFeReport");
    }
}

TEST(QvNFeDANFEClass, VeiculosMedicamentosERastros)
{
    TQvNFeDANFEClass d;
    d.QuebraLinhaEmDetalhamentos = false;
    TNFe n = NotaComItem();
    d.DetVeiculos = {dv_tpOp, dv_chassi, dv_cCor, dv_xCor, dv_pot, dv_cilin, dv_pesoL, dv_pesoB, dv_nSerie};
    EXPECT_EQ(d.ManterVeiculos(n, 0), ""); // no chassis, no details
    // A fresh object supplies the default set again, so the following checks do not depend on the
    // list assigned above.
    d.DetVeiculos = TQvNFeDANFEClass().DetVeiculos;
    auto& v = n.Det[0].Prod.veicProd;
    v.chassi = "9BW";
    v.xCor = "AZUL";
    v.nSerie = "S1";
    v.tpComb = "02";
    v.nMotor = "M1";
    v.anoMod = 2020;
    v.anoFab = 2019;
    const std::string veic = d.ManterVeiculos(n, 0);
    // rfind with position 0 tests for a prefix. The text for fuel code 02 is left open here, and
    // the fields after it are searched for separately.
    EXPECT_EQ(veic.rfind(" - CHASSI: 9BW - NOME DA COR: AZUL - NÚMERO DE SÉRIE: S1 - COMBUSTÍVEL: ", 0), 0u) << veic;
    EXPECT_NE(veic.find(" - NÚMERO DO MOTOR: M1 - ANO DO MODELO: 2020 - ANO DE FABRICAÇÃO: 2019 - "), std::string::npos)
        << veic;

    n.infNFe.Versao = 4.0;
    for (int i = 0; i < 2; ++i) {
        auto& m = n.Det[0].Prod.med.New();
        m.cProdANVISA = "ANV" + std::to_string(i);
        m.nLote = "L";
        // The first medicine has a maximum price of zero, so its PMC part is left out, while the
        // second prints R$12,50. The batch L is filled in both but does not appear in the version
        // 4.0 text.
        m.vPMC = C(i ? 12.5 : 0);
    }
    EXPECT_EQ(d.ManterMedicamentos(n, 0), " - Registro ANVISA ANV0 - Registro ANVISA ANV1 - PMC: R$12,50 - ");

    auto& r = n.Det[0].Prod.rastro.New();
    r.nLote = "LT";
    r.qLote = C(1.5);
    r.dFab = EncodeDate(2024, 1, 2);
    r.dVal = EncodeDate(2025, 1, 2);
    EXPECT_EQ(d.ManterRastro(n, 0), " - LOTE: LT - QTD: 1,500 - FAB: 02/01/2024 - VAL: 02/01/2025 - ");
    d.DetRastros.clear();
    EXPECT_EQ(d.ManterRastro(n, 0), "");
}

TEST(QvNFeDANFEClass, DocumentosReferenciadosContingenciaEPagamentos)
{
    TQvNFeDANFEClass d;
    d.QuebraLinhaEmDetalhamentos = false;
    TNFe n;
    // The two digits after the CNPJ are the document model, 55 for NF-e and 65 for NFC-e, and they
    // select the label in front of the key.
    const std::string k55 = "43201212345678000195550010000000011000000010";
    const std::string k55b = "43201212345678000195550010000000021000000020";
    const std::string k65 = "43201212345678000195650010000000011000000019";
    n.Ide.NFref.New().refNFe = k55;
    n.Ide.NFref.New().refNFe = k55b;
    // Neighbouring keys of the same model share one label. Replacing the second key by one of
    // model 65 opens a new label.
    EXPECT_EQ(d.ManterDocreferenciados(n), "NFe Ref.:(" + ChaveEmBlocos(k55) + "), (" + ChaveEmBlocos(k55b) + ") - ");
    n.Ide.NFref.Delete(1);
    n.Ide.NFref.New().refNFe = k65;
    EXPECT_EQ(d.ManterDocreferenciados(n),
              "NFe Ref.:(" + ChaveEmBlocos(k55) + "), NFCe Ref.:(" + ChaveEmBlocos(k65) + ") - ");

    n.Ide.tpEmis = teOffLine;
    EXPECT_EQ(d.ManterContingencia(n), "DANFE EM CONTINGÊNCIA, IMPRESSO EM DECORRÊNCIA DE PROBLEMAS TÉCNICOS|");
    n.Ide.tpEmis = teNormal;
    EXPECT_EQ(d.ManterContingencia(n), "");

    auto& p1 = n.pag.New();
    p1.tPag = fpDinheiro;
    p1.vPag = C(10);
    auto& p2 = n.pag.New();
    p2.tPag = fpCartaoCredito;
    p2.vPag = C(20);
    EXPECT_EQ(d.ManterPagamentos(n), "");
    d.ExibeCampoDePagamento = eipAdicionais;
    EXPECT_EQ(d.ManterPagamentos(n), "Pagamento(s): (Dinheiro R$10,00, Cartão de Crédito R$20,00) - ");

    n.Dest.ISUF = "123";
    // References and payments are taken out so that only the SUFRAMA line is left, which ends in
    // CR LF.
    n.Ide.NFref.Clear();
    d.ExibeCampoDePagamento = eipNunca;
    EXPECT_EQ(d.ManterInformacoesDadosAdicionais(n), "INSCRIÇÃO SUFRAMA: 123\r\n");
}

TEST(QvNFeDANFEClass, OpcoesAcopladasEDescontos)
{
    TQvNFeDANFEClass d;
    d.SetTributosPercentual(ptPersonalizado);
    d.SetTributosPercentualPersonalizado(12.5);
    EXPECT_DOUBLE_EQ(d.ManterVTribPerc(1, 2, 3), 12.5);
    // Leaving ptPersonalizado resets the custom percentage to zero, and setting one in another
    // mode is ignored.
    d.SetTributosPercentual(ptValorNF);
    EXPECT_DOUBLE_EQ(d.TributosPercentualPersonalizado(), 0);
    d.SetTributosPercentualPersonalizado(7);
    EXPECT_DOUBLE_EQ(d.TributosPercentualPersonalizado(), 0);
    // In this mode the third amount is the base: 10 of 200 is 5 percent, where the second amount,
    // 50, would give 20.
    EXPECT_DOUBLE_EQ(d.ManterVTribPerc(10, 50, 200), 5);

    EXPECT_DOUBLE_EQ(d.ManterVDesc(C(5), 10, 2), 5);
    d.ImprimeDescPorPercentual = true;
    // The discount is measured against price times quantity: 5 of 10 * 2 is 25 percent. A zero
    // quantity gives 0 instead of a division by zero.
    EXPECT_DOUBLE_EQ(d.ManterVDesc(C(5), 10, 2), 25);
    EXPECT_DOUBLE_EQ(d.ManterVDesc(C(5), 10, 0), 0);

    d.ImprimeDescAcrescItem = idaiComValor;
    EXPECT_FALSE(d.ManterColunaDesconto(0));
    EXPECT_TRUE(d.ManterColunaDesconto(1));

    TQvNFeDANFCEClass c;
    c.SetImprimeEmUmaLinha(true);
    // The two layouts exclude each other: turning this one on clears the other, and turning it off
    // again does not bring the other back.
    c.SetImprimeEmDuasLinhas(true);
    EXPECT_FALSE(c.ImprimeEmUmaLinha());
    c.SetImprimeEmDuasLinhas(false);
    EXPECT_FALSE(c.ImprimeEmUmaLinha());
    TpagCollectionItem p;
    p.tPag = fpCartaoCredito;
    p.tBand = bcVisa;
    p.cAut = "999";
    c.DescricaoPagamentos = {icaTipo, icaBandeira, icaAutorizacao};
    EXPECT_EQ(c.ManterDescricaoPagamentos(p), "Cartão de Crédito Visa - Aut: 999");
}

TEST(QvNFeDANFEClass, ValorAproximadoDoItem)
{
    TQvNFeDANFEClass d;
    d.QuebraLinhaEmDetalhamentos = false;
    TNFe n = NotaComItem();
    n.Det[0].Imposto.vTotTrib = C(10);
    EXPECT_EQ(d.ManterValAprox(n, 0), "");
    d.ExibeTotalTributosItem = true;
    // The rate is taken on the product value alone, 10 of 100. With ptValorNF the base grows to
    // 108, and the discount of 10 is not subtracted from it.
    EXPECT_EQ(d.ManterValAprox(n, 0), " - Val Aprox Tributos: 10,00 (10,00%)");
    d.SetTributosPercentual(ptValorNF);
    EXPECT_EQ(d.ManterValAprox(n, 0), " - Val Aprox Tributos: 10,00 (9,26%)"); // 100 + 5 + 1 + 2
}
