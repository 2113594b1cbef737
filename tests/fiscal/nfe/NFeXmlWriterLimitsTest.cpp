// The layout's maximum counts of the repeating groups: one entry more than
// the maximum is still written whole, with exactly one alert that names the
// maximum. (The limits of the header, parties, items, NVE, medicines of 4.00,
// duplicates, trailers, contributor observations, presumed credits and
// advance payments are checked with their groups.)
#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include <functional>
#include <ostream>

using namespace qvfiscal;
using namespace qvtest;

namespace {

// One table row per repeating group. preenche fills a note with entries, caminho and tag locate
// them in the written document for counting, and the last three fields rebuild the exact alert
// line.
struct Limite {
    const char* nome;
    double versao;
    // Serves both as the number of entries to add and as the figure that ends the expected alert,
    // so one change here moves both checks.
    int maximo;
    std::function<void(TNFe&, int)> preenche; // adds that many entries
    const char* caminho; // the parent of the entries under NFe
    const char* tag; // the entries' element
    const char* id;
    // Separate from tag because the two can differ: the payment row counts detPag elements, but
    // its alert names pag.
    const char* tagAlerta;
    const char* descricao;
};

// GoogleTest finds this through argument-dependent lookup and prints the row's name for a failing
// parameter, so it has to stay in the same namespace as Limite.
void PrintTo(const Limite& l, std::ostream* os) { *os << l.nome; }

const Limite kLimites[] = {
    {"DI", 4.00, 100,
     [](TNFe& n, int q) {
         for (int i = 0; i < q; ++i)
             Produto(n).DI.New().nDi = "DI" + std::to_string(i);
     },
     "infNFe/det/prod", "DI", "I18", "DI", "Numero do item"},
    {"adi", 4.00, 999,
     [](TNFe& n, int q) {
         // One DI takes all the adi entries, so the count under its path covers the whole group
         // and the DI limit is not touched.
         TDICollectionItem& di = Produto(n).DI.New();
         for (int i = 0; i < q; ++i)
             di.adi.New().nSeqAdi = 1;
     },
     "infNFe/det/prod/DI", "adi", "I25", "adi", "Numero do item"},
    {"detExport", 4.00, 500,
     [](TNFe& n, int q) {
         for (int i = 0; i < q; ++i)
             Produto(n).detExport.New();
     },
     "infNFe/det/prod", "detExport", "I50", "detExport", "Numero do item"},
    {"rastro", 4.00, 500,
     [](TNFe& n, int q) {
         for (int i = 0; i < q; ++i)
             Produto(n).rastro.New().nLote = "L";
     },
     "infNFe/det/prod", "rastro", "I80", "rastro", "Numero do item"},
    {"med before 4.00", 3.10, 500,
     [](TNFe& n, int q) {
         for (int i = 0; i < q; ++i)
             Produto(n).med.New().nLote = "L";
     },
     "infNFe/det/prod", "med", "K01", "med", "Numero do item"},
    {"arma", 4.00, 500,
     [](TNFe& n, int q) {
         for (int i = 0; i < q; ++i)
             Produto(n).arma.New().nSerie = "S";
     },
     "infNFe/det/prod", "arma", "L01", "arma", "Numero do item"},
    {"origComb", 4.00, 30,
     [](TNFe& n, int q) {
         Produto(n).comb.cProdANP = 320102001;
         for (int i = 0; i < q; ++i)
             Produto(n).comb.origComb.New().cUFOrig = 35;
     },
     "infNFe/det/prod/comb", "origComb", "LA18", "origComb", ""},
    {"detPag", 4.00, 100,
     [](TNFe& n, int q) {
         // Clearing first makes the number of payments exactly q, whatever payments the base note
         // brings.
         n.pag.Clear();
         for (int i = 0; i < q; ++i)
             n.pag.New().vPag = Currency::fromInt(1);
     },
     "infNFe/pag", "detPag", "YA01", "pag", ""},
    {"obsFisco", 4.00, 10,
     [](TNFe& n, int q) {
         for (int i = 0; i < q; ++i) {
             TobsFiscoCollectionItem& o = n.InfAdic.obsFisco.New();
             o.xCampo = "C";
             o.xTexto = "T";
         }
     },
     "infNFe/infAdic", "obsFisco", "Z07", "obsFisco", "Observações de interesse do Fisco"},
    {"procRef", 4.00, 100,
     [](TNFe& n, int q) {
         for (int i = 0; i < q; ++i)
             n.InfAdic.procRef.New().nProc = "P";
     },
     "infNFe/infAdic", "procRef", "Z10", "procRef", "Grupo Processo referenciado"},
    {"forDia", 4.00, 31,
     [](TNFe& n, int q) {
         // The days run from 1, so the run above the maximum includes a day 32. That does not
         // disturb the test, which looks at occurrence alerts alone.
         for (int i = 0; i < q; ++i)
             n.cana.fordia.New().dia = i + 1;
     },
     "infNFe/cana", "forDia", "ZC04", "forDia", "Grupo de Fornecimento diário de cana"},
    {"deduc", 4.00, 10,
     [](TNFe& n, int q) {
         for (int i = 0; i < q; ++i)
             n.cana.deduc.New().xDed = "D";
     },
     "infNFe/cana", "deduc", "ZC10", "deduc", "Grupo de Deduções – Taxas e Contribuições"},
};

class NFeWriterLimitTest : public NFeWriterTest, public ::testing::WithParamInterface<Limite> {};

} // namespace

// Runs each row twice, at the maximum and one above. For adi that is 999 entries without an alert,
// then 1000 entries, all written, with one alert naming 999.
TEST_P(NFeWriterLimitTest, OneMoreThanTheMaximumIsWrittenWithOneAlert)
{
    const Limite& l = GetParam();
    const std::string alerta = LinhaAlerta(l.id, l.tagAlerta, l.descricao, Ocorrencias + std::to_string(l.maximo));
    for (const int quantidade : {l.maximo, l.maximo + 1}) {
        TNFe nfe = NotaBase(l.versao, 55);
        l.preenche(nfe, quantidade);
        Escreve(nfe);
        EXPECT_EQ(quantidade, Conta(*writer, l.caminho, l.tag)) << quantidade;
        EXPECT_EQ(quantidade > l.maximo ? 1u : 0u, AlertasCom(*writer, alerta).size()) << quantidade;
        // Subtracting the row's own alerts from those about occurrences must leave zero, so
        // overfilling one group may not report another. The row's alert contains the Ocorrencias
        // text, which keeps the unsigned subtraction from wrapping.
        EXPECT_EQ(0u, AlertasCom(*writer, Ocorrencias).size() - AlertasCom(*writer, alerta).size()) << quantidade;
    }
}

// GoogleTest does not accept spaces or dots in test names, and rows such as "med before 4.00" have
// both, so the name goes through NomeDeCaso. The results must stay unique within the table.
INSTANTIATE_TEST_SUITE_P(Grupos, NFeWriterLimitTest, ::testing::ValuesIn(kLimites),
                         [](const ::testing::TestParamInfo<Limite>& i) { return NomeDeCaso(i.param.nome); });
