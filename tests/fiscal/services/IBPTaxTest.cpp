/*
 * Tests TQvIBPTax from both ends: reading, searching and exporting the tax table, and querying the
 * web API. The table tests feed semicolon-separated lines from a list, file, stream or local fake
 * server, then check the rows, the file data and the reported errors. Bad lines go to a callback
 * and reading continues, while misuse of the component throws EQvIBPTax. The API tests check that
 * incomplete queries are refused, then compare what the fake received and what the component made
 * of the answer. Log and error texts are also searched for the token.
 */
#include "fiscal/services/QvIBPTax.h"

#include "fiscal/base/DateTime.h"
#include "tests/fiscal/services/GoldenFile.h"
#include "tests/support/FakeIBPT.h"
#include "tests/support/TestProgramFolder.h"

#include <gtest/gtest.h>

#include <sstream>

using namespace qvfiscal;

namespace {

// Thirteen columns, the count a data line must match. The reader is expected to skip this line and
// not count it as a row.
const std::string kCabecalho =
    "codigo;ex;tipo;descricao;nacionalfederal;importadosfederal;estadual;municipal;vigenciainicio;vigenciafim;"
    "chave;versao;fonte";
// The last five columns, with a leading semicolon. Text passed to Linha must therefore hold
// exactly eight fields and not end its last value with a separator: 8 + 5 gives 13.
const std::string kFim = ";01/01/2025;30/06/2025;A1B2C3;25.1.A;IBPT/empresometro.com.br";

std::string Linha(const std::string& inicio) { return inicio + kFim; }

// Couples a table with the list of its import errors, each stored as the offending line and its
// message.
struct ImportacaoComErros {
    TQvIBPTax ibpt;
    std::vector<std::pair<std::string, std::string>> erros;
    ImportacaoComErros()
    {
        // The callback holds this object's address, so a copy of the struct would go on reporting
        // into the original's list. Construct it in place, as the tests and the fixture do.
        ibpt.OnErroImportacao = [this](const std::string& l, const std::string& e) { erros.emplace_back(l, e); };
    }
    // Callers pass a temporary list that ends with their statement, so whatever they check
    // afterwards has to be held by ibpt itself.
    bool Abrir(const std::vector<std::string>& linhas) { return ibpt.AbrirTabela(&linhas); }
};

struct CasoLinha {
    const char* nome;
    std::string linha; // the single data line after the header
    int linhas; // rows read
    std::string erro; // message reported, empty for none
};

class LeituraDeLinha : public ::testing::TestWithParam<CasoLinha> {};

// Runs once per CasoLinha. The result of opening must agree with the row count: true when a row
// was read, false when the only data line was rejected.
TEST_P(LeituraDeLinha, ReadsOrReportsTheLine)
{
    const CasoLinha& c = GetParam();
    ImportacaoComErros t;
    EXPECT_EQ(c.linhas > 0, t.Abrir({kCabecalho, c.linha}));
    EXPECT_EQ(c.linhas, t.ibpt.Itens().Count());
    if (c.erro.empty()) {
        // The message after << is evaluated only when the check fails, so front() is never called
        // on an empty list.
        EXPECT_TRUE(t.erros.empty()) << t.erros.front().second;
    } else {
        ASSERT_EQ(1u, t.erros.size());
        EXPECT_EQ(c.linha, t.erros[0].first);
        EXPECT_EQ(c.erro, t.erros[0].second);
    }
}

// Expected texts are compared whole, line number included: the line after the header is 1 in the
// column-count and blank-record messages, and 2 in those about the table type. In quoted_fields
// the semicolon inside the quotes belongs to the description and does not split it. The lambda
// turns nome into part of the test name, so each must be unique and use only letters, digits and
// underscores.
INSTANTIATE_TEST_SUITE_P(
    IBPT, LeituraDeLinha,
    ::testing::Values(
        CasoLinha{"plain", Linha("01012100;;0;Cavalos reprodutores;13.45;24.50;18.00;0.00"), 1, ""},
        CasoLinha{"quoted_fields", Linha("\"01012100\";\"\";\"0\";\"Cavalos; de raça\";13.45;24.50;18.00;0.00"), 1, ""},
        CasoLinha{"ex_in_quotes", Linha("01012900;\"Ex\" 01;0;Outros;13.45;24.50;18.00;0.00"), 1, ""},
        CasoLinha{"twelve_fields", "01012100;;0;Cavalos;13.45;24.50;18.00;0.00;01/01/2025;30/06/2025;A1B2C3;25.1.A", 0,
                  "Linha 1: Registro inválido, quantidade de colunas \"12\" diferente do esperado \"13\"!"},
        CasoLinha{"one_field", "lixo", 0,
                  "Linha 1: Registro inválido, quantidade de colunas \"1\" diferente do esperado \"13\"!"},
        CasoLinha{"blank_table_type", Linha("01012100;; ;Cavalos;13.45;24.50;18.00;0.00"), 0,
                  "Linha 1: Registro inválido, registro em branco!"},
        CasoLinha{"table_type_not_a_number", Linha("01012100;;x;Cavalos;13.45;24.50;18.00;0.00"), 0,
                  "Linha 2: 'x' não é um valor inteiro válido"},
        CasoLinha{"table_type_out_of_range", Linha("01012100;;7;Cavalos;13.45;24.50;18.00;0.00"), 0,
                  "Linha 2: '7' não é um tipo de tabela válido (0, 1 ou 2)"}),
    [](const auto& info) { return std::string(info.param.nome); });

// Checks the clean-up of values: outer spaces are trimmed, a decimal comma is accepted (24,5 gives
// 24.5), and text or an empty field in a rate column gives 0 without losing the row.
TEST(IBPTLeitura, FillsRowsAndTheFileDataFromTheFirstDataLine)
{
    ImportacaoComErros t;
    ASSERT_TRUE(t.Abrir({kCabecalho, Linha(" 01012100 ; ;0; Cavalos reprodutores ;13.45;24,5;x;"),
                         Linha("01012900;\"Ex\" 01;2;Outros;1;2;3;4")}));
    ASSERT_EQ(2, t.ibpt.Itens().Count());
    const auto& r = t.ibpt.Itens()[0];
    EXPECT_EQ("01012100", r.NCM);
    EXPECT_EQ("", r.Excecao);
    EXPECT_EQ(tabNCM, r.Tabela);
    EXPECT_EQ("Cavalos reprodutores", r.Descricao);
    EXPECT_DOUBLE_EQ(13.45, r.FederalNacional);
    EXPECT_DOUBLE_EQ(24.5, r.FederalImportado);
    EXPECT_DOUBLE_EQ(0, r.Estadual); // not a number
    EXPECT_DOUBLE_EQ(0, r.Municipal);
    EXPECT_EQ("Ex 01", t.ibpt.Itens()[1].Excecao);
    EXPECT_EQ(tabLST, t.ibpt.Itens()[1].Tabela);
    EXPECT_EQ(EncodeDate(2025, 1, 1), t.ibpt.VigenciaInicio());
    EXPECT_EQ(EncodeDate(2025, 6, 30), t.ibpt.VigenciaFim());
    EXPECT_EQ("A1B2C3", t.ibpt.ChaveArquivo());
    EXPECT_EQ("25.1.A", t.ibpt.VersaoArquivo());
    EXPECT_EQ("IBPT/empresometro.com.br", t.ibpt.Fonte());
}

// A table without data lines opens as false but reports no error, so a caller has to look at the
// result and not only at the callback.
TEST(IBPTLeitura, HeaderOnlyGivesNoRowsAndNoFileData)
{
    ImportacaoComErros t;
    EXPECT_FALSE(t.Abrir({kCabecalho}));
    EXPECT_EQ(0, t.ibpt.Itens().Count());
    EXPECT_EQ(0, t.ibpt.VigenciaInicio());
    EXPECT_EQ(0, t.ibpt.VigenciaFim());
    EXPECT_EQ("", t.ibpt.ChaveArquivo());
    EXPECT_TRUE(t.erros.empty());
}

// A blank line in the middle used to end the reading and lose the rest of
// the table; it is reported and skipped. Blank lines at the end are quiet.
TEST(IBPTLeitura, BlankLineInTheMiddleIsReportedAndSkipped)
{
    ImportacaoComErros t;
    ASSERT_TRUE(t.Abrir({kCabecalho, Linha("01012100;;0;A;1;2;3;4"), "   ", Linha("01012900;;0;B;1;2;3;4"), "", ""}));
    EXPECT_EQ(2, t.ibpt.Itens().Count());
    ASSERT_EQ(1u, t.erros.size());
    // The number is the position in the list counted from the header as 0: row A is 1 and the
    // blank line is 2.
    EXPECT_EQ("Linha 2: Registro inválido, linha em branco!", t.erros[0].second);
}

TEST(IBPTLeitura, OpeningRefusals)
{
    qvtest::TestProgramFolder dir;
    TQvIBPTax ibpt;
    const std::string falta = (dir / "falta.csv").string();
    // The inner catch checks the text and rethrows, so that EXPECT_THROW still sees the exception
    // and its type. Without the rethrow the outer check would fail.
    EXPECT_THROW(
        {
            try {
                ibpt.AbrirTabela(falta);
            } catch (const EQvIBPTax& e) {
                EXPECT_EQ("Arquivo informado \"" + falta + "\" não encontrando!", std::string(e.what()));
                throw;
            }
        },
        EQvIBPTax);
    // All the actions share one component that has never loaded a table, and they rely on that:
    // with lines loaded, a blank name would no longer ask for the download address. A null list
    // and an empty list are refused with different messages.
    const std::pair<std::function<void()>, std::string> casos[] = {
        {[&] { ibpt.AbrirTabela(std::string()); }, "URL para download da tabela IBPT não foi informada!"},
        {[&] { ibpt.DownloadTabela(); }, "URL do arquivo .csv não foi informado em \"URLDownload!\""},
        {[&] { ibpt.AbrirTabela(static_cast<const std::vector<std::string>*>(nullptr)); },
         "TStringList não pode ser vazio!"},
        {[&] {
             std::vector<std::string> v;
             ibpt.AbrirTabela(&v);
         },
         "Arquivo de itens não foi baixado!"},
        {[&] { ibpt.Procurar("0101", "", tabNCM); }, "Tabela de itens ainda não foi aberta!"},
        {[&] { ibpt.Exportar((dir / "x.txt").string(), exTXT); }, "Tabela de itens ainda não foi aberta!"},
    };
    for (const auto& [acao, msg] : casos) {
        try {
            acao();
            ADD_FAILURE() << "no exception for " << msg;
        } catch (const EQvIBPTax& e) {
            EXPECT_EQ(msg, std::string(e.what()));
        }
    }
    // The refused export must fail before it creates its target file.
    EXPECT_FALSE(std::filesystem::exists(dir / "x.txt"));
}

TEST(IBPTLeitura, FileAndStreamInWindows1252)
{
    qvtest::TestProgramFolder dir;
    // The literal is split after \xE7 because a hex escape takes every hex digit that follows, and
    // the next letter, a, is one. Joined, it would no longer be the single byte for ç.
    const std::string bytes = kCabecalho + "\r\n"
                              + Linha("01012100;;0;Cavalos de ra\xE7"
                                      "a;1;2;3;4")
                              + "\r\n";
    qvtest::writeFile(dir / "TabelaIBPTax.csv", bytes);
    TQvIBPTax ibpt;
    ASSERT_TRUE(ibpt.AbrirTabela((dir / "TabelaIBPTax.csv").string()));
    EXPECT_EQ("Cavalos de raça", ibpt.Itens()[0].Descricao);
    // Header plus one data line: the final CRLF does not produce a third, empty line.
    EXPECT_EQ(2u, ibpt.Arquivo().size());
    // A blank name reads nothing again while lines are loaded.
    ibpt.Itens().Clear();
    // The same call throws in OpeningRefusals, where no lines are loaded and no address is set.
    // Here it returns false, since the rows were cleared and are not rebuilt.
    EXPECT_FALSE(ibpt.AbrirTabela(std::string()));

    std::istringstream in(bytes);
    TQvIBPTax outro;
    ASSERT_TRUE(outro.AbrirTabela(in));
    EXPECT_EQ("Cavalos de raça", outro.Itens()[0].Descricao);
}

// A blank file name with URLDownload set makes AbrirTabela fetch the table. The served bytes are
// Latin-1, so a correct ç shows that the text was converted on this path too.
TEST(IBPTLeitura, DownloadsTheTableFromItsAddress)
{
    qvtest::FakeIBPT fake;
    fake.setTable(kCabecalho + "\n"
                      + Linha("01012100;;0;Cavalos de ra\xE7"
                              "a;1;2;3;4")
                      + "\n",
                  "text/csv; charset=iso-8859-1");
    TQvIBPTax ibpt;
    ibpt.URLDownload = fake.tableUrl();
    ASSERT_TRUE(ibpt.AbrirTabela(std::string()));
    EXPECT_EQ("Cavalos de raça", ibpt.Itens()[0].Descricao);

    TQvIBPTax falha;
    // An address without a table must raise the component's own exception type.
    falha.URLDownload = fake.baseUrl() + "/nada.csv";
    EXPECT_THROW(falha.DownloadTabela(), EQvIBPTax);
}

class IBPTTabela : public ::testing::Test {
protected:
    void SetUp() override
    {
        // Row order matters: the 22030000 row with exception 01 comes before the one without, and
        // the partial search below expects the first match. The last row carries an accent,
        // quotes, an ampersand and angle brackets, so that each export format has something to
        // escape.
        ASSERT_TRUE(t.Abrir({kCabecalho, Linha("01012100;;0;Cavalos;1;2;3;4"), Linha("22030000;01;0;Cerveja;5;6;7;8"),
                             Linha("22030000;;0;Cerveja sem ex;9;10;11;12"),
                             Linha("1.01;;2;Análise & \"sistemas\" <TI>;13.45;0;0;2.5")}));
    }
    ImportacaoComErros t;
};

// Covers both forms of Procurar. The first filters by code, exception and table; the partial flag
// loosens only the code, which may then match anywhere inside: 0300 is found within 22030000, and
// the empty exception still picks the row without one.
TEST_F(IBPTTabela, LooksUpByCodeExceptionAndTable)
{
    struct Caso {
        std::string codigo, ex;
        TQvIBPTaxTabela tabela;
        bool parcial;
        std::string descricao; // empty: not found
    } casos[] = {
        {"22030000", "", tabNCM, false, "Cerveja sem ex"},
        {" 22030000 ", "01", tabNCM, false, "Cerveja"},
        {"22030000", "02", tabNCM, false, ""},
        {"22030000", "", tabNBS, false, ""},
        {"0300", "", tabNCM, true, "Cerveja sem ex"},
        {"0300", "", tabNCM, false, ""},
        {"1.01", "", tabLST, false, "Análise & \"sistemas\" <TI>"},
    };
    for (const auto& c : casos) {
        // A null result is turned into an empty text, which is how a case states that nothing
        // should be found.
        const TQvIBPTaxRegistro* r = t.ibpt.Procurar(c.codigo, c.ex, c.tabela, c.parcial);
        EXPECT_EQ(c.descricao, r ? r->Descricao : "") << c.codigo << "/" << c.ex;
    }

    std::string ex, descricao;
    TQvIBPTaxTabela tabela = tabLST;
    double fn = 0, fi = 0, est = 0, mun = 0;
    // In this form the exception and table are results, not filters: ex goes in empty and comes
    // back as 01, tabela goes in as tabLST and comes back as tabNCM. The starting values differ
    // from the expected ones, so an argument left unset is noticed.
    ASSERT_TRUE(t.ibpt.Procurar("2203", ex, descricao, tabela, fn, fi, est, mun, true));
    EXPECT_EQ("01", ex);
    EXPECT_EQ("Cerveja", descricao);
    EXPECT_EQ(tabNCM, tabela);
    EXPECT_EQ((std::vector<double>{5, 6, 7, 8}), (std::vector<double>{fn, fi, est, mun}));
    EXPECT_FALSE(t.ibpt.Procurar("2203", ex, descricao, tabela, fn, fi, est, mun, false));
}

// Each format is exported to a temporary file and compared byte for byte with the golden file of
// the same name. With QV_UPDATE_GOLDEN set, the loop rewrites those files and compares nothing.
TEST_F(IBPTTabela, ExportsMatchTheirGoldenFiles)
{
    qvtest::TestProgramFolder dir;
    const std::pair<TQvIBPTaxExporta, const char*> tipos[] = {
        {exTXT, "ibpt.txt"}, {exCSV, "ibpt.csv"}, {exDSV, "ibpt.dsv"}, {exXML, "ibpt.xml"}, {exHTML, "ibpt.html"}};
    for (const auto& [tipo, nome] : tipos) {
        const auto arquivo = dir / nome;
        // The target already exists with other text, so an export that appended or left old bytes
        // behind would not match.
        qvtest::writeFile(arquivo, "old contents that must go");
        t.ibpt.Exportar(arquivo.string(), tipo);
        qvtest::ExpectGolden(nome, qvtest::readFile(arquivo));
    }
    // The XML export is ISO-8859-1 bytes: "á" is one byte.
    EXPECT_NE(std::string::npos, qvtest::readFile(dir / "ibpt.xml").find("An\xE1lise &amp;"));
}

// The text uses a point, no thousands separator and no trailing zeros: 10.50 becomes 10.5, and
// 1234.567 is rounded to 1234.57.
TEST(IBPTAPI, ValueIsWrittenWithAtMostTwoDecimals)
{
    const std::pair<double, const char*> casos[] = {
        {10, "10"}, {10.5, "10.5"}, {10.50, "10.5"}, {1234.567, "1234.57"}, {0.005, "0.01"}, {0, "0"}, {7.1, "7.1"}};
    for (const auto& [v, texto] : casos)
        EXPECT_EQ(texto, ValorParaTextoIBPT(v)) << v;
}

// Each case breaks one input and keeps the others valid, so the message shows which check fired.
// The number ending in 80 differs from the valid one only in its last check digit. The punctuated
// CNPJ gets as far as the UF check, so punctuation is accepted.
TEST(IBPTAPI, RefusesIncompleteQueries)
{
    struct Caso {
        std::string token, cnpj, uf, codigo;
        int ex;
        bool servico;
        std::string msg;
    } casos[] = {
        {"", "11222333000181", "SP", "22030000", 0, false, "Token não foi configurado no componente QvIBPTax."},
        {"T", " ", "SP", "22030000", 0, false, "CNPJ não foi configurado no componente QvIBPTax."},
        {"T", "11222333000180", "SP", "22030000", 0, false, "CNPJ configurado é inválido."},
        {"T", "11.222.333/0001-81", "", "22030000", 0, true, "UF não foi informado."},
        {"T", "11222333000181", "SP", "", 0, false, "NCM não foi informado."},
        {"T", "11222333000181", "SP", "22030000", -1, false,
         "Informe 0 quando não houver exceção ou o código da exceção."},
        {"T", "11222333000181", "SP", " ", 0, true, "Código NBS/LC-116 não foi informado."},
    };
    for (const auto& c : casos) {
        TQvIBPTax ibpt;
        ibpt.URLAPI = "http://127.0.0.1:9"; // never reached
        ibpt.Token = c.token;
        ibpt.CNPJEmpresa = c.cnpj;
        try {
            // The exception code is passed only to the product query; in the service cases ex is
            // not used.
            if (c.servico)
                ibpt.API_ConsultarServico(c.codigo, c.uf, "x", "UN", 1);
            else
                ibpt.API_ConsultarProduto(c.codigo, c.uf, c.ex, "x", "UN", 1, "");
            ADD_FAILURE() << "accepted: " << c.msg;
        } catch (const EQvIBPTax& e) {
            EXPECT_EQ(c.msg, std::string(e.what()));
        }
    }
}

TEST(IBPTAPI, ProductQuerySendsEncodedKeysAndReadsTheAnswer)
{
    qvtest::FakeIBPT fake;
    TQvIBPTax ibpt;
    std::vector<std::string> log;
    ibpt.OnLog = [&](const std::string& l) { log.push_back(l); };
    // The added slash must not end up doubled in the path checked below. The service test uses the
    // address without it, so both spellings are covered.
    ibpt.URLAPI = fake.baseUrl() + "/";
    ibpt.Token = fake.token;
    ibpt.CNPJEmpresa = "11.222.333/0001-81";

    const TQvIBPTaxProdutoDTO p = ibpt.API_ConsultarProduto("22030000", "SP", 1, "Cerveja & chopp 100%", "LATA 350ml",
                                                            12.5, "7891234567895", "A/1");
    const auto reqs = fake.requests();
    ASSERT_EQ(1u, reqs.size());
    EXPECT_EQ("/api/v1/produtos", reqs[0].path);
    // The whole map is compared, so an extra parameter fails as surely as a missing one. The CNPJ
    // was set with punctuation and must be sent as digits only.
    EXPECT_EQ((std::map<std::string, std::string>{{"token", "TOKEN-TESTE"},
                                                  {"cnpj", "11222333000181"},
                                                  {"codigo", "22030000"},
                                                  {"uf", "SP"},
                                                  {"ex", "1"},
                                                  {"descricao", "Cerveja & chopp 100%"},
                                                  {"unidadeMedida", "LATA 350ml"},
                                                  {"valor", "12.5"},
                                                  {"gtin", "7891234567895"},
                                                  {"codigoInterno", "A/1"}}),
              reqs[0].query);
    // The query map holds decoded values, so the encoding is checked on the raw target. A space
    // must be %20, and the & must be %26 or it would begin a new parameter.
    EXPECT_NE(std::string::npos, reqs[0].target.find("descricao=Cerveja%20%26%20chopp%20100%25"));

    EXPECT_EQ("22030000", p.Codigo);
    EXPECT_EQ("SP", p.UF);
    EXPECT_EQ(1, p.EX);
    EXPECT_EQ("Cerveja & chopp 100%: tributos, aproximados", p.Descricao);
    EXPECT_DOUBLE_EQ(13.45, p.Nacional);
    EXPECT_DOUBLE_EQ(18, p.Estadual);
    EXPECT_DOUBLE_EQ(0, p.Municipal);
    EXPECT_DOUBLE_EQ(24.5, p.Importado);
    EXPECT_EQ(EncodeDate(2025, 1, 1), p.VigenciaInicio);
    EXPECT_EQ(EncodeDate(2025, 6, 30), p.VigenciaFim);
    EXPECT_EQ("A1B2C3", p.Chave);
    EXPECT_EQ("25.1.A", p.Versao);
    EXPECT_EQ("IBPT/empresometro.com.br", p.Fonte);
    EXPECT_DOUBLE_EQ(12.5, p.Valor);
    // Raw units are ten-thousandths: 24.5% of 12.50 is 3.0625, hence 30625. The state amount is
    // 18% of 12.50, or 2.25, hence 22500.
    EXPECT_EQ(Currency::fromRaw(30625), p.ValorTributoImportado);
    EXPECT_EQ(Currency::fromRaw(22500), p.ValorTributoEstadual);
    EXPECT_NE(std::string::npos, p.JSON.find("\"Chave\":\"A1B2C3\""));

    // The token never reaches the log.
    ASSERT_FALSE(log.empty());
    for (const auto& l : log)
        EXPECT_EQ(std::string::npos, l.find(fake.token)) << l;
    // The address is still logged, with only the token masked, so the other parameters stay
    // readable when a query has to be traced.
    EXPECT_NE(std::string::npos, log[0].find("token=****&cnpj=11222333000181"));
}

// One component makes both queries: the first with the accepted token, the second after the token
// is changed, which shows that the token is read at each call.
TEST(IBPTAPI, ServiceQueryAndRefusedToken)
{
    qvtest::FakeIBPT fake;
    TQvIBPTax ibpt;
    ibpt.URLAPI = fake.baseUrl();
    ibpt.Token = fake.token;
    ibpt.CNPJEmpresa = "11222333000181";
    const TQvIBPTaxServicoDTO s = ibpt.API_ConsultarServico("1.01", "RS", "Análise", "H", 100);
    const auto q = fake.requests().at(0).query;
    EXPECT_EQ("/api/v1/servicos", fake.requests().at(0).path);
    // The sum is zero only if none of the three product-only parameters was sent.
    EXPECT_EQ(0u, q.count("ex") + q.count("gtin") + q.count("codigoInterno"));
    EXPECT_EQ("Análise", q.at("descricao"));
    EXPECT_EQ("100", q.at("valor"));
    EXPECT_EQ("1", s.Tipo);
    EXPECT_EQ("1.01", s.Codigo);
    // 18% of the value 100 sent above.
    EXPECT_EQ(Currency::fromInt(18), s.ValorTributoEstadual);

    std::vector<std::string> log;
    ibpt.OnLog = [&](const std::string& l) { log.push_back(l); };
    ibpt.Token = "SEGREDO-ERRADO";
    try {
        ibpt.API_ConsultarProduto("22030000", "SP", 0, "x", "UN", 1, "");
        ADD_FAILURE() << "a refused token was accepted";
    } catch (const EQvIBPTax& e) {
        // The error must tell the caller the HTTP status but not repeat the token. Searching for
        // its first part also catches a token that was cut short.
        EXPECT_NE(std::string::npos, std::string(e.what()).find("erro HTTP 401"));
        EXPECT_EQ(std::string::npos, std::string(e.what()).find("SEGREDO"));
    }
    for (const auto& l : log)
        EXPECT_EQ(std::string::npos, l.find("SEGREDO")) << l;
}

} // namespace
