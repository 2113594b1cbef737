// Whole notes written byte for byte as kept in tests/fiscal/nfe/golden: a
// model in its path=value text form (<name>.txt) and the expected document
// (<name>.xml). After a deliberate change of the writer, regenerate the
// expected files with
//
//     QV_UPDATE_GOLDEN=1 ./build/tests/fiscal/nfe/test_fiscal_nfe_golden
//
// and review the difference before committing it.
#include "tests/fiscal/nfe/NFeWriterTestSupport.h"

#include "fiscal/nfe/ModelText.h"
#include "tests/support/TestProgramFolder.h"

#include <cstdlib>

using namespace qvfiscal;
using namespace qvtest;

namespace {

struct Golden {
    const char* nome;
    int idCSRT;
    const char* csrt; // a test code, not a real one
    const char* alerta; // the one alert the note keeps, or null
};

const Golden golden[] = {
    {"nfce_varejo", 1, "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", nullptr},
    {"nfce_pagamentos", 1, "G8063VRTNDMO886SFNK5LDUDEI24XJ22YIPO", nullptr},
    {"nfe55_distribuidora", 0, "", nullptr},
    {"nfe55_reforma_seletivo", 0, "", nullptr},
    {"nfe55_fatura_sem_numero", 0, "", "ID:Y03/nFat(Número da fatura) - Nenhum valor informado"},
};

class NFeGoldenTest : public NFeWriterTest, public ::testing::WithParamInterface<Golden> {};

} // namespace

TEST_P(NFeGoldenTest, NoteIsWrittenAsKept)
{
    const Golden& g = GetParam();
    const auto pasta = sourceDir() / "tests" / "fiscal" / "nfe" / "golden";
    TNFe nfe;
    LoadModel(readFile(pasta / (std::string(g.nome) + ".txt")), nfe);
    writer = std::make_unique<TNFeXmlWriter>(nfe);
    writer->IdCSRT = g.idCSRT;
    writer->CSRT = g.csrt;
    writer->GerarXml();
    const std::string xml = writer->Document().Xml();
    if (g.alerta) {
        ASSERT_EQ(writer->ListaDeAlertas().size(), 1u);
        EXPECT_NE(writer->ListaDeAlertas()[0].find(g.alerta), std::string::npos) << writer->ListaDeAlertas()[0];
    } else {
        EXPECT_EQ(std::vector<std::string>{}, writer->ListaDeAlertas());
    }

    const auto esperado = pasta / (std::string(g.nome) + ".xml");
    if (const char* atualiza = std::getenv("QV_UPDATE_GOLDEN"); atualiza && std::string(atualiza) == "1") {
        writeFile(esperado, xml);
        return;
    }
    EXPECT_EQ(readFile(esperado), xml);
}

INSTANTIATE_TEST_SUITE_P(Notas, NFeGoldenTest, ::testing::ValuesIn(golden),
                         [](const ::testing::TestParamInfo<Golden>& i) { return std::string(i.param.nome); });
