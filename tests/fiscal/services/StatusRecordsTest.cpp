// The status request builder and the status answer reader.
#include "fiscal/services/ConsStatServ.h"
#include "fiscal/services/NFeNamespace.h"
#include "fiscal/services/RetConsStatServ.h"

#include <gtest/gtest.h>

using namespace qvfiscal;

// Pins down both directions of the status exchange without any network. The builder turns a
// version, a namespace, a name suffix, a flag and a few fields into request XML, compared
// character by character. The reader takes an answer placed in XmlRetorno, and its fields mean
// something after LerXml has returned true. Malformed answers must come back as false and not as
// an exception.
TEST(StatusRecords, BuildsTheStatusRequest)
{
    TConsStatServ comUF("4.00", NAME_SPACE_NFE, "", true);
    comUF.tpAmb = taHomologacao;
    comUF.cUF = 35;
    EXPECT_EQ(comUF.GerarXML(), "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\">"
                                "<tpAmb>2</tpAmb><cUF>35</cUF><xServ>STATUS</xServ></consStatServ>");

    // With the flag false the cUF element is left out, even though cUF is set to 43.
    TConsStatServ semUF("3.10", NAME_SPACE_NFE, "", false);
    semUF.tpAmb = taProducao;
    semUF.cUF = 43;
    EXPECT_EQ(semUF.GerarXML(), "<consStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"3.10\">"
                                "<tpAmb>1</tpAmb><xServ>STATUS</xServ></consStatServ>");

    // The version is escaped before it enters the attribute, so its quote and angle brackets
    // cannot end the tag. The suffix joins the root name at both ends, and tpAmb, not set here,
    // comes out as 2.
    TConsStatServ escapado("4.00\"><x>", NAME_SPACE_NFE, "Cte", false);
    EXPECT_EQ(escapado.GerarXML(),
              "<consStatServCte xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00&quot;&gt;&lt;x&gt;\">"
              "<tpAmb>2</tpAmb><xServ>STATUS</xServ></consStatServCte>");
    // Each part of the stamp is zero-padded: 9:05:07 gives 090507.
    EXPECT_EQ(comUF.ObterNomeArquivo(EncodeDateTime({2026, 3, 10, 9, 5, 7})), "20260310090507-ped-sta.xml");
}

TEST(StatusRecords, ReadsTheStatusAnswer)
{
    TRetConsStatServ r;
    r.XmlRetorno = "<retConsStatServ xmlns=\"http://www.portalfiscal.inf.br/nfe\" versao=\"4.00\"><tpAmb>2</tpAmb>"
                   "<verAplic>SP_NFE_PL009</verAplic><cStat>107</cStat><xMotivo>Serviço em Operação</xMotivo>"
                   "<cUF>35</cUF><dhRecbto>2026-03-10T14:30:20-03:00</dhRecbto><tMed>3</tMed>"
                   "<dhRetorno>2026-03-10T15:00:00-03:00</dhRetorno><xObs>Manutenção às 22h</xObs>"
                   "</retConsStatServ>";
    ASSERT_TRUE(r.LerXml());
    EXPECT_EQ(r.versao, "4.00");
    EXPECT_EQ(r.tpAmb, taHomologacao);
    EXPECT_EQ(r.verAplic, "SP_NFE_PL009");
    EXPECT_EQ(r.cStat, 107);
    EXPECT_EQ(r.xMotivo, "Serviço em Operação");
    EXPECT_EQ(r.cUF, 35);
    EXPECT_DOUBLE_EQ(r.dhRecbto, EncodeDateTime({2026, 3, 10, 14, 30, 20}));
    EXPECT_EQ(r.tMed, 3);
    EXPECT_DOUBLE_EQ(r.dhRetorno, EncodeDateTime({2026, 3, 10, 15, 0, 0}));
    EXPECT_EQ(r.xObs, "Manutenção às 22h");

    TRetConsStatServ semObs;
    // Absent elements are no error: the text stays empty and the date stays 0.
    semObs.XmlRetorno = "<retConsStatServ versao=\"4.00\"><cStat>107</cStat></retConsStatServ>";
    EXPECT_TRUE(semObs.LerXml());
    EXPECT_EQ(semObs.xObs, "");
    EXPECT_EQ(semObs.dhRecbto, 0);

    // Three refusals: no text at all, XML cut off inside an element, and well-formed XML whose
    // date cannot be read.
    for (const std::string& ruim : {std::string(), std::string("<retConsStatServ><cStat>1"),
                                    std::string("<retConsStatServ><dhRecbto>ontem</dhRecbto></retConsStatServ>")}) {
        TRetConsStatServ falha;
        falha.XmlRetorno = ruim;
        EXPECT_FALSE(falha.LerXml()) << ruim;
    }
}
