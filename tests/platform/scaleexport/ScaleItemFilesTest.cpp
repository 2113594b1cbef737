// Each item-file layout read back column by column as the makers' tables
// give them, the items that do not fit refused with nothing written, and
// the models without a published layout.
#include "platform/scaleexport/ScaleItemFiles.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <utility>

#include <gtest/gtest.h>

namespace {

// Stores an item the way the tests need it. The description is decoded as UTF-8, so accented
// letters reach the writer as real characters, and the flag chooses between sale by weight and by
// unit. Fields of the struct not named here stay as its own initialization leaves them.
ItemCargaBalanca Item(qint64 codigo, const char* descricao, bool peso, double preco, int validade)
{
    ItemCargaBalanca i;
    i.Codigo = codigo;
    i.Descricao = QString::fromUtf8(descricao);
    i.Tipo = peso ? TipoVendaBalanca::tpvPeso : TipoVendaBalanca::tpvUnidade;
    i.ValorVenda = preco;
    i.Validade = validade;
    return i;
}

// A field of a record by its first column (from 1) and width.
QByteArray Coluna(const QByteArray& r, int primeira, int largura) { return r.mid(primeira - 1, largura); }

// One expected slice of a record, with the column counted from 1 as in the makers' tables; Coluna
// turns it into a byte offset from 0.
struct CampoEsperado {
    int primeira;
    int largura;
    QByteArray valor;
};

// Builds one record and compares only the listed slices, so a column left out of the list is
// covered by nothing but the total length. The function has to return void because ASSERT_TRUE
// leaves it with a plain return; the calling test then goes on with its next check.
void Conferir(LeiauteBalanca leiaute, const ItemCargaBalanca& item, int tamanho, const QList<CampoEsperado>& campos)
{
    const RegistroBalanca r = Registro(leiaute, item);
    ASSERT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
    // The length is that of the bare record. Filizola's fields already fill it, 6 + 1 + 22 + 7 + 3
    // = 39, so the line end belongs to the file and not to linha.
    EXPECT_EQ(r.linha.size(), tamanho);
    for (const CampoEsperado& c : campos)
        EXPECT_EQ(Coluna(r.linha, c.primeira, c.largura), c.valor) << "column " << c.primeira;
}

TEST(ScaleItemFiles, EachLayoutsFieldsAtTheirColumns)
{
    // A unit item of 1 234,56 with no shelf life and an accented description.
    const ItemCargaBalanca pao = Item(98765, "Pão de queijo mineiro tradicional", false, 1234.56, 0);
    // The other extreme: sold by weight, at one cent, which shows the zero filling of the price,
    // and with 990 days, the highest shelf life the MGV message further down still allows.
    const ItemCargaBalanca banana = Item(21, "banana prata", true, 0.01, 990);
    // The description is cut at 22 columns, which here falls just after the blank behind MINEIRO.
    // The price goes in as cents without a separator: 1234.56 becomes 123456, then 0123456 to fill
    // seven columns.
    Conferir(LeiauteBalanca::FilizolaCadtxt, pao, 39,
             {{1, 6, "098765"}, {7, 1, "U"}, {8, 22, "PAO DE QUEIJO MINEIRO "}, {30, 7, "0123456"}, {37, 3, "000"}});
    Conferir(LeiauteBalanca::FilizolaCadtxt, banana, 39, {{7, 1, "P"}, {30, 7, "0000001"}, {37, 3, "990"}});
    // The price field has six columns here, so 123456 fills it with no zero in front. Column 5 is
    // 1 for the unit item and 0 for the weighed one.
    Conferir(LeiauteBalanca::ToledoTxitens, pao, 45,
             {{1, 2, "01"},
              {3, 2, "01"},
              {5, 1, "1"},
              {6, 6, "098765"},
              {12, 6, "123456"},
              {18, 3, "000"},
              {21, 25, "PAO DE QUEIJO MINEIRO TRA"}});
    Conferir(LeiauteBalanca::ToledoTxitens, banana, 45, {{5, 1, "0"}, {12, 6, "000001"}, {18, 3, "990"}});
    // Both MGV layouts share their first 156 columns, so one list serves the two. The longer one
    // adds a tail of 4 + 70 + 25 + 5 = 104 columns, which makes 260. The description runs on from
    // column 19 into column 44, split after 25 characters even in the middle of a word: TRA, then
    // DICIONAL.
    for (const LeiauteBalanca mgv : {LeiauteBalanca::ToledoItensmgv, LeiauteBalanca::ToledoItensmgvFixo}) {
        const bool cauda = mgv == LeiauteBalanca::ToledoItensmgv;
        Conferir(mgv, pao, cauda ? 260 : 156,
                 {{1, 2, "01"},
                  {3, 1, "1"},
                  {4, 6, "098765"},
                  {10, 6, "123456"},
                  {16, 3, "000"},
                  {19, 25, "PAO DE QUEIJO MINEIRO TRA"},
                  {44, 25, "DICIONAL                 "},
                  {69, 6, "000000"},
                  {75, 4, "0000"},
                  {79, 6, "000000"},
                  {85, 1, "0"},
                  {86, 1, "0"},
                  {87, 70, QByteArray(70, '0')}});
        // Column 85 is 1 here and 0 for the item with no shelf life, so it follows the days in
        // columns 16 to 18.
        Conferir(mgv, banana, cauda ? 260 : 156, {{3, 1, "0"}, {10, 6, "000001"}, {16, 3, "990"}, {85, 1, "1"}});
        if (cauda)
            Conferir(
                mgv, pao, 260,
                {{157, 4, "|00|"}, {161, 70, QByteArray(70, ' ')}, {231, 25, QByteArray(25, '0')}, {256, 5, "||0||"}});
    }
    // The only layout here with a decimal comma inside the price: nine columns hold six whole
    // digits, the comma and two cents. Column 8 is 6 for a unit item and 0 for a weighed one.
    Conferir(LeiauteBalanca::UranoProdutos, pao, 43,
             {{1, 6, "098765"},
              {7, 1, "*"},
              {8, 1, "6"},
              {9, 20, "PAO DE QUEIJO MINEIR"},
              {29, 9, "001234,56"},
              {38, 5, "00000"},
              {43, 1, "D"}});
    Conferir(LeiauteBalanca::UranoProdutos, banana, 43, {{8, 1, "0"}, {29, 9, "000000,01"}});
}

// Prices that binary floating point does not hold exactly (16,90 is
// 16.899999…, 0,29 is 0.28999…) go in as their cents, in every layout's
// price field: whole cents zero-filled, Urano's with a comma.
TEST(ScaleItemFiles, PricesNotExactInBinaryToTheCent)
{
    // Cutting off the fraction after multiplying by 100 would turn 0.29 into 28 cents, because the
    // product falls just below 29. The expected 0000029 therefore holds only if the price is
    // rounded to the cent.
    const struct {
        LeiauteBalanca leiaute;
        int primeira;
        int largura;
        const char* de1690;
        const char* de029;
    } casos[] = {
        {LeiauteBalanca::FilizolaCadtxt, 30, 7, "0001690", "0000029"},
        {LeiauteBalanca::ToledoTxitens, 12, 6, "001690", "000029"},
        {LeiauteBalanca::ToledoItensmgv, 10, 6, "001690", "000029"},
        {LeiauteBalanca::ToledoItensmgvFixo, 10, 6, "001690", "000029"},
        {LeiauteBalanca::UranoProdutos, 29, 9, "000016,90", "000000,29"},
    };
    for (const auto& c : casos) {
        SCOPED_TRACE(static_cast<int>(c.leiaute));
        // Each price travels with the text expected for it, so both go through the same layout and
        // column.
        for (const auto& [preco, campo] : {std::pair{16.90, c.de1690}, std::pair{0.29, c.de029}}) {
            const RegistroBalanca r = Registro(c.leiaute, Item(21, "BANANA PRATA", true, preco, 5));
            ASSERT_TRUE(r.erro.isEmpty()) << r.erro.toStdString();
            EXPECT_EQ(Coluna(r.linha, c.primeira, c.largura), campo) << preco;
        }
    }
}

TEST(ScaleItemFiles, DescriptionsAsTheScalesPrintThem)
{
    // Blanks at the start go, letters lose their accents and become capitals, and º turns into O.
    // The bar becomes a blank, which with its two neighbours gives three in a row, and ½ comes out
    // as 1 2. The cut at 24 columns then leaves only the K of kg.
    EXPECT_EQ(TextoDeBalanca(QString::fromUtf8("  Maçã à moda Nº 1 | ½ kg € "), 24), "MACA A MODA NO 1   1 2 K");
    EXPECT_EQ(TextoDeBalanca(QString::fromUtf8("café"), 6), "CAFE  ");
    // A null string still fills the whole width, so the fields after it keep their columns.
    EXPECT_EQ(TextoDeBalanca(QString(), 3), "   ");
}

TEST(ScaleItemFiles, ItemsThatDoNotFitAreRefusedAndNothingIsWritten)
{
    QTemporaryDir pasta;
    const QString dir = pasta.path();
    // A null erro marks an item the layout must accept; otherwise it is the line the refusal has
    // to show for that item.
    struct Caso {
        const char* nome;
        ModeloCargaBalanca modelo;
        ItemCargaBalanca item;
        const char* erro;
    };
    // The limits follow from the field widths. Six digits of cents end at 9.999,99 and seven at
    // 99.999,99, so a price of 10000 is refused by MGV and taken by Filizola. A code has six
    // digits, so 1000000 is the first one too long.
    const Caso casos[] = {
        {"MGV price", ModeloCargaBalanca::modToledoMGV6, Item(21, "QUEIJO", true, 10000, 5),
         "21 QUEIJO: preço 10.000,00 fora do campo (até 9.999,99)"},
        {"Filizola takes it", ModeloCargaBalanca::modFilizola, Item(21, "QUEIJO", true, 10000, 5), nullptr},
        {"Filizola price", ModeloCargaBalanca::modFilizola, Item(21, "QUEIJO", true, 100000, 5),
         "21 QUEIJO: preço 100.000,00 fora do campo (até 99.999,99)"},
        {"negative price", ModeloCargaBalanca::modUrano, Item(21, "QUEIJO", true, -1, 5),
         "21 QUEIJO: preço -1,00 fora do campo (até 999.999,99)"},
        {"code", ModeloCargaBalanca::modToledo, Item(1000000, "QUEIJO", true, 10, 5),
         "1000000 QUEIJO: código de balança acima de 999999"},
        {"MGV shelf life", ModeloCargaBalanca::modToledoMGV5, Item(21, "QUEIJO", true, 10, 998),
         "21 QUEIJO: validade de 998 dias fora do campo (até 990)"},
        {"Urano carries no shelf life", ModeloCargaBalanca::modUrano, Item(21, "QUEIJO", true, 10, 5000), nullptr},
    };
    for (const Caso& c : casos) {
        SCOPED_TRACE(c.nome);
        // Each case starts with an empty folder; a file left by an accepted case would spoil the
        // check that a refusal wrote nothing. The removal takes the folder itself too, so it has
        // to be made again.
        QDir(dir).removeRecursively();
        QDir().mkpath(dir);
        ScaleLoadFiles gravador;
        // The good item comes first, so a writer that saved records as it went would leave a file
        // behind before reaching the bad one.
        const QList<ItemCargaBalanca> itens{Item(1, "OK", false, 1, 0), c.item};
        if (!c.erro) {
            const QStringList arquivos = gravador.GerarArquivos(c.modelo, dir, itens);
            ASSERT_EQ(arquivos.size(), 1);
            QFile f(arquivos.front());
            ASSERT_TRUE(f.open(QIODevice::ReadOnly));
            // One line end for each item, the last one included.
            EXPECT_EQ(f.readAll().count("\r\n"), 2);
            continue;
        }
        try {
            gravador.GerarArquivos(c.modelo, dir, itens);
            // Reached only when nothing was thrown. An exception of another type passes the catch
            // below and fails the test through the framework.
            ADD_FAILURE() << "taken";
        } catch (const ItensForaDoLeiaute& e) {
            // The whole text is compared: the heading with the model's name, one line for the
            // single refused item and the closing sentence. The good item must not be listed.
            EXPECT_EQ(
                QString::fromUtf8(e.what()),
                QStringLiteral("Produtos que não cabem no arquivo da balança %1:\n%2\nNenhum arquivo foi gerado !")
                    .arg(NomeModeloCargaBalanca(c.modelo), QString::fromUtf8(c.erro)));
        }
        EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
    }
}

TEST(ScaleItemFiles, ModelsWithoutAPublishedLayoutAndAMissingFolder)
{
    QTemporaryDir pasta;
    const QString dir = pasta.path();
    ScaleLoadFiles gravador;
    // The item itself is acceptable, so the refusal can come only from the model.
    for (const ModeloCargaBalanca m :
         {ModeloCargaBalanca::modUranoS, ModeloCargaBalanca::modUranoURF32, ModeloCargaBalanca::modRamuza}) {
        try {
            gravador.GerarArquivos(m, dir, {Item(1, "OK", false, 1, 0)});
            ADD_FAILURE() << "written";
        } catch (const ModeloBalancaSemGerador& e) {
            EXPECT_EQ(QString::fromUtf8(e.what()), QStringLiteral("A exportação para balanças %1 não está disponível "
                                                                  "nesta versão. Nenhum arquivo foi gerado !")
                                                       .arg(NomeModeloCargaBalanca(m)));
        }
    }
    // Checked once after the loop, since none of the three models may leave a file.
    EXPECT_TRUE(QDir(dir).entryList(QDir::Files).isEmpty());
    const QString sem = dir + QStringLiteral("/nao-existe");
    try {
        // A model with a layout and an empty list leave the missing folder as the only reason to
        // fail.
        gravador.GerarArquivos(ModeloCargaBalanca::modFilizola, sem, {});
        ADD_FAILURE() << "written";
    } catch (const std::runtime_error& e) {
        EXPECT_EQ(QString::fromUtf8(e.what()),
                  QStringLiteral("A pasta %1 não existe. Nenhum arquivo foi gerado !").arg(sem));
    }
    // The refusal must not create the folder on the way.
    EXPECT_FALSE(QDir(sem).exists());
}

} // namespace
