// The NF-e item form driven without an operator, on both engines: the row
// a computed substitution item writes, read back and built into the note;
// the product taken with its tax data and the operation model's codes; the
// save refusals; the freight terms of the two bases; the benefit-code
// lookup against the maker's fake services and the fuel code; the form
// opened by the editor's INS and typed into.
#include "core/DataSet.h"
#include "core/MakerSettings.h"
#include "core/LinhaLida.h"
#include "core/LookupTables.h"
#include "core/ui/ModalDialogs.h"
#include "fiscal/services/NotasFiscais.h"
#include "nfe55/MontagemNFe.h"
#include "nfe55/TabelasNFe.h"
#include "nfe55/ui/InstalarTelasNFe.h"
#include "nfe55/ui/uedtnfe.h"
#include "nfe55/ui/uedtprod.h"
#include "products/ubuscaanp.h"
#include "products/ubuscacfop.h"
#include "products/ubuscacsosn.h"
#include "products/ubuscaprod.h"
#include "tests/nfe55/NFeShopFixture.h"
#include "tests/support/FakeMakerServices.h"
#include "tests/support/Fotografia.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFocusEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTableView>
#include <QTest>

#include <gtest/gtest.h>

using qvtest::DocumentoTeste;
using qvtest::FakeMakerServices;
using qvtest::SaleCatalogue;

namespace {

class EdicaoItemNFe : public qvtest::NFeShop {
protected:
    // A document without items (numero), on the model kModelo.
    int documentoVazio()
    {
        DocumentoTeste d = documentoSimples();
        d.itens.clear();
        return documento(d);
    }
    // tblnfe on the document and its items open, as the editor leaves them.
    static void abrirItens(int numero)
    {
        PosicionarTabelaNFe(numero);
        DataSet& itens = TabelaItensNFe();
        itens.Active() ? itens.Refresh() : itens.Open();
    }
    static QStringList avisos(const DialogResponderScope& d)
    {
        QStringList t;
        for (const auto& s : d.seen())
            if (s.name.startsWith(QStringLiteral("Tfrmalerta")))
                t << s.texts.join(u'|').remove(QStringLiteral("|* * *"));
        return t;
    }
    // The values of the accountant's substitution case typed in: 24 x 8,99
    // with IPI 10 % in the base, own ICMS 18 %, MVA 40 %, ST rate 18 %.
    static void casoST(Tfrmedtprod& f)
    {
        f.edtqtde->setText("24");
        f.edtvalor->setText("8,99");
        f.edtipi->setText("10");
        f.cbipi->setChecked(true);
        f.edticms_aliquota->setText("18");
        f.edticmsdestinatario->setText("18");
        f.edtcst->setText("10");
        f.edtcstipi->setText("50");
        f.edtcstpis->setText("01");
        f.edtmva->setText("40");
        f.edtaliqpis->setText("1,65");
        f.edtaliqcofins->setText("7,6");
        f.edtfcp->setText("2");
        f.edtibpt_interno->setText("10");
        f.Calcular();
    }
    static std::map<std::string, QString> textos(const Tfrmedtprod& f)
    {
        std::map<std::string, QString> t;
        for (const QLineEdit* e : f.findChildren<QLineEdit*>())
            t[e->objectName().toStdString()] = e->text();
        return t;
    }
};

} // namespace

TEST_P(EdicaoItemNFe, ASubstitutionItemIsSavedReadBackAndBuiltIntoTheNote)
{
    setConfignf("modalidade", 1); // normal regime: CST codes
    setConfignf("permite_prod_Sem_Pag", true);
    dm().dbdados.Exec(
        "insert into prod9 (codigo,cstcbs,cclasstribcbs,aliqcbs,aliqibsuf) values (?,'000','000001',0.9,0.1)",
        {SaleCatalogue::kArroz});
    const int numero = documentoVazio();
    abrirItens(numero);
    Tfrmedtprod f(numero);
    f.novo = true;
    f.FormActivate();
    EXPECT_FALSE(f.cb_semPag->isHidden());
    EXPECT_EQ(f.edtcstcbs->text(), "");
    f.edtref->setText(QStringLiteral("REF%1").arg(SaleCatalogue::kArroz));
    f.edtrefEnter();
    EXPECT_EQ(f.edtdescricao->text(), "ARROZ D'AGUA 5KG");
    EXPECT_EQ(f.edtcstcbs->text(), "000");
    EXPECT_EQ(f.edtaliqcbs->text(), "0,90");
    f.edttransfcredvibs->setText("1,25");
    f.edtcfop->setText("102");
    casoST(f);
    // 215,76 + IPI 21,58 = 237,34 at 18 % = 42,72; x 1,4 = 332,28 at 18 % =
    // 59,81 - 42,72 = 17,09. The fund goes with the ST: 332,28 x 2 % = 6,65;
    // 215,76 + 21,58 + 17,09 + 6,65 = 261,08.
    const std::pair<QLineEdit*, const char*> mostrados[] = {{f.edttotal, "215,76"},
                                                            {f.edtvlipi, "21,58"},
                                                            {f.edtbcicms, "237,34"},
                                                            {f.edtvlicms, "42,72"},
                                                            {f.edtvlicmsdestinatario, "42,72"},
                                                            {f.edtdiferencaicms, "0,00"},
                                                            {f.edtbcst, "332,28"},
                                                            {f.edtvlicmsst, "17,09"},
                                                            {f.edttotalprod, "261,08"},
                                                            {f.edtvlpis, "3,56"},
                                                            {f.edtvlcofins, "16,40"},
                                                            {f.edtvlfcp, "6,65"},
                                                            {f.edtvltrib, "21,58"},
                                                            {f.edtqtde, "24,000"},
                                                            {f.edtvalor, "8,99000"},
                                                            {f.edtaliqcofins, "7,600"}};
    for (const auto& [campo, texto] : mostrados)
        EXPECT_EQ(campo->text(), texto) << campo->objectName().toStdString();

    ASSERT_TRUE(f.btsalvaprodClick());
    const auto coluna = [numero](const char* c) { return NFeShop::coluna("nfe1", c, numero).toDouble(); };
    EXPECT_DOUBLE_EQ(coluna("VL_PROD"), 215.76);
    EXPECT_DOUBLE_EQ(coluna("TOTAL_Vl_Prod"), 261.08);
    EXPECT_DOUBLE_EQ(coluna("FCP_Vl"), 6.65);
    EXPECT_DOUBLE_EQ(coluna("ICMS_VBC"), 237.34);
    EXPECT_DOUBLE_EQ(coluna("VL_ICMS_ST"), 17.09);
    EXPECT_DOUBLE_EQ(coluna("pICMSST"), 18);
    EXPECT_DOUBLE_EQ(coluna("VL_PIS"), 3.56);
    EXPECT_EQ(NFeShop::coluna("nfe1", "csosn", numero).toString(), "10");
    EXPECT_EQ(NFeShop::coluna("nfe1", "cclasstribcbs", numero).toString(), "000001");
    EXPECT_DOUBLE_EQ(coluna("aliqcbs"), 0.9);
    EXPECT_DOUBLE_EQ(coluna("transfcredvibs"), 1.25);
    EXPECT_EQ(f.edtaliqcbs->text(), "0,90"); // the reform fields stay for the next item
    // The form is empty for the next item, the kept fields kept.
    EXPECT_EQ(f.edtref->text(), "");
    EXPECT_EQ(f.edtqtde->text(), "1,00");
    EXPECT_EQ(f.edticmsinterdestino->text(), "100,00");
    EXPECT_EQ(f.edtcfop->text(), "102");
    EXPECT_TRUE(f.novo);

    // Reopened as a changed item: the same texts.
    abrirItens(numero);
    Tfrmedtprod h(numero);
    h.novo = false;
    h.FormActivate();
    const auto lidos = textos(h);
    for (const auto& [campo, texto] : mostrados)
        EXPECT_EQ(lidos.at(campo->objectName().toStdString()), texto) << campo->objectName().toStdString();
    EXPECT_TRUE(h.cbipi->isChecked());
    EXPECT_EQ(h.edtcclasstribcbs->text(), "000001");
    EXPECT_EQ(h.edttransfcredvibs->text(), "1,25");

    // The note carries them and passes the schemas.
    MontarNFe(numero);
    const std::string xml = notaFiscalNFe().XMLOriginal();
    for (const char* texto :
         {"<vBC>237.34</vBC>", "<vICMS>42.72</vICMS>", "<vBCST>332.28</vBCST>", "<pICMSST>18.0000</pICMSST>",
          "<vICMSST>17.09</vICMSST>", "<vBCFCPST>332.28</vBCFCPST><pFCPST>2.0000</pFCPST><vFCPST>6.65</vFCPST>",
          "<vProd>215.76</vProd>", "<vNF>261.08</vNF>"})
        EXPECT_NE(xml.find(texto), std::string::npos) << texto << "\n" << xml;
    EXPECT_EQ(validar(), "");
}

TEST_P(EdicaoItemNFe, TakingAProductAppliesTheOperationModel)
{
    Database& b = dm().dbdados;
    b.Exec("update operacao set produtos_cfop='101',produtos_csosn='101',produtos_cfop_st='401',"
           "produtos_csosn_st='201',produtos_cfop_ANP='656',produtos_csosn_ANP='500',"
           "produtos_cfop_interestadual='102',produtos_csosn_interestadual='102',"
           "produtos_cfop_st_interestadual='403',produtos_csosn_st_interestadual='202',"
           "produtos_cfop_ANP_interestadual='667',produtos_csosn_ANP_interestadual='900',"
           "produtospdif=12,produtospdifinterest=33.33,produtos_cst_ipi='99' where codigo=?",
           {kModelo});
    b.Exec("insert into prod6 (codigo,cfop,cst_icms,cst_pis_cofins,pDif,pis,cofins) values "
           "(?,'999','999','01',0.005,1.65,7.6)",
           {SaleCatalogue::kArroz});
    const QString uf = Ler(QStringLiteral("select uf from sistema")).primeira().texto("uf");
    struct Caso {
        const char* nome;
        bool interestadual;
        const char* cest;
        const char* anp;
        bool ignorar;
        double pDifProduto;
        const char* cfop;
        const char* cst;
        const char* diferimento;
    };
    const Caso casos[] = {
        {"in the state", false, "", "", false, 0.005, "101", "101", "12,00"},
        {"in the state with CEST", false, "0300100", "", false, 0.005, "401", "201", "12,00"},
        {"in the state, fuel", false, "0300100", "210203001", false, 0.005, "656", "500", "12,00"},
        {"to another state", true, "", "", false, 0.005, "102", "102", "33,33"},
        {"to another state with CEST", true, "0300100", "", false, 0.005, "403", "202", "33,33"},
        {"to another state, fuel", true, "", "210203001", false, 0.005, "667", "900", "33,33"},
        {"the product's own deferral stays", true, "", "", false, 5, "102", "102", "5,00"},
        {"the model ignores the product's data", true, "0300100", "", true, 5, "101", "101", "12,00"},
    };
    for (const Caso& c : casos) {
        b.Exec("update produtos set CEST=? where codigo=?", {QString::fromLatin1(c.cest), SaleCatalogue::kArroz});
        b.Exec("update prod6 set ANP=?,pDif=? where codigo=?",
               {QString::fromLatin1(c.anp), c.pDifProduto, SaleCatalogue::kArroz});
        b.Exec("update operacao set produtosignorarprod6=? where codigo=?", {c.ignorar, kModelo});
        tblprod().Close(); // read the product as changed
        DocumentoTeste d = documentoSimples();
        d.itens.clear();
        d.nfe["uf"] = c.interestadual ? (uf == u"RJ" ? "MG" : "RJ") : uf;
        const int numero = documento(d);
        abrirItens(numero);
        Tfrmedtprod f(numero);
        f.FormActivate();
        f.edtref->setText(SaleCatalogue::barra(SaleCatalogue::kArroz));
        f.edtrefEnter();
        EXPECT_EQ(f.edtcfop->text(), c.cfop) << c.nome;
        EXPECT_EQ(f.edtcst->text(), c.cst) << c.nome;
        EXPECT_EQ(f.edtdiferimento->text(), c.diferimento) << c.nome;
        EXPECT_EQ(f.edtcstipi->text(), "99") << c.nome;
        EXPECT_EQ(f.edtcf->text(), "10063021") << c.nome;
        EXPECT_EQ(f.edtibpt_interno->text(), "17,00") << c.nome; // the NCM's three rates
        EXPECT_EQ(f.edtaliqpis->text(), "1,650") << c.nome;
        EXPECT_EQ(f.edtvalor->text(), "10,00000") << c.nome;
        EXPECT_EQ(f.edttotal->text(), "10,00") << c.nome;
    }

    // A model that is not in `operacao`: the first model stands current when
    // the form opens; a product taken gets no model codes, and without a
    // CFOP of its own the shop's codes by CEST, the NCM "00000000", the
    // unit "UN", IPI "53" and PIS/COFINS "07" at 0,00.
    b.Exec("insert into operacao (codigo,descricao) values (5,'OUTRA')");
    b.Exec("update produtos set un='',ncm=null,CEST='0300100' where codigo=?", {SaleCatalogue::kCesta});
    b.Exec("update prod6 set cfop='',cst_icms='' where codigo=?", {SaleCatalogue::kCesta});
    setConfignf("NCM_Padrao", QVariant());
    setConfignf("NFCe_CFOP_Com_ST", "403");
    setConfignf("NFCe_CSOSN_Com_ST", "203");
    setConfignf("tributos_nacionais", 13.45);
    tblprod().Close();
    DocumentoTeste d = documentoSimples();
    d.itens.clear();
    d.nfe["codigo_operacao"] = 99;
    const int numero = documento(d);
    abrirItens(numero);
    Tfrmedtprod f(numero);
    f.FormActivate();
    EXPECT_EQ(TabelaOperacoesNFe().FieldByName("codigo").AsInteger(), kModelo);
    f.edtref->setText(QStringLiteral("REF%1").arg(SaleCatalogue::kCesta));
    f.edtrefEnter();
    EXPECT_EQ(f.edtcfop->text(), "403");
    EXPECT_EQ(f.edtcst->text(), "203");
    EXPECT_EQ(f.edtcf->text(), "00000000");
    EXPECT_EQ(f.edtun->text(), "UN");
    EXPECT_EQ(f.edtcstipi->text(), "53");
    EXPECT_EQ(f.edtcstpis->text(), "07");
    EXPECT_EQ(f.edtaliqcofins->text(), "0,00");
    EXPECT_EQ(f.edtibpt_interno->text(), "13,45");

    // A code that is no product: the notice, the fields unchanged.
    DialogResponderScope dialogos;
    f.edtref->setText("NAOEXISTE");
    f.edtrefEnter();
    EXPECT_EQ(avisos(dialogos), QStringList{"O item solicitado não foi encontrado !"});
    EXPECT_EQ(f.edtcodigo->text(), QString::number(SaleCatalogue::kCesta));
}

TEST_P(EdicaoItemNFe, SaveRefusalsComeInOrderAndAChangedItemSavedLeavesNewItemMode)
{
    const int numero = documento(documentoSimples());
    abrirItens(numero);
    Tfrmedtprod f(numero);
    f.novo = false;
    f.FormActivate();
    const QString falta = QStringLiteral("Não é póssível salvar, falta dados !!");
    struct Caso {
        QLineEdit* vazio;
        const char* aviso;
    };
    const Caso casos[] = {{f.edtcf, "NCM não informada!!"},
                          {f.edtref, "Referência do produto não informada!!"},
                          {f.edtcfop, "CFOP não informada!!"}};
    for (const Caso& c : casos) {
        const QString antes = c.vazio->text();
        c.vazio->clear();
        DialogResponderScope dialogos;
        EXPECT_FALSE(f.btsalvaprodClick());
        EXPECT_EQ(avisos(dialogos), (QStringList{QString::fromUtf8(c.aviso), falta}));
        c.vazio->setText(antes);
    }
    // Empty NCM and reference: only the NCM is named.
    f.edtcf->clear();
    f.edtref->clear();
    {
        DialogResponderScope dialogos;
        f.btsalvaprodClick();
        EXPECT_EQ(avisos(dialogos), (QStringList{"NCM não informada!!", falta}));
    }
    EXPECT_EQ(itens("qtde", numero).size(), 1);

    f.edtcf->setText("10063021");
    f.edtref->setText("REF1");
    f.edtqtde->setText("3");
    ASSERT_TRUE(f.btsalvaprodClick());
    EXPECT_EQ(itens("qtde", numero), (QVariantList{3.0}));
    // A second save adds a new row.
    f.edtref->setText("REF1");
    f.edtvalor->setText("7");
    ASSERT_TRUE(f.btsalvaprodClick());
    EXPECT_EQ(itens("qtde", numero).size(), 2);
    EXPECT_DOUBLE_EQ(itens("VL_PROD", numero).at(1).toDouble(), 7);
}

// A quantity or unit price below 0, or a discount outside 0 to 100 %, is
// refused where it was typed (nothing is computed from it) and never saved.
TEST_P(EdicaoItemNFe, ANegativeFigureOrADiscountOverTheWholeIsRefusedAtTheField)
{
    const int numero = documento(documentoSimples());
    abrirItens(numero);
    Tfrmedtprod f(numero);
    f.novo = false;
    f.FormActivate();
    const QVariantList antes = itens("VL_PROD", numero);
    const struct {
        QLineEdit* campo;
        const char* texto;
        const char* aviso;
    } casos[] = {
        {f.edtqtde, "-3", "A quantidade não pode ser negativa !"},
        {f.edtvalor, "-1,50", "O valor unitário não pode ser negativo !"},
        {f.edtdescontop, "100,5", "O desconto deve ficar entre 0 e 100 % !"},
        {f.edtdescontop, "-5", "O desconto deve ficar entre 0 e 100 % !"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(c.texto);
        const QString bom = c.campo->text();
        c.campo->setText(QString::fromUtf8(c.texto));
        {
            DialogResponderScope dialogos;
            QFocusEvent saida(QEvent::FocusOut);
            QApplication::sendEvent(c.campo, &saida);
            EXPECT_EQ(avisos(dialogos), QStringList{QString::fromUtf8(c.aviso)});
            EXPECT_EQ(c.campo->text(), QString::fromUtf8(c.texto)) << "nothing computed from it";
        }
        {
            DialogResponderScope dialogos;
            EXPECT_FALSE(f.btsalvaprodClick());
            EXPECT_EQ(avisos(dialogos), QStringList{QString::fromUtf8(c.aviso)});
        }
        c.campo->setText(bom);
    }
    EXPECT_EQ(itens("VL_PROD", numero), antes);
    // The whole of the item given away is still a discount.
    f.edtdescontop->setText("100");
    DialogResponderScope dialogos;
    EXPECT_TRUE(f.btsalvaprodClick());
    EXPECT_TRUE(avisos(dialogos).isEmpty());
}

TEST_P(EdicaoItemNFe, FreightEntersEachBaseOnlyWhenItsBoxIsSet)
{
    DocumentoTeste d = documentoSimples();
    d.itens.front()["VL_Frete_Distribuido"] = 3.0;
    d.itens.front()["VL_Despesas_Distribuido"] = 2.0;
    d.itens.front()["ICMS_ALIQ"] = 10.0;
    d.itens.front()["ICMS_Destinatario_aliq"] = 10.0;
    d.itens.front()["csosn"] = "10";
    const int numero = documento(d);
    struct Caso {
        bool novo, caixaIcms, caixaST;
        const char* base;
        const char* baseST;
    };
    // Each box puts the item's shares (5,00) into its own base, once.
    const Caso casos[] = {{false, true, false, "105,00", "100,00"},
                          {false, true, true, "105,00", "105,00"},
                          {false, false, true, "100,00", "105,00"},
                          {false, false, false, "100,00", "100,00"},
                          {true, true, true, "100,00", "100,00"}};
    for (const Caso& c : casos) {
        dm().dbdados.Exec("update nfe set incluir_frete_na_bcicms=?,incluir_frete_na_bcicmsst=? where numero=?",
                          {c.caixaIcms, c.caixaST, numero});
        abrirItens(numero);
        Tfrmedtprod f(numero);
        f.novo = c.novo;
        f.FormActivate();
        EXPECT_TRUE(f.cb_semPag->isHidden()); // not allowed by the shop
        for (auto [e, t] : {std::pair{f.edtqtde, "1"}, std::pair{f.edtvalor, "100"}, std::pair{f.edtcst, "10"},
                            std::pair{f.edticms_aliquota, "10"}, std::pair{f.edticmsdestinatario, "10"}})
            e->setText(t);
        f.Calcular();
        EXPECT_EQ(f.edtbcicms->text(), c.base) << c.novo << c.caixaIcms << c.caixaST;
        EXPECT_EQ(f.edtbcst->text(), c.baseST) << c.novo << c.caixaIcms << c.caixaST;
    }
}

// The Simples credit rate typed beside the own rate the ST takes off
// (CSOSN 201), and the ST base's reduction typed apart from the own one
// (CST 70): each saved, read back and written by the note; an item stored
// before either had a field of its own reads the shop's credit rate and the
// own reduction.
TEST_P(EdicaoItemNFe, CreditRateAndSTReductionHaveFieldsOfTheirOwn)
{
    setConfignf("modalidade", 0);
    setConfignf("NFe_Aliquota_Aproveitamento_ICMS", 2.56);
    const int numero = documentoVazio();
    abrirItens(numero);
    Tfrmedtprod f(numero);
    f.FormActivate();
    f.edtref->setText(QStringLiteral("REF%1").arg(SaleCatalogue::kArroz));
    f.edtrefEnter();
    EXPECT_EQ(f.edtcredsn->text(), "2,56"); // the shop's credit rate
    for (auto [e, t] : {std::pair{f.edtqtde, "10"}, std::pair{f.edtvalor, "24,90"}, std::pair{f.edtdescontop, "5"},
                        std::pair{f.edtcst, "201"}, std::pair{f.edticms_aliquota, "12"}, std::pair{f.edtmva, "40"},
                        std::pair{f.edticmsdestinatario, "18"}, std::pair{f.edtcfop, "401"}})
        e->setText(t);
    f.Calcular();
    // 236,55 at 12 % = 28,39 off the ST: 331,17 x 18 % = 59,61 - 28,39.
    EXPECT_EQ(f.edtbcst->text(), "331,17");
    EXPECT_EQ(f.edtvlicmsst->text(), "31,22");
    ASSERT_TRUE(f.btsalvaprodClick());
    const auto coluna = [numero](const char* c) { return NFeShop::coluna("nfe1", c, numero).toDouble(); };
    EXPECT_DOUBLE_EQ(coluna("pCredSN"), 2.56);
    EXPECT_DOUBLE_EQ(coluna("vCredICMSSN"), 6.06); // 236,55 x 2,56 %
    EXPECT_DOUBLE_EQ(coluna("ICMS_ALIQ"), 12);
    MontarNFe(numero);
    const std::string xml = notaFiscalNFe().XMLOriginal();
    EXPECT_NE(xml.find("<vICMSST>31.22</vICMSST><pCredSN>2.5600</pCredSN><vCredICMSSN>6.06</vCredICMSSN>"),
              std::string::npos)
        << xml;

    // CST 70 of a shop in the normal regime: 10 % off the own base, 20 % off
    // the ST base.
    setConfignf("modalidade", 1);
    dm().dbdados.Exec("delete from nfe1 where numero=?", {numero});
    abrirItens(numero);
    Tfrmedtprod g(numero);
    g.FormActivate();
    g.edtref->setText(QStringLiteral("REF%1").arg(SaleCatalogue::kArroz));
    g.edtrefEnter();
    for (auto [e, t] :
         {std::pair{g.edtqtde, "2"}, std::pair{g.edtvalor, "50"}, std::pair{g.edtcst, "70"},
          std::pair{g.edticms_aliquota, "18"}, std::pair{g.edtreducao, "10"}, std::pair{g.edtreducaost, "20"},
          std::pair{g.edtmva, "40"}, std::pair{g.edticmsdestinatario, "18"}, std::pair{g.edtcfop, "401"}})
        e->setText(t);
    g.Calcular();
    // 90,00 at 18 % = 16,20; 140,00 less 20 % = 112,00 x 18 % = 20,16 - 16,20.
    EXPECT_EQ(g.edtbcicms->text(), "90,00");
    EXPECT_EQ(g.edtbcst->text(), "112,00");
    EXPECT_EQ(g.edtvlicmsst->text(), "3,96");
    ASSERT_TRUE(g.btsalvaprodClick());
    EXPECT_DOUBLE_EQ(coluna("pRedBCST"), 20);
    EXPECT_DOUBLE_EQ(coluna("pRedBC"), 10);
    abrirItens(numero);
    Tfrmedtprod h(numero);
    h.novo = false;
    h.FormActivate();
    EXPECT_EQ(h.edtreducaost->text(), "20,00");
    EXPECT_EQ(h.edtbcst->text(), "112,00");
    MontarNFe(numero);
    EXPECT_NE(notaFiscalNFe().XMLOriginal().find("<pRedBCST>20.0000</pRedBCST><vBCST>112.00</vBCST>"),
              std::string::npos);

    // Stored before: no ST reduction of its own reads the own one, no credit
    // rate the shop's.
    dm().dbdados.Exec("update nfe1 set pRedBCST=null,pCredSN=null where numero=?", {numero});
    abrirItens(numero);
    Tfrmedtprod antigo(numero);
    antigo.novo = false;
    antigo.FormActivate();
    EXPECT_EQ(antigo.edtreducaost->text(), "10,00");
    EXPECT_EQ(antigo.edtcredsn->text(), "2,56");
    EXPECT_EQ(antigo.edtbcst->text(), "126,00"); // 140,00 less 10 %
}

TEST_P(EdicaoItemNFe, BenefitCodesAndFuelCodes)
{
    FakeMakerServices fake;
    DefineHost_qvd_ws(QString::fromStdString(fake.host()));
    setPath("SERVICOS_Porta_XML", fake.xmlPort());
    fake.cbenef["7890000000011"] = {"<codigo>SP123456</codigo><pDif>10</pDif><qtde>1</qtde>"};
    fake.cbenef["7890000000028"] = {"<codigo>SP100001</codigo><pDif>0</pDif><qtde>1</qtde>",
                                    "<codigo>SP100002</codigo><pDif>5</pDif><qtde>2</qtde>"};
    const int numero = documentoVazio();
    abrirItens(numero);
    Tfrmedtprod f(numero);
    f.FormActivate();
    {
        DialogResponderScope dialogos;
        f.edtbarras->setText("7890000000035");
        f.btbuscacbenefClick();
        EXPECT_EQ(avisos(dialogos),
                  QStringList{QString::fromUtf8("Não foi encontrada ocorrências no servidor para este produto !")});
    }
    f.edtbarras->setText("7890000000011");
    f.btbuscacbenefClick();
    EXPECT_EQ(f.edtcBenef->text(), "SP123456");
    EXPECT_TRUE(f.listacbenef->isHidden());
    f.edtcBenef->clear();
    f.edtbarras->setText("7890000000028");
    f.btbuscacbenefClick();
    EXPECT_FALSE(f.listacbenef->isHidden());
    EXPECT_EQ(f.listacbenef->count(), 2);
    EXPECT_EQ(f.edtcBenef->text(), "");
    DefineHost_qvd_ws(QString());

    // The fuel code typed: one of the table stays, another is refused and emptied.
    dm().dbdados.Exec("insert into anp (codigo,descricao) values ('210203001','GLP')");
    f.edtanp->setText("210203001");
    f.edtanpEnter();
    EXPECT_EQ(f.edtanp->text(), "210203001");
    DialogResponderScope dialogos;
    f.edtanp->setText("999");
    f.edtanpEnter();
    EXPECT_EQ(avisos(dialogos), QStringList{QString::fromUtf8("Ítem não encontrado !!")});
    EXPECT_EQ(f.edtanp->text(), "");
}

// The installed form opened by the editor's INS, typed into as an operator
// does: the product by its reference and ENTER, the quantity typed and
// left, the save.
TEST_P(EdicaoItemNFe, TheEditorsInsertKeyOpensTheInstalledForm)
{
    InstalarTelasNFe();
    const int numero = documentoVazio();
    Tfrmedtnfe editor(numero, 0);
    editor.FormActivate();
    editor.MostrarProdutos();
    QString total;
    DialogResponderScope dialogos([&total](DialogRequest& r) {
        auto* f = qobject_cast<Tfrmedtprod*>(r.dialog.data());
        if (!f)
            return;
        QApplication::setActiveWindow(f);
        QTest::keyClicks(f->edtref, "ref1");
        QTest::keyClick(f->edtref, Qt::Key_Return);
        EXPECT_TRUE(f->edtqtde->hasFocus());
        f->edtqtde->selectAll();
        QTest::keyClicks(f->edtqtde, "3.5");
        QTest::keyClick(f->edtqtde, Qt::Key_Return); // leaves the field: computed
        total = f->edttotal->text();
        f->edtcfop->setText("102");
        f->btsalvaprod->click();
        QTest::keyClick(f->edtref, Qt::Key_Escape);
    });
    QTest::keyClick(editor.dbgridprod, Qt::Key_Insert);
    EXPECT_EQ(dialogos.names().first(), "Tfrmedtprod");
    EXPECT_EQ(total, "35,00");
    EXPECT_EQ(itens("qtde", numero), (QVariantList{3.5}));
    EXPECT_EQ(itens("ref", numero), (QVariantList{"REF1"}));
    EXPECT_DOUBLE_EQ(NFeShop::coluna("nfe", "Total_ICMSTot_vProd", numero).toDouble(), 35);
    InstalarEditorItemNFe({});
}

// The "..." pickers: the CFOP list filtered by the document's state and
// effect (its last three figures taken), the IPI code list, the product
// search and the fuel table.
TEST_P(EdicaoItemNFe, PickersFillTheirFields)
{
    Database& b = dm().dbdados;
    b.Exec("insert into cfop (codigo,descricao) values ('1102','COMPRA'),('2102','COMPRA DE OUTRO ESTADO'),"
           "('5102','VENDA'),('6102','VENDA PARA OUTRO ESTADO')");
    b.Exec("insert into anp (codigo,descricao) values ('820101001','OLEO DIESEL B S10')");
    const QString uf = Ler(QStringLiteral("select uf from sistema")).primeira().texto("uf");
    DocumentoTeste d = documentoSimples();
    d.itens.clear();
    d.nfe["uf"] = uf == u"RJ" ? "MG" : "RJ";
    d.nfe["tpNF"] = 1;
    const int numero = documento(d);
    abrirItens(numero);
    Tfrmedtprod f(numero);
    f.FormActivate();
    QString filtro;
    int tipo = -1;
    DialogResponderScope dialogos([&](DialogRequest& r) {
        if (auto* c = qobject_cast<Tfrmbuscacfop*>(r.dialog.data())) {
            filtro = c->filtro_origem;
            QTest::keyClick(c->dbgrid, Qt::Key_Return);
        } else if (auto* s = qobject_cast<Tfrmbuscacsosn*>(r.dialog.data())) {
            tipo = s->tipo;
            s->lista->setCurrentItem(s->lista->findItems("50 - ", Qt::MatchStartsWith).value(0));
            s->btokClick();
        } else if (auto* p = qobject_cast<Tfrmbuscaprod*>(r.dialog.data())) {
            QTest::keyClicks(p->dbgrid, "ARROZ");
            QTest::keyClick(p->dbgrid, Qt::Key_Return);
        } else if (auto* a = qobject_cast<Tfrmbuscaanp*>(r.dialog.data())) {
            QTest::keyClick(a->dbgrid, Qt::Key_Return);
        }
    });
    f.btbuscacfopClick();
    EXPECT_EQ(filtro, "codigo like '2%'");
    EXPECT_EQ(f.edtcfop->text(), "102");
    f.btbuscacstipiClick();
    EXPECT_EQ(tipo, 2);
    EXPECT_EQ(f.edtcstipi->text(), "50");
    f.edtref->clear();
    f.edtrefEnter(); // an empty ENTER opens the product search
    EXPECT_EQ(f.edtcodigo->text(), QString::number(SaleCatalogue::kArroz));
    EXPECT_EQ(f.edtdescricao->text(), "ARROZ D'AGUA 5KG");
    f.edtanp->setText("0");
    f.edtanpEnter();
    EXPECT_EQ(f.edtanp->text(), "820101001");
}

QV_INSTANTIATE_BOTH_ENGINES(EdicaoItemNFe);

// Not a check: with QV_SCREENSHOTS naming a folder (and a real display, as
// under xvfb-run), saves the form with a computed substitution item and with
// a Simples 201 item (its credit and ST) carrying the reform fields.
// The editor with every tax panel of a substitution item, shown: the whole
// window, its frame included, fits a 1366 x 768 screen.
TEST_P(EdicaoItemNFe, TheWholeWindowFitsTheScreen)
{
    const int numero = documentoVazio();
    abrirItens(numero);
    Tfrmedtprod f(numero);
    f.FormActivate();
    f.edtref->setText("REF1");
    f.edtrefEnter();
    casoST(f);
    f.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&f));
    EXPECT_TRUE(qvtest::MolduraCabeNaTela(f));
}

TEST_P(EdicaoItemNFe, Screenshots)
{
    const QString pasta = qEnvironmentVariable("QV_SCREENSHOTS");
    if (pasta.isEmpty() || GetParam() != SqlEngine::SQLite)
        GTEST_SKIP() << "QV_SCREENSHOTS not set";
    setConfignf("modalidade", 1);
    const int numero = documentoVazio();
    abrirItens(numero);
    Tfrmedtprod f(numero);
    f.FormActivate();
    f.edtref->setText("REF1");
    f.edtrefEnter();
    f.edtcfop->setText("401");
    casoST(f);
    EXPECT_TRUE(qvtest::CabeNaTela(f));
    qvtest::Fotografar(f, "nfe_item_st.png");

    setConfignf("modalidade", 0);
    dm().dbdados.Exec("insert into prod9 (codigo,cstis,cclasstribis,cstcbs,cclasstribcbs,aliqibsuf,aliqcbs) "
                      "values (1,'000','000001','000','000001',0.1,0.9)");
    Tfrmedtprod s(numero);
    s.FormActivate();
    s.edtref->setText("REF1");
    s.edtrefEnter();
    s.edtcfop->setText("401");
    s.edtcst->setText("201");
    s.edtqtde->setText("4");
    s.edtcredsn->setText("2,56");
    s.edticms_aliquota->setText("12");
    s.edticmsdestinatario->setText("18");
    s.edtmva->setText("40");
    s.edtfcp->setText("2");
    s.Calcular();
    qvtest::Fotografar(s, "nfe_item_simples.png");
}
