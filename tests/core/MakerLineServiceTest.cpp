// The maker's line service against the fake on 127.0.0.1: the request
// lines, the reading of replies that come in pieces or not at all, and the
// items of the three questions.
#include "core/DataSet.h"
#include "core/MakerLineService.h"
#include "tests/support/FakeTcpLineService.h"

#include <QTcpServer>

#include <gtest/gtest.h>

namespace {

using qvtest::FakeTcpLineService;
using qvtest::TcpScript;

// Tests the client of the line service against a local fake that records requests and plays back
// scripted replies. MakerLineService sends one tagged request, collects the reply and turns its
// items into rows of tblhistncm() or tblhisttrib(), or into formatted lines for retained ICMS. The
// waits are process-wide settings, so most tests shorten them with ShortWaits. The last two tests
// also go below the service, to the connection functions and the Tfrmtcp client.
QString qLinha(const std::string& s) { return QString::fromStdString(s); }

// Shrinks the waits of the line service for a scope.
class ShortWaits {
public:
    // The current waits are copied before they are changed, and the destructor puts them back even
    // if an assertion leaves the test early. Declare it before the first request, or that request
    // runs with the long waits.
    ShortWaits() : saved_(TemposTCP())
    {
        TemposTCP().pausaInicialMs = 10;
        TemposTCP().linhaMs = 10;
        TemposTCP().entreLeiturasMs = 5;
        TemposTCP().esperaICMSMs = 10;
    }
    ~ShortWaits() { TemposTCP() = saved_; }

private:
    TemposServicoTCP saved_;
};

class LineService : public ::testing::Test {
protected:
    // Builds a service aimed at the fake's current host and port, so each call gives a new object
    // with no state from an earlier question.
    MakerLineService service() const
    {
        MakerSettings s;
        s.host = qLinha(fake.host());
        s.portaTCP = fake.port();
        return MakerLineService(s);
    }
    // Copies the chosen fields of the whole table as text, so that row order, row count and values
    // are checked in one comparison. The cursor is left at the end.
    std::vector<QStringList> rows(DataSet& t, const QStringList& fields)
    {
        std::vector<QStringList> out;
        for (t.First(); !t.Eof(); t.Next()) {
            QStringList row;
            for (const QString& f : fields)
                row << t.FieldByName(f).AsString();
            out.push_back(row);
        }
        return out;
    }

    FakeTcpLineService fake;
};

TEST_F(LineService, RequestLinesGoOutFollowedByThreeLineEnds)
{
    ShortWaits waits;
    const struct {
        const char* name;
        std::function<void(const MakerLineService&)> ask;
        std::string sent;
    } cases[] = {
        {"NCM history", [](const MakerLineService& s) { s.CarregaHistoricoNCM("7891000000014"); },
         "<HISTNCM><barra>7891000000014</barra><HISTNCM>\r\n\r\n\r\n"},
        {"tax history",
         [](const MakerLineService& s) { s.CarregaHistoricoTributos("7891000000014", "09012100", "SP", "RJ"); },
         "<QVDTRIBUTOS><barra>7891000000014</barra><ncm>09012100</ncm><uf_origem>SP</uf_origem>"
         "<uf_destino>RJ</uf_destino></QVDTRIBUTOS>\r\n\r\n\r\n"},
        {"tax history without NCM", [](const MakerLineService& s) { s.CarregaHistoricoTributos("789", "", "SP", ""); },
         "<QVDTRIBUTOS><barra>789</barra><uf_origem>SP</uf_origem></QVDTRIBUTOS>\r\n\r\n\r\n"},
        {"retained ICMS", [](const MakerLineService& s) { s.ConsultaICMSRetido("7891000000014"); },
         "<icmsret>7891000000014</icmsret>\r\n\r\n\r\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The fake keeps the requests of earlier cases, so the count is taken first and must grow
        // by exactly one.
        const size_t before = fake.requests().size();
        c.ask(service());
        const auto got = fake.requests();
        ASSERT_EQ(got.size(), before + 1);
        // The comparison covers the full text, including the line ends. In the case without NCM,
        // the empty ncm and uf_destino are left out altogether rather than sent as empty elements.
        EXPECT_EQ(got.back(), c.sent);
    }
}

TEST_F(LineService, AReplyInSegmentsIsOneReplyAndSixEmptyReadsAfterDataEndIt)
{
    // Default waits: segments 50 ms apart, then the service stays silent with
    // the connection open. Six empty reads after the data (about 0.9 s) end
    // the reply: a line the service sends 10 s later is never read (100
    // tries, about 15 s, would read it).
    TcpScript script;
    // The first item is split between two segments: its ncm and cest arrive at once, its operacao
    // 50 ms later. It becomes one row only if the pieces are joined before the items are read.
    script.segments = {{0, "<achou>OK</achou>\r\n<item><ncm>09012100</ncm><cest>1709600</cest>"},
                       {50, "<qtde>5</qtde><vendas>2</vendas><operacao>0</operacao>\r\n"},
                       {50, "<item><ncm>09012200</ncm><operacao>2</operacao>\r\n"},
                       {10000, "<item><ncm>09019999</ncm><operacao>1</operacao>\r\n"}};
    // The connection outlasts the client's patience, so the reply ends through the empty reads and
    // not through a disconnect.
    script.holdMs = 8000;
    fake.enqueue(script);
    ASSERT_EQ(service().CarregaHistoricoNCM("7891000000014"), 2);
    // The reply's qtde lands in qtde_vendas (5) and its vendas in qtde_unidades (2). In the second
    // item the missing quantities become 0 and the missing cest stays empty.
    EXPECT_EQ(rows(tblhistncm(), {"ncm", "cest", "qtde_vendas", "qtde_unidades", "operacao", "descricao_operacao"}),
              (std::vector<QStringList>{{"09012100", "1709600", "5", "2", "0", "FABRICANTES"},
                                        {"09012200", "", "0", "0", "2", "NFCe - Modelo 65"}}));
}

TEST_F(LineService, NcmHistoryItemsAndTheirOperations)
{
    ShortWaits waits;
    // The five items vary the operation: 1 is known, 3 is kept but has no description, an empty
    // one and "x" both fall back to 0, and the fifth has none at all.
    fake.enqueue(FakeTcpLineService::reply("<achou>OK</achou>\r\n"
                                           "<item><ncm>1</ncm><qtde>1,5</qtde><operacao>1</operacao>\r\n"
                                           "<item><ncm>2</ncm><operacao>3</operacao>\r\n"
                                           "<item><ncm>3</ncm><operacao></operacao>\r\n"
                                           "<item><ncm>4</ncm><operacao>x</operacao>\r\n"
                                           "<item><ncm>5</ncm>\r\n",
                                           200));
    ASSERT_EQ(service().CarregaHistoricoNCM("789"), 4); // the last item never ends
    EXPECT_EQ(rows(tblhistncm(), {"ncm", "qtde_vendas", "operacao", "descricao_operacao"}),
              (std::vector<QStringList>{{"1", "1,5", "1", "NFe - Modelo 55"},
                                        {"2", "0", "3", ""},
                                        {"3", "0", "0", "FABRICANTES"},
                                        {"4", "0", "0", "FABRICANTES"}}));

    // Not found: the table is emptied.
    fake.enqueue(FakeTcpLineService::reply("<achou>NAO</achou><item><ncm>9</ncm><operacao>0</operacao>\r\n", 200));
    // The reply does carry an item, but without OK in achou it is ignored and the four rows of the
    // previous answer are removed.
    EXPECT_EQ(service().CarregaHistoricoNCM("789"), 0);
    EXPECT_TRUE(tblhistncm().IsEmpty());
}

TEST_F(LineService, TaxHistoryItemsAndTheirQuantity)
{
    ShortWaits waits;
    // The first item is complete. The second has a ten-digit ncm and no quantity; the third has a
    // quantity that is not a number.
    fake.enqueue(FakeTcpLineService::reply(
        "<status>OK</status>\r\n"
        "<item><barra>789</barra><uf_origem>SP</uf_origem><uf_destino>RJ</uf_destino><mva>40,5</mva><icms>18</icms>"
        "<reducao>0</reducao><ncm>09012100</ncm><cest>1709600</cest><pST>20</pST><vBCSTRet>12,34</vBCSTRet>"
        "<qtde>7</qtde></item>\r\n"
        "<item><barra>789</barra><ncm>0901210099</ncm></item>\r\n"
        "<item><barra>789</barra><qtde>muitos</qtde></item>\r\n",
        200));
    ASSERT_EQ(service().CarregaHistoricoTributos("789", "", "SP", "RJ"), 3);
    // The ncm is cut to eight digits, so "0901210099" becomes "09012100". A missing or unreadable
    // qtde counts as 1, while absent rates and values become 0 and absent texts stay empty.
    EXPECT_EQ(
        rows(tblhisttrib(),
             {"barra", "uf_origem", "uf_destino", "mva", "icms", "reducao", "ncm", "cest", "pST", "vBCSTRet", "qtde"}),
        (std::vector<QStringList>{{"789", "SP", "RJ", "40,5", "18", "0", "09012100", "1709600", "20", "12,34", "7"},
                                  {"789", "", "", "0", "0", "0", "09012100", "", "0", "0", "1"},
                                  {"789", "", "", "0", "0", "0", "", "", "0", "0", "1"}}));
}

TEST_F(LineService, RetainedIcmsLinesOnlyWhenTheStatusIsOk)
{
    ShortWaits waits;
    // Each item becomes one line of two right-aligned amounts, 14 characters wide with two
    // decimals and joined by a bar. For example, "1.234,5" is read as 1234.5 and printed as
    // "1.234,50".
    const struct {
        const char* name;
        std::string reply;
        QStringList lines;
    } cases[] = {
        {"ok",
         "<status>OK</status>\r\n<item><pST>18,00</pST><vBCSTRet>100</vBCSTRet></item>\r\n"
         "<item><pST>12</pST><vBCSTRet>1.234,5</vBCSTRet></item>\r\n",
         {"         18,00|        100,00", "         12,00|      1.234,50"}},
        {"not ok", "<status>FALHA</status>\r\n<item><pST>18</pST><vBCSTRet>100</vBCSTRet></item>\r\n", {}},
        {"silent", "", {}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        fake.enqueue(FakeTcpLineService::reply(c.reply, 200));
        // A refused status and silence give the same empty list, so a caller cannot tell them
        // apart from this result.
        EXPECT_EQ(service().ConsultaICMSRetido("789"), c.lines);
    }
}

TEST_F(LineService, ARefusedConnectionGivesAnEmptyReplyAtOnce)
{
    // Listening and then closing yields a port number on which the connection is refused. The port
    // is copied into the settings before close(), which would reset it to 0.
    QTcpServer closed;
    closed.listen(QHostAddress::LocalHost);
    MakerSettings s;
    s.host = QStringLiteral("127.0.0.1");
    s.portaTCP = closed.serverPort();
    closed.close();
    EXPECT_EQ(MakerLineService(s).Pergunta("<icmsret>1</icmsret>", 500, 100), "");
    // A failed connection is reported as zero items, just like a question that found nothing.
    EXPECT_EQ(MakerLineService(s).CarregaHistoricoNCM("789"), 0);

    // The Part's own entry points: no program host, no connection.
    DefineHost_qvd_ws(QString());
    // With an empty host the connection fails, and reading or disconnecting afterwards is still
    // allowed: the read gives empty text.
    EXPECT_FALSE(ConectaServicoTCP());
    EXPECT_EQ(LerRespostaTCP(3), "");
    DesconectaServicoTCP();
}

TEST_F(LineService, TheClientKeepsTheTextOfEachLineUpToItsCarriageReturn)
{
    ShortWaits waits;
    // The connection stays open: the last LF never ends a line.
    fake.enqueue(FakeTcpLineService::reply("<status>OK</status>\r\nÇ<x>1</x>\r\n", 5000));
    // Uses the client directly, in the order it needs: connect, send, read, disconnect.
    Tfrmtcp tcp;
    ASSERT_TRUE(tcp.Conecta(qLinha(fake.host()), fake.port()));
    tcp.EnviaLinha("<icmsret>1</icmsret>");
    // Lines end at CR: the LF after each opens the next line.
    EXPECT_EQ(tcp.LerRespostaTCP(10), "<status>OK</status>\nÇ<x>1</x>");
    tcp.Desconecta();
}

} // namespace
