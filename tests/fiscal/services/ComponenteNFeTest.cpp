// Which layout and schema a note or an event belongs to.
#include "tests/fiscal/services/NFeTestSupport.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

// Rows two to four stay on layout 3.10 and show that neither the model nor the state decides
// alone: at state 13 an NF-e is true and an NFC-e false, while the same NFC-e at state 35 is true
// again. The 4.00 row is true for that very NFC-e at state 13.
TEST(ComponenteNFe, LayoutOfANote)
{
    struct Caso {
        TVersaoDF versao;
        TModeloDF modelo;
        int uf;
        bool autorizacao;
    };
    for (const Caso& c : std::vector<Caso>{{ve400, moNFCe, 13, true},
                                           {ve310, moNFe, 13, true},
                                           {ve310, moNFCe, 13, false},
                                           {ve310, moNFCe, 35, true},
                                           {ve200, moNFe, 35, false},
                                           {ve300, moNFCe, 35, false}})
        EXPECT_EQ(TQvNFe::EhAutorizacao(c.versao, c.modelo, c.uf), c.autorizacao)
            << VersaoDFParaTexto(c.versao) << " " << c.uf;
}

TEST(ComponenteNFe, SchemaOfADocumentText)
{
    // The code stands between blanks, so the lookup has to trim it before comparing.
    auto evento = [](const std::string& tipo) {
        return "<evento><infEvento Id=\"x\"><tpEvento> " + tipo + " </tpEvento></infEvento></evento>";
    };
    // Several codes may share one schema: 210200 and 210240 both give schEnvConfRecebto, 110110
    // and 112110 both give schEnvCCe. The last row has a root that is none of the known ones and
    // falls back to schNfe, so that result alone does not prove the text is a note.
    const std::vector<std::pair<std::string, TSchemaNFe>> casos = {
        {"<NFe><infNFe Id=\"NFe1\"/></NFe>", schNfe},
        {"<cancNFe><infCanc/></cancNFe>", schcancNFe},
        {"<inutNFe><infInut/></inutNFe>", schInutNFe},
        {evento("110111"), schEnvEventoCancNFe},
        {evento("210200"), schEnvConfRecebto},
        {evento("210240"), schEnvConfRecebto},
        {evento("110140"), schEnvEPEC},
        {evento("110110"), schEnvCCe},
        {evento("112110"), schEnvCCe},
        {"<outro/>", schNfe},
    };
    for (const auto& [texto, schema] : casos)
        EXPECT_EQ(TQvNFe::IdentificaSchema(texto), schema) << texto;
}

TEST(ComponenteNFe, SchemaFilesOfLayoutsAndEvents)
{
    qvtest::TestProgramFolder folder;
    qvtest::NFeTestComponent comp(folder, "");
    qvtest::writeFile(folder / "Schemas" / "nfe_v4.00.xsd", "<xs:schema/>");
    qvtest::writeFile(folder / "Schemas" / "consReciNFe_v3.10.xsd", "<xs:schema/>");
    const std::string pasta = (folder / "Schemas").string() + "/";
    EXPECT_EQ(comp.nfe.GerarNomeArqSchema(LayNfeAutorizacao, 4.0), pasta + "nfe_v4.00.xsd");
    // The folder has no consReciNFe file for 4.00, so the request for 4.0 is answered with the
    // 3.10 file that is there.
    EXPECT_EQ(comp.nfe.GerarNomeArqSchema(LayNfeRetRecepcao, 4.0), pasta + "consReciNFe_v3.10.xsd");
    // No event schema was written to the folder, yet the name comes back, built from the event
    // code and the version with two decimals.
    EXPECT_EQ(comp.nfe.GerarNomeArqSchemaEvento(schcancNFe, 1.0), pasta + "e110111_v1.00.xsd");
    comp.nfe.Configuracoes().Geral().SetModeloDF(moNFCe);
    EXPECT_EQ(comp.nfe.GerarNomeArqSchemaEvento(schEnvEPEC, 1.0), pasta + "e110140NFCe_v1.00.xsd");
    // Version 0 gives an empty name, without even the folder.
    EXPECT_EQ(comp.nfe.GerarNomeArqSchemaEvento(schEnvCCe, 0), "");
}

// The names the authority's package gives some event schemas: one EPEC
// detail schema (the NF-e's), the interested party's without the leading
// "e", and the SP NFC-e EPEC checked whole by its batch schema.
TEST(ComponenteNFe, EventSchemasUnderThePackagesNames)
{
    qvtest::TestProgramFolder folder;
    qvtest::NFeTestComponent comp(folder, "");
    for (const char* arquivo : {"e110140_v1.00.xsd", "110150_v1.00.xsd", "eventoEPEC_v0.01.xsd"})
        qvtest::writeFile(folder / "Schemas" / arquivo, "<xs:schema/>");
    const std::string pasta = (folder / "Schemas").string() + "/";
    // An empty lote means that the event has no batch schema of its own and the second lookup must
    // return an empty string.
    struct Caso {
        TModeloDF modelo;
        TSchemaNFe schema;
        double versao;
        std::string detalhe, lote;
    } casos[] = {
        {moNFe, schEnvEPEC, 1.0, "e110140_v1.00.xsd", ""},
        {moNFCe, schEnvEPEC, 1.0, "e110140NFCe_v1.00.xsd", ""},
        {moNFCe, schEnvEPEC, 0.01, "e110140NFCe_v0.01.xsd", "eventoEPEC_v0.01.xsd"},
        {moNFe, schAtorInteressadoNFe, 1.0, "110150_v1.00.xsd", ""},
        {moNFe, schCompEntrega, 1.0, "e110130_v1.00.xsd", ""},
    };
    for (const Caso& c : casos) {
        comp.nfe.Configuracoes().Geral().SetModeloDF(c.modelo);
        EXPECT_EQ(comp.nfe.GerarNomeArqSchemaEvento(c.schema, c.versao), pasta + c.detalhe);
        // The folder is put only before a name that exists; an empty expectation has to stay
        // wholly empty.
        EXPECT_EQ(comp.nfe.GerarNomeArqSchemaLoteDoEvento(c.schema, c.versao), c.lote.empty() ? "" : pasta + c.lote)
            << c.detalhe;
    }
    // A schema of the model's own, when the folder has one, wins.
    qvtest::writeFile(folder / "Schemas" / "e110140NFCe_v0.01.xsd", "<xs:schema/>");
    EXPECT_EQ(comp.nfe.GerarNomeArqSchemaLoteDoEvento(schEnvEPEC, 0.01), "");
}
