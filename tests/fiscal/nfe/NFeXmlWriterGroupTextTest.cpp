// Exact text of the groups that the other writer tests reach only by count
// or in part: the agricultural defensive, the delivery place, NVE codes,
// advance-payment notes, the credit transfer and the retention groups of the
// monophasic IBS/CBS, and the interstate fuel ICMS of the old layout.
#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include <functional>
#include <ostream>

using namespace qvfiscal;
using namespace qvtest;

namespace {

// Checks the text of single groups with one parameterised test fed by a table. For a row of
// kGrupos the test takes a base note at the row's version, lets preenche fill it, writes it and
// picks the group at caminho. When texto opens with the tag of that group the whole group must be
// equal; otherwise texto needs only to occur inside it. Google Test makes one test of each row and
// names it after nome, so the names must stay distinct.
struct GrupoEsperado {
    const char* nome;
    double versao;
    std::function<void(TNFe&)> preenche;
    const char* caminho; // the group under NFe
    std::string texto; // the group as written, or the part of it from its first child on
};

// Google Test finds this by argument lookup, so it has to stay in the namespace of the type.
// Without it a failing row would be shown as raw bytes.
void PrintTo(const GrupoEsperado& g, std::ostream* os) { *os << g.nome; }

// Sets the two codes on the first item and returns the group inside the note itself, so the
// caller's later assignments reach the note. The note must already have an item.
TIBSCBS& ReformaDoItem(TNFe& n, TCSTIBSCBS cst)
{
    TIBSCBS& r = n.Det[0].Imposto.IBSCBS;
    r.CST = cst;
    r.cClassTrib = "000001";
    return r;
}

// The two keys carry the note numbers 42 and 43, so swapped entries would be noticed. Both must be
// defined before kGrupos, which joins them into its texts while it is initialised.
const std::string kChave1 = "35250311222333000181550010000000421123456782";
const std::string kChave2 = "35250311222333000181550010000000431123456788";

const GrupoEsperado kGrupos[] = {
    {"defensivo", 4.00,
     [](TNFe& n) {
         TdefensivoCollectionItem& d = n.agropecuario.defensivo.New();
         d.nReceituario = "R-1";
         d.CPFRespTec = "12345678909";
         n.agropecuario.guiaTransito.tpGuia = tpgGTA; // not written beside a defensive
     },
     "infNFe/agropecuario",
     "<agropecuario><defensivo><nReceituario>R-1</nReceituario><CPFRespTec>12345678909</CPFRespTec></defensivo>"
     "</agropecuario>"},
    {"entrega", 4.00,
     [](TNFe& n) {
         TEntrega& e = n.Entrega;
         e.CNPJCPF = "11222333000181";
         e.xNome = "LOJA 2";
         e.xLgr = "RUA B";
         // The spaces around the number are trimmed on writing.
         e.nro = " 5 ";
         e.xBairro = "CENTRO";
         e.cMun = 3550308;
         e.xMun = "SAO PAULO";
         e.UF = "SP";
         // Stored as a number, so the leading zero is lost; the writer pads it to eight digits,
         // 01001000.
         e.CEP = 1001000;
         e.cPais = 1058;
         e.xPais = "BRASIL";
         // Goes out with its digits alone, as does the IE below.
         e.fone = "(11) 3333-4444";
         e.Email = "loja2@example.com";
         e.IE = "110.042.490.114";
     },
     "infNFe/entrega",
     "<entrega><CNPJ>11222333000181</CNPJ><xNome>LOJA 2</xNome><xLgr>RUA B</xLgr><nro>5</nro><xBairro>CENTRO</xBairro>"
     "<cMun>3550308</cMun><xMun>SAO PAULO</xMun><UF>SP</UF><CEP>01001000</CEP><cPais>1058</cPais><xPais>BRASIL</xPais>"
     "<fone>1133334444</fone><email>loja2@example.com</email><IE>110042490114</IE></entrega>"},
    {"NVE", 4.00,
     [](TNFe& n) {
         // The text of this row starts at NCM, so it is searched inside prod. It fixes the place
         // of the codes, between NCM and CFOP, with one element for each.
         Produto(n).NVE.New().NVE = "AB1234";
         Produto(n).NVE.New().NVE = "CD5678";
     },
     "infNFe/det/prod", "<NCM>10063021</NCM><NVE>AB1234</NVE><NVE>CD5678</NVE><CFOP>5102</CFOP>"},
    {"gPagAntecipado", 4.00,
     [](TNFe& n) {
         // Both keys go into one gPagAntecipado; the group is not repeated for each entry.
         n.Ide.gPagAntecipado.New().refNFe = kChave1;
         n.Ide.gPagAntecipado.New().refNFe = kChave2;
     },
     "infNFe/ide/gPagAntecipado",
     "<gPagAntecipado><refNFe>" + kChave1 + "</refNFe><refNFe>" + kChave2 + "</refNFe></gPagAntecipado>"},
    {"gTransfCred", 4.00,
     [](TNFe& n) {
         TIBSCBS& r = ReformaDoItem(n, cst800);
         r.gTransfCred.vIBS = 1.5;
         r.gTransfCred.vCBS = 2.25;
     },
     "infNFe/det/imposto/IBSCBS",
     "<IBSCBS><CST>800</CST><cClassTrib>000001</cClassTrib><gTransfCred><vIBS>1.50</vIBS><vCBS>2.25</vCBS>"
     "</gTransfCred></IBSCBS>"},
    {"gMonoReten and gMonoRet", 4.00,
     [](TNFe& n) {
         // Quantities and rates have four decimal places and values two. The amounts agree with
         // each other: 10 at 1.1 gives 11, and 5 at 2 gives 10.
         TgIBSCBSMono& m = ReformaDoItem(n, cst620).gIBSCBSMono;
         m.gMonoReten.qBCMonoReten = 10;
         m.gMonoReten.adRemIBSReten = 1.1;
         m.gMonoReten.vIBSMonoReten = 11;
         m.gMonoReten.adRemCBSReten = 0.9;
         m.gMonoReten.vCBSMonoReten = 9;
         m.gMonoRet.qBCMonoRet = 5;
         m.gMonoRet.adRemIBSRet = 1;
         m.gMonoRet.vIBSMonoRet = 5;
         m.gMonoRet.adRemCBSRet = 2;
         m.gMonoRet.vCBSMonoRet = 10;
         // Set by hand as the sum of both groups, 11 + 5 = 16 for IBS, and 9 + 10 = 19 for CBS on
         // the next line.
         m.vTotIBSMonoItem = 16;
         m.vTotCBSMonoItem = 19;
     },
     "infNFe/det/imposto/IBSCBS/gIBSCBSMono",
     "<gIBSCBSMono><gMonoReten><qBCMonoReten>10.0000</qBCMonoReten><adRemIBSReten>1.1000</adRemIBSReten>"
     "<vIBSMonoReten>11.00</vIBSMonoReten><adRemCBSReten>0.9000</adRemCBSReten><vCBSMonoReten>9.00</vCBSMonoReten>"
     "</gMonoReten><gMonoRet><qBCMonoRet>5.0000</qBCMonoRet><adRemIBSRet>1.0000</adRemIBSRet>"
     "<vIBSMonoRet>5.00</vIBSMonoRet><adRemCBSRet>2.0000</adRemCBSRet><vCBSMonoRet>10.00</vCBSMonoRet></gMonoRet>"
     "<vTotIBSMonoItem>16.00</vTotIBSMonoItem><vTotCBSMonoItem>19.00</vTotCBSMonoItem></gIBSCBSMono>"},
    {"ICMSInter before 2.00", 1.10,
     [](TNFe& n) {
         // ICMSComb is not filled here and is still written with zeros ahead of ICMSInter.
         TComb& c = Produto(n).comb;
         c.cProdANP = 320102001;
         c.ICMSInter.vBCICMSSTDest = Currency::fromInt(50);
         c.ICMSInter.vICMSSTDest = Currency::fromInt(6);
     },
     "infNFe/det/prod/comb",
     "<comb><cProdANP>320102001</cProdANP><ICMSComb><vBCICMS>0.00</vBCICMS><vICMS>0.00</vICMS>"
     "<vBCICMSST>0.00</vBCICMSST><vICMSST>0.00</vICMSST></ICMSComb><ICMSInter><vBCICMSSTDest>50.00</vBCICMSSTDest>"
     "<vICMSSTDest>6.00</vICMSSTDest></ICMSInter></comb>"},
};

// WithParamInterface adds GetParam alone; TestWithParam would bring a second ::testing::Test base
// next to the one in NFeWriterTest.
class NFeWriterGroupText : public NFeWriterTest, public ::testing::WithParamInterface<GrupoEsperado> {};

} // namespace

TEST_P(NFeWriterGroupText, IsWrittenAsTheLayoutSays)
{
    const GrupoEsperado& g = GetParam();
    TNFe nfe = NotaBase(g.versao, 55);
    g.preenche(nfe);
    Escreve(nfe);
    // The tag is the part after the last slash, so infNFe/entrega gives <entrega>. Without a
    // slash, rfind returns npos, adding 1 wraps to 0, and the whole path is the tag.
    const std::string caminho = g.caminho;
    const std::string grupo = Grupo(*writer, caminho);
    // A text that opens with the group's own tag is the whole group.
    if (g.texto.starts_with("<" + caminho.substr(caminho.rfind('/') + 1) + ">"))
        EXPECT_EQ(g.texto, grupo);
    else
        EXPECT_TRUE(Contem(grupo, g.texto)) << grupo;
}

// Google Test takes only letters, digits and underscores in these names, and nome has spaces and
// dots, so it passes through NomeDeCaso first.
INSTANTIATE_TEST_SUITE_P(Grupos, NFeWriterGroupText, ::testing::ValuesIn(kGrupos),
                         [](const ::testing::TestParamInfo<GrupoEsperado>& i) { return NomeDeCaso(i.param.nome); });
