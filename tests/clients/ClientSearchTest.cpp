// The searches and filters of the client list, as texts and on both engines.
#include "clients/ClientSearch.h"
#include "core/DataSet.h"
#include "core/LookupTables.h"
#include "tests/clients/ClientsFixture.h"

#include <gtest/gtest.h>

// Each character is added to the result of the one before, as in live typing. The letters come out
// in upper case, with ã as Ã, the quotes and the loose accents ^ ~ ´ are dropped, and the space,
// the digit and the asterisk stay.
TEST(ClientSearchText, TypedCharactersFollowTheOrder)
{
    QString nome;
    for (QChar c : QString::fromUtf8("jo\"ã'o^~´ 1*"))
        nome = AcrescentaBusca(nome, c, false);
    EXPECT_EQ(nome, QString::fromUtf8("JOÃO 1*"));
    // A backspace takes the last character off instead of adding one.
    EXPECT_EQ(AcrescentaBusca(nome, u'\b', false), QString::fromUtf8("JOÃO 1"));
    EXPECT_EQ(AcrescentaBusca(nome, QChar(0x20AC), false), nome); // beyond 254
    EXPECT_EQ(AcrescentaBusca(nome, u'\t', false), nome);
    QString codigo;
    // With the last argument true only the digits pass, so the letter and the space are lost and
    // "1a2 3" leaves 123.
    for (QChar c : QStringLiteral("1a2 3"))
        codigo = AcrescentaBusca(codigo, c, true);
    EXPECT_EQ(codigo, "123");
}

TEST(ClientSearchText, PatternAndCondition)
{
    // Each word ends in exactly one asterisk, which makes it a prefix. Asterisks already typed are
    // removed first, so "JO*AO" and "JOAO*" both give "JOAO*"; repeated spaces make no empty word,
    // and a lone "*" leaves no pattern at all.
    const struct {
        const char* texto;
        const char* padrao;
    } casos[] = {
        {"joao silva", "JOAO* SILVA*"},
        {"JOA", "JOA*"},
        {"JO*AO", "JOAO*"},
        {"JOAO*", "JOAO*"},
        {" A  B ", "A* B*"},
        {"*", ""},
    };
    for (const auto& c : casos)
        EXPECT_EQ(PadraoBusca(QString::fromLatin1(c.texto)), QString::fromLatin1(c.padrao)) << c.texto;
    // The text is used in two forms: as word prefixes on three columns, and unsplit in the like on
    // dados. The outer parentheses hold the "or" chain together when a filter puts "and" before
    // it.
    EXPECT_EQ(CondicaoBusca("JOAO SILVA"),
              "((textsearch('JOAO* SILVA*' in nome)) or (textsearch('JOAO* SILVA*' in fantasia)) or "
              "(textsearch('JOAO* SILVA*' in dados)) or (dados like '%JOAO SILVA%'))");
    // Typed quotes never leave the literal.
    EXPECT_EQ(CondicaoBusca("O'X"), "((textsearch('O''X*' in nome)) or (textsearch('O''X*' in fantasia)) or "
                                    "(textsearch('O''X*' in dados)) or (dados like '%O''X%'))");
}

TEST(ClientSearchText, ListAndInquiryFilters)
{
    // "codigo>0" stands in for an empty base filter, so that what follows can be joined with
    // "and"; a given base such as uf='PR' takes its place.
    const QString s = CondicaoBusca("AB");
    EXPECT_EQ(FiltroListaClientes("", false, false, ""), "codigo>0");
    EXPECT_EQ(FiltroListaClientes("", true, true, ""), "codigo>0 and (cliente=true) and (fornecedor=true)");
    EXPECT_EQ(FiltroListaClientes("uf='PR'", true, false, "AB"), "uf='PR' and (cliente=true) and " + s);
    EXPECT_EQ(FiltroConsultaInicial(""), "cliente=true");
    EXPECT_EQ(FiltroConsultaInicial("fone like '%99%'"), "cliente=true and fone like '%99%'");
    EXPECT_EQ(FiltroConsultaBusca("AB", false), "cliente=true and " + s);
    EXPECT_EQ(FiltroConsultaBusca("", false), "cliente=true");
    // A search by code drops cliente=true and compares the number alone.
    EXPECT_EQ(FiltroConsultaBusca("12", true), "codigo=12");
    // Text that is not a number becomes code 0 and is not copied into the condition.
    EXPECT_EQ(FiltroConsultaBusca("1 or 1=1", true), "codigo=0");
}

TEST(ClientSearchText, FilterFormConditions)
{
    // The base ends in a space and each condition starts with one, hence the two spaces in the
    // longer texts below.
    EXPECT_EQ(FiltroDoFormulario({}), "codigo>0 ");
    FiltroCadastro so;
    so.clientes = true;
    EXPECT_EQ(FiltroDoFormulario(so), "codigo>0  and cliente=true");
    // Name, fantasia and uf match from their start, email and fone anywhere. The quote in 9'9 is
    // doubled inside the literal.
    FiltroCadastro f;
    f.nome = "JO";
    f.fantasia = "LOJA";
    f.uf = "PR";
    f.email = "a@b";
    f.fone = "9'9";
    f.fornecedores = true;
    EXPECT_EQ(FiltroDoFormulario(f), "codigo>0  and nome like 'JO%' and fantasia like 'LOJA%' and uf like 'PR%' and "
                                     "email like '%a@b%' and fone like '%9''9%' and fornecedor=true");
    // The ten columns are joined into one text. Joining a null in SQL gives null, so without
    // coalesce a single empty column would hide the client.
    FiltroCadastro e;
    e.expressao = "praca";
    EXPECT_EQ(FiltroDoFormulario(e),
              "codigo>0  and upper(coalesce(nome,'')||coalesce(fantasia,'')||coalesce(endereco,'')||"
              "coalesce(bairro,'')||coalesce(cidade,'')||coalesce(fone,'')||coalesce(email,'')||coalesce(cnpj,'')||"
              "coalesce(ie,'')||coalesce(referencia,'')) like '%PRACA%'");
}

class ClientFilters : public qvtest::ClientsEngines {
protected:
    void SetUp() override
    {
        ClientsEngines::SetUp();
        if (!dbs_)
            return;
        // Client 3 has JOAO only in dados, client 5 only in fantasia, and client 4 is a supplier
        // only. The nulls matter too: client 4 is found by "praca" although its fantasia is null.
        exec("insert into cliente (codigo,nome,fantasia,fone,cliente,fornecedor,dados,referencia) values "
             "(1,'CONSUMIDOR',null,null,true,false,'CONSUMIDOR',null),"
             "(2,'JOAO DA SILVA','JS','(41) 1',true,false,'JOAO DA SILVA',null),"
             "(3,'MARIA','M','(51) 9''9',true,true,'MARIA CLIENTE DE JOAO SILVA',null),"
             "(4,'JOAOZINHO',null,null,false,true,'JOAOZINHO','PERTO DA PRACA CENTRAL'),"
             "(5,'PEDRO','JOAO','',true,false,'PEDRO',null)");
    }
    // The codes the filter shows, in code order.
    QList<int> codes(const QString& filtro)
    {
        DataSet& t = tblcli();
        AbreTabela(t, filtro, QString(), true);
        QList<int> out;
        for (t.First(); !t.Eof(); t.Next())
            out << t.FieldByName("codigo").AsInteger();
        return out;
    }
};

TEST_P(ClientFilters, FiltersFindTheirClients)
{
    // The filter form with one field set.
    auto form = [](auto set) {
        FiltroCadastro f;
        set(f);
        return FiltroDoFormulario(f);
    };
    // "JOAO SILVA" needs both prefixes, so JOAOZINHO is left out; "JOAOZ" finds nobody because the
    // inquiry also asks for cliente=true. The length 5 given to fromUtf8 carries the text past its
    // NUL, where it would otherwise stop.
    const struct {
        QString filtro;
        QList<int> codigos;
    } casos[] = {
        {FiltroListaClientes("", false, false, "JOAO SILVA"), {2, 3}},
        {FiltroListaClientes("", false, false, "JOA"), {2, 3, 4, 5}},
        {FiltroListaClientes("", false, true, "JOA"), {3, 4}},
        {FiltroListaClientes("", true, true, ""), {3}},
        {FiltroListaClientes("", false, false, "O'X"), {}},
        // Control characters pasted into the search (a NUL, an escape) are dropped.
        {FiltroListaClientes("", false, false, QString::fromUtf8("J\0OA\x1b", 5)), {2, 3, 4, 5}},
        {form([](FiltroCadastro& f) { f.nome = QString::fromUtf8("JO\0AO", 5); }), {2, 4}},
        {FiltroConsultaBusca("JOAOZ", false), {}},
        {FiltroConsultaBusca("3", true), {3}},
        {FiltroDoFormulario({}), {1, 2, 3, 4, 5}},
        {form([](FiltroCadastro& f) { f.clientes = true; }), {1, 2, 3, 5}},
        {form([](FiltroCadastro& f) { f.fone = "9'9"; }), {3}},
        {form([](FiltroCadastro& f) { f.expressao = "praca"; }), {4}},
        {form([](FiltroCadastro& f) { f.nome = "JOAO"; }), {2, 4}},
    };
    for (const auto& c : casos)
        EXPECT_EQ(codes(c.filtro), c.codigos) << c.filtro.toStdString();
}

QV_INSTANTIATE_BOTH_ENGINES(ClientFilters);
