// Saving, changing and deleting clients, contacts and addresses on both
// engines, the clock fixed at 2024-07-15 10:00:00.123.
#include "clients/ClientRecord.h"
#include "core/DataSet.h"
#include "core/LanFiles.h"
#include "core/LookupTables.h"
#include "core/ProgramFolder.h"
#include "tests/clients/ClientsFixture.h"

#include <gtest/gtest.h>

namespace {

// Each test here drives the save and delete functions directly, then reads the database back to
// see what was stored. A form is filled in memory, handed to `salva`, which counts the questions
// asked, and checked through `col` and `raw`. The functions also share the `tblcli` table: a save
// leaves it on the saved client, and `FichaDoCliente` builds its form from the record the table is
// on. A refusal throws `RecusaCadastro`, a question answered no returns no code, and neither may
// leave a changed row behind.
class ClientRecord : public qvtest::ClientsEngines {
protected:
    void SetUp() override
    {
        ClientsEngines::SetUp();
        // The milliseconds matter: 123 shows up in the client id (54 15123 00025 0) and at the end
        // of the address id, so changing this time changes the expected values below.
        clock_ = std::make_unique<ClockOverride>(QDateTime(QDate(2024, 7, 15), QTime(10, 0, 0, 123)));
    }
    void TearDown() override
    {
        // Taken down in the reverse order of `SetUp`, so the fixed clock is gone before the base
        // fixture cleans up.
        clock_.reset();
        ClientsEngines::TearDown();
    }
    static FichaCliente ficha(const QString& nome, const QString& cnpj = {})
    {
        FichaCliente f;
        f.nome = nome;
        f.cnpj = cnpj;
        return f;
    }
    // Saves; the question, when asked, gets `resposta`.
    std::optional<int> salva(FichaCliente& f, bool resposta = true)
    {
        // Restarted at every save, so the counter speaks of the latest save alone.
        perguntas_ = 0;
        return SalvaCliente(f, [&] {
            ++perguntas_;
            return resposta;
        });
    }
    QString col(int codigo, const char* coluna)
    {
        // A column name cannot be a bound parameter, so it is put into the text; the code is
        // bound. A null column reads as an empty string here, which is why `raw` exists for null
        // checks.
        return banco()
            .SelectValue(QStringLiteral("select %1 from cliente where codigo=?").arg(QLatin1String(coluna)), {codigo})
            .toString();
    }
    QVariant raw(int codigo, const char* coluna)
    {
        return banco().SelectValue(QStringLiteral("select %1 from cliente where codigo=?").arg(QLatin1String(coluna)),
                                   {codigo});
    }
    // The observations file as the data folder keeps it (the file server's
    // folder in client/server mode).
    QString observacoes(int codigo)
    {
        if (fileServer_)
            return readFile(QString::fromStdString(
                fileServer_->local(kPastaServidor + "\\documentos", ArquivoObservacoes(codigo).toStdString())
                    .string()));
        return readFile(LanFiles::caminhoLocal(PastaObservacoes(), ArquivoObservacoes(codigo)));
    }

    std::unique_ptr<ClockOverride> clock_;
    int perguntas_ = 0;
};

TEST_P(ClientRecord, NewClientTakesTheNextCodeItsIdAndBothMarks)
{
    FichaCliente f = ficha(QString::fromUtf8("JOÃO D'ÁVILA"));
    f.fone = "(51) 9'9";
    f.limite = "1.500,00";
    // No such day exists, so the save is expected to fall back to the clock's date, 2024-07-15.
    f.datacadastro = "31/02/2024";
    const std::optional<int> codigo = salva(f);
    ASSERT_EQ(codigo, 25);
    EXPECT_EQ(f.codigo, "25");
    EXPECT_EQ(col(25, "id"), "5415123000250");
    // The name column loses its accent and turns the apostrophe into a space, while the phone and
    // the search text in `dados` keep what was typed.
    EXPECT_EQ(col(25, "nome"), "JOAO D AVILA");
    EXPECT_EQ(col(25, "fone"), "(51) 9'9");
    EXPECT_TRUE(col(25, "dados").startsWith(QString::fromUtf8("JOÃO D'ÁVILA ")));
    // `ficha` sets neither mark, so both come from the defaults of a new client.
    EXPECT_TRUE(raw(25, "cliente").toBool());
    EXPECT_TRUE(raw(25, "fornecedor").toBool());
    EXPECT_DOUBLE_EQ(raw(25, "limite_de_credito").toDouble(), 1500);
    EXPECT_EQ(raw(25, "datacadastro").toDate(), QDate(2024, 7, 15));
    // The counter stood at 24, as the refused save in a later test shows, and moves on together
    // with the insert.
    EXPECT_EQ(count("select CLIENTES_Seq_Codigo from sistema"), 25);
    // The table is on the saved client, read again alone by its key.
    EXPECT_EQ(tblcli().FieldByName("codigo").AsInteger(), 25);
    EXPECT_EQ(tblcli().RecordCount(), 1);
    // The empty memo is an empty file, beside the database or on the file server.
    EXPECT_EQ(observacoes(25), "");
    // A new client writes no log line.
    EXPECT_FALSE(dailyLog().contains(QString::fromUtf8("ALTERAÇÃO")));
}

TEST_P(ClientRecord, AgreementDaysAreNullWholeOrRefused)
{
    // Blank days are stored as null and "05" as 5. The others are refused: 45 is no day of a
    // month, "5,5" is not whole, and in the last row the closing day 1 is good but the due day 0
    // is not.
    const struct {
        const char* fechamento;
        const char* vencimento;
        bool grava;
        QVariant dia; // the stored dia_limite_compra
    } casos[] = {
        {"", "", true, QVariant()}, {"05", "10", true, QVariant(5)}, {"45", "", false, {}},
        {"5,5", "", false, {}},     {"1", "0", false, {}},
    };
    for (const auto& c : casos) {
        FichaCliente f = ficha("CLIENTE");
        f.dia_fechamento = c.fechamento;
        f.dia_vencimento = c.vencimento;
        const int antes = count("select count(*) from cliente");
        if (c.grava) {
            const std::optional<int> codigo = salva(f);
            ASSERT_TRUE(codigo) << c.fechamento;
            EXPECT_EQ(raw(*codigo, "dia_limite_compra").toString(), c.dia.toString()) << c.fechamento;
            // Checked apart from the text, because null and an empty string both read as "".
            EXPECT_EQ(raw(*codigo, "dia_limite_compra").isNull(), c.dia.isNull()) << c.fechamento;
        } else {
            EXPECT_THROW(salva(f), RecusaCadastro) << c.fechamento;
            EXPECT_EQ(count("select count(*) from cliente"), antes) << c.fechamento;
        }
    }
    EXPECT_EQ(count("select dia_vencimento_compra from cliente where dia_limite_compra=5"), 10);
}

TEST_P(ClientRecord, AnotherClientsDocumentAsksAndKeepsItsId)
{
    exec("insert into cliente (codigo,id,nome,cnpj,fone) values (7,'5400000000079','ANTIGO','123.456.789-09','1')");
    FichaCliente nao = ficha("NOVO", "123.456.789-09");
    // Answering no gives back no code, and client 7, the row count and the code counter all stay
    // as they were.
    EXPECT_FALSE(salva(nao, false));
    EXPECT_EQ(perguntas_, 1);
    EXPECT_EQ(col(7, "nome"), "ANTIGO");
    EXPECT_EQ(count("select count(*) from cliente"), 1);
    EXPECT_EQ(count("select CLIENTES_Seq_Codigo from sistema"), 24);

    FichaCliente sim = ficha("NOVO", "123.456.789-09");
    // Answering yes writes the new form over client 7, the owner of the document, instead of
    // inserting; the row keeps its code and its id.
    EXPECT_EQ(salva(sim, true), 7);
    EXPECT_EQ(col(7, "nome"), "NOVO");
    EXPECT_EQ(col(7, "id"), "5400000000079");
    EXPECT_EQ(count("select count(*) from cliente"), 1);

    // Its own document asks nothing.
    FichaCliente mesmo = FichaDoCliente();
    mesmo.nome = "OUTRO NOME";
    // The form now carries code 7, so the document found belongs to the client being saved.
    EXPECT_EQ(salva(mesmo), 7);
    EXPECT_EQ(perguntas_, 0);
}

TEST_P(ClientRecord, ChangedClientEndsWithItsContactsPhonesAndIsLogged)
{
    // Inserted without an id on purpose: the save has to supply one, seen below by its length of
    // 13.
    exec("insert into cliente (codigo,nome,fone,cliente) values (9,'VELHO','1',true)");
    exec("insert into cli1 (codigo,nome,fone) values (9,'ANA','(41) 111')");
    exec("insert into cli1 (codigo,nome,fone) values (9,'BIA','(41) 222')");
    // A contact of another client, whose phone must not reach the search text of client 9.
    exec("insert into cli1 (codigo,nome,fone) values (8,'OUTRO','(41) 333')");
    AbreTabela(tblcli(), {}, {});
    // `FichaDoCliente` takes no code, so the table has to be on client 9 before it is called.
    ASSERT_TRUE(tblcli().Locate("codigo", 9));
    FichaCliente f = FichaDoCliente();
    f.nome = "NOVO";
    EXPECT_EQ(salva(f), 9);
    EXPECT_TRUE(col(9, "dados").endsWith(" (41) 111 (41) 222")) << col(9, "dados").toStdString();
    EXPECT_EQ(col(9, "id").size(), 13);
    EXPECT_TRUE(dailyLog().contains(QString::fromUtf8("ALTERAÇÃO DE CADASTRO DE CLIENTE - NOVO ANTIGO VELHO")));
}

TEST_P(ClientRecord, FailedStatementWritesNothing)
{
    failClientWrites();
    FichaCliente f = ficha("FALHA");
    EXPECT_ANY_THROW(salva(f));
    EXPECT_EQ(count("select count(*) from cliente"), 0);
    // The failed save must also close its transaction, or the next statements on this connection
    // would run inside it.
    EXPECT_FALSE(banco().InTransaction());
    // Differs from the "" of a saved empty memo: no observations file was left for the code the
    // client would have had.
    EXPECT_EQ(observacoes(25), "<none>");
}

TEST_P(ClientRecord, ContactsRebuildTheSearchTextAtOnce)
{
    FichaCliente f = ficha("ZECA");
    ASSERT_EQ(salva(f), 25);
    // Both texts are longer than their columns keep: the name of 44 characters is cut to 30 and
    // the phone to 15, which leaves "(41) 3333-4444 " with its last space.
    ContatoCliente c{std::nullopt, QString::fromUtf8("UM NOME DE CONTATO BEM MAIS LONGO QUE TRINTA"),
                     "(41) 3333-4444 r 5", "x@y"};
    const int indice = SalvaContato(25, c);
    EXPECT_EQ(value("select nome from cli1").toString().size(), 30);
    EXPECT_EQ(value("select fone from cli1").toString(), "(41) 3333-4444 ");
    EXPECT_TRUE(col(25, "dados").endsWith(" (41) 3333-4444 "));
    // With an index set, the same call changes that contact instead of adding one, and the old
    // phone leaves the search text.
    c.indice = indice;
    c.fone = "777";
    EXPECT_EQ(SalvaContato(25, c), indice);
    EXPECT_TRUE(col(25, "dados").endsWith(" 777"));
    EXPECT_THROW(SalvaContato(25, ContatoCliente{std::nullopt, "SEM FONE", "", ""}), RecusaCadastro);
    ApagaContato(25, "ZECA", indice);
    EXPECT_EQ(count("select count(*) from cli1"), 0);
    EXPECT_TRUE(dailyLog().contains(QString::fromUtf8("EXCLUSÃO DE CONTATO DE CLIENTE - 25 ZECA ")));
}

TEST_P(ClientRecord, AddressesGetTheCompanyIdAndKeepIt)
{
    EnderecoCliente e;
    e.endereco = "RUA A";
    const int indice = SalvaEndereco(3, e);
    // The id is the company's document, 18 characters, followed by the moment as 17 digits down to
    // the millisecond.
    EXPECT_EQ(e.id, "12.345.678/0001-95"
                    "20240715100000123");
    const RowSet r = banco().Select("select numero,cidade,taxa,id,codigo from cli2 where indice=?", {indice});
    ASSERT_EQ(r.rows.size(), 1u);
    EXPECT_EQ(r.rows[0].value(0).toString(), "");
    EXPECT_EQ(r.rows[0].value(1).toString(), "");
    EXPECT_DOUBLE_EQ(r.rows[0].value(2).toDouble(), 0);
    EXPECT_EQ(r.rows[0].value(4).toInt(), 3);
    // Moves the clock on before the change, so an id made anew would begin its moment with 2025
    // and be noticed.
    ClockOverride depois(QDateTime(QDate(2025, 1, 1), QTime(8, 0)));
    e.indice = indice;
    e.taxa = "5,5";
    e.complemento = "AP 'B'";
    EXPECT_EQ(SalvaEndereco(3, e), indice);
    EXPECT_EQ(value("select id from cli2").toString(), "12.345.678/0001-95"
                                                       "20240715100000123");
    EXPECT_DOUBLE_EQ(value("select taxa from cli2").toDouble(), 5.5);
    EXPECT_EQ(value("select complemento from cli2").toString(), "AP 'B'");
    EnderecoCliente vazio;
    EXPECT_THROW(SalvaEndereco(3, vazio), RecusaCadastro);
    // The log line ends with the street, which is not passed in, so it has to be read before the
    // row is deleted.
    ApagaEndereco(3, "FULANO", indice);
    EXPECT_EQ(count("select count(*) from cli2"), 0);
    EXPECT_TRUE(dailyLog().contains(QString::fromUtf8("EXCLUSÃO DE ENDEREÇO DE CLIENTE - 3 FULANO RUA A ")));
}

TEST_P(ClientRecord, DeleteKeepsDetailsAndRefusesOpenLedgerRows)
{
    exec("insert into cliente (codigo,nome) values (5,'DEVEDOR')");
    exec("insert into cliente (codigo,nome) values (6,'QUITADO')");
    // A null `baixado` counts as open, so this debt blocks the deletion; the one of client 6 is
    // marked true and does not.
    exec("insert into ficha (codigo,debito,baixado) values (5,10,null)");
    exec("insert into ficha (codigo,debito,baixado) values (6,10,true)");
    exec("insert into cli1 (codigo,nome,fone) values (6,'C','1')");
    exec("insert into cli2 (codigo,endereco) values (6,'R')");
    EXPECT_THROW(ApagaCliente(5, "DEVEDOR"), RecusaCadastro);
    EXPECT_EQ(count("select count(*) from cliente where codigo=5"), 1);
    ApagaCliente(6, "QUITADO");
    EXPECT_EQ(count("select count(*) from cliente where codigo=6"), 0);
    // Only the client's own row goes: the contact, the address and the settled ledger row stay
    // under code 6.
    EXPECT_EQ(count("select count(*) from cli1"), 1);
    EXPECT_EQ(count("select count(*) from cli2"), 1);
    EXPECT_EQ(count("select count(*) from ficha where codigo=6"), 1);
    EXPECT_TRUE(dailyLog().contains(QString::fromUtf8("EXCLUSÃO DE CADASTRO DE CLIENTE - 6 QUITADO")));
}

TEST_P(ClientRecord, MapAddressIsEncodedUnderTheSetting)
{
    // Each piece is trimmed and blank ones are skipped, so a missing complement leaves no double
    // comma.
    EXPECT_EQ(TextoDoMapa({" RUA A ", "10", "", "CENTRO", "80000-000", "CURITIBA"}, " PR"),
              "RUA A,10,CENTRO,80000-000,CURITIBA,PR");
    EXPECT_EQ(TextoDoMapa({"", " ", "", "", "", ""}, ""), "");
    // The ampersand has to become %26, otherwise the map service would take the rest as another
    // parameter.
    EXPECT_EQ(EnderecoDoMapa("RUA A,10 & B"), "https://www.google.com/maps?q=RUA%20A%2C10%20%26%20B");
    // The setting replaces the start of the address, and its closing slash is not doubled.
    PathSettings(dblocal()).setValue("MAPAS_Endereco", "http://127.0.0.1:9/");
    EXPECT_EQ(EnderecoDoMapa("X"), "http://127.0.0.1:9/maps?q=X");
}

} // namespace

// Supplies the engine parameter, so each test above runs once per engine.
QV_INSTANTIATE_BOTH_ENGINES(ClientRecord);
